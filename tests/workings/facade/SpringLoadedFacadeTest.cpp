// The spring-loaded T-cleat: the connected width by depth, the keys by connection type and the distance
// rules.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/ElmJointingType.h"
#include "workings/facade/TarmexSpringLoadedFacade.h"

#include <numbers>

namespace {

// Pins which of the six names the facade sets for a joint and which macros the matching row then
// yields. A test sets up the system, the joint and the two profiles, adds rows or measures where
// it needs them, and then reads a facade's names or macros. The names pick a row, the row's data
// narrows the pick by T-cleat type, and its formulas give the measures. Settings stay on the
// shared joint and profiles until they are set again, so the order of statements matters.
class SpringLoadedFacadeTest : public CTCleatDrillingTest
{
protected:
    SpringLoadedFacadeTest() : CTCleatDrillingTest(215) {}
    void ConnectionType(long l) { Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(l)); }
    std::string SpringNames()
    {
        CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

// The spring-loaded T-cleat's key by system family, connection type, bar and T-cleat type; the
// T-cleat measures come from the facade file (type number 5 has rows, 6 has none).
TEST_F(SpringLoadedFacadeTest, KeyTable)
{
    SetSystems({{81, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}},
                {95, {L"Facade", L"Nerva60V"}},
                {97, {L"Facade", L"KorsaPlus", L"Korsa50PlusS", L"Nerva60V"}},
                {99, {L"Facade", L"KorsaPlus", L"Nerva60V"}}});
    ArticleFamily(L"Korsa50sMullion", L"MUL");
    ArticleFamily(L"Korsa50sTransom", L"TR");
    ArticleFamily(L"Korsa50sTransom", L"TRET");
    ArticleFamily(L"Korsa50sEndTransom", L"TRET");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The transoms get the same measures as the plain profiles, so an empty key at TR or TRET
    // comes from the transom rule and not from a first measure of 0.
    for (const wchar_t* pszArticle : {L"322150", L"322160", L"TR", L"TRET"})
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                    L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 100, 200, 5, 0, 0, 0, 0)",
                    CDbiParams{CString(pszArticle)});
    // Type number 7: a first T-cleat measure without a second one.
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322160', 0, 0, 100, 0, 7, 0, 0, 0, 0)");
    // A case gives its values only up to the last one that differs; the rest keep the defaults,
    // which describe a joint that gets the key. The initialisers go by position, so a field
    // inserted in the middle would shift the values of the cases below.
    struct SCase
    {
        const char* pszPins;
        long lSystem = 41;
        long lConnectionType = 6;
        long lUseCase = 60;
        long lProfileType = 0;
        long lType = 97;
        long lTypeNr = 5;
        const wchar_t* pszPiece = L"322150";
        const wchar_t* pszConnected = L"322160";
        double dAlphaDeg = 0.0;
        long lConnectedType = 0;
        const char* pszNames = "SpringLoadedTCleat|TCleatType|-1|Rectangular|-1|-1";
    };
    // Name4 is set even where no key is found, so a refused joint still shows "Rectangular".
    const char* pszNone = "-1|-1|-1|Rectangular|-1|-1";
    // Type number 6 has no measures: system 41 then gives no key at a T joint, while Nerva 60 V
    // still gives one at a butt joint. Type number 7 has 100 and 0, and Nerva's T joint refuses
    // that as well, so it needs both measures. System 99 refuses a butt joint with a bar of type 5
    // just as system 41 does: its Korsa Plus family overrides the Nerva one.
    const SCase aCases[] = {
        {"butt joint, bar of type 6", 41, 1, 60, 6, 97, 5, L"322150", L"322160", 0.0, 0, "SpringLoadedTCleat|ConPr<Pr+5|TCleatType|Rectangular|-1|-1"},
        {"butt joint, bar of type 6 at connected 951", 41, 1, 60, 6, 97, 5, L"322150", L"322160", 0.0, 951, pszNone},
        {"butt joint, bar of type 5", 41, 1, 60, 5, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"corner mullion 84", 41, 6, 44, 84, 97, 5, L"322150", L"322160", 0.0, 0, "SpringLoadedTCleat|TCleatType|-1|Rectangular|PrType84|-1"},
        {"corner mullion 85 at joint type 3, no alpha", 41, 3, 44, 85, 97, 5, L"322150", L"322160", 0.0, 0, "SpringLoadedTCleat|TCleatType|-1|Rectangular|-1|alpha==0"},
        {"corner mullion 85 with alpha", 41, 6, 44, 85, 97, 5, L"322150", L"322160", 5.0},
        {"bar at a profile that is no transom", 41},
        {"no first T-cleat measure", 41, 6, 60, 0, 97, 6, L"322150", L"322160", 0.0, 0, pszNone},
        {"bar at a transom", 41, 6, 60, 0, 97, 5, L"322150", L"TR", 0.0, 0, pszNone},
        {"mullion at a transom", 41, 6, 60, 0, 97, 5, L"MUL", L"TR"},
        {"type 114 at a transom", 41, 6, 60, 0, 114, 5, L"322150", L"TR"},
        {"split mullion 126", 41, 6, 60, 126, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"split mullion 127", 41, 6, 60, 127, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"split mullion, type 114", 41, 6, 60, 126, 114, 5},
        {"split mullion at an end transom, 111", 41, 6, 60, 126, 111, 5, L"322150", L"TRET"},
        {"split mullion at an end transom, 97", 41, 6, 60, 126, 97, 5, L"322150", L"TRET", 0.0, 0, pszNone},
        {"Korsa Plus, joint type 2", 41, 2, 60, 0, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"Korsa 50 Plus S", 81, 1, 60, 6, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"Nerva 60 V, butt joint", 95, 1, 60, 0, 97, 6},
        {"Nerva 60 V, T joint", 95, 6},
        {"Nerva 60 V, joint type 3", 95, 3},
        {"Nerva 60 V, T joint without T-cleat measures", 95, 6, 60, 0, 97, 6, L"322150", L"322160", 0.0, 0, pszNone},
        {"Nerva 60 V, T joint with a first measure only", 95, 6, 60, 0, 97, 7, L"322150", L"322160", 0.0, 0, pszNone},
        {"Nerva 60 V, joint type 2", 95, 2, 60, 0, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"Nerva 60 V and Korsa 50 Plus S, butt joint", 97, 1, 60, 0, 97, 6},
        {"Nerva 60 V and Korsa Plus, butt joint: the Korsa rule alone", 99, 1, 60, 5, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
        {"no family", 7, 1, 60, 6, 97, 5, L"322150", L"322160", 0.0, 0, pszNone},
    };
    // All columns are set for each case, since the joint and the profiles are shared and a value
    // left out would carry over from the case before.
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        ConnectionType(c.lConnectionType);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Piece()->SetProfileType(c.lProfileType);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        Piece()->SetArticleNo(c.pszPiece);
        Joined()->SetArticleNo(c.pszConnected);
        // Alpha is given in degrees but stored in radians, and at the partner joint.
        Partner()->SetAlpha(c.dAlphaDeg * std::numbers::pi / 180.0);
        Joined()->SetProfileType(c.lConnectedType);
        EXPECT_EQ(SpringNames(), c.pszNames) << c.pszPins;
    }
}

