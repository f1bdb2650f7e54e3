// The trusted read: a file the program did not make is read only when it is a regular file of a user who may
// write what it serves, within its bound, without following a link or waiting on a FIFO.

#include "afx/TrustedRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Whom a file the program did not make may come from: a regular file of this user or of the administrator,
// read within its bound; a link, a FIFO (which must not block the run), a device, another user's file and a
// file beyond the bound are refused by name, and a missing one is told apart from one that cannot be read.
TEST(TrustedReadTest, AFileFromOutsideIsReadOnlyWhenItsOwnerAndKindAreTrusted)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-trusted-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "record") << "whole text";
    std::ofstream(dir / "long") << std::string(65, 'x');
    std::ofstream(dir / "others") << "planted";
    const bool bRoot = ::geteuid() == 0;
    if (bRoot) {
        ASSERT_EQ(::chown((dir / "others").c_str(), 65534, 65534), 0);
    }
    fs::create_symlink(dir / "record", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    struct SCase
    {
        const char* pszName;
        ETrustedRead eAnswer;
        const char* pszWhy;
    };
    const SCase aCases[] = {
        {"record", ETrustedRead::eRead, ""},
        {"missing", ETrustedRead::eMissing, ""},
        {"link", ETrustedRead::eRefused, "it is a link"},
        {"zero-link", ETrustedRead::eRefused, "it is a link"},
        {"fifo", ETrustedRead::eRefused, "it is no regular file"},
        {"long", ETrustedRead::eRefused, "it is longer than a file of this program ever is"},
        {"others", bRoot ? ETrustedRead::eRefused : ETrustedRead::eRead, bRoot ? "it belongs to another user, nobody (user id 65534)" : ""},
    };
    for (const SCase& c : aCases) {
        std::string strBytes = "left over";
        const STrustedRead read = ReadTrustedFile(dir / c.pszName, 64, strBytes);
        EXPECT_EQ(static_cast<int>(read.eAnswer), static_cast<int>(c.eAnswer)) << c.pszName;
        EXPECT_EQ(read.strWhy, c.pszWhy) << c.pszName;
        if (c.eAnswer == ETrustedRead::eRead)
            EXPECT_FALSE(strBytes.empty()) << c.pszName;
        else
            EXPECT_EQ(strBytes, "") << c.pszName;
    }
    std::string strBytes;
    EXPECT_EQ(ReadTrustedFile(dir / "record", 64, strBytes).eAnswer, ETrustedRead::eRead);
    EXPECT_EQ(strBytes, "whole text");
    fs::remove_all(dir);
}
