// The fixing driver's entry, the outer-frame walk, the standard stretch layout and the conflict check
// against the working areas of the bar's fittings.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>

namespace {

using Tenths = std::vector<long>;

class FixingOuterFrameTest : public FixingTest
{
protected:
    FixingOuterFrameTest() { AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1"); }
};

} // namespace

TEST_F(FixingOuterFrameTest, StretchLayoutFollowsTheFixingParameters)
{
    struct SCase
    {
        const char* pszName;
        double dStart;
        double dEnd;
        long lMin;
        long lMax;
        long lDistance;
        bool bWideEdge;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"400 mm below the minimum: one in the middle", 100.0, 500.0, 500, 1000, 0, false, {3000}},
        {"400 mm up to the two-fixing length: both edges", 100.0, 500.0, 300, 1000, 0, false, {2500, 3500}},
        {"2000 mm, distance 700: n = 3", 0.0, 2000.0, 300, 1000, 700, false, {1500, 7167, 12833, 18500}},
        {"2000 mm without a distance limit: three", 0.0, 2000.0, 300, 1000, 0, false, {1500, 10000, 18500}},
        {"every parameter 0: three", 0.0, 2000.0, 0, 0, 0, false, {1500, 10000, 18500}},
        {"a wide-edge field: 200 mm from the ends", 0.0, 2000.0, 300, 1000, 0, true, {2000, 10000, 18000}},
        {"250 mm, minimum 200: not clamped to the stretch", 0.0, 250.0, 200, 1000, 0, false, {1500, 1000}},
        {"300 mm at the minimum: both edges", 100.0, 400.0, 300, 1000, 0, false, {2500, 2500}},
        {"1000 mm at the two-fixing length: both edges", 0.0, 1000.0, 300, 1000, 0, false, {1500, 8500}},
        {"1000.1 mm above it: three", 0.0, 1000.1, 300, 1000, 0, false, {1500, 5001, 8501}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 3000.0);
        bar.Field(1, 41, 0, 1);
        bar.GetField(1)->SetWideEdge(c.bWideEdge);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, c.lMin, c.lMax, c.lDistance);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking(PBZ::eSideLeft, c.dStart, c.dEnd, nullptr, nullptr, 0.0, 0.0, 2, bar.GetField(1), L"",
                          L"", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

TEST_F(FixingOuterFrameTest, HouseDoorStretchesHaveTheirOwnLayout)
{
    struct SCase
    {
        const char* pszName;
        long lPositionCode;
        long lOpeningType;
        Tenths vctExpected;
        double dNextCrossing = 0.0;
        double dStart = 0.0; // the stretch runs from here to 2000 mm
    };
    const std::vector<SCase> vctCases = {
        {"horizontal, one vent: the middle", 2, 40, {10000}},
        // (500 + 2000) x 0.5, not half the stretch's length from the bar's start.
        {"horizontal, one vent, a stretch from 500 mm: its middle", 2, 40, {12500}, 0.0, 500.0},
        {"horizontal, two vents, a stretch from 500 mm: its thirds", 2, 41, {10000, 15000}, 0.0, 500.0},
        {"horizontal, two vents: thirds", 2, 41, {6667, 13333}},
        {"position 4 is horizontal too", 4, 40, {10000}},
        {"upright: four", 1, 41, {1800, 7333, 12867, 18400}},
        {"upright, PBZ use case 2: a fifth 160 mm below the last", 1, 43, {1800, 7333, 12867, 18400, 16800}},
        // The last at 2000 - 160 + 50; (2000 - 340 + 50) / 3 = 570 apart.
        {"upright with a next crossing: the last beyond the stretch", 1, 41, {1800, 7500, 13200, 18900}, 50.0},
        {"horizontal with a next crossing: within the stretch", 2, 41, {6667, 13333}, 50.0},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0);
        bar.Field(1, c.lOpeningType, 0, 7);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking(PBZ::eSideLeft, c.dStart, 2000.0, nullptr, nullptr, 0.0, c.dNextCrossing, 2, bar.GetField(1),
                          L"", L"", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// An upright house-door stretch of a bar whose fabrication data adapts the hinge side keeps its fixings
// clear of the hinges, and only its own: what earlier stretches placed stays where it was.
TEST_F(FixingOuterFrameTest, HingeSideAdaptionMovesOnlyThisStretchsFixings)
{
    CTestBarBuilder bar(8, 2500.0);
    bar.Field(1, 43, 0, 7);
    bar.Piece()->SetPositionCode(1);
    bar.Piece()->SetFabricationDataNo(2);
    AddHinge(bar, 700.0); // area [620, 780]
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
    CTVector<CTarmexMacro> vctResult;
    // An earlier stretch's fixing inside the hinge area, placed before.
    CTarmexMacro earlier;
    earlier.SetMasses({{1, 7400}});
    vctResult.Add(earlier);
    fixing.SetWorking(PBZ::eSideLeft, 0.0, 1840.0, nullptr, nullptr, 0.0, 0.0, 2, bar.GetField(1), L"", L"",
                      vctResult);
    // Fixings 180, 680, 1180, 1680 and 1520, sorted; 680 lies in the area and moves behind it to 795.
    EXPECT_EQ(Positions(vctResult), (Tenths{7400, 1800, 7950, 11800, 15200, 16800}));
}

// A bar naming fabrication data the host data lack is noted only where its stretch read what is missing:
// the house door's fixings stand at fixed distances, and only its jamb of PBZ use case 2 reads a flag.
TEST_F(FixingOuterFrameTest, MissingFabricationDataAreNotedOnlyWhereTheStretchReadThem)
{
    const char* const pszParameters = "so the fixing lays its holes out by no parameters (lengths for two fixings and "
                                      "the fixing distance 0) (on piece 1";
    const char* const pszHingeSide = "so the house door's fixing leaves its holes on the hinge side where they fall, not "
                                     "clear of the hinges (fixingHoleHingeSideAdapt taken as off) (on piece 1";
    struct SCase
    {
        const char* pszName;
        long lPositionCode;
        long lOpeningType;
        long lOpeningKind;
        const char* pszNote; // null: no note
    };
    const SCase aCases[] = {
        {"a house door, horizontal", 2, 41, 7, nullptr},
        {"a house door, upright", 1, 41, 7, nullptr},
        {"a house door's jamb of PBZ use case 2: the hinge-side flag", 1, 43, 7, pszHingeSide},
        {"a window, upright", 1, 41, 1, pszParameters},
        {"a window, horizontal", 2, 41, 1, pszParameters},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        CTestBarBuilder bar(8, 2500.0);
        bar.Field(1, c.lOpeningType, 0, c.lOpeningKind);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetFabricationDataNo(99);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 2, bar.GetField(1), L"", L"",
                          vctResult);
        EXPECT_FALSE(vctResult.empty());
        const std::string strNotes = SummaryNoteLines(*bar.Piece());
        if (!c.pszNote) {
            EXPECT_EQ(strNotes, "");
        } else {
            EXPECT_NE(strNotes.find(c.pszNote), std::string::npos) << strNotes;
            EXPECT_EQ(std::count(strNotes.begin(), strNotes.end(), '\n'), 1) << strNotes;
        }
    }
    summary.Reinitialize();
}

TEST_F(FixingOuterFrameTest, ConflictPreventionMovesPairsAndRemovesFixingsWithoutRoom)
{
    struct SCase
    {
        const char* pszName;
        double dStart;
        double dEnd;
        Tenths vctIn;
        Tenths vctExpected;
    };
    // One hinge area [920, 1080].
    const std::vector<SCase> vctCases = {
        {"clear of the area: unchanged, sorted", 0.0, 2000.0, {15000, 5000}, {5000, 15000}},
        {"a pair inside moves right together", 0.0, 2000.0, {10000, 10000}, {10950, 10950}},
        {"touching the area's start from the left moves left", 0.0, 2000.0, {9100}, {9050}},
        {"no room on either side: removed, the next still checked", 900.0, 1100.0, {10000, 10900}, {10950}},
        {"overlapping the start, no room on the left: moves right", 900.0, 2000.0, {9150}, {10950}},
        {"overlapping the start, no room on either side: removed", 900.0, 1100.0, {9150}, {}},
        {"inside, no room behind: moves left", 0.0, 1100.0, {9400}, {9050}},
        // Moved right only where the shift is less than the room behind the area (here up to the stretch's
        // end): a shift of exactly the room tries the left side, else the fixing is removed.
        {"inside, the shift exactly the room behind: moves left", 0.0, 1175.0, {10000}, {9050}},
        {"inside, the shift exactly the room behind, no room on the left: removed", 900.0, 1175.0, {10000}, {}},
        {"overlapping the start, the shift exactly the room behind, no room on the left: removed", 895.0, 1260.0,
         {9150}, {}},
        {"an area beyond the stretch's end is not looked at", 0.0, 800.0, {10000}, {10000}},
        {"an area before the stretch's start is not looked at", 1085.0, 2000.0, {10000}, {10000}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0);
        AddHinge(bar, 1000.0);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
        CTVector<CTarmexMacro> vctMacros;
        for (long l : c.vctIn) {
            CTarmexMacro macro;
            macro.SetMasses({{1, l}, {2, 5}});
            vctMacros.Add(macro);
        }
        fixing.ConflictPrevention(vctMacros, c.dStart, c.dEnd);
        EXPECT_EQ(Positions(vctMacros), c.vctExpected);
    }
}

// Areas closer than a fixing's width count as one: a fixing between them moves behind both.
TEST_F(FixingOuterFrameTest, ConflictPreventionMergesAreasWithoutRoomBetween)
{
    CTestBarBuilder bar(8, 2500.0);
    for (double dInstall : {1000.0, 1180.0}) // [920, 1080] and [1100, 1260]: 20 mm apart
        AddHinge(bar, dInstall);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
    CTVector<CTarmexMacro> vctMacros;
    CTarmexMacro macro;
    macro.SetMasses({{1, 10900}});
    vctMacros.Add(macro);
    fixing.ConflictPrevention(vctMacros, 0.0, 2000.0);
    EXPECT_EQ(Positions(vctMacros), (Tenths{12750}));
}

// A fixing moved out of an area is a left limit for the next: areas [920, 1080] and [1110, 1270]; the
// fixing at 1000 moves left to 905 and the one at 1100, with no room left of the second area up to
// the first one's end, moves behind the second area.
TEST_F(FixingOuterFrameTest, ConflictPreventionKeepsTheNextFixingClearOfTheAreaBefore)
{
    CTestBarBuilder bar(8, 2500.0);
    for (double dInstall : {1000.0, 1190.0})
        AddHinge(bar, dInstall);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
    CTVector<CTarmexMacro> vctMacros;
    for (long l : {10000L, 11000L}) {
        CTarmexMacro macro;
        macro.SetMasses({{1, l}});
        vctMacros.Add(macro);
    }
    fixing.ConflictPrevention(vctMacros, 0.0, 2000.0);
    EXPECT_EQ(Positions(vctMacros), (Tenths{9050, 12850}));
}

TEST_F(FixingOuterFrameTest, WalkOpensStretchesBetweenCrossingProfiles)
{
    // Welt 23, chambers 0: a joint's clear positions lie 23 mm either side of it.
    struct SCase
    {
        const char* pszName;
        long lMiddleType;
        long lMiddleUseCase;
        Tenths vctExpected;
        bool bMiddleProfile = true;
    };
    const std::vector<SCase> vctCases = {
        {"a crossing mullion ends a stretch", 1, 9, {1730, 8270, 11730, 18270}},
        {"a default joint does not", 101, 9, {1730, 10000, 18270}},
        {"a profile of use case 188 does not", 1, 188, {1730, 10000, 18270}},
        {"a joint without profile does not", 1, 9, {1730, 10000, 18270}, false},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2000.0);
        bar.Joint(1, 2, 0.0, 8).Joint(6, c.lMiddleType, 1000.0, c.lMiddleUseCase).Joint(2, 2, 2000.0, 8);
        if (!c.bMiddleProfile)
            bar.GetJoint(1)->SetConnectedProfile(nullptr);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        EXPECT_EQ(Positions(fixing.OuterFrameFixing()), c.vctExpected);
    }
}

TEST_F(FixingOuterFrameTest, WalkWithoutEndJointHasNoLastStretch)
{
    CTestBarBuilder bar(8, 2000.0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 1000.0, 9);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    // Side 6 is missing: side 4's joints cut the bar and the fixings go into side 6 (R and L exchanged).
    const CTVector<CTarmexMacro> vctResult = fixing.OuterFrameFixing();
    EXPECT_EQ(Positions(vctResult), (Tenths{1730, 8270}));
    ASSERT_FALSE(vctResult.empty());
    EXPECT_EQ(vctResult.front().GetReferencePoint(), CString(L"AOR"));

    // An end joint without profile opens no last stretch either.
    CTestBarBuilder open(8, 2000.0);
    open.Joint(1, 2, 0.0, 8).Joint(2, 2, 2000.0, 8);
    open.GetJoint(1)->SetConnectedProfile(nullptr);
    Join(open);
    CPbzWorking& openWorking = AddFixingWorking(open, 2);
    EXPECT_TRUE(CFixingProbe(open.Piece(), &openWorking, 300, 1000, 0).OuterFrameFixing().empty());
}

// Without a joint at the bar's start, a first long-face joint inside a field starts the first stretch
// at the bar's start offset; one outside a field only bounds the stretch behind it.
TEST_F(FixingOuterFrameTest, WalkWithoutStartJointBeginsAtTheFirstLongFaceJoint)
{
    for (bool bField : {true, false}) {
        CTestBarBuilder bar(8, 2000.0);
        bar.Field(1, 41);
        bar.Joint(6, 1, 500.0, 9, bField ? 1 : 0).Joint(6, 1, 1500.0, 9).Joint(2, 2, 2000.0, 8);
        bar.Piece()->SetStartOffset(10.0);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        // Stretches [10, 477], [523, 1477] and [1523, 1977].
        EXPECT_EQ(Positions(fixing.OuterFrameFixing()),
                  bField ? (Tenths{1600, 3270, 6730, 13270, 16730, 18270}) : (Tenths{6730, 13270, 16730, 18270}))
            << bField;
    }
}

// Bars of the base systems 131 and 153 place their fixings relative to the bounding joints, whatever
// their first system.
TEST_F(FixingOuterFrameTest, WalkOfBaseSystem131Or153UsesTheVariableReferencePoints)
{
    struct SCase
    {
        long lBaseSystem;
        Tenths vctExpected;
    };
    // Effective system 12 (welt 23), frames of 40 mm at 100 and 2500: the stretch [143, 2457].
    const std::vector<SCase> vctCases = {
        // A = 100 - 20 + 250, B = 2500 + 20 - 250; the distance 0 becomes 500: n = 4.
        {131, {3300, 8150, 13000, 17850, 22700}},
        {153, {3300, 8150, 13000, 17850, 22700}},
        {12, {2930, 13000, 23070}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.lBaseSystem);
        CTestBarBuilder bar(8, 3000.0);
        bar.Piece()->SetSystemIDs(c.lBaseSystem, 12, 0);
        bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 2500.0, 8);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        EXPECT_EQ(Positions(fixing.OuterFrameFixing()), c.vctExpected);
    }
}

TEST_F(FixingOuterFrameTest, GoChoosesTheLayoutByUseCaseAndSystem)
{
    AddFixingRule(2, 1, 12, L"TBL", L"0", L"left + right", L"1");
    AddFixingRule(2, 1, 237, L"TBL", L"0", L"left + right", L"0");
    AddFixingRule(0, 178, 111, L"Dummy", L"-1", L"Dummy", L"-1");
    AddFixingRule(0, 8, 111, L"Dummy", L"-1", L"Dummy", L"-1");
    AddFixingRule(2, 8, 111, L"OpeningCode", L"0", L"left + right", L"0");
    for (long lSystem : {105L, 223L, 237L})
        AddFixingRule(2, 8, lSystem, L"TBL", L"0", L"left + right", L"0");
    AddFixingRule(2, 8, 12, L"TBL", L"DehnPr", L"left + right", L"0");
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lProfileType;
        const wchar_t* pszName2;
        long lFixingType;
        bool bLongJoints; // frames of 40 mm at 100 and 900 on side 6
        Tenths vctExpected;
        const wchar_t* pszRefPoint = L"AOL";
    };
    const std::vector<SCase> vctCases = {
        // Retaining-pin plate: edges of 100 mm, at most 250 mm apart: (1000 - 200) / 4 = 200.
        {"use case 1 is a retaining-pin plate, whatever the walk", 1, 12, 1, L"Stab", 2, false,
         {1000, 3000, 5000, 7000, 9000}},
        // Edges of 150 mm in system 237: (1000 - 300) / 3 = 233.3.
        {"use case 1 goes before the QV160 series", 1, 237, 1, L"Stab", 2, true, {1500, 3833, 6167, 8500}},
        // Frames: their faces at 120 and 880, edges of 145 mm.
        {"QV120 series, system 105", 8, 105, 1, L"Stab", 2, true, {2650, 5000, 7350}},
        {"QV120 series, system 223", 8, 223, 1, L"Stab", 2, true, {2650, 5000, 7350}},
        // Edges of 150 - 40 mm from the faces.
        {"QV160 series, system 237", 8, 237, 1, L"Stab", 2, true, {2300, 5000, 7700}},
        {"QV70F adjuster kit", 178, 111, 286, L"Stab", -1, false, {600, 3533, 6467, 9400}},
        // Welt 0 in system 111: the stretch [0, 1000], worked on side 6.
        {"use case 178 of system 111 of another profile: the walk", 178, 111, 1, L"Stab", 2, false, {1500, 8500},
         L"AOR"},
        {"profile 286 of system 111 of another use case: the walk", 8, 111, 286, L"Stab", -1, false, {1500, 8500},
         L"AOR"},
        {"an expansion mullion at an expansion profile: nothing", 9, 12, 58, L"Pfosten Dehnstoss", 2, false, {}},
        // Mullions and transoms are worked on side 4.
        {"an expansion mullion at anything else: the mullion walk", 9, 12, 58, L"Stab", 2, false, {1730, 8270}},
        {"a transom at an expansion profile: the mullion walk", 10, 12, 1, L"Pfosten Dehnstoss", 2, false,
         {1730, 8270}},
        {"an outer frame: the walk", 8, 12, 1, L"Stab", 2, false, {1730, 8270}, L"AOR"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetProfileName(c.pszName2);
        bar.Piece()->SetFabricationDataNo(1);
        bar.Joint(1, 2, 0.0, 8).Joint(2, 2, 1000.0, 8);
        if (c.bLongJoints) {
            bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 900.0, 8);
            bar.GetJoined(2)->SetChamber(40.0);
            bar.GetJoined(3)->SetChamber(40.0);
        }
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, c.lFixingType);
        CTarmexFixing fixing(bar.Piece());
        const CTVector<CTarmexMacro> vctResult = fixing.Go(&working);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
        for (const CTarmexMacro& macro : vctResult)
            EXPECT_EQ(macro.GetReferencePoint(), CString(c.pszRefPoint));
    }
}

