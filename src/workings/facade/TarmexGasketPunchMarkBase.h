#pragma once

// CTarmexGasketPunchMarkBase: what the gasket punch mark and the sash-bar workings keep of their joint:
// its distance along the bar (mm) and whether it is at a right angle. Their one formula variable is
// "Distance" (the sash-bar milling adds "BarHeight"). The second base of CTarmexGasketPunchMark,
// CTarmexNotchGlazingBead, CTarmexDrillingSashBar and CTarmexMillingSashBar. A value.

#include "eav/AttrList.h"
#include "eav/TVector.h"

class CPbzConnection;
class CPbzProfile;
class CTarmexFacade;
class CTarmexMacro;

class CTarmexGasketPunchMarkBase
{
public:
    CTarmexGasketPunchMarkBase() { Init(); }
    CTarmexGasketPunchMarkBase(const CTarmexGasketPunchMarkBase& other) { Copy(other); }
    CTarmexGasketPunchMarkBase& operator=(const CTarmexGasketPunchMarkBase& other)
    {
        Copy(other);
        return *this;
    }
    virtual ~CTarmexGasketPunchMarkBase() = default;

    const double& GetDistance() const { return m_dDistance; }
    const bool& GetRectangular() const { return m_bRectangular; }
    void SetDistance(const double& dDistance) { m_dDistance = dDistance; }
    void SetRectangular(const bool& bRectangular) { m_bRectangular = bRectangular; }

    // The shared reference-point change of the sash-bar workings: every macro stays unchanged when
    // the dispatcher adds it, and R and L are exchanged when the facade's joint lies on side 4.
    static void ChangeReferencePointSashBar(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros);

protected:
    // The system whose bars get sash-bar work.
    static constexpr long s_lSashBarSystem = 42;
    // What the job summary says of a sash-bar working on a bar of another system.
    static constexpr const wchar_t* s_pszSashBarSystemOnly = L"it works only on the sash-bar system 42";

    // Distance 0, not rectangular.
    void Init()
    {
        m_dDistance = 0.0;
        m_bRectangular = false;
    }
    void Copy(const CTarmexGasketPunchMarkBase& other)
    {
        m_dDistance = other.m_dDistance;
        m_bRectangular = other.m_bRectangular;
    }

    // Takes distance and right angle from the joint and answers the formula variables ("Distance").
    CEavAttrList TakeJoint(const CPbzConnection& connection);
    // The key of a sash-bar drilling or glazing-bead notch: Name1 pszKeyWord, Name2 "PrType" and the
    // bar's profile type, Name3 "ConnPrType" and the joined profile's.
    static void SetProfileTypeNames(CTarmexFacade& facade, const wchar_t* pszKeyWord, const CPbzProfile& bar,
                                    const CPbzProfile& joined);

private:
    double m_dDistance = 0.0;    // the joint's distance along the bar, mm
    bool m_bRectangular = false; // the joint is at a right angle
};
