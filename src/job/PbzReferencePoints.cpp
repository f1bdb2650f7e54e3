/*
 * Checks a code against a list of valid ones that the constructor fills.
 */
#include "job/PbzReferencePoints.h"

#include <algorithm>

// Each run of eight codes keeps one letter order: ROE to LUA is R/L, O/U, A/E.
CPbzReferencePoints::CPbzReferencePoints()
    : m_vctReferencePoints{L"ROE", L"ROA", L"LOE", L"LOA", L"RUE", L"RUA", L"LUE", L"LUA", L"ORE", L"ORA", L"URE", L"URA",
                           L"OLE", L"OLA", L"ULE", L"ULA", L"ERO", L"ERU", L"ARO", L"ARU", L"ELO", L"ELU", L"ALO", L"ALU",
                           L"REO", L"RAO", L"LEO", L"LAO", L"REU", L"RAU", L"LEU", L"LAU", L"OER", L"OAR", L"UER", L"UAR",
                           L"OEL", L"OAL", L"UEL", L"UAL", L"EOR", L"EUR", L"AOR", L"AUR", L"EOL", L"EUL", L"AOL", L"AUL"}
{
}

bool CPbzReferencePoints::IsReferencePointCorrect(CString strCode) const
{
    // Linear search; an empty code matches no entry.
    return std::find(m_vctReferencePoints.begin(), m_vctReferencePoints.end(), strCode) != m_vctReferencePoints.end();
}
