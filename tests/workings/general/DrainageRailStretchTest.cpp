// One stretch of a sliding outer frame's rail drainage: where it begins and ends by the profiles that
// bound it, its edge distances by system, and the drainage kinds its vent's rail asks for.

#include "SlidingDrainageFixture.h"

#include "pbz/PbzField.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using EKind = CTarmexDrainage::EDrainageType;

class DrainageRailStretchTest : public SlidingDrainageTest
{
protected:
    DrainageRailStretchTest()
    {
        // Cover drainage: every kind finds its own rule, whose first measure is the kind's number, so
        // that a slot's position and its kind read off one value (position x 10 + kind).
        SetDrainageType(1);
        for (long lSystem : {66L, 105L, 223L, 228L}) {
            for (long lKind : {10L, 12L, 14L, 15L, 16L, 17L, 18L, 25L, 26L, 27L, 32L})
                AddRule(101, lKind, 8, lSystem, L"FEBL", L"0", 310, L"AUL", {std::to_wstring(lKind).c_str(), L"1", L"2", L"3"});
        }
        AddRule(101, 14, 8, 237, L"DrainageSort", L"SHFDrainageRail1Vent", 310, L"AUL", {L"14", L"1", L"2", L"3"});
        AddRule(101, 15, 8, 237, L"DrainageSort", L"SHFDrainageRail2Vent", 310, L"AUL", {L"15", L"1", L"2", L"3"});
        AddRule(101, 16, 8, 237, L"DrainageSort", L"SHFDrainageRail3Vent", 310, L"AUL", {L"16", L"1", L"2", L"3"});
        AddRule(101, 23, 8, 237, L"DrainageSort", L"SHFDrainageRail1VentWithRetPlate", 310, L"AUL",
                {L"23", L"1", L"2", L"3"});
        AddRule(101, 24, 8, 237, L"DrainageSort", L"SHFDrainageRail2VentWithRetPlate", 310, L"AUL",
                {L"24", L"1", L"2", L"3"});
        AddRule(101, 18, 8, 237, L"DrainageSort", L"eSHFAddChamberDrainageForRail2", 310, L"AUL",
                {L"18", L"1", L"2", L"3"});
        AddRule(101, 32, 8, 237, L"FEBL", L"0", 310, L"AUL", {L"32", L"1", L"2", L"3"});
        AddRule(101, 12, 8, 237, L"DrainageSort", L"SHFSideRailDrainage", 310, L"AUL", {L"12", L"1", L"2", L"3"});
        AddRule(101, 17, 8, 237, L"DrainageSort", L"SHFDrainageFixGlasing", 310, L"AUL", {L"17", L"1", L"2", L"3"});
        AddRule(101, 31, 8, 237, L"DrainageSort", L"SHFDrainageFixGlasing2", 310, L"AUL", {L"31", L"1", L"2", L"3"});
        for (long lSystem : {66L, 105L, 237L})
            AddRule(106, 0, 8, lSystem, L"Dummy", L"-1", 857, L"AOL");
    }

public:
    // One bounding profile of a stretch: a joined profile of a use case at a position (chamber 20, no
    // welt), or, with use case 0, a joint the walk made for itself.
    struct SEnd
    {
        long lUseCase;
        double dPosition;
        long lPositionCode = 0; // 1 and 3: the two uprights of a vent
        long lLeaf = 0;
        long lProfileType = 0;
        long lSubType = 0;
        const wchar_t* pszArticle = L"470010";
        double dLeftWelt = 0.0; // the welt of its rebate on face 4
    };
};

} // namespace

