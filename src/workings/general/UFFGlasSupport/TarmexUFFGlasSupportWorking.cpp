/*
 * Supplies the rule key and the formula measures of one glass support by overriding the hooks of
 * CTarmexGeneralWorking. The key comes from the bar's system, use case, profile type and isolator
 * size; the measures come from the bar's depth, chamber, reinforcement and left rebate.
 */
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupportWorking.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"

#include <cmath>

static const wchar_t* const s_pszSource = L"UFFGlasSupport/TarmexUFFGlasSupportWorking.cpp";

bool CTarmexUFFGlasSupportWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SetType(0);
        long lSystem = m_pWorkPiece->GetSystem();
        SetSystem(lSystem, false);
        SetUseCaseID(m_pWorkPiece->GetUseCase());
        CString strName;
        // The number is part of the name and the value stays "0": profile type 12 is asked for as
        // "PrType12" = "0".
        strName.Format(L"PrType%d", static_cast<int>(m_pWorkPiece->GetProfileType()));
        SetExtraName(strName, 1);
        SetExtraValue(L"0", 1);
        const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
        // Rounds to whole tenths, where a plain cast would cut a product just below a whole number
        // down by one. 42.5 becomes 425 and the name "IsolatorSize425"; without the measure the
        // name is "IsolatorSize0", so slot 2 is filled either way.
        const long lIsolator = measures.Includes(L"dIsolatorSize")
                                   ? static_cast<long>(std::floor(measures.GetDouble(L"dIsolatorSize", 0.0) * 10.0 + 0.5))
                                   : 0;
        strName.Format(L"IsolatorSize%d", static_cast<int>(lIsolator));
        SetExtraName(strName, 2);
        SetExtraValue(L"0", 2);
        return true;
    });
}

void CTarmexUFFGlasSupportWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures;
        measures.AddDouble(L"Depth", m_pWorkPiece->GetDepth());
        measures.AddDouble(L"OutReinforce", CTarmexTools::GetOutReinforceMeasure(*m_pWorkPiece));
        measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());
        // Read from the left rebate, the same face the driver walks for its segments.
        measures.AddDouble(L"Welt", m_pWorkPiece->GetFalzLeft().GetWelt());
        CEavCalcFormula formula;
        // The list is moved into the formula and must not be read after this line.
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

void CTarmexUFFGlasSupportWorking::SetRefPointChangeParameter()
{
    if (m_lSide == PBZ::eSideRight)
        SetChangeLeftRightSide();
}
