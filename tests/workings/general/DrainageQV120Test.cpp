// The drainage of sliding outer frames: the stretches of rail and fixed-glazing drainage between the
// profiles standing on the bar, how slots, middle slots and notches are placed along a stretch, and the
// drainage of the frame's ends.

#include "SlidingDrainageFixture.h"

#include "eav/EavException.h"
#include "pbz/PbzConnectionSide.h"

namespace {

using EKind = CTarmexDrainage::EDrainageType;

// Expected results are lists of a number taken from the rule or macro, a position in tenths of a
// millimetre, and a side code. Codes beginning with A count from the bar's start, codes beginning
// with E from its far end: on a 3000 mm bar, 16700 with EUL lies at 3000 - 1670 = 1330 mm.
class DrainageQV120Test : public SlidingDrainageTest
{
protected:
    // googletest builds a new fixture for each test, so every test body starts with drainage type
    // 2 already set.
    DrainageQV120Test() { SetDrainageType(2); }

    // A vent upright of leaf lLeaf standing on joint i (position code 1 or 3), in a lifting-sliding field.
    void MakeVent(CTestBarBuilder& bar, long i, long lUpright, long lLeaf, long lFieldID)
    {
        // The joint and the field must already be on the bar, because both are looked up here.
        // Call this before the drainage runs, since the stretch reads its vents from the joined
        // pieces.
        CPbzWorkPiece* pVent = bar.GetJoined(i);
        pVent->SetPositionCode(lUpright);
        pVent->SetLeafNo(lLeaf);
        pVent->SetField(bar.GetField(lFieldID));
    }
};

} // namespace

TEST_F(DrainageQV120Test, FixedGlazingStretchOf150mmGetsNothingAndLongerOnesTheSideRailLayout)
{
    AddRule(101, 12, 8, 223, L"DrainageSort", L"SHFSideRailDrainage", 310, L"AUL");
    struct SCase
    {
        double dEnd;
        long lMiddleSlotLength; // the side-rail layout sets it; 0 when no layout ran
        std::vector<P> vctExpected;
    };
    // The limit of 150 mm is inclusive: 100 to 250.0 is still skipped, 250.1 is not. That second
    // stretch of 150.1 mm is shorter than its two edges of 170 (340), so it stays empty as well.
    // In the third case the middle slot at 800 is halfway between 270 and 1330.
    const std::vector<SCase> vctCases = {
        {250.0, 0, {}},
        {250.1, 1200, {}}, // laid out, but the stretch is shorter than its edges
        // 100..1500, edges 170: slots at 270, one middle slot at 800 (side rails), 1330 from the far end.
        {1500.0, 1200, {{310, 2700, L"AUL"}, {310, 8000, L"AUL"}, {310, 16700, L"EUL"}}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.dEnd);
        CTestBarBuilder bar(196, 3000.0, L"470010", 223);
        bar.Joint(4, 101, 100.0, 198).Joint(4, 101, c.dEnd, 198);
        Prepare(bar);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        EXPECT_EQ(Placed(peer.QV120Stretch(bar.GetJoint(0), bar.GetJoint(1), 0, 2, EKind::SHFDrainageFixGlasing)),
                  c.vctExpected);
        // The first two cases both place nothing, so the list alone cannot tell them apart. The
        // middle-slot length shows whether the layout was entered at all.
        EXPECT_EQ(peer.GetMiddleSlotLength(), c.lMiddleSlotLength);
    }
}

