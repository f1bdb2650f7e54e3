#include "afx/String.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// Equal texts held in different buffers must meet in ordered containers, whichever comparator
// the container uses.
TEST(StringOrderTest, TransparentlyOrderedMapsFindEqualTextsInOtherBuffers)
{
    std::map<CString, int, std::less<>> mapByName;
    mapByName[CString(L"Fassadenpfosten")] = 1;
    mapByName[CString(L"Blendrahmen")] = 2;

    const CString strKey(L"Fassadenpfosten");
    ASSERT_NE(mapByName.find(strKey), mapByName.end());
    EXPECT_EQ(mapByName.find(strKey)->second, 1);

    std::set<CString, std::less<>> setNames{CString(L"b"), CString(L"a"), CString(L"b")};
    EXPECT_EQ(setNames.size(), 2u);
    EXPECT_EQ(*setNames.begin(), CString(L"a"));
}
