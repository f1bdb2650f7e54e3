#pragma once

// The workings' rules compare a system, use case or profile type with short lists of numbers; one
// helper keeps those tests readable.

#include <algorithm>
#include <initializer_list>

// True when lValue is one of lstValues.
inline bool IsOneOf(long lValue, std::initializer_list<long> lstValues)
{
    return std::find(lstValues.begin(), lstValues.end(), lValue) != lstValues.end();
}
