// The variables over which the catalogue's formulas of a window-fitting working are evaluated.

#include "WindowFittingFixture.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzFalz.h"
#include "pbz/PbzLookupTable.h"
#include "pam/PamComponentLoader.h"
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"

#include <functional>
#include <iterator>

namespace {

using WindowFittingMeasuresTest = CWindowFittingTest;

} // namespace

// The stay of type 307: its place "v" and "w", its length Z and cover K, by the system, the class of the
// vent size and the parts of the field. Z and K reach the formulas only through the second stay
// ("XStay2" between the working's joints at 100 and 1900, on a vent of chamber 24), so every row
// installs it "rechts unten".
TEST_F(WindowFittingMeasuresTest, TheStayOfType307ByTheSystemAndTheClassOfTheVentSize)
{
    // One row per case. The expected figures are literals rather than sums worked out in the test,
    // so a slip in the stay's table cannot hide behind the same slip repeated here.
    struct SCase
    {
        const char* pszName;
        long lSystem;
        double dVentSize;
        // In the rows of system 9 the code settles Z alone: 31728 gives 500.5 and 30000 gives
        // 570.5, whatever the class.
        long lCode;
        bool b842033;
        bool b837314;
        bool b31410; // a part of fitting type 24 and code 31410
        double dV;
        // In system 9 w is v less 21, so a class without a stay still yields -21 and not 0: v 344
        // gives w 323, v 0 gives w -21. Systems 15 and 16 do not follow this throughout, as row 3
        // of system 15 has v 21 and w 10.
        double dW;
        double dZ;
        // The halved sums in the row names are K. With code 30000 at 1200, K is (1200 - 582) / 2 =
        // 309 and v lies 26.5 further on, at 335.5; with code 31728 both are (1200 - 512) / 2 =
        // 344.
        double dK;
    };
    // The class is the start of a size band, 0, 3, 6 or 9, plus 0 to 2 for the parts. A vent of
    // 1500 with 842033 alone falls in the band above 1200 up to 2000, so 3 + 1 = class 4. The
    // sizes 1200 and 1200.1, 2000 and 2000.1, 2500 and 2500.1 pin the band limits, each limit
    // belonging to the lower band. Above 3600 the class drops back to 0, which gives (3700 - 512)
    // / 2 = 1594.
    const SCase aCases[] = {
        // System 9: the class by the vent size, one more with 842033, one more again with 837314 too.
        {"9 class 0: (1200 - 512) / 2", 9, 1200.0, 31728, false, false, false, 344.0, 323.0, 500.5, 344.0},
        {"9 class 0 other code: (1200 - 582) / 2", 9, 1200.0, 30000, false, false, false, 335.5, 314.5, 570.5, 309.0},
        {"9 class 1", 9, 1200.0, 31728, true, false, false, 277.5, 256.5, 500.5, 217.0},
        {"9 class 1 other code", 9, 1200.0, 30000, true, false, false, 269.0, 248.0, 570.5, 217.0},
        {"9 class 2", 9, 1200.0, 31728, true, true, false, 344.0, 323.0, 500.5, 344.0},
        {"9 class 2 other code", 9, 1200.0, 30000, true, true, false, 345.5, 324.5, 570.5, 299.0},
        {"9 837314 alone adds nothing", 9, 1200.0, 31728, false, true, false, 344.0, 323.0, 500.5, 344.0},
        {"9 class 3 from 1200.1", 9, 1200.1, 31728, false, false, false, 36.5, 15.5, 500.5, 10.0},
        {"9 class 3 other code up to 2000", 9, 2000.0, 30000, false, false, false, 36.5, 15.5, 570.5, 79.0},
        {"9 class 4", 9, 1500.0, 31728, true, false, false, 110.5, 89.5, 500.5, 217.0},
        {"9 class 5", 9, 2000.0, 31728, true, true, false, 263.5, 242.5, 500.5, 217.0},
        {"9 class 6 from 2000.1: no stay", 9, 2000.1, 31728, false, false, false, 0.0, -21.0, 500.5, 0.0},
        {"9 class 6 other code", 9, 2100.0, 30000, false, false, false, 0.0, -21.0, 570.5, 0.0},
        {"9 class 7", 9, 2500.0, 31728, true, false, false, 0.0, -21.0, 500.5, 0.0},
        {"9 class 8", 9, 2500.0, 30000, true, true, false, 263.5, 242.5, 570.5, 217.0},
        {"9 class 9 from 2500.1", 9, 2500.1, 31728, false, false, false, 0.0, -21.0, 500.5, 0.0},
        {"9 class 10", 9, 3600.0, 31728, true, false, false, 0.0, -21.0, 500.5, 0.0},
        {"9 class 11", 9, 3600.0, 31728, true, true, false, 746.5, 725.5, 500.5, 720.0},
        {"9 class 11 other code", 9, 3000.0, 30000, true, true, false, 626.5, 605.5, 570.5, 600.0},
        {"9 above 3600: class 0 again", 9, 3700.0, 31728, false, false, false, 1594.0, 1573.0, 500.5, 1594.0},
        // Systems 15 and 16: the row by the field's parts.
        {"15 row 3: no part", 15, 1200.0, 31728, false, false, false, 21.0, 10.0, 18.0, 505.5},
        {"16 row 3 other code", 16, 1200.0, 30000, false, false, false, 20.0, 25.0, 19.5, 570.5},
        {"15 row 0: 842033", 15, 1200.0, 31728, true, false, false, 130.0, 109.0, 180.0, 505.5},
        {"16 row 0 other code", 16, 1200.0, 30000, true, false, false, 118.5, 124.0, 165.0, 570.5},
        {"15 row 1: 842033 and 837314", 15, 1200.0, 31728, true, true, false, 257.0, 236.0, 180.0, 505.5},
        {"16 row 1 other code", 16, 1200.0, 30000, true, true, false, 245.5, 251.0, 165.0, 570.5},
        {"15 row 2: 31410 before the others", 15, 1200.0, 31728, true, true, true, 130.0, 109.0, 130.0, 505.5},
        {"16 row 2 other code", 16, 1200.0, 30000, false, false, true, 118.5, 124.0, 118.5, 570.5},
    };
    m_bar.Piece()->SetPositionCode(3);
    m_bar.Piece()->SetChamber(24.0);
    // The joints are put on the bar once and serve every row; a working sees them only after
    // SetConnection and SetConnection2 hand them over.
    m_bar.Joint(4, 2, 100.0, s_lFrame).Joint(4, 2, 1900.0, s_lFrame);
    CEavAttrList instType;
    instType.AddString(L"InstType", L"rechts unten");
    m_pPart->SetInfo(instType);
    // The three parts stay in the field for the whole test. Each row turns them into the wanted
    // part or into a near miss, so a row never depends on removing what an earlier one added.
    CPbzFittingPart* p842033 = AddPart(1, 0);
    CPbzFittingPart* p837314 = AddPart(1, 0);
    CPbzFittingPart* p31410 = AddPart(1, 0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_pPart->SetFittingPartCode(c.lCode);
        // The near misses differ by a single digit (842034, 837315), so a lookup that only asks
        // whether the field has parts, or compares the articles loosely, would give the wrong
        // class.
        p842033->SetArticle(c.b842033 ? L"842033" : L"842034");
        p837314->SetArticle(c.b837314 ? L"837314" : L"837315");
        // Type and code are switched together, so the part for row 2 disappears completely when
        // b31410 is false and cannot leak into the next row.
        p31410->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.b31410 ? 24 : 1));
        p31410->SetFittingPartCode(c.b31410 ? 31410 : 0);
        CEavAttrList info;
        // "VentSize" is given through the working's info because the bar itself is not resized
        // between rows; without this entry the size would come from the vent bar's length.
        info.AddDouble(L"VentSize", c.dVentSize);
        CPbzWorking* pWorking = AddWorking(307);
        pWorking->SetWorkingInfo(info);
        pWorking->SetConnection(m_bar.GetJoint(0));
        pWorking->SetConnection2(m_bar.GetJoint(1));
        // Conditions ties m_working to this working, and Measures then evaluates that one.
        // Skipping it would leave the previous row's working in place, so a refusal ends the test
        // here.
        ASSERT_TRUE(m_working.Conditions(pWorking));
        // For the first row "XStay2" comes to 1800 - 344 - 500.5 - 344 + 24 + 42 = 677.5. Since Z
        // and K have no check of their own, an error in either shows only in this sum.
        const CEavAttrList measures = m_working.Measures();
        // The default of -1 tells a missing variable from a stay that is really at 0, as in class
        // 6.
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"v", -1.0), c.dV);
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"w", -1.0), c.dW);
        // (1900 - 100) - v - Z - K, then the vent's chamber and 42 mm.
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"XStay2", -1.0), 1800.0 - c.dV - c.dZ - c.dK + 24.0 + 42.0);
        EXPECT_EQ(measures.GetDouble(L"CoverSize", 0.0), 5.0); // the stay's cover never reaches the formulas
    }
    // Any other system: no stay at all.
    m_bar.Piece()->SetSystemIDs(12, 0, 0);
    // The field still holds the 24/31410 part of the last row, so the zeros below come from the
    // system and not from a lack of parts.
    CPbzWorking* pWorking = AddWorking(307);
    pWorking->SetConnection(m_bar.GetJoint(0));
    pWorking->SetConnection2(m_bar.GetJoint(1));
    ASSERT_TRUE(m_working.Conditions(pWorking));
    const CEavAttrList measures = m_working.Measures();
    EXPECT_EQ(measures.GetDouble(L"v", -1.0), 0.0);
    // Here w is a plain 0, unlike the classes of system 9 without a stay, where v is 0 but w is
    // still -21.
    EXPECT_EQ(measures.GetDouble(L"w", -1.0), 0.0);
    EXPECT_EQ(measures.GetDouble(L"XStay2", -1.0), 0.0);
}

