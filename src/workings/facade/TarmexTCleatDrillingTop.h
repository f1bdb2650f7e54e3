#pragma once

// CTarmexTCleatDrillingTop (working type 220): the T-cleat drilled from the top of a facade bar at a
// joint that may meet the bar at a slope. The rules see "Distance", "DistanceV" (the slope's shift on
// Korsa 50 Plus and Korsa 60 Plus) and "M2Angle" (the slope in degrees). The key: "TCleatDrillTop",
// the bar's role ("Mullion", split mullions, the Korsa 50 S middle transom, or the corner mullion's
// profile type and side word) and "Rectangular" or "variable". Built with the bar and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexTCleatDrillingTop : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatDrillingTop)
public:
    static constexpr const wchar_t* s_strTCleatDrillTop = L"TCleatDrillTop";

    CTarmexTCleatDrillingTop() { Init(); }
    CTarmexTCleatDrillingTop(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexTCleatDrillingTop() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

    // The slope of a joint on a system (shared with the two-level drilling): DistanceV and M2Angle stay
    // as they are at a right angle.
    static void GetSlope(long lSystem, double dAngle, double& rdDistanceV, double& rdM2Angle);
    // The reference points of both drillings' Korsa Plus bars: the corner mullion of profile type 84
    // keeps its macros on the bottom side (bOnBottom) as they are and mirrors them elsewhere; other Korsa Plus macros are marked and mirrored.
    static void ChangeReferencePointKorsa(CTarmexFacade& facade, const CPbzWorkPiece& piece, long lSystem, bool bOnBottom,
                                          CTVector<CTarmexMacro>& vctMacros);

private:
    void SetNamesKorsa();
    // Tells the job summary why SetNamesKorsa does not drill at the joint (alpha of its partner dAlpha,
    // joined profile of type lConnectedType).
    void ReportNoDrill(double dAlpha, long lConnectedType);

    double m_dDistance = 0.0;
    bool m_bConnectedDrainageL2 = false;
    bool m_bSplitMullion = false;
    bool m_bRectangular = false;
    bool m_bRising = false;
    double m_dM2Angle = 0.0;
    double m_dDistanceV = 0.0;
};
