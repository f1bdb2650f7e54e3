// Who may write the rules, as the system decides it, through the commands: a file beside the rules (a
// journal, the update script) or a rules file itself is taken only from a user who may write what it serves,
// by the rules files' access lists (each entry under the mask) and the groups the name service gives a user
// now; a link (one SQLite resolves included) is followed only where whoever made it may write what it leads
// to. What such a user made is played back, run or read; what anybody else made is named and left.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"
#include "RulesWorkshop.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path s_pathWritersDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";

// Whether user uid may append to the file at path, asked of the system in a child that became that user: 0,
// or the errno of the open.
int AppendAs(uid_t uid, const fs::path& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (BecomeTestUser(uid) != 0)
            ::_exit(255);
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ::_exit(fd < 0 ? errno : 0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 255;
}

gid_t PrimaryGroupOf(uid_t uid)
{
    struct passwd* pEntry = ::getpwuid(uid);
    return pEntry ? pEntry->pw_gid : static_cast<gid_t>(-1);
}

// The rules as a workshop gives them by their access lists: the folder 3775 (the sticky bit keeps members
// from replacing each other's names), each rules file 644 with the entries given (setfacl -m), which raise
// the mask the mode shows. False where the file system or the machine keeps no ACLs.
bool ShareByAccessList(const SWorkshop& workshop, const std::string& strFileEntries)
{
    ::chmod(workshop.pathRules.c_str(), 03775);
    ::chmod((workshop.pathRules / "bin").c_str(), 03775);
    for (const fs::directory_entry& entry : fs::directory_iterator(workshop.pathRules)) {
        if (entry.path().extension() != ".sqlite")
            continue;
        ::chmod(entry.path().c_str(), 0644);
        if (!SetAccessList(strFileEntries, entry.path()))
            return false;
    }
    return true;
}

// A member put back into the workshop's group when the test ends, however it ends.
struct SBackInTheGroup
{
    uid_t uid;
    ~SBackInTheGroup() { RunUserTool("/usr/sbin/usermod -a -G " + std::string(TestGroupName()) + " " + TestUserName(uid)); }
};

} // namespace

