// The T-cleat top and two-level drillings: the slope variables and the keys of the Korsa Plus systems.

#include "TCleatDrillingTestSupport.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/facade/TarmexTCleat2Level.h"
#include "workings/facade/TarmexTCleatDrillingTop.h"

#include <numbers>

namespace {

// The angle of a rectangular joint in radians; slopes are written as an offset from it.
constexpr double s_dRight = std::numbers::pi / 2.0;

// Runs the top drilling and the two-level drilling on the same post, joint and working. The class
// that is constructed decides which drilling is tested, which is why the two-level runs can share
// the working of type 220. Apart from the slope test, which loads rule rows and checks masses, the
// tests read the key left when no row matches.
class TCleatDrillingTopTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillingTopTest() : CTCleatDrillingTest(220)
    {
        SetSystems({{127, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}}, {80, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}}});
    }
    std::string TopNames()
    {
        CTarmexTCleatDrillingTop facade(Piece(), m_pWorking);
        return Names(facade);
    }
    std::string TwoLevelNames()
    {
        CTarmexTCleat2Level facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

TEST_F(TCleatDrillingTopTest, TheSlopeGivesDistanceVAndM2Angle)
{
    // The two rows differ only in Name3, Rectangular against variable, and have the same mass
    // formulas. One of them fits whether or not the joint counts as sloped, so the masses show the
    // slope variables alone. The factor 100 keeps two decimals in masses that are printed as whole
    // numbers.
    AddRows({FacadeRule(1, 41, 220, 8, 60, {L"TCleatDrillTop", L"Mullion", L"Rectangular", L"-1", L"-1", L"-1"}, 100,
                        {L"DistanceV*100", L"M2Angle*100", L"Distance"}),
             FacadeRule(2, 41, 220, 8, 60, {L"TCleatDrillTop", L"Mullion", L"variable", L"-1", L"-1", L"-1"}, 100,
                        {L"DistanceV*100", L"M2Angle*100", L"Distance"})});
    // So small a deviation must leave no trace in the masses. The formulas would give about
    // -0.00094 for DistanceV and 0.0029 degrees for M2Angle, which even after the factor 100 are
    // less than 1.
    Joint()->SetAngle(s_dRight + 0.00005);
    CTarmexTCleatDrillingTop top(Piece(), m_pWorking);
    EXPECT_EQ(Macros(top), (std::vector<std::string>{"0,0,1000 AOR"}));
    // Past the right angle the tangent is negative, and so is DistanceV, while M2Angle is an
    // absolute value. Scaled by 100 they are about -330.9 and 998.1; the expected -330 shows that
    // the fraction is cut off and not rounded.
    Joint()->SetAngle(1.745);
    CTarmexTCleatDrillingTop sloped(Piece(), m_pWorking);
    // 18.8 / tan(1.745) = -3.309..., |pi/2 - 1.745| in degrees = 9.98...
    EXPECT_EQ(Macros(sloped), (std::vector<std::string>{"-330,998,1000 AOR"}));
    EXPECT_EQ(TwoLevelNames(), "-1|-1|VariableUp|-1|-1|-1");
}

TEST_F(TCleatDrillingTopTest, TopDrillingKeysOfKorsaPlus)
{
    Joined()->SetProfileType(6);
    EXPECT_EQ(TopNames(), "-1|-1|-1|-1|-1|-1") << "connected profile type 6: no names at all";
    // Type 531 takes away the key word on Korsa 50 Plus but leaves Mullion and Rectangular. The
    // key table has the counterpart: on system 71, another Korsa Plus, 531 does not stop the
    // drilling.
    Joined()->SetProfileType(531);
    EXPECT_EQ(TopNames(), "-1|Mullion|Rectangular|-1|-1|-1") << "Korsa 50 Plus, no alpha, 531: no Name1";
    Joined()->SetProfileType(530);
    // With connected type 530 the type and its rotation enter the key as Name4 and Name5, so rule
    // rows can differ by how the transom profile is turned.
    Joined()->SetProfileRotation(PBZ::eRot3);
    EXPECT_EQ(TopNames(), "TCleatDrillTop|Mullion|Rectangular|ConnPrType530|ConnPrRot3|-1");
    // Drainage level 2 of the connected article only removes Name1. The names already formed from
    // type and rotation stay.
    ArticleFamily(L"DrainageL2", L"322160");
    EXPECT_EQ(TopNames(), "-1|Mullion|Rectangular|ConnPrType530|ConnPrRot3|-1");
}

// Whether the top drilling keys its word, and its further names: by the partner's alpha, the
// drainage level of the connected profile, the profiles linked at the joint's side, the deep machine
// and the connected profile types, family by family.
TEST_F(TCleatDrillingTopTest, TopDrillingKeyTable)
{
    // System 71 belongs to KorsaPlus without a narrower family and so shows the general Korsa Plus
    // rule beside 41, 70 and 80. System 7, used by the last row, is left out on purpose of the
    // table: it has no family here.
    SetSystems({{70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                {71, {L"Facade", L"KorsaPlus"}},
                {95, {L"Facade", L"Nerva60V"}},
                {9, {L"Facade"}},
                {232, {L"Facade"}}});
    ArticleFamily(L"DrainageL2", L"L2");
    ArticleFamily(L"Korsa50sMiddleTransom", L"MT");
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        // Alpha of the transom's own end of the joint, in degrees. Positive rows are the rising
        // ones, negative the falling ones, and 0 leads to the rules by machine, depth and profile
        // type. At 5 degrees systems 41 and 70 drill and 71 does not; at -5 degrees 71 drills as
        // well.
        double dAlphaDeg = 0.0;
        const wchar_t* pszConnected = L"322160";
        // Use case of the extra profile at the joint's side. In the falling rows 167 prevents the
        // drilling, while 44 and the neutral 0 do not.
        long lLinkedUseCase = 0;
        long lMachineType = 30342;
        // Counts together with the machine type on Korsa 50 Plus S: machine 30342 drills at 249.9
        // mm but not at 250.0, and 30343 drills even at 280.
        double dDepth = 100.0;
        long lConnectedType = 0;
        // Type of the post, not of the transom. It matters in two ways: 84, 126 and 127 can change
        // Name2, and on system 71 a post of type 6 is not drilled at a level 2 transom, while type
        // 5 is.
        long lProfileType = 0;
        long lUseCase = 60;
        // The post's article matters on two systems. MT changes Name2 on Korsa 50 Plus S but not
        // on Korsa 50 Plus, and on system 232 a number that begins with 0 adds V8 as Name5.
        const wchar_t* pszPiece = L"322150";
        const char* pszNames = "TCleatDrillTop|Mullion|Rectangular|-1|-1|-1";
    };
    // A refused drilling still leaves Mullion and Rectangular, so these rows test the decision
    // about Name1 and not the other names.
    const char* pszNone = "-1|Mullion|Rectangular|-1|-1|-1";
    const SCase aCases[] = {
        {"rising, Korsa 50 Plus", 41, 5.0},
        {"rising, Korsa 60 Plus", 70, 5.0},
        {"rising, another Korsa Plus", 71, 5.0, L"322160", 0, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"rising, connected level 2", 41, 5.0, L"L2", 0, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"falling, nothing linked", 71, -5.0},
        {"falling, linked 167", 71, -5.0, L"322160", 167, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"falling, Korsa 50 Plus, linked 167", 41, -5.0, L"322160", 167, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"falling, linked 44", 71, -5.0, L"322160", 44},
        {"falling, connected level 2", 71, -5.0, L"L2", 0, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus S, deep machine, deep bar", 80, 0.0, L"322160", 0, 30343, 280.0},
        {"no alpha, Korsa 50 Plus S, standard machine, deep bar", 80, 0.0, L"322160", 0, 30342, 280.0, 0, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus S, standard machine, bar below 250", 80, 0.0, L"322160", 0, 30342, 249.9},
        {"no alpha, Korsa 50 Plus S, standard machine, bar of 250", 80, 0.0, L"322160", 0, 30342, 250.0, 0, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus S, connected level 2", 80, 0.0, L"L2", 0, 30343, 100.0, 0, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 0", 41},
        {"no alpha, Korsa 50 Plus, connected level 2", 41, 0.0, L"L2", 0, 30342, 100.0, 0, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 449", 41, 0.0, L"322160", 0, 30342, 100.0, 449, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 450", 41, 0.0, L"322160", 0, 30342, 100.0, 450, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 451", 41, 0.0, L"322160", 0, 30342, 100.0, 451, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 1154", 41, 0.0, L"322160", 0, 30342, 100.0, 1154, 0, 60, L"322150", pszNone},
        {"no alpha, Korsa 50 Plus, connected 452", 41, 0.0, L"322160", 0, 30342, 100.0, 452},
        {"no alpha, another Korsa Plus, connected 531", 71, 0.0, L"322160", 0, 30342, 100.0, 531},
        {"no alpha, another Korsa Plus, connected 449", 71, 0.0, L"322160", 0, 30342, 100.0, 449, 0, 60, L"322150", pszNone},
        {"no alpha, another Korsa Plus, connected 450", 71, 0.0, L"322160", 0, 30342, 100.0, 450, 0, 60, L"322150", pszNone},
        {"no alpha, another Korsa Plus, connected 451", 71, 0.0, L"322160", 0, 30342, 100.0, 451, 0, 60, L"322150", pszNone},
        {"no alpha, another Korsa Plus, level 2 at a bar of type 6", 71, 0.0, L"L2", 0, 30342, 100.0, 0, 6, 60, L"322150", pszNone},
        {"no alpha, another Korsa Plus, level 2 at a bar of type 5", 71, 0.0, L"L2", 0, 30342, 100.0, 0, 5},
        {"no alpha, another Korsa Plus, bar of type 6", 71, 0.0, L"322160", 0, 30342, 100.0, 0, 6},
        {"corner mullion 84", 41, 0.0, L"322160", 0, 30342, 100.0, 0, 84, 44, L"322150", "TCleatDrillTop|PrType84|Rectangular|-1|-1|-1"},
        {"split mullion 126", 41, 0.0, L"322160", 0, 30342, 100.0, 0, 126, 60, L"322150", "TCleatDrillTop|SplitMullionWithBar|Rectangular|-1|-1|-1"},
        {"split mullion 127, Korsa 50 Plus S", 80, 0.0, L"322160", 0, 30343, 100.0, 0, 127, 60, L"322150", "TCleatDrillTop|SplitMullionWithoutBar|Rectangular|-1|-1|-1"},
        {"split mullion outside Korsa 50", 71, 0.0, L"322160", 0, 30342, 100.0, 0, 126},
        {"middle transom, Korsa 50 Plus S", 80, 0.0, L"322160", 0, 30343, 100.0, 0, 0, 60, L"MT", "TCleatDrillTop|Korsa50sMiddleTransom|Rectangular|-1|-1|-1"},
        {"middle transom, Korsa 50 Plus", 41, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 60, L"MT"},
        {"9", 9, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 60, L"322150", "TCleatDrillTop|-1|Rectangular|-1|-1|-1"},
        {"232, article from 0", 232, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 60, L"0322150", "TCleatDrillTop|-1|Rectangular|-1|V8|-1"},
        {"Nerva 60 V, use case 40", 95, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 40, L"322150", "TCleatDrillTop|-1|Rectangular|-1|-1|-1"},
        {"Nerva 60 V, use case 41", 95, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 41, L"322150", "-1|-1|Rectangular|-1|-1|-1"},
        {"no family", 7, 0.0, L"322160", 0, 30342, 100.0, 0, 0, 40, L"322150", "-1|-1|-1|-1|-1|-1"},
    };
    // Made once, before the loop, so the extra profile is linked in all rows, also where the label
    // says nothing is linked; its use case 0 is then what makes it count for nothing.
    CPbzWorkPiece* pLinked = LinkedProfile();
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        // Set on the partner connection, since the drilling takes the slope direction from the
        // transom's side of the joint, while the joint's own angle stays rectangular throughout
        // the table.
        Partner()->SetAlpha(c.dAlphaDeg * std::numbers::pi / 180.0);
        Joined()->SetArticleNo(c.pszConnected);
        pLinked->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lLinkedUseCase));
        m_creator.SetMachineType(c.lMachineType);
        Piece()->SetDepth(c.dDepth);
        Joined()->SetProfileType(c.lConnectedType);
        Piece()->SetProfileType(c.lProfileType);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Piece()->SetArticleNo(c.pszPiece);
        EXPECT_EQ(TopNames(), c.pszNames) << c.pszPins;
    }
    // The steps from here on use what the last row left: system 7, alpha 0 and use case 40. The 40
    // is needed two lines below, because system 95 forms its key word with 40 and not with 41.
    Joint()->SetAngle(1.4);
    EXPECT_EQ(TopNames(), "-1|-1|-1|-1|-1|-1") << "no family, sloped";
    SetSystem(95);
    EXPECT_EQ(TopNames(), "TCleatDrillTop|-1|-1|-1|-1|-1") << "Nerva 60 V, sloped: no Rectangular";
    // On Korsa Plus a sloped joint gets the word variable as Name3, whereas system 95 just loses
    // Rectangular. Rule rows for slopes therefore need a different Name3 in the two families.
    SetSystem(71);
    EXPECT_EQ(TopNames(), "TCleatDrillTop|Mullion|variable|-1|-1|-1");
}

