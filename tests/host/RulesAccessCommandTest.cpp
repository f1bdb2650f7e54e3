// What a run leaves of the rules' and the shared files' access, through the commands: SQLite's locks on the rules
// stand while a job whose output folder holds the rules reads them (no descriptor of a rules file is opened and
// closed beside SQLite's); an owner a rootless container's user namespace does not map is nobody's owner; a
// colleague's restore keeps the host master data file's ACL; the lock folder made in a rules folder shared by an
// ACL takes that ACL; a writer whose group came from its process beside the name service is "cannot tell".

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesWorkshop.h"
#include "afx/UserNames.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path s_pathAccessDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";

// Whether another process holds a read lock on SQLite's shared bytes of the rules file at path, as every
// reader does while it reads (F_GETLK from this process; the lock of this process would not show).
bool ReadLockStandsOn(const fs::path& path, pid_t& pidHolder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000002; // SQLite's shared range: 510 bytes past its pending and reserved bytes
    lock.l_len = 510;
    const bool bAsked = ::fcntl(fd, F_GETLK, &lock) == 0;
    ::close(fd);
    pidHolder = lock.l_pid;
    return bAsked && lock.l_type == F_RDLCK;
}

// Whether user uid may open the file at path with iFlags, asked of the system in a child that became that user.
int OpenAsTestUser(uid_t uid, const fs::path& path, int iFlags)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (BecomeTestUser(uid) != 0)
            ::_exit(255);
        const int fd = ::open(path.c_str(), iFlags);
        ::_exit(fd < 0 ? errno : 0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 255;
}

// A user's ids and the id maps of a rootless container of that user, as `unshare -U -r` writes them, made in
// the test process for the child that enters it.
struct SRootlessContainer
{
    STestUserIds ids;
    std::string strUidMap;
    std::string strGidMap;
};

SRootlessContainer RootlessContainerOf(uid_t uid)
{
    SRootlessContainer container{TestUserIds(uid), "0 " + std::to_string(uid) + " 1", {}};
    container.strGidMap = "0 " + std::to_string(container.ids.gid) + " 1";
    return container;
}

// Makes the calling process (a child of the test) that user, then root of a user namespace of its own that
// maps only that user: 0, or the errno of the step the system refused. Async-signal-safe.
int EnterRootlessContainer(const SRootlessContainer& container)
{
    if (const int iErr = BecomeTestUser(container.ids); iErr != 0)
        return iErr;
    // A process that changed its user is no longer dumpable: its /proc/self would stay the administrator's.
    ::prctl(PR_SET_DUMPABLE, 1);
    if (::unshare(CLONE_NEWUSER) != 0)
        return errno;
    if (!WriteProcText("/proc/self/setgroups", "deny") || !WriteProcText("/proc/self/uid_map", container.strUidMap) ||
        !WriteProcText("/proc/self/gid_map", container.strGidMap))
        return EPERM;
    return 0;
}

// Whether the system lets an unprivileged user make a user namespace of its own; the reason where not.
std::string WhyNoUserNamespace(uid_t uid)
{
    const SRootlessContainer container = RootlessContainerOf(uid);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(EnterRootlessContainer(container));
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    const int iErr = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : EINVAL;
    return iErr == 0 ? std::string() : "an unprivileged user namespace is refused here (" + std::string(std::strerror(iErr)) + ")";
}

// The rules folder and its bin 755 of their owner, the rules files 644, one more writer strWriter ("u:bob")
// given by access ACL entries alone (no default ACL): false where the system keeps no ACLs.
bool ShareRulesByWriterEntry(const SWorkshop& workshop, const std::string& strWriter)
{
    for (const fs::path& path : {workshop.pathRules, workshop.pathRules / "bin"}) {
        ::chmod(path.c_str(), 0755);
        if (!SetAccessList(strWriter + ":rwx", path))
            return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(workshop.pathRules)) {
        if (entry.is_regular_file()) {
            ::chmod(entry.path().c_str(), 0644);
            if (!SetAccessList(strWriter + ":rw", entry.path()))
                return false;
        }
    }
    return true;
}

} // namespace

