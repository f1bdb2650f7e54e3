// The variables over which the catalogue's formulas of a window-fitting working are evaluated.

#include "WindowFittingFixture.h"
#include "pbz/PbzConnection.h"
#include "pam/PamComponentLoader.h"
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"

#include <functional>
#include <iterator>

namespace {

using WindowFittingMeasuresTest = CWindowFittingTest;

} // namespace

TEST_F(WindowFittingMeasuresTest, TheStayOfType307OnSystem9ByTheVentSize)
{
    struct SCase
    {
        double dVentSize;
        long lCode;
        const wchar_t* pszExtra; // a further part of the field
        double dV;
    };
    const SCase aCases[] = {
        {1200.0, 31728, nullptr, 344.0},     // class 0: (1200 - 512) / 2
        {1200.1, 31728, nullptr, 36.5},      // class 3
        {1200.0, 30000, nullptr, 335.5},     // class 0, other code: (1200 - 582) / 2 + 26.5
        {3700.0, 31728, nullptr, 1594.0},    // above 3600: class 0 again
        {2100.0, 31728, nullptr, 0.0},       // class 6: no stay
        {1200.0, 31728, L"842033", 277.5},   // class 1: 344 - 66.5 (the part stays for the cases after it)
    };
    m_bar.Piece()->SetSystemIDs(9, 0, 0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dVentSize);
        CEavAttrList info;
        info.AddDouble(L"VentSize", c.dVentSize);
        m_pPart->SetFittingPartCode(c.lCode);
        if (c.pszExtra)
            AddPart(1, 0, c.pszExtra);
        CPbzWorking* pWorking = AddWorking(307);
        pWorking->SetWorkingInfo(info);
        ASSERT_TRUE(m_working.Conditions(pWorking));
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"v", -1.0), c.dV);
        EXPECT_EQ(measures.GetDouble(L"w", -1.0), c.dV - 21.0);
        EXPECT_EQ(measures.GetDouble(L"CoverSize", 0.0), 5.0); // the stay's cover never reaches the formulas
    }
}

TEST_F(WindowFittingMeasuresTest, TheSecondStayLiesBetweenTheWorkingsJointsAndIsLeftOutWithoutThem)
{
    m_bar.Piece()->SetSystemIDs(9, 0, 0);
    m_bar.Piece()->SetPositionCode(3);
    m_bar.Piece()->SetChamber(24.0);
    m_bar.Joint(4, 2, 100.0, s_lFrame).Joint(4, 2, 1900.0, s_lFrame);
    CEavAttrList info;
    info.AddString(L"InstType", L"rechts unten");
    m_pPart->SetInfo(info);
    m_pPart->SetFittingPartCode(31728);
    CPbzWorking* pWorking = AddWorking(307);
    CEavAttrList workingInfo;
    workingInfo.AddDouble(L"VentSize", 1200.0);
    pWorking->SetWorkingInfo(workingInfo);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.Measures().GetDouble(L"XStay2", -1.0), 0.0); // no joints on the working

    pWorking->SetConnection(m_bar.GetJoint(0));
    pWorking->SetConnection2(m_bar.GetJoint(1));
    // (1900 - 100) - 344 - 500.5 - 344, then the vent's chamber and 42 mm.
    EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"XStay2", -1.0), 1800.0 - 344.0 - 500.5 - 344.0 + 24.0 + 42.0);
}

TEST_F(WindowFittingMeasuresTest, CoverSizeIsNegativeOnlyForProfileTypeKey1)
{
    CPbzWorking* pWorking = AddWorking(85);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.Measures().GetDouble(L"CoverSize", 0.0), 5.0);
    m_working.SetPrTypeKey(1);
    EXPECT_EQ(m_working.Measures().GetDouble(L"CoverSize", 0.0), -5.0);
}

TEST_F(WindowFittingMeasuresTest, ADriveOnADinRightFieldMovesXUnlessTheTypeRuleSetsIt)
{
    m_pField->SetDrive(true);
    m_pField->SetFM(12.5);
    ASSERT_TRUE(m_working.Conditions(AddWorking(85)));
    CEavAttrList measures = m_working.Measures();
    EXPECT_EQ(measures.GetDouble(L"X", 0.0), -44.0);
    EXPECT_EQ(measures.GetDouble(L"fm", 0.0), 12.5);

    ASSERT_TRUE(m_working.Conditions(AddWorking(81)));
    EXPECT_EQ(m_working.Measures().GetDouble(L"X", 0.0), 400.0);

    m_pField->SetOpeningCode(s_lInwardLeft);
    ASSERT_TRUE(m_working.Conditions(AddWorking(85)));
    EXPECT_EQ(m_working.Measures().GetDouble(L"X", 0.0), 34.0);
}

