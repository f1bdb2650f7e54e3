#pragma once

// CTarmexVelmoraPBSMachine: the maker's PBS machines. A fixing drilling (macro 55) on profile types 61
// and 383 always clamps the bar in position 2, whatever its system and reinforcement; every other macro
// forces what it forces on every machine.

#include "job/TarmexMachine/TarmexMachine.h"

class CTarmexVelmoraPBSMachine : public CTarmexMachine
{
    DECLARE_RUNTIME_CLASS(CTarmexVelmoraPBSMachine)
public:
    CTarmexVelmoraPBSMachine() = default;
    CTarmexVelmoraPBSMachine(const CTarmexVelmoraPBSMachine& other) = default;
    CTarmexVelmoraPBSMachine& operator=(const CTarmexVelmoraPBSMachine& other) = default;
    ~CTarmexVelmoraPBSMachine() override = default;

    // As CTarmexMachine::GetMustFixingPosition, except macro 55 (see above).
    long GetMustFixingPosition(CPbzWorkPiece* pPiece, long lMacroNumber, long lTableNumber,
                               const CString& strReferencePoint) override;
};
