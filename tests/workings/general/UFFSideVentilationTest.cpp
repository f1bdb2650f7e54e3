// Unitised-facade side ventilation: two openings per segment between neighbouring joints, each keyed
// by its segment code; other systems ask once for the face.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/UFFSideVentilation/TarmexUFFSideVentilation.h"

namespace {

// Keeps one rule row per opening type, so the macro number in a result tells whether an opening
// was asked for as a segment's start or its end.
class UFFSideVentilationTest : public LayoutWorkingsTest
{
protected:
    // The types come in pairs: 1 and 2 for the first segment, 3 and 4 for a middle one, 5 and 6
    // for the last, 7 and 8 for an only one. The odd type of a pair is the opening at the start.
    UFFSideVentilationTest()
    {
        // Macro 642 for the openings at a segment's start, 701 for those at its end.
        for (long lType = 1; lType <= 8; ++lType)
            AddRule({.lWorkID = 111, .lType = lType, .lUseCaseID = 400, .lSystem = 42}, lType % 2 ? 642 : 701, L"AOR");
    }
    // The list is taken by value, so a test can pass in earlier macros and reuse its own copy
    // afterwards.
    std::vector<SPlaced> Run(CTestBarBuilder& bar, CTVector<CTarmexMacro> vctResult = {})
    {
        Join(bar);
        // Assigned afresh in each run, so a second bar in the same test does not start from the
        // working of the first.
        m_working = General(111);
        CTarmexUFFSideVentilation(bar.Piece()).Go(vctResult, &m_working);
        return Placed(vctResult);
    }
    CPbzWorking m_working;
};

} // namespace

TEST_F(UFFSideVentilationTest, EachSegmentGetsAnOpeningEightyInsideEitherEnd)
{
    // The openings stand at 0 + 80, 1000 - 80 = 920 and 1000 + 80 = 1080 mm; the last is 80 mm
    // from the end at 2500.
    CTestBarBuilder bar(400, 2500.0, L"UFF425", 42);
    bar.Joint(4, 8, 0.0, 60).Joint(4, 8, 1000.0, 60).Joint(4, 8, 2500.0, 60);
    // Side 4: R and L exchanged; the last opening measured from the bar's end.
    EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, 800, L"AOL"}, {701, 9200, L"AOL"}, {642, 10800, L"AOL"},
                                              {701, 800, L"EOL"}}));
}

TEST_F(UFFSideVentilationTest, TheOnlySegmentAsksTypesSevenAndEight)
{
    AddRule({.lWorkID = 111, .lType = 7, .lUseCaseID = 400, .lSystem = 42}, 642, L"AOU"); // a second row of type 7
    CTestBarBuilder bar(400, 1200.0, L"UFF425", 42);
    bar.Joint(6, 8, 0.0, 60).Joint(6, 8, 1200.0, 60);
    // Both rows of type 7 place a macro at the same 80 mm, in row order, before type 8 is asked.
    EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, 800, L"AOR"}, {642, 800, L"AOU"}, {701, 800, L"EOR"}}));
}

TEST_F(UFFSideVentilationTest, AJoinedTransomKeepsTheOpeningsItsDistanceAway)
{
    CTestBarBuilder bar(400, 2000.0, L"UFF425", 42);
    bar.Joint(6, 8, 0.0, 400).Joint(6, 8, 2000.0, 400);
    // Only the first joined transom gets the article with a distance, so just the start moves: 80
    // + 25 = 105 mm, hence 1050.
    bar.GetJoined(0)->SetArticleNo(L"UFF-D25");
    EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, 1050, L"AOR"}, {701, 800, L"EOR"}}));
}

TEST_F(UFFSideVentilationTest, AMissingJoinedProfileEndsTheWalkAndOtherSystemsAskOnce)
{
    // Has to be added before the first Run although only the second bar uses it.
    AddRule({.lWorkID = 111, .lUseCaseID = 27}, 642, L"AOR", {L"50"}); // rules are read once per job
    CTestBarBuilder cut(400, 3000.0, L"UFF425", 42);
    cut.Joint(6, 8, 0.0, 60).Joint(6, 8, 1000.0, 60).Joint(6, 8, 2000.0, 60).Joint(6, 8, 3000.0, 60);
    // The joint stays in the list and loses only its profile. Joints 0 and 1 still bound a
    // segment; the one from 1000 to 2000 has no valid end.
    cut.GetJoint(2)->SetConnectedProfile(nullptr);
    // The first segment (code 1) keeps its openings; the walk stops at the empty joint.
    EXPECT_EQ(Run(cut), (std::vector<SPlaced>{{642, 800, L"AOR"}, {701, 9200, L"AOR"}}));

    // Two joints but one expected macro: outside the unitised facade the segments play no part.
    CTestBarBuilder other(27, 1000.0);
    other.Joint(6, 2, 0.0, 8).Joint(6, 2, 1000.0, 8);
    EXPECT_EQ(Run(other), (std::vector<SPlaced>{{642, 50, L"AOR"}})); // at offset 0: as the rule gave it
}

