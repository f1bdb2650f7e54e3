// A folder held from its check on: files made in it land there whatever its name leads to later, and a name
// that another folder took since an earlier hold is refused.

#include "afx/AtomicFile.h"
#include "afx/FolderCall.h"
#include "afx/HeldFolder.h"
#include "afx/Path.h"

#include "support/Ext4Disk.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HeldFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarmex-held-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "out");
        fs::create_directories(m_dir / "victim");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::set<std::string> Entries(const fs::path& folder)
    {
        std::set<std::string> setNames;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            setNames.insert(entry.path().filename().string());
        return setNames;
    }
    static void Write(const fs::path& path, const std::string& strBytes)
    {
        CAtomicFile file(CStringFromPath(path));
        file.Write(strBytes.data(), strBytes.size());
        file.Commit();
    }
    // The owner of the folder swaps it for a link to another folder.
    void SwapOutForALinkToVictim() const
    {
        fs::rename(m_dir / "out", m_dir / "out.moved");
        fs::create_directory_symlink(m_dir / "victim", m_dir / "out");
    }

    fs::path m_dir;
};

TEST_F(HeldFolderTest, FilesMadeAfterTheFolderWasSwappedForALinkLandInTheHeldFolder)
{
    CHeldFolder held;
    ASSERT_TRUE(held.Hold(m_dir / "out", L"output folder").IsEmpty());
    Write(m_dir / "out" / "old.pbz", "old");
    SwapOutForALinkToVictim();
    EXPECT_EQ(held.IsStillNamed(), CNameChange::ELook::eNo);
    EXPECT_EQ(held.CurrentPath(), m_dir / "out.moved");

    // A single file, a pair that replaces a file, and a file kept aside and removed: each by the old name.
    Write(m_dir / "out" / "one.pbz", "one");
    const fs::path stagedJob = PathFromCString(CAtomicFile::MakeTemporaryPath(CStringFromPath(m_dir / "out" / "old.pbz")));
    const fs::path stagedSide = PathFromCString(CAtomicFile::MakeTemporaryPath(CStringFromPath(m_dir / "out" / "old.cmp")));
    for (const auto& [staged, strBytes] : {std::pair{stagedJob, "new"}, std::pair{stagedSide, "side"}}) {
        const int fd = CFolderCall::OpenHeld(staged, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << staged;
        ASSERT_EQ(::write(fd, strBytes, std::strlen(strBytes)), static_cast<ssize_t>(std::strlen(strBytes)));
        ::close(fd);
    }
    CAtomicFile::MoveTogether({{CStringFromPath(stagedSide), CStringFromPath(m_dir / "out" / "old.cmp"), true},
                               {CStringFromPath(stagedJob), CStringFromPath(m_dir / "out" / "old.pbz"), true}});

    EXPECT_TRUE(Entries(m_dir / "victim").empty());
    std::set<std::string> setMoved = Entries(m_dir / "out.moved");
    setMoved.erase(".tarmex-lock");
    EXPECT_EQ(setMoved, (std::set<std::string>{"old.cmp", "old.pbz", "one.pbz"}));
    std::ifstream in(m_dir / "out.moved" / "old.pbz");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

    // Let go, the name is the system's to follow again.
    held.Release();
    EXPECT_EQ(CHeldFolder::At(m_dir / "out" / "one.pbz").fd, AT_FDCWD);
    EXPECT_EQ(CHeldFolder::At(m_dir / "out" / "one.pbz").name, m_dir / "out" / "one.pbz");
}

TEST_F(HeldFolderTest, OnlyPathsInTheHeldFolderAreAskedForThroughIt)
{
    CHeldFolder held;
    ASSERT_TRUE(held.Hold(m_dir / "out", L"output folder").IsEmpty());
    ASSERT_FALSE(held.GetFolder().empty());
    EXPECT_EQ(held.IsStillNamed(), CNameChange::ELook::eYes);
    const int fdHeld = CHeldFolder::At(m_dir / "out").fd;
    ASSERT_NE(fdHeld, AT_FDCWD);

    const struct
    {
        fs::path path;
        bool bHeld;
        fs::path expected; // the name below the held folder, or the path as given
    } aCases[] = {
        {m_dir / "out" / "Job00001.pbz", true, "Job00001.pbz"},
        {m_dir / "out" / "sub" / "f", true, fs::path("sub") / "f"},
        {m_dir / "out" / "", true, "."},
        {m_dir / "x" / ".." / "out" / "f", true, "f"},
        {m_dir / "out2" / "f", false, m_dir / "out2" / "f"}, // a name that only begins like the folder's
        {m_dir / "f", false, m_dir / "f"},
        {fs::path(), false, fs::path()},
    };
    for (const auto& c : aCases) {
        const CHeldFolder::SAt at = CHeldFolder::At(c.path);
        EXPECT_EQ(at.fd, c.bHeld ? fdHeld : AT_FDCWD) << c.path;
        EXPECT_EQ(at.name, c.expected) << c.path;
    }

    // A relative path counts from the current folder.
    const fs::path current = fs::current_path();
    fs::current_path(m_dir);
    EXPECT_EQ(CHeldFolder::At("out/f").fd, fdHeld);
    EXPECT_EQ(CHeldFolder::At("out/f").name, "f");
    fs::current_path(current);
}

TEST_F(HeldFolderTest, ANameThatAnotherFolderTookSinceAnEarlierHoldIsRefused)
{
    CHeldFolder first;
    ASSERT_TRUE(first.Hold(m_dir / "out", L"output folder").IsEmpty());
    // The same folder again (as the job's end holds what the host's check held): no fault.
    CHeldFolder same;
    EXPECT_TRUE(same.Hold(m_dir / "out" / "", L"output folder").IsEmpty());
    same.Release();

    fs::rename(m_dir / "out", m_dir / "out.moved");
    fs::create_directory(m_dir / "out");
    CHeldFolder second;
    const CString strRefusal = second.Hold(m_dir / "out", L"output folder");
    EXPECT_NE(strRefusal.Find(L"The output folder " + CStringFromPath(m_dir / "out") + L" is not used: another folder took its name"), -1)
        << strRefusal.ToUtf8();
    EXPECT_TRUE(second.GetFolder().empty());

    // A link another user planted in a folder everybody may write is refused once the hold has followed it.
    if (::geteuid() == 0) {
        fs::create_directory(m_dir / "shared");
        fs::permissions(m_dir / "shared", fs::perms::all | fs::perms::sticky_bit);
        fs::create_directory_symlink(m_dir / "victim", m_dir / "shared" / "out");
        ASSERT_EQ(::lchown((m_dir / "shared" / "out").c_str(), 65534, 65534), 0);
        CHeldFolder planted;
        const CString strPlanted = planted.Hold(m_dir / "shared" / "out", L"output folder");
        EXPECT_NE(strPlanted.Find(L"is a link of another user, nobody (user id 65534)"), -1) << strPlanted.ToUtf8();
        EXPECT_TRUE(planted.GetFolder().empty());
    }

    // A folder that is not there is refused, not held.
    CHeldFolder missing;
    EXPECT_NE(missing.Hold(m_dir / "missing", L"output folder").Find(L"cannot be opened"), -1);
    EXPECT_TRUE(missing.GetFolder().empty());
}

} // namespace

