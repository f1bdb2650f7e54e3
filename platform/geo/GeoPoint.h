#pragma once

// A point of the geometry library: three coordinates in millimetres. A value: copy it freely.
class CGeoPoint
{
public:
    CGeoPoint() = default;
    CGeoPoint(double x, double y, double z = 0.0) : m_dX(x), m_dY(y), m_dZ(z) {}

    double GetX() const { return m_dX; }
    double GetY() const { return m_dY; }
    double GetZ() const { return m_dZ; }
    void SetX(double x) { m_dX = x; }
    void SetY(double y) { m_dY = y; }
    void SetZ(double z) { m_dZ = z; }

    // Euclidean distance to another point.
    double Distance(const CGeoPoint& other) const;
    // Equal within GeoFunc::gEpsilon in every coordinate.
    bool IsEqual(const CGeoPoint& other) const;

    // Exact comparison of the coordinates (use IsEqual for the tolerant test).
    friend bool operator==(const CGeoPoint& a, const CGeoPoint& b) = default;

private:
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dZ = 0.0;
};