TEST_F(DrainageQV120Test, ThreeRailFrameOfSystem228DrainsItsFirstRailWithoutEndSlotAndBothSidesOfTheGlazing)
{
    // The three rules carry different numbers (310, 312, 405), so each entry in the result shows
    // which kind of drainage produced it.
    AddRule(101, 25, 8, 228, L"DrainageSort", L"SHFDrainageRail1Vent", 310, L"AUL", {L"0", L"1", L"2", L"3"},
            L"RailCount", L"3");
    AddRule(101, 26, 8, 228, L"DrainageSort", L"SHFDrainageFixGlasing3RailsInside", 312, L"AUL", {L"0", L"1", L"2", L"3"},
            L"RailCount", L"3");
    AddRule(101, 27, 8, 228, L"DrainageSort", L"SHFDrainageFixGlasing3RailsOutside", 405, L"AUL", {L"0", L"1", L"2"},
            L"RailCount", L"3");
    CTestBarBuilder bar(196, 3000.0, L"470010", 228);
    bar.Field(1, 0);
    bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe", 310);
    bar.GetField(1)->SetLeafCount(2);
    bar.Joint(4, 101, 500.0, 200).Joint(4, 101, 1500.0, 200);
    Prepare(bar, 909);
    // Position code 1 at the first joint and 3 at the second, both with leaf 1, bound one vent
    // between 500 and 1500. From 550 to 1450 is 900 mm, which gives three gaps of 300 and slots at
    // 550, 850 and 1150; the slot at 1450 is the one left out.
    MakeVent(bar, 0, 1, 1, 1);
    MakeVent(bar, 1, 3, 1, 1);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // The vent on rail 1 from 500 to 1500, edges 50: 550, middle slots 300 apart, no last slot; inside
    // drainage at point1 + 100, outside at point2 - 50.
    const std::vector<P> vctExpected = {{310, 5500, L"AUL"}, {310, 8500, L"AUL"}, {310, 11500, L"AUL"},
                                        {312, 6000, L"AUL"}, {405, 14500, L"AUL"}};
    // The kind is passed as undefined, so the stretch has to work out from the vents and the
    // profile which kinds apply. One call yields the rail slots and both glazing slots.
    EXPECT_EQ(Placed(peer.QV120Stretch(bar.GetJoint(0), bar.GetJoint(1), 0, 2, EKind::UndefDrainageType)), vctExpected);
}

TEST_F(DrainageQV120Test, AddedChamberDrainageOfSystem223SpacesItsSlotsBy250OnlyOnTheNarrowWelt)
{
    // The two depths sit on either side of the limit: 13.4 still counts as narrow, 13.5 already
    // does not. The L suffixes give both tuples the same type, which the braced list needs.
    for (const auto& [dWeltDepth, lMiddle, lSpacing] :
         {std::tuple{13.4, 1000L, 250L}, std::tuple{13.5, 1200L, 300L}}) {
        SCOPED_TRACE(dWeltDepth);
        CTestBarBuilder bar(196, 3000.0, L"470010", 223);
        bar.Rebate(4, 3, 20.0, dWeltDepth);
        Prepare(bar);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        // Points 0 and 1330 with edges 100: t = 1130.
        peer.QV120Makros(Macro(), 0.0, 1330.0, 100.0, 100.0, EKind::SHFAddChamberDrainageForRail2, false, true, true,
                         true);
        EXPECT_EQ(peer.GetMiddleSlotLength(), lMiddle);
        EXPECT_EQ(peer.GetMaxSpacing(), lSpacing);
    }
}

TEST_F(DrainageQV120Test, MiddleSlotsKeepTheMaximumSpacingAndCarryTheirNotchesBefore)
{
    // This rule supplies the notches (857). The slots (310) have no rule here and come from the
    // macro passed in.
    AddRule(106, 0, 8, 105, L"Dummy", L"-1", 857, L"AOL");
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // q1 = 100, q2 = 1100, t = 1000, spacing 300: n = 4; each notch 50 mm before its slot.
    const std::vector<P> vctExpected = {
        {310, 1000, L"AUL"}, {857, 500, L"AOL"},   {310, 3500, L"AUL"},  {857, 3000, L"AOL"},  {310, 6000, L"AUL"},
        {857, 5500, L"AOL"}, {310, 8500, L"AUL"},  {857, 8000, L"AOL"},  {310, 19000, L"EUL"}, {857, 18500, L"EOL"}};
    // 1000 / 300 is rounded up to 4 gaps of 250, so the slots lie at 100, 350, 600, 850 and 1100.
    // "Before" follows the direction of measuring: the last notch is at 1850 from the far end,
    // which is 1150 from the start and so beyond its slot at 1100.
    EXPECT_EQ(Placed(peer.QV120Makros(Macro(), 0.0, 1200.0, 100.0, 100.0, EKind::SHFDrainageRail1Vent, true, true, true,
                                      true)),
              vctExpected);
}

