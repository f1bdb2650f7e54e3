#pragma once

// A short list of values as a user reads it in a message: "85, 90, 94 and 96".

#include "afx/String.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// The items joined by ", " and the last by " and ": "85", "85 and 94", "85, 90, 94 and 96". Beyond
// nNamed items (at least one is named) the rest are counted: "3, 4, 5 and 7 more".
CString ListText(const std::vector<CString>& vctItems, size_t nNamed = SIZE_MAX);
// The same of numbers: "200, 201 and 300".
CString ListText(std::initializer_list<long> lstNumbers);