// The bar has both joints from the start, but the working has none at first. "XStay2" must
// therefore come from the working's own two connections and not from a search along the bar.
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

    // The joints are attached after Conditions, which is not called again: Measures reads the
    // working's connections each time it runs. The sum below is 677.5.
    pWorking->SetConnection(m_bar.GetJoint(0));
    pWorking->SetConnection2(m_bar.GetJoint(1));
    // (1900 - 100) - 344 - 500.5 - 344, then the vent's chamber and 42 mm.
    EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"XStay2", -1.0), 1800.0 - 344.0 - 500.5 - 344.0 + 24.0 + 42.0);
}

// The size stays 5 and only its sign follows the key. The key is set on m_working after Conditions
// and still counts, so it is read when the measures are built.
TEST_F(WindowFittingMeasuresTest, CoverSizeIsNegativeOnlyForProfileTypeKey1)
{
    CPbzWorking* pWorking = AddWorking(85);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    EXPECT_EQ(m_working.Measures().GetDouble(L"CoverSize", 0.0), 5.0);
    m_working.SetPrTypeKey(1);
    EXPECT_EQ(m_working.Measures().GetDouble(L"CoverSize", 0.0), -5.0);
}

// A vent whose frame type carries a glazing bead of QV102, 20 or 13 mm, gives its formulas the bead's
// 11.4 mm; any other frame type, or none, gives 0.
TEST_F(WindowFittingMeasuresTest, TheGlazingBeadOfAQV102VentByItsFrameType)
{
    struct SCase
    {
        const wchar_t* pszFrameType; // null: the lookup names no frame type for the vent
        double dGlasLeiste;
    };
    // Both bead widths give the same 11.4, so the width in the text does not scale the measure.
    // The third row has the same system name but no bead, which shows that "QV102" alone is not
    // enough.
    const SCase aCases[] = {
        {L"Fluegel QV102 mit Glasleiste 20 mm", 11.4},
        {L"Fluegel QV102 mit Glasleiste 13 mm", 11.4},
        {L"Fluegel QV102 ohne Glasleiste", 0.0},
        {nullptr, 0.0},
    };
    for (const SCase& c : aCases) {
        // A null pointer cannot be turned into trace text, so the row without a frame type gets
        // words of its own.
        SCOPED_TRACE(c.pszFrameType ? CString(c.pszFrameType).ToUtf8() : std::string("no frame type"));
        // The table is built anew and set in every row, even when it stays empty. Otherwise the
        // null row would still find the frame type of the row before it.
        CPbzLookupTable frameTypes;
        if (c.pszFrameType)
            frameTypes.AddRow({{CString(L"470020"), std::nullopt, std::nullopt}, CString(c.pszFrameType)});
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"ventFrameType", frameTypes);
        ASSERT_TRUE(m_working.Conditions(AddWorking(85)));
        // With -1 as the default, the expected 0 means the variable is present with the value 0,
        // not that it was left out.
        EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"GlasLeiste", -1.0), c.dGlasLeiste);
    }
}

