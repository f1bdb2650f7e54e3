#pragma once

// CTarmexAnchorPlate: the driver of the anchor plates (working type 115) on a bar next to a vent whose
// field carries the anchor fitting (type 84, code 31853). Where the walk of a long face
// (CTarmexSegmentWalk) finds such a segment, plates are laid out over the whole bar, once per face: one
// at the edge distance (bar chamber + vent chamber + the vent's side-6 welt + 50, 5 mm less for vents
// other than profile type 1) from each end and plates between them no farther apart than 420 mm, all
// measured from the bar's start, each with the macros of one evaluation of CTarmexAnchorPlateWorking.
// The dispatcher calls Go with the host working.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzField;
class CPbzWorkPiece;
class CPbzWorking;

class CTarmexAnchorPlate : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexAnchorPlate)
public:
    CTarmexAnchorPlate() = default;
    explicit CTarmexAnchorPlate(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexAnchorPlate(const CTarmexAnchorPlate&) = default;
    CTarmexAnchorPlate& operator=(const CTarmexAnchorPlate&) = default;

    // The plate macros of side 4, then side 6. REQUIRES: a bar; pWorking not null.
    virtual CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);
    // Lays out the plates for a segment of the field pField (may be null: no plates); the segment's
    // stretch is not used.
    virtual void SetWorking(PBZ::EProfileSide eSide, CPbzField* pField, double dStart, double dEnd,
                            CTVector<CTarmexMacro>& vctResult);

protected:
    CTVector<CTarmexMacro> GoSide(PBZ::EProfileSide eSide);

private:
    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
    bool m_bSideDone = false;              // the face's plates are laid out
};