TEST_F(DrainageRailStretchTest, StretchBoundsEdgesAndKindsBySystemProfileAndRail)
{
    using E = SEnd;
    struct SRow
    {
        const char* pszName;
        long lSystem;
        long lProfileType;
        E p;
        E c;
        long lRail; // what the walk knows of the rail
        std::vector<P> vctExpected;
        bool bRetainingPlate = false;
        long lLeafCount = 2; // of the vents' field
        const wchar_t* pszArticle = L"470010";
        EKind eKind = EKind::UndefDrainageType; // of the stretch: a vent's or rail's, or a fixed glazing's (17)
    };
    const long lSpecial = (3 << 12) | 1; // the first upright of a vent at a special position
    // The bar is 3000 long; a vent's upright of chamber 20 bounds the stretch at its inner face.
    const std::vector<SRow> vctRows = {
        {"105, vent on rail 1: drainage 100 inside, locking holes at the uprights", 105, 1, E{200, 500.0, 1, 1},
         E{200, 1200.0, 3, 1}, 0,
         {{310, 5914, L"AUL"}, {310, 19114, L"EUL"}, {310, 4932, L"AUL"}, {310, 18132, L"EUL"}}},
        // Its welt above 0.1 mm on face 4: from 500 + 10 = 510 the stretch begins, 100 in for the drainage.
        {"105, vent on rail 1 with a welt on its face 4 only: its stretch begins at that rebate", 105, 1,
         E{200, 500.0, 1, 1, 0, 0, L"470010", 10.0}, E{200, 1200.0, 3, 1}, 0,
         {{310, 6114, L"AUL"}, {310, 19114, L"EUL"}, {310, 5132, L"AUL"}, {310, 18132, L"EUL"}}},
        {"105, vent on rail 1: no locking hole at an upright of subtype 6", 105, 1, E{200, 500.0, 1, 1},
         E{200, 1200.0, 3, 1, 0, 6}, 0, {{310, 5914, L"AUL"}, {310, 19114, L"EUL"}, {310, 4932, L"AUL"}}},
        {"105, vent on rail 2", 105, 1, E{200, 500.0, 1, 2}, E{200, 1200.0, 3, 2}, 0,
         {{310, 5915, L"AUL"}, {310, 19115, L"EUL"}}},
        {"105, the frame's start and a vent without leaf: the walk's rail 3", 105, 1, E{0, 35.0}, E{200, 800.0, 3}, 3,
         {{310, 1966, L"AUL"}, {310, 23116, L"EUL"}}},
        {"105, vent without leaf between vent joints: no rail, no drainage", 105, 1, E{200, 500.0, 1},
         E{200, 1200.0, 3}, 2, {}},
        {"105, no vent: fixed-glazing drainage with notches 50 before", 105, 1, E{202, 500.0}, E{202, 1200.0}, 0,
         {{310, 5917, L"AUL"}, {857, 5400, L"AOL"}, {310, 19117, L"EUL"}, {857, 18600, L"EOL"}}},
        {"105, a 699 of use case 202 and a 333 bound at their faces", 105, 1, E{202, 500.0, 0, 0, 699},
         E{333, 1200.0, 0, 0, 0, 0, L"475010"}, 0,
         {{310, 6117, L"AUL"}, {857, 5600, L"AOL"}, {310, 19117, L"EUL"}, {857, 18600, L"EOL"}}},
        {"105, a rebate offset moves the vent's face", 105, 1, E{202, 500.0}, E{202, 1200.0, 0, 0, 0, 0, L"475010"}, 0,
         {{310, 5917, L"AUL"}, {857, 5400, L"AOL"}, {310, 19067, L"EUL"}, {857, 18550, L"EOL"}}},
        {"223/194, vent on rail 1: edges 150", 223, 194, E{200, 500.0, 1, 1}, E{200, 1200.0, 3, 1}, 0,
         {{310, 6414, L"AUL"}, {310, 19614, L"EUL"}, {310, 4932, L"AUL"}, {310, 18132, L"EUL"}}},
        {"223/194, rail 2 from the frame's start: from 0, edge 100, and the added chamber drainage", 223, 194,
         E{0, 35.0}, E{200, 700.0, 3, 2}, 0,
         {{310, 1015, L"AUL"}, {310, 24615, L"EUL"}, {310, 1018, L"AUL"}, {310, 24618, L"EUL"}}},
        {"223/192, rail 2 gets no added chamber drainage", 223, 192, E{200, 500.0, 1, 2}, E{200, 1200.0, 3, 2}, 0,
         {{310, 5915, L"AUL"}, {310, 19115, L"EUL"}}},
        {"237, rail 2 from the frame's start: edge 69 and the added chamber drainage", 237, 1, E{0, 35.0},
         E{200, 700.0, 3, 2}, 0,
         {{310, 1205, L"AUL"}, {310, 24615, L"EUL"}, {310, 1208, L"AUL"}, {310, 24618, L"EUL"}}},
        {"237, rail 1 from the frame's start: edge 140, the locking hole only at the upright", 237, 1, E{0, 35.0},
         E{200, 700.0, 3, 1}, 0, {{310, 1914, L"AUL"}, {310, 24614, L"EUL"}, {310, 23132, L"EUL"}}},
        {"237, the walk's rail 3 from the frame's start: edge 140 and the added chamber drainage", 237, 1, E{0, 35.0},
         E{200, 700.0, 3}, 3, {{310, 1916, L"AUL"}, {310, 24616, L"EUL"}, {310, 1918, L"AUL"}, {310, 24618, L"EUL"}}},
        {"237 with retaining plate, rail 1: its own kind, no locking hole", 237, 1, E{0, 35.0}, E{200, 700.0, 3, 1}, 0,
         {{310, 1923, L"AUL"}, {310, 24623, L"EUL"}}, true},
        {"237 with retaining plate, rail 2: its own kind, no added chamber drainage", 237, 1, E{0, 35.0},
         E{200, 700.0, 3, 2}, 0, {{310, 1214, L"AUL"}, {310, 24624, L"EUL"}}, true},
        {"237/1299, no vent from the frame's start: one slot 100 from the bar's start, its notch at 250", 237, 1299,
         E{0, 35.0}, E{202, 800.0}, 0, {{310, 1017, L"AUL"}, {857, 2500, L"AOL"}}},
        {"237/1299, no vent to the frame's end: one slot 100 from the bar's end, its notch at 250", 237, 1299,
         E{202, 2200.0}, E{0, 2965.0}, 0, {{310, 1017, L"EUL"}, {857, 2500, L"EOL"}}},
        {"237/1299, rail 1 from the frame's start: edge 145", 237, 1299, E{0, 35.0}, E{200, 700.0, 3, 1}, 0,
         {{310, 1964, L"AUL"}, {310, 24614, L"EUL"}, {310, 23132, L"EUL"}}},
        {"237/1299, a fixed-glazing field: edges 150, the second drainage only between its slots", 237, 1299,
         E{198, 500.0}, E{198, 1200.0}, 0,
         {{310, 6612, L"AUL"}, {310, 19612, L"EUL"}, {310, 8531, L"AUL"}, {857, 8200, L"AOL"}}, false, 2, L"470010",
         EKind::SHFDrainageFixGlasing},
        {"228, rail 1 from the frame's start: from 0, edges 150 and 50, half chambers", 228, 1, E{0, 35.0},
         E{200, 700.0, 3, 1}, 0, {{310, 1514, L"AUL"}, {310, 23514, L"EUL"}, {310, 23032, L"EUL"}}},
        {"228/909, the walk's rail 1 and a vent without leaf in a field without leaves: inside drainage at the "
         "bar's far end",
         228, 909, E{0, 35.0}, E{200, 800.0, 3}, 1, {{310, 1525, L"AUL"}, {310, 29026, L"AUL"}, {310, 527, L"AUL"}}, false,
         0},
        {"228/909, the walk's rail 1 and a vent without leaf in a field of two: inside and outside drainage 50 in",
         228, 909, E{0, 35.0}, E{200, 800.0, 3}, 1, {{310, 1525, L"AUL"}, {310, 526, L"AUL"}, {310, 7527, L"AUL"}}},
        {"66/905, rail 1 at a special position: the notch once at the chamber", 66, 905, E{200, 500.0, lSpecial, 1},
         E{200, 1200.0, 3, 1}, 0,
         {{310, 5514, L"AUL"}, {857, 5100, L"AOL"}, {310, 18514, L"EUL"}, {310, 5032, L"AUL"}, {857, 5100, L"AOL"},
          {310, 18032, L"EUL"}},
         false, 2, L"470905"},
        {"66/893, rail 1 at a special position: no notch, no middle slots", 66, 893, E{200, 500.0, lSpecial, 1},
         E{200, 1500.0, 3, 1}, 0, {{310, 5514, L"AUL"}, {310, 15514, L"EUL"}, {310, 5032, L"AUL"}, {310, 15032, L"EUL"}}},
        {"66/893, rail 1 at a plain position: middle slots", 66, 893, E{200, 500.0, 1, 1}, E{200, 1500.0, 3, 1}, 0,
         {{310, 5514, L"AUL"}, {310, 8514, L"AUL"}, {310, 11514, L"AUL"}, {310, 15514, L"EUL"}, {310, 5032, L"AUL"},
          {310, 15032, L"EUL"}}},
        {"66, rail 2 to the frame's end: to its length, edges 50 and 150", 66, 1, E{200, 2300.0, 1, 2},
         E{0, 2965.0}, 0, {{310, 23515, L"AUL"}, {310, 1515, L"EUL"}}},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(196, 3000.0, row.pszArticle, row.lSystem);
        bar.Field(1, 0);
        bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
        bar.GetField(1)->SetLeafCount(row.lLeafCount);
        std::optional<CPbzConnection> made[2];
        CPbzConnection* apJoints[2] = {};
        long lJoint = 0;
        for (int i = 0; i < 2; ++i) {
            const E& end = i == 0 ? row.p : row.c;
            if (end.lUseCase == 0) {
                made[i] = Bare(16, end.dPosition);
                apJoints[i] = &*made[i];
                continue;
            }
            bar.Joint(4, 101, end.dPosition, end.lUseCase);
            CPbzWorkPiece* pJoined = bar.GetJoined(lJoint);
            pJoined->SetChamber(20.0);
            pJoined->SetPositionCode(end.lPositionCode);
            pJoined->SetLeafNo(end.lLeaf);
            pJoined->SetProfileType(end.lProfileType);
            pJoined->SetSubType(end.lSubType);
            pJoined->SetArticleNo(end.pszArticle);
            pJoined->SetFalz(PBZ::eSideLeft, CPbzFalz(3, end.dLeftWelt, 0.0, 3));
            pJoined->SetField(bar.GetField(1));
            apJoints[i] = bar.GetJoint(lJoint++);
        }
        Prepare(bar, row.lProfileType);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        peer.SetRetainingPlate(row.bRetainingPlate);
        EXPECT_EQ(Placed(peer.QV120Stretch(apJoints[0], apJoints[1], row.lRail, 1, row.eKind)), row.vctExpected);
    }
}

