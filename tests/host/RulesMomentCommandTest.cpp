// The rules files as other programs meet them: a backup taken while a restore runs holds the rules of one
// moment, before or after the restore; a table-number update refused because another program reads a
// file keeps nothing; a restore refused the same way names the file that is read, once. A file another
// program holds refuses a backup, a job and a restore in plain words naming that file, and a refused
// backup leaves the backup it would replace as it was. A restore and a table-number update run at once
// end as one order of the two.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh copy of the bundled rules (with the table-number script in its "bin").
fs::path CopyRules(const CTemporaryFolder& folder, const std::string& strName)
{
    const fs::path pathRules = folder.Path() / strName;
    fs::remove_all(pathRules);
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return pathRules;
}

void Change(const fs::path& file, const char* pszSQL)
{
    CRulesDatabaseTool program(file);
    ASSERT_EQ(program.Run(pszSQL), SQLITE_OK) << pszSQL;
}

// The names in a folder; none when it is missing.
std::set<std::string> NamesIn(const fs::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (fs::directory_iterator it(pathFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().filename() != ".tarmex-lock") // the folder's lock file stays
            setNames.insert(it->path().filename().string());
    }
    return setNames;
}

// Every row of every table of a rules file as "table|value|value...", sorted: what the file holds,
// whatever order the rows were written in.
std::vector<std::string> RowsOf(const fs::path& file)
{
    std::vector<std::string> vctRows;
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(pDb);
        ADD_FAILURE() << "cannot open " << file;
        return vctRows;
    }
    std::vector<std::string> vctTables;
    sqlite3_exec(
        pDb, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
        [](void* pTables, int, char** apszValues, char**) {
            static_cast<std::vector<std::string>*>(pTables)->push_back(apszValues[0]);
            return 0;
        },
        &vctTables, nullptr);
    for (const std::string& strTable : vctTables) {
        struct SRows
        {
            const std::string& strTable;
            std::vector<std::string>& vctRows;
        } rows{strTable, vctRows};
        const std::string strSQL = "SELECT * FROM \"" + strTable + "\"";
        sqlite3_exec(
            pDb, strSQL.c_str(),
            [](void* pRows, int nColumns, char** apszValues, char**) {
                SRows& into = *static_cast<SRows*>(pRows);
                std::string strRow = into.strTable;
                for (int i = 0; i < nColumns; ++i)
                    strRow += "|" + std::string(apszValues[i] ? apszValues[i] : "NULL");
                into.vctRows.push_back(strRow);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close_v2(pDb);
    std::sort(vctRows.begin(), vctRows.end());
    return vctRows;
}

// What a restore or an update may change: the user's two rules files.
std::vector<std::string> UserRulesOf(const fs::path& pathRules)
{
    std::vector<std::string> vctRows = RowsOf(pathRules / "pbzuser1.sqlite");
    for (const std::string& strRow : RowsOf(pathRules / "PBZUser2.sqlite"))
        vctRows.push_back("PBZUser2:" + strRow);
    return vctRows;
}

// The one job file a job into out makes; empty where it made none.
std::string JobFileIn(const fs::path& out)
{
    std::error_code ec;
    for (fs::directory_iterator it(out, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".pbz")
            return ReadBytes(it->path());
    }
    return std::string();
}

// Puts text under path as an editor saves it: written beside it, then renamed onto it.
void SaveAs(const fs::path& path, const std::string& strText)
{
    const fs::path temporary = path.string() + ".saving";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << strText;
    fs::rename(temporary, path);
}

// Whether the shim's mark stands, waited for until it does or the run has ended (the run's own bound guards).
bool ReachedOrEnded(const fs::path& mark, std::future<SHostProgramRun>& run)
{
    while (!fs::exists(mark)) {
        if (run.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
            return fs::exists(mark);
    }
    return true;
}

// The demo's host master data, and the same with another fixing spacing of the fabrication data, which makes
// another job file.
struct SHostDataTexts
{
    std::string strDemo = ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json");
    std::string strOther = [this] {
        const std::string strSpacing = "\"maxFixingDistance\": 700";
        std::string strText = strDemo;
        const size_t nAt = strText.find(strSpacing);
        if (nAt != std::string::npos)
            strText.replace(nAt, strSpacing.size(), "\"maxFixingDistance\": 200");
        return strText;
    }();
};

} // namespace

// A job read its host master data three times: a digest, the load, and a digest inside its moment of the rules.
// A file changed between the first two and changed back before the third passed as unchanged, with the changed
// text loaded. Now the look inside the moment compares the bytes the load parsed, and the job is made of what
// the file holds then. The file is changed before the program's opens of it from the third on, one text each (the
// first open is the look of the walk to it, the second its first read).
TEST(RulesMomentCommandTest, AJobIsMadeOfTheHostDataTheFileHoldsInsideItsMomentWhateverItHeldBefore)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = CopyRules(folder, "rules");
    const fs::path pathHostData = folder.Path() / "HostData.json";
    const SHostDataTexts texts;
    ASSERT_NE(texts.strOther, texts.strDemo);
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const auto jobInto = [&](const std::string& strOut, const std::vector<std::string>& vctEnvironment) {
        return RunHostProgram({"job", pathDemo.string(), "--answer", "no", "--out", (folder.Path() / strOut).string(), "--rules",
                               pathRules.string(), "--settings", pathSettings.string(), "--host-data", pathHostData.string()},
                              folder.Path(), vctEnvironment);
    };
    const auto jobOf = [&](const std::string& strText, const std::string& strOut) {
        SaveAs(pathHostData, strText);
        const SHostProgramRun run = jobInto(strOut, {});
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        return JobFileIn(folder.Path() / strOut);
    };
    const std::string strOfDemo = jobOf(texts.strDemo, "demo");
    const std::string strOfOther = jobOf(texts.strOther, "other");
    ASSERT_FALSE(strOfDemo.empty());
    ASSERT_NE(strOfDemo, strOfOther) << "the two texts make the same job file";

    struct SCase
    {
        const char* pszName;
        std::vector<const std::string*> vctTexts; // put in place before the program's third open of the file, fourth, ...
        const std::string* pstrInside;            // what the file holds inside the job's moment
    };
    const SCase aCases[] = {
        {"changed after its first read, and changed back before its next open", {&texts.strOther, &texts.strDemo}, &texts.strDemo},
        {"changed after its first read", {&texts.strOther}, &texts.strOther},
    };
    int iCase = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SaveAs(pathHostData, texts.strDemo);
        const std::string strCase = std::to_string(++iCase);
        const std::string strReached = (folder.Path() / ("reached-" + strCase + "-%n")).string();
        const std::string strGo = (folder.Path() / ("go-" + strCase + "-%n")).string();
        const std::string strOut = "changed-" + strCase;
        std::future<SHostProgramRun> job = std::async(std::launch::async, [&] {
            return jobInto(strOut, ShimEnvironment({.strCall = "open", .strPath = "*/HostData.json", .strAction = "wait:" + strGo, .lNth = 3,
                                                    .bAfter = false, .strMark = strReached,
                                                    .lCount = static_cast<long>(c.vctTexts.size())}));
        });
        for (size_t n = 0; n < c.vctTexts.size(); ++n) {
            const std::string strNumber = std::to_string(n + 1);
            const fs::path reached = strReached.substr(0, strReached.size() - 2) + strNumber;
            ASSERT_TRUE(ReachedOrEnded(reached, job)) << "the job never opened the file a " << n + 3 << ". time: " << job.get().strErr;
            SaveAs(pathHostData, *c.vctTexts[n]);
            std::ofstream(strGo.substr(0, strGo.size() - 2) + strNumber).flush();
        }
        const SHostProgramRun run = job.get();
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(JobFileIn(folder.Path() / strOut), *c.pstrInside == texts.strDemo ? strOfDemo : strOfOther) << run.strErr;
    }
}

