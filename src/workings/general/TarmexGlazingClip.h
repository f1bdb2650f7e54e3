#pragma once

// CTarmexGlazingClip: the driver of the glazing clips (working type 109): clips along both long faces
// of a bar wherever a fixed glazing adjoins it. Each face is cut into segments (CTarmexSegmentWalk);
// a fixed-glazing segment gets a clip 150 mm inside each end and clips between them no farther apart
// than 450 mm (some systems keep other distances, see SetWorking), each clip with the macros of one
// evaluation of CTarmexGlazingClipWorking. The last clip of a segment is measured from the bar's end.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzField;
class CPbzWorkPiece;
class CPbzWorking;

// True when |dValue| is strictly below dTolerance (false at equality). A joint angle a is a right
// angle when IsWithinTolerance(a - pi/2, GeoFunc::gEpsilon).
bool IsWithinTolerance(double dValue, double dTolerance);

class CTarmexGlazingClip : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexGlazingClip)
public:
    CTarmexGlazingClip() = default;
    explicit CTarmexGlazingClip(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexGlazingClip(const CTarmexGlazingClip&) = default;
    CTarmexGlazingClip& operator=(const CTarmexGlazingClip&) = default;

    // The clip macros of both faces: side 4 (not on the bottom of a system-235 bar), then side 6.
    // REQUIRES: a bar; pWorking not null. A joint the walk needs that is missing: CEavException.
    virtual CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);
    // Lays out the clips of one segment from dStart to dEnd (mm) and appends them to vctResult.
    virtual void SetWorking(PBZ::EProfileSide eSide, CPbzField* pField, double dStart, double dEnd,
                            CTVector<CTarmexMacro>& vctResult);

protected:
    CTVector<CTarmexMacro> GoSide(PBZ::EProfileSide eSide);

private:
    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
