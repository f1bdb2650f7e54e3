// A backup killed while it puts its file in place leaves its temporary file beside the target; the next
// backup into that folder removes it, as a job removes what its killed runs left. The kill comes from the
// fault shim preloaded into the program.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "afx/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The names in the backup's folder but its lock file, which every run that locked the folder leaves.
std::set<std::string> BackupFolderEntries(const fs::path& pathFolder) { return FolderEntryNames(pathFolder); }

} // namespace

// The killed backup's temporary file is gone after the next backup, whether that one writes the same
// name or another backup file of the folder; the temporary file of a backup that still runs (this
// process stands in for it) stays, and the backup that was in place before the kill is whole until the
// next one replaces it.
TEST(BackupKillCommandTest, AKilledBackupsTemporaryFileIsRemovedByTheNextBackup)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszNext; // the file of the next backup
    };
    const SCase aCases[] = {{"the same file", "rules.xml"}, {"another backup file of the folder", "monday.xml"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathRules = folder.Path() / "rules";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const fs::path pathBackups = folder.Path() / "backups";
        fs::create_directories(pathBackups);
        auto backupArguments = [&](const std::string& strName) {
            return std::vector<std::string>{"backup", (pathBackups / strName).string(), "--rules", pathRules.string(), "--settings",
                                            pathSettings.string(), "--answer", "yes"};
        };
        const SHostProgramRun first = RunHostProgram(backupArguments("rules.xml"), folder.Path());
        ASSERT_EQ(first.iExit, 0) << first.strErr;
        const std::string strWhole = ReadBytes(pathBackups / "rules.xml");
        const std::string strRunning = "other.xml.tmp-" + CAtomicFile::RunMark() + "-0123456789ab";
        std::ofstream(pathBackups / strRunning) << "a running backup's";

        // Killed as its complete file is about to take the name.
        const SHostProgramRun killed = RunHostProgram(backupArguments("rules.xml"), folder.Path(),
                                                      ShimEnvironment({.strCall = "renameat2", .strPath = "*/rules.xml", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        const std::set<std::string> setAfterKill = BackupFolderEntries(pathBackups);
        ASSERT_GT(setAfterKill.size(), 2u) << "the kill left no temporary file";
        EXPECT_EQ(ReadBytes(pathBackups / "rules.xml"), strWhole);

        const SHostProgramRun next = RunHostProgram(backupArguments(c.pszNext), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(BackupFolderEntries(pathBackups), (std::set<std::string>{strRunning, "rules.xml", c.pszNext}));
        EXPECT_EQ(ReadBytes(pathBackups / c.pszNext).substr(0, 5), "<?xml");
        if (std::string(c.pszNext) != "rules.xml") {
            EXPECT_EQ(ReadBytes(pathBackups / "rules.xml"), strWhole);
        }
    }
}
