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

// An empty face linked to a frame, mullion or transom (use cases 8 to 11) is fixed through that profile:
// the walk ends with nothing. A link to any other profile leaves the second pass its stretches.
TEST_F(FixingMullionTransomTest, EmptyFaceLinkedToAFrameGetsNoFixingAtAll)
{
    struct SCase
    {
        long lLinkedUseCase;
        Tenths vctExpected;
    };
    const SCase aCases[] = {
        {8, {}},
        {9, {}},
        {10, {}},
        {11, {}},
        // Pass 2 walks side 4: the stretch in front of its joint at 1000 and the one behind it.
        {12, {1730, 8270, 11730, 18500}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lLinkedUseCase);
        CTestBarBuilder bar(10, 2000.0);
        bar.Joint(1, 1, 0.0, 8).Joint(2, 1, 2000.0, 8).Joint(4, 1, 1000.0, 9);
        // A link on side 6 to the profile, and no joint there.
        bar.Joint(3, 1, 500.0, c.lLinkedUseCase);
        CPbzConnection* pLink = bar.GetJoint(3);
        bar.Piece()->EnsureConnectionSide(PBZ::eSideRight).AddLink(pLink);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        EXPECT_EQ(Positions(fixing.MullionAndTransomFixing()), c.vctExpected);
    }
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
        double dStart = 100.0;
        long lBaseSystem = 12;
    };
    // The stretch [100, 1100] between two joints.
    const std::vector<SCase> vctCases = {
        {"a joint at 0 does not cut", 0.0, {500, 5000, 9500}, -100.0},
        // A = 77 + 250, B = 1123 - 250.
        {"base system 131: the variable reference points", 1500.0, {3270, 8730}, 100.0, 131},
        {"base system 153: the variable reference points", 1500.0, {3270, 8730}, 100.0, 153},
        {"no cut: one piece", 1500.0, {2500, 9500}},
        {"a cut in the middle: two pieces", 600.0, {2500, 4270, 7730, 9500}},
        {"within 1 mm after the start: no cut", 100.5, {2500, 9500}},
        {"up to 1 mm past the end: cuts", 1100.5, {2500, 9275}},
        {"more than 1 mm past the end: no cut", 1101.5, {2500, 9500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(9, 2000.0);
        bar.Piece()->SetSystemIDs(c.lBaseSystem, 12, 0);
        bar.Joint(4, 1, 77.0, 8).Joint(4, 1, 1123.0, 8).Joint(6, 1, c.dCut, 10);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetMullionAndTransomFixing(PBZ::eSideLeft, c.dStart, 1100.0, bar.GetJoint(0), bar.GetJoint(1), 23.0, 23.0,
                                          2, nullptr, bar.Piece()->GetConnectionSide(PBZ::eSideRight), vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

namespace {

struct SMullionJoint
{
    double dPosition;
    long lType = 1;
    long lUseCase = 10;
    long lFieldBefore = 0;
    long lFieldAfter = 0;
    bool bProfile = true;
};

} // namespace

// The walk along the crossing profiles of side 6 of a mullion of 2000 mm: the stretch in front of the
// first joint, those between joints and the tail behind the last. Side 4 exists without joints, so the
// second pass adds nothing.
TEST_F(FixingMullionTransomTest, WalkOpensFrontBetweenAndTailStretchesByTheJoints)
{
    struct SCase
    {
        const char* pszName;
        std::vector<SMullionJoint> vctJoints;
        Tenths vctExpected;
        long lLinkedJoint = -1; // the joined profile of the first joint links to this joint's profile
    };
    const std::vector<SCase> vctCases = {
        // [23, 477], [523, 1477] and [1523, 2000].
        {"front, between and tail", {{500.0}, {1500.0}}, {1730, 3270, 6730, 13270, 16730, 18500}},
        {"a first joint of use case 188: nothing", {{500.0, 1, 188}, {1500.0}}, {}},
        {"a first joint without profile: nothing", {{500.0, 1, 10, 0, 0, false}, {1500.0}}, {}},
        {"a first joint at the bar's start: no front", {{0.0}, {1500.0}}, {1730, 7500, 13270, 16730, 18500}},
        {"a first joint in a field: no front", {{500.0, 1, 10, 1}, {1500.0}}, {6730, 13270, 16730, 18500}},
        {"a first joint of type 11 without a second field: nothing at all", {{500.0, 11}, {1500.0}}, {}},
        {"a default joint is passed over", {{500.0}, {1000.0, 101}, {1500.0}},
         {1730, 3270, 6730, 13270, 16730, 18500}},
        {"a joint of use case 188 is passed over", {{500.0}, {1000.0, 1, 188}, {1500.0}},
         {1730, 3270, 6730, 13270, 16730, 18500}},
        {"a joint with a second field opens nothing behind it", {{500.0, 1, 10, 0, 1}, {1500.0}},
         {1730, 3270, 16730, 18500}},
        // [23, 277], [323, 977]; none behind the type-11 joint; [1723, 2000].
        {"a joint of type 11 without field opens nothing behind it", {{300.0}, {1000.0, 11}, {1700.0}},
         {1500, 4730, 8270, 18615}},
        {"a next joint in a field closes no stretch", {{500.0}, {1500.0, 1, 10, 1}}, {1730, 3270, 16730, 18500}},
        {"a last mitre opens no tail", {{500.0}, {1500.0, 2}}, {1730, 3270, 6730, 13270}},
        {"a last joint at the bar's end opens no tail", {{500.0}, {2000.0}}, {1730, 3270, 6730, 12500, 18270}},
        // The linked joint at 1000 bounds [1023, 1477].
        {"a linked profile is passed over but bounds the next stretch", {{500.0}, {1000.0}, {1500.0}},
         {1730, 3270, 11730, 13270, 16730, 18500}, 1},
        // A single joint.
        {"alone in the second half: front and behind", {{1500.0}}, {1730, 7500, 13270, 16730, 18500}},
        {"alone in the second half, of type 3: the front", {{1500.0, 3}}, {1730, 7500, 13270}},
        {"alone in the first half, of type 1: the front", {{500.0}}, {1730, 3270}},
        {"alone in the first half in a field, of type 3: behind it", {{500.0, 3, 10, 1}}, {6730, 12500, 18270}},
        {"the same with a second field: nothing", {{500.0, 3, 10, 1, 1}}, {}},
        {"alone, of type 11 without field: nothing", {{500.0, 11}}, {}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(9, 2000.0);
        bar.Field(1, 41);
        for (size_t i = 0; i < c.vctJoints.size(); ++i) {
            const SMullionJoint& joint = c.vctJoints[i];
            bar.Joint(6, joint.lType, joint.dPosition, joint.lUseCase, joint.lFieldBefore, joint.lFieldAfter);
            if (!joint.bProfile)
                bar.GetJoint(static_cast<long>(i))->SetConnectedProfile(nullptr);
        }
        if (c.lLinkedJoint >= 0) {
            bar.GetJoined(c.lLinkedJoint)->SetLinkNo(7);
            bar.GetJoined(0)->EnsureConnectionSide(PBZ::eSideStart).AddLink(bar.GetJoint(c.lLinkedJoint));
        }
        bar.Piece()->EnsureConnectionSide(PBZ::eSideLeft);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        EXPECT_EQ(Positions(fixing.MullionAndTransomFixing()), c.vctExpected);
    }
}

// A bar without long-face joints is laid out whole unless its end joints carry the field of the pass:
// the second field in the first pass, the field in the second.
TEST_F(FixingMullionTransomTest, WholeBarIsLaidOutOnlyWhereItsEndJointsLeaveAField)
{
    struct SCase
    {
        const char* pszName;
        long lStartFieldAfter;
        long lEndFieldBefore;
        Tenths vctExpected;
        long lEmptyFace = 0; // a long face that exists without joints: its pass lays out nothing whole
    };
    const std::vector<SCase> vctCases = {
        {"no fields: laid out once", 0, 0, {1730, 10000, 18270}},
        {"a second field at the start: the second pass", 1, 0, {1730, 10000, 18270}},
        {"a field at the end: the first pass", 0, 1, {1730, 10000, 18270}},
        {"both: neither pass", 1, 1, {}},
        {"the first pass alone, a second field at the start", 1, 0, {}, 4},
        {"the first pass alone, a field at the end", 0, 1, {1730, 10000, 18270}, 4},
        {"the second pass alone, a field at the end", 0, 1, {}, 6},
        {"the second pass alone, a second field at the start", 1, 0, {1730, 10000, 18270}, 6},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(9, 2000.0);
        bar.Field(1, 41);
        bar.Joint(1, 1, 0.0, 8, 0, c.lStartFieldAfter).Joint(2, 1, 2000.0, 8, c.lEndFieldBefore, 0);
        if (c.lEmptyFace != 0)
            bar.Piece()->EnsureConnectionSide(static_cast<PBZ::EProfileSide>(c.lEmptyFace));
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        EXPECT_EQ(Positions(fixing.MullionAndTransomFixing()), c.vctExpected);
    }
}
