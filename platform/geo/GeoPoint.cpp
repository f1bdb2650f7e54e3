/*
 * Measures and compares points in three dimensions; the tolerance applies per coordinate, so two
 * equal points can lie slightly farther apart than gEpsilon.
 */
#include "geo/GeoPoint.h"

#include "geo/GeoFunc.h"

#include <cmath>

double CGeoPoint::Distance(const CGeoPoint& other) const
{
    const double dx = m_dX - other.m_dX;
    const double dy = m_dY - other.m_dY;
    const double dz = m_dZ - other.m_dZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool CGeoPoint::IsEqual(const CGeoPoint& other) const
{
    return GeoFunc::IsEqual(m_dX, other.m_dX) && GeoFunc::IsEqual(m_dY, other.m_dY) &&
           GeoFunc::IsEqual(m_dZ, other.m_dZ);
}