TEST_F(DrainageRailStretchTest, FixedGlazingFieldOfSystem105DrainsBySideRailAndRailOneRules)
{
    // Between two profiles of chamber 20 at 500 and 1200: 510 to 1190, edges 170.
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    bar.Joint(4, 101, 500.0, 198).Joint(4, 101, 1200.0, 198);
    bar.GetJoined(0)->SetChamber(20.0);
    bar.GetJoined(1)->SetChamber(20.0);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    const std::vector<P> vctExpected = {
        {310, 6812, L"AUL"}, {310, 19812, L"EUL"}, {310, 6814, L"AUL"}, {310, 19814, L"EUL"}};
    EXPECT_EQ(Placed(peer.QV120Stretch(bar.GetJoint(0), bar.GetJoint(1), 0, 1, EKind::SHFDrainageFixGlasing)),
              vctExpected);
}

TEST_F(DrainageRailStretchTest, FrameWalkDrainsTheVentsRailTheFixedGlazingAndTheEnds)
{
    // A frame of system 105 without start face: a vent of leaf 1 (rail 1) from 300 to 1000, then
    // profiles of use case 198 at 1500 and 2500 around a fixed glazing; chamber 20 everywhere.
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    bar.Field(1, 0);
    bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
    bar.GetField(1)->SetLeafCount(1);
    bar.Joint(4, 101, 300.0, 200).Joint(4, 101, 1000.0, 200).Joint(4, 101, 1500.0, 198).Joint(4, 101, 2500.0, 198);
    for (long i = 0; i < 4; ++i)
        bar.GetJoined(i)->SetChamber(20.0);
    for (long i : {0L, 1L}) {
        bar.GetJoined(i)->SetPositionCode(i == 0 ? 1 : 3);
        bar.GetJoined(i)->SetLeafNo(1);
        bar.GetJoined(i)->SetField(bar.GetField(1));
    }
    Prepare(bar);
    CTarmexDrainage drainage(bar.Piece());
    const std::vector<P> vctExpected = {
        // Rail 1 from the made start joint (15 + 15) to the glazing profile (1490), edges 145, slots at
        // most 300 apart.
        {310, 1764, L"AUL"}, {310, 4689, L"AUL"}, {310, 7614, L"AUL"}, {310, 10539, L"AUL"}, {310, 16564, L"EUL"},
        // Between the two glazing profiles (1510 to 2490) no vent: fixed-glazing drainage, its notches 50
        // before each slot, the middle ones too.
        {310, 16567, L"AUL"}, {857, 16050, L"AOL"}, {310, 18867, L"AUL"}, {857, 18350, L"AOL"}, {310, 21167, L"AUL"},
        {857, 20650, L"AOL"}, {310, 6567, L"EUL"}, {857, 6050, L"EOL"},
        // The fixed-glazing field itself, edges 170: by the side-rail rules (middle slots only beyond
        // 2000) and by the rail-1 rules (beyond 800, at most 300 apart).
        {310, 16812, L"AUL"}, {310, 6812, L"EUL"}, {310, 16814, L"AUL"}, {310, 18947, L"AUL"}, {310, 21081, L"AUL"},
        {310, 6814, L"EUL"},
        // The chamber drainage 100 from each end.
        {310, 1010, L"AUL"}, {310, 1010, L"EUL"}};
    EXPECT_EQ(Placed(drainage.Go(&m_working)), vctExpected);
}