TEST_F(DrainageQV120Test, NegativeMaximumSpacingMeansNoLimit)
{
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    Prepare(bar);
    // Data set 3 brings the negative spacing. With the usual 300 the same stretch would get middle
    // slots at 350, 600 and 850, as in the test above.
    bar.Piece()->SetFabricationDataNo(3);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // A maximum spacing of -5: one middle slot in the middle of 100..1100.
    const std::vector<P> vctExpected = {{310, 1000, L"AUL"}, {310, 6000, L"AUL"}, {310, 19000, L"EUL"}};
    EXPECT_EQ(Placed(peer.QV120Makros(Macro(), 0.0, 1200.0, 100.0, 100.0, EKind::SHFDrainageRail1Vent, false, true, true,
                                      true)),
              vctExpected);
}

TEST_F(DrainageQV120Test, FrameWithoutStartSideStartsAtTheLeftWeltAndHalfTheChamber)
{
    AddRule(101, 17, 8, 105, L"DrainageSort", L"SHFDrainageFixGlasing", 310, L"AUL");
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    bar.Field(1, 0).Rebate(4, 3, 20.0);
    // The only joint is at 1000, so the stretch before it has no joint to start from and the
    // drainage has to make one.
    bar.Joint(4, 101, 1000.0, 198, 1, 0);
    Prepare(bar);
    // This test runs the whole drainage through Go instead of calling one step. The last slot is
    // at 1000 - 145 = 855; the 660 mm from 195 need three gaps of 220, and 3000 - 855 gives 21450.
    CTarmexDrainage drainage(bar.Piece());
    // The stretch from the made joint at 20 + 15 (point1 = 50) to 1000, edges 145: 195, then middle
    // slots 300 apart at most (415, 635) and 855 measured from the far end.
    const std::vector<P> vctExpected = {
        {310, 1950, L"AUL"}, {310, 4150, L"AUL"}, {310, 6350, L"AUL"}, {310, 21450, L"EUL"}};
    EXPECT_EQ(Placed(drainage.Go(&m_working)), vctExpected);
}

TEST_F(DrainageQV120Test, FrameWhoseFaceHoldsNoJointIsACriticalFault)
{
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    Prepare(bar);
    // The left side now exists but holds no joint, which is the state the drainage must refuse.
    bar.Piece()->EnsureConnectionSide(PBZ::eSideLeft);
    CTarmexDrainage drainage(bar.Piece());
    // EXPECT_THROW could not check the message, hence the explicit try. Without ADD_FAILURE the
    // test would pass when nothing is thrown.
    try {
        drainage.Go(&m_working);
        ADD_FAILURE() << "no exception";
    } catch (const CEavException& e) {
        // The search text is the wording of the failed condition, so rewording that condition in
        // the drainage code breaks this test.
        EXPECT_NE(std::wstring(static_cast<const wchar_t*>(e.GetText())).find(L"vctConn.size() != NULL"),
                  std::wstring::npos);
    }
}

// The frame's ends ---------------------------------------------------------------------------------------

TEST_F(DrainageQV120Test, ChamberDrainageLeavesOutAnEndClosedByAProfileJoint)
{
    AddRule(101, 10, 8, 105, L"DrainageSort", L"ChamberDrainage", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"FalzA", L"1");
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    bar.Rebate(6, 3, 20.0);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // The last two arguments are the rails of the vents at the start and at the end. Both are 1
    // here, so only the joints differ, and the start with joint 18 gets nothing.
    EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(18, 0.0), Bare(101, 3000.0), 1, 1)),
              (std::vector<P>{{310, 1200, L"EUL"}}));
}