TEST_F(UFFSideVentilationTest, TheCallersListIsAppendedToAndABarWithoutJointsLeavesItAlone)
{
    CTarmexMacro earlier;
    earlier.SetMakroNr(701);
    earlier.SetMass1(5L);
    earlier.SetReferencePoint(L"AUL");
    CTestBarBuilder bar(400, 1200.0, L"UFF425", 42);
    bar.Joint(6, 8, 0.0, 60).Joint(6, 8, 1200.0, 60);
    // The earlier macro stays in front with its position and reference point unchanged; only the
    // new ones are placed.
    EXPECT_EQ(Run(bar, {earlier}), (std::vector<SPlaced>{{701, 5, L"AUL"}, {642, 800, L"AOR"}, {701, 800, L"EOR"}}));

    CTestBarBuilder bare(400, 1200.0, L"UFF425", 42);
    // Without joints there is no segment, so nothing is asked although the rule rows would match.
    EXPECT_EQ(Run(bare, {earlier}), (std::vector<SPlaced>{{701, 5, L"AUL"}}));
}

TEST_F(UFFSideVentilationTest, SGMembersAndV8ArticlesAreNamedInTheKey)
{
    // Only type 7 gets an SG row. The unnamed row of type 8 does not step in for an SG member, so
    // the segment's end stays without an opening.
    AddRule({.lWorkID = 111, .lType = 7, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"SG"}, 642, L"AUR");
    AddRule({.lWorkID = 111, .lUseCaseID = 27, .lSystem = 232, .strName1 = L"V8"}, 642, L"AUR");
    // The plain row beside the V8 row gives the other macro, so the number tells which key was
    // built.
    AddRule({.lWorkID = 111, .lUseCaseID = 27, .lSystem = 232}, 701, L"AUR");
    CTestBarBuilder sg(400, 1200.0, L"UFF-SG", 42);
    sg.Joint(6, 8, 0.0, 60).Joint(6, 8, 1200.0, 60);
    EXPECT_EQ(Run(sg), (std::vector<SPlaced>{{642, 800, L"AUR"}}));
    // Both articles are run in system 232; the one beginning with 0 is keyed as V8, the other is
    // not.
    for (const wchar_t* pszArticle : {L"0232", L"1230"}) {
        CTestBarBuilder bar(27, 1000.0, pszArticle, 232);
        bar.Joint(6, 2, 0.0, 8);
        const std::vector<SPlaced> vct = Run(bar);
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].lMacroNr, CString(pszArticle) == L"0232" ? 642 : 701) << CString(pszArticle).GetString();
    }
}

