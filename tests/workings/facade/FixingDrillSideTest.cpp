// The T-cleat fixing side drilling: its admission by T-cleat type and drainage levels, the inclined
// joint's variables, the mirrored second macro and the ordering of its measures.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/facade/TarmexFixingDrillSide.h"

#include <numbers>

namespace {

class FixingDrillSideTest : public CTCleatDrillingTest
{
protected:
    FixingDrillSideTest() : CTCleatDrillingTest(233)
    {
        SetSystems({{70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}});
        Levels(1, 2);
    }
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
    TechValue(4, 3);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1");
    TechValue(4, 4);
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1");
    TechValue(4, 3);
    Levels(2, 2);
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1") << "the bar must drain lower";
    ArticleFamily(L"Korsa50sTransom", L"322160");
    Levels(1, 2);
    EXPECT_EQ(Names(), "-1|TCleatType|-1|Rectangular|-1|-1") << "no Korsa 50 S transom";

    SetSystem(70);
    Joint()->SetTCleatType(97);
    Levels(3, 1);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|Rectangular|-1|-1") << "Korsa 60 Plus: levels do not count";
    Joint()->SetTCleatType(5);
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Names(), "-1|TVTypeNr|EPR1|Rectangular|-1|-1");
}

TEST_F(FixingDrillSideTest, APositiveAlphaOfTheJointItselfAddsAlphaNotchAlphaAndTheConnectedType)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"-1", L"ConnPrType0", L"-1"}, 100,
                                              {L"NotchAlpha*1000", L"Alpha*1000"});
    row.SetData2(L"97");
    AddRows({row});
    Joint()->SetTCleatType(97);
    Joint()->SetAngle(1.0);
    Joint()->SetAlpha(0.0005);
    EXPECT_EQ(Names(), "TCleatFixingDrillSide|TCleatType|-1|-1|-1|-1");
    Joint()->SetAlpha(10.0 * std::numbers::pi / 180.0);
    Partner()->SetAlpha(0.0);
    Joined()->SetWidth(50.0);
    Joint()->SetOffset(5.0);
    // 25 / cos 10° - 5 + 6 tan 10° = 21.4437; both macros: the row and its mirror.
    EXPECT_EQ(Macros(), (std::vector<std::string>{"21443,10000,0 AOL", "21443,10000,0 AOR"}));
}

TEST_F(FixingDrillSideTest, TwoSidedTypesYieldTheMirrorAndAZeroSecondMeasureNothing)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"1", L"TCleatFix2"});
    row.SetData2(L"97,111");
    AddRows({row,
             FacadeRule(2, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"-1", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"2", L"TCleatFix2"})});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatTypeNr(802517);
    Joint()->SetTCleatType(97);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"1,7,0 AOL", "1,7,0 AOR"}));
    Joint()->SetTCleatType(111);
    EXPECT_EQ(Macros(), std::vector<std::string>{}) << "111 is not admitted";
}

TEST_F(FixingDrillSideTest, AZeroSecondMeasureDropsTheRowsMirrorTooAndOnlyKorsaSystemsMirror)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 233, 8, 60, {L"TCleatFixingDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"1", L"TCleatFix2"});
    row.SetData2(L"97");
    // The same key under system 75, which belongs to no Korsa family.
    CTarmexFacadeWorkingData other = row;
    other.SetCurrentNr(2);
    other.SetSystemID(75);
    AddRows({row, other});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 0, ?, 0, 0, 70, 0)",
                CDbiParams{CString(L"322160"), 802517L});
    Joint()->SetTCleatType(97);
    Joint()->SetTCleatTypeNr(802519);
    EXPECT_EQ(Macros(), std::vector<std::string>{}) << "no facade-file row: the second measure is 0, for both macros";

    // The Korsa 60 Plus system 70 has no row; the retry under system 75 finds one with the key of the
    // first pass (Name1 kept), and the row yields itself alone: the mirror belongs to the Korsa systems.
    Joint()->SetTCleatTypeNr(802517);
    Piece()->SetSystemIDs(70, 75, 0);
    EXPECT_EQ(Macros(), std::vector<std::string>{"1,7,0 AOL"});
}

TEST(FixingDrillSideBaseTest, ValuesCompareMemberByMember)
{
    CTarmexFixingDrillSideBase a;
    CTarmexFixingDrillSideBase b;
    b.SetRectangular(true);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    b.SetTCleatFix1(1.0);
    a.SetTCleatNotch(0.5);
    EXPECT_TRUE(b < a) << "the notch comes first";
}

} // namespace
