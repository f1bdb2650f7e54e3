// The fixing driver's entry, the outer-frame walk, the standard stretch layout and the conflict check
// against the working areas of the bar's fittings.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"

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
    };
    const std::vector<SCase> vctCases = {
        {"horizontal, one vent: the middle", 2, 40, {10000}},
        {"horizontal, two vents: thirds", 2, 41, {6667, 13333}},
        {"upright: four", 1, 41, {1800, 7333, 12867, 18400}},
        {"upright, PBZ use case 2: a fifth 160 mm below the last", 1, 43, {1800, 7333, 12867, 18400, 16800}},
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
        fixing.SetWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 2, bar.GetField(1), L"", L"",
                          vctResult);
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
    bar.Working(4, 1, 4); // a hinge at 700: area [620, 780]
    CEavAttrList hinge;
    hinge.AddDouble(L"InstallDistance", 700.0);
    bar.Piece()->GetWorkingCollection().back()->SetWorkingInfo(hinge);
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
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0);
        bar.Working(4, 1, 4);
        CEavAttrList hinge;
        hinge.AddDouble(L"InstallDistance", 1000.0);
        bar.Piece()->GetWorkingCollection().back()->SetWorkingInfo(hinge);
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
    for (double dInstall : {1000.0, 1180.0}) { // [920, 1080] and [1100, 1260]: 20 mm apart
        bar.Working(4, 1, 4);
        CEavAttrList hinge;
        hinge.AddDouble(L"InstallDistance", dInstall);
        bar.Piece()->GetWorkingCollection().back()->SetWorkingInfo(hinge);
    }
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

TEST_F(FixingOuterFrameTest, WalkOpensStretchesBetweenCrossingProfiles)
{
    // Welt 23, chambers 0: a joint's clear positions lie 23 mm either side of it.
    struct SCase
    {
        const char* pszName;
        long lMiddleType;
        long lMiddleUseCase;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"a crossing mullion ends a stretch", 1, 9, {1730, 8270, 11730, 18270}},
        {"a default joint does not", 101, 9, {1730, 10000, 18270}},
        {"a profile of use case 188 does not", 1, 188, {1730, 10000, 18270}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2000.0);
        bar.Joint(1, 2, 0.0, 8).Joint(6, c.lMiddleType, 1000.0, c.lMiddleUseCase).Joint(2, 2, 2000.0, 8);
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
}

TEST_F(FixingOuterFrameTest, GoChoosesTheLayoutByUseCaseAndSystem)
{
    AddFixingRule(2, 1, 12, L"TBL", L"0", L"left + right", L"1");
    AddFixingRule(0, 178, 111, L"Dummy", L"-1", L"Dummy", L"-1");
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lProfileType;
        const wchar_t* pszName2;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        // Retaining-pin plate: edges of 100 mm, at most 250 mm apart: (1000 - 200) / 4 = 200.
        {"use case 1 is a retaining-pin plate, whatever the walk", 1, 12, 1, L"Stab", {1000, 3000, 5000, 7000, 9000}},
        {"QV70F adjuster kit", 178, 111, 286, L"Stab", {600, 3533, 6467, 9400}},
        {"an expansion mullion at an expansion profile: nothing", 9, 12, 58, L"Pfosten Dehnstoss", {}},
        {"an outer frame: the walk", 8, 12, 1, L"Stab", {1730, 8270}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetProfileName(c.pszName2);
        bar.Piece()->SetFabricationDataNo(1);
        bar.Joint(1, 2, 0.0, 8).Joint(2, 2, 1000.0, 8);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, c.lSystem == 111 ? -1 : 2);
        CTarmexFixing fixing(bar.Piece());
        EXPECT_EQ(Positions(fixing.Go(&working)), c.vctExpected);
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
