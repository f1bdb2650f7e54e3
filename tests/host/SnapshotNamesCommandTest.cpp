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
#include <fstream>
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

    // A lock file at rest is empty, which a write cut back to nothing would leave as it was: each holds the text a
    // killed holder leaves in it, so that any byte a run writes into it shows.
    for (const std::string& strLock : setLocks) {
        ASSERT_EQ(ReadBytes(pathRules / "locks" / strLock), "") << strLock;
        std::ofstream(pathRules / "locks" / strLock, std::ios::binary) << "4711 a run killed long ago\n";
    }
    ASSERT_EQ(std::system(("cp -al '" + pathRules.string() + "' '" + pathSnapshot.string() + "'").c_str()), 0);
    std::map<std::string, std::string> mapSnapshotLocks;
    for (const std::string& strLock : setLocks) {
        ASSERT_EQ(NamesOf(pathRules / "locks" / strLock), 2u) << strLock;
        mapSnapshotLocks[strLock] = ReadBytes(pathSnapshot / "locks" / strLock);
        ASSERT_FALSE(mapSnapshotLocks[strLock].empty()) << strLock;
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
    // The question is asked on stderr, where the note stands: before it there.
    const size_t nQuestion = restore.strErr.find("Overwrite rows that already exist?");
    ASSERT_NE(nQuestion, std::string::npos) << restore.strErr;
    EXPECT_LT(nNote, nQuestion) << restore.strErr;
    // Nothing of the run was written into the snapshot's lock files.
    for (const auto& [strLock, strBytes] : mapSnapshotLocks)
        EXPECT_EQ(ReadBytes(pathSnapshot / "locks" / strLock), strBytes) << strLock;
}

// The settings file has a second name in a hard-linked snapshot too. A numbered job saves the number it took in
// place, through every name, so the snapshot's copy takes it as well: said once, before the save, with the way that
// keeps the snapshot's text. A settings file of one name is replaced whole and says nothing of it.
TEST(SnapshotNamesCommandTest, ANumberedJobSaysItSavesTheSettingsThroughTheSnapshotsNameToo)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathProject = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 3}}})";
    for (bool bSnapshot : {false, true}) {
        SCOPED_TRACE(bSnapshot ? "a snapshot's second name" : "one name");
        const std::string strCase = bSnapshot ? "snapped" : "single";
        fs::create_directories(folder.Path() / strCase);
        const fs::path pathSettings = folder.Write(strCase + "/settings.json", strSettings);
        const fs::path pathSnapshot = folder.Path() / (strCase + "-snapshot") / "settings.json";
        if (bSnapshot) {
            fs::create_directories(pathSnapshot.parent_path());
            fs::create_hard_link(pathSettings, pathSnapshot);
        }
        const SHostProgramRun run = RunHostProgram({"job", pathProject.string(), "--out", (folder.Path() / (strCase + "-out")).string(),
                                                    "--answer", "no", "--rules", pathRules.string(), "--settings", pathSettings.string()},
                                                   folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathSettings)).at("Company").at("Pbz").at("LastJobNr"), 4) << ReadBytes(pathSettings);
        const std::string strNote = "tarmex: note: settings file " + pathSettings.string() + " is one file of 2 names";
        if (!bSnapshot) {
            EXPECT_EQ(run.strErr.find("note: settings file "), std::string::npos) << run.strErr;
            continue;
        }
        const size_t nNote = run.strErr.find(strNote);
        ASSERT_NE(nNote, std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(strNote, nNote + 1), std::string::npos) << "said more than once: " << run.strErr;
        EXPECT_NE(run.strErr.find("it is rewritten in place, so its other names, a snapshot's copy too, take what this run saves "
                                  "into it (a job's number \"LastJobNr\", the last job file \"LastJobName\" and its folder); to "
                                  "keep the old text under them, give this name a copy of its own first, while no run uses it: cp -p '" +
                                  pathSettings.string() + "' '" + pathSettings.string() + ".new' && mv '" + pathSettings.string() +
                                  ".new' '" + pathSettings.string() + "'"),
                  std::string::npos)
            << run.strErr;
        // As said: the snapshot's name shows what the run saved.
        EXPECT_EQ(ReadBytes(pathSnapshot), ReadBytes(pathSettings));
    }
}
