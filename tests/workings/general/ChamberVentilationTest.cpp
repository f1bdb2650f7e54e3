// Front-chamber and top ventilation: slots at the edge distance inside each window stretch along face 6,
// measure 1 replaced by the position.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzWorkPiece.h"
#include "support/TraceCapture.h"
#include "workings/general/TarmexFrontChamberVentilation.h"
#include "workings/general/TarmexTopVentilation.h"

#include <cmath>

namespace {

class ChamberVentilationTest : public LayoutWorkingsTest
{
protected:
    // A frame of system 12 (welt 10) on which joined profiles of chamber 20 stand on face 6; the clear
    // stretch between joints at p and q is p + 20 to q - 20.
    void AddJoint(CTestBarBuilder& bar, double dPosition, long lFieldBefore, long lFieldAfter = 0)
    {
        // A joint on face 6 that ends a stretch carries the field of that stretch as lFieldBefore;
        // 0 stands for no field.
        bar.Joint(6, 101, dPosition, 27, lFieldBefore, lFieldAfter);
        // Half of the chamber 20 plus the welt 10 is the 20 taken off at each joint. GetJoined
        // counts the joined bars from 0 in the order they were made, so m_lJoints has to match the
        // count of the bar.
        bar.GetJoined(m_lJoints++)->SetChamber(20.0);
    }
    // Must go back to 0 before another bar is filled in the same test, or AddJoint asks the new
    // bar for an index it does not have yet.
    long m_lJoints = 0;
};

} // namespace

TEST_F(ChamberVentilationTest, SlotsStandAtTheEdgeDistanceWhateverMeasureOneTheRuleGave)
{
    // The 5 given for measure 1 does not survive. The clear stretch runs from 80 + 20 = 100 to 920
    // - 20 = 900, the edge distance of 75 gives 175 and 825, and the macros count in tenths of a
    // millimetre: 1750 and 8250.
    AddRule({.lWorkID = 103, .lUseCaseID = 8}, 642, L"AOL", {L"5", L"10", L"20"});
    CTestBarBuilder bar(8, 2000.0);
    Join(bar);
    bar.Field(1, 300, 0, 1).Field(2, 40, 0, 7);
    AddJoint(bar, 80.0, 0);
    AddJoint(bar, 920.0, 1);
    CPbzWorking working = General(103);
    CTarmexFrontChamberVentilation driver(bar.Piece());
    EXPECT_EQ(Placed(driver.Go(&working)), (std::vector<SPlaced>{{642, 1750, L"AOL"}, {642, 8250, L"AOL"}}));
}

TEST_F(ChamberVentilationTest, ADoorStretchGetsNoSlotsAndTheWindowStretchAfterItDoes)
{
    AddRule({.lWorkID = 103, .lUseCaseID = 8});
    CTestBarBuilder bar(8, 2000.0);
    Join(bar);
    bar.Field(1, 300, 0, 1).Field(2, 40, 0, 7);
    AddJoint(bar, 80.0, 0);
    // The joint at 920 closes a stretch of field 2, the door, and opens the one of field 1, which
    // ends at 1920. That one is clear from 940 to 1900, so its slots stand at 1015 and 1825.
    AddJoint(bar, 920.0, 2);
    AddJoint(bar, 1920.0, 1);
    CPbzWorking working = General(103);
    CTarmexFrontChamberVentilation driver(bar.Piece());
    EXPECT_EQ(Mass1(driver.Go(&working)), (std::vector<long>{10150, 18250}));
}

TEST_F(ChamberVentilationTest, AJointWithoutProfileIsPassedOverAndNarrowSystemsUseTheSmallerEdge)
{
    AddRule({.lWorkID = 103, .lUseCaseID = 8, .lSystem = 60});
    CTestBarBuilder bar(8, 2000.0, L"470010", 60); // a BS system: 72.5 mm, welt 0
    Join(bar);
    bar.Field(1, 300, 0, 1);
    bar.Joint(6, 101, 100.0, 27).Joint(6, 101, 500.0, 27, 1).Joint(6, 101, 900.0, 27, 1);
    // If the joint at 500 ended a stretch, slots would stand on both sides of it as well. Passed
    // over, it leaves one stretch from 100 to 900, and 72.5 at each end gives 172.5 and 827.5.
    bar.GetJoint(1)->SetConnectedProfile(nullptr);
    CPbzWorking working = General(103);
    CTarmexFrontChamberVentilation driver(bar.Piece());
    EXPECT_EQ(Mass1(driver.Go(&working)), (std::vector<long>{1725, 8275}));
}

TEST_F(ChamberVentilationTest, TheLastStretchEndsAtTheProfileOnTheFarFace)
{
    AddRule({.lWorkID = 103, .lUseCaseID = 8});
    CTestBarBuilder bar(8, 1000.0);
    Join(bar);
    bar.Field(1, 300, 0, 1);
    AddJoint(bar, 80.0, 0, 1);
    bar.Joint(2, 2, 1000.0, 8, 0, 1); // the far face: field after it is the window
    CPbzWorking working = General(103);
    CTarmexFrontChamberVentilation driver(bar.Piece());
    // 100 + 75 and 1000 - 10 (welt, a joined chamber of 0) - 75.
    EXPECT_EQ(Mass1(driver.Go(&working)), (std::vector<long>{1750, 9150}));
}

