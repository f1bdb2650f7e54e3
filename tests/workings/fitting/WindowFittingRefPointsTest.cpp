// The side changes of a window-fitting working's macros, with the drive variants and a helper's veto.

#include "WindowFittingFixture.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexClipCornerHelper.h"

namespace {

using WindowFittingRefPointsTest = CWindowFittingTest;

// A helper that vetoes every side change.
class CVetoHelper : public CTarmexWorkingHelper
{
public:
    bool SetRefPointChangeParameter() override { return false; }
};

} // namespace

TEST_F(WindowFittingRefPointsTest, AnInwardTiltWindowsBottomFrameBarSwapsLeftAndRightOnce)
{
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrame));
    m_bar.Piece()->SetPositionCode(4);
    m_working.Conditions(AddWorking(85));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL"));
    // The top bar keeps its points.
    m_bar.Piece()->SetPositionCode(2);
    m_working.Conditions(AddWorking(85));
    EXPECT_EQ(m_working.SideChanges(), CString(L""));
}

TEST_F(WindowFittingRefPointsTest, TheZendroDriveDecidesItsTypesAndLeavesTheOthersToTheGeneralRules)
{
    m_pField->SetDrive(true);
    m_pField->SetOpeningType(L"Kipp", 200);
    m_pField->SetFittingVariantType(L"Zendro, Typ 5");
    m_bar.Piece()->SetPositionCode(3);
    m_working.Conditions(AddWorking(62));
    EXPECT_EQ(m_working.SideChanges(), CString(L"AE"));
    m_pField->SetFittingVariantType(L"Zendro, Typ 3");
    m_working.Conditions(AddWorking(62));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL"));
    // Type 64: the general rules. A vent of an inward top-hung window swaps by position only for
    // opening 201 on its right upright.
    m_working.Conditions(AddWorking(64));
    EXPECT_EQ(m_working.SideChanges(), CString(L""));
    m_pField->SetOpeningType(L"Kipp links", 201);
    m_working.Conditions(AddWorking(64));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL")); // 201 on the right upright: by position
}

TEST_F(WindowFittingRefPointsTest, AFoldSlidingType31IsTreatedAsOpening301)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.SetKindFamily(L"FoldSlidingOpening", {7});
    m_pField->SetOpeningKind(7);
    m_pField->SetOpeningType(L"Typ 3.1", 0);
    m_pField->SetDrive(true);
    m_pField->SetFittingVariantType(L"Zendro, Typ 4");
    // With 301 the drive variants stay out (no 200, 201), and 301 is a tilt window: the vent's bottom
    // (the kind bits turned to 0x1000, the low bits 4 kept) swaps left and right.
    m_bar.Piece()->SetPositionCode(0x2004);
    m_working.Conditions(AddWorking(85));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL"));
    // "Typ 3.1.2" stands for 300, a tilt window as well.
    m_pField->SetOpeningType(L"Typ 3.1.2", 0);
    m_working.Conditions(AddWorking(85));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL"));
    // Without the text the opening type number 0 is no tilt window: DIN right (kind 0x1000) by position.
    m_pField->SetOpeningType(L"Typ 3", 0);
    m_working.Conditions(AddWorking(85));
    EXPECT_EQ(m_working.SideChanges(), CString(L"AE"));
}

TEST_F(WindowFittingRefPointsTest, AToplightsType76SwapsOnTheRightAndBottomBarsOnly)
{
    m_pField->SetOpeningType(L"500", s_lToplight);
    m_pField->SetFittingSeries(41);
    for (long lSide : {1L, 2L, 3L, 4L}) {
        m_bar.Piece()->SetPositionCode(lSide);
        m_working.Conditions(AddWorking(76));
        EXPECT_EQ(m_working.SideChanges(), CString(lSide >= 3 ? L"RL" : L"")) << lSide;
    }
}

TEST_F(WindowFittingRefPointsTest, AHelpersVetoStopsEveryChangeDriveVariantsIncluded)
{
    m_pField->SetDrive(true);
    m_pField->SetOpeningType(L"Kipp", 200);
    CVetoHelper veto;
    m_working.SetWorkingHelper(&veto);
    for (long lType : {62L, 85L}) {
        m_working.Conditions(AddWorking(lType));
        EXPECT_EQ(m_working.SideChanges(), CString(L"")) << lType;
    }
    m_working.SetWorkingHelper(nullptr); // the helper ends with this test, the fixture's working later
}

