#pragma once

// The German display name of a host working-type number, for the comment macros in front of a
// working's macros, traces and error contexts. The names are fixed texts of the program, spelt exactly
// as the machines' operators know them (trailing blanks and "ue" beside "ü" included). A number
// without a name, a negative one among them, gives "nicht definiert".

#include "afx/String.h"

CString GetWorkingTypeName(long lWorkingType);
// Whether the program names lWorkingType itself (else GetWorkingTypeName gives "nicht definiert").
bool IsWorkingTypeNamed(long lWorkingType);
