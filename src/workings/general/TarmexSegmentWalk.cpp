/*
 * Cuts one long face into stretches between neighbouring joints and hands them to the caller's
 * function as they are found. A loop closes segments at the joints of the face, then a final part
 * closes the last one against the joint on the end face. Both share the previous joint, the last
 * joint seen and the last known opening type. The stretches are joint positions corrected by
 * offsets, which need a joined profile at both joints. When nothing was handed over, a condition
 * in the job summary tells why.
 */
#include "workings/general/TarmexSegmentWalk.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexLayoutTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexSegmentWalk.cpp";

namespace {

// A macro rather than a function, so that __LINE__ gives the line of the failed check; the
// do/while form makes it one statement.
#define TARMEX_REQUIRE(condition, text)                                                                      \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            throw CCriticalException(text, s_pszSource, __LINE__);                                           \
    } while (false)

// The walk measures each segment from the profiles its joints meet.
void RequireJoinedBar(const CPbzWorkPiece& piece, const CPbzConnection& joint, long lLine)
{
    // The caller passes its own __LINE__, so the error points to the step of the walk that needed
    // the profile and not to this helper.
    if (!joint.GetConnectedProfile())
        CTarmexLayoutTools::ThrowJointJoinsNoBar(piece, joint, L"the working that walks the joints of this face",
                                                 s_pszSource, lLine);
}

long OpeningTypeOf(const CPbzField* pField, long lDefault)
{
    // The walk passes the last known type as default to carry it over a missing field, or -1 where
    // a missing field must count as no type.
    return pField ? pField->GetOpeningTypeAsLong() : lDefault;
}

long OpeningKindOf(const CPbzField* pField)
{
    // Two missing fields both give -1 and therefore compare as equal kinds in the closing segment.
    return pField ? pField->GetOpeningKind() : -1;
}

// The profiles meet the bar at a joint: these are the clear distances from a joint's position to the
// joined profile's faces, for the bar's half chamber.
struct SOffsets
{
    double dHalfChamber; // half the bar's chamber, mm
    // Both offsets dereference the joined profile, so its presence must be checked before the
    // call. For chambers of 50 and 60 mm the half values 25 and 30 go in, together with the
    // joint's angle.
    double Before(const CPbzConnection& joint) const
    {
        return CPbzTools::VersatzMitWinkel(4, dHalfChamber, joint.GetConnectedProfile()->GetChamber() * 0.5, joint.GetAngle());
    }
    double After(const CPbzConnection& joint) const
    {
        return CPbzTools::VersatzMitWinkel(6, dHalfChamber, joint.GetConnectedProfile()->GetChamber() * 0.5, joint.GetAngle());
    }
};

} // namespace

const wchar_t* CTarmexSegmentWalk::WalkingWorkingName(long lGeneralWorkingType)
{
    switch (lGeneralWorkingType) {
    case 109: return L"glazing-clip working";
    case 112: return L"half-shell holder working";
    case 115: return L"anchor-plate working";
    default: return nullptr;
    }
}

