// The layouts' shared rules: the interval count under a maximum spacing and the rebate offset of an
// article.

#include "FixingFixture.h"

#include "workings/general/TarmexLayoutTools.h"

#include <limits>

TEST(LayoutToolsTest, IntervalCountIsTheSmallestWithinTheSpacing)
{
    struct SCase
    {
        double dLength;
        double dMaxSpacing;
        long lExpected;
    };
    const SCase aCases[] = {
        {1700.0, 700.0, 3},  // 850 > 700, 566.7 is not
        {1600.0, 800.0, 2},  // exactly the spacing is within it
        {1600.0, 0.0, 2},    // no limit
        {1600.0, -5.0, 2},   // a negative limit is no limit
        {900.0, 250.0, 4},   // 300, 225
        {std::numeric_limits<double>::infinity(), 1.0, 2}, // a broken length does not spin
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dLength);
        EXPECT_EQ(CTarmexLayoutTools::GetIntervalCount(c.dLength, c.dMaxSpacing), c.lExpected);
    }
}

TEST_F(FixingTest, RebateOffsetIsTheArticlesOrZero)
{
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"QV-SCHIENE"), 12.5);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"470010"), 0.0);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"unbekannt"), 0.0);
}
