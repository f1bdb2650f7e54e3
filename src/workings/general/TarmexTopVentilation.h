#pragma once

// CTarmexTopVentilation: the driver of the top ventilation (working type 114) of the Ovin BS
// Glidon window: slots 90 mm inside each end of every window stretch along face 6
// (CTarmexChamberVentilationWalk); any other bar gets none.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexTopVentilation : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexTopVentilation)
public:
    CTarmexTopVentilation() = default;
    explicit CTarmexTopVentilation(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexTopVentilation(const CTarmexTopVentilation&) = default;
    CTarmexTopVentilation& operator=(const CTarmexTopVentilation&) = default;

    // The slot macros of the bar; empty when it gets none. REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