// A restore's mark in the rules names its host master data file as the restore was given it, and a job found
// the mark of its own file only under the same spelling: a restore run with "./x/../HostData.json" or through a
// link, cut off after its commit while a job stood before its moment of the rules, let that job make its file of
// the restored rules with the host master data of before (and so did a job through a link or ".."). The file is
// found by what it is.
TEST(RulesMomentCommandTest, AJobFindsARestoreCutOffAfterItsCommitWhateverPathEitherNamedTheHostDataBy)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = CopyRules(folder, "rules");
    const fs::path pathHostData = folder.Path() / "HostData.json";
    fs::create_directory(folder.Path() / "x");
    fs::create_symlink("HostData.json", folder.Path() / "link.json");
    fs::create_directory_symlink(".", folder.Path() / "here");
    const SHostDataTexts texts;
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const auto on = [&](std::vector<std::string> vct, const std::string& strHostData) {
        for (const std::string& str : {std::string("--rules"), pathRules.string(), std::string("--settings"), pathSettings.string(),
                                       std::string("--host-data"), strHostData})
            vct.push_back(str);
        return vct;
    };
    const auto jobArgs = [&](const std::string& strHostData, const fs::path& out) {
        return on({"job", pathDemo.string(), "--answer", "no", "--out", out.string()}, strHostData);
    };
    // The state before the restore: a workgroup row and the fixing spacing of the fabrication data changed.
    const auto setStateBefore = [&] {
        Change(pathRules / "pbzuser1.sqlite", "UPDATE Workgroups SET Masse = 'M,1000,250,80' WHERE GroupNumber = 1 AND LineNumber = 1");
        std::ofstream(pathHostData, std::ios::binary | std::ios::trunc) << texts.strDemo;
    };
    std::ofstream(pathHostData, std::ios::binary) << texts.strOther;
    ASSERT_EQ(RunHostProgram(jobArgs(pathHostData.string(), folder.Path() / "restored"), folder.Path()).iExit, 0);
    const std::string strRestored = JobFileIn(folder.Path() / "restored");
    ASSERT_EQ(RunHostProgram(on({"backup", (folder.Path() / "all.xml").string()}, pathHostData.string()), folder.Path()).iExit, 0);
    setStateBefore();
    ASSERT_EQ(RunHostProgram(jobArgs(pathHostData.string(), folder.Path() / "before"), folder.Path()).iExit, 0);
    ASSERT_NE(JobFileIn(folder.Path() / "before"), strRestored) << "the two states make the same job file";

    struct SCase
    {
        const char* pszName;
        std::string strRestoreNames; // --host-data of the restore
        std::string strJobNames;     // --host-data of the job
    };
    const std::string strThroughFolder = (folder.Path() / "x" / ".." / "HostData.json").string();
    const std::string strThroughLink = (folder.Path() / "link.json").string();
    const std::string strThroughFolderLink = (folder.Path() / "here" / "HostData.json").string();
    const SCase aCases[] = {
        {"the restore through \"..\"", strThroughFolder, pathHostData.string()},
        {"the restore through a link to the folder", strThroughFolderLink, pathHostData.string()},
        {"the job through \"..\"", pathHostData.string(), strThroughFolder},
        {"the job through a link", pathHostData.string(), strThroughLink},
    };
    int iCase = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        setStateBefore();
        const std::string strCase = std::to_string(++iCase);
        const fs::path pathReached = folder.Path() / ("reached-" + strCase);
        const fs::path pathGo = folder.Path() / ("go-" + strCase);
        const fs::path pathOut = folder.Path() / ("stopped-" + strCase);
        // The job stands after its load, before its moment of the rules, while the restore commits and is killed
        // before its host master data file is in place.
        std::future<SHostProgramRun> job = std::async(std::launch::async, [&] {
            return RunHostProgram(jobArgs(c.strJobNames, pathOut), folder.Path(),
                                  ShimEnvironment({.strCall = "mkdir", .strPath = "*/stopped-*", .strAction = "wait:" + pathGo.string(), .lNth = 1,
                                                   .bAfter = true, .strMark = pathReached.string()}));
        });
        const bool bReached = ReachedOrEnded(pathReached, job);
        const SHostProgramRun restore =
            RunHostProgram(on({"restore", (folder.Path() / "all.xml").string(), "--answer", "yes"}, c.strRestoreNames), folder.Path(),
                           ShimEnvironment({.strCall = "rename", .strPath = "*/" + fs::path(c.strRestoreNames).filename().string(),
                                            .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        std::ofstream(pathGo).flush();
        const SHostProgramRun run = job.get();
        ASSERT_TRUE(bReached) << "the job never stood after making its output folder: " << run.strErr;
        ASSERT_EQ(restore.iExit, -1) << restore.strErr;
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(JobFileIn(pathOut), strRestored) << run.strErr;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathHostData)).at("fabricationData").at(0).at("fixing").at("maxFixingDistance"), 200);
    }
}

// The backup read each file on its own: a restore that committed between the reads gave a backup of
// PBZUser2 before it and of pbzuser1 after it, rules that never existed together.
TEST(RulesMomentCommandTest, ABackupTakenWhileARestoreRunsHoldsTheRulesBeforeOrAfterIt)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    auto backup = [&](const fs::path& pathRules, const std::string& strFile) {
        fs::remove(folder.Path() / strFile);
        return CHostProcess("backup " + Quoted(folder.Path() / strFile) + " --rules " + Quoted(pathRules) + strSettings);
    };
    auto restore = [&](const fs::path& pathRules) {
        return CHostProcess("restore " + Quoted(folder.Path() / "changes.xml") + " --rules " + Quoted(pathRules) +
                            " --answer yes" + strSettings);
    };
    // The restore changes rows of both files.
    const fs::path pathChanged = CopyRules(folder, "changed");
    Change(pathChanged / "pbzuser1.sqlite", "UPDATE PbzFilterData SET Pattern = Pattern || 'X'");
    Change(pathChanged / "pbzuser1.sqlite", "UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100");
    Change(pathChanged / "PBZUser2.sqlite", "UPDATE WorkType2 SET TableNumber = TableNumber + 100");
    ASSERT_EQ(backup(pathChanged, "changes.xml").Wait().iExit, 0);
    // The backups of the rules before and after the restore, each taken alone.
    ASSERT_EQ(backup(CopyRules(folder, "rules"), "before.xml").Wait().iExit, 0);
    const CHostProcess::SResult alone = restore(folder.Path() / "rules").Wait();
    ASSERT_EQ(alone.iExit, 0) << alone.strErr;
    ASSERT_EQ(backup(folder.Path() / "rules", "after.xml").Wait().iExit, 0);
    const std::string strBefore = ReadBytes(folder.Path() / "before.xml");
    const std::string strAfter = ReadBytes(folder.Path() / "after.xml");
    ASSERT_NE(strBefore, strAfter);

    int aiSeen[2] = {0, 0}; // backups of the rules before, after the restore
    for (int iTry = 0; iTry < 20; ++iTry) {
        SCOPED_TRACE(iTry);
        const fs::path pathRules = CopyRules(folder, "rules");
        fs::remove(folder.Path() / "taken.xml");
        CHostProcess restoring = restore(pathRules);
        // The backup starts a little later each time, so that its reads meet the restore's commit.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * iTry));
        CHostProcess taken = backup(pathRules, "taken.xml");
        const CHostProcess::SResult backupResult = taken.Wait();
        const CHostProcess::SResult restoreResult = restoring.Wait();
        ASSERT_EQ(restoreResult.iExit, 0) << restoreResult.strErr;
        ASSERT_EQ(backupResult.iExit, 0) << backupResult.strErr;
        const std::string strTaken = ReadBytes(folder.Path() / "taken.xml");
        EXPECT_TRUE(strTaken == strBefore || strTaken == strAfter) << "a backup of two moments";
        ++aiSeen[strTaken == strAfter ? 1 : 0];
    }
    RecordProperty("BackupsBeforeRestore", aiSeen[0]);
    RecordProperty("BackupsAfterRestore", aiSeen[1]);
}

