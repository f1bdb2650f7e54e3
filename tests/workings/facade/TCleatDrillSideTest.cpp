// The T-cleat side drilling: its measures and corrections, its key system by system and its
// reference points.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/facade/TarmexTCleatDrillSide.h"

#include <numbers>

namespace {

constexpr double s_dDegree = std::numbers::pi / 180.0;

class TCleatDrillSideTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillSideTest() : CTCleatDrillingTest(223)
    {
        SetSystems({{144, {L"Facade"}, 144}, {60, {L"Facade", L"Tolvo50"}}, {232, {L"Facade"}}, {127, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}}});
    }
    std::string Names()
    {
        CTarmexTCleatDrillSide facade(Piece(), m_pWorking);
        return CTCleatDrillingTest::Names(facade);
    }
    std::vector<std::string> Macros()
    {
        CTarmexTCleatDrillSide facade(Piece(), m_pWorking);
        return CTCleatDrillingTest::Macros(facade);
    }
    // A row of system 42's key (any T-cleat type) with the formulas given.
    static void Rule42(std::initializer_list<const wchar_t*> lstFormulas, const wchar_t* pszConnPrType = L"ConnPrType0")
    {
        CTarmexFacadeWorkingData row = FacadeRule(1, 42, 223, 8, 60, {L"TCleatDrillSide", L"PrType0", pszConnPrType, L"Rectangular", L"TCleatType", L"-1"}, 100, lstFormulas);
        row.SetData5(L"-1,115");
        AddRows({row});
    }
};

TEST_F(TCleatDrillSideTest, SystemGroup144TakesTheFirstMeasureOfTypeNumber802518Only)
{
    SetSystem(144);
    Joint()->SetTCleatTypeNr(802518);
    Joint()->SetTCleatType(115);
    CTarmexFacadeWorkingData row = FacadeRule(1, 144, 223, 8, 60, {L"TCleatDrillSide", L"G30", L"TVTypeNr", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatMass1*10", L"1"});
    AddRows({row});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 200, 0, ?, 0, 0, 0, 0)",
                CDbiParams{CString(L"322160"), 802518L});
    Piece()->SetDepth(90.0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"250,1,0 AOR"})) << "depth above 85: 5 mm more; side 4 mirrors";
    Piece()->SetDepth(85.0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"200,1,0 AOR"}));
}

TEST_F(TCleatDrillSideTest, UnderSystemGroup144TheTCleatTypeIsNeverReadSoOnlyDataOfMinusOnePass)
{
    // The base system 144 keys "G30" and finds nothing; the retry under system 9 keys "TCleatType". The
    // joint's T-cleat is of type 115, but with type number 802518 in group 144 the type is not read: the
    // row for 115 is dropped, the row for "-1" kept. Name3 and Name4 stay from the first pass.
    Piece()->SetSystemIDs(144, 9, 0);
    Joint()->SetTCleatTypeNr(802518);
    Joint()->SetTCleatType(115);
    const std::array<const wchar_t*, 6> names = {L"TCleatDrillSide", L"TCleatType", L"TVTypeNr", L"Rectangular", L"PrType0", L"-1"};
    CTarmexFacadeWorkingData row115 = FacadeRule(1, 9, 223, 8, 60, names, 100, {L"1", L"1"});
    row115.SetData2(L"115");
    CTarmexFacadeWorkingData rowNone = FacadeRule(2, 9, 223, 8, 60, names, 100, {L"2", L"1"});
    rowNone.SetData2(L"-1");
    // Without type number 802518 the key has no "TVTypeNr", and the type is read.
    CTarmexFacadeWorkingData rowOther = FacadeRule(3, 9, 223, 8, 60, {L"TCleatDrillSide", L"TCleatType", L"-1", L"Rectangular", L"PrType0", L"-1"}, 100, {L"3", L"1"});
    rowOther.SetData2(L"115");
    AddRows({row115, rowNone, rowOther});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"2,1,0 AOR"}));
    EXPECT_EQ(Names(), "TCleatDrillSide|TCleatType|TVTypeNr|Rectangular|PrType0|-1");

    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"3,1,0 AOR"}));
}