TEST_F(WindowFittingRefPointsTest, TheClipCornerSwapsByItsInfoAndJointAndVetoesTheWorkingsOwnRules)
{
    m_bar.Joint(4, 2, 0.0, s_lFrame);
    CPbzWorking* pWorking = AddWorking(77);
    CEavAttrList info;
    info.AddLong(L"StartEndSide", 2);
    pWorking->SetWorkingInfo(info);
    pWorking->SetConnection(m_bar.GetJoint(0));
    CTarmexClipCornerHelper helper(pWorking, m_bar.Piece(), &m_working);
    m_working.SetWorkingHelper(&helper);
    m_working.Conditions(pWorking);
    // The working's own rule would swap left and right once more on this bottom bar.
    EXPECT_EQ(m_working.SideChanges(), CString(L"AERL"));
    pWorking->SetWorkingInfo(CEavAttrList());
    pWorking->SetConnection(nullptr);
    m_working.Conditions(pWorking);
    EXPECT_EQ(m_working.SideChanges(), CString(L""));
}

TEST_F(WindowFittingRefPointsTest, TheVantrixDriveOfSeries11DecidesItsTypes)
{
    m_pField->SetFittingSeries(11);
    m_bar.Piece()->SetPositionCode(2);
    m_working.Conditions(AddWorking(81));
    EXPECT_EQ(m_working.SideChanges(), CString(L"AE"));
    m_bar.Piece()->SetPositionCode(3);
    m_working.Conditions(AddWorking(78));
    EXPECT_EQ(m_working.SideChanges(), CString(L"RL")); // DIN right on an upright
}