TEST_F(DrainageRailStretchTest, FrameWalkStartsWhereTheStartFaceOrTheFirstJointSays)
{
    // Glazing profiles (use case 198, chamber 20) at 500 and 1500 on a frame of system 105; the first
    // slot of the walk tells where its first stretch began (fixed-glazing drainage, edge 145).
    struct SRow
    {
        const char* pszName;
        int iStartFace; // 0: none, 1: empty, 2: a glazing profile at 0
        long lFirstType;
        long lFieldBefore;
        P first;
    };
    const std::vector<SRow> vctRows = {
        {"the start face's joint", 2, 101, 1, {310, 1567, L"AUL"}},
        {"an empty start face: from the first joint", 1, 101, 1, {310, 6567, L"AUL"}},
        {"no start face, a profile joint first: from the bar's start", 0, 18, 1, {310, 1467, L"AUL"}},
        {"no start face: from a made joint at the welt and half the chamber", 0, 101, 1, {310, 1767, L"AUL"}},
        {"nothing before the first joint: from it", 2, 101, 0, {310, 6567, L"AUL"}},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(196, 3000.0, L"470010", 105);
        bar.Field(1, 0);
        if (row.iStartFace == 2)
            bar.Joint(1, 2, 0.0, 198);
        bar.Joint(4, row.lFirstType, 500.0, 198, row.lFieldBefore).Joint(4, 101, 1500.0, 198, 1);
        if (row.iStartFace == 1)
            bar.Piece()->EnsureConnectionSide(PBZ::eSideStart);
        for (long i = 0; i < (row.iStartFace == 2 ? 3 : 2); ++i)
            bar.GetJoined(i)->SetChamber(20.0);
        Prepare(bar);
        CTarmexDrainage drainage(bar.Piece());
        const std::vector<P> vctPlaced = Placed(drainage.Go(&m_working));
        ASSERT_FALSE(vctPlaced.empty());
        EXPECT_EQ(vctPlaced.front(), row.first);
    }
}

