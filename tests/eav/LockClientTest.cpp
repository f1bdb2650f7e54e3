#include "eav/EavException.h"
#include "eav/EavLockClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
