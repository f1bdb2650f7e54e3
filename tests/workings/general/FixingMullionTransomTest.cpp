// Mullions and transoms: both long faces walked, every stretch worked on side 4 and cut again at the
// joints of the opposite face.

#include "FixingFixture.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"

namespace {

using Tenths = std::vector<long>;

// Welt 23 and chambers 0 throughout: a joint's clear positions lie 23 mm either side of it.
class FixingMullionTransomTest : public FixingTest
{
protected:
    FixingMullionTransomTest() { AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1"); }
};

} // namespace

// Pass 1 finds no side 6 and lays out the whole bar, cut at the crossing profiles on side 4; pass 2
// walks side 4, whose joints carry fields and so open no stretch of their own.
TEST_F(FixingMullionTransomTest, TransomIsFixedOnSide4AndCutAtItsCrossingProfiles)
{
    CTestBarBuilder bar(10, 2000.0);
    bar.Field(1, 41).Field(2, 41);
    bar.Joint(1, 1, 0.0, 8).Joint(2, 1, 2000.0, 8).Joint(4, 1, 1000.0, 9, 1, 2);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    const CTVector<CTarmexMacro> vctResult = fixing.MullionAndTransomFixing();
    EXPECT_EQ(Positions(vctResult), (Tenths{1730, 8270, 11730, 18270}));
    for (const CTarmexMacro& macro : vctResult)
        EXPECT_EQ(macro.GetReferencePoint(), CString(L"AOL"));
}

// Both passes find no long-face joints; the bar is laid out once, not once per pass.
TEST_F(FixingMullionTransomTest, MullionWithoutLongFaceJointsIsLaidOutOnce)
{
    CTestBarBuilder bar(9, 2000.0);
    bar.Joint(1, 1, 0.0, 8).Joint(2, 1, 2000.0, 8);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    EXPECT_EQ(Positions(fixing.MullionAndTransomFixing()), (Tenths{1730, 10000, 18270}));
}

TEST_F(FixingMullionTransomTest, EmptyFaceLinkedToAFrameGetsNoFixingAtAll)
{
    CTestBarBuilder bar(10, 2000.0);
    bar.Joint(1, 1, 0.0, 8).Joint(2, 1, 2000.0, 8).Joint(4, 1, 1000.0, 9);
    // A link on side 6 to a mullion, and no joint there.
    bar.Joint(3, 1, 500.0, 9);
    CPbzConnection* pLink = bar.GetJoint(3);
    bar.Piece()->EnsureConnectionSide(PBZ::eSideRight).AddLink(pLink);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    EXPECT_TRUE(fixing.MullionAndTransomFixing().empty());
}

// A single joint in the first half with no field opens the stretch in front of it, laid out once.
TEST_F(FixingMullionTransomTest, FrontStretchOfASingleJointIsLaidOutOnce)
{
    CTestBarBuilder bar(10, 2000.0);
    bar.Joint(6, 2, 500.0, 9);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    // Pass 1: the front stretch [23, 477]. Pass 2: the whole bar [0, 2000] cut at the joint: [0, 477]; the
    // piece behind the joint has no bounding joint and is dropped.
    EXPECT_EQ(Positions(fixing.MullionAndTransomFixing()), (Tenths{1730, 3270, 1500, 3270}));
}

TEST_F(FixingMullionTransomTest, OppositeJointsCutTheStretch)
{
    struct SCase
    {
        const char* pszName;
        double dCut;
        Tenths vctExpected;
    };
    // The stretch [100, 1100] between two joints.
    const std::vector<SCase> vctCases = {
        {"no cut: one piece", 1500.0, {2500, 9500}},
        {"a cut in the middle: two pieces", 600.0, {2500, 4270, 7730, 9500}},
        {"within 1 mm after the start: no cut", 100.5, {2500, 9500}},
        {"up to 1 mm past the end: cuts", 1100.5, {2500, 9275}},
        {"more than 1 mm past the end: no cut", 1101.5, {2500, 9500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(9, 2000.0);
        bar.Joint(4, 1, 77.0, 8).Joint(4, 1, 1123.0, 8).Joint(6, 1, c.dCut, 10);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetMullionAndTransomFixing(PBZ::eSideLeft, 100.0, 1100.0, bar.GetJoint(0), bar.GetJoint(1), 23.0, 23.0,
                                          2, nullptr, bar.Piece()->GetConnectionSide(PBZ::eSideRight), vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}
