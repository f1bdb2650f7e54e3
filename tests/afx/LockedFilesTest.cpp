// A file SQLite holds open with its locks is never opened beside it by the file layer: such an open answers
// EBUSY and its descriptor stays open, so SQLite's POSIX locks stand (another process still sees them); a
// descriptor that only names the file, a new file and SQLite's own opens pass, and so does every open once
// SQLite let the file go.

#include "afx/FolderCall.h"
#include "afx/LockedFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether a process other than this one finds a read lock on the first byte of the file at path.
bool OtherProcessSeesReadLock(const fs::path& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_RDLCK ? 0 : 1);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

} // namespace

TEST(LockedFilesTest, AFileSqliteHoldsIsNeverOpenedBesideIt)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-locked-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "pbzuser1.sqlite";
    std::ofstream(path) << "rules";
    int fdSqlite = -1;
    {
        const CLockedFiles::CSqliteOpen sqliteOpen;
        fdSqlite = CFolderCall::OpenHeld(path, O_RDWR | O_CLOEXEC);
    }
    ASSERT_GE(fdSqlite, 0);
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(fdSqlite, F_SETLK, &lock), 0);
    CLockedFiles::Hold(fdSqlite);

    errno = 0;
    EXPECT_EQ(CFolderCall::OpenHeld(path, O_RDONLY | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EBUSY);
    std::string strBytes;
    EXPECT_EQ(CFolderCall::ReadFileHeld(path, 100, strBytes), EBUSY);
    EXPECT_EQ(CFolderCall::OpenNamed(path, O_RDONLY | O_CLOEXEC), -1);
    EXPECT_TRUE(OtherProcessSeesReadLock(path)) << "an open beside SQLite let its lock go";
    const int fdPath = CFolderCall::OpenHeld(path, O_PATH | O_CLOEXEC);
    EXPECT_GE(fdPath, 0);
    ::close(fdPath);
    EXPECT_TRUE(OtherProcessSeesReadLock(path)) << "a descriptor that only names the file let the lock go";
    {
        const CLockedFiles::CSqliteOpen sqliteOpen;
        const int fdSecond = CFolderCall::OpenHeld(path, O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fdSecond, 0) << "SQLite's own second open was refused";
        // SQLite keeps a descriptor of a file it locks until its last lock on it goes, then closes them all.
        CLockedFiles::Hold(fdSecond);
        CLockedFiles::LetGo(fdSecond);
        ::close(fdSecond);
    }
    const int fdOther = CFolderCall::OpenHeld(dir / "other.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    EXPECT_GE(fdOther, 0);
    ::close(fdOther);

    CLockedFiles::LetGo(fdSqlite);
    ::close(fdSqlite);
    const int fdAfter = CFolderCall::OpenHeld(path, O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fdAfter, 0) << "a file SQLite let go stays refused";
    ::close(fdAfter);
    fs::remove_all(dir);
}
