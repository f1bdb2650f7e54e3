#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "pbz/PbzLockServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A lock held here is refused to another process and free again after CheckIn.
TEST(LockClient, SecondProcessIsRefusedUntilCheckIn)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-locks-test-" + std::to_string(::getpid()));
    CEavLockClient::SetLockDirectory(CString::FromUtf8(dir.string()));
    CEavLockClient* pClient = CEavLockClient::GetObjectW();
    ASSERT_TRUE(pClient->CheckOut(L"Drevo_TarmexFilter", L"backup import"));
    EXPECT_TRUE(pClient->CheckOut(L"Drevo_TarmexFilter", L"again")); // held already: nested
    EXPECT_TRUE(pClient->IsCheckedOut(L"Drevo_TarmexFilter"));
    pClient->CheckIn(L"Drevo_TarmexFilter", L""); // the inner check-in keeps the lock
    EXPECT_TRUE(pClient->IsCheckedOut(L"Drevo_TarmexFilter"));

    // The child answers through its exit code: 1 refused (holder named), 0 granted.
    auto otherProcessTries = [] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            CString strHolder;
            const bool bGot = CEavLockClient::GetObjectW()->CheckOut(L"Drevo_TarmexFilter", L"other", &strHolder);
            ::_exit(bGot ? 0 : (strHolder.Find(L"backup import") >= 0 ? 1 : 2));
        }
        int iStatus = 0;
        ::waitpid(pid, &iStatus, 0);
        return WEXITSTATUS(iStatus);
    };
    EXPECT_EQ(otherProcessTries(), 1);
    pClient->CheckIn(L"Drevo_TarmexFilter", L"");
    EXPECT_FALSE(pClient->IsCheckedOut(L"Drevo_TarmexFilter"));
    EXPECT_EQ(otherProcessTries(), 0);
    pClient->CheckIn(L"Drevo_TarmexFilter", L""); // not held: nothing happens

    for (const wchar_t* pszBad : {L"../etc/passwd", L"a/b", L"", L".hidden", L"x y"})
        EXPECT_THROW(pClient->CheckOut(pszBad, L""), CEavException) << CString(pszBad);
    CEavLockClient::SetLockDirectory(CString());
    fs::remove_all(dir);
}

// A refused user learns who holds the lock: the holder's user name and process, and what for when the
// holder said; the user's name comes from the system when the environment has none.
TEST(LockClient, TheRefusedUserIsToldTheHoldersNameAndProcess)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-locks-holder-" + std::to_string(::getpid()));
    CEavLockClient::SetLockDirectory(CString::FromUtf8(dir.string()));
    const char* pszUser = std::getenv("USER");
    const std::string strSavedUser = pszUser ? pszUser : "";
    const passwd* pEntry = ::getpwuid(::geteuid());
    ASSERT_NE(pEntry, nullptr);
    const std::string strSystemUser = pEntry->pw_name;
    const std::string strPid = std::to_string(::getpid());

    struct SCase
    {
        const char* pszUser; // null: USER unset
        const wchar_t* pszText;
        std::string strHolder;
    };
    const SCase aCases[] = {
        {"anna", L"backup import", "anna (process " + strPid + "): backup import"},
        {"anna", L"", "anna (process " + strPid + ")"},
        {nullptr, L"", strSystemUser + " (process " + strPid + ")"},
        // Any user may write the lock file: the refused user reads its text with the controls escaped.
        {"anna\x1b]0;owned\x07", L"a restore\x1b[2J\r", "anna\\x1b]0;owned\\x07 (process " + strPid + "): a restore\\x1b[2J\\x0d"},
    };
    for (const SCase& c : aCases) {
        if (c.pszUser)
            ::setenv("USER", c.pszUser, 1);
        else
            ::unsetenv("USER");
        ASSERT_TRUE(CEavLockClient::GetObjectW()->CheckOut(L"Drevo_TarmexFilter", c.pszText));
        int aPipe[2];
        ASSERT_EQ(::pipe(aPipe), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CString strHolder;
            const bool bGot = CEavLockClient::GetObjectW()->CheckOut(L"Drevo_TarmexFilter", L"other", &strHolder);
            const std::string str = bGot ? std::string("granted") : strHolder.ToUtf8();
            (void)!::write(aPipe[1], str.data(), str.size());
            ::_exit(0);
        }
        ::close(aPipe[1]);
        char sz[512] = {};
        const ssize_t n = ::read(aPipe[0], sz, sizeof sz - 1);
        ::close(aPipe[0]);
        ::waitpid(pid, nullptr, 0);
        EXPECT_EQ(std::string(sz, n > 0 ? static_cast<size_t>(n) : 0), c.strHolder);
        CEavLockClient::GetObjectW()->CheckIn(L"Drevo_TarmexFilter", L"");
    }
    if (pszUser)
        ::setenv("USER", strSavedUser.c_str(), 1);
    else
        ::unsetenv("USER");
    CEavLockClient::SetLockDirectory(CString());
    fs::remove_all(dir);
}

