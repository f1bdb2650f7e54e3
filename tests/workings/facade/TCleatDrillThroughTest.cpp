// The T-cleat through and two-sided drillings: the Korsa 50 Plus S through drilling's depth rule, the
// two-sided keys by system and T-cleat type, its mirrored second macros and its collision warning.

#include "TCleatDrillingTestSupport.h"
#include "workings/facade/TarmexTCleatDrillThrough.h"
#include "workings/facade/TarmexTCleatTwoSidedDrilling.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the two drillings by the key of six names they leave behind and, where rule rows are
// loaded, by the macros those rows yield. The base fixture supplies one post, one transom joint
// and a working of type 229. Each test changes the post, the transom, the joint or the machine,
// runs a drilling and compares strings. Without a matching row the key itself is the result, with
// "-1" for a name that was not set, so most tests need no rule rows.
class TCleatDrillThroughTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillThroughTest() : CTCleatDrillingTest(229)
    {
        // System 41, which the base fixture gives the post, is not in this list. Tests that never
        // call SetSystem run on it and expect the Korsa 50 Plus keys, so a change of the base
        // system would shift their results.
        SetSystems({{80, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}},
                    {70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {90, {L"Facade", L"Bf"}},
                    {9, {L"Facade"}}});
    }
    std::string ThroughNames()
    {
        // A new object for each call keeps names of an earlier run out of the next comparison. The
        // working is shared, and Names() clears its executed mark before it runs.
        CTarmexTCleatDrillThrough facade(Piece(), m_pWorking);
        return Names(facade);
    }
    std::string TwoSidedNames()
    {
        CTarmexTCleatTwoSidedDrilling facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

TEST_F(TCleatDrillThroughTest, ThroughDrillingOfMiddleTransomsNeedsTheDeepMachineOnDeepProfiles)
{
    SetSystem(80);
    // An article can belong to several families at once: 322150 is both a middle transom and of
    // drainage level 2, while 322160 starts as a middle transom only. The last step of the test
    // adds 322160 to level 2, which removes the difference in level between the two, and Name3
    // disappears together with Name1.
    ArticleFamily(L"Korsa50sMiddleTransom", L"322150");
    ArticleFamily(L"DrainageL2", L"322150");
    ArticleFamily(L"Korsa50sMiddleTransom", L"322160");
    Piece()->SetDepth(280.0);
    m_creator.SetMachineType(30342);
    EXPECT_EQ(ThroughNames(), "-1|-1|TCleatType|Rectangular|-1|-1");
    m_creator.SetMachineType(30343);
    EXPECT_EQ(ThroughNames(), "TCleatDrillThrough|-1|TCleatType|Rectangular|-1|-1");
    ArticleFamily(L"DrainageL2", L"322160");
    EXPECT_EQ(ThroughNames(), "-1|-1|-1|Rectangular|-1|-1") << "both of level 2";
}

// The through drilling's key: a Korsa 50 Plus S middle transom of drainage level 2 at a middle
// transom of another level, or a mullion at a transom, drilled through on the deep machine 30343 or
// where the bar is less than 250 mm deep; any other joint or system keys nothing.
TEST_F(TCleatDrillThroughTest, ThroughDrillingTable)
{
    // The short article numbers stand for roles, so a table row can pick a joint by two names. MT2
    // is a middle transom of level 2 and MT one without that level; MUL and TR are the mullion and
    // the transom. Both bars take their role from the article number alone, as the loop leaves
    // their use cases untouched.
    ArticleFamily(L"Korsa50sMiddleTransom", L"MT2");
    ArticleFamily(L"DrainageL2", L"MT2");
    ArticleFamily(L"Korsa50sMiddleTransom", L"MT");
    ArticleFamily(L"Korsa50sMullion", L"MUL");
    ArticleFamily(L"Korsa50sTransom", L"TR");
    const std::string strDrill = "TCleatDrillThrough|-1|TCleatType|Rectangular|-1|-1";
    // This key separates the two halves of the rule. The joint qualifies, so Name3 is TCleatType,
    // but machine and depth forbid the drilling, so Name1 stays -1. With strNothing the joint
    // itself does not qualify and Name3 is missing too. At 280 mm, machine 30343 gives strDrill
    // and 30342 gives strDepthOnly.
    const std::string strDepthOnly = "-1|-1|TCleatType|Rectangular|-1|-1";
    const std::string strNothing = "-1|-1|-1|Rectangular|-1|-1";
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        const wchar_t* pszPiece;
        const wchar_t* pszConnected;
        long lMachineType;
        double dDepth;
        std::string strNames;
    };
    const SCase aCases[] = {
        {"middle transoms, deep machine, deep bar", 80, L"MT2", L"MT", 30343, 280.0, strDrill},
        {"middle transoms, standard machine, deep bar", 80, L"MT2", L"MT", 30342, 280.0, strDepthOnly},
        {"middle transoms, standard machine, bar below 250", 80, L"MT2", L"MT", 30342, 249.9, strDrill},
        {"middle transoms, standard machine, bar of 250", 80, L"MT2", L"MT", 30342, 250.0, strDepthOnly},
        {"middle transom not of level 2", 80, L"MT", L"MT", 30343, 100.0, strNothing},
        {"both middle transoms of level 2", 80, L"MT2", L"MT2", 30343, 100.0, strNothing},
        {"mullion at a transom, deep machine, deep bar", 80, L"MUL", L"TR", 30343, 280.0, strDrill},
        {"mullion at a transom, standard machine, bar below 250", 80, L"MUL", L"TR", 30342, 249.9, strDrill},
        {"mullion at a transom, standard machine, bar of 250", 80, L"MUL", L"TR", 30342, 250.0, strDepthOnly},
        {"mullion at a middle transom", 80, L"MUL", L"MT", 30343, 100.0, strNothing},
        {"transom at a transom", 80, L"TR", L"TR", 30343, 100.0, strNothing},
        {"Korsa 60 Plus is no Korsa 50 Plus S", 70, L"MUL", L"TR", 30343, 100.0, strNothing},
    };
    for (const SCase& c : aCases) {
        // The bars and the machine live on from row to row, so each row writes all five inputs
        // before the run. An input left out here would carry the value of the row before.
        SetSystem(c.lSystem);
        Piece()->SetArticleNo(c.pszPiece);
        Joined()->SetArticleNo(c.pszConnected);
        m_creator.SetMachineType(c.lMachineType);
        Piece()->SetDepth(c.dDepth);
        EXPECT_EQ(ThroughNames(), c.strNames) << c.pszPins;
    }
    // The loop ends on system 70, whose key holds nothing but Rectangular, so this step shows
    // Name4 alone falling away. 1.4 rad is about 80 degrees, against 90 for a rectangular joint.
    Joint()->SetAngle(1.4);
    EXPECT_EQ(ThroughNames(), "-1|-1|-1|-1|-1|-1") << "a sloped joint is not rectangular";
}

