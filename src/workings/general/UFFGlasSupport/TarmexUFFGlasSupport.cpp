/*
 * Places the glass supports of a unitised-facade transom. Go stores the working, which the private
 * methods read later, and tests the bar; a bar that does not qualify is reported to the job
 * summary and adds no macros. For a qualifying bar the joint walk cuts the left side into
 * segments, with DistanceFrom giving the clearance at each joint. Each segment then asks the rule
 * once and places the resulting macros at both of its ends.
 */
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupport.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexPlacement.h"
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupportWorking.h"
#include "workings/general/UFFSideVentilation/TarmexNeighbourJointWalk.h"

#include <cmath>

static const wchar_t* const s_pszSource = L"UFFGlasSupport/TarmexUFFGlasSupport.cpp";

namespace {

// How far a support keeps from a joined mullion (396: its distance and width) or an intermediate
// profile (397: half its width).
double DistanceFrom(const CPbzProfile& joined)
{
    const long lUseCase = joined.GetUseCase();
    if (lUseCase != 396 && lUseCase != 397)
        return 0.0;
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(joined.GetArticle());
    auto Measure = [&](const wchar_t* pszName) { return measures.Includes(pszName) ? measures.GetDouble(pszName, 0.0) : 0.0; };
    // With a dDistance of 10 and a dProfWi of 50, use case 396 gives 60 and use case 397 gives 25.
    // A measure the article lacks counts as 0.
    return lUseCase == 396 ? Measure(L"dDistance") + Measure(L"dProfWi") : Measure(L"dProfWi") * 0.5;
}

} // namespace

void CTarmexUFFGlasSupport::Go(CTVector<CTarmexMacro>& vctResult, CPbzWorking* pWorking)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(PBZ::eSideLeft);
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        // The kind of bar is tested before its joints, so a wrong bar is reported as such even
        // when it has no joints either.
        if (m_pWorkPiece->GetSystem() != 42 || m_pWorkPiece->GetUseCase() != 400)
            summary.Condition(L"it supports the glass of unitised-facade transoms only (system 42, use case 400); "
                              L"the bar is of system {0}, use case {1}",
                              {m_pWorkPiece->GetSystem(), m_pWorkPiece->GetUseCase()});
        else if (!pSide || pSide->GetConnections().empty())
            summary.Condition(L"it works between the joints of face 4; face 4 has none");
        else
            GoGlasSupportUnitisedFacade(vctResult);
    });
}

void CTarmexUFFGlasSupport::GoGlasSupportUnitisedFacade(CTVector<CTarmexMacro>& vctResult)
{
    // The side is dereferenced without a test because Go comes here only after finding it present
    // and with joints. A side with a single joint yields no segment, and the walk reports that
    // itself.
    CTarmexNeighbourJointWalk::Walk(*m_pWorkPiece->GetConnectionSide(PBZ::eSideLeft), DistanceFrom,
                                    [&](const CTarmexNeighbourJointWalk::SSegment& segment) {
                                        // A joint with no field after it gives a measure of 0,
                                        // which never exceeds the limit below, so the supports
                                        // keep the 98.5 distance.
                                        const CPbzField* pField = segment.pEarlier->GetFieldAfter();
                                        SetGlasSupportUnitisedFacade(pField ? pField->GetMeasure() : 0.0, segment.dStart,
                                                                     segment.dEnd, segment.bLast ? 1 : 0, vctResult);
                                    });
}

void CTarmexUFFGlasSupport::SetGlasSupportUnitisedFacade(double dFieldMeasure, double dStart, double dEnd, long lLast,
                                                         CTVector<CTarmexMacro>& vctResult)
{
    const CString& strArticle = m_pWorkPiece->GetArticle();
    // A 42.5 mm isolator under a deep field takes its supports closer to the joints.
    const double dLimit = CPbzTools::GetIsStaticTransom(strArticle) ? 250.0 : 200.0;
    // The size is rounded to whole tenths before the comparison, so small floating-point
    // differences do not matter: 42.46 gives 424.6, then 425.
    const bool bIsolator425 = std::floor(CPbzTools::GetIsolatorSize(strArticle) * 10.0 + 0.5) == 425.0;
    // An isolator of 42.5 with a field of 220 takes 48.5 on an ordinary transom (limit 200) but
    // 98.5 on a static one (limit 250). A field exactly at the limit keeps 98.5.
    const double dDistance = bIsolator425 && dFieldMeasure > dLimit ? 48.5 : 98.5;

    CTarmexUFFGlasSupportWorking working(m_pWorkPiece, nullptr);
    working.SetType(0);
    const CTVector<CTarmexMacro> vctMacros = working.Go(m_pWorking);
    // Both supports share this one result, so an empty one leaves the segment without either.
    if (vctMacros.empty())
        return;
    const CTarmexPlacement placement(m_pWorkPiece, m_pWorking);
    // For a segment from 60 to 1000 with a distance of 98.5, the first support goes to 158.5. The
    // second goes to 901.5 through AddFromEnd in the last segment, and to 796.5 through Add in any
    // other.
    placement.Add(dStart + dDistance, vctMacros, vctResult);
    if (lLast == 1)
        placement.AddFromEnd(dEnd - dDistance, vctMacros, vctResult);
    else
        placement.Add(dEnd - dDistance - 105.0, vctMacros, vctResult);
}