// The two-level drilling's key: the Korsa Plus systems drill where the bar drains higher than the
// connected profile of drainage level 2, with their own names by system; other systems only when
// fire-rated.
TEST_F(TCleatDrillingTopTest, TwoLevelKeyTable)
{
    // 71, 129, 144 and 176 are registered with the same families, yet their rules differ by system
    // number: 129 drills a post of type 0 at level 2, while 71 needs type 6. System 98 adds the
    // fire-rated family to Korsa Plus, which lets it drill at connected type 6, where 71 does not.
    SetSystems({{129, {L"Facade", L"KorsaPlus"}},
                {144, {L"Facade", L"KorsaPlus"}},
                {176, {L"Facade", L"KorsaPlus"}},
                {71, {L"Facade", L"KorsaPlus"}},
                {96, {L"Facade", L"Korsa_BF"}},
                {98, {L"Facade", L"KorsaPlus", L"Korsa_BF"}}});
    // The three articles separate two properties of the connected profile: L2 has drainage level 2
    // only, TR is a transom only, and L2TR is both. On system 80 L2TR leads to the key with
    // ConnTrKorsa50s, and TR to no key even on the deep machine.
    ArticleFamily(L"DrainageL2", L"L2");
    ArticleFamily(L"DrainageL2", L"L2TR");
    ArticleFamily(L"Korsa50sTransom", L"L2TR");
    ArticleFamily(L"Korsa50sTransom", L"TR");
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        const wchar_t* pszConnected = L"L2";
        // 21 means the post has level 2 and the connected profile level 1, so the post drains
        // higher and the drilling is allowed. The Korsa Plus rows with 22 or 12 lose Name1. The
        // fire-rated system 96 drills even at 12. Both levels must be single digits for the split
        // to work.
        long lLevels = 21; // piece level * 10 + connected level
        long lProfileType = 0;
        long lUseCase = 60;
        // For corner mullion type 85 a missing slope is itself part of the key: 0 adds alpha==0 as
        // Name4, and 5 degrees leaves it at -1.
        double dAlphaDeg = 0.0;
        long lMachineType = 30342;
        double dDepth = 100.0;
        long lConnectedType = 0;
        const char* pszNames = "TCleat2Level|-1|Rectangular|-1|-1|-1";
    };
    const char* pszNone = "-1|-1|Rectangular|-1|-1|-1";
    const SCase aCases[] = {
        {"127, higher", 127},
        {"129, higher", 129},
        {"144, higher", 144},
        {"176, higher", 176},
        {"127, same level", 127, L"L2", 22, 0, 60, 0.0, 30342, 100.0, 0, pszNone},
        {"127, lower", 127, L"L2", 12, 0, 60, 0.0, 30342, 100.0, 0, pszNone},
        {"127, corner mullion 84", 127, L"L2", 21, 84, 44, 0.0, 30342, 100.0, 0, "TCleat2Level|PrType84|Rectangular|-1|-1|-1"},
        {"127, corner mullion 85 without alpha", 127, L"L2", 21, 85, 44, 0.0, 30342, 100.0, 0, "TCleat2Level|PrType85|Rectangular|alpha==0|-1|-1"},
        {"127, corner mullion 85 with alpha", 127, L"L2", 21, 85, 44, 5.0, 30342, 100.0, 0, "TCleat2Level|PrType85|Rectangular|-1|-1|-1"},
        {"127, connected transom", 127, L"L2TR", 21, 0, 60, 0.0, 30342, 100.0, 0, "TCleat2Level|-1|Rectangular|-1|ConnTrKorsa50s|-1"},
        {"Korsa 50 Plus S transom, deep machine, deep bar", 80, L"L2TR", 21, 0, 60, 0.0, 30343, 280.0, 0, "TCleat2Level|ConnTrKorsa50s|Rectangular|-1|-1|-1"},
        {"Korsa 50 Plus S transom, standard machine, deep bar", 80, L"L2TR", 21, 0, 60, 0.0, 30342, 280.0, 0, "-1|ConnTrKorsa50s|Rectangular|-1|-1|-1"},
        {"Korsa 50 Plus S transom, standard machine, bar below 250", 80, L"L2TR", 21, 0, 60, 0.0, 30342, 249.9, 0, "TCleat2Level|ConnTrKorsa50s|Rectangular|-1|-1|-1"},
        {"Korsa 50 Plus S transom, standard machine, bar of 250", 80, L"L2TR", 21, 0, 60, 0.0, 30342, 250.0, 0, "-1|ConnTrKorsa50s|Rectangular|-1|-1|-1"},
        {"Korsa 50 Plus S transom, same level", 80, L"L2TR", 22, 0, 60, 0.0, 30343, 100.0, 0, "-1|ConnTrKorsa50s|Rectangular|-1|-1|-1"},
        {"Korsa 50 Plus S transom not of level 2, bar of type 6", 80, L"TR", 21, 6, 60, 0.0, 30343, 100.0, 0, pszNone},
        {"Korsa 50 Plus S, level 2, bar of type 6", 80, L"L2", 21, 6},
        {"Korsa Plus, level 2, bar of type 6", 71, L"L2", 21, 6},
        {"Korsa Plus, level 2, bar of type 5", 71, L"L2", 21, 5, 60, 0.0, 30342, 100.0, 0, pszNone},
        {"Korsa Plus, not level 2, bar of type 6", 71, L"TR", 21, 6, 60, 0.0, 30342, 100.0, 0, pszNone},
        {"Korsa Plus, level 2, bar of type 6, same level", 71, L"L2", 22, 6, 60, 0.0, 30342, 100.0, 0, pszNone},
        {"Korsa Plus at connected type 6", 71, L"L2", 21, 6, 60, 0.0, 30342, 100.0, 6, pszNone},
        {"Korsa Plus fire-rated at connected type 6", 98, L"L2", 21, 6, 60, 0.0, 30342, 100.0, 6},
        {"Korsa fire-rated", 96, L"322160", 12},
        {"no family", 7, L"L2", 21, 6, 60, 0.0, 30342, 100.0, 0, pszNone},
    };
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        Joined()->SetArticleNo(c.pszConnected);
        CPbzSystemData::SArticleValues values;
        // The tens digit belongs to the post and the units digit to the connected profile: 21 / 10
        // is 2 and 21 % 10 is 1.
        values.lDrainageLevel = c.lLevels / 10;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", values);
        values.lDrainageLevel = c.lLevels % 10;
        // Levels are stored by article number, so the connected article must not be 322150; this
        // second write would then replace the level of the post.
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(c.pszConnected, values);
        Piece()->SetProfileType(c.lProfileType);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Partner()->SetAlpha(c.dAlphaDeg * std::numbers::pi / 180.0);
        m_creator.SetMachineType(c.lMachineType);
        Piece()->SetDepth(c.dDepth);
        Joined()->SetProfileType(c.lConnectedType);
        EXPECT_EQ(TwoLevelNames(), c.pszNames) << c.pszPins;
    }
    // Name3 is formed without any Korsa family: an angle above the right angle gives VariableUp,
    // one below it VariableDown. The top drilling differs here, as it leaves all names at -1 on
    // system 7.
    SetSystem(7);
    Joint()->SetAngle(s_dRight + 0.2);
    EXPECT_EQ(TwoLevelNames(), "-1|-1|VariableUp|-1|-1|-1");
    Joint()->SetAngle(s_dRight - 0.2);
    EXPECT_EQ(TwoLevelNames(), "-1|-1|VariableDown|-1|-1|-1");
}