TEST_F(TCleatDrillThroughTest, TwoSidedKeysByDepthAndType)
{
    Joint()->SetTCleatType(97);
    // For Korsa 50 Plus the depth class comes from the connected profile: the post stays at 100 mm
    // while the transom goes from 130.0 to 130.01 and the key changes from <=130 to >130. The
    // limit itself belongs to the lower class.
    Joined()->SetDepth(130.0);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe<=130|Rectangular|-1|-1");
    Joined()->SetDepth(130.01);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe>130|Rectangular|-1|-1");
    SetSystem(70);
    // Korsa 60 Plus measures the post instead, with a limit of 125. The transom is still 130.01 mm
    // deep here, so reading the wrong bar would give ProfDe>125.
    Piece()->SetDepth(125.0);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe<=125|Rectangular|-1|-1");

    SetSystem(90);
    Joint()->SetTCleatType(111);
    // Use case 44 makes the post a corner mullion. On the fire-rated system the profile type then
    // decides Name2: 476 leaves it at -1, 478 sets CornerMullion.
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(476);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|-1|-1|Rectangular|-1|-1") << "corner mullion 476: no Name2";
    Piece()->SetProfileType(478);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|CornerMullion|-1|Rectangular|-1|-1");
    // Type 115 is refused on this system. The run ends with all six names at -1, even Rectangular,
    // and with one message to the user, unlike a joint that merely finds no key.
    Joint()->SetTCleatType(115);
    EXPECT_EQ(TwoSidedNames(), "-1|-1|-1|-1|-1|-1");
    EXPECT_EQ(m_ui->GetMessages().size(), 1u) << "the fire-rating message";
}

