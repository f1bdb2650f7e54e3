// The stretch layouts of the QV-series systems (measured from the crossing profiles' far faces, with the
// machine's admission; hinge-aware door jambs) and of the variable reference points.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>

namespace {

using Tenths = std::vector<long>;

// Checks where fixings land along a stretch of a bar by comparing the positions of the produced
// macros, in tenths of a millimetre and in order of creation, with literal lists. The constructor
// registers rules for the pairs of fixing type and system used below. A test builds a bar, adds
// fields and joints where needed, calls Join, adds a fixing working and wraps piece and working in
// a CFixingProbe. The probe's layout call takes the stretch in millimetres and fills vctResult.
// Table-driven tests build a new bar and probe for each row, so a fixing distance changed by one
// layout cannot reach the next row.
class FixingQVTest : public FixingTest
{
protected:
    FixingQVTest()
    {
        // The first argument matches the fixing type later passed to AddFixingWorking, the third
        // the system passed to CTestBarBuilder. Keep these rules in step with the tables below
        // when a row brings a new pair.
        for (long lType : {1L, 2L})
            AddFixingRule(lType, 8, 68, L"Dummy", L"-1", L"Dummy", L"-1");
        for (long lSystem : {30L, 46L, 41L, 44L, 45L})
            AddFixingRule(1, 8, lSystem, L"TBL", L"1", L"ProfileType", L"TBL");
        AddFixingRule(2, 8, 235, L"TBL", L"1", L"ProfileType", L"TBL");
        AddFixingRule(1, 8, 203, L"TBL", L"0", L"left + right", L"1");
        // Types 5 and 4 each serve a single row of the door jamb table: system 68 with type 5 and
        // system 194 with type 4.
        AddFixingRule(5, 8, 68, L"Dummy", L"-1", L"Dummy", L"-1");
        AddFixingRule(4, 8, 194, L"Dummy", L"-1", L"Dummy", L"-1");
        AddFixingRule(2, 8, 131, L"TBL", L"0", L"left + right", L"1");
    }
};

} // namespace

// The stretch is widened by the crossings, 200 mm is taken off at both ends, and the rest is split
// into equal gaps no longer than the fixing distance. If the widened stretch is shorter than 400
// mm, one fixing goes to its middle. A stretch below the minimum length gets one fixing too, but
// in the middle of the stretch before widening.
TEST_F(FixingQVTest, QVStretchIsMeasuredFromTheCrossingFaces)
{
    struct SCase
    {
        const char* pszName;
        double dStart;
        double dEnd;
        double dPreviousCrossing;
        double dNextCrossing;
        Tenths vctExpected;
        // At 100 the minimum does not interfere, as the shortest stretch here is exactly 100 mm
        // long. The row of 300 mm that sets 500 falls below it and so takes the other branch.
        long lMin = 100;
    };
    // With crossings of 60, [1000, 1300] becomes [940, 1360], 420 mm long, so the edges give 1140
    // and 1160. With a previous crossing of 250, [1000, 1100] becomes [750, 1100], only 350 mm
    // long, and its middle is 925.
    const std::vector<SCase> vctCases = {
        // Distance 0 becomes 800: n = 2 gives d = 800, not above it.
        {"2000 mm: edges of 200 and one in between", 1000.0, 3000.0, 0.0, 0.0, {12000, 20000, 28000}, 500},
        // 300 mm is shorter than two edges, but with the crossings it is not.
        {"short, long enough with the crossings", 1000.0, 1300.0, 60.0, 60.0, {11400, 11600}},
        {"short even with the crossings: the middle", 1000.0, 1350.0, 0.0, 0.0, {11750}},
        {"shorter than the minimum: the middle of the stretch itself", 1000.0, 1300.0, 60.0, 60.0, {11500}, 500},
        // Too short for two edges even with the crossings: the middle of the widened stretch lies before the
        // stretch itself, where only the bounds widened by the crossings admit it.
        {"too short: the middle, widened by the previous crossings", 1000.0, 1100.0, 250.0, 0.0, {9250}},
        {"too short: the middle, widened by the next crossings", 1000.0, 1100.0, 0.0, 250.0, {11750}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 4000.0, L"470010", 68);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        // The last three arguments are the minimum length, the length up to which two fixings are
        // enough, and the fixing distance. Distance 0 means that the layout picks its own default.
        CFixingProbe fixing(bar.Piece(), &working, c.lMin, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetQVWorking(PBZ::eSideLeft, c.dStart, c.dEnd, nullptr, nullptr, c.dPreviousCrossing, c.dNextCrossing,
                            2, nullptr, L"links", L"rechts", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
        // The default of 800 replaces the 0 in the rows with a single fixing as well, so it is set
        // before the layout decides how many fixings fit. The variable reference points behave
        // differently: there a 0 can remain.
        EXPECT_EQ(fixing.GetMaxFixingDistance(), 800);
    }
}

// A refused fixing is dropped and reported, not moved to a permitted place, and the remaining one
// keeps its computed position.
TEST_F(FixingQVTest, AdmissionRefusesAFrameFixingNearTheBarEnd)
{
    CTestBarBuilder bar(8, 2000.0, L"470010", 68);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 1);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    // The first fixing lies at 0 - 80 + 200 = 120 mm: closer than 150 mm to the start.
    fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 1000.0, nullptr, nullptr, 80.0, 0.0, 1, nullptr, L"links", L"rechts",
                        vctResult);
    // The far fixing is at 1000 - 200 = 800 mm, well away from the end of the 2000 mm bar, so it
    // stays.
    EXPECT_EQ(Positions(vctResult), (Tenths{8000}));
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);
}

