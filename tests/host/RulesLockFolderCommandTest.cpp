// The rules' lock folder ("locks" beside the rules files) is shared by every user of the rules, so
// nothing in it is followed: a link planted there as a lock file, or a second name (hard link) of
// another file, makes a restore or a table-number update refuse by name, and the file it points to stays
// as it was; a "locks" that is itself a link is refused by name and nothing is made where it points.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path CopyLockRules(const CTemporaryFolder& folder, const std::string& strName)
{
    const fs::path pathRules = folder.Path() / strName;
    fs::remove_all(pathRules);
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return pathRules;
}

// A complete backup of the bundled rules, for the restores to read.
fs::path BackupOfTheBundledRules(CTemporaryFolder& folder, const fs::path& pathSettings)
{
    const fs::path pathBackup = folder.Path() / "backup.xml";
    const SHostProgramRun run = RunHostProgram(
        {"backup", pathBackup.string(), "--rules", CopyLockRules(folder, "source").string(), "--settings", pathSettings.string()},
        folder.Path());
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    return pathBackup;
}

// A command that changes the rules, on the rules folder given.
struct SRulesChange
{
    const char* pszName;
    std::vector<std::string> (*fnArguments)(const fs::path& pathRules, const fs::path& pathBackup);
};

const SRulesChange s_aChanges[] = {
    {"restore",
     [](const fs::path& pathRules, const fs::path& pathBackup) {
         return std::vector<std::string>{"restore", pathBackup.string(), "--rules", pathRules.string(), "--answer", "yes"};
     }},
    {"update-table-numbers",
     [](const fs::path& pathRules, const fs::path&) {
         return std::vector<std::string>{"update-table-numbers", "--rules", pathRules.string(), "--answer", "yes"};
     }},
};

} // namespace

// Every lock file a restore or an update opens, planted as a link (to another user's file, and to a
// name where no file is) or as a FIFO: the run is refused naming the lock file before it asks anything; planted
// as a hard link of another user's file, it is locked as it is. No file the plant points to is made, emptied or
// written: the link is never opened with create.
TEST(RulesLockFolderCommandTest, APlantedLockFileChangesNoFileItPointsTo)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackup = BackupOfTheBundledRules(folder, pathSettings);
    const std::string strVictim = "another user's text\n";
    enum class EPlant { eLink, eLinkToNothing, eHardLink, eFifo };
    for (const SRulesChange& change : s_aChanges) {
        // The lock files this command makes, as a run on clean rules leaves them.
        const fs::path pathClean = CopyLockRules(folder, "clean");
        const SHostProgramRun clean =
            RunHostProgram(change.fnArguments(pathClean, pathBackup), folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()});
        ASSERT_EQ(clean.iExit, 0) << clean.strErr;
        const std::set<std::string> setLocks = FolderEntryNames(pathClean / "locks");
        ASSERT_FALSE(setLocks.empty());
        for (const std::string& strLock : setLocks) {
            for (const EPlant ePlant : {EPlant::eLink, EPlant::eLinkToNothing, EPlant::eHardLink, EPlant::eFifo}) {
                SCOPED_TRACE(std::string(change.pszName) + ", " + strLock + ", plant " + std::to_string(static_cast<int>(ePlant)));
                const fs::path pathRules = CopyLockRules(folder, "rules");
                fs::create_directories(pathRules / "locks");
                fs::remove_all(folder.Path() / "victim");
                fs::create_directories(folder.Path() / "victim");
                const fs::path pathVictim = folder.Write("victim/precious.txt", strVictim);
                const fs::path pathNothing = folder.Path() / "victim" / "nothing.txt";
                const fs::path pathLock = pathRules / "locks" / strLock;
                if (ePlant == EPlant::eHardLink)
                    fs::create_hard_link(pathVictim, pathLock);
                else if (ePlant == EPlant::eFifo)
                    ASSERT_EQ(::mkfifo(pathLock.c_str(), 0666), 0);
                else
                    fs::create_symlink(ePlant == EPlant::eLink ? pathVictim : pathNothing, pathLock);
                const SHostProgramRun run =
                    RunHostProgram(change.fnArguments(pathRules, pathBackup), folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()});
                EXPECT_EQ(ReadBytes(pathVictim), strVictim);
                EXPECT_FALSE(fs::exists(pathNothing));
                if (ePlant == EPlant::eHardLink) {
                    // A second name is a snapshot's as much as a plant: the lock is taken as it is, said once, and
                    // nothing is written into the file.
                    EXPECT_EQ(run.iExit, 0) << run.strErr;
                    EXPECT_NE(run.strErr.find("note: lock file " + pathLock.string() + " is one file of 2 names"), std::string::npos)
                        << run.strErr;
                    continue;
                }
                EXPECT_EQ(run.iExit, 1) << run.strErr;
                EXPECT_NE(run.strErr.find("lock file " + pathLock.string() + " is no lock file of this program"), std::string::npos)
                    << run.strErr;
                EXPECT_EQ((run.strOut + run.strErr).find("Overwrite rows"), std::string::npos) << "asked before the refusal";
                EXPECT_EQ((run.strOut + run.strErr).find("Soll das Update"), std::string::npos) << "asked before the refusal";
                EXPECT_FALSE(fs::exists(pathNothing));
            }
        }
    }
}

