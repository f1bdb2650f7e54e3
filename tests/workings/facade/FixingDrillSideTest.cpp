// The T-cleat fixing side drilling: its admission by T-cleat type and drainage levels, the inclined
// joint's variables, the mirrored second macro and the ordering of its measures.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "working/TarmexJobSummary.h"
#include "workings/facade/TarmexFixingDrillSide.h"

#include <numbers>

namespace {

// Starts from a state that lets a bar through: article 322150 on drainage level 1 and the
// connected 322160 on level 2. Tests then change one condition at a time.
class FixingDrillSideTest : public CTCleatDrillingTest
{
protected:
    FixingDrillSideTest() : CTCleatDrillingTest(233)
    {
        SetSystems({{70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}});
        Levels(1, 2);
    }
    // Each call writes a fresh set of values for both articles, so anything else stored for them
    // before is replaced by defaults.
    static void Levels(long lPiece, long lConnected)
    {
        auto set = [](const wchar_t* pszArticle, long lLevel) {
            CPbzSystemData::SArticleValues values;
            values.lDrainageLevel = lLevel;
            CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(pszArticle, values);
        };
        set(L"322150", lPiece);
        set(L"322160", lConnected);
    }
    // Hides the base class's Names, hence the qualified call. A new working is made for each call,
    // so nothing from an earlier key can carry over.
    std::string Names()
    {
        CTarmexFixingDrillSide facade;
        return CTCleatDrillingTest::Names(facade);
    }
    std::vector<std::string> Macros()
    {
        CTarmexFixingDrillSide facade;
        return CTCleatDrillingTest::Macros(facade);
    }
};

TEST_F(FixingDrillSideTest, AdmissionByTypeTechnicalValuesAndDrainageLevels)
{
    Joint()->SetTCleatType(115);
    // The first number is the kind and the second its value. Type 115 is admitted because 3 is
    // below 4.
    TechValue(4, 3);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1");
    TechValue(4, 4);
    // A refusal shows only in Name1; the other names of the key stay as they were.
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1");
    TechValue(4, 3);
    Levels(2, 2);
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1") << "the bar must drain lower";
    // Puts the connected article into the transom family. The levels below are 1 and 2 again,
    // which would admit the bar, so the refusal comes from the family.
    ArticleFamily(L"Korsa50sTransom", L"322160");
    Levels(1, 2);
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1") << "no Korsa 50 S transom";

    SetSystem(70);
    Joint()->SetTCleatType(97);
    // The bar now drains higher than the connected profile, which would refuse it in a Korsa 50
    // Plus system.
    Levels(3, 1);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1") << "Korsa 60 Plus: levels do not count";
    // Type 5 gives no key of its own, so the type number 802517 steps in and fills Name2 and
    // Name3, while Name1 stays "-1".
    Joint()->SetTCleatType(5);
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Names(), "-1|TVTypeNr|EPR1|Rectangular|-1|-1");
}

