#pragma once

// Two facade notches somewhere along the bar, so that the joint's position matters:
//   CTarmexPolygonNotch         247  "PolygonNotch" "convex"/"concave" at an angled Korsa50Plus or
//                                    Korsa60Plus joint; the rules see "Distance" and "NotchDepth"
//   CTarmexProfiledNotchFacade  249  "ProfiledNotchFacade" where a type-1154 profile meets a type-6
//                                    Korsa50Plus bar; the rules see "Distance" and "DistanceEnd"
// Both built on bar and working. Values.

#include "workings/facade/TarmexFacade.h"

class CTarmexPolygonNotch : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexPolygonNotch)
public:
    static constexpr const wchar_t* s_strPolygonNotch = L"PolygonNotch";

    CTarmexPolygonNotch(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexPolygonNotch(const CTarmexPolygonNotch& other) = default;
    CTarmexPolygonNotch& operator=(const CTarmexPolygonNotch& other) = default;
    ~CTarmexPolygonNotch() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Korsa Plus macros stay as they are when added; on side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDistance = 0.0;
    bool m_bConnDrainageL2 = false;
    bool m_bRectangular = false;
    bool m_bAlpha = false;          // of the partner connection
    bool m_bPositiveAlpha = false;
    bool m_bAngled = false;         // an angled notch depth applies
};

class CTarmexProfiledNotchFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexProfiledNotchFacade)
public:
    CTarmexProfiledNotchFacade();
    CTarmexProfiledNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexProfiledNotchFacade(const CTarmexProfiledNotchFacade& other) = default;
    CTarmexProfiledNotchFacade& operator=(const CTarmexProfiledNotchFacade& other) = default;
    ~CTarmexProfiledNotchFacade() override = default;

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when added; measured from the far end (A/E exchanged) beyond the
    // middle; on side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    void Init();
    // Beyond the middle of the bar (the middle itself counts as the near half).
    bool IsFarHalf() const;

    double m_dDistance = 0.0;
    bool m_bRectangular = false;
};
