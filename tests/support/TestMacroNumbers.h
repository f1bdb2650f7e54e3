#pragma once

// Macro numbers a fixture's empty rules databases need, each with its count of measures and its
// table, entered in the rules database PBZ under the description "fixture".

#include <initializer_list>

struct STestMacroNumber
{
    long lNumber;
    long lMeasures;
    long lTable = 1;
};

void AddTestMacroNumbers(std::initializer_list<STestMacroNumber> lstNumbers);