TEST_F(SpringLoadedFacadeTest, TheConnectedWidthCountsWhereTheConnectedProfileIsNotMuchDeeper)
{
    {
        // The six names have to equal those the facade sets for the corner mullion below, or the
        // row is not found. The formulas fill M1 and M2 in tenths of a millimetre.
        CTarmexFacadeWorkingData row = FacadeRule(1, 41, 215, 6, 44, {L"SpringLoadedTCleat", L"TCleatType", L"-1", L"Rectangular", L"-1", L"alpha==0"}, 100,
                                                  {L"WidthConnProfile*10", L"Distance*10"});
        // Data2 belongs to Name2: where that name is "TCleatType", the row holds only for the
        // types listed.
        row.SetData2(L"115");
        AddRows({row});
    }
    ConnectionType(6);
    Joint()->SetTCleatType(115);
    Joined()->SetWidth(50.0);
    Piece()->SetDepth(50.0);
    Joined()->SetDepth(56.0);
    // Away from corner mullions the names need a first T-cleat measure above 0, which the empty facade
    // file does not give.
    CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
    Names(facade);
    EXPECT_EQ(facade.GetName1(), CString(L"-1")) << "TCleatMass1 is 0";
    ArticleFamily(L"Korsa50sEndTransom", L"322160");
    // As a corner mullion the bar gets its names without a T-cleat measure, so the empty facade
    // file no longer matters.
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(1);
    CTarmexSpringLoadedFacade facade1(Piece(), m_pWorking);
    // Macros are written as "M1,M2,M3 reference point". The joint at 1000 mm plus 17.5 mm gives
    // 1017.5, times 10 is 10175; without a third formula M3 is 0.
    const auto vct56 = Macros(facade1);
    EXPECT_EQ(vct56, (std::vector<std::string>{"0,10175,0 AOR"})) << "56 mm: no width; end transom: 17.5 mm on";
    // At 55 mm, exactly 5 mm deeper than the bar, the width of 50 mm still comes through as 500,
    // whereas the butt joint's "ConPr<Pr+5" no longer holds at exactly 5 mm.
    Joined()->SetDepth(55.0);
    CTarmexSpringLoadedFacade facade2(Piece(), m_pWorking);
    EXPECT_EQ(Macros(facade2), (std::vector<std::string>{"500,10175,0 AOR"}));
    // The names say just "TCleatType" for 111 as for 115, so the key itself still fits; it is the
    // row's Data2 that drops the row and leaves no macro.
    Joint()->SetTCleatType(111);
    CTarmexSpringLoadedFacade facade3(Piece(), m_pWorking);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|TCleatType|-1|Rectangular|-1|alpha==0");
    EXPECT_EQ(Macros(facade3), std::vector<std::string>{}) << "111 is not in the row's data";
}