// Another program reads pbzuser1 (the update's run waits for it, then is refused) and PBZUser2 (the
// restore's likewise): nothing of either is kept, the update stays pending, and each message names the
// file that is read, once. Both run at once, so that the test waits for the refusals only once.
TEST(RulesMomentCommandTest, RunsRefusedBecauseAnotherProgramReadsAFileKeepNothingAndNameThatFile)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathUpdate = CopyRules(folder, "update");
    const fs::path pathRestore = CopyRules(folder, "restore");
    // A work-type row the script ports: PBZUser2 has something to lose.
    Change(pathUpdate / "PBZUser2.sqlite", "INSERT INTO WorkType12 (Macro, TableNumber) VALUES (100, 60)");
    ASSERT_EQ(CHostProcess("backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathRestore) + strSettings)
                  .Wait()
                  .iExit,
              0);
    Change(pathRestore / "PBZUser2.sqlite", "UPDATE WorkType2 SET TableNumber = TableNumber + 100");
    Change(pathRestore / "pbzuser1.sqlite", "UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100");
    const char* const apszFiles[] = {"pbzuser1.sqlite", "PBZUser2.sqlite"};
    std::string astrUpdate[2], astrRestore[2];
    for (int i = 0; i < 2; ++i) {
        astrUpdate[i] = ReadBytes(pathUpdate / apszFiles[i]);
        astrRestore[i] = ReadBytes(pathRestore / apszFiles[i]);
    }

    CRulesDatabaseTool updateReader(pathUpdate / "pbzuser1.sqlite");
    ASSERT_EQ(updateReader.Run("BEGIN; SELECT COUNT(*) FROM Customization"), SQLITE_OK);
    CRulesDatabaseTool restoreReader(pathRestore / "PBZUser2.sqlite");
    ASSERT_EQ(restoreReader.Run("BEGIN; SELECT COUNT(*) FROM WorkType2"), SQLITE_OK);
    CHostProcess update("update-table-numbers --rules " + Quoted(pathUpdate) + " --answer yes" + strSettings);
    CHostProcess restore("restore " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathRestore) + " --answer yes" +
                         strSettings);
    const CHostProcess::SResult updateResult = update.Wait();
    const CHostProcess::SResult restoreResult = restore.Wait();
    updateReader.Run("COMMIT");
    restoreReader.Run("COMMIT");

    struct SCase
    {
        const char* pszWhat;
        const CHostProcess::SResult& result;
        const fs::path& pathRules;
        const std::string* pstrOld;
        std::string strBusy, strFree;
    };
    const SCase aCases[] = {
        {"update, pbzuser1 read", updateResult, pathUpdate, astrUpdate, "pbzuser1", "PBZUser2"},
        {"restore, PBZUser2 read", restoreResult, pathRestore, astrRestore, "PBZUser2", "pbzuser1"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(c.result.iExit, 1) << c.result.strErr;
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(ReadBytes(c.pathRules / apszFiles[i]) == c.pstrOld[i]) << apszFiles[i] << " changed";
        EXPECT_NE(c.result.strErr.find("Database \"" + c.strBusy + "\""), std::string::npos) << c.result.strErr;
        EXPECT_EQ(c.result.strErr.find("Database \"" + c.strFree + "\""), std::string::npos) << c.result.strErr;
        EXPECT_NE(c.result.strErr.find("nothing of it was kept"), std::string::npos) << c.result.strErr;
        // Named once by the refusal (the wait's line before it names it too).
        const std::string strRefusal = c.result.strErr.substr(std::min(c.result.strErr.find("tarmex: error:"), c.result.strErr.size()));
        EXPECT_EQ(Occurrences(strRefusal, (c.pathRules / (c.strBusy + ".sqlite")).string()), 1u) << c.result.strErr;
    }

    // With the reader gone the update runs, both files at once, and is pending no more.
    const CHostProcess::SResult again =
        CHostProcess("update-table-numbers --rules " + Quoted(pathUpdate) + " --answer yes" + strSettings).Wait();
    EXPECT_EQ(again.iExit, 0) << again.strErr;
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(ReadBytes(pathUpdate / apszFiles[i]) == astrUpdate[i]) << apszFiles[i] << " unchanged";
    const CHostProcess::SResult third =
        CHostProcess("update-table-numbers --rules " + Quoted(pathUpdate) + " --answer yes" + strSettings).Wait();
    EXPECT_NE(third.strOut.find("not pending"), std::string::npos) << third.strOut;
}

// The readers and writers of a backup file each added its name on the way out: two or three lines more
// that said nothing new.
TEST(RulesMomentCommandTest, BackupAndRestoreErrorsNameTheirFileOnce)
{
    CTemporaryFolder folder;
    const std::string strOn = " --rules " + Quoted(CopyRules(folder, "rules")) + " --settings " +
                              Quoted(folder.Write("settings.json", std::string("{}")));
    struct SCase
    {
        const char* pszCommand;
        fs::path path;
        const char* pszCause;
    };
    const SCase aCases[] = {
        {"backup", folder.Path() / "no-folder" / "Sicherung.xml", "its folder does not exist"},
        {"restore", folder.Path() / "Missing.xml", "does not exist"},
        {"restore", folder.Write("NoXml.xml", std::string("garbage")), "is no valid XML"},
        {"restore", folder.Write("Broken.xml", std::string("<a><b>")), "is no valid XML"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.path.filename().string());
        const CHostProcess::SResult result = CHostProcess(std::string(c.pszCommand) + " " + Quoted(c.path) + strOn).Wait();
        EXPECT_EQ(result.iExit, 1);
        EXPECT_NE(result.strErr.find(c.pszCause), std::string::npos) << result.strErr;
        EXPECT_EQ(Occurrences(result.strErr, c.path.string()), 1u) << result.strErr;
        EXPECT_EQ(Occurrences(result.strErr, "\n"), 1u) << result.strErr;
    }
}