// Three steps on one field with the drive switched on throughout: type 85 shows the shift, type 81
// shows its own rule winning over it, and the change to DIN left shows that the shift belongs to
// DIN right.
TEST_F(WindowFittingMeasuresTest, ADriveOnADinRightFieldMovesXUnlessTheTypeRuleSetsIt)
{
    m_pField->SetDrive(true);
    m_pField->SetFM(12.5);
    ASSERT_TRUE(m_working.Conditions(AddWorking(85)));
    CEavAttrList measures = m_working.Measures();
    // -44 is the start value 34 moved by 78. The last step of this test shows the unmoved 34 for
    // the same type and the same drive.
    EXPECT_EQ(measures.GetDouble(L"X", 0.0), -44.0);
    EXPECT_EQ(measures.GetDouble(L"fm", 0.0), 12.5);

    // The drive and the opening are unchanged here, so 400 without the 78 taken off proves that
    // type 81's value replaces the shifted one instead of being added to it.
    ASSERT_TRUE(m_working.Conditions(AddWorking(81)));
    EXPECT_EQ(m_working.Measures().GetDouble(L"X", 0.0), 400.0);

    // Only the opening code changes, and X returns to 34 although the drive is still set.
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
    // The first five systems have fixed values. System 12 has no row: its Y1 is 10 and its Y2 is
    // worked out from the article as 20.5 + 20 / 2 = 30.5.
    const SCase aCases[] = {{4, 31.5, 29.0}, {166, 31.5, 24.0}, {88, 36.5, 24.0}, {170, 36.5, 32.0}, {203, 29.0, 24.0},
                            {12, 10.0, 30.5}};
    // The article's measures are set once for all rows. The systems with a row must ignore them,
    // or their Y2 would come out as 30.5 too.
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

// A system without a row of its own takes Y2 from the article's offset and half its insert depth, and 25.5 where
// the article lacks either of the two.
TEST_F(WindowFittingMeasuresTest, Type82OfASystemWithoutARowTakesY2FromTheArticleOnlyWhereItGivesBothMeasures)
{
    struct SCase
    {
        const char* pszCase;
        bool bOffsetY, bInsertDepth;
        double dY2;
    };
    // Only the first row has both measures and gives 20.5 + 20 / 2 = 30.5. The single ones must
    // not be used by halves: the offset alone would give 20.5 and the depth alone 10, but 25.5 is
    // expected for each.
    const SCase aCases[] = {
        {"offset and insert depth", true, true, 30.5},
        {"the offset alone", true, false, 25.5},
        {"the insert depth alone", false, true, 25.5},
        {"neither", false, false, 25.5},
    };
    m_bar.Piece()->SetSystemIDs(12, 0, 0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        // The list starts empty in each row, so a measure that is not given is absent and not 0.
        // Setting it for the article is meant to replace what the previous row left there.
        CEavAttrList lists;
        lists.AddDouble(L"dMiSlot", 4.0);
        if (c.bOffsetY)
            lists.AddDouble(L"dOffsetY", 20.5);
        if (c.bInsertDepth)
            lists.AddDouble(L"dInsertDepth", 20.0);
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"470020", lists);
        m_working.Conditions(AddWorking(82));
        const CEavAttrList measures = m_working.Measures();
        // Y1 does not depend on the article's offset or depth; only Y2 changes between the rows.
        EXPECT_EQ(measures.GetDouble(L"Y1", 0.0), 10.0);
        EXPECT_EQ(measures.GetDouble(L"Y2", 0.0), c.dY2);
    }
}

