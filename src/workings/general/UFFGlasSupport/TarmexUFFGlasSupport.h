#pragma once

// CTarmexUFFGlasSupport: the driver of the unitised-facade glass supports (working type 116) on a
// transom of the unitised facade (system 42, use case 400): along side 4, every segment between
// neighbouring joints (CTarmexNeighbourJointWalk) gets a support near each end, both with the macros
// of one rule evaluation. A support stands 98.5 mm inside the segment (48.5 mm for an isolator of
// 42.5 mm under a deep field); the second support of the last segment is measured from the bar's end,
// that of any other segment stands a further 105 mm inside. The dispatcher calls Go(result, working).

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexUFFGlasSupport : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFGlasSupport)
public:
    CTarmexUFFGlasSupport() = default;
    explicit CTarmexUFFGlasSupport(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexUFFGlasSupport(const CTarmexUFFGlasSupport&) = default;
    CTarmexUFFGlasSupport& operator=(const CTarmexUFFGlasSupport&) = default;

    // Appends the support macros to vctResult; any other bar leaves it as it is.
    // REQUIRES: a bar; pWorking not null.
    void Go(CTVector<CTarmexMacro>& vctResult, CPbzWorking* pWorking);

private:
    void GoGlasSupportUnitisedFacade(CTVector<CTarmexMacro>& vctResult);
    // The two supports of one segment; lLast 1 for the side's last segment.
    void SetGlasSupportUnitisedFacade(double dFieldMeasure, double dStart, double dEnd, long lLast,
                                      CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
