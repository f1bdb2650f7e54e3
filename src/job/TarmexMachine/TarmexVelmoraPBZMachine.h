#pragma once

// CTarmexVelmoraPBZMachine: the maker's PBZ machining centre. Answers as every machine does.

#include "job/TarmexMachine/TarmexMachine.h"

class CTarmexVelmoraPBZMachine : public CTarmexMachine
{
    DECLARE_RUNTIME_CLASS(CTarmexVelmoraPBZMachine)
public:
    CTarmexVelmoraPBZMachine() = default;
    CTarmexVelmoraPBZMachine(const CTarmexVelmoraPBZMachine& other) = default;
    CTarmexVelmoraPBZMachine& operator=(const CTarmexVelmoraPBZMachine& other) = default;
    ~CTarmexVelmoraPBZMachine() override = default;
};
