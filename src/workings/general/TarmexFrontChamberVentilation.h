#pragma once

// CTarmexFrontChamberVentilation: the driver of the front-chamber ventilation (working type 103):
// ventilation slots in the front chamber of a frame, 75 mm (72.5 mm in the narrow systems) inside each
// end of every window stretch along face 6 (CTarmexChamberVentilationWalk).
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexFrontChamberVentilation : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFrontChamberVentilation)
public:
    CTarmexFrontChamberVentilation() = default;
    explicit CTarmexFrontChamberVentilation(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexFrontChamberVentilation(const CTarmexFrontChamberVentilation&) = default;
    CTarmexFrontChamberVentilation& operator=(const CTarmexFrontChamberVentilation&) = default;

    // The slot macros of the bar; empty when it gets none. REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