TEST_F(ChamberVentilationTest, NoFaceSixJointsOrAMissingStartJointGiveNothing)
{
    AddRule({.lWorkID = 103, .lUseCaseID = 8});
    CPbzWorking working = General(103);
    CTestBarBuilder bare(8, 1000.0);
    Join(bare);
    // The only joint lies on face 4, so face 6 has nothing to begin a stretch with.
    bare.Joint(4, 101, 500.0, 27);
    EXPECT_TRUE(CTarmexFrontChamberVentilation(bare.Piece()).Go(&working).empty());

    CTestBarBuilder noStart(8, 1000.0);
    Join(noStart);
    noStart.Field(1, 300, 0, 1);
    // Field 1 is a window and the joint at 500 ends it, but no joint stands before that one, so
    // the stretch has no start to measure from.
    noStart.Joint(6, 101, 500.0, 27, 1);
    EXPECT_TRUE(CTarmexFrontChamberVentilation(noStart.Piece()).Go(&working).empty());
}

TEST_F(ChamberVentilationTest, TopVentilationOnlyForTheGlidonWindow)
{
    AddRule({.lWorkID = 114, .lUseCaseID = 8});
    // This rule has its own macro 701, which shows that the row of the profile type was found. The
    // clear stretch is again 100 to 900; slots at 190 and 810 mean an edge distance of 90 here,
    // against 75 for the front chamber.
    AddRule({.lWorkID = 114, .lUseCaseID = 8, .strName1 = L"ProfileType", .strWert1 = L"Ovin BS Glidon"}, 701);
    CPbzWorking working = General(114);
    for (const wchar_t* pszArticle : {L"470010", L"GLIDON"}) {
        CTestBarBuilder bar(8, 2000.0, pszArticle);
        Join(bar);
        bar.Field(1, 300, 0, 1);
        m_lJoints = 0;
        AddJoint(bar, 80.0, 0);
        AddJoint(bar, 920.0, 1);
        const std::vector<SPlaced> vct = Placed(CTarmexTopVentilation(bar.Piece()).Go(&working));
        if (CString(pszArticle) == L"GLIDON")
            EXPECT_EQ(vct, (std::vector<SPlaced>{{701, 1900, L"AOL"}, {701, 8100, L"AOL"}}));
        else
            EXPECT_TRUE(vct.empty());
    }
}

// Each window stretch is a working of its own: its rule is looked up per stretch, so a bar with two
// window stretches and no rule row is told twice as often as a bar with one.
TEST_F(ChamberVentilationTest, EachWindowStretchLooksUpItsRule)
{
    CPbzWorking working = General(103);
    size_t anTold[2] = {0, 0};
    for (size_t nStretches : {1u, 2u}) {
        CTestBarBuilder bar(8, 2000.0);
        Join(bar);
        bar.Field(1, 300, 0, 1);
        m_lJoints = 0;
        AddJoint(bar, 80.0, 0);
        AddJoint(bar, 920.0, 1);
        if (nStretches == 2)
            AddJoint(bar, 1920.0, 1);
        CTraceCapture trace;
        EXPECT_TRUE(CTarmexFrontChamberVentilation(bar.Piece()).Go(&working).empty());
        anTold[nStretches - 1] = CountOf(trace.Text(), "not Working for");
    }
    // Without this check two counts of 0 would satisfy the doubling below. The doubling is
    // compared instead of a fixed number, so it holds however often one lookup writes the text.
    EXPECT_GT(anTold[0], 0u);
    EXPECT_EQ(anTold[1], 2 * anTold[0]);
}

TEST_F(ChamberVentilationTest, EdgeDistanceBySystem)
{
    struct SRow
    {
        const char* pszName;
        long lSystem;
        double dEdge;
        double dWelt;
        long lUseCase = 8;
    };
    const std::vector<SRow> vctRows = {
        {"a system of its own", 12, 75.0, 10.0},
        {"system 34", 34, 72.5, 0.0},
        {"system 37", 37, 72.5, 0.0},
        {"system 83", 83, 72.5, 0.0},
        {"system 101", 101, 72.5, 0.0},
        {"a BS system", 5, 72.5, 0.0},
        {"system 36", 36, 75.0, 0.0},
        {"a vent's bar keys as an outer frame's", 101, 72.5, 0.0, 27},
    };
    // The rules are stored for use case 8 alone, so the vent's bar of use case 27 gets its slots
    // only because its key says 8.
    for (long lSystem : {12L, 34L, 37L, 83L, 101L, 5L, 36L})
        AddRule({.lWorkID = 103, .lUseCaseID = 8, .lSystem = lSystem});
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(row.lUseCase, 2000.0, L"470010", row.lSystem);
        Join(bar);
        bar.Field(1, 300, 0, 1);
        m_lJoints = 0;
        AddJoint(bar, 80.0, 0);
        AddJoint(bar, 920.0, 1);
        CPbzWorking working = General(103);
        CTarmexFrontChamberVentilation driver(bar.Piece());
        // The stretch runs from 80 + 10 + welt to 920 - 10 - welt.
        const double dStart = 90.0 + row.dWelt;
        const double dEnd = 910.0 - row.dWelt;
        // For system 34, 90 + 72.5 = 162.5 gives 1625 and 910 - 72.5 = 837.5 gives 8375. Rounding
        // keeps a floating-point result just below a whole tenth from being cut down.
        EXPECT_EQ(Mass1(driver.Go(&working)), (std::vector<long>{std::lround((dStart + row.dEdge) * 10.0),
                                                                  std::lround((dEnd - row.dEdge) * 10.0)}));
    }
}
