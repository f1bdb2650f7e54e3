#include "workings/general/TarmexFixedVentFixingWorking.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixedVentFixingWorking.cpp";

bool CTarmexFixedVentFixingWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SetType(0);
        long lSystem = m_pWorkPiece->GetSystem();
        SetSystem(lSystem, false);
        if (lSystem == 9) {
            if (const CPbzFittingPart* pFittingPart = m_pWorking->GetFittingPart()) {
                SetExtraName(L"Fitting", 2);
                SetExtraValue(pFittingPart->GetArticle(), 2);
            }
            SetUseCaseID(m_pWorking->GetPbzUseCase());
        } else {
            SetUseCaseID(CPbzTools::GetPbzUseCase(m_pWorkPiece->GetUseCase(), m_pWorkPiece->GetPositionCode(), 0, nullptr,
                                                  m_pWorkPiece->GetLeafNo()));
        }
        return true;
    });
}

void CTarmexFixedVentFixingWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
        m_bInsertDepthMissing = !measures.Includes(L"dInsertDepth");
        measures.AddDouble(L"InsertDepth", m_bInsertDepthMissing ? 0.0 : measures.GetDouble(L"dInsertDepth", 0.0));
        measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());
        if (const CPbzConnection* pConnection = m_pWorking->GetConnection())
            measures.AddDouble(L"Conn1", pConnection->GetPosition());
        if (const CPbzConnection* pConnection = m_pWorking->GetConnection2())
            measures.AddDouble(L"Conn2", pConnection->GetPosition());
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

// The rule places the first and the last fixing; the fitting asks for Amount / 2 fixings in all, so
// the ones between are spread evenly (in whole tenths: the remainder of the division stays at the end).
void CTarmexFixedVentFixingWorking::AddExtraMakros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A profile the profile master gives no insert depth fixes its sash at InsertDepth 0, a measure that
        // reads as a plausible one in the job file: told at the bar where the formula of a row whose macro
        // was made reads it.
        if (m_bInsertDepthMissing && AnyMadeRowNames(L"InsertDepth"))
            CTarmexJobSummary::GetObjectW().Note(*m_pWorkPiece,
                                                 L"the profile master has no dInsertDepth for the profile \"{w}\", so the "
                                                 L"fixing of the fixed sash (working 107) reads InsertDepth as 0 in its rule "
                                                 L"rows' formulas",
                                                 {}, m_pWorkPiece->GetArticle().Str());
        if (GetSystem(true) != 9)
            return;
        const CPbzFittingPart* pFittingPart = m_pWorking->GetFittingPart();
        const long lAmount =
            pFittingPart && pFittingPart->GetInfo().Includes(L"Amount") ? pFittingPart->GetInfo().GetLong(L"Amount", 0) : 0;
        const long n = lAmount / 2;
        if (n < 3 || m_vctMacros.size() != 2)
            return;
        CTarmexMacro first = m_vctMacros.front();
        CTarmexMacro last = m_vctMacros.back();
        const long f = first.GetMass1();
        const long l = last.GetMass1();
        const long lStep = (l - f) / (n - 1);
        for (long k = 1; k <= n - 2; ++k) {
            CTarmexMacro macro = first;
            macro.SetMass1(f + k * lStep);
            AddMacro(macro);
        }
    });
}

void CTarmexFixedVentFixingWorking::SetRefPointChangeParameter()
{
    if (m_lSide == PBZ::eSideRight)
        SetChangeLeftRightSide();
}
