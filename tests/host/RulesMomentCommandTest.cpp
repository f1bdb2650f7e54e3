// The rules files as other programs meet them: a backup taken while a restore runs holds the rules of one
// moment, before or after the restore; a table-number update refused because another program reads a
// file keeps nothing; a restore refused the same way names the file that is read, once.

#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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

// A connection of another program to a rules file.
class COtherProgram
{
public:
    explicit COtherProgram(const fs::path& file) { sqlite3_open_v2(file.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr); }
    ~COtherProgram() { sqlite3_close_v2(m_pDb); }
    COtherProgram(const COtherProgram&) = delete;
    COtherProgram& operator=(const COtherProgram&) = delete;
    int Run(const char* pszSQL) { return sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_pDb = nullptr;
};

void Change(const fs::path& file, const char* pszSQL)
{
    COtherProgram program(file);
    ASSERT_EQ(program.Run(pszSQL), SQLITE_OK) << pszSQL;
}

size_t Occurrences(const std::string& strText, const std::string& strPart)
{
    size_t nCount = 0;
    for (size_t n = strText.find(strPart); n != std::string::npos; n = strText.find(strPart, n + 1))
        ++nCount;
    return nCount;
}

} // namespace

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

    COtherProgram updateReader(pathUpdate / "pbzuser1.sqlite");
    ASSERT_EQ(updateReader.Run("BEGIN; SELECT COUNT(*) FROM Customization"), SQLITE_OK);
    COtherProgram restoreReader(pathRestore / "PBZUser2.sqlite");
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
        EXPECT_EQ(Occurrences(c.result.strErr, (c.pathRules / (c.strBusy + ".sqlite")).string()), 1u) << c.result.strErr;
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