// Machine fixings closer together than 100 mm are admitted near the bar's ends, each with a message;
// the last fixing, 50 mm from the end, is not.
TEST_F(FixingQVTest, AdmissionLetsCloseInnerFixingsNearTheBarEnd)
{
    // The bar is shorter than the stretch of 1100 mm laid out on it, which is what brings the last
    // computed fixing at 900 mm within 50 mm of the bar's end.
    CTestBarBuilder bar(8, 950.0, L"470010", 68);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 1);
    // A distance of 90 forces the narrow spacing: seven gaps over 700 mm would be 100 mm each,
    // above 90, so eight gaps of 87.5 mm are used.
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 90);
    CTVector<CTarmexMacro> vctResult;
    // Edges of 200: 200 and 900; (1100 - 400) / 8 = 87.5 apart.
    fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 1100.0, nullptr, nullptr, 0.0, 0.0, 1, nullptr, L"links", L"rechts",
                        vctResult);
    EXPECT_EQ(Positions(vctResult), (Tenths{2000, 2875, 3750, 4625, 5500, 6375, 7250, 8125}));
    // Eight gaps give nine computed positions, of which eight are admitted, and eight messages are
    // expected in total.
    EXPECT_EQ(m_ui->GetMessages().size(), 8u);
}

// The head and sill layout depends on the system and on the field's opening type, where 41 stands
// for two vents and 40 for one in these rows. Systems 44 and 45 instead fill the space between the
// end fixings by the fixing distance.
TEST_F(FixingQVTest, HouseDoorHeadAndSillFollowTheirSystem)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lOpeningType;
        Tenths vctExpected;
        long lDistance = 0;
    };
    // The lists follow the order of creation, not the position on the bar: the middle comes first,
    // then the two ends, while fixings spaced between the ends come last. Sorting either side of
    // the comparison would hide a change in that order.
    const std::vector<SCase> vctCases = {
        {"system 68, two vents: middle and 300 mm from both ends", 68, 41, {10000, 3000, 17000}},
        {"system 68, one vent: the middle only", 68, 40, {10000}},
        {"system 30, one vent: nothing", 30, 40, {}},
        {"system 30, two vents: middle and 300 mm from both ends", 30, 41, {10000, 3000, 17000}},
        {"system 46, one vent: nothing", 46, 40, {}},
        {"system 41, one vent: nothing", 41, 40, {}},
        {"system 203, one vent: 300 mm from both ends, no middle", 203, 40, {3000, 17000}},
        {"system 203, two vents: middle and 300 mm from both ends", 203, 41, {10000, 3000, 17000}},
        // 300 mm from both ends; (2000 - 600) / 2 = 700 is at least 600 and within the distance.
        {"system 44, distance 700: one between", 44, 41, {3000, 17000, 10000}, 700},
        // 700 is above the distance, (2000 - 600) / 3 below 600: none between.
        {"system 45, distance 500: none between", 45, 40, {3000, 17000}, 500},
        {"system 44 without a distance: none between", 44, 41, {3000, 17000}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0, L"470010", c.lSystem);
        // The last argument is the opening kind; the rows for house doors use 7, and the final
        // test uses 1 for a window.
        bar.Field(1, c.lOpeningType, 0, 7);
        // Position code 2 selects the head and sill layout; the jamb tests set 1.
        bar.Piece()->SetPositionCode(2);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 1);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, c.lDistance);
        CTVector<CTarmexMacro> vctResult;
        // The field has to be passed in for the house door rules to apply; the plain stretch tests
        // above pass nullptr there.
        fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 1, bar.GetField(1), L"", L"",
                            vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// Both end distances come from the hinge attributes: the bottom one is L + B - D + 20, the top one