// A backup refused because another program held a rules file replaced the backup it was to replace with
// an empty document (and made one under a new name); a file held while the backup's choices were read, or
// while a job read its rules, gave the raw statement instead of the held file; a restore with PBZUser2
// held named pbzuser1 and the ATTACH statement. Every case runs at once, so that the test waits for the
// refusals only once.
TEST(RulesMomentCommandTest, AHeldRulesFileRefusesInPlainWordsNamingItAndARefusedBackupKeepsTheOldOne)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    struct SCase
    {
        const char* pszWhat;
        const char* pszHeld;   // the rules file another program holds
        const char* pszTarget; // the backup file, its folder's only file before; empty for job and restore
        const char* pszCommand;
    };
    const SCase aCases[] = {
        {"backup over yesterday's, pbzuser1 held", "pbzuser1", "yesterday.xml", "backup"},
        {"backup to a new name, pbzuser1 held", "pbzuser1", "new.xml", "backup"},
        {"backup over yesterday's, PBZUser2 held", "PBZUser2", "yesterday.xml", "backup"},
        {"backup to a new name, PBZUser2 held", "PBZUser2", "new.xml", "backup"},
        {"backup over yesterday's, GeneralWorking held", "GeneralWorking", "yesterday.xml", "backup"},
        {"backup to a new name, GeneralWorking held", "GeneralWorking", "new.xml", "backup"},
        {"job, pbzuser1 held", "pbzuser1", "", "job"},
        {"restore, PBZUser2 held", "PBZUser2", "", "restore"},
    };
    const size_t nCases = std::size(aCases);
    std::vector<fs::path> vctRules, vctBackups;
    std::vector<std::string> vctYesterday;
    std::vector<std::unique_ptr<CRulesDatabaseTool>> vctHolders;
    std::vector<std::unique_ptr<CHostProcess>> vctRuns;
    for (size_t i = 0; i < nCases; ++i) {
        const SCase& c = aCases[i];
        vctRules.push_back(CopyRules(folder, "rules" + std::to_string(i)));
        vctBackups.push_back(folder.Path() / ("backups" + std::to_string(i)));
        fs::create_directory(vctBackups.back());
        // Yesterday's backup, written while nothing was held.
        const fs::path pathYesterday = vctBackups.back() / "yesterday.xml";
        const CHostProcess::SResult yesterday =
            CHostProcess("backup " + Quoted(pathYesterday) + " --rules " + Quoted(vctRules.back()) + strSettings).Wait();
        ASSERT_EQ(yesterday.iExit, 0) << yesterday.strErr;
        vctYesterday.push_back(ReadBytes(pathYesterday));
        ASSERT_NE(vctYesterday.back().find("TARMEXFILTERBACKUP"), std::string::npos);

        vctHolders.push_back(std::make_unique<CRulesDatabaseTool>(vctRules.back() / (std::string(c.pszHeld) + ".sqlite")));
        ASSERT_EQ(vctHolders.back()->Run("BEGIN EXCLUSIVE"), SQLITE_OK) << c.pszWhat;
        const std::string strOn = " --rules " + Quoted(vctRules.back()) + strSettings;
        std::string strArguments;
        if (std::string(c.pszCommand) == "backup")
            strArguments = "backup " + Quoted(vctBackups.back() / c.pszTarget) + " --answer yes" + strOn;
        else if (std::string(c.pszCommand) == "job")
            strArguments = "job " + Quoted(pathDemo) + " --out " + Quoted(folder.Path() / ("out" + std::to_string(i))) +
                           " --answer no" + strOn;
        else
            strArguments = "restore " + Quoted(pathYesterday) + " --answer yes" + strOn;
        vctRuns.push_back(std::make_unique<CHostProcess>(strArguments));
    }
    for (size_t i = 0; i < nCases; ++i) {
        const SCase& c = aCases[i];
        SCOPED_TRACE(c.pszWhat);
        const CHostProcess::SResult result = vctRuns[i]->Wait();
        vctHolders[i]->Run("ROLLBACK");
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        const std::string strHeldFile = (vctRules[i] / (std::string(c.pszHeld) + ".sqlite")).string();
        // "Database" where a statement was refused, "database" where the rules' moment waited past its bound.
        EXPECT_NE(result.strErr.find("atabase \"" + std::string(c.pszHeld) + "\" (" + strHeldFile + ")"), std::string::npos)
            << result.strErr;
        const bool bStatement = result.strErr.find("another program is") != std::string::npos &&
                                result.strErr.find("Try again when it has finished.") != std::string::npos;
        // The writer is this test's process, another program than ours: named by its program, no run of ours guessed.
        const bool bMoment = result.strErr.find(" writing it for longer than") != std::string::npos &&
                             result.strErr.find("try again when it has ended") != std::string::npos;
        EXPECT_EQ(result.strErr.find("a restore or a table-number update?"), std::string::npos) << result.strErr;
        EXPECT_TRUE(bStatement || bMoment) << result.strErr;
        for (const char* pszNot : {"Statement", "SELECT", "ATTACH", "sqlite_master"})
            EXPECT_EQ(result.strErr.find(pszNot), std::string::npos) << pszNot << " in:\n" << result.strErr;
        for (const char* pszOther : {"pbzuser1", "PBZUser2", "GeneralWorking", "PBZ", "WindowsFittings"}) {
            if (std::string(pszOther) != c.pszHeld) {
                EXPECT_EQ(result.strErr.find("Database \"" + std::string(pszOther) + "\""), std::string::npos) << result.strErr;
            }
        }
        // The backup that was there is as it was; a new name was never made, nor a temporary file left.
        EXPECT_EQ(NamesIn(vctBackups[i]), std::set<std::string>{"yesterday.xml"});
        EXPECT_TRUE(ReadBytes(vctBackups[i] / "yesterday.xml") == vctYesterday[i]) << "yesterday's backup changed";
        EXPECT_EQ(NamesIn(folder.Path() / ("out" + std::to_string(i))), std::set<std::string>()) << "a job file";
    }
}

