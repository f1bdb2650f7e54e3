#include "afx/FileLockWait.h"

#include <gtest/gtest.h>

#include <filesystem>

// --wait takes a finite number of seconds from 0 to a day, written as digits with at most one point:
// "nan" passed a range check and meant no wait, "inf" a wait for good.
TEST(FileLockWait, TheBoundIsAFiniteNumberOfSecondsFromZeroToADay)
{
    struct SCase
    {
        const char* pszText;
        bool bTaken;
        double dSeconds;
    };
    const SCase aCases[] = {
        {"0", true, 0.0},    {"5", true, 5.0},     {"0.5", true, 0.5},   {"2.", true, 2.0},     {".25", true, 0.25},
        {"86400", true, 86400.0}, {"86400.5", false, 0}, {"nan", false, 0}, {"inf", false, 0}, {"-1", false, 0},
        {"+1", false, 0},    {"1e3", false, 0},    {"0x1p3", false, 0}, {"", false, 0},        {".", false, 0},
        {"1.2.3", false, 0}, {" 1", false, 0},     {"1,5", false, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        double dSeconds = -1.0;
        EXPECT_EQ(CFileLockWait::ParseBound(c.pszText, dSeconds), c.bTaken);
        if (c.bTaken) {
            EXPECT_EQ(dSeconds, c.dSeconds);
        }
    }
    const double dBefore = CFileLockWait::GetBound();
    CFileLockWait::SetBound(1.5);
    EXPECT_EQ(CFileLockWait::DescribeBound(), L"1.5 s");
    EXPECT_EQ(CFileLockWait::DescribeRefusal(L"settings file /x/settings.json", L"process 4711", L"nothing was written"),
              L"settings file /x/settings.json is held by process 4711 for longer than 1.5 s (a run that hangs or was stopped?); "
              L"nothing was written: try again when it has ended, or give a longer wait with --wait");
    CFileLockWait::SetBound(dBefore);
}

// A wait for the current folder (a file named without a folder) named an empty folder: "waiting for the
// folder , held by …".
TEST(FileLockWait, TheCurrentFolderIsNamedByItsPath)
{
    EXPECT_EQ(CFileLockWait::DescribeFolder(L""), CString::FromUtf8(std::filesystem::current_path().string()));
    EXPECT_EQ(CFileLockWait::DescribeFolder(L"/srv/jobs"), L"/srv/jobs");
}
