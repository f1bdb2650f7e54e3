// The system variants with positions of their own: retaining-pin plates, QV160, QV120, QV70F.

#include "FixingFixture.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"

#include <string>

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

TEST_F(FixingVariantsTest, QV160PairsFollowTheirJointsAndTheDistance)
{
    struct SCase
    {
        const char* pszName;
        long lSide;
        std::vector<double> vctJoints; // type 1 unless told below; profiles of 40 mm
        Tenths vctExpected;
        const wchar_t* pszRefPoint = L"AOL";
        long lFabricationData = 0;     // 1: at most 700 mm apart
        long lMiddleType = 1;          // of the middle joint of three
        bool bMiddleProfile = true;
        long lLastType = 1;
        double dLastChamber = 40.0;
    };
    // eA = eB = 150 - 40 = 110, pA = 120, pB = 2080.
    const std::vector<SCase> vctCases = {
        {"side 6, worked on side 4", 6, {100.0, 2100.0}, {2300, 11000, 19700}},
        {"side 4 only, worked on side 6", 4, {100.0, 2100.0}, {2300, 11000, 19700}, L"AOR"},
        // (1970 - 230) / 2 = 870 is above 700: n = 3.
        {"at most 700 apart", 6, {100.0, 2100.0}, {2300, 8100, 13900, 19700}, L"AOL", 1},
        {"a default joint forms no pair", 6, {100.0, 1100.0, 2100.0}, {2300, 11000, 19700}, L"AOL", 0, 101},
        {"a joint without profile forms no pair", 6, {100.0, 1100.0, 2100.0}, {2300, 11000, 19700}, L"AOL", 0, 1,
         false},
        {"a crossing joint forms two pairs", 6, {100.0, 1100.0, 2100.0}, {2300, 6000, 9700, 12300, 16000, 19700}},
        // |120 - 180| is less than 110.
        {"faces closer than the edge: nothing", 6, {100.0, 200.0}, {}},
        // A last profile of 400 mm: eB = -250, pB = 1900: the last at 2150 lies beyond a type-18 joint.
        {"nothing beyond a type-18 joint", 6, {100.0, 2100.0}, {2300, 11900}, L"AOL", 0, 1, true, 18, 400.0},
        {"the same with another joint", 6, {100.0, 2100.0}, {2300, 11900, 21500}, L"AOL", 0, 1, true, 1, 400.0},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2200.0, L"470010", 237);
        bar.Piece()->SetFabricationDataNo(c.lFabricationData);
        for (size_t i = 0; i < c.vctJoints.size(); ++i) {
            const bool bLast = i + 1 == c.vctJoints.size();
            const bool bMiddle = i > 0 && !bLast;
            bar.Joint(c.lSide, bLast ? c.lLastType : (bMiddle ? c.lMiddleType : 1), c.vctJoints[i], 8);
            bar.GetJoined(static_cast<long>(i))->SetChamber(bLast ? c.dLastChamber : 40.0);
            if (bMiddle && !c.bMiddleProfile)
                bar.GetJoint(static_cast<long>(i))->SetConnectedProfile(nullptr);
        }
        const CTVector<CTarmexMacro> vctResult = Go(bar);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
        for (const CTarmexMacro& macro : vctResult)
            EXPECT_EQ(macro.GetReferencePoint(), CString(c.pszRefPoint));
    }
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

// The walk of the QV120 series: a pair closes at each joint of its own; a default joint or a profile of
// use case 202 is bridged, and where the pair closes then depends on the rails (use case 198 or joint
// type 18) and the profiles of use case 200 around it.
TEST_F(FixingVariantsTest, QV120WalkBridgesDefaultJointsByTheirNeighbours)
{
    struct SJoint
    {
        double dPosition;
        long lType;
        long lUseCase;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<SJoint> vctJoints; // on side 6, profiles of 40 mm
        Tenths vctExpected;
    };
    // A frame (use case 8) counts from its face with an edge of 145 mm, from its position at type 18; any
    // other profile from its face with an edge of 100 mm.
    const std::vector<SCase> vctCases = {
        {"a profile of use case 202 is bridged: it closes the pair",
         {{100.0, 1, 8}, {1100.0, 1, 202}, {2100.0, 1, 8}},
         {2650, 6225, 9800}},
        {"after a rail, a bridged profile of use case 200 passes the pair on to the next joint",
         {{100.0, 18, 8}, {1100.0, 101, 200}, {2100.0, 1, 8}},
         {2450, 10900, 19350}},
        {"after a rail, any other bridged joint ends the walk", {{100.0, 18, 8}, {1100.0, 101, 8}, {2100.0, 1, 8}}, {}},
        {"a bridged profile of use case 200 before a rail: the rail closes the pair",
         {{100.0, 1, 8}, {1100.0, 101, 200}, {2100.0, 18, 8}},
         {2650, 11100, 19550}},
        {"a bridged profile of use case 200 before anything else closes the pair itself",
         {{100.0, 1, 8}, {1100.0, 101, 200}, {2100.0, 1, 8}},
         {2650, 6225, 9800}},
        {"a bridged profile of use case 200 at the end ends the walk", {{100.0, 1, 8}, {1100.0, 101, 200}}, {}},
        {"behind a bridged pair the walk goes on from the next joint",
         {{100.0, 1, 8}, {600.0, 101, 8}, {1100.0, 1, 8}, {2100.0, 1, 8}},
         {2650, 3500, 4350, 12650, 16000, 19350}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2200.0, L"470010", 105);
        for (size_t i = 0; i < c.vctJoints.size(); ++i) {
            bar.Joint(6, c.vctJoints[i].lType, c.vctJoints[i].dPosition, c.vctJoints[i].lUseCase);
            bar.GetJoined(static_cast<long>(i))->SetChamber(40.0);
        }
        EXPECT_EQ(Positions(Go(bar)), c.vctExpected);
    }
}

