// A workshop's users share one rules folder as docs/files-on-disk.md recommends: the folder the owner's and the
// group's (setgid, 2775), the rules files writable by the group (664), every member of the group may change
// the rules. What one member's run leaves there (the journals of a restore cut off in its commit, a journal
// never synced, the lock folder and its files, the host master data it rewrote) is what every other member's
// run takes up: a cut-off change is rolled back by whoever runs next, as one across both files, and no run is
// refused for a colleague's file or lock.

#include "HostProgramRun.h"
#include "afx/UserNames.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"
#include "RulesWorkshop.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <pwd.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// SQLite's own check of the rules file at path: "ok" where every page and index is whole.
std::string IntegrityOf(const fs::path& path)
{
    std::string strResult;
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK)
        sqlite3_exec(
            pDb, "PRAGMA integrity_check",
            [](void* pResult, int, char** apszValues, char**) {
                *static_cast<std::string*>(pResult) += apszValues[0] ? apszValues[0] : "NULL";
                return 0;
            },
            &strResult, nullptr);
    sqlite3_close_v2(pDb);
    return strResult;
}

} // namespace


// A colleague's restore killed in its commit across both files leaves that colleague's hot journals (and,
// before the commit point, the super-journal). The next run of any member, another colleague's backup or the
// owner's job, rolls them back as one: both files restored where the commit point was passed, neither where
// it was not; the run ends 0 and no journal stays.
TEST(RulesWorkgroupCommandTest, AColleaguesRestoreCutOffInItsCommitIsTakenUpByEveryMember)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    struct SCase
    {
        const char* pszCase;
        bool bAfterCommitPoint; // killed once the super-journal was removed: the commit stands
        bool bOwnerRunsNext;    // the owner's job runs next, else the third member's backup
    };
    const SCase aCases[] = {
        {"killed before its commit point, the third member's backup next", false, false},
        {"killed before its commit point, the owner's job next", false, true},
        {"killed after its commit point, the third member's backup next", true, false},
        {"killed after its commit point, the owner's job next", true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const std::vector<std::string> vctBefore = workshop.Contents();
        for (size_t i = 0; i < vctBefore.size(); ++i)
            ASSERT_NE(vctBefore[i], workshop.vctRestored[i]) << g_apszChangedRulesFiles[i] << ": the restore would change nothing";

        std::string strKilled;
        ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidColleague, c.bAfterCommitPoint, strKilled))
            << "the restore never reached its commit point: " << strKilled;
        struct stat journal = {};
        ASSERT_EQ(::stat((workshop.pathRules / "PBZUser2.sqlite-journal").c_str(), &journal), 0);
        ASSERT_EQ(journal.st_uid, workgroup.uidColleague);

        const SHostProgramRun next =
            c.bOwnerRunsNext
                ? workshop.RunAs(workgroup.uidOwner,
                                 {"job", pathDemo.string(), "--out", (workshop.RunFolderOf(workgroup.uidOwner) / "out").string(), "--answer", "no"})
                : workshop.RunAs(workgroup.uidThird, {"backup", (workshop.RunFolderOf(workgroup.uidThird) / "after.xml").string()});
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(next.strErr.find("is not taken"), std::string::npos) << next.strErr;
        workshop.ExpectTakenUpAsOne(vctBefore, c.bAfterCommitPoint, next.strErr);
    }
}