TEST_F(DrainageRailStretchTest, RailOneOfTheTopRailFrameOf223IsLeftToItsFixingWorking)
{
    // A vent on rail 1 from 300 to 1000 of a frame of system 223, profile 192: the rail stretch from the
    // made joint at 15 runs to the made joint at the far end; with a working of type 104 on the bar it
    // gets nothing.
    for (bool bFixing : {false, true}) {
        SCOPED_TRACE(bFixing);
        CTestBarBuilder bar(196, 3000.0, L"470010", 223);
        bar.Field(1, 0);
        bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
        bar.Joint(4, 101, 300.0, 200).Joint(4, 101, 1000.0, 200);
        for (long i : {0L, 1L}) {
            bar.GetJoined(i)->SetChamber(20.0);
            bar.GetJoined(i)->SetPositionCode(i == 0 ? 1 : 3);
            bar.GetJoined(i)->SetLeafNo(1);
            bar.GetJoined(i)->SetField(bar.GetField(1));
        }
        if (bFixing)
            bar.Working(1, 104, 4);
        Prepare(bar, 192);
        CTarmexDrainage drainage(bar.Piece());
        const std::vector<P> vctPlaced = Placed(drainage.Go(&m_working));
        // The rail-1 stretch's first slot: 15 + 15 + 145.
        const P railSlot{310, 1764, L"AUL"};
        EXPECT_EQ(std::count(vctPlaced.begin(), vctPlaced.end(), railSlot), bFixing ? 0 : 1);
    }
}