// A Dv of 0.05 counts as not given and becomes 16, while 0.2 is kept, so the limit lies somewhere
// between the two. Dh is 8 before and after. Evaluating the measures also changes the field, which
// matters to whoever reads the field afterwards.
TEST_F(WindowFittingMeasuresTest, StayTypesOffToplightsTakeTheStandardDistancesAndWriteThemBack)
{
    m_pField->SetDv(0.05);
    m_pField->SetDh(8.0);
    // With no handle position in the working's info, "G" takes this height.
    m_pField->SetKnobInsideHeight(700.0);
    for (long lType : {32L, 33L, 35L}) {
        SCOPED_TRACE(lType);
        // Needed in every pass: the type before has already written 16 into the field, and without
        // the reset the later types would pass by reading that 16 instead of replacing 0.05
        // themselves.
        m_pField->SetDv(0.05);
        CPbzWorking* pWorking = AddWorking(lType);
        m_working.Conditions(pWorking);
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"Dv", 0.0), 16.0);
        EXPECT_EQ(measures.GetDouble(L"Dh", 0.0), 8.0);
        EXPECT_EQ(measures.GetDouble(L"G", 0.0), 700.0);
        // The field itself is asked here, not the returned list, because the write-back is a
        // separate effect that the list cannot show.
        EXPECT_EQ(m_pField->GetDv(), 16.0);
        EXPECT_EQ(m_pField->GetDh(), 8.0);
    }
    // Nothing replaced and a handle height: the field keeps its own values untouched.
    m_pField->SetDv(0.2);
    m_working.Conditions(AddWorking(32));
    EXPECT_EQ(m_working.Measures().GetDouble(L"Dv", 0.0), 0.2);
    EXPECT_EQ(m_pField->GetDv(), 0.2);
}

