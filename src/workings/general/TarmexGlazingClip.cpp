/*
 * Places glazing clips along the two long faces of one bar. Go stores the host working and runs
 * GoSide for a face; GoSide lets the segment walk call SetWorking for the segments it finds.
 * SetWorking chooses edge distance and spacing by system, position and use case, evaluates the
 * clip rule and hands the macros to CTarmexPlacement. Go must run first, because the rule and the
 * placement both read the stored working.
 */
#include "workings/general/TarmexGlazingClip.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtSideFinder.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexGlazingClipWorking.h"
#include "workings/general/TarmexPlacement.h"
#include "workings/general/TarmexSegmentWalk.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexGlazingClip.cpp";

// The comparison is strict, so a tolerance of 0 is never met, and a NaN value also gives false.
bool IsWithinTolerance(double dValue, double dTolerance)
{
    return std::fabs(dValue) < dTolerance;
}

CTVector<CTarmexMacro> CTarmexGlazingClip::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        // The bottom face of a system-235 bar holds no glazing clips.
        if (!(m_pWorkPiece->GetSystem() == 235 && (m_pWorkPiece->GetPositionCode() & 0xF) == 4))
            vctResult = GoSide(PBZ::eSideLeft);
        else
            CTarmexJobSummary::GetObjectW().Condition(
                L"a bottom bar (position code {0}) of system 235 takes no glazing clips on face 4",
                {m_pWorkPiece->GetPositionCode()});
        // Runs even when the left face was skipped, so a bottom bar of system 235 can still get
        // clips here.
        const CTVector<CTarmexMacro> vctRight = GoSide(PBZ::eSideRight);
        vctResult.insert(vctResult.end(), vctRight.begin(), vctRight.end());
        return vctResult;
    });
}

CTVector<CTarmexMacro> CTarmexGlazingClip::GoSide(PBZ::EProfileSide eSide)
{
    CTVector<CTarmexMacro> vctSide;
    CPbzField* pPieceField = m_pWorkPiece->GetField();
    CTarmexSegmentWalk::Walk(m_pWorkPiece, eSide, CTarmexSegmentWalk::eGlazingClip,
                             [&](CPbzField* pField, double dStart, double dEnd) {
                                 // The bar's own field takes precedence over the one the walk
                                 // reports; SetWorking uses it only for the fitting test of system
                                 // 203.
                                 SetWorking(eSide, pPieceField ? pPieceField : pField, dStart, dEnd, vctSide);
                             });
    return vctSide;
}

void CTarmexGlazingClip::SetWorking(PBZ::EProfileSide eSide, CPbzField* pField, double dStart, double dEnd,
                                    CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lSystem = m_pWorkPiece->GetSystem();
        const long lPositionCode = m_pWorkPiece->GetPositionCode();
        const bool bHorizontal = CPbzTools::IsHorizontal(lPositionCode);
        double dMinMiddle = 150.0;
        CTarmexPlacement::SLayout layout{.dEdge = 150.0, .dSpacing = 450.0};

        if (lSystem == 235) {
            // An edge of 0 turns the end positions off in LayOut, so an upright bar gets middle
            // clips only: 1200 mm holds int(1200 / 560) = 2, at 400 and 800.
            layout.dEdge = bHorizontal ? 80.0 : 0.0;
            layout.dSpacing = 560.0;
            layout.bMiddle = !bHorizontal; // a horizontal bar gets its two end clips only
        } else if (lSystem == 30 || lSystem == 46) {
            layout.dEdge = 0.0;
            layout.dSpacing = 560.0;
            if (bHorizontal) {
                if ((lPositionCode & 0xF) == 4) {
                    // no clips on the bottom
                    CTarmexJobSummary::GetObjectW().Condition(
                        L"a bottom bar (position code {0}) of system {1} takes no glazing clips", {lPositionCode, lSystem});
                    return;
                }
                if (m_pWorkPiece->GetUseCase() == 10) {
                    // Only middle clips remain, yet the edge still bounds them: 1000 mm leaves 700
                    // between the edges, which gives one clip at 500. A segment under 700 mm gets
                    // none.
                    layout.bEndPositions = false;
                    layout.dEdge = 150.0;
                    layout.dSpacing = 400.0;
                } else {
                    layout.dEdge = 80.0;
                    // LayOut reads a spacing of 0 as no middle positions, which leaves the two end
                    // clips.
                    layout.dSpacing = 0.0;
                }
            }
        } else if (lSystem == 203 && bHorizontal && eSide == PBZ::eSideLeft) {
            // A glass support at the corner holds the pane there instead of the end clips.
            const bool bGlassSupport = m_pWorkPiece->HasWorking(CPbzWorkingAtSideFinder(2, 232, 4), false) ||
                                       m_pWorkPiece->HasWorking(CPbzWorkingAtSideFinder(2, 232, 1), false) ||
                                       m_pWorkPiece->HasWorking(CPbzWorkingAtSideFinder(2, 232, 2), false);
            if (bGlassSupport && pField && pField->HasFitting2(83, 31808)) {
                // The 150 mm edge still limits the middle clips: 1200 mm leaves 900, so two clips
                // stand at 450 and 750.
                layout.bEndPositions = false;
                dMinMiddle = 100.0;
            }
        }

        CTarmexGlazingClipWorking working(m_pWorkPiece, eSide);
        const CTVector<CTarmexMacro> vctMacros = working.Go(m_pWorking);
        if (vctMacros.empty())
            return;
        const double dLength = dEnd - dStart;
        // Too little room between the edges makes the segment short, and half its length as edge
        // puts the single clip in the middle. With the default 150 + 150 + 150, a 440 mm segment
        // gets one clip at 220, while 450 mm still gets two, at 150 and 300. Where end positions
        // are off, a short segment gets none.
        if (2.0 * layout.dEdge + dMinMiddle > dLength) {
            layout.bShort = true;
            layout.dEdge = dLength * 0.5;
        }
        if (lSystem == 203 && CPbzTools::IsVertical(lPositionCode)) {
            const CPbzField* pPieceField = m_pWorkPiece->GetField();
            // Reads the bar's own field, not pField; a bar without a field takes 400.
            layout.dSpacing = pPieceField && CPbzTools::IsHouseDoor(pPieceField->GetOpeningKind()) ? 350.0 : 400.0;
        }
        CTarmexPlacement(m_pWorkPiece, m_pWorking).LayOut(dStart, dEnd, layout, vctMacros, vctResult);
    });
}
