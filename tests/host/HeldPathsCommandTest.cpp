// Every path a run reads as its own or writes (the rules folder, an output folder and its parents, the host
// master data, a backup file, a filter's target) is walked from its first name and held: a link on the way is
// followed only where its maker may write what it leads to, in a group folder as in a sticky one, nothing is
// made before the path was judged, and what was judged is what the run then uses. The administrator's runs
// beside a member of the workshop's group, who may change the group folder they run through.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "RulesWorkshop.h"
#include "support/TestWorkgroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <map>
#include <stdio.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path HeldPathsDemo(const char* pszName) { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / pszName; }

// A workshop's group folder (2775, root's and the group's) beside a private folder of root's (0700), and links
// a member puts in the group folder.
struct SGroupFolder
{
    STestWorkgroup workgroup;
    CTemporaryFolder folder;
    fs::path pathShared = folder.Path() / "shared";
    fs::path pathPrivate = folder.Path() / "private";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));

    explicit SGroupFolder(const STestWorkgroup& group) : workgroup(group)
    {
        fs::create_directories(pathShared);
        fs::create_directories(pathPrivate);
        EXPECT_EQ(::chown(pathShared.c_str(), 0, workgroup.gidGroup), 0);
        EXPECT_EQ(::chmod(pathShared.c_str(), 02775), 0);
        EXPECT_EQ(::chmod(pathPrivate.c_str(), 0700), 0);
    }

    // The member's link strName in the group folder to target.
    fs::path MemberLink(const std::string& strName, const fs::path& target) const
    {
        const fs::path pathLink = pathShared / strName;
        fs::create_directory_symlink(target, pathLink);
        EXPECT_EQ(::lchown(pathLink.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
        return pathLink;
    }
};

bool HeldPathsWorkgroup(STestWorkgroup& workgroup, std::string& strWhy)
{
    if (::geteuid() != 0) {
        strWhy = "needs the administrator, whose runs beside another user's links are the point";
        return false;
    }
    return TestWorkgroup(workgroup, strWhy);
}

// The names and bytes of the files of a folder, its subfolders by name.
std::map<std::string, std::string> HeldPathsContents(const fs::path& folder)
{
    std::map<std::string, std::string> mapFiles;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        mapFiles[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : std::string("/");
    return mapFiles;
}

} // namespace

// A member's link in the group folder to a folder of root's, named as any path root's run reads as its own or
// writes: refused by its name, nothing read, made or written where it leads (the rules' lock folder and lock
// files included), and root's files there as they were. The same link to a folder the group may write is
// followed, as a workshop's links are used every day.
TEST(HeldPathsCommandTest, AMembersLinkToAFolderOfRootsLeadsNoRunThere)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!HeldPathsWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SGroupFolder group(workgroup);
    const fs::path pathRules = group.folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathRulesOfRoot = group.pathPrivate / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRulesOfRoot, fs::copy_options::recursive);
    fs::remove_all(pathRulesOfRoot / "locks");
    const fs::path pathBackup = group.folder.Path() / "rules.xml";
    const std::vector<std::string> vctOn = {"--rules", pathRules.string(), "--settings", group.pathSettings.string()};
    auto run = [&](std::vector<std::string> vctArguments, bool bOn = true) {
        if (bOn)
            vctArguments.insert(vctArguments.end(), vctOn.begin(), vctOn.end());
        return RunHostProgram(vctArguments, group.folder.Path());
    };
    ASSERT_EQ(run({"backup", pathBackup.string()}).iExit, 0);
    // Root's own files in the private folder, of the names the runs would write.
    const fs::path pathOut = group.pathPrivate / "out";
    fs::create_directories(pathOut);
    const fs::path pathHostData = group.pathPrivate / "HostData.json";
    fs::copy_file(HeldPathsDemo("HostData.json"), pathHostData);
    { std::ofstream(group.pathPrivate / "rules.xml") << "root's own backup"; }
    { std::ofstream(group.pathPrivate / "Filtered.pbz") << "root's own job"; }
    const auto before = HeldPathsContents(group.pathPrivate);

    const fs::path pathToPrivate = group.MemberLink("toPrivate", group.pathPrivate);
    const fs::path pathToRules = group.MemberLink("rules", pathRulesOfRoot);
    const fs::path pathProject = HeldPathsDemo("DemoProject.json");
    const std::vector<std::string> vctJob = {"job", pathProject.string(), "--answer", "no", "--host-data", HeldPathsDemo("HostData.json").string()};
    auto job = [&](const fs::path& pathJobOut) {
        std::vector<std::string> vct = vctJob;
        vct.insert(vct.end(), {"--out", pathJobOut.string()});
        return vct;
    };
    struct SCase
    {
        const char* pszCase;
        std::vector<std::string> vctArguments;
        bool bOn;             // on the workshop's rules
        std::string strNamed; // the refusal's first words
    };
    const SCase aCases[] = {
        {"the rules folder", {"backup", (group.folder.Path() / "b.xml").string(), "--rules", pathToRules.string(), "--settings",
                              group.pathSettings.string()},
         false, "The rules folder " + pathToRules.string() + " is not used: " + pathToRules.string() + " is a link that is not followed"},
        {"the output folder", job(pathToPrivate / "out"), true, "The output folder " + (pathToPrivate / "out").string() + " is not used: "},
        {"a folder to be made in the output folder's parent", job(pathToPrivate / "new" / "out"), true,
         "The output folder " + (pathToPrivate / "new" / "out").string() + " is not used: "},
        {"a \"..\" after the link", job(pathToPrivate / "out" / ".." / "out"), true,
         "The output folder " + pathOut.string() + " is not used: " + pathToPrivate.string() + " is a link that is not followed"},
        {"the host master data", {"check", pathProject.string(), "--host-data", (pathToPrivate / "HostData.json").string()}, true,
         "The host master data file " + (pathToPrivate / "HostData.json").string() + " is not used: "},
        {"the backup file written", {"backup", (pathToPrivate / "rules.xml").string(), "--answer", "yes"}, true,
         "The backup file " + (pathToPrivate / "rules.xml").string() + " is not used: "},
        {"the backup file restored", {"restore", (pathToPrivate / "rules.xml").string(), "--answer", "yes"}, true,
         "The backup file " + (pathToPrivate / "rules.xml").string() + " is not used: "},
        {"the filter's target", {"filter", "--filter", "1", HeldPathsDemo("DemoJob.pbz").string(), (pathToPrivate / "Filtered.pbz").string()},
         true, "The target file " + (pathToPrivate / "Filtered.pbz").string() + " is not used: "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SHostProgramRun result = run(c.vctArguments, c.bOn);
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        EXPECT_NE(result.strErr.find("tarmex: error: " + c.strNamed), std::string::npos) << result.strErr;
        EXPECT_NE(result.strErr.find(" is a link that is not followed: it belongs to another user, " + TestUserName(workgroup.uidColleague)),
                  std::string::npos)
            << result.strErr;
        EXPECT_EQ(HeldPathsContents(group.pathPrivate), before);
        EXPECT_FALSE(fs::exists(pathRulesOfRoot / "locks"));
    }

    // The member's link to a folder the group may write is followed: the job's files stand there.
    const fs::path pathTeam = group.folder.Path() / "team";
    fs::create_directories(pathTeam);
    ASSERT_EQ(::chown(pathTeam.c_str(), 0, workgroup.gidGroup), 0);
    ASSERT_EQ(::chmod(pathTeam.c_str(), 02775), 0);
    const fs::path pathToTeam = group.MemberLink("toTeam", pathTeam);
    const SHostProgramRun followed = run(job(pathToTeam / "out"));
    EXPECT_EQ(followed.iExit, 0) << followed.strErr;
    EXPECT_NE(followed.strOut.find((pathToTeam / "out").string()), std::string::npos) << followed.strOut;
    EXPECT_FALSE(FolderEntryNames(pathTeam / "out").empty());
}

