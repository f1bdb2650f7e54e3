#pragma once

// CTarmexForeignPBZMachine: machining centres of other makers. Answers as every machine does.

#include "job/TarmexMachine/TarmexMachine.h"

class CTarmexForeignPBZMachine : public CTarmexMachine
{
    DECLARE_RUNTIME_CLASS(CTarmexForeignPBZMachine)
public:
    CTarmexForeignPBZMachine() = default;
    CTarmexForeignPBZMachine(const CTarmexForeignPBZMachine& other) = default;
    CTarmexForeignPBZMachine& operator=(const CTarmexForeignPBZMachine& other) = default;
    ~CTarmexForeignPBZMachine() override = default;
};