// The lock folder is shared by every user of the rules: nothing in it is followed. A link planted as a
// lock file (to a file or to a name where none is) or a lock folder that is itself a link is refused by name,
// a second name of another file is locked as it is; the file any of them points to is neither made, emptied
// nor written.
TEST(LockClient, APlantedLockFileOrLockFolderIsRefusedAndWhatItPointsToStays)
{
    const fs::path root = fs::temp_directory_path() / ("tarmex-locks-planted-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "victim");
    const fs::path victim = root / "victim" / "precious.txt";
    const fs::path nothing = root / "victim" / "nothing.txt";
    struct SCase
    {
        const char* pszName;
        std::function<void(const fs::path& dir)> fnPlant; // dir: the lock folder
        const wchar_t* pszRefusal;
    };
    const SCase aCases[] = {
        {"a link to a file", [&](const fs::path& dir) { fs::create_symlink(victim, dir / "Tarmex_RulesChange.lock"); },
         L"is no lock file of this program"},
        {"a link to no file", [&](const fs::path& dir) { fs::create_symlink(nothing, dir / "Tarmex_RulesChange.lock"); },
         L"is no lock file of this program"},
        // A second name is what a snapshot made by `cp -al` gives every lock file: taken as it is, and never written.
        {"a second name of a file", [&](const fs::path& dir) { fs::create_hard_link(victim, dir / "Tarmex_RulesChange.lock"); }, nullptr},
        {"a folder", [&](const fs::path& dir) { fs::create_directories(dir / "Tarmex_RulesChange.lock"); },
         L"is no lock file of this program"},
        {"the lock folder a link",
         [&](const fs::path& dir) {
             fs::remove_all(dir);
             fs::create_directory_symlink(root / "victim", dir);
         },
         L"is a symbolic link, which is not followed"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path dir = root / "locks";
        fs::remove_all(dir);
        fs::remove(nothing);
        {
            std::ofstream out(victim, std::ios::binary | std::ios::trunc);
            out << "another user's text";
        }
        fs::create_directories(dir);
        c.fnPlant(dir);
        CEavLockClient::SetLockDirectory(CString::FromUtf8(dir.string()));
        try {
            EXPECT_TRUE(CEavLockClient::GetObjectW()->CheckOut(L"Tarmex_RulesChange", L"a restore"));
            EXPECT_EQ(c.pszRefusal, nullptr) << "the planted lock was taken";
            CEavLockClient::GetObjectW()->CheckIn(L"Tarmex_RulesChange", L"");
        } catch (const CEavException& e) {
            EXPECT_NE(c.pszRefusal, nullptr) << e.GetText().ToUtf8();
            if (c.pszRefusal) {
                EXPECT_NE(e.GetText().Find(c.pszRefusal), -1) << e.GetText().ToUtf8();
            }
        }
        if (c.pszRefusal) {
            EXPECT_THROW(::close(CEavLockClient::OpenLockFolderFile(L"Tarmex_RulesChange", L".lock")), CEavException);
        }
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another user's text");
        EXPECT_FALSE(fs::exists(nothing));
        EXPECT_FALSE(fs::exists(root / "victim" / "Tarmex_RulesChange.lock"));
    }
    CEavLockClient::SetLockDirectory(CString());
    fs::remove_all(root);
}

// The count of announcements kept beside a lock is a file any user of the rules may write: only a whole
// number from 0 to the largest count is taken, and the count after the largest is 1 again, never a
// negative count: 9223372036854775807 is never written back as -9223372036854775808.
TEST(LockServer, TheAnnouncementCountIsCheckedForItsRange)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-locks-count-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    CEavLockClient::SetLockDirectory(CString::FromUtf8(dir.string()));
    struct SCase
    {
        std::string strFile; // the count file's text before the announcement
        long lRead;          // the count read from it
        std::string strAfter;
    };
    const SCase aCases[] = {
        {"41", 41, "42"},
        {"41\n", 41, "42"},
        {"9223372036854775806", 9223372036854775806L, "9223372036854775807"},
        {"9223372036854775807", 9223372036854775807L, "1"},
        {"9223372036854775808", 0, "1"},
        {"99999999999999999999999", 0, "1"},
        {"-5", 0, "1"},
        {"12abc", 0, "1"},
        {"\x1b[2J", 0, "1"},
        {"", 0, "1"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strFile);
        std::ofstream(dir / "Tarmex_Count.msg", std::ios::binary | std::ios::trunc) << c.strFile;
        EXPECT_EQ(CPbzLockServer::GetMessageCount(L"Tarmex_Count"), c.lRead);
        CPbzLockServer::SendMessageToClients(L"Tarmex_Count", CString());
        std::ifstream in(dir / "Tarmex_Count.msg", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.strAfter);
    }
    CEavLockClient::SetLockDirectory(CString());
    fs::remove_all(dir);
}