TEST_F(SpringLoadedFacadeTest, AnEndTransomShiftsTheDistanceExceptForTCleatType111)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 215, 6, 44, {L"SpringLoadedTCleat", L"TCleatType", L"-1", L"Rectangular", L"-1", L"alpha==0"}, 100,
                                              {L"Distance*10", L"1"});
    // Both types are admitted, so the two macros can differ only by the shift.
    row.SetData2(L"111,114");
    AddRows({row});
    ConnectionType(6);
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    ArticleFamily(L"Korsa50sEndTransom", L"322160");
    // The joint lies at 1000 mm of a 3000 mm bar: a shift goes 17.5 mm toward the middle.
    for (const auto& [lType, pszMacro] : {std::pair{111L, "10000,1,0 AOR"}, std::pair{114L, "10175,1,0 AOR"}}) {
        Joint()->SetTCleatType(lType);
        CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
        EXPECT_EQ(Macros(facade), std::vector<std::string>{pszMacro}) << lType;
    }
}

TEST_F(SpringLoadedFacadeTest, ButtJointsCompareTheDepthsAndDistancesOutsideTheBarSetNothing)
{
    ConnectionType(1);
    Piece()->SetProfileType(6);
    Piece()->SetDepth(60.0);
    Joined()->SetDepth(65.0);
    // The comparison is strict: 65 is not less than 60 + 5, so the name gets the leading "!",
    // while 64.9 is less.
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|!ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    Joined()->SetDepth(64.9);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    Joint()->SetPosition(-0.5);
    // With a distance below 0 not even Name4 is set, unlike a refused connection type, which
    // leaves "Rectangular" there. A distance of 0.0 still lies on the bar.
    EXPECT_EQ(SpringNames(), "-1|-1|-1|-1|-1|-1");
    Joint()->SetPosition(0.0);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    ConnectionType(2);
    EXPECT_EQ(SpringNames(), "-1|-1|-1|Rectangular|-1|-1");
}

} // namespace
