#include "afx/FileLockWait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/file.h>
#include <thread>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A new folder under the system's temporary folder, removed with the object.
class CLockTestFolder
{
public:
    explicit CLockTestFolder(std::filesystem::perms perms)
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("tarmex-lockfile-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        std::filesystem::permissions(m_path, perms);
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~CLockTestFolder()
    {
        ::close(m_fd);
        std::filesystem::remove_all(m_path);
    }
    CLockTestFolder(const CLockTestFolder&) = delete;
    CLockTestFolder& operator=(const CLockTestFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    int Fd() const { return m_fd; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace

// A lock file is made so that every user who may write into its folder may open it for writing (a network
// file system locks nothing else), whatever the umask of the run that made it; and it is opened for
// writing, since that is the descriptor the lock needs.
TEST(FileLockWait, ALockFileIsMadeForEveryUserWhoMayWriteItsFolder)
{
    namespace fs = std::filesystem;
    struct SCase
    {
        const char* pszCase;
        fs::perms folder;
        mode_t modeExpected;
    };
    const SCase aCases[] = {
        {"a folder of everybody (sticky)", fs::perms::all | fs::perms::sticky_bit, 0666},
        {"a folder of a group", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec, 0664},
        {"a folder of its owner", fs::perms::owner_all, 0644},
    };
    const mode_t modeUmask = ::umask(077);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CLockTestFolder folder(c.folder);
        int iErr = -1;
        const int fd = CFileLockWait::OpenLockFile(folder.Fd(), ".tarmex-lock", true, 4096, &iErr);
        ASSERT_GE(fd, 0) << iErr;
        EXPECT_EQ(iErr, 0);
        struct stat status = {};
        ASSERT_EQ(::fstat(fd, &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.modeExpected);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
        EXPECT_EQ(CFileLockWait::TryLock(fd), 0);
        // A second open of the same file meets the lock.
        const int fdSecond = CFileLockWait::OpenLockFile(folder.Fd(), ".tarmex-lock", true, 4096, &iErr);
        ASSERT_GE(fdSecond, 0);
        EXPECT_EQ(CFileLockWait::TryLock(fdSecond), EWOULDBLOCK);
        ::close(fdSecond);
        ::close(fd);
    }
    ::umask(modeUmask);
}

// What another user may put under a lock file's name is refused as ELOOP and left as it is: a link (also
// one to a missing file, which an open with O_CREAT would make), a folder and a file larger than a lock file
// grows. A second name of another file (as a snapshot made with `cp -al` gives every lock file) is taken as
// it is, and left as it was. A missing lock file is not made when not asked for.
TEST(FileLockWait, ALockFileThatIsNoPlainFileIsRefusedAndLeft)
{
    namespace fs = std::filesystem;
    CLockTestFolder folder(fs::perms::owner_all);
    const fs::path pathLock = folder.Path() / ".tarmex-lock";
    const fs::path pathElsewhere = folder.Path() / "elsewhere";
    struct SCase
    {
        const char* pszCase;
        std::function<void()> fnPlant;
        int iErr; // a plain file too large for a lock file is told as such, not as a link or device
    };
    const SCase aCases[] = {
        {"a link to a file", [&] { std::ofstream(pathElsewhere) << "x"; fs::create_symlink(pathElsewhere, pathLock); }, ELOOP},
        {"a link to a missing file", [&] { fs::create_symlink(pathElsewhere, pathLock); }, ELOOP},
        {"a folder", [&] { fs::create_directory(pathLock); }, ELOOP},
        {"a second name", [&] { std::ofstream(pathElsewhere) << "x"; fs::create_hard_link(pathElsewhere, pathLock); }, 0},
        {"a large file", [&] { std::ofstream(pathLock) << std::string(5000, 'x'); }, EFBIG},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(pathLock);
        fs::remove_all(pathElsewhere);
        c.fnPlant();
        int iErr = 0;
        const int fd = CFileLockWait::OpenLockFile(folder.Fd(), ".tarmex-lock", true, 4096, &iErr);
        EXPECT_EQ(fd >= 0, c.iErr == 0);
        if (fd >= 0)
            ::close(fd);
        EXPECT_EQ(iErr, c.iErr);
        EXPECT_FALSE(fs::exists(pathElsewhere) && fs::is_regular_file(pathElsewhere) && fs::file_size(pathElsewhere) != 1);
    }
    fs::remove_all(pathLock);
    fs::remove_all(pathElsewhere);
    int iErr = 0;
    EXPECT_EQ(CFileLockWait::OpenLockFile(folder.Fd(), ".tarmex-lock", false, 4096, &iErr), -1);
    EXPECT_EQ(iErr, ENOENT);
    EXPECT_FALSE(fs::exists(fs::symlink_status(pathLock)));
}

// A folder's two locks (its lock file's, and the folder's own that earlier versions take) are one wait: one
// bound and one line, also when the holder lets go of the lock file within the bound and keeps the folder.
TEST(FileLockWait, AFoldersTwoLocksAreWaitedForWithinOneBound)
{
    namespace fs = std::filesystem;
    CLockTestFolder folder(fs::perms::owner_all);
    int iErr = 0;
    const int fdHeldFile = CFileLockWait::OpenLockFile(folder.Fd(), ".tarmex-lock", true, 4096, &iErr);
    ASSERT_GE(fdHeldFile, 0) << iErr;
    const int fdHeldFolder = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(fdHeldFile, LOCK_EX), 0);
    ASSERT_EQ(::flock(fdHeldFolder, LOCK_EX), 0);
    const double dBefore = CFileLockWait::GetBound();
    CFileLockWait::SetBound(2.0);
    int fdFolder = -1;
    int fdLock = -1;
    ASSERT_EQ(CFileLockWait::OpenFolderLock(CString::FromUtf8(folder.Path().string()), false, &fdFolder, &fdLock), 0);
    ASSERT_GE(fdLock, 0);

    const fs::path pathErr = folder.Path() / "stderr.txt";
    std::fflush(stderr);
    const int fdSavedErr = ::dup(2);
    const int fdErr = ::open(pathErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fdErr, 2);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::close(fdHeldFile);
    });
    const bool bLocked = CFileLockWait::LockFolder(fdFolder, fdLock, L"folder under test");
    release.join();
    std::fflush(stderr);
    ::dup2(fdSavedErr, 2);
    ::close(fdSavedErr);
    ::close(fdErr);
    CFileLockWait::SetBound(dBefore);
    ::close(fdLock);
    ::close(fdFolder);
    ::close(fdHeldFolder);

    EXPECT_FALSE(bLocked);
    std::ifstream in(pathErr);
    const std::string strErr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t nLines = 0;
    for (size_t nAt = strErr.find("waiting for the folder under test"); nAt != std::string::npos;
         nAt = strErr.find("waiting for the folder under test", nAt + 1))
        ++nLines;
    EXPECT_EQ(nLines, 1u) << strErr;
}

// Text another user may write (a lock holder's name, a journal, a count) reaches the terminal with every
// control character escaped, so that it can neither retitle a window, clear the screen nor forge a line;
// letters of every script stay as they are.
TEST(FileLockWait, TextOfOthersIsShownWithItsControlsEscaped)
{
    struct SCase
    {
        std::string strBytes;
        std::string strShown;
    };
    const SCase aCases[] = {
        {"anna (process 4711): a restore", "anna (process 4711): a restore"},
        {"J\xc3\xbcrgen \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\x92", "J\xc3\xbcrgen \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\x92"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"x\x1b[2J\rtarmex: restore done\n", "x\\x1b[2J\\x0dtarmex: restore done\\x0a"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b" "31m", "\\u009b31m"},       // CSI as a C1 character
        {"\x9b" "31m", "\\x9b31m"},             // CSI as a lone byte
        {"\xc3", "\\xc3"},                       // a sequence cut short
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},     // an overlong form
        {"back\\slash", "back\\\\slash"},
        {"470\xe2\x80\xae" "010", "470\\u202e010"},    // right-to-left override: "470010" shown mirrored
        {"\xe2\x81\xa6" "a\xe2\x81\xa9", "\\u2066a\\u2069"}, // an isolate and its end
        {"\xe2\x80\x8f", "\\u200f"},                 // right-to-left mark
        {"\xe2\x80\x90", "\xe2\x80\x90"},           // a hyphen beside them stays
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strShown);
        EXPECT_EQ(EscapeControlText(c.strBytes), c.strShown);
    }
}

// A line that quotes a path escaped where its message was made beside a name that is not: the name's
// controls are escaped, the path's backslashes stay single, so nothing is escaped twice.
TEST(FileLockWait, ALineQuotingAnEscapedTextKeepsItsBackslashes)
{
    EXPECT_EQ(EscapeControlTextKeepingBackslashes("/work/Auftr\\xe4ge: piece 1 \"A\x1b[2J\r\n\xe2\x80\xae\""),
              "/work/Auftr\\xe4ge: piece 1 \"A\\x1b[2J\\x0d\\x0a\\u202e\"");
    EXPECT_EQ(EscapeControlTextKeepingBackslashes(std::string("\\\xc3\\\0", 4)), "\\\\xc3\\\\x00");
}
