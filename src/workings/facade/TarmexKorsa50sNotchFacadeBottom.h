#pragma once

// CTarmexKorsa50sNotchFacadeBottom (working type 214): the bottom notch of a Korsa50 bar meeting an
// optical small mullion, keyed by the depths of bar (s) and mullion (c): "Korsa50sDrLevel2_5Notch" for
// a level-2 bar of Korsa50PlusS with c - 1.5 < s < c, "Korsa50sNotch" for c < s < c + 6.5 (and on
// system 127 for both). The angle word in Name5, "Corner" in Name6. Built on bar and working. A value.

#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexFacade.h"

class CTarmexKorsa50sNotchFacadeBottom : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexKorsa50sNotchFacadeBottom)
public:
    CTarmexKorsa50sNotchFacadeBottom() { Init(); }
    CTarmexKorsa50sNotchFacadeBottom(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexKorsa50sNotchFacadeBottom(const CTarmexKorsa50sNotchFacadeBottom& other) = default;
    CTarmexKorsa50sNotchFacadeBottom& operator=(const CTarmexKorsa50sNotchFacadeBottom& other) = default;
    ~CTarmexKorsa50sNotchFacadeBottom() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2: R/L and A/E exchanged at a right angle, only A/E otherwise.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dConnDepth = 0.0;       // c (mm)
    double m_dDepth = 0.0;           // s (mm)
    bool m_bConnOpticalSmall = false;
    bool m_bDrainageL2 = false;
    double m_dConnIMeasure = 0.0;
    FacadeNotch::SAngles m_angles;
};