TEST_F(DrainageQV120Test, ChamberDrainageOfSystem237OnlyAtRail1EndsAndNeverWithRetainingPlate)
{
    AddRule(101, 10, 8, 237, L"DrainageSort", L"ChamberDrainage", 310, L"AUL");
    for (bool bRetainingPlate : {false, true}) {
        SCOPED_TRACE(bRetainingPlate);
        CTestBarBuilder bar(196, 3000.0, L"470010", 237);
        bar.Rebate(6, 3, 20.0);
        Prepare(bar);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        peer.SetRetainingPlate(bRetainingPlate);
        // Rail 1 at the start and rail 2 at the end: only the start is drained, and with the
        // retaining plate not even that.
        EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(16, 35.0), Bare(16, 2965.0), 1, 2)),
                  (bRetainingPlate ? std::vector<P>{} : std::vector<P>{{310, 1200, L"AUL"}}));
    }
}

TEST_F(DrainageQV120Test, TopRailWithoutVentsIsEvaluatedOnceAsFixedGlazingAndPlacedAtBothEnds)
{
    // Both rules share the same sort and differ only in their condition, so 310 in the result
    // means fixed glazing and 312 means a rail.
    AddRule(101, 11, 8, 105, L"DrainageSort", L"TopRailDrainage", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"FixGlasing",
            L"1");
    AddRule(101, 11, 8, 105, L"DrainageSort", L"TopRailDrainage", 312, L"AUL", {L"0", L"1", L"2", L"3"}, L"RailCount",
            L"1");
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    bar.Rebate(6, 3, 20.0);
    Prepare(bar, 192);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // The same peer serves both calls. The second list holds just its own two entries, so results
    // must not pile up between calls.
    EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(16, 35.0), Bare(16, 2965.0), 0, 0)),
              (std::vector<P>{{310, 2200, L"AUL"}, {310, 2200, L"EUL"}}));
    // A vent on rail 1 at the start: the start drains as a rail, the end as fixed glazing.
    EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(16, 35.0), Bare(16, 2965.0), 1, 0)),
              (std::vector<P>{{312, 2200, L"AUL"}, {310, 2200, L"EUL"}}));
}

TEST_F(DrainageQV120Test, ThirdRailNotchOnlyAtTheEndWhoseVentRunsOnRail1)
{
    // The first of the four values comes back as the position: 500 for the notch at both ends, 700
    // for the additional one.
    AddRule(101, 28, 8, 105, L"DrainageSort", L"SHFStartRailNotch", 310, L"AUL", {L"500", L"1", L"2", L"3"});
    AddRule(101, 29, 8, 105, L"DrainageSort", L"SHFStartRailNotch", 312, L"AUL", {L"700", L"1", L"2", L"3"});
    CTestBarBuilder bar(196, 3000.0, L"470010", 105);
    Prepare(bar, 195);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(16, 35.0), Bare(16, 2965.0), 2, 1)),
              (std::vector<P>{{310, 500, L"AUL"}, {310, 500, L"EUL"}, {312, 700, L"EUL"}}));
}