namespace {

// A restore and a table-number update on one rules folder, one of them paused after its analysis (by
// the fault shim, before its first write to the rules opens a rollback journal) so that the other starts
// while it pauses.
struct SRestoreAndUpdate
{
    CHostProcess::SResult restore;
    CHostProcess::SResult update;
};

// The shell assignments that stop a run at its first open of a journal: it sleeps for the action's time
// or waits for a file ("sleep:400", "wait:<path>"), and, with a mark, makes that file when it stands there.
std::string JournalStop(const std::string& strAction, const fs::path& pathMark = fs::path())
{
    std::string strStop;
    for (const std::string& strVariable :
         ShimEnvironment({.strCall = "open", .strPath = "-journal", .strAction = strAction, .lNth = 1, .bAfter = false, .strMark = pathMark.string()})) {
        const size_t nEquals = strVariable.find('=');
        strStop += strVariable.substr(0, nEquals + 1) + Quoted(strVariable.substr(nEquals + 1)) + " ";
    }
    return strStop;
}

SRestoreAndUpdate RunRestoreAndUpdate(const fs::path& pathRules, const fs::path& pathBackup, const std::string& strSettings,
                                      bool bRestoreFirst, int iPauseMilliseconds, int iStartAfterMilliseconds)
{
    const std::string strOn = " --rules " + Quoted(pathRules) + " --answer yes" + strSettings;
    const std::string strRestore = "restore " + Quoted(pathBackup) + strOn;
    const std::string strUpdate = "update-table-numbers" + strOn;
    CHostProcess first(bRestoreFirst ? strRestore : strUpdate, JournalStop("sleep:" + std::to_string(iPauseMilliseconds)));
    std::this_thread::sleep_for(std::chrono::milliseconds(iStartAfterMilliseconds));
    CHostProcess second(bRestoreFirst ? strUpdate : strRestore);
    SRestoreAndUpdate result;
    (bRestoreFirst ? result.restore : result.update) = first.Wait();
    (bRestoreFirst ? result.update : result.restore) = second.Wait();
    return result;
}

// The first run holds the rules folder from its first journal until the test lets it go: the second
// starts once the first stands there, and the first goes on once the second has said that it waits (with a
// guard of iGuardSeconds), or (iGuardSeconds < 0) only after the second has ended. No step depends on how
// fast a loaded machine starts a program.
SRestoreAndUpdate RunWhileTheFirstHolds(const fs::path& pathRules, const fs::path& pathBackup, const std::string& strSettings,
                                        bool bRestoreFirst, int iGuardSeconds)
{
    const std::string strOn = " --rules " + Quoted(pathRules) + " --answer yes" + strSettings;
    const std::string strRestore = "restore " + Quoted(pathBackup) + strOn;
    const std::string strUpdate = "update-table-numbers" + strOn;
    const fs::path pathMark = pathRules.string() + ".holding";
    const fs::path pathGo = pathRules.string() + ".go";
    CHostProcess first(bRestoreFirst ? strRestore : strUpdate, JournalStop("wait:" + pathGo.string(), pathMark));
    for (int i = 0; i < 12000 && !fs::exists(pathMark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CHostProcess second(bRestoreFirst ? strUpdate : strRestore);
    SRestoreAndUpdate result;
    CHostProcess::SResult& resultFirst = bRestoreFirst ? result.restore : result.update;
    CHostProcess::SResult& resultSecond = bRestoreFirst ? result.update : result.restore;
    if (iGuardSeconds >= 0) {
        EXPECT_TRUE(second.WaitForStderr("tarmex: waiting for the rules folder " + pathRules.string(), std::chrono::seconds(iGuardSeconds)));
        std::ofstream(pathGo).flush();
        resultFirst = first.Wait();
        resultSecond = second.Wait();
    } else {
        resultSecond = second.Wait();
        std::ofstream(pathGo).flush();
        resultFirst = first.Wait();
    }
    return result;
}

} // namespace

// A restore decided whether to port the file's table numbers before it took its locks, and the update
// took none of them: an update that committed between a restore's analysis and its import left
// two-digit table numbers beside three-digit ones, both exit 0. Now each waits for the other, and the
// rules end as one of the two orders, whichever pauses at its analysis.
TEST(RulesMomentCommandTest, ARestoreAndATableNumberUpdateAtOnceEndAsOneOrderOfTheTwo)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const std::string strOn = strSettings + " --answer yes";
    // A backup of the rules with two-digit table numbers; the rules it goes into are those rules again.
    const fs::path pathBackup = folder.Path() / "two-digit.xml";
    ASSERT_EQ(CHostProcess("backup " + Quoted(pathBackup) + " --rules " + Quoted(CopyRules(folder, "rules")) + strSettings)
                  .Wait()
                  .iExit,
              0);
    auto run = [&](const std::string& strCommand, const fs::path& pathRules) {
        const CHostProcess::SResult result = CHostProcess(strCommand + " --rules " + Quoted(pathRules) + strOn).Wait();
        EXPECT_EQ(result.iExit, 0) << strCommand << ":\n" << result.strErr;
    };
    const std::string strRestore = "restore " + Quoted(pathBackup);
    // The two serial results.
    const fs::path pathRestoreFirst = CopyRules(folder, "restore-first");
    run(strRestore, pathRestoreFirst);
    const std::vector<std::string> vctRestoredOnly = UserRulesOf(pathRestoreFirst);
    run("update-table-numbers", pathRestoreFirst);
    const fs::path pathUpdateFirst = CopyRules(folder, "update-first");
    run("update-table-numbers", pathUpdateFirst);
    run(strRestore, pathUpdateFirst);
    const std::vector<std::string> vctSerial[2] = {UserRulesOf(pathRestoreFirst), UserRulesOf(pathUpdateFirst)};
    ASSERT_NE(vctSerial[0], vctRestoredOnly) << "the update changes nothing the test could see";

    for (const bool bRestoreFirst : {true, false}) {
        SCOPED_TRACE(bRestoreFirst ? "the restore pauses after its analysis" : "the update pauses after its analysis");
        int aiSeen[2] = {0, 0};
        for (int iTry = 0; iTry < 20; ++iTry) {
            SCOPED_TRACE(iTry);
            const fs::path pathRules = CopyRules(folder, "rules");
            // The second starts a little later each time, from before the first's analysis into its pause.
            const SRestoreAndUpdate result = RunRestoreAndUpdate(pathRules, pathBackup, strSettings, bRestoreFirst, 400, 20 + 15 * iTry);
            ASSERT_EQ(result.restore.iExit, 0) << result.restore.strErr;
            ASSERT_EQ(result.update.iExit, 0) << result.update.strErr;
            const std::vector<std::string> vctRules = UserRulesOf(pathRules);
            const bool bOneOrder = vctRules == vctSerial[0] || vctRules == vctSerial[1];
            ASSERT_TRUE(bOneOrder) << "the rules are those of no order of the two";
            ++aiSeen[vctRules == vctSerial[0] ? 0 : 1];
        }
        RecordProperty(bRestoreFirst ? "RestorePausedRestoreFirst" : "UpdatePausedRestoreFirst", aiSeen[0]);
    }
}

// A change that waits for the other is told so after a second, with the holder's process; one that is
// still held after the bound is refused naming the holder and changes nothing.
TEST(RulesMomentCommandTest, ARestoreOrUpdateWaitingForTheOtherIsToldAndRefusedAfterTheBound)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathBackup = folder.Path() / "two-digit.xml";
    ASSERT_EQ(CHostProcess("backup " + Quoted(pathBackup) + " --rules " + Quoted(CopyRules(folder, "rules")) + strSettings)
                  .Wait()
                  .iExit,
              0);
    const fs::path pathAlone = CopyRules(folder, "restored-alone");
    ASSERT_EQ(CHostProcess("restore " + Quoted(pathBackup) + " --rules " + Quoted(pathAlone) + " --answer yes" + strSettings)
                  .Wait()
                  .iExit,
              0);
    const fs::path pathUpdatedAlone = CopyRules(folder, "updated-alone");
    ASSERT_EQ(CHostProcess("update-table-numbers --rules " + Quoted(pathUpdatedAlone) + " --answer yes" + strSettings)
                  .Wait()
                  .iExit,
              0);