// A colleague's restore killed in its commit, in a rules folder that does not pass the rules' group on (no
// set-group-id bit), leaves journals the owner may not read (0600 here). What the owner's run cannot read to its
// end may name the commit's super-journal: the owner's backup keeps it, and its refusal names the journal, its
// owner and the rules' writers; it never says only that the rules cannot be opened. The colleague's run next
// rolls the change back (or finishes it) as one across both files, and no journal or super-journal stays.
TEST(RulesWorkgroupCommandTest, AJournalTheOwnerCannotReadKeepsTheCommitWholeUntilItsOwnerRuns)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    for (const bool bAfterCommitPoint : {false, true}) {
        SCOPED_TRACE(bAfterCommitPoint ? "killed after its commit point" : "killed before its commit point");
        const SWorkshop workshop(workgroup);
        ::chmod(workshop.pathRules.c_str(), 0775);
        const std::vector<std::string> vctBefore = workshop.Contents();
        std::string strKilled;
        ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidColleague, bAfterCommitPoint, strKilled))
            << "the restore never reached its commit point: " << strKilled;
        std::vector<std::string> vctSupers;
        for (const std::string& strName : FolderEntryNames(workshop.pathRules)) {
            if (strName.find(".sqlite-mj") != std::string::npos)
                vctSupers.push_back(strName);
        }
        ASSERT_EQ(vctSupers.size(), bAfterCommitPoint ? 0u : 1u);
        for (const char* pszFile : g_apszChangedRulesFiles)
            ASSERT_EQ(::chmod((workshop.pathRules / (std::string(pszFile) + "-journal")).c_str(), 0600), 0) << pszFile;

        const SHostProgramRun owners = workshop.RunAs(workgroup.uidOwner, {"backup", (workshop.RunFolderOf(workgroup.uidOwner) / "b.xml").string()});
        EXPECT_NE(owners.iExit, 0) << owners.strErr;
        const std::string strJournal = (workshop.pathRules / "pbzuser1.sqlite-journal").string();
        const std::string strColleague = TestUserName(workgroup.uidColleague);
        EXPECT_NE(owners.strErr.find(strJournal + " is the journal of a change of the rules that was cut off or is under way, and it cannot be "
                                                  "read to its end here (this user may not read it: " + strColleague),
                  std::string::npos)
            << owners.strErr;
        EXPECT_NE(owners.strErr.find("It is rolled back by its owner, " + strColleague), std::string::npos) << owners.strErr;
        // Told once: the clean-up that keeps the super-journals meets the journal before the refusal does.
        EXPECT_EQ(Occurrences(owners.strErr, strJournal + " is the journal"), 1u) << owners.strErr;
        EXPECT_NE(owners.strErr.find("or a member of the group " + std::string(TestGroupName())), std::string::npos) << owners.strErr;
        EXPECT_EQ(owners.strErr.find("unable to open database file"), std::string::npos) << owners.strErr;
        for (const std::string& strSuper : vctSupers)
            EXPECT_TRUE(fs::exists(workshop.pathRules / strSuper)) << strSuper << " went while a journal that may name it could not be read";

        const SHostProgramRun colleagues =
            workshop.RunAs(workgroup.uidColleague, {"backup", (workshop.RunFolderOf(workgroup.uidColleague) / "b.xml").string()});
        EXPECT_EQ(colleagues.iExit, 0) << colleagues.strErr;
        workshop.ExpectTakenUpAsOne(vctBefore, bAfterCommitPoint, colleagues.strErr);
        for (const std::string& strSuper : vctSupers)
            EXPECT_FALSE(fs::exists(workshop.pathRules / strSuper)) << strSuper << "\n" << colleagues.strErr;
    }
}

