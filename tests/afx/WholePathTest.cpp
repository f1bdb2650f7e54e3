// The one way this program makes a path whole: absolute, "." and doubled separators gone, and ".." taken as
// the system takes it, through a link, so that what is held, compared and printed is where the name leads.

#include "afx/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(WholePathTest, ParentStepsAreTakenAsTheSystemTakesThem)
{
    const fs::path base = fs::temp_directory_path() / ("tarmex-wholepath-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "deep" / "inner");
    fs::create_directories(base / "o");
    fs::create_symlink(base / "deep" / "inner", base / "l");
    const fs::path real = fs::canonical(base);
    struct SCase
    {
        const char* pszCase;
        fs::path given;
        fs::path whole;
    };
    const SCase aCases[] = {
        {"a plain folder", base / "o", base / "o"},
        {"dots and doubled separators", fs::path(base.string() + "/./o//"), base / "o" / ""},
        {"a parent step after a folder", base / "deep" / ".." / "o", base / "o"},
        {"a parent step after a link", base / "l" / ".." / "o", real / "deep" / "o"},
        {"a link without a parent step after it stays as named", base / "l" / "x", base / "l" / "x"},
        {"a missing folder after a link's parent step", base / "l" / ".." / "new" / "o", real / "deep" / "new" / "o"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        EXPECT_EQ(WholePath(c.given), c.whole);
    }
    const fs::path current = fs::current_path();
    fs::current_path(base);
    EXPECT_EQ(WholePath("l/../o"), real / "deep" / "o");
    EXPECT_EQ(WholePath("o"), real / "o");
    fs::current_path(current);
    fs::remove_all(base);
}