// The systems of the QV series lay out their stretches themselves: edges of 200 mm (300 mm in systems
// 203, 30, 46, 41, 44 and 45) and at most 800 mm apart, where the others keep 150 mm.
TEST_F(FixingOuterFrameTest, StretchOfAQVSeriesSystemIsLaidOutByItsOwnLayout)
{
    for (long lSystem : {68L, 86L, 194L})
        AddFixingRule(2, 8, lSystem, L"Dummy", L"-1", L"Dummy", L"-1");
    for (long lSystem : {235L, 30L, 46L, 41L, 44L, 45L})
        AddFixingRule(2, 8, lSystem, L"TBL", L"1", L"ProfileType", L"TBL");
    AddFixingRule(2, 8, 203, L"TBL", L"0", L"left + right", L"1");
    struct SCase
    {
        long lSystem;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {68, {2000, 10000, 18000}},  {86, {2000, 10000, 18000}},  {194, {2000, 10000, 18000}},
        {235, {2000, 10000, 18000}}, {203, {3000, 10000, 17000}}, {30, {3000, 10000, 17000}},
        {46, {3000, 10000, 17000}},  {41, {3000, 10000, 17000}},  {44, {3000, 10000, 17000}},
        {45, {3000, 10000, 17000}},  {12, {1500, 10000, 18500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.lSystem);
        CTestBarBuilder bar(8, 3000.0, L"470010", c.lSystem);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 2, nullptr, L"", L"", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// System 111 keys the stretch's field's opening code: the rule of code 1 serves only a field of code 1.
TEST_F(FixingOuterFrameTest, StretchOfSystem111TakesTheOpeningCodeOfItsField)
{
    AddFixingRule(2, 8, 111, L"OpeningCode", L"1", L"left + right", L"0");
    for (long lOpeningCode : {1L, 3L}) {
        CTestBarBuilder bar(8, 3000.0, L"470010", 111);
        bar.Field(1, 41, lOpeningCode, 1);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking(PBZ::eSideLeft, 0.0, 800.0, nullptr, nullptr, 0.0, 0.0, 2, bar.GetField(1), L"", L"",
                          vctResult);
        EXPECT_EQ(Positions(vctResult), lOpeningCode == 1 ? (Tenths{1500, 6500}) : Tenths{}) << lOpeningCode;
    }
}

// A fixing that the layout would put off the bar is left out, and the user is told.
TEST_F(FixingOuterFrameTest, FixingOffTheBarIsLeftOutWithAMessage)
{
    CTestBarBuilder bar(8, 1000.0);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    // A stretch that reaches beyond the bar: its last fixing at 1050 mm.
    fixing.SetWorking(PBZ::eSideLeft, 300.0, 1200.0, nullptr, nullptr, 0.0, 0.0, 2, nullptr, L"", L"", vctResult);
    EXPECT_EQ(Positions(vctResult), (Tenths{4500}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
}
