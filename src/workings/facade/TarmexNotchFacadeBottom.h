#pragma once

// CTarmexNotchFacadeBottom (working type 213): the notch at the bottom end of a facade bar where it
// meets another profile. Key: Name1 "NotchBottom" (or "NotchConcav" for a concave Korsa Plus joint),
// the other names by system from the bar, the joined profile, the joint's angles and the T-cleat type.
// The rules see "NotchMass", "TCleatGasket", "ProfDe", "DepthConnProfile" and, by system and angle,
// "BarHeight", "NotchAlpha", "M2", "M3", "ProfWi", "HorzAngle" and "Alpha". Built on bar and working.
// A value.

#include "workings/facade/TarmexFacade.h"

class CTarmexNotchFacadeBottom : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexNotchFacadeBottom)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strNotchBottom = L"NotchBottom";

    CTarmexNotchFacadeBottom() { Init(); }
    CTarmexNotchFacadeBottom(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexNotchFacadeBottom(const CTarmexNotchFacadeBottom& other) = default;
    CTarmexNotchFacadeBottom& operator=(const CTarmexNotchFacadeBottom& other) = default;
    ~CTarmexNotchFacadeBottom() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2 every macro is mirrored: R/L and A/E at a right angle, only A/E otherwise.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

    double GetNotchMass() const { return m_dNotchMass; }
    bool IsLaidFlat() const { return m_bLaidFlat; }

private:
    // The part of the key that applies when the notch dimension is above 0.1 (by system).
    void SetNamesWithNotch();
    // Korsa Plus without alpha: the Name1 by the bar's profile type.
    void SetNamesKorsaPlusWithoutAlpha();
    // Tells the job summary that the machine lays the bar flat, which its system does not notch.
    void ReportLaidFlat();
    // Tells the job summary that the joined profile is a Korsa50s mullion or transom.
    void ReportKorsa50sMember();
    // Name3: "Rectangular", or (unless the joined profile type is 485) "VariableUp"/"VariableDown".
    void SetVariableName3();

    double m_dGasket = 0.0;         // "TCleatGasket" (mm)
    double m_dNotchMass = 0.0;      // "NotchMass" (mm)
    bool m_bNotchRow = false;       // the facade file has a row for the notch mass
    double m_dDepth = 0.0;          // "ProfDe": the bar's depth (mm)
    double m_dConnDepth = 0.0;      // "DepthConnProfile" (mm)
    bool m_bConnMullion = false;    // the joined profile is a Korsa50s mullion
    bool m_bConnTransom = false;    // the joined profile is a Korsa50s transom
    long m_lTCleatType = -1;        // the joint's T-cleat type
    bool m_bRectangular = false;    // right-angled joint
    bool m_bRising = false;         // angle above the right angle
    bool m_bAlpha = false;          // the joint is inclined
    bool m_bPositiveAlpha = false;  // inclined upwards
    bool m_bLaidFlat = false;       // the machine lays the bar flat
};
