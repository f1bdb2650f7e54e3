/*
 * Checks date fields, formatting and differences on fixed dates around a leap day, then
 * file-existence results using the machine's temporary folder.
 */
#include "afx/OleDateTime.h"
#include "afx/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(OleDateTime, FieldsAndText)
{
    const COleDateTime t(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 23);
    EXPECT_EQ(t.GetMinute(), 59);
    EXPECT_EQ(t.GetSecond(), 58);
    // Days count from Sunday as 1, so Thursday is 5.
    EXPECT_EQ(t.GetDayOfWeek(), 5); // a Thursday
    EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S"), L"2024-02-29 23:59:58");
    const COleDateTime later(2024, 3, 1, 0, 0, 1);
    // Two seconds to midnight plus one after it.
    EXPECT_EQ(later.GetTime() - t.GetTime(), 3); // across the change of day, month and hour
    EXPECT_LT(t, later);
    // A default-constructed date is OLE day zero, 30 December 1899.
    EXPECT_EQ(COleDateTime().GetYear(), 1899);
    EXPECT_GE(COleDateTime::GetCurrentTime().GetYear(), 2024);
}

TEST(WinApi, AccessTellsWhetherAFileExists)
{
    const std::filesystem::path self = std::filesystem::temp_directory_path();
    // Mode 0 asks only for existence; success is 0, not true.
    EXPECT_EQ(_waccess(CString::FromUtf8(self.string()), 0), 0);
    EXPECT_EQ(_waccess(CString::FromUtf8((self / "tarmex-surely-missing").string()), 0), -1);
    EXPECT_EQ(_waccess(nullptr, 0), -1);
    MessageBeep(0); // never fails, whatever stderr is
}