TEST_F(DrainageQV120Test, SlotsAndNotchesAlongAStretchBySystemProfileAndKind)
{
    // Every system in the table gets the notch rule, including those whose rows expect no notch.
    // Their lists without 857 show that the notch flag decides, not a lack of rules.
    for (long lSystem : {66L, 67L, 75L, 105L, 237L})
        AddRule(106, 0, 8, lSystem, L"Dummy", L"-1", 857, L"AOL");
    struct SRow
    {
        const char* pszName;
        long lSystem;
        long lProfileType;
        double dPoint1;
        double dPoint2;
        EKind eKind;
        bool bNotch;
        std::vector<P> vctExpected;
        // This stays the last member so that rows can leave it out; only the two 66/905 rows name
        // another article.
        const wchar_t* pszArticle = L"470010";
    };
    // Edges 100; slots at most 300 apart beyond a stretch of 800 (the sliding frame's parameters).
    const std::vector<SRow> vctRows = {
        {"237/1299, kind 31: notches 30 before every slot", 237, 1299, 0.0, 1200.0, EKind::SHFDrainageFixGlasing2,
         true,
         {{310, 1000, L"AUL"}, {857, 700, L"AOL"}, {310, 3500, L"AUL"}, {857, 3200, L"AOL"}, {310, 6000, L"AUL"},
          {857, 5700, L"AOL"}, {310, 8500, L"AUL"}, {857, 8200, L"AOL"}, {310, 19000, L"EUL"}, {857, 18700, L"EOL"}}},
        {"237/1299, kind 17: the notch 250 from each end", 237, 1299, 0.0, 600.0, EKind::SHFDrainageFixGlasing, true,
         {{310, 1000, L"AUL"}, {857, 2500, L"AOL"}, {310, 25000, L"EUL"}, {857, 2500, L"EOL"}}},
        {"237, another profile, kind 31: notches 50 before the edge slots only", 237, 1, 0.0, 1200.0,
         EKind::SHFDrainageFixGlasing2, true,
         {{310, 1000, L"AUL"}, {857, 500, L"AOL"}, {310, 3500, L"AUL"}, {310, 6000, L"AUL"}, {310, 8500, L"AUL"},
          {310, 19000, L"EUL"}, {857, 18500, L"EOL"}}},
        {"66/905: one notch at the chamber of the stretch's start", 66, 905, 0.0, 600.0, EKind::SHFDrainageRail2Vent,
         true, {{310, 1000, L"AUL"}, {857, 100, L"AOL"}, {310, 25000, L"EUL"}}, L"470905"},
        {"66/905 to the bar's end: the notch at the end's chamber", 66, 905, 2400.0, 3000.0,
         EKind::SHFDrainageRail2Vent, true, {{310, 25000, L"AUL"}, {857, 29900, L"AOL"}, {310, 1000, L"EUL"}},
         L"470905"},
        {"66, kind 25: no last slot", 66, 909, 0.0, 600.0, EKind::SHFDrainageFixGlasing3Rails, false,
         {{310, 1000, L"AUL"}}},
        {"67, kind 25: no last slot", 67, 909, 0.0, 600.0, EKind::SHFDrainageFixGlasing3Rails, false,
         {{310, 1000, L"AUL"}}},
        {"75, kind 25: no last slot", 75, 909, 0.0, 600.0, EKind::SHFDrainageFixGlasing3Rails, false,
         {{310, 1000, L"AUL"}}},
        {"105, kind 25: a last slot", 105, 909, 0.0, 600.0, EKind::SHFDrainageFixGlasing3Rails, false,
         {{310, 1000, L"AUL"}, {310, 25000, L"EUL"}}},
        {"too short for edge slots: one middle slot", 105, 1, 0.0, 250.0, EKind::SHFDrainageRail1Vent, false,
         {{310, 1250, L"AUL"}}},
        {"side-rail kind beyond its middle-slot length of 2000: one middle slot", 105, 1, 0.0, 2500.0,
         EKind::SHFSideRailDrainage, false, {{310, 1000, L"AUL"}, {310, 12500, L"AUL"}, {310, 6000, L"EUL"}}},
    };
    // For 0 to 600 the slots are at 100 and 500, the latter 2500 from the far end. The row from
    // 2400 to 3000 mirrors this, with its notch at 2990, 10 mm from the bar's end. At 250 mm only
    // 50 mm remain between the edges, so a single slot goes to the middle at 125.
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(196, 3000.0, row.pszArticle, row.lSystem);
        Prepare(bar, row.lProfileType);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        EXPECT_EQ(Placed(peer.QV120Makros(Macro(), row.dPoint1, row.dPoint2, 100.0, 100.0, row.eKind, row.bNotch, true,
                                          true, true)),
                  row.vctExpected);
    }
}