// Which T-cleat types drill, and under which key, system family by system family: 117 and 97 always,
// 115 while the kind-4 value is below 4, 116 while the kind-5 value is below 4; a Korsa 50 Plus bar
// only where it drains lower than the connected profile and that is no Korsa 50 S mullion or transom.
TEST_F(FixingDrillSideTest, AdmissionTable)
{
    // The two article names are placeholders of the test, used as the connected profile in the
    // cases below.
    ArticleFamily(L"Korsa50sMullion", L"MULLION");
    ArticleFamily(L"Korsa50sTransom", L"TRANSOM");
    struct SCase
    {
        // Says what the case pins down and is printed when it fails.
        const char* pszPins;
        long lSystem;
        long lType;
        long lTypeNr;
        std::pair<long, long> kind4And5;
        const wchar_t* pszConnected;
        std::pair<long, long> levels; // piece, connected
        const char* pszNames;
    };
    // Many cases come in pairs around a limit. Type 115 passes with a kind-4 value of 3 and fails
    // with 4, even though kind 5 is then 0, so the two kinds do not stand in for each other. The
    // number 802517 counts only in system 70 and only where the type gives no key: 115 keeps its
    // type, 114 falls back to EPR1, and in system 41 the same 114 keys nothing.
    const SCase aCases[] = {
        {"60: 117 always", 70, 117, 1, {9, 9}, L"322160", {3, 1}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 97 always", 70, 97, 1, {9, 9}, L"322160", {3, 1}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 115, kind 4 below 4", 70, 115, 1, {3, 9}, L"322160", {1, 2}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 115, kind 4 at 4", 70, 115, 1, {4, 0}, L"322160", {1, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 116, kind 5 below 4", 70, 116, 1, {9, 3}, L"322160", {1, 2}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 116, kind 5 at 4", 70, 116, 1, {0, 4}, L"322160", {1, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"60: 111 never", 70, 111, 1, {0, 0}, L"322160", {1, 2}, "-1|-1|-1|Rectangular|-1|-1"},
        {"60: 114 never; its number 802517 keys EPR1", 70, 114, 802517, {0, 0}, L"322160", {1, 2}, "-1|TVTypeNr|EPR1|Rectangular|-1|-1"},
        {"60: 115 with number 802517 keys its type", 70, 115, 802517, {3, 0}, L"322160", {1, 2}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 116, kind 5 below 4, drains lower", 41, 116, 1, {9, 3}, L"322160", {1, 2}, "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 116, kind 5 at 4", 41, 116, 1, {0, 4}, L"322160", {1, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 117 on the same level", 41, 117, 1, {0, 0}, L"322160", {2, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 117 draining higher", 41, 117, 1, {0, 0}, L"322160", {3, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 117 at a Korsa 50 S mullion", 41, 117, 1, {0, 0}, L"MULLION", {1, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 117 at a Korsa 50 S transom", 41, 117, 1, {0, 0}, L"TRANSOM", {1, 2}, "-1|TCleatType|-1|Rectangular|-1|-1"},
        {"50: 114 with 802517 keys nothing", 41, 114, 802517, {0, 0}, L"322160", {1, 2}, "-1|-1|-1|Rectangular|-1|-1"},
        {"other system: 97 keys nothing", 42, 97, 1, {0, 0}, L"322160", {1, 2}, "-1|-1|-1|Rectangular|-1|-1"},
    };
    // The fixture's objects live through the whole loop, so each case sets every input again; one
    // left out would keep the value of the case before.
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        TechValues({{4, c.kind4And5.first}, {5, c.kind4And5.second}});
        Joined()->SetArticleNo(c.pszConnected);
        CPbzSystemData::SArticleValues values;
        values.lDrainageLevel = c.levels.first;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", values);
        // The connected article is written second, with only the level changed in the same set of
        // values.
        values.lDrainageLevel = c.levels.second;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(c.pszConnected, values);
        EXPECT_EQ(Names(), c.pszNames) << c.pszPins;
    }
}

TEST_F(FixingDrillSideTest, APositiveAlphaOfTheJointItselfAddsAlphaNotchAlphaAndTheConnectedType)
{
    // The formulas multiply by 1000 to bring decimals into the expected text, which shows whole
    // numbers here.
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"-1", L"ConnPrType0", L"-1"}, 100,
                                              {L"NotchAlpha*1000", L"Alpha*1000"});
    // Without 97 in Data2 the row would be refused for the joint's type set below.
    row.SetData2(L"97");
    AddRows({row});
    Joint()->SetTCleatType(97);
    Joint()->SetAngle(1.0);
    // Positive but too small to count: the key gets no connected type in Name5. Rectangular is
    // gone from Name4 as well, since the joint now has an angle.
    Joint()->SetAlpha(0.0005);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|-1|-1|-1");
    // The joint holds the angle in radians, and the formula variable Alpha gives it in degrees, so
    // Alpha*1000 becomes 10000.
    Joint()->SetAlpha(10.0 * std::numbers::pi / 180.0);
    // The partner's alpha is 0, so the value can only come from the joint itself.
    Partner()->SetAlpha(0.0);
    // Half of this width is the 25 in the calculation below, and the offset is the 5 taken off.
    Joined()->SetWidth(50.0);
    Joint()->SetOffset(5.0);
    // 25 / cos 10° - 5 + 6 tan 10° = 21.4437; both macros: the row and its mirror.
    EXPECT_EQ(Macros(), (std::vector<std::string>{"21443,10000,0 AOL", "21443,10000,0 AOR"}));
}

TEST_F(FixingDrillSideTest, TwoSidedTypesYieldTheMirrorAndAZeroSecondMeasureNothing)
{
    // The second formula reads TCleatFix2, which comes from the facade file row inserted below.
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"1", L"TCleatFix2"});
    row.SetData2(L"97,111");
    // The second row has "-1" in Name2, so it does not fit the key of type 97. If it were taken by
    // mistake, a macro with first measure 2 would appear.
    AddRows({row,
             FacadeRule(2, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"-1", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"2", L"TCleatFix2"})});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The row belongs to the connected article 322160 together with type number 802517. Of its
    // measures only TCleatFix2 is not zero; its 70 appears as 7 in the expected text.
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatTypeNr(802517);
    Joint()->SetTCleatType(97);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"1,7,0 AOL", "1,7,0 AOR"}));
    // Data2 names 111 too, so the row's data would accept it. It is the admission that fails,
    // which leaves Name1 at "-1" and so matches neither row.
    Joint()->SetTCleatType(111);
    EXPECT_EQ(Macros(), std::vector<std::string>{}) << "111 is not admitted";
}

