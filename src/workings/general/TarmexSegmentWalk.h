#pragma once

// CTarmexSegmentWalk: the walk of one long face (side 4 or 6) of a bar that the glazing clips, the
// half-shell holders and the anchor plates share. It cuts the face into segments between neighbouring
// joints, starting at the joint on the bar's start face when a field lies before the first joint, and
// closes with the segment towards the joint on the bar's far face. Each segment's field is the field
// before its later joint, else the one after its earlier joint (else, on bars with jointing type 18,
// the one before its earlier joint; none of these ends the face). A segment's clear stretch runs from
// the face of the earlier joined profile to that of the later one (half the chambers apart).
//
// The three users differ in which segments they machine:
//   eGlazingClip  only fixed glazings;
//   eHalfShell    every segment (one that is no fixed glazing reaches over the joined profiles' faces);
//                 the closing segment by the far joint's fields on mullions and transoms;
//   eAnchorPlate  every segment, with the fixed-glazing stretch; the closing field is always the one
//                 before the far joint.
// A joint or joined profile that the walk needs and that is missing raises CCriticalException
// ("pConn1 != NULL", "pConn2 != NULL", "pConnProf != NULL"). Static only.

#include "pbz/PbzEnums.h"

#include <functional>

class CPbzField;
class CPbzWorkPiece;

class CTarmexSegmentWalk
{
public:
    enum EVariant
    {
        eGlazingClip,
        eHalfShell,
        eAnchorPlate,
    };
    // fnSegment(field, start, end): the segment's field (may be null) and its stretch in mm from the
    // bar's start, in the order of the face.
    using SegmentFunction = std::function<void(CPbzField* pField, double dStart, double dEnd)>;

    static void Walk(CPbzWorkPiece* pPiece, PBZ::EProfileSide eSide, EVariant eVariant, const SegmentFunction& fnSegment);
    // "glazing-clip working", "half-shell holder working", "anchor-plate working": the name of the general
    // working type (109, 112, 115) that walks its bar's long faces and measures from the profiles the
    // joints there meet; null for any other type. `tarmex check` asks it to warn of a joint of such a
    // bar that names no joined profile.
    static const wchar_t* WalkingWorkingName(long lGeneralWorkingType);
};
