/*
 * Lays anchor plates along both long faces of a bar. Go stores the host working, then runs the
 * left and right face through GoSide, where the segment walk hands segments to SetWorking. The
 * first segment that passes the field and vent checks and yields macros places the plates for the
 * whole face, and m_bSideDone stops later segments from placing them again. A segment that fails a
 * check leaves a condition in the job summary and the flag clear, so a later segment can still
 * succeed.
 */
#include "workings/general/TarmexAnchorPlate.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexAnchorPlateWorking.h"
#include "workings/general/TarmexPlacement.h"
#include "workings/general/TarmexSegmentWalk.h"

static const wchar_t* const s_pszSource = L".\\TarmexAnchorPlate.cpp";

CTVector<CTarmexMacro> CTarmexAnchorPlate::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult = GoSide(PBZ::eSideLeft);
        const CTVector<CTarmexMacro> vctRight = GoSide(PBZ::eSideRight);
        vctResult.insert(vctResult.end(), vctRight.begin(), vctRight.end());
        return vctResult;
    });
}

CTVector<CTarmexMacro> CTarmexAnchorPlate::GoSide(PBZ::EProfileSide eSide)
{
    CTVector<CTarmexMacro> vctSide;
    // The flag is one member shared by both faces; without this reset, plates on the left face
    // would suppress those on the right.
    m_bSideDone = false;
    CTarmexSegmentWalk::Walk(m_pWorkPiece, eSide, CTarmexSegmentWalk::eAnchorPlate,
                             [&](CPbzField* pField, double dStart, double dEnd) {
                                 SetWorking(eSide, pField, dStart, dEnd, vctSide);
                             });
    return vctSide;
}

void CTarmexAnchorPlate::SetWorking(PBZ::EProfileSide eSide, CPbzField* pField, double /*dStart*/, double /*dEnd*/,
                                    CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The plates cover the whole bar: a face with several anchored segments gets them once.
        if (m_bSideDone)
            return;
        if (!pField || !pField->HasFitting2(84, 31853)) {
            CTarmexJobSummary::GetObjectW().Condition(
                pField ? L"the field along face {0} has no anchor-plate fitting (fitting type 84, code 31853)"
                       : L"a segment of face {0} lies in no field",
                {static_cast<long>(eSide)});
            return;
        }
        const CPbzProfile* pVent = pField->GetVentProfile(1, 4);
        if (!pVent) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"the field along face {0} has no vent profile of leaf 1 and sub use case 4", {static_cast<long>(eSide)});
            return;
        }
        const double dNarrow = pVent->GetProfileType() == 1 ? 0.0 : 5.0;
        CTarmexPlacement::SLayout layout{.dSpacing = 420.0, .bLastFromStart = true};
        // With a bar chamber of 60, a vent chamber of 50 and a welt of 20, the edge distance is
        // 180, or 175 when the profile type is not 1.
        layout.dEdge = (m_pWorkPiece->GetChamber() - dNarrow) + pVent->GetChamber() +
                       pVent->GetFalz(PBZ::eSideRight).GetWelt() + 50.0;
        const double dLength = m_pWorkPiece->GetLength();

        CTarmexAnchorPlateWorking working(m_pWorkPiece, eSide);
        const CTVector<CTarmexMacro> vctMacros = working.Go(m_pWorking);
        // Leaving before the flag is set lets the next segment of this face evaluate the rule
        // again.
        if (vctMacros.empty())
            return;
        m_bSideDone = true;
        // Two edge distances and one full spacing must fit. With an edge of 180 the limit is 780:
        // a 780 bar keeps the normal layout, a 700 bar is marked short with its edge at 350, the
        // middle. The 420 here repeats layout.dSpacing, so the two must change together.
        if (2.0 * layout.dEdge + 420.0 > dLength) {
            layout.bShort = true;
            layout.dEdge = dLength * 0.5;
        }
        CTarmexPlacement(m_pWorkPiece, m_pWorking).LayOut(0.0, dLength, layout, vctMacros, vctResult);
    });
}
