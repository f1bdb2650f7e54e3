#pragma once

// CTarmexFixingDrillSideBase: the T-cleat notch and fixing measures of a fixing side drilling (mm) and
// whether its joint is at a right angle. A value, ordered member by member.

class CTarmexFixingDrillSideBase
{
public:
    CTarmexFixingDrillSideBase() { Init(); }
    CTarmexFixingDrillSideBase(const CTarmexFixingDrillSideBase& other) { Copy(other); }
    CTarmexFixingDrillSideBase& operator=(const CTarmexFixingDrillSideBase& other);
    virtual ~CTarmexFixingDrillSideBase() = default;

    void Init();
    void Copy(const CTarmexFixingDrillSideBase& other);

    void SetTCleatNotch(const double& d) { m_dTCleatNotch = d; }
    void SetTCleatFix1(const double& d) { m_dTCleatFix1 = d; }
    void SetTCleatFix2(const double& d) { m_dTCleatFix2 = d; }
    void SetTCleatFix3(const double& d) { m_dTCleatFix3 = d; }
    void SetRectangular(const bool& b) { m_bRectangular = b; }
    const double& GetTCleatNotch() const { return m_dTCleatNotch; }
    const double& GetTCleatFix1() const { return m_dTCleatFix1; }
    const double& GetTCleatFix2() const { return m_dTCleatFix2; }
    const double& GetTCleatFix3() const { return m_dTCleatFix3; }
    const bool& GetRectangular() const { return m_bRectangular; }

    // All five members equal (the measures exactly).
    friend bool operator==(const CTarmexFixingDrillSideBase& a, const CTarmexFixingDrillSideBase& b);
    // Notch, fixings 1 to 3, then rectangular (false first).
    friend bool operator<(const CTarmexFixingDrillSideBase& a, const CTarmexFixingDrillSideBase& b);

private:
    double m_dTCleatNotch = 0.0;
    double m_dTCleatFix1 = 0.0;
    double m_dTCleatFix2 = 0.0;
    double m_dTCleatFix3 = 0.0;
    bool m_bRectangular = false;
};
