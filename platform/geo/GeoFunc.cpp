/*
 * Tests lengths against gEpsilon, strictly below it; NaN fails both.
 */
#include "geo/GeoFunc.h"

#include <cmath>

namespace GeoFunc {

bool IsEqual(double a, double b)
{
    return std::fabs(a - b) < gEpsilon;
}

bool IsZero(double a)
{
    return std::fabs(a) < gEpsilon;
}

} // namespace GeoFunc