// The reference point of a vent rail lies at its face on the side its rebate says; a pair too short for
// its fixings keeps only those at its type-18 joints.
TEST_F(FixingVariantsTest, QV120PairEndsByRebateAndShortPairsByTheirRailJoints)
{
    struct SCase
    {
        const char* pszName;
        long lFirstType;
        long lSecondType;
        double dSecond;
        double dRailWelt; // of the second joint's profile, a vent rail with the offset 12.5
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        // P2 = 1100 - 20 + 12.5 = 1092.5, edge 100.
        {"a rail without rebate: from its far face", 1, 1, 1100.0, 0.0, {2650, 6288, 9925}},
        // P2 = 1100 + 20 - 12.5 = 1107.5.
        {"a rail with a rebate: from its near face", 1, 1, 1100.0, 5.0, {2650, 6363, 10075}},
        // P1 = 120, P2 = 392.5: X = 392.5 - 100 - 265 = 27.5 below (145 + 100) / 2.
        {"a short pair: nothing", 1, 1, 400.0, 0.0, {}},
        {"a short pair after a type-18 joint: its first fixing", 18, 1, 400.0, 0.0, {2450}},
        // P2 = 400 - 20 + 12.5, the last at 292.5: not beyond the type-18 joint.
        {"a short pair before a type-18 joint: its last fixing", 1, 18, 400.0, 0.0, {2925}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2200.0, L"470010", 105);
        bar.Joint(6, c.lFirstType, 100.0, 8).Joint(6, c.lSecondType, c.dSecond, 27);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        bar.GetJoined(1)->SetArticleNo(L"QV-SCHIENE");
        bar.GetJoined(1)->SetFalz(PBZ::eSideLeft, CPbzFalz(0, c.dRailWelt, 0.0, 0));
        EXPECT_EQ(Positions(Go(bar)), c.vctExpected);
    }
}

// The rail profiles' macro sets by the vent's rail: between a frame and a vent, the first fixing takes
// the sets 1 and 2, the ones between set 1 and the last set 3.
TEST_F(FixingVariantsTest, QV120RailProfilesTakeTheSetsOfTheirVentsRails)
{
    AddFixingRule(0, 8, 105, L"RailNumber", L"2/3", L"left + right", L"0");
    AddFixingRule(0, 8, 105, L"RailNumber", L"1", L"left + right", L"0");
    struct SCase
    {
        const char* pszName;
        long lProfileType;
        long lVentLeaf;
        Tenths vctExpected;
    };
    // P1 = 120 (a frame), P2 = 1080 (the vent's far face), edges 145 and 100: 265, 622.5 and 980.
    const std::vector<SCase> vctCases = {
        {"another profile: set 1 everywhere", 192, 1, {2650, 6225, 9800}},
        {"rail 1: sets 1 and 2 first", 195, 1, {2650, 2650, 6225, 9800}},
        {"rail 3: sets 1 and 2 first", 195, 3, {2650, 2650, 6225, 9800}},
        {"rail 2, the next leaf's rail 3: set 3 stands for set 1", 195, 5, {2650, 2650, 6225, 9800}},
        {"rail 2, the next leaf's rail 1: no set 1", 195, 8, {2650, 9800}},
        {"rail 2, the previous leaf's rail 3: set 1", 195, 11, {2650, 2650, 6225, 9800}},
        {"no rail: set 2 alone", 195, 20, {2650}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2200.0, L"470010", 105);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 1100.0, 27);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        bar.GetJoined(1)->SetLeafNo(c.lVentLeaf);
        EXPECT_EQ(Positions(Go(bar)), c.vctExpected);
    }
}

