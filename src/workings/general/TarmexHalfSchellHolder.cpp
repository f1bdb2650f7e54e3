/*
 * Places half-shell holders along both long faces of a bar, left face first. GoSide has the
 * segment walk call SetWorking, which evaluates the holder rule, fixes the distances and passes
 * the macros to CTarmexPlacement. For systems 25 to 28 the calls for one face share
 * m_bWholeBarDone, so that only one of them lays out holders.
 */
#include "workings/general/TarmexHalfSchellHolder.h"

#include "eav/CatchChain.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexHalfSchellHolderWorking.h"
#include "workings/general/TarmexPlacement.h"
#include "workings/general/TarmexSegmentWalk.h"

static const wchar_t* const s_pszSource = L".\\TarmexHalfSchellHolder.cpp";

CTVector<CTarmexMacro> CTarmexHalfSchellHolder::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult = GoSide(PBZ::eSideLeft);
        const CTVector<CTarmexMacro> vctRight = GoSide(PBZ::eSideRight);
        vctResult.insert(vctResult.end(), vctRight.begin(), vctRight.end());
        return vctResult;
    });
}

CTVector<CTarmexMacro> CTarmexHalfSchellHolder::GoSide(PBZ::EProfileSide eSide)
{
    CTVector<CTarmexMacro> vctSide;
    // Must be cleared for each face; otherwise the flag set on the left face would leave the right
    // one without holders on systems 25 to 28.
    m_bWholeBarDone = false;
    CTarmexSegmentWalk::Walk(m_pWorkPiece, eSide, CTarmexSegmentWalk::eHalfShell,
                             [&](CPbzField*, double dStart, double dEnd) { SetWorking(eSide, dStart, dEnd, vctSide); });
    return vctSide;
}

void CTarmexHalfSchellHolder::SetWorking(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                         CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexHalfSchellHolderWorking working(m_pWorkPiece, eSide);
        const CTVector<CTarmexMacro> vctMacros = working.Go(m_pWorking);
        if (vctMacros.empty())
            return;
        CTarmexPlacement::SLayout layout{.dEdge = 100.0, .dSpacing = 750.0};
        const long lSystem = m_pWorkPiece->GetSystem();
        if (lSystem >= 25 && lSystem <= 28) {
            // These vents carry their holders over the whole bar, whatever the segments: one layout
            // per face, however many segments the walk finds.
            if (m_bWholeBarDone)
                return;
            if (!CPbzTools::IsVent(m_pWorkPiece->GetUseCase())) {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the holders of system {0} go on vents only; the bar's use case {1} is no vent",
                    {lSystem, m_pWorkPiece->GetUseCase()});
                return;
            }
            // Set only after the rule gave macros and the vent test passed, so a bar that is no
            // vent reports the condition again for each further segment.
            m_bWholeBarDone = true;
            dStart = 0.0;
            dEnd = m_pWorkPiece->GetLength();
            const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;
            // The rebate side follows from the bar's position, not from eSide, so both faces use
            // the same edge distance.
            const PBZ::EProfileSide eRebateSide = lLowBits == 1 || lLowBits == 2 ? PBZ::eSideLeft : PBZ::eSideRight;
            layout.dSpacing = 420.0;
            // A chamber of 60 and a welt of 20, for example, give an edge of 60 + 20 + 50 = 130
            // mm.
            layout.dEdge = m_pWorkPiece->GetChamber() + m_pWorkPiece->GetFalz(eRebateSide).GetWelt() + 50.0;
        }
        const double dLength = dEnd - dStart;
        // Equality counts as short, because both end holders would fall on the same spot: 200 mm
        // with an edge of 100 gets one holder at 100, while 250 mm gets two, at 100 and 150.
        if (2.0 * layout.dEdge >= dLength) {
            layout.bShort = true;
            layout.dEdge = dLength * 0.5;
        }
        CTarmexPlacement(m_pWorkPiece, m_pWorking).LayOut(dStart, dEnd, layout, vctMacros, vctResult);
    });
}
