// The system variants with positions of their own: retaining-pin plates, QV160, QV120, QV70F.

#include "FixingFixture.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"

namespace {

using Tenths = std::vector<long>;

class FixingVariantsTest : public FixingTest
{
protected:
    FixingVariantsTest()
    {
        AddFixingRule(0, 1, 237, L"TBL", L"0", L"left + right", L"0");
        AddFixingRule(0, 8, 237, L"TBL", L"0", L"left + right", L"0");
        AddFixingRule(0, 8, 105, L"TBL", L"0", L"left + right", L"0");
        AddFixingRule(0, 178, 111, L"Dummy", L"-1", L"Dummy", L"-1");
    }
    CTVector<CTarmexMacro> Go(CTestBarBuilder& bar)
    {
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, -1);
        CTarmexFixing fixing(bar.Piece());
        return fixing.Go(&working);
    }
};

} // namespace

TEST_F(FixingVariantsTest, RetainingPinPlateIsFixedAtMost250mmApart)
{
    // (1200 - 300) / n <= 250 first for n = 4.
    CTestBarBuilder bar(1, 1200.0, L"470010", 237);
    EXPECT_EQ(Positions(Go(bar)), (Tenths{1500, 3750, 6000, 8250, 10500}));
}

TEST_F(FixingVariantsTest, QV70FAdjusterKitHasFourFixings)
{
    CTestBarBuilder bar(178, 1260.0, L"470010", 111);
    bar.Piece()->SetProfileType(286);
    EXPECT_EQ(Positions(Go(bar)), (Tenths{600, 4400, 8200, 12000}));
}

TEST_F(FixingVariantsTest, QV160PairIsFixedFromTheProfileFaces)
{
    // eA = eB = 150 - 40 = 110, pA = 120, pB = 2080.
    CTestBarBuilder bar(8, 2200.0, L"470010", 237);
    bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 2100.0, 8);
    bar.GetJoined(0)->SetChamber(40.0);
    bar.GetJoined(1)->SetChamber(40.0);
    const CTVector<CTarmexMacro> vctResult = Go(bar);
    EXPECT_EQ(Positions(vctResult), (Tenths{2300, 11000, 19700}));
    ASSERT_FALSE(vctResult.empty());
    EXPECT_EQ(vctResult.front().GetReferencePoint(), CString(L"AOL")); // worked on side 4
}

TEST_F(FixingVariantsTest, QV160WithoutLongFaceJointsGetsNothing)
{
    CTestBarBuilder bar(8, 2200.0, L"470010", 237);
    bar.Joint(1, 2, 0.0, 8).Joint(2, 2, 2200.0, 8);
    EXPECT_TRUE(Go(bar).empty());
}

TEST_F(FixingVariantsTest, QV120PairsFrameAndVentJoints)
{
    // Frames (use case 8) at 100 and 2100: their faces, edge 145. A vent rail at 1100 between them: its
    // rebate offset 12.5 from the face, edge 100.
    CTestBarBuilder bar(8, 2200.0, L"470010", 105);
    bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 1100.0, 27).Joint(6, 1, 2100.0, 8);
    for (long i = 0; i < 3; ++i)
        bar.GetJoined(i)->SetChamber(40.0);
    bar.GetJoined(1)->SetArticleNo(L"QV-SCHIENE");
    EXPECT_EQ(Positions(Go(bar)), (Tenths{2650, 6288, 9925, 11925, 15638, 19350}));
}

TEST_F(FixingVariantsTest, QV120BridgesADefaultJoint)
{
    // The default joint at 1100 closes the pair from the frame at 100; the walk goes on behind it with
    // the frame at 2100 as the left joint and nothing after it.
    CTestBarBuilder bar(8, 2200.0, L"470010", 105);
    bar.Joint(6, 1, 100.0, 8).Joint(6, 101, 1100.0, 8).Joint(6, 1, 2100.0, 8);
    for (long i = 0; i < 3; ++i)
        bar.GetJoined(i)->SetChamber(40.0);
    // P1 = 120, P2 = 1080, edges 145: f = 265, X = 670, one inner fixing at 600.
    EXPECT_EQ(Positions(Go(bar)), (Tenths{2650, 6000, 9350}));
}

// A rail profile (type 195) between two frames whose vent the rails do not know: no set of its own, only
// the frames' second-rail sets at the first and the last fixing. The evaluations all key "FixingType".
TEST_F(FixingVariantsTest, QV120RailProfileBetweenFramesTakesTheFramesSets)
{
    AddFixingRule(0, 8, 105, L"RailNumber", L"2/3", L"left + right", L"0");
    CTestBarBuilder bar(8, 2200.0, L"470010", 105);
    bar.Piece()->SetProfileType(195);
    bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 2100.0, 8);
    bar.GetJoined(0)->SetChamber(40.0);
    bar.GetJoined(1)->SetChamber(40.0);
    EXPECT_EQ(Positions(Go(bar)), (Tenths{2650, 19350}));
}