// A restore interrupted before its commit leaves its journals with their headers still zeroed, which no run
// plays back. Its line says that the next run removes what it left: the next run that opens the rules for
// writing does, its own user's and another member's alike, and no member's run is refused for it.
TEST(RulesWorkgroupCommandTest, ARestoreInterruptedBeforeItsCommitLeavesNoJournalBehindTheNextRun)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    for (const bool bSameUser : {true, false}) {
        SCOPED_TRACE(bSameUser ? "its own user runs next" : "another member runs next");
        const SWorkshop workshop(workgroup);
        const std::vector<std::string> vctBefore = workshop.Contents();
        const fs::path pathReached = workshop.RunFolderOf(workgroup.uidColleague) / "reached";
        // Interrupted right after SQLite made the journal of its first write (the first open of that name: a look
        // for a journal left opens none where none stands), long before the commit: the journal's header is still
        // zeroed.
        const SHostProgramRun interrupted =
            workshop.RunAs(workgroup.uidColleague, {"restore", workshop.pathBackup.string(), "--answer", "yes"},
                           ShimEnvironment({.strCall = "open", .strPath = "*/pbzuser1.sqlite-journal", .strAction = "signal:INT", .lNth = 1,
                                            .bAfter = true, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached its commit: " << interrupted.strErr;
        ASSERT_NE(interrupted.iExit, 0) << interrupted.strErr;
        EXPECT_NE(interrupted.strErr.find("what it left is removed by the next run"), std::string::npos) << interrupted.strErr;
        const fs::path pathJournal = workshop.pathRules / "pbzuser1.sqlite-journal";
        ASSERT_TRUE(fs::exists(pathJournal)) << "the restore left no journal";
        const std::string strJournal = ReadBytes(pathJournal);
        ASSERT_TRUE(strJournal.empty() || strJournal[0] == '\0') << "the journal's header was synced: it is a hot journal";

        const uid_t uidNext = bSameUser ? workgroup.uidColleague : workgroup.uidThird;
        const SHostProgramRun next =
            workshop.RunAs(uidNext, {"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string()});
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        for (const char* pszFile : g_apszChangedRulesFiles)
            EXPECT_FALSE(fs::exists(workshop.pathRules / (std::string(pszFile) + "-journal"))) << pszFile << "\n" << next.strErr;
        EXPECT_EQ(workshop.Contents(), vctBefore);
    }
}

// A colleague's restore under way on the folder both may write: every job started meanwhile waits and reads
// the rules wholly before or wholly after it; none is refused for the restore's live journals.
TEST(RulesWorkgroupCommandTest, JobsBesideAColleaguesRunningRestoreAreNeverRefused)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const fs::path pathReached = workshop.RunFolderOf(workgroup.uidColleague) / "reached";
    // The restore stops for a while with its journals written and its locks held, just before its commit point.
    std::future<SHostProgramRun> restore = std::async(std::launch::async, [&] {
        return workshop.RunAs(workgroup.uidColleague, {"restore", workshop.pathBackup.string(), "--answer", "yes"},
                              ShimEnvironment({.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "sleep:1500", .lNth = 1,
                                               .bAfter = false, .strMark = pathReached.string()}));
    });
    for (int iWait = 0; iWait < 600 && !fs::exists(pathReached); ++iWait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(pathReached)) << "the restore never reached its commit point";
    std::vector<std::future<SHostProgramRun>> vctJobs;
    for (int i = 0; i < 4; ++i) {
        vctJobs.push_back(std::async(std::launch::async, [&, i] {
            const uid_t uid = i % 2 == 0 ? workgroup.uidThird : workgroup.uidOwner;
            return workshop.RunAs(uid, {"check", pathDemo.string()}, {}, "-check-" + std::to_string(i));
        }));
    }
    for (std::future<SHostProgramRun>& job : vctJobs) {
        const SHostProgramRun run = job.get();
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(run.strErr.find("is not taken"), std::string::npos) << run.strErr;
    }
    const SHostProgramRun restored = restore.get();
    EXPECT_EQ(restored.iExit, 0) << restored.strErr;
    EXPECT_EQ(workshop.Contents(), workshop.vctRestored);
}

// The lock folder the first restore makes in the group's rules folder takes the folder's group and mode, past
// that user's umask: "locks" 2775 and its files 664, the group's. The next member's restore uses them.
TEST(RulesWorkgroupCommandTest, TheLockFolderIsMadeForEveryMemberOfTheGroup)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    fs::remove_all(workshop.pathRules / "locks");
    for (const uid_t uid : {workgroup.uidOwner, workgroup.uidColleague, workgroup.uidThird}) {
        SCOPED_TRACE("user id " + std::to_string(uid));
        const SHostProgramRun run = workshop.RunAs(uid, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        struct stat locks = {};
        ASSERT_EQ(::stat((workshop.pathRules / "locks").c_str(), &locks), 0);
        EXPECT_EQ(locks.st_mode & 07777, 02775u);
        EXPECT_EQ(locks.st_gid, workgroup.gidGroup);
        for (const fs::directory_entry& entry : fs::directory_iterator(workshop.pathRules / "locks")) {
            struct stat file = {};
            ASSERT_EQ(::stat(entry.path().c_str(), &file), 0);
            EXPECT_EQ(file.st_mode & 07777, 0664u) << entry.path();
            EXPECT_EQ(file.st_gid, workgroup.gidGroup) << entry.path();
        }
    }
}

// A lock folder or lock files the group may not write (as an earlier version made them: 755 and 644) refuse a
// member's restore before its question, naming the folder or the files, the system's word and what to give whom;
// nothing was changed.
TEST(RulesWorkgroupCommandTest, ALockFolderAMemberCannotUseIsRefusedBeforeTheQuestion)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    struct SCase
    {
        const char* pszCase;
        mode_t modeFolder;
        mode_t modeFiles;
        const char* pszNamed; // what the refusal names: "lock folder", or all of the lock files in it
    };
    const SCase aCases[] = {
        {"the lock folder closed to the group", 0755, 0664, "lock folder"},
        {"the lock files closed to the group", 02775, 0644, "lock files in lock folder"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const SHostProgramRun first = workshop.RunAs(workgroup.uidOwner, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
        ASSERT_EQ(first.iExit, 0) << first.strErr;
        for (const fs::directory_entry& entry : fs::directory_iterator(workshop.pathRules / "locks"))
            ::chmod(entry.path().c_str(), c.modeFiles);
        ::chmod((workshop.pathRules / "locks").c_str(), c.modeFolder);
        const std::vector<std::string> vctBefore = workshop.Contents();

        const SHostProgramRun run = workshop.RunAs(workgroup.uidColleague, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(std::string(c.pszNamed) + " " + (workshop.pathRules / "locks").string()), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("cannot be used by this user: Permission denied"), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("chmod g+w"), std::string::npos) << run.strErr;
        EXPECT_EQ((run.strOut + run.strErr).find("Overwrite rows"), std::string::npos) << "asked before the refusal";
        EXPECT_EQ(run.strErr.find("Invalid argument"), std::string::npos) << run.strErr;
        EXPECT_EQ(workshop.Contents(), vctBefore);
    }
}

// Another member's restore rewrites the host master data file the workshop shares: the file keeps its group
// and mode, and its owner where the restoring user may give it (the administrator); where the owner cannot be
// kept, the run says so, naming the file and what to do.
TEST(RulesWorkgroupCommandTest, AColleaguesRestoreKeepsTheSharedHostDataFilesGroupAndMode)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    for (const bool bAdministrator : {false, true}) {
        SCOPED_TRACE(bAdministrator ? "the administrator restores" : "a colleague restores");
        const SWorkshop workshop(workgroup);
        const fs::path pathShared = workshop.folder.Path() / "shared";
        fs::create_directories(pathShared);
        const fs::path pathHostData = pathShared / "HostData.json";
        const fs::path pathBackup = BackUpWithHostData(workshop, pathHostData);
        for (const fs::path& path : {pathShared, pathHostData})
            ::chown(path.c_str(), workgroup.uidOwner, workgroup.gidGroup);
        ::chmod(pathShared.c_str(), 02775);
        ::chmod(pathHostData.c_str(), 0664);

        const std::vector<std::string> vctRestore = {"restore", pathBackup.string(), "--host-data", pathHostData.string(), "--answer", "yes"};
        const SHostProgramRun run = bAdministrator ? RunHostProgram([&] {
            std::vector<std::string> vct = vctRestore;
            vct.insert(vct.end(), {"--rules", workshop.pathRules.string(), "--settings", workshop.pathSettings.string()});
            return vct;
        }(), workshop.folder.Path())
                                                   : workshop.RunAs(workgroup.uidColleague, vctRestore);
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathHostData))["fabricationData"][0]["drainage"]["minLength"].get<long>(), 300);
        struct stat status = {};
        ASSERT_EQ(::stat(pathHostData.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0664u);
        EXPECT_EQ(status.st_gid, workgroup.gidGroup);
        if (bAdministrator) {
            EXPECT_EQ(status.st_uid, workgroup.uidOwner);
            EXPECT_EQ(run.strErr.find("could not keep"), std::string::npos) << run.strErr;
        } else {
            EXPECT_NE(run.strErr.find(pathHostData.string() + " was rewritten by this user and could not keep its owner " +
                                      UserText(workgroup.uidOwner)),
                      std::string::npos)
                << run.strErr;
        }
    }
}

// A user outside the group restores into the group's rules folder: the refusal says that this user may not
// write the rules, and who may, before anything is asked; it sends nobody to give the lock folder a group and
// mode it already has. Nothing was changed.
TEST(RulesWorkgroupCommandTest, AnOutsidersRestoreIsToldThatTheOutsiderMayNotWriteTheRules)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    for (const bool bLocksMade : {false, true}) {
        SCOPED_TRACE(bLocksMade ? "the lock folder made by a member" : "no lock folder yet");
        const SWorkshop workshop(workgroup);
        if (bLocksMade) {
            const SHostProgramRun first = workshop.RunAs(workgroup.uidOwner, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
            ASSERT_EQ(first.iExit, 0) << first.strErr;
        }
        const std::vector<std::string> vctBefore = workshop.Contents();
        const SHostProgramRun run = workshop.RunAs(workgroup.uidStranger, {"restore", workshop.pathBackup.string(), "--answer", "yes"});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("the rules in " + workshop.pathRules.string() +
                                  " cannot be changed by this user: this user may not write the rules folder (its owner " +
                                  TestUserName(workgroup.uidOwner) + " (user id " + std::to_string(workgroup.uidOwner) +
                                  "), root (user id 0) or a member of the group " + TestGroupName()),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("chmod"), std::string::npos) << run.strErr;
        EXPECT_EQ((run.strOut + run.strErr).find("Overwrite rows"), std::string::npos) << "asked before the refusal";
        EXPECT_EQ(workshop.Contents(), vctBefore);
    }
}