// The two-sided drilling's key system family by system family and T-cleat type by T-cleat type.
TEST_F(TCleatDrillThroughTest, TwoSidedKeyTable)
{
    // The table also uses 9, 70, 80 and 90 from the constructor and 41 from the base fixture, so
    // this call must leave those registrations in place.
    SetSystems({{96, {L"Facade", L"Korsa_BF"}}});
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        long lType;
        long lTypeNr = 1;
        // Goes in as technical value 7 of the post. For types 115 to 117 a value of 0 allows the
        // drilling; the rows with 1 lose Name1 but keep TCleatType as Name2. Profile types 126 and
        // 127 have the same effect while this value is 0.
        long lKind7 = 0;
        long lProfileType = 0;
        // Depth of the post only. The transom keeps its 100 mm, so the Korsa 50 Plus row with type
        // 97 gets ProfDe<=130 whatever stands here, while the Korsa 60 Plus row with 125.5 reaches
        // ProfDe>125.
        double dDepth = 100.0;
        // The defaults describe the most frequent outcome, so a row that stops after the type
        // expects exactly this key. The fields are filled by position: a new one in the middle
        // would shift the values of the longer rows.
        const char* pszNames = "TCleatTwoSidedDrilling|TCleatType|-1|Rectangular|-1|-1";
    };
    const char* pszNone = "-1|-1|-1|Rectangular|-1|-1";
    const char* pszNoKeyWord = "-1|TCleatType|-1|Rectangular|-1|-1";
    const SCase aCases[] = {
        {"9", 9, 97, 1, 0, 0, 100.0, "TCleatTwoSidedDrilling|PrType0|TCleatType|Rectangular|-1|-1"},
        {"fire-rated, 111", 90, 111, 1, 0, 0, 100.0, "TCleatTwoSidedDrilling|-1|-1|Rectangular|-1|-1"},
        {"Korsa 50 Plus, 97", 41, 97, 1, 0, 0, 100.0, "TCleatTwoSidedDrilling|TCleatType|ProfDe<=130|Rectangular|-1|-1"},
        {"Korsa 50 Plus, 115, kind 7 of 0", 41, 115},
        {"Korsa 50 Plus, 116, kind 7 of 0", 41, 116},
        {"Korsa 50 Plus, 117, kind 7 of 0", 41, 117},
        {"Korsa 50 Plus, 115, kind 7 of 1", 41, 115, 1, 1, 0, 100.0, pszNoKeyWord},
        {"Korsa 50 Plus, 116, split mullion 126", 41, 116, 1, 0, 126, 100.0, pszNoKeyWord},
        {"Korsa 50 Plus, 117, split mullion 127", 41, 117, 1, 0, 127, 100.0, pszNoKeyWord},
        {"Korsa 50 Plus, 111", 41, 111, 1, 0, 0, 100.0, pszNone},
        {"Korsa 60 Plus, 97, deeper than 125", 70, 97, 1, 0, 0, 125.5, "TCleatTwoSidedDrilling|TCleatType|ProfDe>125|Rectangular|-1|-1"},
        {"Korsa 60 Plus, 115, kind 7 of 1", 70, 115, 1, 1},
        {"Korsa 60 Plus, 116, split mullion", 70, 116, 1, 0, 126, 100.0, pszNoKeyWord},
        {"Korsa 60 Plus, 114 of number 802517", 70, 114, 802517, 0, 0, 100.0, "TCleatTwoSidedDrilling|TVTypeNr|EPR1|Rectangular|-1|-1"},
        {"Korsa 60 Plus, 114 of another number", 70, 114, 1, 0, 0, 100.0, pszNone},
        {"Korsa 50 Plus S, no transom, 97", 80, 97, 1, 0, 0, 100.0, "TCleatTwoSidedDrilling|!ConnTransom|TCleatType|Rectangular|-1|-1"},
        {"Korsa 50 Plus S, 111", 80, 111, 1, 0, 0, 100.0, pszNone},
        {"Korsa 50 Plus S, 122", 80, 122, 1, 0, 0, 100.0, pszNone},
        {"Korsa 50 Plus S, 123", 80, 123, 1, 0, 0, 100.0, pszNone},
        {"Korsa fire-rated", 96, 97, 1, 0, 0, 100.0, "TCleatTwoSidedDrilling|-1|TCleatType|Rectangular|-1|-1"},
        {"no family", 7, 97, 1, 0, 0, 100.0, pszNone},
    };
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        // Written for each row, also when it is 0, because a 1 from the row before would otherwise
        // suppress the key word of the next one.
        TechValue(7, c.lKind7);
        Piece()->SetProfileType(c.lProfileType);
        Piece()->SetDepth(c.dDepth);
        EXPECT_EQ(TwoSidedNames(), c.pszNames) << c.pszPins;
    }
}