// A vent whose rail the host data's ventRailNo has no row for runs on rail 0: its stretch is drained as
// fixed glazing would be, by the kind-17 rows, with the rebate notch where a notch rule gives one. The
// summary says what was machined, or that the stretch got no drainage where the rules give fixed glazing no
// row either; a vent whose row answers is not noted.
TEST_F(SlidingDrainageTest, AVentWithoutItsRailRowIsToldAsDrainedAsFixedGlazing)
{
    // System 105 drains rail 1 (kind 14) and fixed glazing (kind 17), without a rebate notch; system 228
    // fixed glazing with its notch; system 223 rail 1 only.
    AddRule(101, 14, 8, 105, L"FEBL", L"0", 310, L"AUL", {L"14", L"1", L"2", L"3"});
    AddRule(101, 17, 8, 105, L"FEBL", L"0", 310, L"AUL", {L"17", L"1", L"2", L"3"});
    AddRule(101, 17, 8, 228, L"FEBL", L"0", 310, L"AUL", {L"17", L"1", L"2", L"3"});
    AddRule(106, 0, 8, 228, L"Dummy", L"-1", 857, L"AOL");
    AddRule(101, 14, 8, 223, L"FEBL", L"0", 310, L"AUL", {L"14", L"1", L"2", L"3"});
    SetDrainageType(1);
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lLeaf;
        const char* pszSo; // what the note says the drainage did; null: no note
    };
    const SCase aCases[] = {
        {"a vent of rail 1", 105, 1, nullptr},
        {"a vent without its row", 105, 3,
         "so the drainage of the sliding frame drains the stretch under that vent as fixed glazing (the rule rows of "
         "DrainageType kind 17) in place of its rail's slots"},
        {"a vent without its row where fixed glazing has a rebate notch", 228, 3,
         "so the drainage of the sliding frame drains the stretch under that vent as fixed glazing (the rule rows of "
         "DrainageType kind 17, with the rebate notch) in place of its rail's slots"},
        {"a vent without its row where fixed glazing has no row either", 223, 3,
         "so the drainage of the sliding frame takes the stretch under that vent for fixed glazing (DrainageType kind "
         "17), which the rules give no row either, and leaves it without drainage"},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        CTestBarBuilder bar(196, 3000.0, L"470010", c.lSystem);
        bar.Field(1, 0);
        bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
        bar.GetField(1)->SetLeafCount(1);
        bar.Joint(4, 101, 300.0, 200).Joint(4, 101, 1000.0, 200);
        for (long i : {0L, 1L}) {
            bar.GetJoined(i)->SetChamber(20.0);
            bar.GetJoined(i)->SetPositionCode(i == 0 ? 1 : 3);
            bar.GetJoined(i)->SetLeafNo(c.lLeaf);
            bar.GetJoined(i)->SetField(bar.GetField(1));
        }
        Prepare(bar);
        CTarmexDrainage drainage(bar.Piece());
        const std::vector<P> vctPlaced = Placed(drainage.Go(&m_working));
        // The notch the note speaks of is machined, and none where it does not.
        const bool bNotch = std::any_of(vctPlaced.begin(), vctPlaced.end(), [](const P& placed) { return placed.lMacroNr == 857; });
        EXPECT_EQ(bNotch, c.pszSo && std::string(c.pszSo).find("with the rebate notch") != std::string::npos);
        const std::string strNotes = SummaryNoteLines(*bar.Piece());
        if (!c.pszSo) {
            EXPECT_EQ(strNotes, "");
            continue;
        }
        EXPECT_NE(strNotes.find("  note: the host data's lookup ventRailNo has no row for system " +
                                std::to_string(c.lSystem) + ", openingType \"Hebe-Schiebe\" and leafNo 3 (a vent of the "
                                "field 1), " + c.pszSo + " (on piece "),
                  std::string::npos)
            << strNotes;
        // One line: the walk's other lookups of the same vent tell nothing of their own.
        EXPECT_EQ(std::count(strNotes.begin(), strNotes.end(), '\n'), 1) << strNotes;
    }
    summary.Reinitialize();
}