TEST_F(TCleatDrillingTopTest, TwoLevelKeysOfKorsaPlus)
{
    SetSystem(80);
    ArticleFamily(L"DrainageL2", L"322160");
    ArticleFamily(L"Korsa50sTransom", L"322160");
    // Only the post's article gets a level here. The key word that appears on machine 30343 shows
    // that the transom, left without a value, counts as the lower one.
    CPbzSystemData::SArticleValues values;
    values.lDrainageLevel = 2;
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", values);
    // 260 mm is above the 250 mm limit, so the machine type alone decides between the two expected
    // keys.
    Piece()->SetDepth(260.0);
    m_creator.SetMachineType(30342);
    EXPECT_EQ(TwoLevelNames(), "-1|ConnTrKorsa50s|Rectangular|-1|-1|-1");
    m_creator.SetMachineType(30343);
    EXPECT_EQ(TwoLevelNames(), "TCleat2Level|ConnTrKorsa50s|Rectangular|-1|-1|-1");

    // A falling corner mullion on side 5 with its partner on side 2.
    SetSystem(127);
    // A bar of its own is needed because the fixture's joint sits on side 4. The article families
    // registered above still apply to it, as they go by article number, and 322160 is therefore of
    // level 2 here too.
    CTestBarBuilder bar(44, 3000.0, L"322150", 127);
    bar.Piece()->SetProfileType(84);
    bar.Joint(5, 8, 1000.0, 61, 0, 0, s_dRight - 0.2).Working(2, 221, 5, 0);
    bar.GetJoined(0)->SetArticleNo(L"322160");
    // Moving the partner to the end side must be done before the run. Together with side 5 of the
    // mullion it is the arrangement for which Name4 is expected to be Rechts.
    bar.GetJoint(0)->GetPartnerConnection()->SetConnectionSide(&bar.GetJoined(0)->EnsureConnectionSide(PBZ::eSideEnd));
    CTarmexTCleat2Level facade;
    CTVector<CTarmexMacro> vct;
    // Names() cannot be used, since it runs the fixture's own post and working. This drilling is
    // built without arguments and gets its bar and working from Go() alone, so the names are read
    // from it directly.
    facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
    EXPECT_EQ(facade.GetName2(), CString(L"PrType84"));
    EXPECT_EQ(facade.GetName3(), CString(L"VariableDown"));
    EXPECT_EQ(facade.GetName4(), CString(L"Rechts"));
}

} // namespace
