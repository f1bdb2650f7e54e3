/*
 * Places the side-ventilation openings of a bar along the first long face that has joints. Go
 * stores the working for the later steps, chooses the face and splits by system: system 42 goes
 * through the joint walk, where each segment asks the rule once for its start and once for its
 * end, while other systems ask once for the whole face. Macros are appended to the caller's list,
 * and a missing joint is reported to the job summary.
 */
#include "workings/general/UFFSideVentilation/TarmexUFFSideVentilation.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexPlacement.h"
#include "workings/general/UFFSideVentilation/TarmexNeighbourJointWalk.h"
#include "workings/general/UFFSideVentilation/TarmexUFFSideVentilationWorking.h"

static const wchar_t* const s_pszSource = L"UFFSideVentilation/TarmexUFFSideVentilation.cpp";

namespace {

// How far a segment's opening rule starts from a joined unitised-facade transom: its "dDistance".
double DistanceFrom(const CPbzProfile& joined)
{
    // A segment next to any other profile is measured from the joint position itself.
    if (joined.GetUseCase() != 400)
        return 0.0;
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(joined.GetArticle());
    return measures.Includes(L"dDistance") ? measures.GetDouble(L"dDistance", 0.0) : 0.0;
}

} // namespace

void CTarmexUFFSideVentilation::Go(CTVector<CTarmexMacro>& vctResult, CPbzWorking* pWorking)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(PBZ::eSideLeft);
        // The right side is tried only when the left is absent or has no joints; with joints on
        // both, the right one gets no openings.
        if (!pSide || pSide->GetConnections().empty())
            pSide = m_pWorkPiece->GetConnectionSide(PBZ::eSideRight);
        if (!pSide || pSide->GetConnections().empty()) {
            CTarmexJobSummary::GetObjectW().Condition(L"it works on the long face that has joints; faces 4 and 6 have none");
            return;
        }
        // The caller's list may already hold macros of its own: they stay.
        if (m_pWorkPiece->GetSystem() == 42)
            GoUFFSideVentilation(pSide->GetProfileSide(), vctResult);
        else
            SetWorking(pSide->GetProfileSide(), vctResult);
    });
}

void CTarmexUFFSideVentilation::GoUFFSideVentilation(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(eSide);
    if (!pSide)
        return;
    CTarmexNeighbourJointWalk::Walk(*pSide, DistanceFrom, [&](const CTarmexNeighbourJointWalk::SSegment& segment) {
        // With four joints the three segments get 1, 3 and 5, and their end openings 2, 4 and 6.
        // With two joints the only segment is first and last at once and gets 7, its end 8.
        const long lCode = segment.bFirst ? (segment.bLast ? 7 : 1) : (segment.bLast ? 5 : 3);
        SetUFFSideVentilation(segment.dStart, segment.dEnd, eSide, lCode, vctResult);
    });
}

void CTarmexUFFSideVentilation::SetUFFSideVentilation(double dStart, double dEnd, PBZ::EProfileSide eSide, long lCode,
                                                      CTVector<CTarmexMacro>& vctResult)
{
    const CTarmexPlacement placement(m_pWorkPiece, m_pWorking);
    // One working object asks both openings: Go starts afresh but keeps the Type set in between.
    CTarmexUFFSideVentilationWorking working(m_pWorkPiece);
    // Must be set before Go, because the side decides whether left and right are exchanged.
    working.SetSide(eSide);
    working.SetType(lCode);
    const CTVector<CTarmexMacro> vctStart = working.Go(m_pWorking);
    // An empty answer here skips only the start opening; the end is still asked under its own
    // code.
    if (!vctStart.empty())
        placement.Add(dStart + 80.0, vctStart, vctResult);
    working.SetType(lCode + 1);
    const CTVector<CTarmexMacro> vctEnd = working.Go(m_pWorking);
    if (vctEnd.empty())
        return;
    // lCode is still the odd code of the segment, so 5 and 7 stand for the last one. A segment
    // from 0 to 1500 has its openings at 80 and 1420.
    if (lCode == 5 || lCode == 7)
        placement.AddFromEnd(dEnd - 80.0, vctEnd, vctResult); // the bar's last opening: from its end
    else
        placement.Add(dEnd - 80.0, vctEnd, vctResult);
}

void CTarmexUFFSideVentilation::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexUFFSideVentilationWorking working(m_pWorkPiece);
    working.SetSide(eSide);
    // No segment is involved, so no segment code is set as Type and the macros are placed with an
    // offset of 0.
    CTarmexPlacement(m_pWorkPiece, m_pWorking).Add(0.0, working.Go(m_pWorking), vctResult);
}
