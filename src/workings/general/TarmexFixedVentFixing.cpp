/*
 * Finds the long face that has joints, has the fixing rules evaluated once for it and returns
 * their macros. Go stores the working before it calls SetWorking, which reads it from the member.
 */
#include "workings/general/TarmexFixedVentFixing.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexFixedVentFixingWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixedVentFixing.cpp";

CTVector<CTarmexMacro> CTarmexFixedVentFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        for (PBZ::EProfileSide eSide : {PBZ::eSideLeft, PBZ::eSideRight}) {
            const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(eSide);
            if (pSide && !pSide->GetConnections().empty()) {
                SetWorking(pSide->GetProfileSide(), vctResult);
                // Leaving the loop here keeps the work to one face: with joints on both, the right
                // one is not looked at.
                return vctResult;
            }
        }
        // Reached only when neither face has joints; the empty result then comes with its reason.
        CTarmexJobSummary::GetObjectW().Condition(L"it works on the long face that has joints; faces 4 and 6 have none");
        return vctResult;
    });
}

void CTarmexFixedVentFixing::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexFixedVentFixingWorking working(m_pWorkPiece);
    working.SetSide(eSide);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}