// The side changes of the general rules, case by case: frame bars of pivot windows by the bar's and the
// working's use cases, outward openings with and without the field's secondary flag, and the vent bars
// of outward openings. Each row differs from a neighbour in one value, so a swapped branch, letter or
// side shows in at least one row.
TEST_F(WindowFittingRefPointsTest, TheGeneralRulesByOpeningBarAndWorking)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.AddOpeningType({400, L"Drehflügel", {L"VerticalPivotWindow"}});
    data.AddOpeningType({401, L"Schwingflügel", {L"HorizontalPivotWindow"}});
    data.AddOpeningType({402, L"PAD", {L"PADWindow", L"VerticalPivotWindow"}});
    data.AddOpeningType({403, L"Pivora", {L"PivoraWindow"}});
    data.AddOpeningType({404, L"Kippfalz", {L"TiltRebateWindow"}});
    struct SCase
    {
        const char* pszCase;
        long lBarUseCase, lWorkingUseCase, lOpeningType, lOpeningCode;
        bool bSecondary;
        long lPositionCode, lType;
        PBZ::EProfileSide eSide;
        const wchar_t* pszChanges;
    };
    constexpr long F = s_lFrame, V = s_lVent;
    constexpr long IR = s_lInwardRight, IL = s_lInwardLeft, OR = s_lOutwardRight, OL = s_lOutwardLeft;
    constexpr PBZ::EProfileSide S4 = PBZ::eSideLeft, S6 = PBZ::eSideRight;
    const SCase aCases[] = {
        // Frame bars, inward: pivot windows by the bar's use case and the working's.
        {"vertical pivot, 231 with 12", 231, 12, 400, IL, false, 1, 85, S4, L"RL"},
        {"vertical pivot, 231 with 9", 231, 9, 400, IL, false, 1, 85, S4, L""},
        {"vertical pivot, 230 with 9", 230, 9, 400, IL, false, 1, 85, S4, L"RL"},
        {"vertical pivot, 230 with 12", 230, 12, 400, IL, false, 1, 85, S4, L""},
        {"horizontal pivot, 231 with 18, left", 231, 18, 401, IL, false, 1, 85, S4, L"AERL"},
        {"horizontal pivot, 231 with 18, top", 231, 18, 401, IL, false, 2, 85, S4, L"AE"},
        {"horizontal pivot, 230 with 9", 230, 9, 401, IL, false, 2, 85, S4, L"RL"},
        {"horizontal pivot, 231 with 9", 231, 9, 401, IL, false, 2, 85, S4, L""},
        {"a PAD window is no pivot window here", 231, 12, 402, IL, false, 1, 85, S4, L""},
        {"DIN right goes by position before the pivots", 231, 18, 401, IR, false, 1, 85, S4, L"RL"},
        // Frame bars, outward, secondary flag set.
        {"secondary tilt, right upright", F, 0, 300, OL, true, 3, 85, S4, L"RL"},
        {"secondary tilt, left upright, side 4", F, 0, 300, OL, true, 1, 85, S4, L"RL"},
        {"secondary tilt, left upright, side 6", F, 0, 300, OL, true, 1, 85, S6, L""},
        {"secondary tilt, bottom", F, 0, 300, OL, true, 4, 85, S4, L""},
        {"secondary top-hung, DIN right, top", F, 0, 200, OR, true, 2, 85, S4, L"AE"},
        {"secondary top-hung, DIN left", F, 0, 200, OL, true, 2, 85, S4, L""},
        // Frame bars, outward, secondary flag clear.
        {"tilt, bottom", F, 0, 300, OL, false, 4, 85, S4, L"RL"},
        {"tilt, top", F, 0, 300, OL, false, 2, 85, S4, L""},
        {"tilt, right upright", F, 0, 300, OL, false, 3, 85, S4, L"RL"},
        {"tilt, left upright", F, 0, 300, OL, false, 1, 85, S4, L""},
        {"top-hung, bottom", F, 0, 200, OL, false, 4, 85, S4, L"RL"},
        {"top-hung, right upright", F, 0, 200, OL, false, 3, 85, S4, L""},
        {"Pivora", F, 0, 403, OL, false, 2, 85, S4, L"RL"},
        {"tilt rebate, right upright", F, 0, 404, OL, false, 3, 85, S4, L"RL"},
        {"tilt rebate, bottom", F, 0, 404, OL, false, 4, 85, S4, L""},
        {"other opening, DIN left", F, 0, 202, OL, false, 2, 85, S4, L"AE"},
        {"other opening, DIN right", F, 0, 202, OR, false, 2, 85, S4, L""},
        {"frame, neither inward nor outward", F, 0, 300, 0, false, 4, 85, S4, L""},
        // Vent bars, outward, secondary flag set: V3 or H4 first, then DIN right by position.
        {"vent, secondary tilt, DIN right cancels", V, 0, 300, OR, true, 3, 85, S4, L""},
        {"vent, secondary tilt, DIN left", V, 0, 300, OL, true, 3, 85, S4, L"RL"},
        {"vent, secondary tilt, DIN right, top", V, 0, 300, OR, true, 2, 85, S4, L"AE"},
        {"vent, secondary top-hung, DIN left", V, 0, 200, OL, true, 4, 85, S4, L"RL"},
        {"vent, secondary top-hung, DIN right", V, 0, 200, OR, true, 4, 85, S4, L"AERL"},
        // Vent bars, outward, secondary flag clear.
        {"vent, tilt, type 31 at the bottom", V, 0, 300, OL, false, 4, 31, S4, L"RL"},
        {"vent, tilt, type 318 at the bottom", V, 0, 300, OL, false, 4, 318, S4, L"RL"},
        {"vent, tilt, type 85 at the bottom", V, 0, 300, OL, false, 4, 85, S4, L""},
        {"vent, tilt, type 316 on the right upright", V, 0, 300, OL, false, 3, 316, S4, L"RL"},
        {"vent, top-hung, bottom", V, 0, 200, OL, false, 4, 85, S4, L"RL"},
        {"vent, Pivora, bottom", V, 0, 403, OL, false, 4, 85, S4, L"RL"},
        {"vent, Pivora, right upright", V, 0, 403, OL, false, 3, 85, S4, L"RL"},
        {"vent, Pivora, left upright", V, 0, 403, OL, false, 1, 85, S4, L""},
        {"vent, tilt rebate, right upright", V, 0, 404, OL, false, 3, 85, S4, L"RL"},
        {"vent, other opening, DIN left", V, 0, 202, OL, false, 2, 85, S4, L"AE"},
        {"vent, neither inward nor outward", V, 0, 200, 0, false, 4, 85, S4, L""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lBarUseCase));
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        m_pField->SetOpeningType(ToString(c.lOpeningType), c.lOpeningType);
        m_pField->SetOpeningCode(c.lOpeningCode);
        m_pField->SetSecondary(c.bSecondary);
        CPbzWorking* pWorking = AddWorking(c.lType);
        pWorking->SetPbzUseCase(c.lWorkingUseCase);
        pWorking->SetProfileSide(c.eSide);
        m_working.Conditions(pWorking);
        EXPECT_EQ(m_working.SideChanges(), CString(c.pszChanges));
    }
}
