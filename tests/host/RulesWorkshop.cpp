/*
 * Builds rules folders for tests to break and then checks how the program picks them up.
 * Constructing an SWorkshop copies the bundled rules, backs them up, empties two of the files and
 * records what an undisturbed restore puts back. A test then runs the program as some user,
 * perhaps killing a restore in its commit, and compares the two files with their state before or
 * with that record. The remaining helpers leave a half-written SQLite change behind, make a backup
 * with host data and set access lists.
 */
#include "RulesWorkshop.h"

#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The order matters: vctRestored and Contents() both list the files in it, so their entries can be
// compared one to one.
const char* const g_apszChangedRulesFiles[2] = {"pbzuser1.sqlite", "PBZUser2.sqlite"};

void EmptyRulesTables(const fs::path& path)
{
    sqlite3* pDb = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails here instead of becoming a new, empty
    // database.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::vector<std::string> vctTables;
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'Tarmex%' "
                       "AND name NOT LIKE '%Custom%'",
                       -1, &pStmt, nullptr);
    // The names are collected and the query finalized first, so no read of the schema is still
    // open while rows are deleted.
    while (sqlite3_step(pStmt) == SQLITE_ROW)
        vctTables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)));
    sqlite3_finalize(pStmt);
    for (const std::string& strTable : vctTables)
        EXPECT_EQ(sqlite3_exec(pDb, ("DELETE FROM \"" + strTable + "\"").c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << strTable;
    sqlite3_close(pDb);
}

SWorkshop::SWorkshop(const STestWorkgroup& group) : workgroup(group)
{
    // One settings file for all of them, which a job writes its number into.
    ::chmod(pathSettings.c_str(), 0666);
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    // The backup has to come before the emptying below, or it would hold no rows for a restore to
    // bring back.
    const SHostProgramRun backup = RunHostProgram({"backup", pathBackup.string(), "--rules", pathRules.string(), "--settings",
                                                   pathSettings.string()},
                                                  folder.Path());
    EXPECT_EQ(backup.iExit, 0) << backup.strErr;
    for (const char* pszFile : g_apszChangedRulesFiles)
        EmptyRulesTables(pathRules / pszFile);
    // The reference restore works on a second copy, so pathRules itself stays emptied for the
    // test.
    const fs::path pathClean = folder.Path() / "clean";
    fs::copy(pathRules, pathClean, fs::copy_options::recursive);
    const SHostProgramRun clean = RunHostProgram(
        {"restore", pathBackup.string(), "--answer", "yes", "--rules", pathClean.string(), "--settings", pathSettings.string()},
        folder.Path());
    EXPECT_EQ(clean.iExit, 0) << clean.strErr;
    for (const char* pszFile : g_apszChangedRulesFiles)
        vctRestored.push_back(RulesContent(pathClean / pszFile));
    // As the workshop shares it: the owner's and the group's, setgid, every file writable by the group.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pathRules)) {
        ::lchown(entry.path().c_str(), workgroup.uidOwner, workgroup.gidGroup);
        ::chmod(entry.path().c_str(), entry.is_directory() ? 02775 : 0664);
    }
    ::chown(pathRules.c_str(), workgroup.uidOwner, workgroup.gidGroup);
    ::chmod(pathRules.c_str(), 02775);
}

fs::path SWorkshop::RunFolderOf(uid_t uid, const std::string& strName) const
{
    // User 1001 with the name "b" gets "run-1001b"; with no name it is "run-1001", the same folder
    // at each call.
    const fs::path path = folder.Path() / ("run-" + std::to_string(uid) + strName);
    fs::create_directories(path);
    ::chown(path.c_str(), uid, workgroup.gidGroup);
    return path;
}

SHostProgramRun SWorkshop::RunAs(uid_t uid, std::vector<std::string> vctArguments, const std::vector<std::string>& vctEnvironment,
                                 const std::string& strRunFolder) const
{
    vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string()});
    // The ids are looked up as the lambda is built, before there is a child; the child only
    // switches to them, and gives 126 if that fails.
    return RunHostProgramInChild([ids = TestUserIds(uid)] { return BecomeTestUser(ids) == 0 ? 0 : 126; }, vctArguments, RunFolderOf(uid, strRunFolder),
                                 vctEnvironment);
}

