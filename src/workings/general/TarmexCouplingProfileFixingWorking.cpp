/*
 * Builds the rule key, the formula measures and the face exchanges for one coupling-profile
 * fixing, all read from the bar except a vent's narrow mark, which comes from the host working.
 */
#include "workings/general/TarmexCouplingProfileFixingWorking.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexCouplingProfileFixingWorking.cpp";

bool CTarmexCouplingProfileFixingWorking::SetWorkingConditions()
{
    SetType(0);
    const long lUseCase = m_pWorkPiece->GetUseCase();
    SetUseCaseID(lUseCase);
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    bool bNarrow = false;
    if (CPbzTools::IsVent(lUseCase)) {
        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        // A vent whose working lacks the attribute counts as not narrow.
        bNarrow = info.Includes(L"CouplingProfileNarrow") && info.GetBool(L"CouplingProfileNarrow", false);
    } else {
        // The limit itself is not narrow: a width of 39.9 gives "1", 40.0 gives "0".
        bNarrow = m_pWorkPiece->GetWidth() < 40.0;
    }
    SetExtraName(L"SHFCouplingProfile narrow", 1);
    SetExtraValue(bNarrow ? L"1" : L"0", 1);
    return true;
}

void CTarmexCouplingProfileFixingWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
        // The bar's own length joins the article's measures before the list is moved into the
        // formula; after the move the list must not be added to.
        measures.AddDouble(L"Length", m_pWorkPiece->GetLength());
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

// Bars that are not vertical keep their faces. Use case 200 leaves early because eRot5 exchanges
// both pairs of faces there, while for other use cases it exchanges left and right only.
void CTarmexCouplingProfileFixingWorking::SetRefPointChangeParameter()
{
    if (!CPbzTools::IsVertical(m_pWorkPiece->GetPositionCode()))
        return;
    const PBZ::EPrRotation eRotation = m_pWorkPiece->GetProfileRotation();
    if (m_pWorkPiece->GetUseCase() == 200) {
        if (eRotation == PBZ::eRot5) {
            SetChangeFrontBackSide();
            SetChangeLeftRightSide();
        }
        return;
    }
    if (eRotation == PBZ::eRot2) {
        SetChangeFrontBackSide();
        SetChangeLeftRightSide();
    } else if (eRotation == PBZ::eRot7) {
        SetChangeFrontBackSide();
    } else if (eRotation == PBZ::eRot5) {
        SetChangeLeftRightSide();
    }
}