// The rules files 644, one user given write by an ACL entry (the mask then writes, the owning group still only
// reads). A member of the owning group, who may not write the rules, plants a journal beside them: neither
// root's backup nor the owner's job plays it back; both name it and the user who may not write. The member's
// update script is not run by root's update; the script of the user the ACL lets write is.
TEST(RulesWritersCommandTest, AMemberTheAccessListLetsOnlyReadIsNoWriterOfTheRules)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const std::string strWriterEntry = "u:" + TestUserName(workgroup.uidThird) + ":rw";
    const std::string strMember = "it belongs to another user, " + TestUserName(workgroup.uidColleague) + " (user id " +
                                  std::to_string(workgroup.uidColleague) + "), who may not write ";
    {
        SCOPED_TRACE("a journal planted by the member");
        const SWorkshop workshop(workgroup);
        if (!ShareByAccessList(workshop, strWriterEntry))
            GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
        const fs::path pathRulesFile = workshop.pathRules / "pbzuser1.sqlite";
        ASSERT_EQ(AppendAs(workgroup.uidColleague, pathRulesFile), EACCES) << "the member may write the rules";
        ASSERT_EQ(AppendAs(workgroup.uidThird, pathRulesFile), 0) << "the ACL's writer may not write the rules";
        ASSERT_TRUE(CutOffAChangeOfTheRules(pathRulesFile));
        const fs::path pathJournal = workshop.pathRules / "pbzuser1.sqlite-journal";
        ASSERT_EQ(::chown(pathJournal.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
        const std::string strBefore = ReadBytes(pathRulesFile);
        const std::string strNamed = pathJournal.string() + " is not taken as the rules' journal: " + strMember + pathRulesFile.string() +
                                     " (its owner " + TestUserName(workgroup.uidOwner);
        const SHostProgramRun backup =
            RunHostProgram({"backup", (workshop.folder.Path() / "b.xml").string(), "--rules", workshop.pathRules.string(), "--settings",
                            workshop.pathSettings.string()},
                           workshop.folder.Path());
        EXPECT_EQ(backup.iExit, 1) << backup.strErr;
        EXPECT_NE(backup.strErr.find(strNamed), std::string::npos) << backup.strErr;
        const SHostProgramRun job = workshop.RunAs(
            workgroup.uidOwner, {"job", s_pathWritersDemo.string(), "--out", (workshop.RunFolderOf(workgroup.uidOwner) / "out").string(), "--answer", "no"});
        EXPECT_EQ(job.iExit, 1) << job.strErr;
        EXPECT_NE(job.strErr.find(strNamed), std::string::npos) << job.strErr;
        EXPECT_EQ(ReadBytes(pathRulesFile), strBefore) << "the member's journal was played back";
        EXPECT_TRUE(fs::exists(pathJournal));
    }
    for (const bool bWriter : {false, true}) {
        SCOPED_TRACE(bWriter ? "the update script of the user the ACL lets write" : "the update script of the member");
        const SWorkshop workshop(workgroup);
        if (!ShareByAccessList(workshop, strWriterEntry))
            GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
        const fs::path pathScript = workshop.pathRules / "bin" / "TarmexTableNrUpdate.txt";
        fs::remove(pathScript);
        workshop.folder.Write("rules/bin/TarmexTableNrUpdate.txt", std::string("X_PBZUSER1;DELETE FROM MakroNumbersCustomer;;\n"));
        ASSERT_EQ(::chown(pathScript.c_str(), bWriter ? workgroup.uidThird : workgroup.uidColleague, workgroup.gidGroup), 0);
        ::chmod(pathScript.c_str(), 0644);
        const long lBefore = RowsOf(workshop.pathRules / "pbzuser1.sqlite", "MakroNumbersCustomer");
        ASSERT_GT(lBefore, 0);
        const SHostProgramRun run = RunHostProgram({"update-table-numbers", "--answer", "yes", "--rules", workshop.pathRules.string(),
                                                    "--settings", workshop.pathSettings.string()},
                                                   workshop.folder.Path());
        if (bWriter) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(RowsOf(workshop.pathRules / "pbzuser1.sqlite", "MakroNumbersCustomer"), 0);
        } else {
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            EXPECT_NE(run.strErr.find(pathScript.string() + " is not run: " + strMember), std::string::npos) << run.strErr;
            EXPECT_EQ(RowsOf(workshop.pathRules / "pbzuser1.sqlite", "MakroNumbersCustomer"), lBefore);
        }
    }
}