    struct SCase
    {
        const char* pszWhat;
        bool bRestoreFirst;
        int iGuard; // the first goes on once the second has said that it waits, guarded by this many seconds
                    // (within the second's --wait); -1: after the second ended
        bool bRefused;
        const char* pszHolder; // what the waiting one is told the holder does
        const fs::path& pathAlone; // the rules when only the first ran
    };
    const SCase aCases[] = {
        {"update waits for a restore", true, 50, false, "a restore", pathAlone},
        {"restore waits for an update", false, 50, false, "the table-number update", pathUpdatedAlone},
        {"update refused after 5 s of a restore", true, -1, true, "a restore", pathAlone},
        {"restore refused after 5 s of an update", false, -1, true, "the table-number update", pathUpdatedAlone},
    };
    // All at once, each on rules of its own, so that the test waits for the bound only once.
    std::vector<fs::path> vctRules;
    std::vector<std::future<SRestoreAndUpdate>> vctRuns;
    for (size_t i = 0; i < std::size(aCases); ++i) {
        vctRules.push_back(CopyRules(folder, "rules" + std::to_string(i)));
        // A wait that must end in the other's commit gets a wide bound, beyond the holder's hold.
        const std::string strWait = aCases[i].bRefused ? std::string() : std::string(" --wait 60");
        vctRuns.push_back(std::async(std::launch::async, RunWhileTheFirstHolds, vctRules.back(), pathBackup, strSettings + strWait,
                                     aCases[i].bRestoreFirst, aCases[i].iGuard));
    }
    for (size_t i = 0; i < std::size(aCases); ++i) {
        const SCase& c = aCases[i];
        SCOPED_TRACE(c.pszWhat);
        const SRestoreAndUpdate result = vctRuns[i].get();
        const CHostProcess::SResult& first = c.bRestoreFirst ? result.restore : result.update;
        const CHostProcess::SResult& second = c.bRestoreFirst ? result.update : result.restore;
        EXPECT_EQ(first.iExit, 0) << first.strErr;
        const std::string strWaiter = c.bRestoreFirst ? "the table-number update" : "a restore";
        EXPECT_NE(second.strErr.find("tarmex: waiting for the rules folder " + vctRules[i].string() + ", held by "), std::string::npos)
            << second.strErr;
        EXPECT_NE(second.strErr.find("(process "), std::string::npos) << second.strErr;
        EXPECT_NE(second.strErr.find("): " + std::string(c.pszHolder)), std::string::npos) << second.strErr;
        if (!c.bRefused) {
            EXPECT_EQ(second.iExit, 0) << second.strErr;
            continue;
        }
        EXPECT_EQ(second.iExit, 1) << second.strErr;
        EXPECT_NE(second.strErr.find("rules folder " + vctRules[i].string() + " is held by "), std::string::npos) << second.strErr;
        EXPECT_NE(second.strErr.find("for longer than 5 s (a run that hangs or was stopped?); " + strWaiter +
                                     " did not start and changed nothing"),
                  std::string::npos)
            << second.strErr;
        EXPECT_TRUE(UserRulesOf(vctRules[i]) == UserRulesOf(c.pathAlone)) << "the refused one changed the rules";
    }
}

// A commit across the two rules files takes effect when SQLite removes its super-journal. When that removal
// answers an error, the files say what happened: removed all the same (a reply lost on the way), both files
// hold the restore or the update, which therefore stands and is told as done (it was told "rolled back;
// nothing of it was kept" while both files held it, and an update no longer pending); not removed, both are
// rolled back, and that is told.
TEST(RulesMomentCommandTest, ACommitWhoseSuperJournalRemovalAnswersAnErrorIsToldAsWhatTheFilesHold)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathSource = CopyRules(folder, "source");
    ASSERT_EQ(RunHostProgram({"backup", (folder.Path() / "all.xml").string(), "--rules", pathSource.string(), "--settings",
                              pathSettings.string()},
                             folder.Path())
                  .iExit,
              0);
    // Rules that differ from the backup in both files, and that an update ports (a work-type row).
    auto changedRules = [&](const std::string& strName) {
        const fs::path pathRules = CopyRules(folder, strName);
        Change(pathRules / "PBZUser2.sqlite", "UPDATE WorkType2 SET TableNumber = TableNumber + 100");
        Change(pathRules / "pbzuser1.sqlite", "UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100");
        Change(pathRules / "PBZUser2.sqlite", "INSERT INTO WorkType12 (Macro, TableNumber) VALUES (100, 60)");
        return pathRules;
    };
    auto arguments = [&](const std::string& strCommand, const fs::path& pathRules) {
        std::vector<std::string> vct{strCommand};
        if (strCommand == "restore")
            vct.push_back((folder.Path() / "all.xml").string());
        for (const std::string& str : {std::string("--rules"), pathRules.string(), std::string("--answer"), std::string("yes"),
                                       std::string("--settings"), pathSettings.string()})
            vct.push_back(str);
        return vct;
    };
    for (const char* pszCommand : {"restore", "update-table-numbers"}) {
        // What the command makes of the rules when nothing fails.
        const fs::path pathAlone = changedRules(std::string(pszCommand) + "-alone");
        const std::vector<std::string> vctBefore = UserRulesOf(pathAlone);
        const SHostProgramRun alone = RunHostProgram(arguments(pszCommand, pathAlone), folder.Path());
        ASSERT_EQ(alone.iExit, 0) << alone.strErr;
        const std::vector<std::string> vctAfter = UserRulesOf(pathAlone);
        ASSERT_NE(vctBefore, vctAfter) << pszCommand << " changed nothing";
        for (const bool bRemoved : {true, false}) {
            SCOPED_TRACE(std::string(pszCommand) + (bRemoved ? ", super-journal removed" : ", super-journal not removed"));
            const fs::path pathRules = changedRules(std::string(pszCommand) + (bRemoved ? "-removed" : "-kept"));
            const SHostProgramRun run = RunHostProgram(
                arguments(pszCommand, pathRules), folder.Path(),
                ShimEnvironment({.strCall = "unlink", .strPath = "*.sqlite-mj*", .strAction = "fail:EIO", .lNth = 1, .bAfter = bRemoved, .strMark = ""}));
            if (bRemoved) {
                EXPECT_EQ(run.iExit, 0) << run.strErr;
                EXPECT_EQ(UserRulesOf(pathRules), vctAfter);
                EXPECT_EQ(run.strErr.find("rolled back"), std::string::npos) << run.strErr;
            } else {
                EXPECT_EQ(run.iExit, 1) << run.strErr;
                EXPECT_EQ(UserRulesOf(pathRules), vctBefore);
                EXPECT_NE(run.strErr.find("nothing of it was kept"), std::string::npos) << run.strErr;
            }
            if (std::string(pszCommand) == "update-table-numbers") {
                const SHostProgramRun again = RunHostProgram(arguments(pszCommand, pathRules), folder.Path());
                EXPECT_EQ(again.iExit, 0) << again.strErr;
                EXPECT_EQ(again.strOut.find("not pending") != std::string::npos, bRemoved) << again.strOut;
            }
        }
    }
}