// One value feeds two names, so the same expected number is checked under both "G" and
// "HandlePos". If they ever differed, formulas written against one name would place the handle
// elsewhere than those using the other.
TEST_F(WindowFittingMeasuresTest, GAndHandlePosCarryTheSameValueFromInfoOrTheField)
{
    struct SCase
    {
        const char* pszName;
        // Each row fills the info through a function, since the rows differ in the name of the
        // entry and not just in its value; the last one leaves the info empty.
        std::function<void(CEavAttrList&)> fnInfo;
        double dExpected;
    };
    const SCase aCases[] = {
        {"HandlePos", [](CEavAttrList& i) { i.AddDouble(L"HandlePos", 950.0); }, 950.0},
        {"InstallDistance", [](CEavAttrList& i) { i.AddDouble(L"InstallDistance", 420.0); }, 420.0},
        {"the field's handle height", [](CEavAttrList&) {}, 1050.0},
    };
    // The field has its handle height in every row, so 950 and 420 in the first two show that the
    // info outranks the field, and 1050 appears only when the info is silent.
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

// The names are checked by position as well as by presence, so a variable added, dropped or moved
// in the measures fails here and the list has to be changed along with it.
TEST_F(WindowFittingMeasuresTest, TheCommonVariablesStandInTheirOrderAfterTheHelpersMeasures)
{
    CPbzWorking* pWorking = AddWorking(45);
    m_pPart->SetFittingPartCode(31411);
    // The helper gets the same working and piece that m_working evaluates. It is passed on by
    // address, so it has to stay alive for as long as Measures may use it.
    CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
    ASSERT_TRUE(helper.Init());
    m_working.SetWorkingHelper(&helper);
    CEavAttrList info;
    info.AddBool(L"TopLight", true);
    pWorking->SetWorkingInfo(info);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    const CEavAttrList measures = m_working.Measures();
    // Names are told apart by case: "x" near the front and "X" further down are two different
    // variables, and so are "Length" and "VentSize", even where their values agree.
    const wchar_t* const apszNames[] = {
        L"a", L"x", L"DK", L"SFII", L"EKippOL", L"HorizontalLock", L"WindowLock", L"Typ1", L"TopLight", L"G", L"fm",
        L"X", L"Dv", L"Dh", L"Length", L"XOffset", L"XStay2", L"w", L"v", L"ConnPos", L"OutWelt", L"InWelt",
        L"ConnPos2", L"ConnWelt", L"VentSize", L"CoverSize", L"HandlePos", L"InstallPos", L"MiSlot", L"ProfWidth",
        L"GlasLeiste", L"TiltMechPos", L"Chamber", L"ConnChamber", L"ConnChamber2", L"RebateChamber", L"AnschlagFalz",
        L"X833196", L"StayZ", L"AddLockingPos"};
    // This must be an ASSERT: the loop below runs up to the count of the measures and indexes the
    // array with it, so a longer list would read past the end of apszNames.
    ASSERT_EQ(measures.GetCount(), static_cast<long>(std::size(apszNames)));
    for (long i = 0; i < measures.GetCount(); ++i)
        EXPECT_EQ(measures.GetNameAt(i), CString(apszNames[i])) << i;
    // The defaults are false, so a flag missing from the list fails in the same way as one that is
    // off.
    EXPECT_TRUE(measures.GetBool(L"DK", false));       // opening type 300
    EXPECT_TRUE(measures.GetBool(L"Typ1", false));     // true unless the info says otherwise
    EXPECT_TRUE(measures.GetBool(L"TopLight", false)); // from the info
    EXPECT_EQ(measures.GetDouble(L"VentSize", 0.0), 1000.0); // the vent bar's length
    EXPECT_EQ(measures.GetDouble(L"StayZ", 0.0), 1000.0);
    EXPECT_EQ(measures.GetDouble(L"XOffset", 0.0), 37.0);
}

// "BE" is left out altogether while the field has no bottom frame, instead of being given as 0, so
// a formula using it must expect that the name may be unknown.
TEST_F(WindowFittingMeasuresTest, AStayOfType316OnSystem40TakesTheBottomFrameOfAVent)
{
    m_bar.Piece()->SetSystemIDs(40, 0, 0);
    CPbzWorking* pWorking = AddWorking(316);
    ASSERT_TRUE(m_working.Conditions(pWorking));
    EXPECT_FALSE(m_working.Measures().Includes(L"BE")); // a vent without a bottom frame
    // The frame is added to the field after Conditions and is found by the next call to Measures
    // without asking Conditions again. 1234 is the last figure handed to AddProfile.
    m_pField->SetBottomOuterFrame(AddProfile(s_lFrame, 1, 4, 1234.0));
    EXPECT_EQ(m_working.Measures().GetDouble(L"BE", 0.0), 1234.0);
}

// The sum below is 15 + 100 + 500 - 5 - 186 = 424: half the joined profile's chamber, the joint's
// position and half the vent's length, less the two fixed deductions.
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
    // Zero with a default of -1 shows that the connection variables are still listed for a double
    // vent, only emptied, although the joint at 100 with its chamber of 30 is still attached.
    const CEavAttrList measures = m_working.Measures();
    EXPECT_EQ(measures.GetDouble(L"ConnPos", -1.0), 0.0);
    EXPECT_EQ(measures.GetDouble(L"ConnChamber", -1.0), 0.0);
}