// A rail profile asks the rail of its vent and, for a vent on rail 2, of the leaves beside it. Only the
// vent's own missing row changes the fixing, and only that is told, with what the fixing placed; a
// neighbour without a row runs on no third rail ("take 2"), and a row answering 0 is the host data's word.
TEST_F(FixingVariantsTest, QV120RailProfileTellsOnlyAMissingRowOfItsOwnVent)
{
    AddFixingRule(0, 8, 105, L"RailNumber", L"2/3", L"left + right", L"0");
    struct SCase
    {
        const char* pszName;
        long lVentLeaf;
        Tenths vctExpected;
        const char* pszNote; // null: no note
    };
    const SCase aCases[] = {
        {"rail 1", 1, {2650, 2650, 6225, 9800}, nullptr},
        {"rail 2, the leaf before without a row", 5, {2650, 2650, 6225, 9800}, nullptr},
        {"rail 2, the leaf before without a row and the next on rail 1", 8, {2650, 9800}, nullptr},
        {"rail 2, the leaf after without a row", 11, {2650, 2650, 6225, 9800}, nullptr},
        {"a row answering no rail", 21, {2650}, nullptr},
        {"no row for the vent", 20, {2650},
         "  note: the host data's lookup ventRailNo has no row for system 105, openingType \"\" and leafNo 20 (a vent of "
         "the field 1), so the fixing of the rail frame (profile type 195) places no fixing of the vent's rail (at the "
         "stretch's start, between and at its end) and only the second rail's fixings where the stretch meets the frame "
         "(on piece 1 \"Rahmen\")"},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        CTestBarBuilder bar(8, 2200.0, L"470010", 105);
        bar.Piece()->SetProfileType(195);
        bar.Piece()->SetProfileName(L"Rahmen");
        bar.Field(1, 41);
        bar.Joint(6, 1, 100.0, 8).Joint(6, 1, 1100.0, 27);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        bar.GetJoined(1)->SetLeafNo(c.lVentLeaf);
        bar.GetJoined(1)->SetField(bar.GetField(1));
        EXPECT_EQ(Positions(Go(bar)), c.vctExpected);
        EXPECT_EQ(SummaryNoteLines(*bar.Piece()), c.pszNote ? std::string(c.pszNote) + "\n" : std::string());
    }
    summary.Reinitialize();
}

// Between two frames, a rail profile of the sliding series 196 to 198 finds its vent in the field of
// the pair: by the bar's position for 198, the left vent for 196 and 197 unless the first frame is a
// rail joint (type 18). A vent of rail 1 gives each end of the pair two macro sets, one without a rail
// only the frames' second-rail sets.
TEST_F(FixingVariantsTest, QV120RailProfileBetweenFramesFindsItsVentInTheField)
{
    AddFixingRule(0, 8, 105, L"RailNumber", L"2/3", L"left + right", L"0");
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lPositionCode;
        long lFirstType;
        long lLeftLeaf; // of the field's left and right vent; leaf 1 has rail 1, leaf 20 none
        long lRightLeaf;
        long lFieldAfterFirst; // 1: the field lies behind the first frame; 0: before the second
        Tenths vctExpected;
    };
    const Tenths vctBoth{2650, 2650, 11000, 19350, 19350};
    const Tenths vctNone{2650, 19350};
    const std::vector<SCase> vctCases = {
        {"198 at position 1: the left vent", 198, 1, 1, 1, 20, 1, vctBoth},
        {"198 at position 3: the right vent", 198, 3, 1, 20, 1, 1, vctBoth},
        {"198 at position 0x13: the right vent", 198, 0x13, 1, 20, 1, 1, vctBoth},
        {"198 at another position: no vent", 198, 2, 1, 1, 1, 1, vctNone},
        {"196: the left vent", 196, 0, 1, 1, 20, 1, vctBoth},
        {"196 with the field before the second frame", 196, 0, 1, 1, 20, 0, vctBoth},
        // P1 = 100 at the rail joint: 245, 1090 and 1935.
        {"197 after a rail joint: the right vent", 197, 0, 18, 20, 1, 1, {2450, 2450, 10900, 19350, 19350}},
        {"another use case: no vent from the field", 8, 1, 1, 1, 1, 1, vctNone},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 2200.0, L"470010", 105);
        bar.Piece()->SetProfileType(195);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Field(1, 41);
        bar.Joint(6, c.lFirstType, 100.0, 8, 0, c.lFieldAfterFirst).Joint(6, 1, 2100.0, 8, c.lFieldAfterFirst ? 0 : 1);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        // The vents, joined at the top where the walk does not look.
        bar.Joint(3, 1, 500.0, 27).Joint(3, 1, 1500.0, 27);
        bar.GetJoined(2)->SetLeafNo(c.lLeftLeaf);
        bar.GetJoined(3)->SetLeafNo(c.lRightLeaf);
        bar.GetField(1)->SetLeftRightVentProfile(bar.GetJoined(2), bar.GetJoined(3));
        EXPECT_EQ(Positions(Go(bar)), c.vctExpected);
    }
}
