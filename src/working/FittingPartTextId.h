#pragma once

// The name of a fitting type (1 .. 100) for traces: the host text of the type's text number; every
// type without one (84, 91 .. 99, 0 and below, above 100) gives text 31111.

#include "afx/String.h"

CString GetFittingPartTextId(long lFittingType);
