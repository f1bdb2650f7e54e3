#pragma once

// The geometry library's shared tolerance. Two lengths or coordinates (millimetres) closer than
// gEpsilon are the same; a length whose absolute value is below it is zero.

namespace GeoFunc {

inline constexpr double gEpsilon = 1e-6;

// True when |a - b| < gEpsilon.
bool IsEqual(double a, double b);
// True when |a| < gEpsilon.
bool IsZero(double a);

} // namespace GeoFunc