// A user outside the group given write by an ACL entry of the rules (the user's own, or one of a group of
// theirs) restores; the restore is killed in its commit across both files. The owner's next run takes that
// user's journals up as a member's: the files end as one (both restored where the commit point was passed,
// neither where it was not), and no journal stays.
TEST(RulesWritersCommandTest, ACutOffRestoreOfAWriterByTheAccessListIsTakenUpAsOne)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const std::string strUser = "u:" + TestUserName(workgroup.uidStranger);
    const std::string strGroup = "g:" + std::to_string(PrimaryGroupOf(workgroup.uidStranger));
    struct SCase
    {
        const char* pszCase;
        std::string strEntry; // without its rights
        bool bAfterCommitPoint;
    };
    const SCase aCases[] = {
        {"a user's entry, killed before its commit point", strUser, false},
        {"a user's entry, killed after its commit point", strUser, true},
        {"a group's entry, killed before its commit point", strGroup, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SWorkshop workshop(workgroup);
        const std::vector<std::string> vctBefore = workshop.Contents();
        // The folder's entries, and the same by default for what is made in it (the lock folder).
        if (!SetAccessList(c.strEntry + ":rwx," + "d:" + c.strEntry + ":rwx", workshop.pathRules) ||
            !SetAccessList(c.strEntry + ":rwx", workshop.pathRules / "bin"))
            GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
        for (const char* pszFile : g_apszChangedRulesFiles)
            ASSERT_TRUE(SetAccessList(c.strEntry + ":rw", workshop.pathRules / pszFile));
        ASSERT_EQ(AppendAs(workgroup.uidStranger, workshop.pathRules / "pbzuser1.sqlite"), 0);

        std::string strKilled;
        ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidStranger, c.bAfterCommitPoint, strKilled))
            << "the restore never reached its commit point: " << strKilled;
        struct stat journal = {};
        ASSERT_EQ(::stat((workshop.pathRules / "PBZUser2.sqlite-journal").c_str(), &journal), 0);
        ASSERT_EQ(journal.st_uid, workgroup.uidStranger);

        const SHostProgramRun next = workshop.RunAs(
            workgroup.uidOwner, {"job", s_pathWritersDemo.string(), "--out", (workshop.RunFolderOf(workgroup.uidOwner) / "out").string(), "--answer", "no"});
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(next.strErr.find("is not taken"), std::string::npos) << next.strErr;
        workshop.ExpectTakenUpAsOne(vctBefore, c.bAfterCommitPoint, next.strErr);
    }
}

// A member's restore is cut off, then the member leaves the group (gpasswd -d). Where the commit had taken
// effect (its super-journal gone), the journals left need no rolling back: every run reads the rules as they
// stand, each journal named at most once, and the owner's run removes them. Where it had not, a hot journal
// stops the job that needs its rules file, told once, as an error: never a warning first with the same words.
TEST(RulesWritersCommandTest, AFormerMembersJournalStopsOnlyWhatItMustAndIsToldOnce)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    if (::access("/usr/bin/gpasswd", X_OK) != 0)
        GTEST_SKIP() << "needs gpasswd";
    // A run of this test in a suite beside this one takes the same member out and puts it back.
    const std::shared_ptr<void> pChange = TestWorkgroupChange();
    ASSERT_TRUE(pChange);
    const std::string strFormer = TestUserName(workgroup.uidFormer);
    const SBackInTheGroup backInTheGroup{workgroup.uidFormer};
    for (const bool bAfterCommitPoint : {true, false}) {
        SCOPED_TRACE(bAfterCommitPoint ? "killed after its commit point" : "killed before its commit point");
        ASSERT_TRUE(RunUserTool("/usr/sbin/usermod -a -G " + std::string(TestGroupName()) + " " + strFormer));
        const SWorkshop workshop(workgroup);
        std::string strKilled;
        ASSERT_TRUE(workshop.KillRestoreInItsCommit(workgroup.uidFormer, bAfterCommitPoint, strKilled))
            << "the restore never reached its commit point: " << strKilled;
        ASSERT_TRUE(RunUserTool("/usr/bin/gpasswd -d " + strFormer + " " + TestGroupName()));

        const SHostProgramRun job = workshop.RunAs(
            workgroup.uidOwner, {"job", s_pathWritersDemo.string(), "--out", (workshop.RunFolderOf(workgroup.uidOwner) / "out").string(), "--answer", "no"});
        const SHostProgramRun check = workshop.RunAs(workgroup.uidThird, {"check", s_pathWritersDemo.string()});
        for (const SHostProgramRun* pRun : {&job, &check}) {
            if (bAfterCommitPoint) {
                EXPECT_EQ(pRun->iExit, 0) << pRun->strErr;
                for (const char* pszFile : g_apszChangedRulesFiles)
                    EXPECT_LE(CountOf(pRun->strErr, (workshop.pathRules / pszFile).string() + "-journal"), 1u) << pRun->strErr;
                EXPECT_EQ(pRun->strErr.find("warning"), std::string::npos) << pRun->strErr;
            } else {
                // The job needs the rules files and stops; the check reads nothing of them and names them.
                EXPECT_EQ(pRun->iExit, pRun == &job ? 1 : 0) << pRun->strErr;
                size_t nTold = 0;
                for (const char* pszFile : g_apszChangedRulesFiles) {
                    const size_t nThis = CountOf(pRun->strErr, (workshop.pathRules / pszFile).string() +
                                                                  "-journal is not taken as the rules' journal: it belongs to another user, " +
                                                                  strFormer);
                    EXPECT_LE(nThis, 1u) << pRun->strErr;
                    nTold += nThis;
                }
                EXPECT_GE(nTold, 1u) << pRun->strErr;
                if (pRun == &job) {
                    EXPECT_NE(pRun->strErr.find("tarmex: error: "), std::string::npos) << pRun->strErr;
                }
            }
        }
        if (bAfterCommitPoint) {
            EXPECT_EQ(workshop.Contents(), workshop.vctRestored);
        }
    }
}