// A colleague's change cut off with its journal readable to the group only (the colleague's mask left it 644):
// another member cannot roll it back. The run says so in the program's words (whose journal it is, that this
// user may only read it, who can roll it back), never as SQLite's "unable to open database file" with the
// statement that met it; the rules and the journal are left as they are.
TEST(RulesWorkgroupCommandTest, AColleaguesJournalThisMemberMayOnlyReadIsToldInTheProgramsWords)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathRulesFile = workshop.pathRules / "pbzuser1.sqlite";
    ASSERT_TRUE(CutOffAChangeOfTheRules(pathRulesFile));
    const fs::path pathJournal = workshop.pathRules / "pbzuser1.sqlite-journal";
    ASSERT_EQ(::chown(pathJournal.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    ASSERT_EQ(::chmod(pathJournal.c_str(), 0644), 0);
    const std::string strRules = ReadBytes(pathRulesFile);
    const std::string strJournal = ReadBytes(pathJournal);
    const SHostProgramRun run =
        workshop.RunAs(workgroup.uidThird, {"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out",
                                            (workshop.RunFolderOf(workgroup.uidThird) / "out").string(), "--answer", "no"});
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find(pathJournal.string() + " is the journal of a change of the rules that was cut off, and it cannot be rolled back "
                                                     "here: this user may only read the journal (" +
                              TestUserName(workgroup.uidColleague) + " (user id " + std::to_string(workgroup.uidColleague) + ") owns it, mode 0644)"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("unable to open database file"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("Statement:"), std::string::npos) << run.strErr;
    EXPECT_EQ(ReadBytes(pathRulesFile), strRules);
    EXPECT_EQ(ReadBytes(pathJournal), strJournal);
}

// A colleague's restore cut off in its commit across both files, and the colleague then deleted (userdel): the
// journals belong to a user id the system knows no name or group for, so whether their maker could write the
// rules cannot be told. The next member's job ends 1 naming the journal once, with no verdict's words ("holds
// no change", "loses nothing") and no way out that removes it (which broke PBZUser2.sqlite for good), but with
// the one that works: the id given back for one run, any command, the user deleted again. Followed, the rules
// end whole and as one, both files as before the restore.
TEST(RulesWorkgroupCommandTest, AJournalOfADeletedColleagueIsToldAsCannotTellWithTheWayOutThatKeepsTheRulesWhole)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    // The colleague given back for one run stands in the group that the suites beside this one share.
    const std::shared_ptr<void> pChange = TestWorkgroupChange();
    ASSERT_TRUE(pChange);
    constexpr uid_t uidDeleted = 54323;
    const std::string strDeletedName = "tarmexsd";
    if (::getpwuid(uidDeleted) || ::getpwnam(strDeletedName.c_str()))
        GTEST_SKIP() << "user id " << uidDeleted << " or the name " << strDeletedName << " is taken on this machine";
    const SWorkshop workshop(workgroup);
    const std::vector<std::string> vctBefore = workshop.Contents();
    std::string strKilled;
    ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidColleague, false, strKilled)) << "the restore never reached its commit point: " << strKilled;
    // What userdel leaves: the files keep the number of the user who is gone.
    for (const std::string& strName : FolderEntryNames(workshop.pathRules)) {
        if (strName.ends_with("-journal") || strName.find(".sqlite-mj") != std::string::npos) {
            ASSERT_EQ(::chown((workshop.pathRules / strName).c_str(), uidDeleted, workgroup.gidGroup), 0) << strName;
        }
    }

    const SHostProgramRun job =
        workshop.RunAs(workgroup.uidThird, {"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out",
                                            (workshop.RunFolderOf(workgroup.uidThird) / "out").string(), "--answer", "no"});
    EXPECT_EQ(job.iExit, 1) << job.strErr;
    const std::string strId = std::to_string(uidDeleted);
    EXPECT_NE(job.strErr.find("is not taken as the rules' journal: it belongs to user id " + strId +
                              ", whom the system's name service knows by no name and no groups"),
              std::string::npos)
        << job.strErr;
    EXPECT_NE(job.strErr.find("give user id " + strId + " back its entry and groups for one run (useradd -u " + strId + " -G " +
                              TestGroupName() + " <name>"),
              std::string::npos)
        << job.strErr;
    EXPECT_NE(job.strErr.find("It may hold a change of these rules that was cut off"), std::string::npos) << job.strErr;
    for (const char* pszVerdict : {"holds no change of these rules that its maker could have made", "loses nothing", "may take it away"})
        EXPECT_EQ(job.strErr.find(pszVerdict), std::string::npos) << pszVerdict << "\n" << job.strErr;
    for (const char* pszFile : g_apszChangedRulesFiles)
        EXPECT_EQ(Occurrences(job.strErr, (workshop.pathRules / pszFile).string() + "-journal is not taken"), 1u) << pszFile << "\n" << job.strErr;

    // The way out, as told.
    ASSERT_TRUE(RunUserTool("useradd -u " + strId + " -M -N -c '" + TestUserComment() + "' -G " + TestGroupName() + " " + strDeletedName));
    const SHostProgramRun check =
        workshop.RunAs(workgroup.uidThird, {"check", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string()});
    EXPECT_TRUE(RunUserTool("userdel " + strDeletedName));
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    for (const char* pszFile : g_apszChangedRulesFiles)
        EXPECT_EQ(IntegrityOf(workshop.pathRules / pszFile), "ok") << pszFile;
    workshop.ExpectTakenUpAsOne(vctBefore, false, check.strErr);
    EXPECT_EQ(std::vector<std::string>(), [&] {
        std::vector<std::string> vctSupers;
        for (const std::string& strName : FolderEntryNames(workshop.pathRules))
            if (strName.find(".sqlite-mj") != std::string::npos)
                vctSupers.push_back(strName);
        return vctSupers;
    }());
}