TEST_F(UFFSideVentilationTest, SegmentsAreCodedByPlaceAndBoundedByTheirJoinedTransoms)
{
    // The defaults describe a joined profile that adds no distance, so a case spells out only what
    // it tests.
    struct SJoint
    {
        long lSide;
        double dPosition;
        long lUseCase = 60;
        const wchar_t* pszArticle = L"UFF425";
    };
    struct SCase
    {
        const char* pszName;
        double dLength;
        std::vector<SJoint> vctJoints;
        std::vector<SPlaced> vctExpected;
    };
    // The middle segment from 1000 to 2000 opens at 1080 and 1920 mm. UFF-D25 moves an opening
    // only when its use case is 400. With joints on both faces the one at 1000 on face 6 does not
    // divide the bar: face 4 has a single segment, and its reference points end in L.
    const std::vector<SCase> vctCases = {
        {"first, middle and last segment: codes 1, 3 and 5",
         3000.0,
         {{6, 0.0}, {6, 1000.0}, {6, 2000.0}, {6, 3000.0}},
         {{642, 800, L"AOR"}, {701, 9200, L"AOR"}, {642, 10800, L"AOR"}, {701, 19200, L"AOR"}, {642, 20800, L"AOR"},
          {701, 800, L"EOR"}}},
        // The end at 2000 - 25: the last opening 80 + 25 from the bar's end.
        {"a transom at the later joint keeps its distance", 2000.0, {{6, 0.0}, {6, 2000.0, 400, L"UFF-D25"}},
         {{642, 800, L"AOR"}, {701, 1050, L"EOR"}}},
        {"a transom without a distance", 2000.0, {{6, 0.0, 400}, {6, 2000.0, 400}},
         {{642, 800, L"AOR"}, {701, 800, L"EOR"}}},
        {"the distance of a profile of another use case does not count", 2000.0,
         {{6, 0.0, 60, L"UFF-D25"}, {6, 2000.0, 60, L"UFF-D25"}}, {{642, 800, L"AOR"}, {701, 800, L"EOR"}}},
        {"joints on both faces: face 4", 2000.0, {{6, 0.0}, {6, 1000.0}, {6, 2000.0}, {4, 0.0}, {4, 2000.0}},
         {{642, 800, L"AOL"}, {701, 800, L"EOL"}}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(400, c.dLength, L"UFF425", 42);
        for (size_t i = 0; i < c.vctJoints.size(); ++i) {
            bar.Joint(c.vctJoints[i].lSide, 8, c.vctJoints[i].dPosition, c.vctJoints[i].lUseCase);
            // Joined profiles are counted over both faces in the order added, so the index of the
            // case's list fits.
            bar.GetJoined(static_cast<long>(i))->SetArticleNo(c.vctJoints[i].pszArticle);
        }
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
}

TEST_F(UFFSideVentilationTest, SGAndV8AreNamedOnlyInTheirOwnSystems)
{
    // Besides the two rows that should match, SG is offered in system 232 and V8 in system 42, so
    // a name used in the wrong system cannot pass unnoticed as 642.
    AddRule({.lWorkID = 111, .lType = 7, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"SG"}, 701, L"AUR");
    AddRule({.lWorkID = 111, .lType = 7, .lUseCaseID = 400, .lSystem = 232, .strName1 = L"SG"}, 701, L"AUR");
    AddRule({.lWorkID = 111, .lType = 7, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"V8"}, 701, L"AUR");
    AddRule({.lWorkID = 111, .lUseCaseID = 400, .lSystem = 232, .strName1 = L"V8"}, 701, L"AUR");
    AddRule({.lWorkID = 111, .lUseCaseID = 400, .lSystem = 232}, 642, L"AOR");
    struct SCase
    {
        const char* pszName;
        long lSystem;
        const wchar_t* pszArticle;
        long lExpectedMacro; // of the first opening: 701 where SG or V8 was named
    };
    const std::vector<SCase> vctCases = {
        {"an SG member of system 42", 42, L"UFF-SG", 701},
        {"another member of system 42", 42, L"UFF425", 642},
        {"an article beginning with 0 in system 42", 42, L"0232", 642},
        {"an article beginning with 0 in system 232", 232, L"0232", 701},
        {"an SG member of system 232", 232, L"UFF-SG", 642},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(400, 1200.0, c.pszArticle, c.lSystem);
        bar.Joint(6, 8, 0.0, 60).Joint(6, 8, 1200.0, 60);
        const std::vector<SPlaced> vct = Run(bar);
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(vct.empty());
        EXPECT_EQ(vct.front().lMacroNr, c.lExpectedMacro);
    }
}

namespace {

// Door system 1001 stands for the QV system 232.
const char* const s_pszUFFDoorSystemHostData = R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 42, "name": "Elementfassade", "kind": 1 }, { "id": 1001, "name": "Tuer 1001", "kind": 3, "qvSystem": 232 } ],
  "useCases": [ { "id": 400, "name": "Elementriegel" } ],
  "profiles": [ { "article": "UFF425", "profileType": 64, "width": 50.0, "depth": 72.0 } ]
})";

// Adds a door system that refers to another system, so that a key built from the wrong one of the
// two would show.
class UFFSideVentilationDoorSystemTest : public UFFSideVentilationTest
{
protected:
    // The base constructor has already added its rows for system 42; the test relies on them after
    // this load.
    UFFSideVentilationDoorSystemTest() { LoadTestHostData(s_pszUFFDoorSystemHostData); }
};

} // namespace

TEST_F(UFFSideVentilationDoorSystemTest, TheKeyTakesTheBarsSystemWhateverItsDoorSystem)
{
    CTestBarBuilder bar(400, 1200.0, L"UFF425", 42);
    bar.Field(1, 300);
    // The door system would lead to 232, for which no row exists. Finding both openings therefore
    // proves that the key used the bar's 42.
    bar.GetField(1)->SetDoorSystem(1001, 0);
    bar.Joint(6, 8, 0.0, 60).Joint(6, 8, 1200.0, 60);
    EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, 800, L"AOR"}, {701, 800, L"EOR"}}));
}