TEST_F(TCleatDrillThroughTest, System9YieldsTheMirrorOfEveryRowAndNoWarning)
{
    // The rule row's names must equal the key of a system 9 post with profile type 0, and Data3
    // lists the T-cleat type its third name stands for. Distance resolves to the joint's 1000 mm
    // and the fixed 1 is passed on, which gives "1000,1,0". The mirror repeats these masses and
    // turns AOR into AOL.
    CTarmexFacadeWorkingData row = FacadeRule(1, 9, 229, 8, 60, {L"TCleatTwoSidedDrilling", L"PrType0", L"TCleatType", L"Rectangular", L"-1", L"-1"}, 100, {L"Distance", L"1"});
    row.SetData3(L"115");
    AddRows({row});
    SetSystem(9);
    Joint()->SetTCleatType(115);
    // A second working with use case 121 at the same joint is what brings up the collision warning
    // on system 41, as the last test shows. On system 9 it must stay silent.
    m_bar.Working(2, 207, 4, 0);
    Piece()->GetWorkingCollection()[1]->SetPbzUseCase(121);
    CTarmexTCleatTwoSidedDrilling facade(Piece(), m_pWorking);
    EXPECT_EQ(Macros(facade), (std::vector<std::string>{"1000,1,0 AOR", "1000,1,0 AOL"}));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// Whether a row yields its macro alone or the macro and its left/right mirror, decided in order: system 9
// always; a corner mullion never; Korsa 50 Plus for the two-sided types; Korsa 60 Plus for those and the
// type number 802517; otherwise only the Korsa BF and Bf systems. Every row keys a rule row of its own, so
// the count is the mirror rule's alone.
TEST_F(TCleatDrillThroughTest, MirroredSecondMacroBySystemFamilyAndTCleatType)
{
    SetSystems({{96, {L"Facade", L"Korsa_BF"}}});
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        long lType;
        long lTypeNr;
        long lUseCase;
        long lProfileType;
        // The key the drilling is expected to form for the row's inputs. It becomes a rule row, so
        // a wrong name here shows up as no macros at all rather than as a wrong mirror.
        std::array<const wchar_t*, 6> aNames;
        size_t nMacros;
    };
    const wchar_t* pszKey = L"TCleatTwoSidedDrilling";
    const wchar_t* pszType = L"TCleatType";
    const wchar_t* pszRect = L"Rectangular";
    const SCase aCases[] = {
        {"9, corner mullion", 9, 97, 1, 44, 478, {pszKey, L"PrType478", pszType, pszRect, L"-1", L"-1"}, 2},
        {"Korsa 50 Plus, 97", 41, 97, 1, 60, 0, {pszKey, pszType, L"ProfDe<=130", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 50 Plus, 115", 41, 115, 1, 60, 0, {pszKey, pszType, L"-1", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 50 Plus, 116", 41, 116, 1, 60, 0, {pszKey, pszType, L"-1", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 50 Plus, 117", 41, 117, 1, 60, 0, {pszKey, pszType, L"-1", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 50 Plus, 97, corner mullion", 41, 97, 1, 44, 478, {pszKey, pszType, L"ProfDe<=130", pszRect, L"-1", L"-1"}, 1},
        {"Korsa 60 Plus, 97", 70, 97, 1, 60, 0, {pszKey, pszType, L"ProfDe<=125", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 60 Plus, 116", 70, 116, 1, 60, 0, {pszKey, pszType, L"-1", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 60 Plus, 114 of number 802517", 70, 114, 802517, 60, 0, {pszKey, L"TVTypeNr", L"EPR1", pszRect, L"-1", L"-1"}, 2},
        {"Korsa 60 Plus, 802517, corner mullion", 70, 114, 802517, 44, 478, {pszKey, L"TVTypeNr", L"EPR1", pszRect, L"-1", L"-1"}, 1},
        {"Korsa 50 Plus S, 97", 80, 97, 1, 60, 0, {pszKey, L"!ConnTransom", pszType, pszRect, L"-1", L"-1"}, 1},
        {"Korsa 50 Plus S, 115", 80, 115, 1, 60, 0, {pszKey, L"!ConnTransom", pszType, pszRect, L"-1", L"-1"}, 1},
        {"Korsa 50 Plus S, 117", 80, 117, 1, 60, 0, {pszKey, L"!ConnTransom", pszType, pszRect, L"-1", L"-1"}, 1},
        {"Korsa 50 Plus S, 118", 80, 118, 1, 60, 0, {pszKey, L"!ConnTransom", pszType, pszRect, L"-1", L"-1"}, 1},
        {"Korsa 50 Plus S, 802517", 80, 114, 802517, 60, 0, {pszKey, L"!ConnTransom", pszType, pszRect, L"-1", L"-1"}, 1},
        {"Korsa BF, 97", 96, 97, 1, 60, 0, {pszKey, L"-1", pszType, pszRect, L"-1", L"-1"}, 2},
        {"Korsa BF, 118", 96, 118, 1, 60, 0, {pszKey, L"-1", pszType, pszRect, L"-1", L"-1"}, 2},
        {"Bf, 111", 90, 111, 1, 60, 0, {pszKey, L"-1", L"-1", pszRect, L"-1", L"-1"}, 2},
        {"Bf, 111, corner mullion", 90, 111, 1, 44, 478, {pszKey, L"CornerMullion", L"-1", pszRect, L"-1", L"-1"}, 1},
    };
    // One rule row per key: cases that share a key (the types a row's data lists) share its row.
    std::vector<CTarmexFacadeWorkingData> vctRows;
    // Rows with the same system, use case and names may enter only once. Types 115, 116 and 117 of
    // system 41 share one key; three equal rule rows could all match and raise the macro count,
    // hiding what the mirror rule did. The 19 cases come down to 12 rule rows this way.
    std::set<std::wstring> setKeys;
    long lCurrentNr = 1;
    for (const SCase& c : aCases) {
        std::wstring strKey = std::to_wstring(c.lSystem) + L"/" + std::to_wstring(c.lUseCase);
        for (const wchar_t* pszName : c.aNames)
            strKey += std::wstring(L"/") + pszName;
        if (!setKeys.insert(strKey).second)
            continue;
        CTarmexFacadeWorkingData row = FacadeRule(lCurrentNr++, c.lSystem, 229, 8, c.lUseCase, c.aNames, 100, {L"Distance", L"1"});
        // TCleatType is the second name in the rows of systems 41 and 70 and the third in those of
        // 9, 80 and 96. Both data fields therefore list the types, so one way of building rows
        // serves either position.
        row.SetData2(L"97 111 114 115 116 117 118");
        row.SetData3(L"97 111 114 115 116 117 118");
        vctRows.push_back(row);
    }
    AddRows(vctRows);
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Piece()->SetProfileType(c.lProfileType);
        CTarmexTCleatTwoSidedDrilling facade(Piece(), m_pWorking);
        const std::vector<std::string> vctMacros = Macros(facade);
        // This has to be an ASSERT, since the lines below index two macros. A wrong count ends the
        // whole test, so later rows go unchecked until it is right. Names() in the message runs
        // only on failure and shows the key that found too few or too many rows.
        ASSERT_EQ(vctMacros.size(), c.nMacros) << c.pszPins << ": " << Names(facade);
        if (c.nMacros == 2) {
            const std::string& strFirst = vctMacros[0];
            const std::string& strSecond = vctMacros[1];
            // Only the last letter of the reference point may differ. "1000,1,0 AOR" and "1000,1,0
            // AOL" both shorten to "1000,1,0 AO", which proves that masses and the rest of the
            // point are equal.
            EXPECT_EQ(strFirst.substr(0, strFirst.size() - 1), strSecond.substr(0, strSecond.size() - 1)) << c.pszPins;
            EXPECT_NE(strFirst.back(), strSecond.back()) << c.pszPins << ": the second is the first mirrored left to right";
        }
    }
}

TEST_F(TCleatDrillThroughTest, AnotherTCleatWorkingAtTheJointIsReportedOncePerJob)
{
    Joint()->SetTCleatType(97);
    m_bar.Working(2, 207, 4, 0);
    CPbzWorking* pOther = Piece()->GetWorkingCollection()[1];
    // The roles are set apart first: the working being run has 121 and the other one 120, so no
    // collision exists. Changing only the other one to 121 then creates it.
    pOther->SetPbzUseCase(120);
    m_pWorking->SetPbzUseCase(121);
    TwoSidedNames();
    EXPECT_TRUE(m_ui->GetMessages().empty()) << "its own use case does not count; 120 is no T-cleat";
    pOther->SetPbzUseCase(121);
    TwoSidedNames();
    // The second run meets the same collision and must add no message. The count of 1 depends on
    // the base fixture resetting the once-only messages before each test.
    TwoSidedNames();
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    // The text must name the place of the collision, the joint's 1000 mm printed with six
    // decimals.
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"1000.000000"), -1);
}

} // namespace