// A restore with fabrication data writes the host master data file's new version before its databases
// commit and gives it the file's name right after. When that name cannot be taken, the databases already
// hold the restore: the run fails saying so, and that the host data file keeps its old fabrication data
// (it said only that the file could not be written, as if nothing of the restore were kept).
TEST(RulesMomentCommandTest, ARestoreWhoseHostDataFileCannotBeReplacedSaysTheDatabasesHoldIt)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathHostData = folder.Path() / "HostData.json";
    fs::copy_file(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json", pathHostData);
    const fs::path pathRules = CopyRules(folder, "rules");
    const std::vector<std::string> vctOn = {"--rules", pathRules.string(), "--settings", pathSettings.string(), "--host-data",
                                            pathHostData.string()};
    std::vector<std::string> vctBackup = {"backup", (folder.Path() / "all.xml").string()};
    vctBackup.insert(vctBackup.end(), vctOn.begin(), vctOn.end());
    ASSERT_EQ(RunHostProgram(vctBackup, folder.Path()).iExit, 0);
    // Rules and fabrication data that differ from the backup.
    Change(pathRules / "pbzuser1.sqlite", "UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100");
    const std::string strHostData = ReadBytes(pathHostData);
    const std::string strChanged = "\"maxFixingDistance\": 700";
    ASSERT_NE(strHostData.find(strChanged), std::string::npos);
    std::string strOldHostData = strHostData;
    strOldHostData.replace(strOldHostData.find(strChanged), strChanged.size(), "\"maxFixingDistance\": 750");
    std::ofstream(pathHostData, std::ios::binary) << strOldHostData;
    const std::vector<std::string> vctRulesBefore = UserRulesOf(pathRules);

    std::vector<std::string> vctRestore = {"restore", (folder.Path() / "all.xml").string(), "--answer", "yes"};
    vctRestore.insert(vctRestore.end(), vctOn.begin(), vctOn.end());
    const SHostProgramRun run = RunHostProgram(
        vctRestore, folder.Path(),
        ShimEnvironment({.strCall = "rename", .strPath = "*/HostData.json", .strAction = "fail:EIO", .lNth = 1, .bAfter = false, .strMark = ""}));
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("The rules databases hold the restore"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("keeps its old ones"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("nothing of it was kept"), std::string::npos) << run.strErr;
    // The cause in the sentence's own words: the file and the system's reason, no name of a kind of fault.
    EXPECT_EQ(run.strErr.find("_EXCEPTION::"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("keeps its old ones: " + pathHostData.string()), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("Input/output error"), std::string::npos) << run.strErr;
    EXPECT_NE(UserRulesOf(pathRules), vctRulesBefore);
    EXPECT_EQ(ReadBytes(pathHostData), strOldHostData);

    // Restored again, the host data file takes the fabrication data too.
    const SHostProgramRun again = RunHostProgram(vctRestore, folder.Path());
    EXPECT_EQ(again.iExit, 0) << again.strErr;
    const nlohmann::json restored = nlohmann::json::parse(ReadBytes(pathHostData));
    EXPECT_EQ(restored.at("fabricationData").at(0).at("fixing").at("maxFixingDistance"), 700) << restored.dump();
}

// Rules that a database tool left in write-ahead mode, either file of a restore or both: the restore's commit
// across the files failed with "database is locked", as the program's own connection to a file kept SQLite from
// leaving that mode. Each restores what a restore into the same rules in rollback mode restores.
TEST(RulesMomentCommandTest, ARestoreIntoRulesInWriteAheadModeRestoresThem)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathSource = CopyRules(folder, "source");
    ASSERT_EQ(CHostProcess("backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathSource) + strSettings).Wait().iExit, 0);
    // Rules to restore into: both files changed since the backup.
    auto changedRules = [&](const std::string& strName) {
        const fs::path pathRules = CopyRules(folder, strName);
        Change(pathRules / "pbzuser1.sqlite", "UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 100");
        Change(pathRules / "PBZUser2.sqlite", "UPDATE WorkType2 SET TableNumber = TableNumber + 100");
        return pathRules;
    };
    auto restore = [&](const fs::path& pathRules) {
        return CHostProcess("restore " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathRules) + " --answer yes" + strSettings)
            .Wait();
    };
    const fs::path pathInRollbackMode = changedRules("rollback");
    const CHostProcess::SResult reference = restore(pathInRollbackMode);
    ASSERT_EQ(reference.iExit, 0) << reference.strErr;
    const std::vector<std::string> vctRestored = UserRulesOf(pathInRollbackMode);
    ASSERT_NE(vctRestored, UserRulesOf(changedRules("unrestored")));

    struct SCase
    {
        const char* pszWhat;
        std::vector<const char*> vctInLog;
    };
    const SCase aCases[] = {
        {"pbzuser1 in write-ahead mode", {"pbzuser1.sqlite"}},
        {"PBZUser2 in write-ahead mode", {"PBZUser2.sqlite"}},
        {"both in write-ahead mode", {"pbzuser1.sqlite", "PBZUser2.sqlite"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const fs::path pathRules = changedRules("wal");
        for (const char* pszFile : c.vctInLog)
            Change(pathRules / pszFile, "PRAGMA journal_mode = WAL");
        const CHostProcess::SResult restored = restore(pathRules);
        EXPECT_EQ(restored.iExit, 0) << restored.strErr;
        EXPECT_EQ(UserRulesOf(pathRules), vctRestored);
        // The mode the restore took each file out of is told, once.
        for (const char* pszFile : c.vctInLog)
            EXPECT_EQ(Occurrences(restored.strErr, "note: " + (pathRules / pszFile).string() + " was in write-ahead mode (\"wal\"); it is now in "
                                                                                               "rollback-journal mode"),
                      1u)
                << restored.strErr;
    }
}

// A database tool's idle connection to a rules file in write-ahead mode keeps the file in that mode, which a
// restore must leave to commit the rules files as one. The restore ended at once in SQLite's words ("database is
// locked" and the PRAGMA), ignoring --wait, the holder unnamed. Now it waits within --wait as for every held
// file and goes on once the tool lets go; past the bound it refuses naming the file, its mode and the program,
// and changes nothing.
TEST(RulesMomentCommandTest, ARestoreIntoRulesADatabaseToolHoldsInWriteAheadModeWaitsAndNamesTheTool)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathSource = CopyRules(folder, "source");
    ASSERT_EQ(CHostProcess("backup " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathSource) + strSettings).Wait().iExit, 0);
    const auto restore = [&](const fs::path& pathRules, const char* pszWait) {
        return std::make_unique<CHostProcess>("restore " + Quoted(folder.Path() / "all.xml") + " --rules " + Quoted(pathRules) +
                                              " --answer yes --wait " + pszWait + strSettings);
    };
    for (const bool bLetGo : {false, true}) {
        SCOPED_TRACE(bLetGo ? "the tool lets go once the restore waits for it" : "the tool keeps it past --wait 0");
        const fs::path pathRules = CopyRules(folder, bLetGo ? "let-go" : "kept");
        const fs::path pathFile = pathRules / "PBZUser2.sqlite";
        Change(pathFile, "UPDATE WorkType2 SET TableNumber = TableNumber + 100");
        Change(pathFile, "PRAGMA journal_mode = WAL");
        const std::vector<std::string> vctBefore = UserRulesOf(pathRules);
        auto pTool = std::make_unique<CRulesDatabaseTool>(pathFile);
        ASSERT_EQ(pTool->Run("SELECT count(*) FROM sqlite_master"), SQLITE_OK);
        // A --wait generous enough for any machine: the tool lets go once the restore has said that it waits.
        const std::unique_ptr<CHostProcess> pRestore = restore(pathRules, bLetGo ? "300" : "0");
        if (bLetGo) {
            EXPECT_TRUE(pRestore->WaitForStderr("waiting for the rules file " + pathFile.string(), std::chrono::seconds(300)));
            pTool.reset();
        }
        const CHostProcess::SResult run = pRestore->Wait();
        pTool.reset();
        for (const char* pszRaw : {"database is locked", "Statement:", "PRAGMA \"main\""})
            EXPECT_EQ(run.strErr.find(pszRaw), std::string::npos) << pszRaw << "\n" << run.strErr;
        if (bLetGo) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_NE(run.strErr.find("waiting for the rules file " + pathFile.string() + " (in write-ahead mode, \"wal\", which a commit across the rules files must "
                                                                              "leave), held by process " + std::to_string(::getpid())), std::string::npos)
                << run.strErr;
            EXPECT_NE(UserRulesOf(pathRules), vctBefore);
        } else {
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            // The files of the commit stand in the sentence that needs them, not on a bare line of their own.
            EXPECT_NE(run.strErr.find("The rules file " + pathFile.string() + " is in write-ahead mode (\"wal\"), which the commit across "
                                      "the rules files pbzuser1 and PBZUser2 must take it out of, and another program holds it open: "),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(run.strErr.find("\n  Transaction on"), std::string::npos) << run.strErr;
            EXPECT_NE(run.strErr.find("process " + std::to_string(::getpid()) + " (\"test_host\")"), std::string::npos) << run.strErr;
            EXPECT_EQ(UserRulesOf(pathRules), vctBefore);
        }
    }
}

// A job loads the host master data before it takes its moment of the rules (the project needs them), and a
// restore brings both. A job stopped after it made its output folder, a restore that rewrites a rules row and
// the fabrication data committing meanwhile: the job made a file of neither state (the restored row with the
// old fixing spacing). Now its file is the one a job on the restored state makes, also where the restore was
// killed after its commit, before its fabrication data took their place (the file unchanged, the rules not).
TEST(RulesMomentCommandTest, AJobStoppedWhileARestoreCommitsMakesTheFileOfOneState)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = CopyRules(folder, "rules");
    const fs::path pathHostData = folder.Path() / "HostData.json";
    const std::string strDemoHostData = ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json");
    const std::string strSpacing = "\"maxFixingDistance\": 700";
    ASSERT_NE(strDemoHostData.find(strSpacing), std::string::npos);
    std::string strRestoredHostData = strDemoHostData;
    strRestoredHostData.replace(strRestoredHostData.find(strSpacing), strSpacing.size(), "\"maxFixingDistance\": 200");
    std::ofstream(pathHostData, std::ios::binary) << strRestoredHostData;
    const std::vector<std::string> vctOn = {"--rules", pathRules.string(), "--settings", pathSettings.string(), "--host-data",
                                            pathHostData.string()};
    const auto args = [&](std::vector<std::string> vct) {
        vct.insert(vct.end(), vctOn.begin(), vctOn.end());
        return vct;
    };
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    // The one job file a job into out makes.
    const auto jobFileIn = [](const fs::path& out) {
        for (const fs::directory_entry& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".pbz")
                return ReadBytes(entry.path());
        return std::string();
    };
    const auto jobOf = [&](const std::string& strOut) {
        const SHostProgramRun run = RunHostProgram(args({"job", pathDemo.string(), "--answer", "no", "--out", (folder.Path() / strOut).string()}),
                                                   folder.Path());
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        return jobFileIn(folder.Path() / strOut);
    };
    const std::string strRestored = jobOf("restored");
    ASSERT_EQ(RunHostProgram(args({"backup", (folder.Path() / "all.xml").string()}), folder.Path()).iExit, 0);
    // The state before the restore: a workgroup row and the fixing spacing of the fabrication data changed.
    Change(pathRules / "pbzuser1.sqlite", "UPDATE Workgroups SET Masse = 'M,1000,250,80' WHERE GroupNumber = 1 AND LineNumber = 1");
    std::ofstream(pathHostData, std::ios::binary | std::ios::trunc) << strDemoHostData;
    const std::string strBefore = jobOf("before");
    ASSERT_NE(strBefore, strRestored) << "the two states make the same job file";

    for (const bool bKilled : {false, true}) {
        SCOPED_TRACE(bKilled ? "the restore killed after its commit" : "the restore whole");
        if (bKilled) {
            Change(pathRules / "pbzuser1.sqlite", "UPDATE Workgroups SET Masse = 'M,1000,250,80' WHERE GroupNumber = 1 AND LineNumber = 1");
            std::ofstream(pathHostData, std::ios::binary | std::ios::trunc) << strDemoHostData;
        }
        const std::string strCase = bKilled ? "killed" : "whole";
        const fs::path pathReached = folder.Path() / ("reached-" + strCase);
        const fs::path pathGo = folder.Path() / ("go-" + strCase);
        const fs::path pathOut = folder.Path() / ("stopped-" + strCase);
        auto stopped = std::async(std::launch::async, [&] {
            return RunHostProgram(args({"job", pathDemo.string(), "--answer", "no", "--out", pathOut.string()}), folder.Path(),
                                  ShimEnvironment({.strCall = "mkdir", .strPath = "*/stopped-*", .strAction = "wait:" + pathGo.string(), .lNth = 1,
                                                   .bAfter = true, .strMark = pathReached.string()}));
        });
        for (int i = 0; i < 24000 && !fs::exists(pathReached); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool bReached = fs::exists(pathReached);
        const SHostProgramRun restore =
            RunHostProgram(args({"restore", (folder.Path() / "all.xml").string(), "--answer", "yes"}), folder.Path(),
                           bKilled ? ShimEnvironment({.strCall = "rename", .strPath = "*/HostData.json", .strAction = "kill", .lNth = 1, .bAfter = false,
                                                      .strMark = ""})
                                   : std::vector<std::string>());
        std::ofstream(pathGo).flush();
        const SHostProgramRun job = stopped.get();
        ASSERT_TRUE(bReached) << "the job never stood after making its output folder: " << job.strErr;
        if (bKilled) {
            ASSERT_EQ(restore.iExit, -1) << restore.strErr;
        } else {
            ASSERT_EQ(restore.iExit, 0) << restore.strErr;
        }
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_EQ(jobFileIn(pathOut), strRestored) << job.strErr;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathHostData)).at("fabricationData").at(0).at("fixing").at("maxFixingDistance"), 200);
    }
}