void CTarmexSegmentWalk::Walk(CPbzWorkPiece* pPiece, PBZ::EProfileSide eSide, EVariant eVariant,
                              const SegmentFunction& fnSegment)
{
    const long lFace = eSide;
    const CPbzConnectionSide* pSide = pPiece->GetConnectionSide(eSide);
    if (!pSide || pSide->GetConnections().empty()) {
        CTarmexJobSummary::GetObjectW().Condition(L"it walks the joints of face {0}; face {0} has none", {lFace});
        return;
    }
    // A face that hands no segment over says why once, at the end; the segments it hands over answer
    // for themselves.
    bool bSegment = false;
    auto Segment = [&](CPbzField* pField, double dStart, double dEnd) {
        bSegment = true;
        fnSegment(pField, dStart, dEnd);
    };
    auto NoSegment = [&](const wchar_t* pszCondition, long lValue) {
        if (!bSegment)
            CTarmexJobSummary::GetObjectW().Condition(pszCondition, {lFace, lValue});
    };
    const CTVector<CPbzConnection*>& vctConnections = pSide->GetConnections();
    const CPbzConnection* pFirst = vctConnections.front();
    TARMEX_REQUIRE(pFirst, L"pConn1 != NULL");
    const SOffsets offsets{pPiece->GetChamber() * 0.5};
    long lOpeningType = -1;

    // By default the first joint only opens the first segment, so the loop begins at index 1. With
    // a field before it and a joint on the start face, that joint opens the segment and the loop
    // begins at 0, so the stretch before the first joint is walked too.
    const CPbzConnection* pPrevious = pFirst;
    size_t nWalkStart = 1;
    const CPbzConnectionSide* pSide1 = pPiece->GetConnectionSide(PBZ::eSideStart);
    if (pFirst->GetFieldBefore() && pSide1 && !pSide1->GetConnections().empty()) {
        pPrevious = pSide1->GetConnections().front();
        TARMEX_REQUIRE(pPrevious, L"pConn1 != NULL");
        RequireJoinedBar(*pPiece, *pPrevious, __LINE__);
        nWalkStart = 0;
    }

    const CPbzConnection* pLast = nullptr;
    for (size_t i = nWalkStart; i < vctConnections.size(); ++i) {
        const CPbzConnection* pCurrent = vctConnections[i];
        if (!pCurrent)
            continue;
        // Set before the skip below, so pLast is the last non-null joint even if it joins no
        // profile. pPrevious moves on only at the end of the loop body: if the second of three
        // joints joins no profile, the segment runs from the first to the third.
        pLast = pCurrent;
        const CPbzProfile* pPreviousProfile = pPrevious->GetConnectedProfile();
        // Workings of a joined rebate profile (use case 188) belong to that profile, not to this bar.
        if (!pCurrent->GetConnectedProfile() ||
            (pPiece->GetUseCase() != 188 && pPreviousProfile && pPreviousProfile->GetUseCase() == 188))
            continue;

        CPbzField* pField = pCurrent->GetFieldBefore();
        if (!pField)
            pField = pPrevious->GetFieldAfter();
        if (!pField && CPbzTools::HasWorkPieceJointingType(pPiece, 18)) {
            pField = pPrevious->GetFieldBefore();
            if (!pField) {
                NoSegment(L"a segment of face {0} lies in no field (a joint at {1} mm has no field on either side)",
                          static_cast<long>(pPrevious->GetPosition()));
                return;
            }
        }
        // A segment without a field keeps the type of the one before it; the value is -1 until a
        // field is found.
        lOpeningType = OpeningTypeOf(pField, lOpeningType);

        const bool bFixingGlass = CPbzTools::IsFixingGlass(lOpeningType);
        // Glazing clips pass over other openings without asking for the previous joint's profile,
        // but pPrevious still moves on.
        if (bFixingGlass || eVariant != eGlazingClip) {
            RequireJoinedBar(*pPiece, *pPrevious, __LINE__);
            // With joints at 1000 and 2000 mm and offsets of 30 mm at each, this branch gives 1030
            // to 1970 and the other one 970 to 2030.
            if (bFixingGlass || eVariant == eAnchorPlate)
                Segment(pField, pPrevious->GetPosition() + offsets.After(*pPrevious),
                          pCurrent->GetPosition() - offsets.Before(*pCurrent));
            else // the holders of a vent reach over the joined profiles
                Segment(pField, pPrevious->GetPosition() - offsets.After(*pPrevious),
                          pCurrent->GetPosition() + offsets.Before(*pCurrent));
        }
        pPrevious = pCurrent;
    }

    // The closing segment, towards the joint on the bar's far face.
    if (!pLast) {
        // The loop met no later joint, so pPrevious is still the first joint and only the closing
        // segment is left. Here every variant needs a fixed glazing after that joint.
        const CPbzField* pAfter = pPrevious->GetFieldAfter();
        if (!pAfter || !CPbzTools::IsFixingGlass(pAfter->GetOpeningTypeAsLong())) {
            NoSegment(pAfter ? L"it needs a fixed glazing along face {0}; the field after its only joint has opening "
                               L"type {1}"
                             : L"it needs a field along face {0}; its only joint has none after it",
                      OpeningTypeOf(pAfter, -1));
            return;
        }
        pLast = pPrevious;
    }
    if (!pLast->GetFieldAfter()) {
        NoSegment(eVariant == eGlazingClip
                      ? L"it needs a fixed glazing along face {0}; its segments border opening type {1} and its last "
                        L"joint has no field after it"
                      : L"it needs a field after the last joint of face {0}; that joint has none",
                  lOpeningType);
        return;
    }
    RequireJoinedBar(*pPiece, *pPrevious, __LINE__);
    // Measured from pPrevious, while the field is asked of pLast: the two differ when the last
    // joint joins no profile and was stepped over.
    const double dStart = pPrevious->GetPosition() + offsets.After(*pPrevious);
    // Half shells keep the type carried out of the loop, as the fallback when the far joint has no
    // field before it.
    if (eVariant != eHalfShell)
        lOpeningType = pLast->GetFieldAfter()->GetOpeningTypeAsLong();

    const CPbzConnectionSide* pSide2 = pPiece->GetConnectionSide(PBZ::eSideEnd);
    if (!pSide2 || pSide2->GetConnections().empty()) {
        NoSegment(L"it needs a joint at the bar's end (face 2) to close the last segment of face {0}; face 2 has "
                  L"none",
                  0);
        return;
    }
    const CPbzConnection* pFar = pSide2->GetConnections().front();
    TARMEX_REQUIRE(pFar, L"pConn2 != NULL");
    RequireJoinedBar(*pPiece, *pFar, __LINE__);

    // Stays null for half shells, so their function gets the closing segment without a field.
    CPbzField* pClosingField = nullptr;
    long lTested = lOpeningType;
    if (eVariant == eHalfShell) {
        const CPbzField* pBefore = pFar->GetFieldBefore();
        const CPbzField* pAfter = pFar->GetFieldAfter();
        lOpeningType = OpeningTypeOf(pBefore, lOpeningType);
        lTested = lOpeningType;
        const long lUseCase = pPiece->GetUseCase();
        // On the right face the field after the far joint counts only if its opening kind differs
        // from that of the field before it: kinds 2 and 2 give -1, kinds 2 and 3 give the type of
        // the field after. On the left face the field before counts, without the carried type as
        // fallback.
        if (lUseCase == 9 || lUseCase == 10) {
            if (eSide == PBZ::eSideRight)
                lTested = OpeningKindOf(pAfter) == OpeningKindOf(pBefore) ? -1 : OpeningTypeOf(pAfter, -1);
            else if (eSide == PBZ::eSideLeft)
                lTested = OpeningTypeOf(pBefore, -1);
        }
    } else {
        // If the chosen field is missing, the type of the field after the last joint is tested
        // instead.
        pClosingField = eVariant == eGlazingClip && eSide == PBZ::eSideRight ? pFar->GetFieldAfter() : pFar->GetFieldBefore();
        lTested = OpeningTypeOf(pClosingField, lOpeningType);
    }
    if (CPbzTools::IsFixingGlass(lTested))
        Segment(pClosingField, dStart, pFar->GetPosition() - offsets.Before(*pFar));
    else
        NoSegment(L"it needs a fixed glazing along face {0}; no segment borders one (last opening type {1})", lTested);
}
