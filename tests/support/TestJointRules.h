#pragma once

// Rows of the rule table JointWorking written the way the joint workings' tests need them: a key, a
// macro and its formulas, everything else as the rules tool leaves it in a new row.

#include "afx/String.h"

#include <vector>

// Writes a row of working type lWorkID and JointID lJointID under the key's pairs (name, value; pairs
// not given are "Dummy" / "-1"), macro lMacroNr of table 1 at reference point "AOL", with the formulas
// M1, M2, ... of vctFormulas; a row has six formula columns and formulas past the sixth are
// not written. REQUIRES: a rules folder is set.
void AddTestJointRule(long lCurrentNr, long lWorkID, long lJointID, const std::vector<CString>& vctPairs,
                      long lMacroNr, const std::vector<CString>& vctFormulas);
