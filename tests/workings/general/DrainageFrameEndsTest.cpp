// The drainage of a sliding outer frame's ends: which end gets the chamber drainage, the start-rail
// notches and the top-rail drainage, by system, profile type, the rails of the first and the last vent
// and the joints that close the ends.

#include "SlidingDrainageFixture.h"

namespace {

class DrainageFrameEndsTest : public SlidingDrainageTest
{
protected:
    DrainageFrameEndsTest()
    {
        SetDrainageType(2);
        // Both systems get the same rules. Where a row expects nothing, as for the top rail of 105
        // with profile 194, the class left the drainage out; a rule for it was there.
        for (long lSystem : {105L, 223L}) {
            // The first measure 0 holds the place of the position, which comes out as 1200 here
            // and 2200 for the top rail. The notches below keep the 500 and 700 of their rules.
            AddRule(101, 10, 8, lSystem, L"DrainageSort", L"ChamberDrainage", 310, L"AUL", {L"0", L"1", L"2", L"3"},
                    L"FalzA", L"1");
            // Macro 312 marks the rule for fixed glazing and 405 the rules by rail count, so the
            // macro in a top-rail result tells which key was built.
            AddRule(101, 11, 8, lSystem, L"DrainageSort", L"TopRailDrainage", 312, L"AUL", {L"0", L"1", L"2", L"3"},
                    L"FixGlasing", L"1");
            for (const wchar_t* pszRails : {L"1", L"2"})
                AddRule(101, 11, 8, lSystem, L"DrainageSort", L"TopRailDrainage", 405, L"AUL", {L"0", L"1", L"2"},
                        L"RailCount", pszRails);
            AddRule(101, 28, 8, lSystem, L"DrainageSort", L"SHFStartRailNotch", 857, L"AOL", {L"500", L"1", L"2", L"3"});
            AddRule(101, 29, 8, lSystem, L"DrainageSort", L"SHFStartRailNotch", 405, L"AUL", {L"700", L"1", L"2"});
        }
        // The chamber key of system 237 names no FalzA, so this rule has no second condition.
        AddRule(101, 10, 8, 237, L"DrainageSort", L"ChamberDrainage", 310, L"AUL");
        // A frame of system 228 finds a top rail too, were it asked for one.
        AddRule(101, 10, 8, 228, L"DrainageSort", L"ChamberDrainage", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"FalzA",
                L"1");
        AddRule(101, 11, 8, 228, L"DrainageSort", L"TopRailDrainage", 405, L"AUL", {L"0", L"1", L"2"}, L"RailCount",
                L"-1");
    }
};

} // namespace

TEST_F(DrainageFrameEndsTest, EndsDrainBySystemProfileTypeRailsAndClosingJoints)
{
    struct SRow
    {
        const char* pszName;
        long lSystem;
        long lProfileType;
        long lFirstType; // the joint type at each end; 18 is a profile joint
        long lLastType;
        // 1, 2 and 3 are rails; 0 is no rail, which the last row for profile 192 turns into fixed
        // glazing at that end.
        long lRail1;
        long lRail2;
        std::vector<P> vctExpected;
    };
    // The right rebate's welt is 20: chamber drainage 120 from each end, top rail 220.
    const P chamberStart{310, 1200, L"AUL"}, chamberEnd{310, 1200, L"EUL"};
    const P notchStart{857, 500, L"AOL"}, notchEnd{857, 500, L"EOL"};
    const P thirdStart{405, 700, L"AUL"}, thirdEnd{405, 700, L"EUL"};
    const P railTopStart{405, 2200, L"AUL"}, railTopEnd{405, 2200, L"EUL"};
    const P fixTopStart{312, 2200, L"AUL"};
    // With 223/194 an end gets chamber drainage and a notch if its vent runs on rail 1 and no
    // profile joint closes it; the top rail is drained at both ends all the same. With 105/194 the
    // rail decides the notch alone. With 195 the notch 857 stands at an open end whatever the
    // rail, rail 1 adds the notch 405 there, and a profile joint takes all of that end away.
    const std::vector<SRow> vctRows = {
        {"223/194: chamber and notch only where rail 1 ends, top rail at both ends", 223, 194, 101, 101, 1, 2,
         {chamberStart, notchStart, railTopStart, railTopEnd}},
        {"223/194: the last vent on rail 1", 223, 194, 101, 101, 2, 1, {chamberEnd, notchEnd, railTopStart, railTopEnd}},
        {"223/194: a profile joint at the start", 223, 194, 18, 101, 1, 1, {chamberEnd, notchEnd, railTopStart, railTopEnd}},
        {"223/194: a profile joint at the end", 223, 194, 101, 18, 1, 1,
         {chamberStart, notchStart, railTopStart, railTopEnd}},
        {"223, another profile: chamber at both ends whatever the rails", 223, 1, 101, 101, 0, 0,
         {chamberStart, chamberEnd}},
        {"105/194: notches where rail 1 ends, no top rail", 105, 194, 101, 101, 1, 1,
         {chamberStart, chamberEnd, notchStart, notchEnd}},
        {"228/194: chamber at both ends, no top rail", 228, 194, 101, 101, 2, 2, {chamberStart, chamberEnd}},
        {"105/194: neither end on rail 1", 105, 194, 101, 101, 2, 3, {chamberStart, chamberEnd}},
        {"237: only the end on rail 1, not closed by a profile joint", 237, 1, 101, 18, 1, 1, {chamberStart}},
        {"237: the last vent on rail 1", 237, 1, 101, 101, 2, 1, {chamberEnd}},
        {"195: third-rail notch at the start for rail 1", 105, 195, 101, 101, 1, 2,
         {chamberStart, chamberEnd, notchStart, thirdStart, notchEnd}},
        {"195: no vent on rail 1", 105, 195, 101, 101, 3, 0, {chamberStart, chamberEnd, notchStart, notchEnd}},
        {"195: a profile joint at the start, rail 1 at the end", 105, 195, 18, 101, 1, 1,
         {chamberEnd, notchEnd, thirdEnd}},
        {"195: rail 1 at both ends", 223, 195, 101, 101, 1, 1,
         {chamberStart, chamberEnd, notchStart, thirdStart, notchEnd, thirdEnd}},
        {"192: both vents on one rail: one evaluation for both ends", 105, 192, 101, 101, 1, 1,
         {chamberStart, chamberEnd, railTopStart, railTopEnd}},
        {"192: fixed glazing at the start, a rail at the end", 105, 192, 101, 101, 0, 2,
         {chamberStart, chamberEnd, fixTopStart, railTopEnd}},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(196, 3000.0, L"470010", row.lSystem);
        // This welt of 20 is what turns 100 into 120 for the chamber and 200 into 220 for the top
        // rail. It also makes the chamber key say FalzA=1, which the rules ask for.
        bar.Rebate(6, 3, 20.0);
        Prepare(bar, row.lProfileType);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        // Both joints sit 35 from their end of the 3000 bar, so start and end expect equal
        // measures and differ in the reference point alone.
        EXPECT_EQ(Placed(peer.ChamberDrainage(2, Bare(row.lFirstType, 35.0), Bare(row.lLastType, 2965.0), row.lRail1,
                                              row.lRail2)),
                  row.vctExpected);
    }
}
