// The side changes of a window-fitting working's macros, rule by rule: toplight vents by working type,
// inward-opening frame and vent bars by opening, and the Zendro and Vantrix drive variants, each case
// beside the one next to it that changes another side or none.

#include "WindowFittingFixture.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"

namespace {

class WindowFittingSideRulesTest : public CWindowFittingTest
{
protected:
    static constexpr long s_lTiltSliding = 400;

    WindowFittingSideRulesTest()
    {
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        data.AddOpeningType({s_lTiltSliding, L"Parallel-Schiebe-Kipp", {L"TiltSlidingOpening"}});
    }
};

TEST_F(WindowFittingSideRulesTest, EachRuleSwapsTheSidesItNames)
{
    struct SCase
    {
        const char* pszCase;
        long lWorkingType;
        long lBarUseCase;
        long lPositionCode;  // low bits: 1 left, 2 top, 3 right, 4 bottom
        long lOpeningType;   // 300 tilt, 200 and 201 top-hung, 500 toplight, 400 tilt-sliding, 202 none
        long lOpeningCode;   // 21 inward DIN right, 22 inward DIN left
        bool bDrive;
        long lSeries;
        const wchar_t* pszVariant;
        long lWorkingSide;
        bool bCornerDriveLeft;
        const wchar_t* pszExpected; // "AE" start and end swap, "RL" left and right
    };
    const SCase aCases[] = {
        // Toplight vents: 78 by position, 45 on side 6, any other type by position with a left corner drive.
        {"toplight 78, bottom bar", 78, s_lVent, 4, s_lToplight, s_lInwardRight, false, 41, L"", 4, false, L"AE"},
        {"toplight 78, right bar", 78, s_lVent, 3, s_lToplight, s_lInwardRight, false, 41, L"", 4, false, L"RL"},
        {"toplight 45, side 6", 45, s_lVent, 4, s_lToplight, s_lInwardRight, false, 41, L"", 6, false, L"RL"},
        {"toplight 45, side 4", 45, s_lVent, 4, s_lToplight, s_lInwardRight, false, 41, L"", 4, false, L""},
        {"toplight 85, left corner drive", 85, s_lVent, 1, s_lToplight, s_lInwardRight, false, 41, L"", 4, true, L"RL"},
        {"toplight 85, no left corner drive", 85, s_lVent, 1, s_lToplight, s_lInwardRight, false, 41, L"", 4, false, L""},
        // Inward frame bars: tilt windows swap left and right on the bottom only; tilt-sliding openings
        // by position when DIN left; others by position when DIN right.
        {"frame, tilt, bottom", 85, s_lFrame, 4, 300, s_lInwardRight, false, 0, L"", 4, false, L"RL"},
        {"frame, tilt, right", 85, s_lFrame, 3, 300, s_lInwardRight, false, 0, L"", 4, false, L""},
        {"frame, tilt-sliding, DIN left, bottom", 85, s_lFrame, 4, s_lTiltSliding, s_lInwardLeft, false, 0, L"", 4, false, L"AE"},
        {"frame, tilt-sliding, DIN right, bottom", 85, s_lFrame, 4, s_lTiltSliding, s_lInwardRight, false, 0, L"", 4, false, L""},
        {"frame, DIN right, bottom", 85, s_lFrame, 4, 202, s_lInwardRight, false, 0, L"", 4, false, L"AE"},
        {"frame, DIN right, left", 85, s_lFrame, 1, 202, s_lInwardRight, false, 0, L"", 4, false, L"RL"},
        {"frame, DIN left, bottom", 85, s_lFrame, 4, 202, s_lInwardLeft, false, 0, L"", 4, false, L""},
        // Inward vent bars: tilt on the bottom; tilt-sliding when DIN left; top-hung 201 on the right
        // upright only; others by position when DIN right.
        {"vent, tilt, bottom", 85, s_lVent, 4, 300, s_lInwardRight, false, 0, L"", 4, false, L"RL"},
        {"vent, tilt, right", 85, s_lVent, 3, 300, s_lInwardRight, false, 0, L"", 4, false, L""},
        {"vent, tilt-sliding, DIN left, top", 85, s_lVent, 2, s_lTiltSliding, s_lInwardLeft, false, 0, L"", 4, false, L"AE"},
        {"vent, top-hung 201, right", 85, s_lVent, 3, 201, s_lInwardRight, false, 0, L"", 4, false, L"RL"},
        {"vent, top-hung 201, bottom", 85, s_lVent, 4, 201, s_lInwardRight, false, 0, L"", 4, false, L""},
        {"vent, top-hung 200, right", 85, s_lVent, 3, 200, s_lInwardRight, false, 0, L"", 4, false, L""},
        {"vent, DIN right, bottom", 85, s_lVent, 4, 202, s_lInwardRight, false, 0, L"", 4, false, L"AE"},
        {"vent, DIN right, left", 85, s_lVent, 1, 202, s_lInwardRight, false, 0, L"", 4, false, L"RL"},
        {"vent, DIN left, bottom", 85, s_lVent, 4, 202, s_lInwardLeft, false, 0, L"", 4, false, L""},
        // Zendro drive (top-hung fields): 63, 68 and 73 swap start and end on horizontal bars; 62, 72 and
        // 83 start and end for types 4 and 5, else left and right; 76 by its own rule, then nothing else.
        {"Zendro 63, bottom", 63, s_lVent, 4, 200, s_lInwardRight, true, 0, L"", 4, false, L"AE"},
        {"Zendro 68, right", 68, s_lVent, 3, 200, s_lInwardRight, true, 0, L"", 4, false, L""},
        {"Zendro 72, type 4", 72, s_lVent, 3, 200, s_lInwardRight, true, 0, L"Zendro, Typ 4", 4, false, L"AE"},
        {"Zendro 83, other type", 83, s_lVent, 3, 200, s_lInwardRight, true, 0, L"Zendro, Typ 3", 4, false, L"RL"},
        {"Zendro 76, inward 201, right", 76, s_lVent, 3, 201, s_lInwardRight, true, 0, L"", 4, false, L"RL"},
        {"Zendro 76, inward 200, bottom", 76, s_lVent, 4, 200, s_lInwardRight, true, 0, L"Zendro, Typ 5", 4, false, L"RL"},
        {"Zendro 76, inward 200, no type 4 or 5", 76, s_lVent, 3, 200, s_lInwardRight, true, 0, L"", 4, false, L""},
        {"Zendro 73, top", 73, s_lVent, 2, 201, s_lInwardRight, true, 0, L"", 4, false, L"AE"},
        {"Zendro 73, right: decided, no general rule", 73, s_lVent, 3, 201, s_lInwardRight, true, 0, L"", 4, false, L""},
        {"Zendro 62, type 4", 62, s_lVent, 3, 201, s_lInwardRight, true, 0, L"Zendro, Typ 4", 4, false, L"AE"},
        {"Zendro 76, inward 201, bottom", 76, s_lVent, 4, 201, s_lInwardRight, true, 0, L"", 4, false, L"RL"},
        {"Zendro 76, outward 200, bottom", 76, s_lVent, 4, 200, s_lOutwardRight, true, 0, L"", 4, false, L"RL"},
        {"Zendro 76, outward 201: decided, nothing", 76, s_lVent, 4, 201, s_lOutwardRight, true, 0, L"", 4, false, L""},
        {"drive flag on a tilt window: the general rules", 63, s_lVent, 4, 300, s_lInwardRight, true, 0, L"", 4, false, L"RL"},
        {"drive flag with series 11: no Vantrix", 81, s_lVent, 2, 300, s_lInwardRight, true, 11, L"", 4, false, L""},
        // Vantrix drive (series 11 and 95, no drive flag): 78 start and end on horizontal bars, else left
        // and right when DIN right; 81 and 82 start and end on horizontal bars; 76 by its own rule.
        {"Vantrix 78, top", 78, s_lVent, 2, 300, s_lInwardRight, false, 11, L"", 4, false, L"AE"},
        {"Vantrix 78, left, DIN right", 78, s_lVent, 1, 300, s_lInwardRight, false, 11, L"", 4, false, L"RL"},
        {"Vantrix 78, left, DIN left", 78, s_lVent, 1, 300, s_lInwardLeft, false, 11, L"", 4, false, L""},
        {"Vantrix 82, bottom", 82, s_lVent, 4, 300, s_lInwardRight, false, 95, L"", 4, false, L"AE"},
        {"Vantrix 82, right", 82, s_lVent, 3, 300, s_lInwardRight, false, 95, L"", 4, false, L""},
        {"Vantrix 81, top", 81, s_lVent, 2, 202, s_lInwardRight, false, 11, L"", 4, false, L"AE"},
        {"Vantrix 81, left: decided, no general rule", 81, s_lVent, 1, 202, s_lInwardRight, false, 11, L"", 4, false, L""},
        {"Vantrix 76, outward: decided, nothing", 76, s_lVent, 4, 200, s_lOutwardLeft, false, 11, L"", 4, false, L""},
        {"Vantrix 76, top-hung, right", 76, s_lVent, 3, 201, s_lInwardRight, false, 11, L"", 4, false, L"RL"},
        {"Vantrix 76, top-hung, bottom", 76, s_lVent, 4, 201, s_lInwardRight, false, 11, L"", 4, false, L"AE"},
        {"Vantrix 76, tilt, DIN right, bottom", 76, s_lVent, 4, 300, s_lInwardRight, false, 11, L"", 4, false, L"AE"},
        {"Vantrix 76, tilt, DIN left, bottom", 76, s_lVent, 4, 300, s_lInwardLeft, false, 11, L"", 4, false, L""},
        {"Vantrix series, type 85: the general rules", 85, s_lVent, 4, 300, s_lInwardRight, false, 11, L"", 4, false, L"RL"},
    };
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lBarUseCase));
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        m_pField->SetOpeningType(L"Test", c.lOpeningType);
        m_pField->SetOpeningCode(c.lOpeningCode);
        m_pField->SetDrive(c.bDrive);
        m_pField->SetFittingSeries(c.lSeries);
        m_pField->SetFittingVariantType(c.pszVariant);
        data.GetArticleFamilies().Reset();
        if (c.bCornerDriveLeft)
            data.GetArticleFamilies().Add(L"CornerDriveLeft", m_pPart->GetArticle());
        CPbzWorking* pWorking = AddWorking(c.lWorkingType);
        pWorking->SetProfileSide(static_cast<PBZ::EProfileSide>(c.lWorkingSide));
        m_working.Conditions(pWorking);
        EXPECT_EQ(m_working.SideChanges(), CString(c.pszExpected)) << c.pszCase;
    }
}

} // namespace
