#pragma once

// A macro as a test compares it: its number, its measures in index order and its reference point,
// printed readably when an expectation fails.

#include "job/TarmexMacro.h"

#include <ostream>
#include <string>
#include <vector>

struct STestMacro
{
    long lMacroNr;
    std::vector<long> vctMasses;
    std::wstring strRefPoint;
    bool operator==(const STestMacro&) const = default;
};

inline void PrintTo(const STestMacro& macro, std::ostream* pOut)
{
    *pOut << "{" << macro.lMacroNr << ",";
    for (long l : macro.vctMasses)
        *pOut << " " << l;
    *pOut << ", " << std::string(macro.strRefPoint.begin(), macro.strRefPoint.end()) << "}";
}

inline std::vector<STestMacro> ToTestMacros(const CTVector<CTarmexMacro>& vctMacros)
{
    std::vector<STestMacro> vct;
    for (const CTarmexMacro& macro : vctMacros) {
        STestMacro m{macro.GetMakroNr(), {}, std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint()))};
        for (const auto& [lIndex, lValue] : macro.GetMasses())
            m.vctMasses.push_back(lValue);
        vct.push_back(m);
    }
    return vct;
}