TEST_F(WindowFittingMeasuresTest, Type82TakesY1AndY2ByTheSystem)
{
    struct SCase
    {
        long lSystem;
        double dY1, dY2;
    };
    const SCase aCases[] = {{4, 31.5, 29.0}, {166, 31.5, 24.0}, {88, 36.5, 24.0}, {170, 36.5, 32.0}, {203, 29.0, 24.0},
                            {12, 10.0, 30.5}};
    CEavAttrList lists;
    lists.AddDouble(L"dMiSlot", 4.0);
    lists.AddDouble(L"dOffsetY", 20.5);
    lists.AddDouble(L"dInsertDepth", 20.0);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", lists);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lSystem);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        CPbzWorking* pWorking = AddWorking(82);
        m_working.Conditions(pWorking); // the Vantrix line refuses it; the measures do not ask
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"Y1", 0.0), c.dY1);
        EXPECT_EQ(measures.GetDouble(L"Y2", 0.0), c.dY2);
        // They stand before the common variables.
        EXPECT_EQ(measures.GetNameAt(0), CString(L"Y1"));
    }
}

TEST_F(WindowFittingMeasuresTest, StayTypesOffToplightsTakeTheStandardDistancesAndWriteThemBack)
{
    m_pField->SetDv(0.05);
    m_pField->SetDh(8.0);
    m_pField->SetKnobInsideHeight(700.0);
    for (long lType : {32L, 33L, 35L}) {
        SCOPED_TRACE(lType);
        m_pField->SetDv(0.05);
        CPbzWorking* pWorking = AddWorking(lType);
        m_working.Conditions(pWorking);
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"Dv", 0.0), 16.0);
        EXPECT_EQ(measures.GetDouble(L"Dh", 0.0), 8.0);
        EXPECT_EQ(measures.GetDouble(L"G", 0.0), 700.0);
        EXPECT_EQ(m_pField->GetDv(), 16.0);
        EXPECT_EQ(m_pField->GetDh(), 8.0);
    }
    // Nothing replaced and a handle height: the field keeps its own values untouched.
    m_pField->SetDv(0.2);
    m_working.Conditions(AddWorking(32));
    EXPECT_EQ(m_working.Measures().GetDouble(L"Dv", 0.0), 0.2);
    EXPECT_EQ(m_pField->GetDv(), 0.2);
}

TEST_F(WindowFittingMeasuresTest, GAndHandlePosCarryTheSameValueFromInfoOrTheField)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(CEavAttrList&)> fnInfo;
        double dExpected;
    };
    const SCase aCases[] = {
        {"HandlePos", [](CEavAttrList& i) { i.AddDouble(L"HandlePos", 950.0); }, 950.0},
        {"InstallDistance", [](CEavAttrList& i) { i.AddDouble(L"InstallDistance", 420.0); }, 420.0},
        {"the field's handle height", [](CEavAttrList&) {}, 1050.0},
    };
    m_pField->SetKnobInsideHeight(1050.0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CEavAttrList info;
        c.fnInfo(info);
        CPbzWorking* pWorking = AddWorking(85);
        pWorking->SetWorkingInfo(info);
        ASSERT_TRUE(m_working.Conditions(pWorking));
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"G", 0.0), c.dExpected);
        EXPECT_EQ(measures.GetDouble(L"HandlePos", 0.0), c.dExpected);
    }
}