// The stop rebate: for a bar that is no double vent and whose working's first joint is of connection type 2,
// the welt of the bar's rebate opposite that joint's side, which also stands for "OutWelt"; 0 otherwise, with
// "OutWelt" the welt of side 4. Every side's rebate has a welt of its own, so a side taken for its opposite
// shows.
TEST_F(WindowFittingMeasuresTest, TheStopRebateIsTheWeltOppositeAFirstJointOfType2OnABarThatIsNoDoubleVent)
{
    CPbzWorkPiece* pPiece = m_bar.Piece();
    // The four welts are 3, 7, 5 and 11, so each value names its side. A joint on side 4 expects
    // 11, the right rebate, and one on side 6 expects 7, the left; side 3 expects 5 from the
    // bottom and side 5 expects 3 from the top.
    pPiece->SetFalz(PBZ::eSideTop, CPbzFalz(3, 3.0, 0.0, 0));
    pPiece->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 7.0, 0.0, 0));
    pPiece->SetFalz(PBZ::eSideBottom, CPbzFalz(3, 5.0, 0.0, 0));
    pPiece->SetFalz(PBZ::eSideRight, CPbzFalz(3, 11.0, 0.0, 0));
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lJointSide; // 0: the working has no joint
        long lJointType;
        double dAnschlagFalz;
        double dOutWelt;
    };
    // For a joint on side 6 "OutWelt" is 7 either way, as the opposite side is side 4 itself.
    // There only "AnschlagFalz" tells type 2 from type 3, or a vent from a double vent.
    const SCase aCases[] = {
        {"vent, type 2 on side 4", s_lVent, 4, 2, 11.0, 11.0},
        {"vent, type 2 on side 6", s_lVent, 6, 2, 7.0, 7.0},
        {"vent, type 2 on side 3", s_lVent, 3, 2, 5.0, 5.0},
        {"vent, type 2 on side 5", s_lVent, 5, 2, 3.0, 3.0},
        {"frame, type 2 on side 4", s_lFrame, 4, 2, 11.0, 11.0},
        {"vent, type 1 on side 4", s_lVent, 4, 1, 0.0, 7.0},
        {"vent, type 3 on side 6", s_lVent, 6, 3, 0.0, 7.0},
        {"vent, no joint", s_lVent, 0, 0, 0.0, 7.0},
        {"double vent, type 2 on side 4", s_lDoubleVent, 4, 2, 0.0, 7.0},
        {"double vent, type 2 on side 6", s_lDoubleVent, 6, 2, 0.0, 7.0},
        {"double vent, type 1 on side 4", s_lDoubleVent, 4, 1, 0.0, 7.0},
    };
    m_pPart->SetFittingPartCode(32118);
    // Each row with a joint adds a new one to the bar, and the earlier ones stay. The index moves
    // on only when a joint was added, so the row without one does not throw the later rows out of
    // step.
    long lJoint = 0;
    for (const SCase& c : aCases) {
        // Every row puts its working to Conditions on a plain vent. The reset is needed because
        // the row before may have left the bar a frame or a double vent.
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVent));
        CPbzWorking* pWorking = AddWorking(31);
        pWorking->SetPbzUseCase(5);
        if (c.lJointSide != 0) {
            m_bar.Joint(c.lJointSide, c.lJointType, 100.0, s_lFrame);
            pWorking->SetConnection(m_bar.GetJoint(lJoint++));
        }
        ASSERT_TRUE(m_working.Conditions(pWorking)) << c.pszName;
        // The use case under test is set only after Conditions has accepted the working, so the
        // row judges the measures alone.
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"AnschlagFalz", -1.0), c.dAnschlagFalz) << c.pszName;
        EXPECT_EQ(measures.GetDouble(L"OutWelt", -1.0), c.dOutWelt) << c.pszName;
    }
}

// A toplight is told by the field's opening type number, whatever words name it; a field whose name is
// a toplight's number but whose number is not gets neither the field's Dv and Dh nor the second joint.
TEST_F(WindowFittingMeasuresTest, AToplightsType34TakesTheSecondJointsPositionWhateverItsName)
{
    struct SCase
    {
        const wchar_t* pszName;
        long lNumber;
        double dConnPos, dDv, dDh;
    };
    // The first two rows share a number but not a name and agree; the last two share a name but
    // not a number and differ. In the last, "ConnPos" falls back to the first joint at 100.
    const SCase aCases[] = {
        {L"Oberlicht", s_lToplight, 700.0, 3.0, 4.0},
        {L"500", s_lToplight, 700.0, 3.0, 4.0},
        {L"500", 202, 100.0, 0.0, 0.0},
    };
    m_bar.Joint(4, 2, 100.0, s_lFrame).Joint(4, 2, 700.0, s_lFrame);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszName).ToUtf8() + " " + std::to_string(c.lNumber));
        m_pField->SetOpeningType(c.pszName, c.lNumber);
        // Dv and Dh are set again in each row, so that no row depends on what an earlier
        // evaluation may have left in the field.
        m_pField->SetDv(3.0);
        m_pField->SetDh(4.0);
        CPbzWorking* pWorking = AddWorking(34);
        pWorking->SetConnection(m_bar.GetJoint(0));
        pWorking->SetConnection2(m_bar.GetJoint(1));
        m_working.Conditions(pWorking);
        // Confirms that the number, not the name "500", was taken before the values that depend on
        // it are compared.
        ASSERT_EQ(m_working.OpeningTypeNumber(), c.lNumber);
        const CEavAttrList measures = m_working.Measures();
        EXPECT_EQ(measures.GetDouble(L"ConnPos", -1.0), c.dConnPos);
        EXPECT_EQ(measures.GetDouble(L"Dv", 0.0), c.dDv); // a toplight keeps the field's values
        EXPECT_EQ(measures.GetDouble(L"Dh", 0.0), c.dDh);
    }
}

