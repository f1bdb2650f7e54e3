#include "afx/String.h"

#include <gtest/gtest.h>

TEST(Format, SmokeZeroPaddedString)
{
    CString str;
    str.Format(L"%06.6s|%-6.6s|%04ld|M%05.5ld|%05.0f", CString(L"4711"), L"ab", 7L, -12L, 3.5);
    EXPECT_EQ(str, L"004711|ab    |0007|M-00012|00004");
}
