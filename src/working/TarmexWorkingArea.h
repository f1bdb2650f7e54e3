#pragma once

// CTarmexWorkingArea: the stretch of a bar that a fitting occupies: a position along the bar (the
// fitting's install distance, mm) with an extent before it and one after it. The area runs from
// GetPosX() - GetAreaX1() to GetPosX() + GetAreaX2(); the extent after may be negative. The fixing
// workings keep their fixings out of these stretches (CTarmexTools::GetWorkingAreas). The Y and Z
// values and the point are kept and copied for the host, never used here.
//
// An area is empty when its position is at most 0.1 mm. A value: copy it freely; the working is
// pointed at, never owned.

#include "eav/EavObject.h"
#include "geo/GeoPoint.h"

class CPbzWorking;

class CTarmexWorkingArea : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWorkingArea)
public:
    // No working, every value 0.
    CTarmexWorkingArea() = default;
    // The area of pWorking, every value 0.
    explicit CTarmexWorkingArea(CPbzWorking* pWorking) : m_pWorking(pWorking) {}
    // The working and the nine position and extent values of *pOther; the point stays (0, 0, 0).
    // REQUIRES: pOther is not null.
    explicit CTarmexWorkingArea(const CTarmexWorkingArea* pOther);
    CTarmexWorkingArea(const CTarmexWorkingArea& other) = default;
    CTarmexWorkingArea& operator=(const CTarmexWorkingArea& other) = default;
    ~CTarmexWorkingArea() override = default;

    // The working the area belongs to, or null.
    CPbzWorking* GetWorking() const { return m_pWorking; }
    CGeoPoint GetPos() const { return m_Pos; }
    double GetPosX() const { return m_dPosX; }
    void SetPosX(double d) { m_dPosX = d; }
    double GetPosY() const { return m_dPosY; }
    void SetPosY(double d) { m_dPosY = d; }
    double GetPosZ() const { return m_dPosZ; }
    void SetPosZ(double d) { m_dPosZ = d; }
    double GetAreaX1() const { return m_dAreaX1; }
    void SetAreaX1(double d) { m_dAreaX1 = d; }
    double GetAreaY1() const { return m_dAreaY1; }
    void SetAreaY1(double d) { m_dAreaY1 = d; }
    double GetAreaZ1() const { return m_dAreaZ1; }
    void SetAreaZ1(double d) { m_dAreaZ1 = d; }
    double GetAreaX2() const { return m_dAreaX2; }
    void SetAreaX2(double d) { m_dAreaX2 = d; }
    double GetAreaY2() const { return m_dAreaY2; }
    void SetAreaY2(double d) { m_dAreaY2 = d; }
    double GetAreaZ2() const { return m_dAreaZ2; }
    void SetAreaZ2(double d) { m_dAreaZ2 = d; }

    // Where the area starts and ends along the bar (mm).
    double GetStartX() const { return m_dPosX - m_dAreaX1; }
    double GetEndX() const { return m_dPosX + m_dAreaX2; }

    // True when the position is at most 0.1 mm: no fitting sits there.
    bool IsEmpty() const { return m_dPosX <= 0.1; }

private:
    CPbzWorking* m_pWorking = nullptr; // not owned
    CGeoPoint m_Pos;                   // kept for the host; (0, 0, 0)
    double m_dPosX = 0.0;              // position of the fitting along the bar
    double m_dPosY = 0.0;
    double m_dPosZ = 0.0;
    double m_dAreaX1 = 0.0;            // extent before the position
    double m_dAreaY1 = 0.0;
    double m_dAreaZ1 = 0.0;
    double m_dAreaX2 = 0.0;            // extent after the position
    double m_dAreaY2 = 0.0;
    double m_dAreaZ2 = 0.0;
};