// is the stretch's length - T + D + 20. The fixing at 1300 mm and the extra one at 60 mm do not
// move with the hinge data.
TEST_F(FixingQVTest, DoorJambKeepsClearOfTheHingesByTheHostsHingeData)
{
    struct SCase
    {
        const char* pszName;
        bool bHingeData;
        long lOpeningType;
        Tenths vctExpected;
        // When false, the lower edge attribute is left out altogether, which gives another result
        // than a value of 0 would: the layout then counts D as -1, shifting both ends by 11 mm
        // against D = 10.
        bool bLowerEdge = true;
    };
    // With D = 10 the top fixing is at 2000 - 230 = 1770 mm; without D it is at 2000 - 219 = 1781
    // mm. Without hinge data both ends fall back to 160 mm, giving 160 and 1840.
    const std::vector<SCase> vctCases = {
        // E2 = 100 + 200 - 10 + 20 = 310, E1 = 2000 - 1800 + 10 + 20 = 230.
        {"T 1800, B 200, L 100, D 10", true, 41, {3100, 13000, 600, 17700}},
        // D counts -1: E2 = 100 + 200 + 1 + 20 = 321, E1 = 2000 - 1800 - 1 + 20 = 219.
        {"T 1800, B 200, L 100 without D", true, 41, {3210, 13000, 600, 17810}, false},
        {"without hinge data: 160 mm", false, 41, {1600, 13000, 600, 18400}},
        {"a door with a bottom frame: no extra bottom fixing", true, 42, {3100, 13000, 17700}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(30, 2200.0, L"470010", 30);
        bar.Field(1, c.lOpeningType, 0, 7);
        bar.Piece()->SetPositionCode(1);
        auto pHinge = std::make_unique<CPbzFittingPart>(1);
        pHinge->SetFittingType(static_cast<PBZ::EPbzFittingType>(19));
        // The project takes over the unique_ptr, and the field is given what AddFittingPart
        // returns. The hinge is present in all rows, so the row without hinge data lacks just the
        // attributes, not the hinge.
        bar.GetField(1)->AddHinge(bar.Project().AddFittingPart(std::move(pHinge)));
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 1);
        if (c.bHingeData) {
            // The attributes are added to a local list, which has to be handed back through
            // SetWorkingInfo before the layout runs.
            CEavAttrList info = working.GetWorkingInfo();
            info.AddDouble(L"dInstallDistanceHingeTop", 1800.0);
            info.AddDouble(L"dInstallDistanceHingeBottom", 200.0);
            info.AddDouble(L"dHingeLength", 100.0);
            if (c.bLowerEdge)
                info.AddDouble(L"dDistFromInstallPosToLowerEdge", 10.0);
            working.SetWorkingInfo(info);
        }
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 1, bar.GetField(1), L"", L"",
                            vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// A door jamb's fixings by system, fixing type and hinge: stretch [0, 2000] with a next crossing of 50.
TEST_F(FixingQVTest, DoorJambFollowsSystemFixingTypeAndHinge)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lFixingType;
        long lHingeType; // of the field's first hinge; 0: none
        Tenths vctExpected;
        // At 0 the systems 44 and 45 place nothing between the end fixings; the other systems in
        // this table use 0 throughout.
        long lDistance = 0;
        double dStartOffset = 0.0;
        bool bFittingBelow = false; // a fitting part of type 3, code 30338
    };
    // The top fixing is measured from 2000 + 50 = 2050 mm where the crossing counts: 2050 - 395 =
    // 1655 with a hinge of type 19, 2050 - 350 = 1700 otherwise. System 203 gives 2050 - 300 =
    // 1750, and its extra fixing is at (1300 + 1750) / 2 = 1525. For system 44 two gaps would be
    // 840 mm, above 700, so three gaps of 560 mm put fixings at 720 and 1280.
    const std::vector<SCase> vctCases = {
        // 350 from the bottom, 1300, the extra one at 38, 395 from the top plus the crossing.
        {"68, type 1, a hinge of type 19", 68, 1, 19, {3500, 13000, 380, 16550}},
        {"68, type 1, a hinge of another type", 68, 1, 5, {3500, 13000, 600, 17000}},
        {"68, type 1, no hinge", 68, 1, 0, {3500, 13000, 600, 17000}},
        {"68, type 5: the edges of 200", 68, 5, 19, {2000, 13000, 600, 18500}},
        {"235, type 2, a hinge of type 19", 235, 2, 19, {3500, 13000, 380, 16550}},
        {"194, type 4, no hinge", 194, 4, 0, {3500, 13000, 600, 17000}},
        // Edges of 300 and a fixing midway between 1300 and the top one.
        {"203, type 1", 203, 1, 19, {3000, 13000, 600, 17500, 15250}},
        // 160 from both ends; the crossing no longer counts.
        {"30, type 1, no hinge", 30, 1, 0, {1600, 13000, 600, 18400}},
        {"46, type 1, a hinge of another type", 46, 1, 5, {1600, 13000, 600, 18400}},
        {"41, type 1, no hinge", 41, 1, 0, {1600, 13000, 600, 18400}},
        // No fixing at 1300; (1840 - 160) / 3 = 560 is within 700 and at least 160 + 160.
        {"44, type 1, distance 700: spaced between", 44, 1, 0, {1600, 600, 18400, 7200, 12800}, 700},
        {"45, type 1, no distance: nothing between", 45, 1, 0, {1600, 600, 18400}},
        {"an open start: no extra bottom fixing", 68, 1, 0, {3500, 13000, 17000}, 0, 5.0},
        {"a fitting below: no extra bottom fixing", 68, 1, 0, {3500, 13000, 17000}, 0, 0.0, true},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(30, 2200.0, L"470010", c.lSystem);
        bar.Field(1, 41, 0, 7);
        bar.Piece()->SetPositionCode(1);
        // An offset other than 0 makes the start of the bar count as open, which drops the extra
        // fixing at 60 mm and leaves the others in place.
        bar.Piece()->SetStartOffset(c.dStartOffset);
        if (c.lHingeType != 0) {
            auto pHinge = std::make_unique<CPbzFittingPart>(1);
            pHinge->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.lHingeType));
            bar.GetField(1)->AddHinge(bar.Project().AddFittingPart(std::move(pHinge)));
        }
        // This fitting has the same effect as the open start: the row loses the fixing at 60 mm
        // and nothing else.
        if (c.bFittingBelow) {
            auto pFitting = std::make_unique<CPbzFittingPart>(2);
            pFitting->SetFittingType(static_cast<PBZ::EPbzFittingType>(3));
            pFitting->SetFittingPartCode(30338);
            bar.GetField(1)->AddFitting(bar.Project().AddFittingPart(std::move(pFitting)));
        }
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, c.lFixingType);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, c.lDistance);
        CTVector<CTarmexMacro> vctResult;
        // The fixing type goes in twice, in the working and as an argument here; both have to come
        // from the same row.
        fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 50.0, c.lFixingType,
                            bar.GetField(1), L"", L"", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// The door systems 30, 46, 41, 44 and 45 measure a door's head and sill from the crossing profiles' welt
