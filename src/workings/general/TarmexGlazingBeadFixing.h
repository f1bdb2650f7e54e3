#pragma once

// CTarmexGlazingBeadFixing: the driver of the glazing-bead fixing (working type 117): one evaluation
// of CTarmexGlazingBeadFixingWorking, whose rule rows place the holes.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/CalcFormula.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexGlazingBeadFixing : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexGlazingBeadFixing)
public:
    CTarmexGlazingBeadFixing() = default;
    explicit CTarmexGlazingBeadFixing(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexGlazingBeadFixing(const CTarmexGlazingBeadFixing&) = default;
    CTarmexGlazingBeadFixing& operator=(const CTarmexGlazingBeadFixing&) = default;

    // The fixing macros of the bar, as the rule placed them; empty when no rule applies.
    // REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    void SetWorking(CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