// A stretch asks the rail of its vent with the frame's system, whose slots it lays out: a frame of system 105
// whose vents are of system 223 takes its rail-1 slots from a lookup keyed by 105 alone, as it does where its
// vents are of its own system, and nothing is noted.
TEST_F(DrainageRailStretchTest, AStretchAsksItsVentsRailWithTheFramesSystem)
{
    LoadTestHostData(R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 105, "name": "QV120", "kind": 2, "welt": 0.0 }, { "id": 223, "name": "Schiebe 223", "kind": 2, "welt": 0.0 } ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] } ],
  "profiles": [ { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 } ],
  "lookups": { "ventRailNo": [ { "system": 105, "openingType": "Hebe-Schiebe", "leafNo": 1, "result": 1 } ] },
  "fabricationData": [
    { "number": 1, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": 600 },
      "drainageByUseCase": [ { "useCase": 196, "minLength": 300, "middleSlotLength": 800, "maxSpacing": 300 } ] } ]
})");
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    auto placedWithVentsOf = [&](long lVentSystem, std::string& strNotes) {
        summary.Reinitialize();
        CTestBarBuilder bar(196, 3000.0, L"470010", 105);
        bar.Field(1, 0);
        bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
        bar.GetField(1)->SetLeafCount(2);
        bar.Joint(4, 101, 500.0, 200).Joint(4, 101, 1200.0, 200);
        for (long i : {0L, 1L}) {
            bar.GetJoined(i)->SetSystemIDs(lVentSystem, lVentSystem, 0);
            bar.GetJoined(i)->SetChamber(20.0);
            bar.GetJoined(i)->SetPositionCode(i == 0 ? 1 : 3);
            bar.GetJoined(i)->SetLeafNo(1);
            bar.GetJoined(i)->SetField(bar.GetField(1));
        }
        Prepare(bar, 1);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        const std::vector<P> vctPlaced = Placed(peer.QV120Stretch(bar.GetJoint(0), bar.GetJoint(1), 0, 1, EKind::UndefDrainageType));
        strNotes = SummaryNoteLines(*bar.Piece());
        return vctPlaced;
    };
    std::string strOwnNotes;
    std::string strOtherNotes;
    const std::vector<P> vctOwn = placedWithVentsOf(105, strOwnNotes);
    const std::vector<P> vctOther = placedWithVentsOf(223, strOtherNotes);
    // Rail 1 of system 105: drainage 100 inside, locking holes at the uprights.
    EXPECT_EQ(vctOwn, (std::vector<P>{{310, 5914, L"AUL"}, {310, 19114, L"EUL"}, {310, 4932, L"AUL"}, {310, 18132, L"EUL"}}));
    EXPECT_EQ(vctOther, vctOwn) << "the vents' own system changed the frame's drainage";
    EXPECT_EQ(strOwnNotes, "");
    EXPECT_EQ(strOtherNotes, "");
    summary.Reinitialize();
}