TEST_F(WindowFittingMeasuresTest, TheCommonVariablesStandInTheirOrderAfterTheHelpersMeasures)
{
    CPbzWorking* pWorking = AddWorking(45);
    m_pPart->SetFittingPartCode(31411);
    CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
    ASSERT_TRUE(helper.Init());
    m_working.SetWorkingHelper(&helper);
    CEavAttrList info;
    info.AddBool(L"TopLight", true);
    pWorking->SetWorkingInfo(info);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    const CEavAttrList measures = m_working.Measures();
    const wchar_t* const apszNames[] = {
        L"a", L"x", L"DK", L"SFII", L"EKippOL", L"HorizontalLock", L"WindowLock", L"Typ1", L"TopLight", L"G", L"fm",
        L"X", L"Dv", L"Dh", L"Length", L"XOffset", L"XStay2", L"w", L"v", L"ConnPos", L"OutWelt", L"InWelt",
        L"ConnPos2", L"ConnWelt", L"VentSize", L"CoverSize", L"HandlePos", L"InstallPos", L"MiSlot", L"ProfWidth",
        L"GlasLeiste", L"TiltMechPos", L"Chamber", L"ConnChamber", L"ConnChamber2", L"RebateChamber", L"AnschlagFalz",
        L"X833196", L"StayZ", L"AddLockingPos"};
    ASSERT_EQ(measures.GetCount(), static_cast<long>(std::size(apszNames)));
    for (long i = 0; i < measures.GetCount(); ++i)
        EXPECT_EQ(measures.GetNameAt(i), CString(apszNames[i])) << i;
    EXPECT_TRUE(measures.GetBool(L"DK", false));       // opening type 300
    EXPECT_TRUE(measures.GetBool(L"Typ1", false));     // true unless the info says otherwise
    EXPECT_TRUE(measures.GetBool(L"TopLight", false)); // from the info
    EXPECT_EQ(measures.GetDouble(L"VentSize", 0.0), 1000.0); // the vent bar's length
    EXPECT_EQ(measures.GetDouble(L"StayZ", 0.0), 1000.0);
    EXPECT_EQ(measures.GetDouble(L"XOffset", 0.0), 37.0);
}

TEST_F(WindowFittingMeasuresTest, AStayOfType316OnSystem40TakesTheBottomFrameOfAVent)
{
    m_bar.Piece()->SetSystemIDs(40, 0, 0);
    CPbzWorking* pWorking = AddWorking(316);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    EXPECT_FALSE(m_working.Measures().Includes(L"BE")); // a vent without a bottom frame
    m_pField->SetBottomOuterFrame(AddProfile(s_lFrame, 1, 4, 1234.0));
    EXPECT_EQ(m_working.Measures().GetDouble(L"BE", 0.0), 1234.0);
}

TEST_F(WindowFittingMeasuresTest, TheInstallPositionOfType31OnATiltWindowFromTheFirstJoint)
{
    m_bar.Joint(4, 2, 100.0, s_lFrame);
    m_bar.GetJoined(0)->SetChamber(30.0);
    m_pPart->SetFittingPartCode(32118);
    CPbzWorking* pWorking = AddWorking(31);
    pWorking->SetPbzUseCase(5);
    pWorking->SetConnection(m_bar.GetJoint(0));
    ASSERT_TRUE(m_working.Conditions(pWorking));
    // 30 / 2 + 100 + 1000 / 2 - 5 - 186
    EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"InstallPos", 0.0), 424.0);
    // A double-vent bar has no connection values.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lDoubleVent));
    const CEavAttrList measures = m_working.Measures();
    EXPECT_EQ(measures.GetDouble(L"ConnPos", -1.0), 0.0);
    EXPECT_EQ(measures.GetDouble(L"ConnChamber", -1.0), 0.0);
}

TEST_F(WindowFittingMeasuresTest, AToplightsType34TakesTheSecondJointsPosition)
{
    m_pField->SetOpeningType(L"500", s_lToplight);
    m_pField->SetDv(3.0);
    m_bar.Joint(4, 2, 100.0, s_lFrame).Joint(4, 2, 700.0, s_lFrame);
    CPbzWorking* pWorking = AddWorking(34);
    pWorking->SetConnection(m_bar.GetJoint(0));
    pWorking->SetConnection2(m_bar.GetJoint(1));
    m_working.Conditions(pWorking);
    ASSERT_EQ(m_working.OpeningTypeNumber(), s_lToplight);
    const CEavAttrList measures = m_working.Measures();
    EXPECT_EQ(measures.GetDouble(L"ConnPos", 0.0), 700.0);
    EXPECT_EQ(measures.GetDouble(L"Dv", 0.0), 3.0); // a toplight keeps the field's value
}
