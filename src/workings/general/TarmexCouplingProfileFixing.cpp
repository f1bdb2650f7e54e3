/*
 * Chooses one long face of the bar and runs the rule working for it once, so the macros of two
 * faces are never mixed. Go stores the host working first because SetWorking passes it on to the
 * rule.
 */
#include "workings/general/TarmexCouplingProfileFixing.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexCouplingProfileFixingWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexCouplingProfileFixing.cpp";

CTVector<CTarmexMacro> CTarmexCouplingProfileFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        // Tested before the joints are looked at, so such a bar is worked even when neither face
        // has one.
        if (m_pWorkPiece->GetUseCase() == 300) {
            SetWorking(PBZ::eSideLeft, vctResult);
            return vctResult;
        }
        // Left comes first and the return ends the search: a bar with joints on both faces is
        // worked for the left one only. A missing side object counts as a face without joints.
        for (PBZ::EProfileSide eSide : {PBZ::eSideLeft, PBZ::eSideRight}) {
            const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(eSide);
            if (pSide && !pSide->GetConnections().empty()) {
                SetWorking(eSide, vctResult);
                return vctResult;
            }
        }
        CTarmexJobSummary::GetObjectW().Condition(
            L"it works on the long face that has joints; faces 4 and 6 have none (use case {0}; only use case 300 "
            L"needs none)",
            {m_pWorkPiece->GetUseCase()});
        return vctResult;
    });
}

void CTarmexCouplingProfileFixing::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexCouplingProfileFixingWorking working(m_pWorkPiece);
    working.SetSide(eSide);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}

void CTarmexCouplingProfileFixing::SetFormulaMeasure(CEavCalcFormula& formula, PBZ::EProfileSide /*eSide*/)
{
    formula.SetMeasureList(CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle()));
}
