#include "eav/EavException.h"
#include "eav/EavLockClient.h"

#include <gtest/gtest.h>

#include <filesystem>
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