// Without /proc the name of a held folder is found by walking up from it. Once the folder is removed it has no
// name, whatever the walk meets: on a share that gives the inode numbers of the disk beneath (bindfs), a
// temporary folder made beside it takes its freed number and its device, and must not be told as the place of
// the job's files. Run in a mount namespace of the test's own, /proc hidden there.
TEST_F(HeldFolderTest, WithoutProcARemovedFolderIsNamedByNoFolderThatTookItsNumber)
{
    const fs::path disk = m_dir / "disk";
    const fs::path share = m_dir / "share";
    fs::create_directories(disk);
    fs::create_directories(share);
    const int iExit = RunInOwnMountNamespace([&] {
        CExt4Disk image;
        if (!image.Ready())
            ScenarioLacks("mkfs.ext4 is not available");
        if (!image.Mount(disk))
            ScenarioLacks("no loop device can be set up here");
        fs::create_directories(disk / "jobs");
        if (!MountFuseShare(disk / "jobs", share))
            ScenarioLacks("bindfs is not installed (scripts/setup.sh installs it) or FUSE is not available");
        fs::create_directories(share / "out");
        CHeldFolder held;
        EXPECT_EQ(held.Hold(share / "out", L"output folder").ToUtf8(), "");
        struct stat before = {};
        ::stat((share / "out").c_str(), &before);
        if (::mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || ::access("/proc/self", F_OK) == 0)
            ScenarioLacks("/proc cannot be hidden here");
        // Removed, and the temporary folder made, beneath the share, as another machine of the share does it.
        fs::remove(disk / "jobs" / "out");
        fs::create_directory(disk / "jobs" / "out.tmp-4711");
        struct stat after = {};
        ::stat((share / "out.tmp-4711").c_str(), &after);
        if (after.st_ino != before.st_ino || after.st_dev != before.st_dev)
            ScenarioLacks("the disk gave the new folder another number, so the case cannot be shown here");
        EXPECT_EQ(held.CurrentPath(), fs::path());
        held.Release();
        ::umount2("/proc", MNT_DETACH);
        UnmountFuseShare(share);
        ::umount2(disk.c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}
