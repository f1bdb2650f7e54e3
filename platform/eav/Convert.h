#pragma once

// The framework's conversions between numbers and text.

#include "afx/String.h"

// The nearest multiple of dStep; halves go away from zero (2.5 -> 3, -2.5 -> -3). A step of 0 or less
// returns the value unchanged.
double Round(double dValue, double dStep);

// "14", "-3".
CString ToString(long lValue);
inline CString ToString(int iValue) { return ToString(static_cast<long>(iValue)); }
// The shortest decimal text that reads back to the same double, "." as decimal point, no exponent for
// ordinary magnitudes, no trailing zeros: 14 -> "14", 14.5 -> "14.5", 0.1 -> "0.1".
CString ToString(double dValue);

// Text to number: leading blanks skipped, then the longest numeric prefix ("12abc" -> 12, " -3.5mm" ->
// -3.5); text without a numeric prefix gives 0. Long conversion stops at the first non-digit ("14.9"
// -> 14).
void UtilConvert(const CString& strText, long& lValue);
void UtilConvert(const CString& strText, double& dValue);
long UtilConvertToLong(const CString& strText);
double UtilConvertToDouble(const CString& strText);
