// A hard-linked snapshot of the shared drive (`cp -al`, as snapshot tools make every night) gives every file of the
// rules folder a second name. A lock file holds no data: its second name keeps no restore from the rules, and nothing
// of the run is written into it. The rules files themselves are written in place by a restore, into the snapshot's
// copy too: said before the user is asked.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

nlink_t NamesOf(const fs::path& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_nlink : 0;
}

} // namespace

TEST(SnapshotNamesCommandTest, ARestoreAfterAHardLinkedSnapshotOfTheRulesIsTakenAndSaysWhatItDoesToTheSnapshot)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "share" / "rules";
    const fs::path pathSnapshot = folder.Path() / "snapshot";
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackup = folder.Path() / "rules.xml";
    fs::create_directories(pathRules.parent_path());
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const std::vector<std::string> vctCommon = {"--rules", pathRules.string(), "--settings", pathSettings.string(), "--answer", "yes"};
    auto run = [&](std::vector<std::string> vctArguments) {
        vctArguments.insert(vctArguments.end(), vctCommon.begin(), vctCommon.end());
        return RunHostProgram(vctArguments, folder.Path());
    };
    ASSERT_EQ(run({"backup", pathBackup.string()}).iExit, 0);
    // A first restore leaves the lock folder's files, as every shared rules folder has them.
    const SHostProgramRun first = run({"restore", pathBackup.string()});
    ASSERT_EQ(first.iExit, 0) << first.strErr;
    const std::set<std::string> setLocks = FolderEntryNames(pathRules / "locks");
    ASSERT_FALSE(setLocks.empty());

    ASSERT_EQ(std::system(("cp -al '" + pathRules.string() + "' '" + pathSnapshot.string() + "'").c_str()), 0);
    std::map<std::string, std::string> mapSnapshotLocks;
    for (const std::string& strLock : setLocks) {
        ASSERT_EQ(NamesOf(pathRules / "locks" / strLock), 2u) << strLock;
        mapSnapshotLocks[strLock] = ReadBytes(pathSnapshot / "locks" / strLock);
    }
    const SHostProgramRun restore = run({"restore", pathBackup.string()});
    EXPECT_EQ(restore.iExit, 0) << restore.strErr;
    EXPECT_EQ(restore.strErr.find("is no lock file of this program"), std::string::npos) << restore.strErr;
    EXPECT_NE(restore.strErr.find("note: lock file " + (pathRules / "locks").string() + "/"), std::string::npos) << restore.strErr;
    EXPECT_NE(restore.strErr.find(" is one file of 2 names (a hard link, as a snapshot made by `cp -al` gives every file): a lock "
                                  "file holds no data"),
              std::string::npos)
        << restore.strErr;
    // Said before the question, with the way that keeps the snapshot's rules.
    const std::string strRulesFile = (pathRules / "pbzuser1.sqlite").string();
    const size_t nNote = restore.strErr.find("note: the rules file " + strRulesFile + " is one file of 2 names");
    EXPECT_NE(nNote, std::string::npos) << restore.strErr;
    EXPECT_NE(restore.strErr.find("cp -p '" + strRulesFile + "' '" + strRulesFile + ".new' && mv '" + strRulesFile + ".new' '" +
                                  strRulesFile + "'"),
              std::string::npos)
        << restore.strErr;
    EXPECT_LT(nNote, (restore.strOut + restore.strErr).find("Overwrite rows")) << restore.strErr;
    // Nothing of the run was written into the snapshot's lock files.
    for (const auto& [strLock, strBytes] : mapSnapshotLocks)
        EXPECT_EQ(ReadBytes(pathSnapshot / "locks" / strLock), strBytes) << strLock;
}