TEST_F(FixingDrillSideTest, AZeroSecondMeasureDropsTheRowsMirrorTooAndOnlyKorsaSystemsMirror)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"1", L"TCleatFix2"});
    row.SetData2(L"97");
    // The same key under system 75, which belongs to no Korsa family.
    CTarmexFacadeWorkingData other = row;
    // The copy needs a row number of its own, because equality and order of rows rest on that
    // number.
    other.SetCurrentNr(2);
    other.SetSystemID(75);
    AddRows({row, other});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatType(97);
    // The facade file below has a row only for 802517. With 802519 TCleatFix2 is 0, and a zero
    // second measure drops the row before its mirror can be made.
    Joint()->SetTCleatTypeNr(802519);
    EXPECT_EQ(Macros(), std::vector<std::string>{}) << "no facade-file row: the second measure is 0, for both macros";

    // The Korsa 60 Plus system 70 has no row; the retry under system 75 finds one with the key of the
    // first pass (Name1 kept), and the row yields itself alone: the mirror belongs to the Korsa systems.
    Joint()->SetTCleatTypeNr(802517);
    // The type number is back at 802517, so the second measure is 70 again and the single macro
    // below is due to the system alone.
    Piece()->SetSystemIDs(70, 75, 0);
    EXPECT_EQ(Macros(), std::vector<std::string>{"1,7,0 AOL"});
}

// The order is decided by the first member that differs, and false sorts before true.
TEST(FixingDrillSideBaseTest, ValuesCompareMemberByMember)
{
    CTarmexFixingDrillSideBase a;
    CTarmexFixingDrillSideBase b;
    b.SetRectangular(true);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
    // The copy makes both equal again, so the flag no longer decides and the two measures set next
    // are compared on their own.
    a = b;
    EXPECT_TRUE(a == b);
    b.SetTCleatFix1(1.0);
    a.SetTCleatNotch(0.5);
    // By TCleatFix1 alone b would be the greater, 1.0 against 0. It still sorts first because its
    // notch of 0 is below the 0.5 of a.
    EXPECT_TRUE(b < a) << "the notch comes first";
}

} // namespace

