// The variables over which the catalogue's formulas of a window-fitting working are evaluated.

#include "WindowFittingFixture.h"
#include "eav/Convert.h"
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

// "X" of the drive and stay types 76, 78, 316 and 318 by fitting series, opening, variant text and size;
// a case the type's rules leave alone keeps the start value 34.
TEST_F(WindowFittingMeasuresTest, TheXOfTypes76And78And316And318)
{
    struct SCase
    {
        const char* pszCase;
        long lType, lSeries, lOpeningType, lOpeningCode;
        const wchar_t* pszVariant;
        double dLength; // the vent bar's length, also its "VentSize"
        double dD1, dD2;
        double dX;
    };
    constexpr long IR = s_lInwardRight, IL = s_lInwardLeft, OL = s_lOutwardLeft;
    const SCase aCases[] = {
        {"76, series 11, turn 100", 76, 11, 100, IR, L"", 1000.0, 0.0, 0.0, 210.0},
        {"76, series 95, 101 Typ 2B above 850", 76, 95, 101, IR, L"Typ 2B", 850.1, 0.0, 0.0, 530.0},
        {"76, series 11, Typ 2B at 850", 76, 11, 100, IR, L"Typ 2B", 850.0, 0.0, 0.0, 210.0},
        {"76, series 11, Typ 1 above 1000", 76, 11, 100, IR, L"Typ 1", 1000.1, 0.0, 0.0, 530.0},
        {"76, series 11, Typ 1 at 1000", 76, 11, 100, IR, L"Typ 1", 1000.0, 0.0, 0.0, 210.0},
        {"76, series 11, top-hung", 76, 11, 200, IR, L"", 1000.0, 0.0, 0.0, 380.0},
        {"76, series 11, top-hung Typ 1A", 76, 11, 200, IR, L"Typ 1A", 1000.0, 0.0, 0.0, 210.0},
        {"76, series 11, tilt: left alone", 76, 11, 300, IR, L"", 1000.0, 0.0, 0.0, 34.0},
        {"76, series 44 toplight, small", 76, 44, s_lToplight, IR, L"", 1200.0, 1000.0, 2000.0, 835.0},
        {"76, series 44 toplight, small and tall", 76, 44, s_lToplight, IR, L"", 1200.0, 1000.0, 2000.1, 665.0},
        {"76, series 44 toplight, wide and tall", 76, 44, s_lToplight, IR, L"", 1200.0, 1000.1, 1900.1, 600.0},
        {"76, series 44 toplight, wide", 76, 44, s_lToplight, IR, L"", 1200.0, 1000.1, 1900.0, 200.0},
        {"76, other series toplight", 76, 41, s_lToplight, IR, L"", 1200.0, 0.0, 0.0, 210.0},
        {"76, other series tilt: left alone", 76, 41, 300, IR, L"", 1200.0, 0.0, 0.0, 34.0},
        {"78, tilt", 78, 41, 300, IR, L"", 1200.0, 0.0, 0.0, 315.0},
        {"78, toplight", 78, 41, s_lToplight, IR, L"", 1200.0, 0.0, 0.0, 242.0},
        {"78, series 44 toplight, wide", 78, 44, s_lToplight, IR, L"", 1200.0, 1000.1, 0.0, 958.0},
        {"78, series 44 toplight, small", 78, 44, s_lToplight, IR, L"", 1200.0, 1000.0, 2000.0, 558.0},
        {"78, series 44 toplight, small and tall", 78, 44, s_lToplight, IR, L"", 1200.0, 1000.0, 2000.1, 246.0},
        {"78, series 44 top-hung", 78, 44, 200, IR, L"", 1200.0, 0.0, 0.0, 165.0},
        {"78, series 11 top-hung", 78, 11, 200, IR, L"", 1200.0, 0.0, 0.0, 242.0},
        {"78, series 95 turn 100", 78, 95, 100, IR, L"", 1200.0, 0.0, 0.0, 308.0},
        {"78, series 11 toplight", 78, 11, s_lToplight, IR, L"", 1200.0, 0.0, 0.0, 315.0},
        {"316, inward top-hung, series 95 Typ 1A from 1500", 316, 95, 200, IR, L"Typ 1A", 1500.0, 0.0, 0.0, 625.5},
        {"316, inward top-hung, series 95 Typ 1A below 1500", 316, 95, 200, IR, L"Typ 1A", 1499.0, 0.0, 0.0, 315.5},
        {"316, inward top-hung, 300 Typ 1", 316, 41, 200, IR, L"300 Typ 1", 1000.0, 0.0, 0.0, 490.5},
        {"316, inward top-hung, Typ 2 above 1150", 316, 41, 200, IR, L"Typ 2", 1151.0, 0.0, 0.0, 546.0},
        {"316, inward top-hung, Typ 2 at 1150", 316, 41, 200, IR, L"Typ 2", 1150.0, 0.0, 0.0, 315.5},
        {"316, inward 100, DIN right, series 95", 316, 95, 100, IR, L"", 1000.0, 0.0, 0.0, 319.5},
        {"316, inward 100, DIN right, 400", 316, 41, 100, IR, L"400", 1000.0, 0.0, 0.0, 369.5},
        {"316, inward 101, DIN right, 600", 316, 41, 101, IR, L"600", 1000.0, 0.0, 0.0, 469.5},
        {"316, inward 100, DIN right, 800", 316, 41, 100, IR, L"800", 1000.0, 0.0, 0.0, 569.5},
        {"316, inward 100, DIN right, no size", 316, 41, 100, IR, L"", 1000.0, 0.0, 0.0, 29.5},
        {"316, inward 100, DIN left", 316, 41, 100, IL, L"800", 1000.0, 0.0, 0.0, 315.5},
        {"316, outward tilt, series 95", 316, 95, 300, OL, L"", 1000.0, 0.0, 0.0, 450.0},
        {"316, outward tilt, series 95 Typ 1A", 316, 95, 300, OL, L"Typ 1A", 1000.0, 0.0, 0.0, 350.0},
        {"316, outward tilt, 300 Typ 3", 316, 41, 300, OL, L"300 Typ 3", 1000.0, 0.0, 0.0, 475.0},
        {"316, outward tilt", 316, 41, 300, OL, L"", 1000.0, 0.0, 0.0, 300.0},
        {"316, outward tilt, Typ 4", 316, 41, 300, OL, L"Typ 4", 1000.0, 0.0, 0.0, 350.0},
        {"316, outward tilt, Typ 2 at 1090", 316, 41, 300, OL, L"Typ 2", 1090.0, 0.0, 0.0, 350.0},
        {"316, outward tilt, Typ 2 above 1090", 316, 41, 300, OL, L"Typ 2", 1091.0, 0.0, 0.0, 545.5},
        {"316, outward tilt, Typ 3 at 1730", 316, 41, 300, OL, L"Typ 3", 1730.0, 0.0, 0.0, 675.0},
        {"316, outward tilt, Typ 3 above 1730", 316, 41, 300, OL, L"Typ 3", 1731.0, 0.0, 0.0, 865.5},
        {"318, inward top-hung", 318, 41, 200, IR, L"", 1000.0, 0.0, 0.0, 29.5},
        {"318, inward top-hung Typ 3A, series 95", 318, 95, 200, IR, L"Typ 3A", 1000.0, 0.0, 0.0, 319.5},
        {"318, inward top-hung Typ 3A 600", 318, 41, 200, IR, L"Typ 3A 600", 1000.0, 0.0, 0.0, 469.5},
        {"318, inward top-hung Typ 3A, no size", 318, 41, 200, IR, L"Typ 3A", 1000.0, 0.0, 0.0, 29.5},
        {"318, inward 100, DIN left, 800", 318, 41, 100, IL, L"800", 1000.0, 0.0, 0.0, 569.5},
        {"318, inward 101, DIN right", 318, 41, 101, IR, L"800", 1000.0, 0.0, 0.0, 315.5},
        {"318, outward tilt, 300", 318, 41, 300, OL, L"300", 1000.0, 0.0, 0.0, 400.0},
        {"318, outward tilt, 400", 318, 41, 300, OL, L"400", 1000.0, 0.0, 0.0, 445.0},
        {"318, outward tilt, 600", 318, 41, 300, OL, L"600", 1000.0, 0.0, 0.0, 545.0},
        {"318, outward tilt, no size: left alone", 318, 41, 300, OL, L"", 1000.0, 0.0, 0.0, 34.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        m_pField->SetFittingSeries(c.lSeries);
        m_pField->SetOpeningType(ToString(c.lOpeningType), c.lOpeningType);
        m_pField->SetOpeningCode(c.lOpeningCode);
        m_pField->SetFittingVariantType(c.pszVariant);
        m_pField->SetD1D2(c.dD1, c.dD2);
        m_bar.Piece()->SetLength(c.dLength);
        m_working.Conditions(AddWorking(c.lType)); // some of these the keys refuse; the measures do not ask
        EXPECT_EQ(m_working.Measures().GetDouble(L"X", -1.0), c.dX);
    }
    // Type 76 on a toplight beside the part 55/31491.
    m_pField->SetFittingSeries(41);
    m_pField->SetOpeningType(ToString(s_lToplight), s_lToplight);
    m_pField->SetOpeningCode(IR);
    AddPart(55, 31491);
    m_working.Conditions(AddWorking(76));
    EXPECT_EQ(m_working.Measures().GetDouble(L"X", -1.0), 600.0);
}