// The handle of type 35 on a toplight sits from the bar's joints: the joint at the start side when it
// joins a profile, else the first joint of side 4, then of side 6, that joins a profile with a joint
// of type 2 or 3 in the bar's first half; each adds its position less half the joined chamber.
TEST_F(WindowFittingMeasuresTest, AToplightsType35HandleMovesByTheFirstFittingJoint)
{
    m_pField->SetOpeningType(L"Oberlicht", s_lToplight);
    // The bar is 1000 long; the joined profiles are 20 (start), 30 (side 4) and 40 (side 6) wide.
    m_bar.Joint(1, 2, 50.0, s_lFrame).Joint(4, 2, 300.0, s_lFrame).Joint(6, 2, 200.0, s_lFrame);
    const double adChamber[] = {20.0, 30.0, 40.0};
    // The joined profiles are remembered here because the rows detach them from their joints, and
    // a later row has to attach the same ones again.
    CPbzProfile* apJoined[3] = {};
    for (long i = 0; i < 3; ++i) {
        m_bar.GetJoined(i)->SetChamber(adChamber[i]);
        apJoined[i] = m_bar.GetJoined(i);
    }
    // The state of one joint in one row. A joint whose bJoined is false stays on the bar with its
    // type and position but joins no profile.
    struct SJoint
    {
        bool bJoined;
        long lType;
        double dPosition;
    };
    struct SCase
    {
        const char* pszName;
        SJoint start, left, right;
        double dHandle;
    };
    // The handle starts at 100. The start joint adds 50 - 20 / 2 = 40 and gives 140, side 4 adds
    // 300 - 30 / 2 = 285 and gives 385, side 6 adds 200 - 40 / 2 = 180 and gives 280. Only the
    // first joint that fits counts; the shifts are not added up. A joint at exactly 500 of 1000 no
    // longer lies in the first half.
    const SCase aCases[] = {
        {"the start joint", {true, 2, 50.0}, {true, 2, 300.0}, {true, 2, 200.0}, 140.0},
        {"side 4, type 2, first half", {false, 2, 50.0}, {true, 2, 300.0}, {true, 2, 200.0}, 385.0},
        {"side 4, type 3, first half", {false, 2, 50.0}, {true, 3, 300.0}, {true, 2, 200.0}, 385.0},
        {"side 4 in the second half passed over for side 6", {false, 2, 50.0}, {true, 2, 700.0}, {true, 2, 200.0}, 280.0},
        {"side 4 at half the length passed over for side 6", {false, 2, 50.0}, {true, 2, 500.0}, {true, 3, 200.0}, 280.0},
        {"side 4 of type 1 passed over for side 6", {false, 2, 50.0}, {true, 1, 300.0}, {true, 2, 200.0}, 280.0},
        {"side 4 joining nothing passed over for side 6", {false, 2, 50.0}, {false, 2, 300.0}, {true, 2, 200.0}, 280.0},
        {"side 6 in the second half: the handle stays", {false, 2, 50.0}, {true, 2, 700.0}, {true, 2, 600.0}, 100.0},
        {"side 6 of type 4: the handle stays", {false, 2, 50.0}, {true, 4, 300.0}, {true, 4, 200.0}, 100.0},
    };
    CEavAttrList info;
    info.AddDouble(L"HandlePos", 100.0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The order matches that in which the joints were put on the bar: start, side 4, side 6.
        // The index therefore picks the joint and its joined profile alike.
        const SJoint aJoints[] = {c.start, c.left, c.right};
        for (long i = 0; i < 3; ++i) {
            CPbzConnection* pJoint = m_bar.GetJoint(i);
            // All three properties are written for all three joints in every row, so nothing
            // carries over from the row before.
            pJoint->SetConnectedProfile(aJoints[i].bJoined ? apJoined[i] : nullptr);
            pJoint->SetConnectionType(static_cast<CElmJointingType::EJointingType>(aJoints[i].lType));
            pJoint->SetPosition(aJoints[i].dPosition);
        }
        CPbzWorking* pWorking = AddWorking(35);
        pWorking->SetWorkingInfo(info);
        m_working.Conditions(pWorking);
        ASSERT_EQ(m_working.OpeningTypeNumber(), s_lToplight);
        EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"HandlePos", 0.0), c.dHandle);
    }
}

