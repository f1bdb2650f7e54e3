// Glazing clips: the segment walk of both faces and the clip layout of the systems.

#include "LayoutWorkingsFixture.h"

#include "eav/EavException.h"
#include "geo/GeoFunc.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexGlazingClip.h"

#include <numbers>

namespace {

class GlazingClipTest : public LayoutWorkingsTest
{
protected:
    GlazingClipTest()
    {
        // The rows differ in their system alone, so different layouts come from the clip code and
        // not from the rule. The reference point AOR is a starting value: the results also show
        // EOR and AOL.
        for (long lSystem : {12L, 30L, 46L, 203L, 235L})
            AddRule({.lWorkID = 109, .lSystem = lSystem}, 642, L"AOR");
    }
    // A bar of length dLength with joints on eSide at dFrom and dTo bounding a field of the opening type.
    std::vector<SPlaced> Clips(double dLength, double dFrom, double dTo, long lSystem = 12, long lPositionCode = 1,
                               long lUseCase = 8, long lOpeningType = 0, long lSide = 6)
    {
        // The joint at dFrom has no field before it and field 1 after it, the one at dTo the
        // reverse, so field 1 fills the stretch between them. Number 0 stands for no field.
        CTestBarBuilder bar(lUseCase, dLength, L"470010", lSystem);
        Join(bar);
        bar.Piece()->SetPositionCode(lPositionCode);
        bar.Field(1, lOpeningType);
        bar.Joint(lSide, 2, dFrom, 8, 0, 1).Joint(lSide, 2, dTo, 8, 1, 0);
        CPbzWorking working = General(109);
        return Placed(CTarmexGlazingClip(bar.Piece()).Go(&working));
    }
};

} // namespace

// Measures are tenths of a millimetre along the whole bar, not the segment. The first clip lies at
// 100 + 150 = 250, giving 2500; the last lies at 950, and 1200 - 950 = 250 gives 2500 again, told
// apart by EOR.
TEST_F(GlazingClipTest, AFixedGlazingSegmentGetsClipsAtTheEdgesAndBetween)
{
    // 100..1100: clips at 150, 500 and 850 inside; the last one measured from the bar's end.
    EXPECT_EQ(Clips(1200.0, 100.0, 1100.0),
              (std::vector<SPlaced>{{642, 2500, L"AOR"}, {642, 6000, L"AOR"}, {642, 2500, L"EOR"}}));
    // At 400 the segment is too short for two edge clips and gets one in its middle, at 200.
    EXPECT_EQ(Clips(400.0, 0.0, 400.0), (std::vector<SPlaced>{{642, 2000, L"AOR"}}));
    // Side 4 exchanges left and right.
    EXPECT_EQ(Clips(400.0, 0.0, 400.0, 12, 1, 8, 0, 4), (std::vector<SPlaced>{{642, 2000, L"AOL"}}));
    // A vent gets none.
    EXPECT_TRUE(Clips(1200.0, 100.0, 1100.0, 12, 1, 8, 300).empty());
}