// instead of their far faces, and only where a crossing profile is.
TEST_F(FixingQVTest, DoorHeadOfADoorSystemIsMeasuredFromTheWelt)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        bool bJoints;
        Tenths vctExpected;
    };
    // The end distance is 300 for system 30 and 350 for system 68. From [75, 1925] this gives 375
    // and 1625; without joints [100, 1900] gives 400 and 1600; from the far faces [50, 1950] gives
    // 400 - 0 less the crossing, that is 50 + 350 = 400.
    const std::vector<SCase> vctCases = {
        // [100, 1900] widened by the welt 25: [75, 1925]; the middle of the stretch itself.
        {"system 30 between crossing profiles", 30, true, {10000, 3750, 16250}},
        {"system 30 without joints: the crossings dropped", 30, false, {10000, 4000, 16000}},
        {"system 68: from the far faces", 68, true, {10000, 3500, 16500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0, L"470010", c.lSystem);
        bar.Field(1, 41, 0, 7);
        bar.Joint(4, 1, 50.0, 9).Joint(4, 1, 1950.0, 9);
        bar.Piece()->SetPositionCode(2);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 1);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        // The crossings of 50 are passed even when the joints are null, so the row without joints
        // proves that system 30 ignores them rather than that they were absent.
        fixing.SetQVWorking(PBZ::eSideLeft, 100.0, 1900.0, c.bJoints ? bar.GetJoint(0) : nullptr,
                            c.bJoints ? bar.GetJoint(1) : nullptr, 50.0, 50.0, 1, bar.GetField(1), L"", L"",
                            vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// A missing previous joint yields no fixings at all, although the stretch of 2275 mm is long
// enough and the next joint is given. The bar does have both joints; what counts is the pointer
// passed to the layout.
TEST_F(FixingQVTest, VariableReferencePointsNeedBothJoints)
{
    CTestBarBuilder bar(8, 3000.0, L"470010", 131);
    bar.Joint(4, 1, 0.0, 8).Joint(4, 1, 2300.0, 8);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 0.0, 2275.0, nullptr, bar.GetJoint(1), 0.0, 0.0, 2,
                                              nullptr, vctResult);
    EXPECT_TRUE(vctResult.empty());
}

// The first fixing is 250 mm from the start, the last 250 mm from the end for a head or 225 mm for
// a jamb. The distance D between them is split into n equal gaps of at most 800 mm, which adds n -
// 1 fixings; below 800 nothing is added.
TEST_F(FixingQVTest, VariableReferencePointsOfAHouseDoor)
{
    struct SCase
    {
        const char* pszName;
        long lPositionCode;
        double dEnd;
        Tenths vctExpected;
    };
    // For D = 1775 the gap is 591.67, so the inner fixings are at 841.67 and 1433.33 mm, rounded
    // to whole tenths. The two outer fixings are created first and the inner ones follow.
    const std::vector<SCase> vctCases = {
        // f = 250, l = 2275 - 250 = 2025: D = 1775, n = 3.
        {"head: 250 from the end, D not a multiple of 800", 2, 2275.0, {2500, 20250, 8417, 14333}},
        // l = 2275 - 225 = 2050: D = 1800, n = 3.
        {"jamb: 225 from the end", 1, 2275.0, {2500, 20500, 8500, 14500}},
        // l = 1850: D = 1600 = 2 x 800: n = 2.
        {"D a multiple of 800", 2, 2100.0, {2500, 18500, 10500}},
        // l = 750: D = 500 below 800: n = 0.
        {"D below 800: none between", 2, 1000.0, {2500, 7500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 3000.0, L"470010", 131);
        bar.Field(1, 41, 0, 7);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Joint(4, 1, 0.0, 8).Joint(4, 1, 2300.0, 8);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        // The joints stay at 0 and 2300 while dEnd varies, so the rows show that a house door is
        // measured from the end of the stretch and not from the next joint.
        fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 0.0, c.dEnd, bar.GetJoint(0), bar.GetJoint(1), 0.0,
                                                  0.0, 2, bar.GetField(1), vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

// Without a field the outer fixings A and B are measured from the joints: a frame joint, use case
// 8, counts from its outer face with 250 mm, a mullion, use case 9, from its axis with 150 mm.
// Fixings between them are spaced evenly within the fixing distance.
TEST_F(FixingQVTest, VariableReferencePointsOfAFrame)
{
    struct SCase
    {
        const char* pszName;
        double dPrevious; // joint positions, profiles of 40 mm
        double dNext;
        long lPreviousUseCase;
        long lNextUseCase;
        double dStart;
        double dEnd;
        long lMin;
        long lMax;
        long lDistance;
        Tenths vctExpected;
        // The distance expected after the layout. The default of 500 replaces a 0 only where the
        // spacing between A and B is worked out, so rows ending with one or two fixings keep the
        // 0.
        long lDistanceAfter;
    };
    // For the frames B - A = 1940; three gaps would be about 647 mm, above 500, so four gaps of
    // 485 mm are used. With a mullion before, 2020 mm need five gaps of 404 mm, since four would
    // be 505.
    const std::vector<SCase> vctCases = {
        // A = 100 - 20 + 250 = 330, B = 2500 + 20 - 250 = 2270; distance 0 becomes 500: n = 4, d = 485.
        {"frames", 100.0, 2500.0, 8, 8, 120.0, 2480.0, 300, 1000, 0, {3300, 8150, 13000, 17850, 22700}, 500},
        // A = 100 + 150 = 250: B - A = 2020, n = 5.
        {"a mullion before", 100.0, 2500.0, 9, 8, 120.0, 2480.0, 300, 1000, 0,
         {2500, 6540, 10580, 14620, 18660, 22700}, 500},
        // B = 2500 - 150 = 2350: B - A = 2020, n = 5.
        {"a mullion after", 100.0, 2500.0, 8, 9, 120.0, 2480.0, 300, 1000, 0,
         {3300, 7340, 11380, 15420, 19460, 23500}, 500},
        // A = |-100 + 20 - 250| = 330.
        {"a joint before the bar's start", -100.0, 2500.0, 8, 8, 0.0, 2480.0, 300, 1000, 0,
         {3300, 8150, 13000, 17850, 22700}, 500},
        // Both joints at 1000: the previous one counts at 0 without a chamber: A = 250, B = 770.
        {"both joints at one place", 1000.0, 1000.0, 8, 8, 0.0, 1000.0, 300, 1000, 0, {2500, 7700}, 0},
        {"shorter than the minimum: the middle", 100.0, 2500.0, 8, 8, 120.0, 2480.0, 3000, 3000, 0, {13000}, 0},
        {"up to the two-fixing length: A and B", 100.0, 2500.0, 8, 8, 120.0, 2480.0, 300, 3000, 0, {3300, 22700},
         0},
        {"B - A within the distance: A and B", 100.0, 2500.0, 8, 8, 120.0, 2480.0, 300, 1000, 2000, {3300, 22700},
         2000},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 3000.0, L"470010", 131);
        bar.Joint(4, 1, c.dPrevious, c.lPreviousUseCase).Joint(4, 1, c.dNext, c.lNextUseCase);
        // The chamber supplies the profile width of which half, 20 mm, enters A and B. It matches
        // the 40.0 passed as both crossings below.
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, c.lMin, c.lMax, c.lDistance);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, c.dStart, c.dEnd, bar.GetJoint(0), bar.GetJoint(1),
                                                  40.0, 40.0, 2, nullptr, vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
        EXPECT_EQ(fixing.GetMaxFixingDistance(), c.lDistanceAfter);
    }
}

// A bar naming fabrication data the host data lack is noted only where its stretch's layout read the layout
// parameters: a house door's frame of systems 30, 46 and 41 is fixed at its own distances, whatever the
// parameters, while a series 44/45 door counts its fixings by the fixing distance and a window lays out by all.
TEST_F(FixingQVTest, MissingFabricationDataAreNotedOnlyWhereTheLayoutReadAParameter)
{
    // This is the middle part of the note, broken off after the piece number, so the check does
    // not depend on the text around it.
    const char* const pszParameters = "so the fixing lays its holes out by no parameters (lengths for two fixings and "
                                      "the fixing distance 0) (on piece 1";
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lPositionCode;
        long lOpeningType;
        long lOpeningKind;
        bool bVariableReferencePoints;
        bool bNoted;
    };
    // The two variable reference point rows differ in the opening kind alone, 7 against 1, and so
    // do not depend on system or position code for their different outcomes.
    const SCase aCases[] = {
        {"system 30, a house door's jamb", 30, 1, 41, 7, false, false},
        {"system 30, a house door's head", 30, 2, 41, 7, false, false},
        {"system 68, a house door's head", 68, 2, 41, 7, false, false},
        {"system 44, a house door's jamb: the fixing distance", 44, 1, 41, 7, false, true},
        {"system 44, a house door's head: the fixing distance", 44, 2, 41, 7, false, true},
        {"system 68, a window", 68, 1, 41, 1, false, true},
        {"variable reference points, a house door", 131, 1, 41, 7, true, false},
        {"variable reference points, a window", 131, 1, 41, 1, true, true},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The summary comes from a static accessor and outlives a row, so it is started anew to
        // keep the notes of one row out of the next.
        summary.Reinitialize();
        CTestBarBuilder bar(30, 3000.0, L"470010", c.lSystem);
        bar.Field(1, c.lOpeningType, 0, c.lOpeningKind);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetFabricationDataNo(99);
        bar.Joint(4, 1, 0.0, 8).Joint(4, 1, 2300.0, 8);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, c.bVariableReferencePoints ? 2 : 1);
        // The parameters given here are not 0, yet the note speaks of a fixing distance of 0: it
        // describes the host data for the fabrication number, not the values handed to the probe.
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 700);
        CTVector<CTarmexMacro> vctResult;
        if (c.bVariableReferencePoints)
            fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 0.0, 2275.0, bar.GetJoint(0), bar.GetJoint(1), 0.0, 0.0, 2,
                                                      bar.GetField(1), vctResult);
        else
            fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 1, bar.GetField(1), L"", L"", vctResult);
        // Makes sure that a layout really took place; otherwise a row expecting no note could pass
        // just because nothing was laid out.
        EXPECT_FALSE(vctResult.empty());
        const std::string strNotes = SummaryNoteLines(*bar.Piece());
        if (!c.bNoted) {
            EXPECT_EQ(strNotes, "");
        } else {
            EXPECT_NE(strNotes.find(pszParameters), std::string::npos) << strNotes;
            // One line break means one note, so a layout reading several parameters still reports
            // the missing data once.
            EXPECT_EQ(std::count(strNotes.begin(), strNotes.end(), '\n'), 1) << strNotes;
        }
    }
    // Leaves the shared summary fresh for whatever test runs next in the same process.
    summary.Reinitialize();
}