// The install position of the fittings of types 320 and 321: half the vent off a tilt window or for
// code 32117, laid out from the working's first joint for code 32116, nothing for other codes.
TEST_F(WindowFittingMeasuresTest, TheInstallPositionOfTypes320And321ByCodeAndOpening)
{
    // The bar: 1000 long, chamber 50, rebates 6 (side 4) and 8 (side 6), so 64 wide; its joint on side 4
    // at 100 joins a profile of chamber 30 whose right rebate is 9 wide.
    m_bar.Rebate(4, 3, 6.0).Rebate(6, 3, 8.0).Joint(4, 2, 100.0, s_lFrame);
    m_bar.Piece()->SetChamber(50.0);
    // The joined profile has measures unlike the bar's own (30 against 50, 9 against 6 and 8), so
    // taking a value from the wrong profile changes the result.
    m_bar.GetJoined(0)->SetChamber(30.0);
    m_bar.GetJoined(0)->SetFalz(PBZ::eSideRight, CPbzFalz(3, 9.0, 0.0, 0));
    struct SCase
    {
        const char* pszName;
        long lOpeningType;
        long lCode;
        long lUseCase;
        bool bJoint;
        double dInstallPos;
    };
    // Worked out: 32116 on a vent is 5 + 87.3 - 30 - 6 + 64 = 120.3; on a frame 211.3 equals 100 +
    // 30 / 2 + 9 + 87.3. The 610 of the other frames is 100 + 30 / 2 + 1000 / 2 - 5. On a tilt
    // window code 32116 gives the same values as 32117 does off one.
    const SCase aCases[] = {
        {"32116 on a vent: cover + 87.3 - joined chamber - left rebate + width", 202, 32116, s_lVent, true, 120.3},
        {"32116 on a frame: from the joint and the joined profile's right rebate", 202, 32116, s_lFrame, true, 211.3},
        {"32116 on a frame without a joint: nothing to lay it out from", 202, 32116, s_lFrame, false, 0.0},
        {"32117 on a vent: half the vent", 202, 32117, s_lVent, true, 500.0},
        {"32117 on a frame: from the joint by the vent's size", 202, 32117, s_lFrame, true, 610.0},
        {"32116 on a tilt window's vent: half the vent", 300, 32116, s_lVent, true, 500.0},
        {"32116 on a tilt window's frame: from the joint by the vent's size", 300, 32116, s_lFrame, true, 610.0},
        {"another code off a tilt window: nothing", 202, 30000, s_lVent, true, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pField->SetOpeningType(ToString(c.lOpeningType), c.lOpeningType);
        m_pPart->SetFittingPartCode(c.lCode);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        // Both types must give the same position in each row, so they share one expected value.
        for (long lType : {320L, 321L}) {
            SCOPED_TRACE(lType);
            CPbzWorking* pWorking = AddWorking(lType);
            // A new working starts without a connection, so leaving this out is enough for the row
            // without a joint, although the bar still has one.
            if (c.bJoint)
                pWorking->SetConnection(m_bar.GetJoint(0));
            m_working.Conditions(pWorking);
            ASSERT_EQ(m_working.OpeningTypeNumber(), c.lOpeningType);
            // The expected 0 is a listed value; a missing "InstallPos" would come back as -1.
            EXPECT_DOUBLE_EQ(m_working.Measures().GetDouble(L"InstallPos", -1.0), c.dInstallPos);
        }
    }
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
        // The working gets no info here, so resizing the bar is what moves "VentSize" as well.
        double dLength; // the vent bar's length, also its "VentSize"
        double dD1, dD2;
        double dX;
    };
    constexpr long IR = s_lInwardRight, IL = s_lInwardLeft, OL = s_lOutwardLeft;
    // Neighbouring rows stand on either side of a limit, which still belongs to the smaller case:
    // 850 and 850.1 for Typ 2B, 1000 and 1000.1 for Typ 1. For a series 44 toplight of type 76 the
    // limit for "tall" depends on the width: 2000 when D1 is at most 1000, 1900 above it. With an
    // inward opening, 316 and 318 mirror each other: size 800 gives 569.5 for 316 on DIN right and
    // 318 on DIN left, and 315.5 the other way round.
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
        // The field is shared by all rows, so each one writes every key the rules look at,
        // including an empty variant text and zero sizes.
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
    // The last row left an outward tilt window behind, so the toplight and the opening have to be
    // set again. The variant text is still empty.
    m_pField->SetOpeningType(ToString(s_lToplight), s_lToplight);
    m_pField->SetOpeningCode(IR);
    // Added only after the table, because the part stays in the field and would also stand beside
    // the toplight rows of type 76. Without it such a toplight gets 210; with it X is 600.
    AddPart(55, 31491);
    m_working.Conditions(AddWorking(76));
    EXPECT_EQ(m_working.Measures().GetDouble(L"X", -1.0), 600.0);
}

// The flags the formulas read: "SFII" by the fitting series, "DK" by the opening type (both tilt types).
TEST_F(WindowFittingMeasuresTest, TheSeriesAndOpeningFlags)
{
    struct SCase
    {
        long lSeries;
        long lOpeningType;
        bool bSFII;
        bool bDK;
    };
    // The two flags are independent, and the rows cover the mixed cases: series 36 with a top-hung
    // opening sets only "SFII", series 37 with a tilt sets only "DK". Series 35 and 37 stand on
    // either side of 36 and are false, so the series are picked out singly and not as a range.
    const SCase aCases[] = {
        {2, 300, true, true},    {22, 300, true, true},   {32, 300, true, true},  {36, 300, true, true},
        {37, 300, false, true},  {35, 300, false, true},  {0, 300, false, true},  {11, 301, false, true},
        {36, 200, true, false},  {2, 100, true, false},   {41, 202, false, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "series " << c.lSeries << ", opening type " << c.lOpeningType);
        m_pField->SetFittingSeries(c.lSeries);
        m_pField->SetOpeningType(ToString(c.lOpeningType), c.lOpeningType);
        m_working.Conditions(AddWorking(85)); // some the keys refuse; the measures do not ask
        const CEavAttrList measures = m_working.Measures();
        // The default is the opposite of the expected value, so a flag missing from the measures
        // fails whether true or false is expected.
        EXPECT_EQ(measures.GetBool(L"SFII", !c.bSFII), c.bSFII);
        EXPECT_EQ(measures.GetBool(L"DK", !c.bDK), c.bDK);
    }
}
