#pragma once

// CTarmexVelmoraPBCMachine: the maker's four-axis PBC machines. Answers as every machine does.

#include "job/TarmexMachine/TarmexMachine.h"

class CTarmexVelmoraPBCMachine : public CTarmexMachine
{
    DECLARE_RUNTIME_CLASS(CTarmexVelmoraPBCMachine)
public:
    CTarmexVelmoraPBCMachine() = default;
    CTarmexVelmoraPBCMachine(const CTarmexVelmoraPBCMachine& other) = default;
    CTarmexVelmoraPBCMachine& operator=(const CTarmexVelmoraPBCMachine& other) = default;
    ~CTarmexVelmoraPBCMachine() override = default;
};