// A colleague's side file of the rules closed to the group (mode 0600): the write-ahead log and its index that a
// database tool left beside PBZUser2 (changes not yet in the rules file), or the super-journal of a restore cut
// off in its commit. The next member's run named them in SQLite's bare words ("unable to open database file");
// now each is named with its owner and who may take it. Following the line (a run of its owner) leaves the rules
// whole and, for the cut-off restore, as one across both files.
TEST(RulesWorkgroupCommandTest, AColleaguesSideFileClosedToTheGroupIsNamedWithItsOwner)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const std::string strColleague = TestUserName(workgroup.uidColleague);
    struct SCase
    {
        const char* pszCase;
        const char* pszClosed; // the file closed to the group
        std::string strTold;   // after "<file> is the "
    };
    const SCase aCases[] = {
        {"a write-ahead log's index", "PBZUser2.sqlite-shm", "shared-memory index of the rules in write-ahead mode, and it cannot be read here"},
        {"a write-ahead log", "PBZUser2.sqlite-wal", "write-ahead log of the rules in write-ahead mode, which may hold changes not yet"},
        {"a super-journal", "", "super-journal of a change of the rules that was cut off or is under way, and it cannot be read"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const std::vector<std::string> vctBefore = workshop.Contents();
        std::string strClosed = c.pszClosed;
        if (strClosed.empty()) {
            std::string strKilled;
            ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidColleague, false, strKilled)) << strKilled;
            for (const std::string& strName : FolderEntryNames(workshop.pathRules))
                if (strName.find(".sqlite-mj") != std::string::npos)
                    strClosed = strName;
            ASSERT_FALSE(strClosed.empty()) << "the killed restore left no super-journal";
        } else {
            // A database tool of the colleague's that wrote in write-ahead mode and ended before any checkpoint.
            const pid_t pid = ::fork();
            if (pid == 0) {
                sqlite3* pDb = nullptr;
                if (BecomeTestUser(workgroup.uidColleague) != 0 ||
                    sqlite3_open_v2((workshop.pathRules / "PBZUser2.sqlite").c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
                    sqlite3_exec(pDb, "PRAGMA journal_mode = WAL; UPDATE WorkType2 SET TableNumber = TableNumber + 100;", nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
                    ::_exit(1);
                ::_exit(0); // the connection never closed: the log and its index stay
            }
            int iStatus = 0;
            ::waitpid(pid, &iStatus, 0);
            ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
            ASSERT_TRUE(fs::exists(workshop.pathRules / "PBZUser2.sqlite-wal"));
        }
        const fs::path pathClosed = workshop.pathRules / strClosed;
        ASSERT_EQ(::chmod(pathClosed.c_str(), 0600), 0);
        const std::string strRulesBefore = ReadBytes(workshop.pathRules / "pbzuser1.sqlite") + ReadBytes(workshop.pathRules / "PBZUser2.sqlite");

        const SHostProgramRun third = workshop.RunAs(workgroup.uidThird, {"backup", (workshop.RunFolderOf(workgroup.uidThird) / "b.xml").string()});
        EXPECT_EQ(third.iExit, 1) << third.strErr;
        EXPECT_NE(third.strErr.find(pathClosed.string() + " is the " + c.strTold), std::string::npos) << third.strErr;
        EXPECT_NE(third.strErr.find("this user may not read it: " + strColleague), std::string::npos) << third.strErr;
        EXPECT_EQ(third.strErr.find("unable to open database file"), std::string::npos) << third.strErr;
        EXPECT_EQ(Occurrences(third.strErr, pathClosed.string() + " is the "), 1u) << third.strErr;
        // A log is not played into the rules by a run that cannot read it. (Of the cut-off restore, SQLite may have
        // rolled a file back before it met the super-journal: the other's journal stays, so every reader still
        // sees the rules from before the restore, and its owner's run below ends both as one.)
        if (c.pszClosed[0] != '\0') {
            EXPECT_EQ(ReadBytes(workshop.pathRules / "pbzuser1.sqlite") + ReadBytes(workshop.pathRules / "PBZUser2.sqlite"), strRulesBefore);
        }

        // As the line says: a run of its owner.
        const SHostProgramRun owners =
            workshop.RunAs(workgroup.uidColleague, {"backup", (workshop.RunFolderOf(workgroup.uidColleague) / "b.xml").string()});
        EXPECT_EQ(owners.iExit, 0) << owners.strErr;
        for (const char* pszFile : g_apszChangedRulesFiles)
            EXPECT_EQ(IntegrityOf(workshop.pathRules / pszFile), "ok") << pszFile;
        if (c.pszClosed[0] == '\0') {
            workshop.ExpectTakenUpAsOne(vctBefore, false, owners.strErr);
        }
    }
}

// A member's numbered job killed once its file was written under a temporary name, in an output folder the
// workshop shares; the next job there removes what it left. Each member counts job numbers in their own
// settings: the killed job's number is a gap in its member's count only, and a colleague's job may take that
// very number. The line says that the number stays unused only to the member who counted it, and tells a
// colleague whose count it was.
TEST(RulesWorkgroupCommandTest, AKilledJobsNumberIsToldAsAGapOnlyToTheMemberWhoCountedIt)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    struct SCase
    {
        const char* pszCase;
        bool bColleague;           // the next job is a colleague's, else the killed job's member's
        const char* pszNextJob;    // the name the next job takes
    };
    const SCase aCases[] = {
        {"the same member's next job", false, "Job00002.pbz"},
        {"a colleague's next job", true, "Job00001.pbz"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const fs::path pathOut = workshop.folder.Path() / "out";
        fs::create_directories(pathOut);
        ASSERT_EQ(::chown(pathOut.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
        ::chmod(pathOut.c_str(), 02775);
        // Each member's own settings, where that member's job numbers count.
        auto jobOf = [&](uid_t uid, const std::vector<std::string>& vctEnvironment) {
            const fs::path pathSettings = workshop.RunFolderOf(uid) / "settings.json";
            if (!fs::exists(pathSettings)) {
                std::ofstream(pathSettings) << "{}";
                ::chown(pathSettings.c_str(), uid, workgroup.gidGroup);
            }
            return RunHostProgramInChild([ids = TestUserIds(uid)] { return BecomeTestUser(ids) == 0 ? 0 : 126; },
                                         {"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out",
                                          pathOut.string(), "--answer", "no", "--rules", workshop.pathRules.string(), "--settings",
                                          pathSettings.string()},
                                         workshop.RunFolderOf(uid), vctEnvironment);
        };
        const fs::path pathReached = workshop.RunFolderOf(workgroup.uidOwner) / "reached";
        const SHostProgramRun killed = jobOf(workgroup.uidOwner, ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "kill",
                                                                                  .lNth = 1, .bAfter = true, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached) && killed.iExit == -1) << "the job never reached its stop: " << killed.strErr;
        const SHostProgramRun next = jobOf(c.bColleague ? workgroup.uidColleague : workgroup.uidOwner, {});
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_TRUE(fs::exists(pathOut / c.pszNextJob)) << next.strErr;
        const std::string strRemoved = "unfinished files of runs that ended were removed from " + pathOut.string() +
                                       ", for Job00001.pbz; none of them had taken its name, and the number of Job00001.pbz ";
        const std::string strGap = "stays unused: the next job takes the next number";
        const std::string strCounted = "was counted in the settings of " + UserText(workgroup.uidOwner) + ", whose next job takes the next number";
        EXPECT_NE(next.strErr.find(strRemoved + (c.bColleague ? strCounted : strGap)), std::string::npos) << next.strErr;
        EXPECT_EQ(next.strErr.find(c.bColleague ? strGap : strCounted), std::string::npos) << next.strErr;
    }
}