// A "locks" folder that is a link sent every lock file to the folder it named; it is refused by name,
// and nothing is made there.
TEST(RulesLockFolderCommandTest, ALocksFolderThatIsALinkIsRefusedByName)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackup = BackupOfTheBundledRules(folder, pathSettings);
    for (const SRulesChange& change : s_aChanges) {
        SCOPED_TRACE(change.pszName);
        const fs::path pathRules = CopyLockRules(folder, "rules");
        fs::remove_all(folder.Path() / "elsewhere");
        fs::create_directories(folder.Path() / "elsewhere");
        fs::create_directory_symlink(folder.Path() / "elsewhere", pathRules / "locks");
        const SHostProgramRun run =
            RunHostProgram(change.fnArguments(pathRules, pathBackup), folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("lock folder " + (pathRules / "locks").string() + " is a symbolic link, which is not followed"),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(FolderEntryNames(folder.Path() / "elsewhere"), std::set<std::string>());
    }
}

// A rules folder on a file system mounted read-only, without its "locks" folder: the restore and the
// update are refused naming the lock folder and the true cause of its making, not the look that came
// after it ("No such file or directory"). A database this user may not open names the system's cause.
TEST(RulesLockFolderCommandTest, ALockFolderThatCannotBeMadeAndADatabaseThatMayNotBeOpenedNameTheirCause)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackup = BackupOfTheBundledRules(folder, pathSettings);
    const fs::path pathSource = CopyLockRules(folder, "source-ro");
    const fs::path pathRules = folder.Path() / "rules-ro";
    fs::create_directories(pathRules);
    const CTestMount readOnly("--bind -o ro " + Quoted(pathSource), pathRules);
    if (!readOnly.Mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    for (const SRulesChange& change : s_aChanges) {
        SCOPED_TRACE(change.pszName);
        const SHostProgramRun run =
            RunHostProgram(change.fnArguments(pathRules, pathBackup), folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("lock folder " + (pathRules / "locks").string() + " cannot be made: Read-only file system"),
                  std::string::npos)
            << run.strErr;
    }

    if (::geteuid() != 0)
        return; // only the administrator can run the program as another user
    const fs::path pathShut = CopyLockRules(folder, "rules-shut");
    const fs::path pathDemo = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const SHostProgramRun run = RunHostProgramAsNobody(
        {"job", pathDemo.string(), "--rules", pathShut.string(), "--settings", pathSettings.string(), "--out",
         (folder.Path() / "out").string(), "--answer", "no"},
        folder.Path(), [&] { fs::permissions(pathShut / "PBZ.sqlite", fs::perms::none); });
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("cannot open \"" + (pathShut / "PBZ.sqlite").string() + "\": unable to open database file "
                              "(Permission denied)"),
              std::string::npos)
        << run.strErr;
}
