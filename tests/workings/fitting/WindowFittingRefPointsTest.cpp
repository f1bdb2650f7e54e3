// The side changes of a window-fitting working's macros, with the drive variants and a helper's veto.

#include "WindowFittingFixture.h"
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
