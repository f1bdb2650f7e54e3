// The display names of working types.

#include "job/WorkingTypeName.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkingTypeName, NamesAndGaps)
{
    EXPECT_EQ(GetWorkingTypeName(1), L"Bandbohrung am Blendrahmen");
    EXPECT_EQ(GetWorkingTypeName(101), L"Entwässerung");
    EXPECT_EQ(GetWorkingTypeName(200), L"Ausklinkung");
    EXPECT_EQ(GetWorkingTypeName(234), L"durchgehende Bohrung für T-Verbinder Bolzen ");
    EXPECT_EQ(GetWorkingTypeName(322), L"Bearbeitung für Kammergetriebe WK2");
    // Two numbers may share one name, so a name does not lead back to a single number.
    EXPECT_EQ(GetWorkingTypeName(51), GetWorkingTypeName(319));
    // Zero and negative numbers take the same fallback text as the gaps between named numbers.
    for (long l : {0L, 116L, 118L, 199L, 224L, 253L, 256L, 258L, 299L, 308L, 323L, -1L, -200L})
        EXPECT_EQ(GetWorkingTypeName(l), L"nicht definiert") << l;
    int iNamed = 0;
    // The total over 0 to 400 also notices an entry added or lost among the numbers not checked
    // above.
    for (long l = 0; l <= 400; ++l)
        iNamed += GetWorkingTypeName(l) != L"nicht definiert";
    EXPECT_EQ(iNamed, 191);
}

} // namespace