// A row found by its key and refused by its T-cleat type data is named in the summary with its key and
// its data, the column and the value that refused it; a row the data takes names nothing.
TEST_F(FixingDrillSideTest, ARowRefusedByItsTCleatTypeDataIsNamedWithTheColumnAndItsValue)
{
    // The key and data of this row reappear word for word in the expected text below, so a change
    // here has to be made there too.
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"1", L"TCleatFix2"});
    row.SetData2(L"97,111");
    AddRows({row});
    // Supplies a TCleatFix2 other than zero, so that the row is not dropped for a zero second
    // measure when type 97 takes it.
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatTypeNr(802517);
    struct SCase
    {
        long lTCleatType;
        const char* pszCauses; // the summary's words for the working
    };
    // Type 115 passes the admission, so the key finds the row, and only Data2 with 97 and 111
    // turns it away. Type 97 is in that list and leaves no cause.
    const SCase aCases[] = {
        {115, "its own conditions did not take the bar: its key found 1 rule row(s) and took none: row 1 (SystemID=41 "
              "AND WorkID=233 AND JointID=8 AND ProfileType=60 AND Name1='TCleatFixingDrillSide' AND Name2='TCleatType' "
              "AND Name3='-1' AND Name4='Rectangular' AND Name5='-1' AND Name6='-1' AND Data1='-1' AND Data2='97,111' AND "
              "Data3='-1' AND Data4='-1' AND Data5='-1' AND Data6='-1') is refused by its column Data2, '97,111', which "
              "does not name the joint's TCleatType 115"},
        {97, ""},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lTCleatType);
        Joint()->SetTCleatType(c.lTCleatType);
        // The summary is one shared object, so it is emptied before each case; otherwise the
        // causes of type 115 would still be there for type 97.
        summary.Reinitialize();
        // The working has to be announced before it runs, so that the causes it reports are
        // pending under it.
        summary.WorkingStarted(*m_pWorking);
        // The macros themselves are not looked at; the call is made for what it leaves in the
        // summary.
        Macros();
        EXPECT_EQ(summary.GetPendingCauses().ToUtf8(), c.pszCauses);
    }
    // Leaves the shared summary empty for the tests that follow.
    summary.Reinitialize();
}

// Where several rows of the key are refused by their data, the first is named with its key, column and
// value, and the others by their numbers, so that none of them is missed when the data are mended.
TEST_F(FixingDrillSideTest, SeveralRowsRefusedByTheirDataAreEachNamed)
{
    // The rows differ only in their number and in Data2, so one key finds them all and the data
    // alone decide.
    const auto rule = [](long lRow, const wchar_t* pszTypes) {
        CTarmexFacadeWorkingData row = FacadeRule(lRow, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"},
                                                  100, {L"1", L"TCleatFix2"});
        row.SetData2(pszTypes);
        return row;
    };
    // The numbers have gaps on purpose: a text that gave positions instead of row numbers would
    // read 2, 3, 4 and fail.
    AddRows({rule(1, L"97,111"), rule(7, L"98"), rule(9, L"99"), rule(12, L"96"), rule(15, L"95")});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatTypeNr(802517);
    struct SCase
    {
        long lTCleatType;
        const char* pszEnd; // how the summary's words for the working end; null: they are empty
    };
    // For type 115 all five rows are refused. Row 1 is described in full, 7, 9 and 12 are named by
    // number, and row 15 is the "1 more".
    const SCase aCases[] = {
        {115, "does not name the joint's TCleatType 115; rows 7, 9, 12 and 1 more are refused by their data too"},
        {97, nullptr}, // row 1 takes it
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lTCleatType);
        Joint()->SetTCleatType(c.lTCleatType);
        summary.Reinitialize();
        summary.WorkingStarted(*m_pWorking);
        Macros();
        const std::string strCauses = summary.GetPendingCauses().ToUtf8();
        // One row that takes the bar is enough to silence the rest: with type 97 row 1 fits, and
        // the refusals of the other four are not reported.
        if (!c.pszEnd) {
            EXPECT_EQ(strCauses, "");
            continue;
        }
        // Only the start and the end of the text are checked here; the full wording for a single
        // row is covered by the test before.
        EXPECT_NE(strCauses.find("its key found 5 rule row(s) and took none: row 1 ("), std::string::npos) << strCauses;
        const std::string strEnd = c.pszEnd;
        // Guards the subtraction below. With a shorter text the unsigned difference would wrap
        // around and substr would throw instead of giving a readable failure.
        ASSERT_GE(strCauses.size(), strEnd.size()) << strCauses;
        EXPECT_EQ(strCauses.substr(strCauses.size() - strEnd.size()), strEnd) << strCauses;
    }
    summary.Reinitialize();
}