// Rules a database tool left in write-ahead mode, in a folder only their owner may write: a user who may only
// read them had the job end in SQLite's words ("attempt to write a readonly database") and a statement, as such a
// file is read through an index its reader must make beside it. Now that user is told plainly that the rules are
// in write-ahead mode and what ends it; once it is ended, the same job runs.
TEST(RulesMomentCommandTest, AJobOfAUserWhoMayOnlyReadRulesInWriteAheadModeIsToldWhatToDo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to run the job as a user who may only read the rules";
    const CTemporaryFolder shared; // the administrator's: the rules are only read by others
    const fs::path pathRules = CopyRules(shared, "rules");
    const fs::path pathFile = pathRules / "PBZ.sqlite";
    Change(pathFile, "PRAGMA journal_mode = WAL");
    CTemporaryFolder own;
    const fs::path pathSettings = own.Write("settings.json", std::string("{}"));
    const std::vector<std::string> vctJob = {"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--answer",
                                             "no", "--out", (own.Path() / "out").string(), "--rules", pathRules.string(), "--settings",
                                             pathSettings.string()};
    const SHostProgramRun refused = RunHostProgramAsNobody(vctJob, own.Path());
    EXPECT_EQ(refused.iExit, 1) << refused.strErr;
    EXPECT_EQ(refused.strErr.find("attempt to write a readonly database"), std::string::npos) << refused.strErr;
    EXPECT_EQ(refused.strErr.find("Statement:"), std::string::npos) << refused.strErr;
    EXPECT_EQ(Occurrences(refused.strErr, "Database \"PBZ\" (" + pathFile.string() + "): the file is in write-ahead mode (\"wal\")"), 1u)
        << refused.strErr;
    EXPECT_NE(refused.strErr.find("sqlite3 " + pathFile.string() + " \"PRAGMA journal_mode = DELETE\""), std::string::npos) << refused.strErr;

    Change(pathFile, "PRAGMA journal_mode = DELETE");
    const SHostProgramRun run = RunHostProgramAsNobody(vctJob, own.Path());
    EXPECT_EQ(run.iExit, 0) << run.strErr;
}