std::vector<std::string> SWorkshop::Contents() const
{
    std::vector<std::string> vct;
    for (const char* pszFile : g_apszChangedRulesFiles)
        vct.push_back(RulesContent(pathRules / pszFile));
    return vct;
}

bool SWorkshop::KillRestoreInItsCommit(uid_t uid, bool bAfterCommitPoint, std::string& strWhy) const
{
    // Made by the restore's user, in that user's folder.
    const fs::path pathReached = RunFolderOf(uid) / "reached";
    // A mark left by an earlier call would otherwise pass for this run's.
    fs::remove(pathReached);
    // SQLite commits across several files by deleting the super-journal: killed before that
    // unlink, the journals still roll back; killed after it, they are stale.
    const SHostProgramRun killed = RunAs(uid, {"restore", pathBackup.string(), "--answer", "yes"},
                                         ShimEnvironment({.strCall = "unlink", .strPath = "*/pbzuser1.sqlite-mj*", .strAction = "kill", .lNth = 1,
                                                          .bAfter = bAfterCommitPoint, .strMark = pathReached.string()}));
    strWhy = killed.strErr;
    // The mark shows that the unlink was reached, and -1 is no status a program can exit with
    // itself.
    return fs::exists(pathReached) && killed.iExit == -1;
}

void SWorkshop::ExpectTakenUpAsOne(const std::vector<std::string>& vctBefore, bool bAfterCommitPoint, const std::string& strRun) const
{
    // Comparing whole lists also fails when one file is restored and the other is not.
    EXPECT_EQ(Contents(), bAfterCommitPoint ? vctRestored : vctBefore) << "the files did not end as one: " << strRun;
    for (const char* pszFile : g_apszChangedRulesFiles)
        EXPECT_FALSE(fs::exists(pathRules / (std::string(pszFile) + "-journal"))) << pszFile << ": " << strRun;
}

bool CutOffAChangeOfTheRules(const fs::path& path)
{
    // A child is needed because its end drops the connection and its locks without sqlite3_close,
    // which would roll the change back and remove the journal.
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* pDb = nullptr;
        // The table is committed before the cut-off change, so it outlasts a rollback; a second
        // call on the same file fails at CREATE TABLE and returns false.
        if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
            sqlite3_exec(pDb,
                         "CREATE TABLE TestSpill (a, b); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                         "INSERT INTO TestSpill SELECT x, randomblob(200) FROM c;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(1);
        // 2000 rows of 200 random bytes are about 400,000 bytes, far more than two pages of cache,
        // so SQLite must write changed pages to the file before any commit.
        sqlite3_exec(pDb, "PRAGMA cache_size = 2; BEGIN; UPDATE TestSpill SET a = a + 100000;", nullptr, nullptr, nullptr);
        ::_exit(0); // neither committed nor rolled back
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

fs::path BackUpWithHostData(const SWorkshop& workshop, const fs::path& pathHostData)
{
    nlohmann::json host = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
    // The temporary stream closes at the end of this statement, so the backup reads a complete
    // file.
    std::ofstream(pathHostData) << host.dump(2);
    const fs::path pathBackup = workshop.folder.Path() / "with-host-data.xml";
    const SHostProgramRun backup = RunHostProgram({"backup", pathBackup.string(), "--host-data", pathHostData.string(), "--rules",
                                                   workshop.pathRules.string(), "--settings", workshop.pathSettings.string()},
                                                  workshop.folder.Path());
    EXPECT_EQ(backup.iExit, 0) << backup.strErr;
    host["fabricationData"][0]["drainage"]["minLength"] = 333;
    // Truncating rewrites the same file, so its owner and mode stay as they were.
    std::ofstream(pathHostData, std::ios::trunc) << host.dump(2);
    ::chmod(pathBackup.c_str(), 0644);
    return pathBackup;
}

bool SetAccessList(const std::string& strEntries, const fs::path& path)
{
    // Both values stand in single quotes for the shell, so neither may contain one.
    return std::system(("setfacl -m '" + strEntries + "' '" + path.string() + "' >/dev/null 2>&1").c_str()) == 0;
}
