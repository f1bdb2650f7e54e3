#include "eav/ListText.h"

#include <gtest/gtest.h>

#include <vector>

// A short list as a user reads it, and a long one cut after the items named with the rest counted.
TEST(ListText, JoinsTheLastItemWithAndAndCountsTheRest)
{
    struct SCase
    {
        std::vector<CString> vctItems;
        size_t nNamed;
        const wchar_t* pszExpected;
    };
    const SCase aCases[] = {
        {{}, SIZE_MAX, L""},
        {{L"85"}, SIZE_MAX, L"85"},
        {{L"85", L"94"}, SIZE_MAX, L"85 and 94"},
        {{L"85", L"90", L"94", L"96"}, SIZE_MAX, L"85, 90, 94 and 96"},
        {{L"1", L"2", L"3"}, 3, L"1, 2 and 3"},
        {{L"1", L"2", L"3", L"4"}, 3, L"1, 2, 3 and 1 more"},
        {{L"1", L"2", L"3", L"4", L"5", L"6"}, 2, L"1, 2 and 4 more"},
        {{L"1", L"2"}, 0, L"1 and 1 more"}, // at least one is named
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(ListText(c.vctItems, c.nNamed), c.pszExpected) << c.vctItems.size() << " " << c.nNamed;
    EXPECT_EQ(ListText({200L, 201L, 300L}), L"200, 201 and 300");
}
