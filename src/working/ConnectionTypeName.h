#pragma once

// The German name of a connection (jointing) type for traces: 1 "stumpf", 2 "Gehrung", ... 101
// "Default"; every number without a name gives "nicht definiert".

#include "afx/String.h"

CString GetConnectionTypeName(long lConnectionType);
