// The drainage of fold-sliding bars (system 111): the joints of face 4 paired by leaf, two positions
// per stretch (the second measured from the bar's far end), the bottom rail's widening and start-rail
// notch, and the pairing of the vents of use case 201 with the face's last joint.

#include "SlidingDrainageFixture.h"

#include "workings/general/TarmexFoldSlidDrainage.h"

namespace {

class FoldSlidDrainageTest : public SlidingDrainageTest
{
protected:
    FoldSlidDrainageTest()
    {
        SetDrainageType(1);
        AddRule(101, 1, 8, 111, L"ProfileType", L"Blendrahmen", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"OpeningCode",
                L"0");
        AddRule(101, 13, 8, 111, L"DrainageSort", L"SHFStartRailNotch", 405, L"AUL", {L"500", L"1", L"2"},
                L"OpeningCode", L"0");
    }

    // A bar of system 111 with joints of (type, position, leaf) on face 4; every joined profile stands
    // in field 1 (opening code 0 unless given).
    std::vector<P> Drain(long lUseCase, double dLength, const std::vector<std::tuple<long, double, long>>& vctJoints,
                         long lOpeningCode = 0)
    {
        CTestBarBuilder bar(lUseCase, dLength, L"470010", 111);
        bar.Field(1, 300, lOpeningCode);
        for (size_t i = 0; i < vctJoints.size(); ++i) {
            const auto& [lType, dPosition, lLeaf] = vctJoints[i];
            bar.Joint(4, lType, dPosition, 201);
            bar.GetJoined(static_cast<long>(i))->SetLeafNo(lLeaf);
            bar.GetJoined(static_cast<long>(i))->SetField(bar.GetField(1));
        }
        Prepare(bar);
        CTarmexFoldSlidDrainage drainage(bar.Piece());
        return Placed(drainage.Go(&m_working));
    }
};

} // namespace

TEST_F(FoldSlidDrainageTest, StretchIsDrained75mmInsideEachEndTheSecondFromTheFarEnd)
{
    EXPECT_EQ(Drain(8, 3000.0, {{101, 200.0, 1}, {101, 1200.0, 1}}),
              (std::vector<P>{{310, 2750, L"AUL"}, {310, 18750, L"EUL"}}));
    // Joints of different leaves make no stretch; the next joint pairs on.
    EXPECT_EQ(Drain(8, 3000.0, {{101, 100.0, 2}, {101, 200.0, 1}, {101, 1200.0, 1}}),
              (std::vector<P>{{310, 2750, L"AUL"}, {310, 18750, L"EUL"}}));
}

TEST_F(FoldSlidDrainageTest, DoorVentOfUseCase32GetsNothing)
{
    EXPECT_TRUE(Drain(32, 3000.0, {{101, 200.0, 1}, {101, 1200.0, 1}}).empty());
}

TEST_F(FoldSlidDrainageTest, VentOfUseCase201PairsItsFirstJointWithTheFacesLast)
{
    AddRule(101, 1, 201, 111, L"Dummy", L"-1", 310, L"AUL");
    // 100 pairs with 1500 (one stretch, edge 82.5); then 1500 has nothing left to pair with.
    EXPECT_EQ(Drain(201, 2000.0, {{101, 100.0, 1}, {101, 900.0, 1}, {101, 1500.0, 1}}),
              (std::vector<P>{{310, 1825, L"AUL"}, {310, 5825, L"EUL"}}));
}

TEST_F(FoldSlidDrainageTest, BottomRailPairsOnlyDefaultJointsWidenedByHalfTheThirdGap)
{
    // The start-rail notch once, by its rule; 100 cannot pair across the mitre at 300; 1100 and 1300 are
    // of different leaves; 1300 and 2500 make the stretch 1200..2600 (h = 100), which drains at 1275, in
    // its middle (no opening code) and 2525 measured from the far end.
    const std::vector<P> vctExpected = {
        {405, 500, L"AUL"}, {310, 12750, L"AUL"}, {310, 19000, L"AUL"}, {310, 4750, L"EUL"}};
    EXPECT_EQ(Drain(196, 3000.0, {{101, 100.0, 1}, {2, 300.0, 1}, {101, 1100.0, 1}, {101, 1300.0, 2}, {101, 2500.0, 2}}),
              vctExpected);
}

TEST_F(FoldSlidDrainageTest, BottomRailWithFewerThanFourJointsIsNotWidenedAndGetsNoStartRailNotch)
{
    // The third and fourth joints are read only where they exist.
    EXPECT_EQ(Drain(196, 3000.0, {{101, 200.0, 1}, {101, 1200.0, 1}}),
              (std::vector<P>{{310, 2750, L"AUL"}, {310, 7000, L"AUL"}, {310, 18750, L"EUL"}}));
}

TEST_F(FoldSlidDrainageTest, JointWithoutProfileOrFieldIsPassedOver)
{
    CTestBarBuilder bar(8, 3000.0, L"470010", 111);
    bar.Field(1, 300, 0);
    bar.Joint(4, 101, 100.0, 201).Joint(4, 101, 200.0, 201).Joint(4, 101, 1200.0, 201);
    bar.GetJoint(0)->SetConnectedProfile(nullptr); // no profile
    for (long i : {1L, 2L})
        bar.GetJoined(i)->SetField(bar.GetField(1));
    Prepare(bar);
    CTarmexFoldSlidDrainage drainage(bar.Piece());
    EXPECT_EQ(Placed(drainage.Go(&m_working)), (std::vector<P>{{310, 2750, L"AUL"}, {310, 18750, L"EUL"}}));
    bar.GetJoined(1)->SetField(nullptr); // the stretch's first profile without field
    EXPECT_TRUE(drainage.Go(&m_working).empty());
}

TEST_F(FoldSlidDrainageTest, VentOfUseCase201NotchesBothPositions)
{
    AddRule(101, 1, 201, 111, L"Dummy", L"-1", 310, L"AUL");
    AddRule(106, 0, 27, 111, L"Dummy", L"-1", 857, L"AOL");
    // 100 to 1500, edge 82.5: each position gets its rebate notch, the second measured from the far end.
    EXPECT_EQ(Drain(201, 2000.0, {{101, 100.0, 1}, {101, 1500.0, 1}}),
              (std::vector<P>{{310, 1825, L"AUL"}, {857, 1825, L"AOL"}, {310, 5825, L"EUL"}, {857, 5825, L"EOL"}}));
}

TEST_F(FoldSlidDrainageTest, BottomRailWithAnOpeningCodeGetsNoMiddlePositionAndItsNotchKeysOnTheCode)
{
    AddRule(101, 1, 8, 111, L"ProfileType", L"Blendrahmen", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"OpeningCode",
            L"21");
    AddRule(101, 13, 8, 111, L"DrainageSort", L"SHFStartRailNotch", 405, L"AUL", {L"600", L"1", L"2"}, L"OpeningCode",
            L"21");
    // h = 100; the stretches 0..300 and 1000..1400, each drained 75 inside its ends and not in between.
    const std::vector<P> vctExpected = {
        {405, 600, L"AUL"}, {310, 750, L"AUL"}, {310, 27750, L"EUL"}, {310, 10750, L"AUL"}, {310, 16750, L"EUL"}};
    EXPECT_EQ(Drain(196, 3000.0, {{101, 100.0, 1}, {101, 200.0, 1}, {101, 1100.0, 2}, {101, 1300.0, 2}}, 21),
              vctExpected);
}
