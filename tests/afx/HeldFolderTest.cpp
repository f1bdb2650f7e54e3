// A folder held from its check on: its name walked from its first name, each link on the way followed only
// where its maker may write what it leads to; files made in it land there whatever its name leads to later, and
// a name that another folder took since an earlier hold is refused.

#include "afx/AtomicFile.h"
#include "afx/FolderCall.h"
#include "afx/HeldFolder.h"
#include "afx/Path.h"

#include "support/Ext4Disk.h"
#include "support/MountNamespace.h"
#include "support/TestWorkgroup.h"

#include <gtest/gtest.h>

#include <pwd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // The workshop's users, whose links the administrator makes for them; false with why where they cannot be had.
    static bool LinkMakers(STestWorkgroup& workgroup, std::string& strWhy)
    {
        if (::geteuid() != 0) {
            strWhy = "links of other users are made by the administrator only";
            return false;
        }
        return TestWorkgroup(workgroup, strWhy);
    }

    // As LinkMakers; "out" then the workshop's group folder (2775, root's and the group's), "victim" a private
    // folder of root's (0700).
    bool WorkshopFolders(STestWorkgroup& workgroup, std::string& strWhy) const
    {
        if (!LinkMakers(workgroup, strWhy))
            return false;
        EXPECT_EQ(::chown((m_dir / "out").c_str(), 0, workgroup.gidGroup), 0);
        EXPECT_EQ(::chmod((m_dir / "out").c_str(), 02775), 0);
        EXPECT_EQ(::chmod((m_dir / "victim").c_str(), 0700), 0);
        return true;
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

    // A link another user planted in a folder everybody may write, to a folder that user may not write, is
    // never followed.
    if (::geteuid() == 0) {
        fs::create_directory(m_dir / "shared");
        fs::permissions(m_dir / "shared", fs::perms::all | fs::perms::sticky_bit);
        fs::create_directory_symlink(m_dir / "victim", m_dir / "shared" / "out");
        ASSERT_EQ(::lchown((m_dir / "shared" / "out").c_str(), 65534, 65534), 0);
        CHeldFolder planted;
        const CString strPlanted = planted.Hold(m_dir / "shared" / "out", L"output folder");
        EXPECT_NE(strPlanted.Find(L"is a link that is not followed: it belongs to another user, nobody (user id 65534), who may not write " +
                                  CStringFromPath(m_dir / "victim")),
                  -1)
            << strPlanted.ToUtf8();
        EXPECT_TRUE(planted.GetFolder().empty());
    }

    // A folder that is not there is refused, not held.
    CHeldFolder missing;
    EXPECT_NE(missing.Hold(m_dir / "missing", L"output folder").Find(L"cannot be opened"), -1);
    EXPECT_TRUE(missing.GetFolder().empty());
}