// A member of the group's 2775 rules folder replaces PBZUser2.sqlite by a link to another database of root's,
// in a folder the member cannot enter: root's runs do not follow it (SQLite resolves the name itself), name it
// and leave that database as it was, a restore before it asks anything. A link the member made to a file the
// member may write is followed.
TEST(RulesWritersCommandTest, ALinkToAFileItsMakerMayNotWriteIsNotFollowed)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    for (const bool bMakersOwn : {false, true}) {
        SCOPED_TRACE(bMakersOwn ? "a link to a file of its maker's" : "a link to root's other database");
        const SWorkshop workshop(workgroup);
        const fs::path pathRulesFile = workshop.pathRules / "PBZUser2.sqlite";
        fs::path pathTarget;
        if (bMakersOwn) {
            pathTarget = workshop.RunFolderOf(workgroup.uidColleague) / "mine.sqlite";
            fs::copy_file(pathRulesFile, pathTarget);
            ASSERT_EQ(::chown(pathTarget.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
        } else {
            fs::create_directories(workshop.folder.Path() / "root-only");
            ::chmod((workshop.folder.Path() / "root-only").c_str(), 0700);
            pathTarget = workshop.folder.Path() / "root-only" / "other.sqlite";
            fs::copy_file(pathRulesFile, pathTarget);
        }
        ::chmod(pathTarget.c_str(), 0644);
        fs::remove(pathRulesFile);
        fs::create_symlink(pathTarget, pathRulesFile);
        ASSERT_EQ(::lchown(pathRulesFile.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
        const std::string strTargetBefore = ReadBytes(pathTarget);

        const std::vector<std::string> vctRulesAndSettings = {"--rules", workshop.pathRules.string(), "--settings", workshop.pathSettings.string()};
        auto asRoot = [&](std::vector<std::string> vctArguments) {
            vctArguments.insert(vctArguments.end(), vctRulesAndSettings.begin(), vctRulesAndSettings.end());
            return RunHostProgram(vctArguments, workshop.folder.Path());
        };
        const SHostProgramRun backup = asRoot({"backup", (workshop.folder.Path() / "b.xml").string()});
        const SHostProgramRun restore = asRoot({"restore", workshop.pathBackup.string(), "--answer", "yes"});
        if (bMakersOwn) {
            EXPECT_EQ(backup.iExit, 0) << backup.strErr;
            EXPECT_EQ(restore.iExit, 0) << restore.strErr;
            EXPECT_NE(ReadBytes(pathTarget), strTargetBefore) << "the restore wrote nothing through the link";
            continue;
        }
        const std::string strNamed = pathRulesFile.string() + " is a link that is not followed: it belongs to another user, " +
                                     TestUserName(workgroup.uidColleague) + " (user id " + std::to_string(workgroup.uidColleague) +
                                     "), who may not write " + pathTarget.string();
        for (const SHostProgramRun* pRun : {&backup, &restore}) {
            EXPECT_EQ(pRun->iExit, 1) << pRun->strErr;
            EXPECT_NE(pRun->strErr.find(strNamed), std::string::npos) << pRun->strErr;
        }
        // Refused before the restore asks how to restore what it cannot write.
        EXPECT_EQ(restore.strErr.find("Overwrite rows that already exist?"), std::string::npos) << restore.strErr;
        const SHostProgramRun job = asRoot({"job", s_pathWritersDemo.string(), "--out", (workshop.folder.Path() / "out").string(), "--answer", "no"});
        EXPECT_NE(job.strErr.find(strNamed), std::string::npos) << job.strErr;
        EXPECT_EQ(ReadBytes(pathTarget), strTargetBefore) << "root's other database was written through the link";
    }
}

// A sticky rules folder everybody may write, PBZUser2.sqlite missing: user nobody adds it, as a link to another
// database of root's or as a file of his own. Root's runs take neither: the link is not followed, and the file
// comes from a user who may not put rules there (in a sticky folder only this user, root and the folder's
// owner may); both are named, and root's other database stays as it was.
TEST(RulesWritersCommandTest, ARulesFileAnotherUserAddedToAStickyFolderIsNotTaken)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    for (const bool bLink : {true, false}) {
        SCOPED_TRACE(bLink ? "a link" : "a file of his own");
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        ::chmod(pathRules.c_str(), 01777);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const fs::path pathBackup = folder.Path() / "backup.xml";
        ASSERT_EQ(RunHostProgram({"backup", pathBackup.string(), "--rules", pathRules.string(), "--settings", pathSettings.string()},
                                 folder.Path())
                      .iExit,
                  0);
        const fs::path pathRulesFile = pathRules / "PBZUser2.sqlite";
        fs::create_directories(folder.Path() / "root-only");
        ::chmod((folder.Path() / "root-only").c_str(), 0700);
        const fs::path pathOther = folder.Path() / "root-only" / "other.sqlite";
        fs::copy_file(pathRulesFile, pathOther);
        fs::remove(pathRulesFile);
        if (bLink) {
            fs::create_symlink(pathOther, pathRulesFile);
        } else {
            fs::copy_file(pathOther, pathRulesFile);
        }
        ASSERT_EQ(::lchown(pathRulesFile.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        const std::string strOtherBefore = ReadBytes(pathOther);
        const std::string strNobodysBefore = bLink ? std::string() : ReadBytes(pathRulesFile);
        const std::string strNamed = bLink ? pathRulesFile.string() + " is a link that is not followed: it belongs to another user, nobody "
                                                                      "(user id 65534), who may not write " + pathOther.string()
                                           : pathRulesFile.string() + " is not taken as a rules file: it belongs to another user, nobody "
                                                                      "(user id 65534), who may not write " + pathRules.string();
        for (const std::vector<std::string>& vctCommand : std::vector<std::vector<std::string>>{
                 {"restore", pathBackup.string(), "--answer", "yes"},
                 {"backup", (folder.Path() / "b.xml").string()},
                 {"job", s_pathWritersDemo.string(), "--out", (folder.Path() / "out").string(), "--answer", "no"}}) {
            SCOPED_TRACE(vctCommand.front());
            std::vector<std::string> vctArguments = vctCommand;
            vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string()});
            const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
            if (vctCommand.front() != "job") {
                EXPECT_EQ(run.iExit, 1) << run.strErr;
            }
            EXPECT_NE(run.strErr.find(strNamed), std::string::npos) << run.strErr;
        }
        EXPECT_EQ(ReadBytes(pathOther), strOtherBefore) << "root's other database was written through nobody's link";
        if (!bLink) {
            EXPECT_EQ(ReadBytes(pathRulesFile), strNobodysBefore) << "nobody's file was written as root's rules";
        }
        ::chmod(pathRules.c_str(), 0755);
    }
}