// The paths a run takes as its own beyond its folders: the settings file (a member's link in place of the file,
// or of its folder), the project file, the user's own rules folder a first run makes from the bundled rules, and
// a name of several parts below the rules folder (its "bin" a member's link). Through a member's link in the
// group folder to root's private folder each is refused before a byte of root's is read, made or written there:
// root's settings keep their job number, no bundled rules are copied there, root's project is not machined.
TEST(HeldPathsCommandTest, TheSettingsTheProjectAndTheFirstRunsRulesFolderAreWalkedToo)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!HeldPathsWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SGroupFolder group(workgroup);
    const fs::path pathRules = group.folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    // Root's own files in the private folder: settings with a job number, a project, a table-number script.
    const std::string strRootsSettings = "{\"Company\": {\"Product\": {\"LastJobNr\": 41}}}";
    { std::ofstream(group.pathPrivate / "settings.json") << strRootsSettings; }
    fs::copy_file(HeldPathsDemo("DemoProject.json"), group.pathPrivate / "Project.json");
    fs::create_directories(group.pathPrivate / "bin");
    fs::copy_file(pathRules / "bin" / "TarmexTableNrUpdate.txt", group.pathPrivate / "bin" / "TarmexTableNrUpdate.txt");
    const auto before = HeldPathsContents(group.pathPrivate);

    const fs::path pathToPrivate = group.MemberLink("toPrivate", group.pathPrivate);
    const fs::path pathSettingsLink = group.MemberLink("settings.json", group.pathPrivate / "settings.json");
    // The workshop's rules in the group folder, their "bin" the member's link to root's.
    const fs::path pathSharedRules = group.pathShared / "rules";
    fs::copy(pathRules, pathSharedRules, fs::copy_options::recursive);
    fs::remove_all(pathSharedRules / "bin");
    fs::create_directory_symlink(group.pathPrivate / "bin", pathSharedRules / "bin");
    ASSERT_EQ(::lchown((pathSharedRules / "bin").c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);
    // The member's link "tarmex" in the group folder named as the data home: where a first run makes its rules.
    const fs::path pathDataHome = group.pathShared / "data";
    fs::create_directories(pathDataHome);
    const fs::path pathFirstRun = pathDataHome / "tarmex";
    fs::create_directory_symlink(group.pathPrivate, pathFirstRun);
    ASSERT_EQ(::lchown(pathFirstRun.c_str(), workgroup.uidColleague, workgroup.gidGroup), 0);

    const fs::path pathOut = group.pathShared / "out";
    const std::string strHostData = HeldPathsDemo("HostData.json").string();
    const auto job = [&](const fs::path& pathProject, const fs::path& pathSettings) {
        return std::vector<std::string>{"job", pathProject.string(), "--answer", "no", "--host-data", strHostData, "--out",
                                        pathOut.string(), "--rules", pathRules.string(), "--settings", pathSettings.string()};
    };
    struct SCase
    {
        const char* pszCase;
        std::vector<std::string> vctArguments;
        std::vector<std::string> vctEnvironment;
        std::string strNamed; // the refusal's first words
        std::string strLink;  // the link it names
    };
    const SCase aCases[] = {
        {"the settings file a member's link", job(HeldPathsDemo("DemoProject.json"), pathSettingsLink), {},
         "The settings file " + pathSettingsLink.string() + " is not used: ", pathSettingsLink.string()},
        {"the settings file's folder a member's link", job(HeldPathsDemo("DemoProject.json"), pathToPrivate / "settings.json"), {},
         "The settings file " + (pathToPrivate / "settings.json").string() + " is not used: ", pathToPrivate.string()},
        {"the project file", job(pathToPrivate / "Project.json", group.pathSettings), {},
         "The project file " + (pathToPrivate / "Project.json").string() + " is not used: ", pathToPrivate.string()},
        {"the first run's rules folder", {"backup", (group.folder.Path() / "b.xml").string(), "--settings", group.pathSettings.string()},
         {"XDG_DATA_HOME=" + pathDataHome.string()},
         "The folder of your own rules " + pathFirstRun.string() + " is not used: ", pathFirstRun.string()},
        {"a name below the rules folder", {"update-table-numbers", "--answer", "yes", "--rules", pathSharedRules.string(), "--settings",
                                            group.pathSettings.string()},
         {}, "", ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SHostProgramRun result = RunHostProgram(c.vctArguments, group.folder.Path(), c.vctEnvironment);
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        if (!c.strNamed.empty()) {
            EXPECT_NE(result.strErr.find("tarmex: error: " + c.strNamed), std::string::npos) << result.strErr;
            EXPECT_NE(result.strErr.find(c.strLink + " is a link that is not followed: it belongs to another user, " +
                                         TestUserName(workgroup.uidColleague)),
                      std::string::npos)
                << result.strErr;
        } else {
            // The script is refused where the system would have followed the member's link to root's.
            EXPECT_NE(result.strErr.find("TarmexTableNrUpdate.txt"), std::string::npos) << result.strErr;
        }
        EXPECT_EQ(HeldPathsContents(group.pathPrivate), before);
        EXPECT_TRUE(FolderEntryNames(pathOut).empty());
    }
    EXPECT_EQ(ReadBytes(group.pathPrivate / "settings.json"), strRootsSettings);
}

// A member exchanges the shared rules folder for a link to other rules of root's while root restores into it
// (the restore stopped at its first open of PBZUser2.sqlite, the other rules files open already, the exchange
// made, the restore let go): the restore
// writes the folder it judged, or refuses; root's other rules never get the backup's rows.
TEST(HeldPathsCommandTest, ARulesFolderExchangedForAMembersLinkWhileARestoreRunsLeadsItNowhere)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!HeldPathsWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SGroupFolder group(workgroup);
    const fs::path pathRules = group.pathShared / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathBackup = group.folder.Path() / "rules.xml";
    const std::vector<std::string> vctOn = {"--rules", pathRules.string(), "--settings", group.pathSettings.string()};
    const SHostProgramRun backup = RunHostProgram({"backup", pathBackup.string(), vctOn[0], vctOn[1], vctOn[2], vctOn[3]}, group.folder.Path());
    ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    for (const char* pszFile : g_apszChangedRulesFiles)
        EmptyRulesTables(pathRules / pszFile);
    const fs::path pathOther = group.pathPrivate / "other";
    fs::copy(pathRules, pathOther, fs::copy_options::recursive);
    const auto otherBefore = HeldPathsContents(pathOther);
    const auto judgedBefore = HeldPathsContents(pathRules);
    const fs::path pathSwap = group.MemberLink("rules.swap", pathOther);

    const fs::path pathReached = group.folder.Path() / "reached";
    const fs::path pathGo = group.folder.Path() / "go";
    std::future<SHostProgramRun> restore = std::async(std::launch::async, [&] {
        return RunHostProgram({"restore", pathBackup.string(), "--answer", "yes", vctOn[0], vctOn[1], vctOn[2], vctOn[3]}, group.folder.Path(),
                              ShimEnvironment({.strCall = "openat", .strPath = "*/PBZUser2.sqlite", .strAction = "wait:" + pathGo.string(),
                                               .lNth = 1, .strMark = pathReached.string()}));
    });
    for (int iWait = 0; iWait < 1200 && !fs::exists(pathReached); ++iWait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool bReached = fs::exists(pathReached);
    // The exchange, as the member makes it: the shared folder's name now holds the link, and the link's name
    // the folder the restore judged.
    const bool bExchanged = bReached && ::renameat2(AT_FDCWD, pathRules.c_str(), AT_FDCWD, pathSwap.c_str(), RENAME_EXCHANGE) == 0;
    { std::ofstream(pathGo) << "go"; }
    const SHostProgramRun restored = restore.get();
    ASSERT_TRUE(bReached) << "the restore never opened a rules file: " << restored.strErr;
    ASSERT_TRUE(bExchanged) << std::strerror(errno);
    EXPECT_TRUE(fs::is_symlink(pathRules));

    EXPECT_EQ(HeldPathsContents(pathOther), otherBefore) << restored.strErr;
    // Written into the folder judged (now under the link's old name), or refused with nothing written.
    if (restored.iExit == 0)
        EXPECT_NE(ReadBytes(pathSwap / g_apszChangedRulesFiles[0]), judgedBefore.at(g_apszChangedRulesFiles[0])) << restored.strErr;
    else
        EXPECT_EQ(ReadBytes(pathSwap / g_apszChangedRulesFiles[0]), judgedBefore.at(g_apszChangedRulesFiles[0])) << restored.strErr;
}

// Every message and stdout line names a path whole, also where it was typed relative to the folder the run
// started from: the backup file written, one left as it was, and the rules folder in the line that refuses a
// user outside the workshop's group.
TEST(HeldPathsCommandTest, PathsTypedRelativeAreNamedWhole)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!HeldPathsWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const SWorkshop workshop(workgroup);
    const fs::path pathRunFolder = workshop.RunFolderOf(workgroup.uidStranger);
    const fs::path pathWhole = fs::canonical(pathRunFolder);
    // The runs start from the stranger's folder, as the stranger starts them from there.
    const CCurrentFolder current(pathRunFolder);
    auto asStranger = [&](const std::vector<std::string>& vctArguments) {
        std::vector<std::string> vct = vctArguments;
        vct.insert(vct.end(), {"--rules", fs::relative(workshop.pathRules, pathRunFolder).string(), "--settings", workshop.pathSettings.string()});
        return RunHostProgramInChild([ids = TestUserIds(workgroup.uidStranger)] { return BecomeTestUser(ids) == 0 ? 0 : 126; }, vct, pathRunFolder);
    };
    const SHostProgramRun written = asStranger({"backup", "b.xml"});
    EXPECT_EQ(written.iExit, 0) << written.strErr;
    EXPECT_EQ(written.strOut, (pathWhole / "b.xml").string() + "\n");
    const SHostProgramRun kept = asStranger({"backup", "b.xml", "--answer", "no"});
    EXPECT_EQ(kept.iExit, 2) << kept.strErr;
    EXPECT_NE(kept.strErr.find("the backup was not written; " + (pathWhole / "b.xml").string() + " is left as it was"), std::string::npos)
        << kept.strErr;
    const SHostProgramRun outsider = asStranger({"restore", workshop.pathBackup.string(), "--answer", "yes"});
    EXPECT_EQ(outsider.iExit, 1) << outsider.strErr;
    EXPECT_NE(outsider.strErr.find("the rules in " + fs::canonical(workshop.pathRules).string() + " cannot be changed by this user"),
              std::string::npos)
        << outsider.strErr;
}