// Every link on the way to a held folder is judged by its maker, in every folder, sticky or not: followed where
// its owner is the administrator, this user, or a user who may write what it leads to; refused where that user
// may not, or where it cannot be told (a user the name service does not know, whose groups are unknown). A
// link deeper in the path, or in the text of another link, is judged alike; a refused one makes nothing in
// what it leads to, and a folder made on the way is made where the judged link leads.
TEST_F(HeldFolderTest, ALinkIsFollowedOnlyWhereItsMakerMayWriteWhatItLeadsTo)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!LinkMakers(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const uid_t uidNameless = 4321; // no user of the name service, so no groups known
    // A group folder of the workshop (2775), and the folders links may lead to.
    const fs::path team = m_dir / "team";
    const fs::path sticky = m_dir / "sticky";
    fs::create_directories(team);
    fs::create_directories(sticky);
    ASSERT_EQ(::chown(team.c_str(), 0, workgroup.gidGroup), 0);
    fs::permissions(team, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec | fs::perms::set_gid);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    auto folder = [&](const char* pszName, uid_t uid, gid_t gid, fs::perms perms) {
        fs::create_directories(m_dir / pszName / "deep");
        EXPECT_EQ(::chown((m_dir / pszName).c_str(), uid, gid), 0);
        fs::permissions(m_dir / pszName, perms);
        return m_dir / pszName;
    };
    const fs::path privateOfRoot = folder("private", 0, 0, fs::perms::owner_all);
    const fs::path teamWork = folder("teamwork", 0, workgroup.gidGroup, fs::perms::owner_all | fs::perms::group_all);
    const fs::path colleagues = folder("colleagues", workgroup.uidColleague, workgroup.gidGroup, fs::perms::owner_all);
    // A link carries the group its maker's login gives it: a member's the workshop's, the stranger's his own
    // (a group the name service does not give its maker would leave "cannot tell").
    auto link = [&](const fs::path& place, const fs::path& text, uid_t uid) {
        fs::create_directory_symlink(text, place);
        const struct passwd* pEntry = uid == workgroup.uidStranger ? ::getpwuid(uid) : nullptr;
        const gid_t gid = uid == 0 ? 0 : pEntry ? pEntry->pw_gid : workgroup.gidGroup;
        EXPECT_EQ(::lchown(place.c_str(), uid, gid), 0);
        return place;
    };
    const uid_t uidMember = workgroup.uidColleague;
    const uid_t uidStranger = workgroup.uidStranger;
    struct SCase
    {
        const char* pszCase;
        fs::path folder;   // as held
        fs::path reached;  // the folder it must lead to; empty: refused
        const char* pszWhy; // in the refusal
    };
    const SCase aCases[] = {
        {"the administrator's link to a private folder", link(team / "byRoot", privateOfRoot, 0), privateOfRoot, ""},
        {"a member's link to a private folder of the administrator's", link(team / "byMember", privateOfRoot, uidMember), fs::path(),
         "is a link that is not followed: it belongs to another user"},
        {"a member's link to a folder the group may write", link(team / "toTeam", teamWork, uidMember), teamWork, ""},
        {"a member's link to that member's own folder", link(team / "toOwn", colleagues, uidMember), colleagues, ""},
        {"a stranger's link to the group's folder", link(sticky / "byStranger", teamWork, uidStranger), fs::path(),
         "who may not write"},
        {"a member's link in a sticky folder to the group's folder", link(sticky / "memberToTeam", teamWork, uidMember), teamWork, ""},
        {"a member's relative link, the folder below it", link(team / "relative", "../private", uidMember) / "deep", fs::path(),
         "is a link that is not followed"},
        {"a link in another link's text", link(team / "outer", team / "byMember" / "deep", 0), fs::path(), "byMember is a link that is not followed"},
        {"a nameless user's link to the group's folder", link(team / "byNameless", teamWork, uidNameless), fs::path(),
         "whom the system's name service knows by no name"},
        {"\"..\" after a judged link is taken from where it leads", team / "toTeam" / "deep" / ".." / "deep", teamWork / "deep", ""},
        {"\"..\" after a refused link", team / "byMember" / "deep" / "..", fs::path(), "byMember is a link that is not followed"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CHeldFolder held;
        const CString strRefusal = held.Hold(c.folder, L"output folder");
        if (c.reached.empty()) {
            EXPECT_NE(strRefusal.Find(CString::FromUtf8(c.pszWhy)), -1) << strRefusal.ToUtf8();
            EXPECT_EQ(strRefusal.Find(L"The output folder " + CStringFromPath(WholePath(c.folder)) + L" is not used: "), 0) << strRefusal.ToUtf8();
            EXPECT_TRUE(held.GetFolder().empty());
            continue;
        }
        ASSERT_TRUE(strRefusal.IsEmpty()) << strRefusal.ToUtf8();
        // What is made through the hold lands in the folder the walk reached.
        const fs::path made = c.folder / "made.pbz";
        const int fd = CFolderCall::OpenHeld(made, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_TRUE(fs::exists(c.reached / "made.pbz"));
        fs::remove(c.reached / "made.pbz");
    }

    // A folder to be made behind a refused link is not made where it leads; behind a followed one it is made there.
    CHeldFolder refused;
    EXPECT_NE(refused.Hold(team / "byMember" / "new" / "out", L"output folder", true).Find(L"is a link that is not followed"), -1);
    EXPECT_FALSE(fs::exists(privateOfRoot / "new"));
    CHeldFolder made;
    EXPECT_EQ(made.Hold(team / "toTeam" / "new" / "out", L"output folder", true).ToUtf8(), "");
    EXPECT_TRUE(fs::is_directory(teamWork / "new" / "out"));
    // A link to where nothing is is not made through, as the system's own make refuses it.
    link(m_dir / "dangling", m_dir / "gone", 0);
    CHeldFolder dangling;
    EXPECT_NE(dangling.Hold(m_dir / "dangling", L"output folder", true)
                  .Find(CStringFromPath(m_dir / "dangling") + L" is a link to " + CStringFromPath(m_dir / "gone") + L", where nothing is"),
              -1);
    EXPECT_FALSE(fs::exists(m_dir / "gone"));
}

// The file's own name is judged as every link on the way: a member's link at the name of a file root reads or
// replaces, leading to a file of root's that member may not write, refuses the hold of its folder, and is not
// followed when the file is opened through the hold later either; a link to where nothing is leads nowhere
// yet (the file made replaces it) and is no fault.
TEST_F(HeldFolderTest, AFileNameThatIsALinkIsJudgedAsEveryLinkOnTheWay)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!LinkMakers(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    { std::ofstream(m_dir / "victim" / "hostdata.json") << "{}"; }
    fs::create_directory_symlink(m_dir / "victim", m_dir / "folderLink");
    ASSERT_EQ(::lchown((m_dir / "folderLink").c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    fs::create_symlink(m_dir / "victim" / "hostdata.json", m_dir / "out" / "hostdata.json");
    ASSERT_EQ(::lchown((m_dir / "out" / "hostdata.json").c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    fs::create_symlink(m_dir / "gone.json", m_dir / "out" / "new.json");
    ASSERT_EQ(::lchown((m_dir / "out" / "new.json").c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    const struct
    {
        fs::path file;
        bool bHeld;
    } aCases[] = {
        {m_dir / "out" / "hostdata.json", false},
        {m_dir / "folderLink" / "hostdata.json", false},
        {m_dir / "out" / "new.json", true},
        {m_dir / "out" / "missing.json", true},
        {m_dir / "victim" / "hostdata.json", true},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.file.string());
        CHeldFolder held;
        const CString strRefusal = held.HoldFolderOf(c.file, L"host master data file", L"nothing was read or written");
        EXPECT_EQ(strRefusal.IsEmpty(), c.bHeld) << strRefusal.ToUtf8();
        if (!c.bHeld) {
            EXPECT_EQ(strRefusal.Find(L"The host master data file " + CStringFromPath(c.file) + L" is not used: "), 0) << strRefusal.ToUtf8();
            EXPECT_NE(strRefusal.Find(L"nothing was read or written"), -1);
        }
    }

    // Opened later through the held folder, a link at the name is judged again, not left to the system: one
    // put there since the hold's look, of a user who may not write where it leads, opens nothing; the
    // administrator's own link is followed to the file it leads to.
    CHeldFolder held;
    ASSERT_EQ(held.HoldFolderOf(m_dir / "out" / "rootsLink.json", L"host master data file", L"nothing was read").ToUtf8(), "");
    fs::create_symlink(m_dir / "victim" / "hostdata.json", m_dir / "out" / "rootsLink.json");
    errno = 0;
    EXPECT_EQ(CFolderCall::OpenHeld(m_dir / "out" / "hostdata.json", O_RDONLY | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EACCES);
    std::string strBytes;
    EXPECT_EQ(CFolderCall::ReadFileHeld(m_dir / "out" / "rootsLink.json", 64, strBytes), 0);
    EXPECT_EQ(strBytes, "{}");
}

// A name of several parts below a held folder is walked from the hold as the hold's own name was, each link on
// the way judged by its maker: a member's link "bin" in a group folder (2775) to a folder of root's (0700) leads
// none of the calls that name a file below it there, and root's files there stay as they were; root's own link
// of the same kind is followed.
TEST_F(HeldFolderTest, ANameOfSeveralPartsBelowTheHoldIsWalkedLinkByLink)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!WorkshopFolders(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const fs::path out = m_dir / "out";
    { std::ofstream(m_dir / "victim" / "TarmexTableNrUpdate.txt") << "root's"; }
    fs::create_directory_symlink(m_dir / "victim", out / "bin");
    ASSERT_EQ(::lchown((out / "bin").c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    fs::create_directory_symlink(m_dir / "victim", out / "rootsBin");
    { std::ofstream(out / "a.txt") << "a"; }
    CHeldFolder held;
    ASSERT_EQ(held.Hold(out, L"rules folder").ToUtf8(), "");

    const fs::path file = out / "bin" / "TarmexTableNrUpdate.txt";
    const struct
    {
        const char* pszCall;
        std::function<bool()> fnCall; // true where the call did what it was asked
    } aCases[] = {
        {"OpenHeld to read", [&] { const int fd = CFolderCall::OpenHeld(file, O_RDONLY | O_CLOEXEC); return fd >= 0 && ::close(fd) == 0; }},
        {"OpenHeld to make", [&] {
             const int fd = CFolderCall::OpenHeld(out / "bin" / "new.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
             return fd >= 0 && ::close(fd) == 0;
         }},
        {"ReadFileHeld", [&] { std::string strBytes; return CFolderCall::ReadFileHeld(file, 64, strBytes) == 0; }},
        {"StatHeld", [&] { struct stat status = {}; return CFolderCall::StatHeld(file, status) == 0; }},
        {"LStatHeld", [&] { struct stat status = {}; return CFolderCall::LStatHeld(file, status) == 0; }},
        {"AccessHeld", [&] { return CFolderCall::AccessHeld(file, R_OK) == 0; }},
        {"UnlinkHeld", [&] { return CFolderCall::UnlinkHeld(file) == 0; }},
        {"RenameHeld into it", [&] { return CFolderCall::RenameHeld(out / "a.txt", out / "bin" / "a.txt", 0) == 0; }},
        {"RenameHeld out of it", [&] { return CFolderCall::RenameHeld(file, out / "taken.txt", 0) == 0; }},
        {"LinkHeld into it", [&] { return CFolderCall::LinkHeld(out / "a.txt", out / "bin" / "b.txt") == 0; }},
        {"MakeFoldersHeld", [&] { std::error_code ec; return CFolderCall::MakeFoldersHeld(out / "bin" / "sub", ec); }},
        {"NamesHeld", [&] { std::vector<std::string> vctNames; return CFolderCall::NamesHeld(out / "bin", vctNames); }},
        {"CopyTreeHeld into it", [&] { std::error_code ec; return CFolderCall::CopyTreeHeld(out / "a.txt", out / "bin" / "c.txt", ec); }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCall);
        errno = 0;
        EXPECT_FALSE(c.fnCall());
        EXPECT_EQ(errno, EACCES) << std::strerror(errno);
        EXPECT_EQ(Entries(m_dir / "victim"), std::set<std::string>{"TarmexTableNrUpdate.txt"});
    }
    EXPECT_TRUE(fs::exists(out / "a.txt"));

    // Root's own link is followed, to the file it leads to.
    std::string strBytes;
    EXPECT_EQ(CFolderCall::ReadFileHeld(out / "rootsBin" / "TarmexTableNrUpdate.txt", 64, strBytes), 0);
    EXPECT_EQ(strBytes, "root's");
}

// The folder a settings file stands in once a link at its name is followed is held: a member's link in place
// of the file or of its folder, to a file of root's private folder, is refused naming the link and its maker;
// a link to a file not made yet holds the folder the file would be made in, where its maker may write it.
TEST_F(HeldFolderTest, TheFolderOfALinkedFileIsHeldWhereItsMakerMayWriteIt)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!WorkshopFolders(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const fs::path out = m_dir / "out";
    { std::ofstream(m_dir / "victim" / "settings.json") << "{}"; }
    const fs::path team = m_dir / "team";
    fs::create_directories(team);
    ASSERT_EQ(::chown(team.c_str(), 0, workgroup.gidGroup), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
    { std::ofstream(team / "shared.json") << "{}"; }
    ASSERT_EQ(::chmod((team / "shared.json").c_str(), 0664), 0); // the group's settings file
    const auto memberLink = [&](const fs::path& target, const std::string& strName) {
        fs::create_symlink(target, out / strName);
        EXPECT_EQ(::lchown((out / strName).c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    };
    memberLink(m_dir / "victim" / "settings.json", "fileLink.json");
    memberLink(m_dir / "victim", "folderLink");
    memberLink(m_dir / "victim" / "new.json", "newInVictim.json");
    memberLink(team / "shared.json", "teamLink.json");
    memberLink(team / "new.json", "newInTeam.json");
    fs::create_symlink(m_dir / "victim" / "settings.json", out / "rootsLink.json");
    const struct
    {
        fs::path file;
        fs::path folder; // the folder held, empty where refused
        const char* pszName;
    } aCases[] = {
        {out / "fileLink.json", fs::path(), ""},
        {out / "folderLink" / "settings.json", fs::path(), ""},
        {out / "newInVictim.json", fs::path(), ""},
        {out / "teamLink.json", team, "shared.json"},
        {out / "newInTeam.json", team, "new.json"},
        {out / "rootsLink.json", m_dir / "victim", "settings.json"},
        {out / "plain.json", out, "plain.json"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.file.string());
        CHeldFolder held;
        fs::path name;
        const CString strRefusal = held.HoldFolderOfTarget(c.file, L"settings file", L"nothing was read or written", name);
        if (c.folder.empty()) {
            EXPECT_EQ(strRefusal.Find(L"The settings file " + CStringFromPath(c.file) + L" is not used: "), 0) << strRefusal.ToUtf8();
            EXPECT_NE(strRefusal.Find(L" is a link that is not followed: it belongs to another user, " +
                                      CString::FromUtf8(TestUserName(workgroup.uidColleague))),
                      -1)
                << strRefusal.ToUtf8();
            continue;
        }
        ASSERT_EQ(strRefusal.ToUtf8(), "");
        EXPECT_EQ(held.GetWhole(), c.folder);
        EXPECT_EQ(name, c.pszName);
        EXPECT_EQ(CHeldFolder::At(held.GetWhole() / name).name, c.pszName);
    }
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