TEST_F(TCleatDrillSideTest, TolvoCornerMullionsNameTheirAlphaAndOffsetTheTCleat)
{
    SetSystem(60);
    CTarmexFacadeWorkingData row = FacadeRule(1, 60, 223, 8, 60, {L"TCleatDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatOffset*10", L"1"});
    row.SetData2(L"115");
    AddRows({row});
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(1054);
    Joint()->SetTCleatType(115);
    Joint()->SetTCleatTypeNr(115);
    struct SCase { double dDegrees; const char* pszNames; };
    for (const SCase& c : {SCase{30.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha>25"},
                           SCase{20.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha<=25"},
                           SCase{50.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|-1"},
                           SCase{-30.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|-1"},
                           SCase{0.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha==0"}}) {
        Partner()->SetAlpha(c.dDegrees * s_dDegree);
        EXPECT_EQ(Names(), c.pszNames) << c.dDegrees;
    }

    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(60));
    struct SOffset { long lProfileType; double dDepth; long lOffset; };
    for (const SOffset& c : {SOffset{1056, 149.0, 183}, SOffset{1056, 150.0, 176}, SOffset{915, 100.0, 107}, SOffset{1, 100.0, 0}}) {
        Piece()->SetProfileType(c.lProfileType);
        Piece()->SetDepth(c.dDepth);
        const auto vct = Macros();
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].substr(0, vct[0].find(',')), std::to_string(c.lOffset)) << c.lProfileType << " " << c.dDepth;
    }
}

TEST_F(TCleatDrillSideTest, System232TakesFixedMeasuresAndTheV8KeyWord)
{
    SetSystem(232);
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(398));
    Joined()->SetProfileType(7);
    AddRows({FacadeRule(1, 232, 223, 8, 398, {L"TCleatDrillSide", L"ConnPrType7", L"TCleatType", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatMass1*10", L"TCleatMass2*10+1"})});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"714,1,0 AOR"}));
    Joined()->SetDepth(124.0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"714,1615,0 AOR"}));
    Piece()->SetArticleNo(L"0322150");
    EXPECT_EQ(Names().substr(0, 18), "V8TCleatDrillSide|");
    Piece()->SetArticleNo(L"3220150");
    EXPECT_EQ(Names().substr(0, 16), "TCleatDrillSide|");
}

TEST_F(TCleatDrillSideTest, MeasuresFollowTurnedProfilesAndTheSecondTCleatMeasure)
{
    SetSystem(42);
    Joint()->SetTCleatType(115);
    Rule42({L"Distance*10", L"N2+1"}, L"ConnPrType531");
    Joined()->SetProfileType(531);
    Joined()->SetProfileRotation(PBZ::eRot0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"9860,1,0 AOR"})) << "531 at rotation 0: 14 mm back; no second measure: N2 0";
    Joined()->SetProfileRotation(PBZ::eRot5);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10140,1,0 AOR"})) << "rotation 5: 14 mm on";
    Joined()->SetProfileRotation(PBZ::eRot3);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10000,1,0 AOR"})) << "rotation 3: unchanged";
}

TEST_F(TCleatDrillSideTest, RectangularIsLeftOutForType119AndKorsaSystemsAdmitByType)
{
    SetSystem(127);
    Joint()->SetTCleatType(119);
    Joint()->SetTCleatTypeNr(1);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr1|-1|-1|-1|-1");
    Joint()->SetTCleatType(116);
    TechValue(7, 0);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1") << "116 needs the kind-7 value 1";
    TechValue(7, 1);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr1|-1|Rectangular|-1|-1");
    Joint()->SetTCleatType(97);
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1");
    Joint()->SetTCleatTypeNr(802518);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr802518|-1|Rectangular|-1|-1");
    Joint()->SetTCleatType(111);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1");
}

TEST_F(TCleatDrillSideTest, N2FollowsTheSecondMeasure)
{
    SetSystem(42);
    Joint()->SetTCleatType(115);
    Rule42({L"N2*10", L"1"});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 5, ?, 0, 0, 0, 0)",
                CDbiParams{CString(L"322160"), -1L});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10,1,0 AOR"})) << "a second measure of 0.5: N2 1";
}

} // namespace
