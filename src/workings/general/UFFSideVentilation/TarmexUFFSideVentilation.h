#pragma once

// CTarmexUFFSideVentilation: the driver of the unitised-facade side ventilation (working type 111):
// openings in a long face (side 4 when it has joints, else side 6). In the unitised facade (system 42)
// every segment between neighbouring joints gets an opening 80 mm inside each end, each asked of the
// rule table under its own segment code in the key's Type (1/2 first segment, 3/4 middle, 5/6 last,
// 7/8 the only one; the even codes, at a segment's end, of the last segment are measured from the bar's
// end); every other system asks once for the face. The dispatcher calls Go(result, working).

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexUFFSideVentilation : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFSideVentilation)
public:
    CTarmexUFFSideVentilation() = default;
    explicit CTarmexUFFSideVentilation(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexUFFSideVentilation(const CTarmexUFFSideVentilation&) = default;
    CTarmexUFFSideVentilation& operator=(const CTarmexUFFSideVentilation&) = default;

    // Appends the opening macros of the bar to vctResult (left as it is when neither side 4 nor side 6
    // has a joint). REQUIRES: a bar; pWorking not null.
    void Go(CTVector<CTarmexMacro>& vctResult, CPbzWorking* pWorking);

private:
    // The walk over the segments of side eSide.
    void GoUFFSideVentilation(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult);
    // The two openings of one segment (lCode 1, 3, 5 or 7).
    void SetUFFSideVentilation(double dStart, double dEnd, PBZ::EProfileSide eSide, long lCode,
                               CTVector<CTarmexMacro>& vctResult);
    // The whole face at once (systems other than the unitised facade).
    void SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