// "--out shop --rules shop/rules": the rules lie in the folder the job holds. Stopped as it writes its job file,
// while its read of the rules as one moment stands, another process finds SQLite's read lock of the job on every
// rules file: no look of the job at a rules file (its ACL at SQLite's look for a journal) let it go.
TEST(RulesAccessCommandTest, TheRulesLocksStandWhileAJobInTheFolderItHoldsReadsThem)
{
    CTemporaryFolder folder;
    const fs::path pathShop = folder.Path() / "shop";
    const fs::path pathRules = pathShop / "rules";
    fs::create_directories(pathShop);
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathMark = folder.Path() / "stopped";
    const fs::path pathGo = folder.Path() / "go";
    SHostProgramRun run;
    std::thread job([&] {
        run = RunHostProgram({"job", s_pathAccessDemo.string(), "--out", pathShop.string(), "--rules", pathRules.string(), "--settings",
                              pathSettings.string(), "--answer", "no"},
                             folder.Path(),
                             ShimEnvironment({.strCall = "create", .strPath = "*/shop/Job*.pbz.tmp-*", .strAction = "wait:" + pathGo.string(),
                                              .strMark = pathMark.string()}));
    });
    for (int i = 0; i < 6000 && !fs::exists(pathMark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool bStopped = fs::exists(pathMark);
    std::vector<std::string> vctUnlocked;
    size_t nRulesFiles = 0;
    pid_t pidJob = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(pathRules)) {
        if (entry.path().extension() != ".sqlite")
            continue;
        ++nRulesFiles;
        pid_t pidHolder = 0;
        if (!ReadLockStandsOn(entry.path(), pidHolder))
            vctUnlocked.push_back(entry.path().filename().string());
        else if (pidJob == 0)
            pidJob = pidHolder;
        else
            EXPECT_EQ(pidHolder, pidJob) << entry.path();
    }
    std::ofstream(pathGo) << "go";
    job.join();
    ASSERT_TRUE(bStopped) << run.strErr;
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(nRulesFiles, 5u);
    EXPECT_EQ(vctUnlocked, std::vector<std::string>{}) << "the job's read lock was let go on these rules files while it read them";
}

// A job reads the rules as one moment from its first read of them to its job file. It read them in several
// transactions with nothing held between (the project's look at its rule rows, the settings row that names the
// output folder, the job itself): stopped after the settings row, as it holds and looks at the output folder the
// row names, no rules file showed a lock from outside, and a restore across pbzuser1 and PBZUser2 committed in
// that gap. Stopped there now, another process finds the job's read lock on every rules file, a restore meanwhile
// is refused by name and changes nothing, and the job goes on to its file.
TEST(RulesAccessCommandTest, AJobHoldsTheRulesAsOneMomentFromItsFirstReadToItsJobFile)
{
    struct SCase
    {
        const char* pszCase;
        std::string strCall;
        std::string strPath;
        bool bRestore; // a restore tries to commit while the job stands there
    };
    const SCase aCases[] = {
        {"as it holds the output folder its settings row names", "open,openat", "*/shop", true},
        {"as it looks for the lock of that folder", "open,openat", "*/shop/.tarmex-lock", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathShop = folder.Path() / "shop";
        const fs::path pathRules = folder.Path() / "rules";
        fs::create_directories(pathShop);
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const std::vector<std::string> vctOn{"--rules", pathRules.string(), "--settings", pathSettings.string()};
        auto withRules = [&](std::vector<std::string> vctArguments) {
            vctArguments.insert(vctArguments.end(), vctOn.begin(), vctOn.end());
            return vctArguments;
        };
        // The job's output folder comes from the rules' settings row: no --out.
        const fs::path pathBackup = folder.Path() / "rules.xml";
        const SHostProgramRun backup = RunHostProgram(withRules({"backup", pathBackup.string()}), folder.Path());
        ASSERT_EQ(backup.iExit, 0) << backup.strErr;
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open((pathRules / "pbzuser1.sqlite").c_str(), &pDb), SQLITE_OK);
        const std::string strSQL = "UPDATE PbzSettings SET OutputDirectory = '" + pathShop.string() +
                                   "'; UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100";
        EXPECT_EQ(sqlite3_exec(pDb, strSQL.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(pDb);
        const std::string strUserRules = ReadBytes(pathRules / "pbzuser1.sqlite") + ReadBytes(pathRules / "PBZUser2.sqlite");

        const fs::path pathMark = folder.Path() / "stopped";
        const fs::path pathGo = folder.Path() / "go";
        SHostProgramRun run;
        std::thread job([&] {
            run = RunHostProgram(withRules({"job", s_pathAccessDemo.string(), "--answer", "no"}), folder.Path(),
                                 ShimEnvironment({.strCall = c.strCall, .strPath = c.strPath, .strAction = "wait:" + pathGo.string(),
                                                  .strMark = pathMark.string()}));
        });
        for (int i = 0; i < 6000 && !fs::exists(pathMark); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool bStopped = fs::exists(pathMark);
        std::vector<std::string> vctUnlocked;
        std::set<pid_t> setHolders;
        for (const char* pszFile : {"PBZ.sqlite", "pbzuser1.sqlite", "PBZUser2.sqlite", "GeneralWorking.sqlite", "WindowsFittings.sqlite"}) {
            pid_t pidHolder = 0;
            if (ReadLockStandsOn(pathRules / pszFile, pidHolder))
                setHolders.insert(pidHolder);
            else
                vctUnlocked.push_back(pszFile);
        }
        SHostProgramRun restore;
        if (bStopped && c.bRestore) {
            // From a folder of its own: the job's run writes its words into the test's.
            fs::create_directories(folder.Path() / "restore");
            restore = RunHostProgram(withRules({"restore", pathBackup.string(), "--answer", "yes", "--wait", "1"}), folder.Path() / "restore");
        }
        std::ofstream(pathGo) << "go";
        job.join();
        ASSERT_TRUE(bStopped) << "the job never reached its stop: " << run.strErr;
        EXPECT_EQ(vctUnlocked, std::vector<std::string>{}) << "the job held nothing of these rules files there";
        EXPECT_EQ(setHolders.size(), 1u) << "the locks are not one process's";
        if (c.bRestore) {
            EXPECT_EQ(restore.iExit, 1) << restore.strErr;
            EXPECT_NE(restore.strErr.find("nothing of it was kept"), std::string::npos) << restore.strErr;
            EXPECT_EQ(ReadBytes(pathRules / "pbzuser1.sqlite") + ReadBytes(pathRules / "PBZUser2.sqlite"), strUserRules)
                << "the restore committed while the job read the rules";
        }
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(FolderEntryNames(pathShop).count("Job00001.pbz"), 1u) << run.strErr;
    }
}

// A member runs in a rootless container (a user namespace that maps only that member, as `unshare -U -r`): the
// rules' owner and an outsider both show as the overflow id, and so does the workshop's group; the entries of an
// access ACL that name users and groups outside the map show as id 4294967295. The outsider's hot journal beside
// the rules is not taken for the owner's: it is not played back, the rules stay as they were, and the run says
// that who made it cannot be told there, and why. Nobody the container cannot see is named as a writer by an id
// it merely shows, the member (root there) is never one who may write where refused, no verdict follows "cannot
// be told", and the way out is to map the ids or to run outside the container.
TEST(RulesAccessCommandTest, AnOwnerARootlessContainerDoesNotMapIsNobodysOwner)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    if (const std::string strNoNamespace = WhyNoUserNamespace(workgroup.uidColleague); !strNoNamespace.empty())
        GTEST_SKIP() << strNoNamespace;
    struct SCase
    {
        const char* pszCase;
        bool bAccessList; // the rules folder and file also shared by ACL entries of a member and of the workshop's group
        bool bJob;        // a job, else a backup
    };
    const SCase aCases[] = {
        {"a backup, the rules shared by their group", false, false},
        {"a backup, the rules shared by ACL entries too", true, false},
        {"a job, the rules shared by ACL entries too", true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const fs::path pathRulesFile = workshop.pathRules / "pbzuser1.sqlite";
        const std::string strEntries = "u:" + TestUserName(workgroup.uidThird) + ":rwx,g:" + TestGroupName() + ":rwx";
        if (c.bAccessList && (!SetAccessList(strEntries, workshop.pathRules) || !SetAccessList(strEntries, pathRulesFile)))
            GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
        ASSERT_TRUE(CutOffAChangeOfTheRules(pathRulesFile));
        const fs::path pathJournal = workshop.pathRules / "pbzuser1.sqlite-journal";
        ASSERT_EQ(::chown(pathJournal.c_str(), workgroup.uidStranger, workgroup.gidGroup), 0);
        ::chmod(pathJournal.c_str(), 0664);
        const std::string strBefore = ReadBytes(pathRulesFile);
        const fs::path pathRun = workshop.RunFolderOf(workgroup.uidColleague);
        std::vector<std::string> vctArguments = c.bJob ? std::vector<std::string>{"job", s_pathAccessDemo.string(), "--out", pathRun.string(), "--answer", "no"}
                                                       : std::vector<std::string>{"backup", (pathRun / "b.xml").string()};
        // A job counts its number in settings of the member's own.
        const fs::path pathSettings = c.bJob ? pathRun / "settings.json" : workshop.pathSettings;
        if (c.bJob) {
            std::ofstream(pathSettings) << "{}";
            ASSERT_EQ(::chown(pathSettings.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
        }
        vctArguments.insert(vctArguments.end(), {"--rules", workshop.pathRules.string(), "--settings", pathSettings.string()});
        const SHostProgramRun run = RunHostProgramInChild(
            [container = RootlessContainerOf(workgroup.uidColleague)] { return EnterRootlessContainer(container); }, vctArguments, pathRun);
        EXPECT_NE(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find("shown as user id " + std::to_string(65534)), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("cannot be told"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("4294967295"), std::string::npos) << "an id the container merely shows is named: " << run.strErr;
        EXPECT_EQ(run.strErr.find("root (user id 0)"), std::string::npos) << "the member, root there, is named as a writer: " << run.strErr;
        for (const char* pszVerdict : {"may not write", "holds no change", "could have made", "in its place"})
            EXPECT_EQ(run.strErr.find(pszVerdict), std::string::npos) << "a verdict beside \"cannot be told\": " << pszVerdict << "\n" << run.strErr;
        EXPECT_NE(run.strErr.find("map"), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("outside the container"), std::string::npos) << run.strErr;
        EXPECT_TRUE(ReadBytes(pathRulesFile) == strBefore) << "the outsider's journal was played back into the rules";
        EXPECT_TRUE(fs::exists(pathJournal));
    }
}

// The host master data file 660 of the owner, its writer and its reader given by ACL entries (u:<colleague>:rw,
// u:<reader>:r), in a folder the colleague may write by an entry of its own. The colleague's restore rewrites it:
// the file keeps its ACL, so the reader still reads it and the colleague still writes it; what only the
// administrator may give back (its owner) is told with the command that does.
TEST(RulesAccessCommandTest, AColleaguesRestoreKeepsTheHostDataFilesAccessList)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathShared = workshop.folder.Path() / "shared";
    fs::create_directories(pathShared);
    const fs::path pathHostData = pathShared / "HostData.json";
    const fs::path pathBackup = BackUpWithHostData(workshop, pathHostData);
    // The workshop's group owns it but may not read it: its readers and writers are the ACL's.
    ASSERT_EQ(::chown(pathShared.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
    ASSERT_EQ(::chown(pathHostData.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
    ::chmod(pathShared.c_str(), 0755);
    ::chmod(pathHostData.c_str(), 0600);
    const std::string strColleague = TestUserName(workgroup.uidColleague);
    const std::string strReader = TestUserName(workgroup.uidStranger);
    if (!SetAccessList("u:" + strColleague + ":rwx,u:" + strReader + ":rx", pathShared) ||
        !SetAccessList("u:" + strColleague + ":rw,u:" + strReader + ":r", pathHostData))
        GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
    ASSERT_EQ(OpenAsTestUser(workgroup.uidStranger, pathHostData, O_RDONLY), 0);
    ASSERT_EQ(OpenAsTestUser(workgroup.uidThird, pathHostData, O_RDONLY), EACCES);

    const SHostProgramRun run = workshop.RunAs(workgroup.uidColleague, {"restore", pathBackup.string(), "--host-data", pathHostData.string(), "--answer", "yes"});
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathHostData))["fabricationData"][0]["drainage"]["minLength"].get<long>(), 300);
    EXPECT_EQ(OpenAsTestUser(workgroup.uidStranger, pathHostData, O_RDONLY), 0) << "the reader the ACL named may no longer read the file";
    EXPECT_EQ(OpenAsTestUser(workgroup.uidStranger, pathHostData, O_WRONLY), EACCES);
    EXPECT_EQ(OpenAsTestUser(workgroup.uidColleague, pathHostData, O_WRONLY), 0);
    EXPECT_EQ(OpenAsTestUser(workgroup.uidThird, pathHostData, O_RDONLY), EACCES);
    struct stat status = {};
    ASSERT_EQ(::stat(pathHostData.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_NE(run.strErr.find(pathHostData.string() + " was rewritten by this user and could not keep its owner " + UserText(workgroup.uidOwner) +
                              ": only the administrator may give a file to another user"),
              std::string::npos)
        << run.strErr;
    EXPECT_NE(run.strErr.find("chown " + TestUserName(workgroup.uidOwner) + " '" + pathHostData.string() + "'"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("setfacl"), std::string::npos) << run.strErr;
}

// A shared host master data file whose owner was deleted since (userdel: the file keeps the bare number): a
// member's restore rewrites it and cannot keep that owner. The line said "could not keep its owner user id N"
// with "chown N" to give it back, which would give the file to whoever takes that number next: it says that the
// owner is gone, and gives no chown.
TEST(RulesAccessCommandTest, ARestoreOverAFileOfADeletedOwnerSaysTheOwnerIsGone)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    constexpr uid_t uidDeleted = 54324;
    if (::getpwuid(uidDeleted))
        GTEST_SKIP() << "user id " << uidDeleted << " has a name on this machine";
    const SWorkshop workshop(workgroup);
    const fs::path pathShared = workshop.folder.Path() / "shared";
    fs::create_directories(pathShared);
    const fs::path pathHostData = pathShared / "HostData.json";
    const fs::path pathBackup = BackUpWithHostData(workshop, pathHostData);
    ASSERT_EQ(::chown(pathShared.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
    ASSERT_EQ(::chown(pathHostData.c_str(), uidDeleted, workgroup.gidGroup), 0);
    ::chmod(pathShared.c_str(), 02775);
    ::chmod(pathHostData.c_str(), 0664);

    const SHostProgramRun run = workshop.RunAs(workgroup.uidColleague, {"restore", pathBackup.string(), "--host-data", pathHostData.string(), "--answer", "yes"});
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathHostData))["fabricationData"][0]["drainage"]["minLength"].get<long>(), 300);
    EXPECT_NE(run.strErr.find(pathHostData.string() + " was rewritten by this user and could not keep its owner, user id " + std::to_string(uidDeleted) +
                              ", a user the system knows no more (deleted?)"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("chown"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("only the administrator may give"), std::string::npos) << run.strErr;
}

// An output folder 755 of its owner, shared with a colleague by an access ACL entry alone (no default ACL). The
// owner's job made the folder's lock file readable only by the others (rw-r--r--, without the folder's entries),
// and every job of the colleague then said it "may only be read by this user" with chmod advice that did not
// help. The lock file takes the folder's entries, as the lock folder of the rules does: the colleague may write
// it, and the colleague's job is told nothing of it.
TEST(RulesAccessCommandTest, TheLockFileMadeInAnOutputFolderSharedByAnAccessListTakesIt)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathShop = workshop.folder.Path() / "shop";
    fs::create_directories(pathShop);
    // Of a group the colleague is not in: the ACL alone lets the colleague write the folder.
    ASSERT_EQ(::chown(pathShop.c_str(), workgroup.uidOwner, 0), 0);
    ::chmod(pathShop.c_str(), 0755);
    const std::string strColleague = TestUserName(workgroup.uidColleague);
    if (!SetAccessList("u:" + strColleague + ":rwx", pathShop))
        GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
    const std::vector<std::string> vctJob{"job", s_pathAccessDemo.string(), "--out", pathShop.string(), "--answer", "no"};
    const SHostProgramRun owners = workshop.RunAs(workgroup.uidOwner, vctJob);
    ASSERT_EQ(owners.iExit, 0) << owners.strErr;
    const fs::path pathLock = pathShop / ".tarmex-lock";
    ASSERT_TRUE(fs::exists(pathLock));
    EXPECT_EQ(OpenAsTestUser(workgroup.uidColleague, pathLock, O_RDWR), 0) << "the colleague may not write the folder's lock file";
    EXPECT_EQ(OpenAsTestUser(workgroup.uidThird, pathLock, O_RDWR), EACCES) << "the lock file lets write whom the folder does not";

    const SHostProgramRun colleagues = workshop.RunAs(workgroup.uidColleague, vctJob);
    EXPECT_EQ(colleagues.iExit, 0) << colleagues.strErr;
    EXPECT_EQ(colleagues.strErr.find(".tarmex-lock"), std::string::npos) << colleagues.strErr;
    EXPECT_EQ(FolderEntryNames(pathShop).count("Job00002.pbz"), 1u) << colleagues.strErr;
}

// The rules folder 755 of its owner, one more writer given by an access ACL entry alone (no default ACL), as
// the files are. The owner's restore makes the lock folder: it takes the rules folder's ACL, as its own and as
// the default of its files, so the ACL's writer restores next, and may write every lock file.
TEST(RulesAccessCommandTest, TheLockFolderMadeInARulesFolderSharedByAnAccessListTakesIt)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const std::string strWriter = "u:" + TestUserName(workgroup.uidStranger);
    fs::remove_all(workshop.pathRules / "locks");
    if (!ShareRulesByWriterEntry(workshop, strWriter))
        GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
    const std::vector<std::string> vctRestore = {"restore", workshop.pathBackup.string(), "--answer", "yes"};
    const SHostProgramRun owners = workshop.RunAs(workgroup.uidOwner, vctRestore);
    ASSERT_EQ(owners.iExit, 0) << owners.strErr;
    ASSERT_TRUE(fs::is_directory(workshop.pathRules / "locks"));
    EXPECT_GT(::getxattr((workshop.pathRules / "locks").c_str(), "system.posix_acl_default", nullptr, 0), 0)
        << "the lock folder has no default ACL for its files";
    const SHostProgramRun writers = workshop.RunAs(workgroup.uidStranger, vctRestore);
    EXPECT_EQ(writers.iExit, 0) << writers.strErr;
    EXPECT_EQ(writers.strErr.find("cannot be used by this user"), std::string::npos) << writers.strErr;
    size_t nLockFiles = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(workshop.pathRules / "locks")) {
        ++nLockFiles;
        EXPECT_EQ(OpenAsTestUser(workgroup.uidStranger, entry.path(), O_RDWR), 0) << entry.path();
    }
    EXPECT_GT(nLockFiles, 0u);
}

// The lock folder made closed to the ACL's writer (by an earlier version, or by hand): the writer's restore is
// refused before it asks anything, and told the setfacl that opens the folder as the rules folder is open.
TEST(RulesAccessCommandTest, ALockFolderClosedToAnAccessListsWriterIsToldWithSetfacl)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const std::string strWriter = "u:" + TestUserName(workgroup.uidStranger);
    const fs::path pathLocks = workshop.pathRules / "locks";
    fs::remove_all(pathLocks);
    fs::create_directories(pathLocks);
    ASSERT_EQ(::chown(pathLocks.c_str(), workgroup.uidOwner, 0), 0);
    ::chmod(pathLocks.c_str(), 0755);
    if (!ShareRulesByWriterEntry(workshop, strWriter))
        GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
    const SHostProgramRun run = workshop.RunAs(workgroup.uidStranger, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    const std::string strLocks = "'" + pathLocks.string() + "'";
    EXPECT_NE(run.strErr.find("lock folder " + pathLocks.string() + " cannot be used by this user"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("setfacl -m " + strWriter + ":rwx,m::rwx " + strLocks + "; setfacl -d -m " + strWriter + ":rwx,m::rwx " + strLocks),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("chgrp"), std::string::npos) << run.strErr;
}

// Many lock files of the lock folder closed to a member who may write the rules (made by hand, or by an earlier
// version): one refusal names them all, the first few and a count, with one command for every file of the folder;
// a run per file, each naming the next, would take as many runs as files to mend.
TEST(RulesAccessCommandTest, LockFilesClosedToAWriterAreAllToldInOneRunWithOneCommand)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    struct SCase
    {
        const char* pszCase;
        bool bAccessList; // the rules shared by an ACL entry of the writer, else by their group
        mode_t modeFiles;
        std::string strCommand; // after "may give them ", before the lock folder
    };
    const std::string strWriter = "u:" + TestUserName(workgroup.uidStranger);
    const SCase aCases[] = {
        {"the rules shared by their group, the files closed to it", false, 0600,
         "the write right of the rules folder's group, one command for all of them: chmod g+rw "},
        {"the rules shared by an ACL entry, the files without it", true, 0644,
         "the entries of the rules folder's access list (ACL), one command for all of them: setfacl -m " + strWriter + ":rwx,m::rwx "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        if (c.bAccessList && !ShareRulesByWriterEntry(workshop, strWriter))
            GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
        const uid_t uidWriter = c.bAccessList ? workgroup.uidStranger : workgroup.uidColleague;
        const fs::path pathLocks = workshop.pathRules / "locks";
        fs::remove_all(pathLocks);
        fs::create_directories(pathLocks);
        ASSERT_EQ(::chown(pathLocks.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
        ::chmod(pathLocks.c_str(), 02777);
        std::vector<std::string> vctNames;
        for (int i = 1; i <= 9; ++i) {
            vctNames.push_back("Rules" + std::to_string(i) + ".lock");
            const fs::path path = pathLocks / vctNames.back();
            std::ofstream(path) << "";
            ASSERT_EQ(::chown(path.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
            ::chmod(path.c_str(), c.modeFiles);
        }
        const SHostProgramRun run = workshop.RunAs(uidWriter, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("9 lock files in lock folder " + pathLocks.string() + " cannot be used by this user: Permission denied (" +
                                  vctNames[0] + ", " + vctNames[1] + ", " + vctNames[2] + " and 6 more; they belong to " +
                                  UserText(workgroup.uidOwner)),
                  std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find("may give them " + c.strCommand + "'" + pathLocks.string() + "'/*"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(vctNames[3]), std::string::npos) << "more files named than the first few: " << run.strErr;
    }
}

// An outsider's run given the workshop's group by its process, beside the name service (newgrp, a container's
// --group-add), left a hot journal carrying that group. The owner's backup does not play it back, and says that
// whether that user may write the rules cannot be told, with the way to make it known; never "may not write".
TEST(RulesAccessCommandTest, AJournalOfAGroupTheMakersProcessHeldIsCannotTell)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathRulesFile = workshop.pathRules / "pbzuser1.sqlite";
    ASSERT_TRUE(CutOffAChangeOfTheRules(pathRulesFile));
    const fs::path pathJournal = workshop.pathRules / "pbzuser1.sqlite-journal";
    ASSERT_EQ(::chown(pathJournal.c_str(), workgroup.uidStranger, workgroup.gidGroup), 0);
    const std::string strBefore = ReadBytes(pathRulesFile);
    const SHostProgramRun run = workshop.RunAs(workgroup.uidOwner, {"backup", (workshop.RunFolderOf(workgroup.uidOwner) / "b.xml").string()});
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    const std::string strStranger = TestUserName(workgroup.uidStranger);
    EXPECT_NE(run.strErr.find(pathJournal.string() + " is not taken as the rules' journal: it belongs to another user, " + UserText(workgroup.uidStranger) +
                              ", and it carries the group " + GroupText(workgroup.gidGroup) + ", which the system's name service does not give that user"),
              std::string::npos)
        << run.strErr;
    EXPECT_NE(run.strErr.find("(gpasswd -a " + strStranger + " " + TestGroupName() + ")"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("who may not write"), std::string::npos) << run.strErr;
    EXPECT_TRUE(ReadBytes(pathRulesFile) == strBefore) << "the journal was played back into the rules";
}