TEST_F(GlazingClipTest, SystemsKeepTheirOwnDistances)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lPositionCode;
        long lUseCase;
        double dLength;
        long lSide;
        // First measures in order of placement, in tenths of a millimetre; empty when no clip is
        // expected.
        std::vector<long> vctExpected;
    };
    // Middle clips divide a stretch into the fewest equal parts that stay strictly below the
    // limit, and are listed from the far one back. For 235 vertical, 1500 / 3 = 500 is below 560,
    // giving 10000 and 5000; exactly 560 needs two parts, hence 2800. For 30 horizontal with use
    // case 10, the stretch runs from 150 to 960: 810 / 2 = 405 is too wide, 810 / 3 = 270 fits,
    // giving 6900 and 4200.
    const std::vector<SCase> vctCases = {
        {"a segment of 450: the edges and no middle", 12, 1, 8, 450.0, 6, {1500, 1500}},
        {"a segment just below 450: one clip in its middle", 12, 1, 8, 449.0, 6, {2245}},
        {"a segment of 0.4: one clip in its middle", 12, 1, 8, 0.4, 6, {2}},
        {"a segment of 0.2: its middle is too close to the edge for a clip", 12, 1, 8, 0.2, 6, {}},
        {"235 horizontal: 80 from each end, none between", 235, 2, 8, 1500.0, 6, {800, 800}},
        {"235 on the bottom: side 4 is not walked", 235, 4, 8, 1500.0, 4, {}},
        {"235 on the bottom: side 6 is", 235, 4, 8, 1500.0, 6, {800, 800}},
        {"235 vertical: middle clips only", 235, 1, 8, 1500.0, 6, {10000, 5000}},
        {"235 vertical, 150 to 560: none", 235, 1, 8, 559.0, 6, {}},
        {"235 vertical of exactly 560: one middle clip", 235, 1, 8, 560.0, 6, {2800}},
        {"235 vertical, below 150: one in the middle", 235, 1, 8, 140.0, 6, {700}},
        {"30 horizontal, use case 10, below 700: none", 30, 2, 10, 699.0, 6, {}},
        {"30 horizontal, use case 10: middle clips only", 30, 2, 10, 800.0, 6, {4000}},
        {"30 horizontal, use case 10: middle clips below 400 apart", 30, 2, 10, 1110.0, 6, {6900, 4200}},
        {"30 horizontal, other use cases: 80 from each end", 30, 2, 8, 1500.0, 6, {800, 800}},
        {"30 on the bottom: none", 30, 4, 8, 1500.0, 6, {}},
        {"30 vertical: middle clips only, below 560 apart", 30, 1, 8, 1500.0, 6, {10000, 5000}},
        {"46 horizontal, use case 10: middle clips only", 46, 2, 10, 800.0, 6, {4000}},
        {"46 horizontal, other use cases: 80 from each end", 46, 2, 8, 1500.0, 6, {800, 800}},
        {"46 on the bottom: none", 46, 4, 8, 1500.0, 6, {}},
        {"46 vertical: middle clips only", 46, 3, 8, 1500.0, 6, {10000, 5000}},
        {"46 vertical of exactly 560: one middle clip", 46, 3, 8, 560.0, 6, {2800}},
        {"203 vertical: spacing below 400", 203, 1, 8, 1300.0, 6, {1500, 8167, 4833, 1500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<long> vct;
        // The segment spans the whole bar. Only first measures are compared, so an end clip
        // measured from the bar's end looks like one from its start: 1500, 1500 is a clip at
        // either edge.
        for (const SPlaced& placed : Clips(c.dLength, 0.0, c.dLength, c.lSystem, c.lPositionCode, c.lUseCase, 0, c.lSide))
            vct.push_back(placed.lMass1);
        EXPECT_EQ(vct, c.vctExpected);
    }
}

// With one joint on side 6 there is no pair to bound a segment, so the joint on side 2 supplies
// the end. Clips at 150 and 850 leave 700 between them, halved by the one at 500.
TEST_F(GlazingClipTest, TheClosingSegmentRunsToTheJointOnTheFarFace)
{
    CTestBarBuilder bar(8, 1000.0);
    Join(bar);
    bar.Field(1, 0);
    bar.Joint(6, 2, 0.0, 8, 0, 1);     // the face's only joint, glazing after it
    bar.Joint(2, 2, 1000.0, 8, 1, 0); // the far face
    CPbzWorking working = General(109);
    EXPECT_EQ(Mass1(CTarmexGlazingClip(bar.Piece()).Go(&working)), (std::vector<long>{1500, 5000, 1500}));

    CTestBarBuilder broken(8, 1000.0);
    Join(broken);
    broken.Field(1, 0);
    broken.Joint(6, 2, 0.0, 8, 0, 1).Joint(2, 2, 1000.0, 8, 1, 0);
    // Joints count from 0 in the order they were added, so this is the far one. The closing
    // segment needs its profile to find where it ends.
    broken.GetJoint(1)->SetConnectedProfile(nullptr);
    try {
        CTarmexGlazingClip(broken.Piece()).Go(&working);
        // Reached only when nothing was thrown; without it the test would pass silently.
        FAIL() << "a far joint without its profile must be reported";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"pConnProf != NULL"), -1);
    }
}

// Pins the comparison as magnitude strictly below tolerance. The value 1.0 would pass with "less
// or equal", and -1.0 would pass if the sign were not removed first.
TEST(GlazingClipToleranceTest, IsWithinToleranceIsStrict)
{
    // The literal is the double nearest to half of pi, so the difference is exactly 0.
    EXPECT_TRUE(IsWithinTolerance(std::numbers::pi / 2.0 - 1.5707963267948966, GeoFunc::gEpsilon));
    EXPECT_TRUE(IsWithinTolerance(-0.5, 1.0));
    EXPECT_FALSE(IsWithinTolerance(1.0, 1.0));
    EXPECT_FALSE(IsWithinTolerance(-1.0, 1.0));
}
