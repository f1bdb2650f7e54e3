// The folders a job writes into, known before the job: a name that is not UTF-8 is used as given or
// refused (never turned into another folder), every output folder passes the planted-link check, and a
// folder that cannot be written into is refused before the work, naming the folder and the cause.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path OutputFoldersDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::vector<std::string> OutputFoldersJobArguments(const fs::path& pathProject, const fs::path& pathOut, const fs::path& pathSettings)
{
    return {"job", pathProject.string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

// The folders of a folder, as their names' bytes.
std::set<std::string> OutputFoldersFolderNames(const fs::path& path)
{
    std::set<std::string> setNames;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        if (entry.is_directory())
            setNames.insert(entry.path().filename().native());
    return setNames;
}

} // namespace

// A folder named in another encoding ("Aufträge" in Latin-1, as a share of another system holds it) is
// refused, saying why, and no folder of another name is made: the job wrote into "Auftr\uFFFDge" and
// exited 0, the user's folder staying empty. A project in such a folder is refused the same way, not
// "not found" under a changed name.
TEST(OutputFoldersCommandTest, ANameThatIsNotUtf8IsRefusedSayingWhyAndNoOtherFolderIsMade)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const std::string strLatin1 = "Auftr\xe4ge";
    const fs::path pathLatin1 = folder.Path() / strLatin1;
    fs::create_directories(pathLatin1);
    fs::copy_file(OutputFoldersDemoProject(), pathLatin1 / "Demo.json");
    fs::copy_file(OutputFoldersDemoProject().parent_path() / "HostData.json", pathLatin1 / "HostData.json");
    struct SCase
    {
        const char* pszCase;
        fs::path pathProject;
        fs::path pathOut;
        std::string strNamed; // as the message names it
    };
    const SCase aCases[] = {
        {"the output folder", OutputFoldersDemoProject(), pathLatin1, "The output folder " + (folder.Path() / "Auftr\\xe4ge").string()},
        {"the project's folder", pathLatin1 / "Demo.json", folder.Path() / "out",
         "The project file " + (folder.Path() / "Auftr\\xe4ge" / "Demo.json").string()},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const std::set<std::string> setBefore = OutputFoldersFolderNames(folder.Path());
        const SHostProgramRun run = RunHostProgram(OutputFoldersJobArguments(c.pathProject, c.pathOut, pathSettings), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strNamed + " is not used: its name is not UTF-8 text"), std::string::npos) << run.strErr;
        EXPECT_EQ(OutputFoldersFolderNames(folder.Path()), setBefore);
        EXPECT_EQ(FolderEntryNames(pathLatin1), (std::set<std::string>{"Demo.json", "HostData.json"}));
    }
}

// The output folder the rules give (the demo rules' "output", in the folder the job starts from) passes
// the same planted-link check as --out: in a folder everybody may write (sticky), "output" as a link of
// another user is refused by name, and nothing is written where it points. Root's job files landed there.
TEST(OutputFoldersCommandTest, TheRulesOutputFolderThroughALinkAnotherUserPlantedIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant a link as another user";
    CTemporaryFolder folder;
    const fs::path pathShared = folder.Path() / "shared";
    const fs::path pathTarget = folder.Path() / "target";
    fs::create_directories(pathShared);
    fs::create_directories(pathTarget);
    fs::permissions(pathShared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path pathLink = pathShared / "output";
    fs::create_directory_symlink(pathTarget, pathLink);
    ASSERT_EQ(::lchown(pathLink.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    // The job is started from the shared folder, as a user starts it from theirs.
    const CCurrentFolder current(pathShared);
    const SHostProgramRun run =
        RunHostProgram({"job", OutputFoldersDemoProject().string(), "--answer", "no", "--settings", pathSettings.string()}, folder.Path());
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("The output folder " + pathLink.string() + " is not used: " + pathLink.string() +
                              " is a link that is not followed: it belongs to another user, nobody (user id 65534), who may not write "),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathTarget), std::set<std::string>());
    EXPECT_EQ(run.strErr.find("Job summary"), std::string::npos) << run.strErr;
}

// The folders under the installation folder that a job writes into pass the same check: the temporary
// folder (a job that splits a bar goes through it) and the folder of released jobs ("ModelItems"). In an
// installation folder everybody may write (sticky), either as a link of another user is refused by name,
// and nothing is written where it points nor into the output folder.
TEST(OutputFoldersCommandTest, TheTemporaryAndReleaseFoldersThroughALinkAnotherUserPlantedAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant a link as another user";
    struct SCase
    {
        const char* pszLink;
        const char* pszNamed;
        fs::path pathProject;
        nlohmann::json addin; // besides the installation folder
    };
    const fs::path pathFixtures = fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator";
    const SCase aCases[] = {
        {"Temp", "The temporary folder ", OutputFoldersDemoProject(), nlohmann::json::object()},
        {"ModelItems", "The folder of released jobs ", pathFixtures / "Pair.json", {{"Freigabe", 4}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszLink);
        CTemporaryFolder folder;
        const fs::path pathInstall = folder.Path() / "install";
        const fs::path pathTarget = folder.Path() / "target";
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathInstall);
        fs::create_directories(pathTarget);
        fs::permissions(pathInstall, fs::perms::all | fs::perms::sticky_bit);
        const fs::path pathLink = pathInstall / c.pszLink;
        fs::create_directory_symlink(pathTarget, pathLink);
        ASSERT_EQ(::lchown(pathLink.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        nlohmann::json addin = c.addin;
        addin["InstallDirectory"] = pathInstall.string();
        const fs::path pathSettings = folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", addin}}}});
        std::vector<std::string> vctArguments = OutputFoldersJobArguments(c.pathProject, pathOut, pathSettings);
        vctArguments.insert(vctArguments.end(), {"--host-data", (OutputFoldersDemoProject().parent_path() / "HostData.json").string()});
        const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszNamed + pathLink.string() + " is not used: " + pathLink.string() +
                                  " is a link that is not followed: it belongs to another user, nobody (user id 65534), who may not write "),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(FolderEntryNames(pathTarget), std::set<std::string>());
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());
    }
}

// An output folder that exists but may not be written into is refused before the job, naming the folder
// and the cause, never a temporary file; the job does not run (no summary) and the settings keep their
// count: the job is not run first, and the message never names "Job00001.pbz.tmp-...".
TEST(OutputFoldersCommandTest, AnOutputFolderThatMayNotBeWrittenIsRefusedBeforeTheJob)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can run the program as another user";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const SHostProgramRun run = RunHostProgramAsNobody(OutputFoldersJobArguments(OutputFoldersDemoProject(), pathOut, pathSettings), folder.Path(), [&] {
        ASSERT_EQ(::chown(pathOut.c_str(), 0, 0), 0);
        fs::permissions(pathOut, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    });
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("The output folder " + pathOut.string() + " cannot be written: this user may not write into it"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("Job summary"), std::string::npos) << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());
    EXPECT_EQ(ReadBytes(pathSettings), R"({"Company": {"Pbz": {"LastJobNr": 1}}})");
}

// The file system's root and /proc, given as the output or the rules folder, are refused with a line naming them,
// exit 1: the program aborted ("terminate called after throwing an instance of '__gnu_cxx::recursive_init_error'",
// exit 134) where judging the folder asked for the user namespace's map, whose reading judged /proc again. The
// root is given as another user than the administrator, who may write it.
TEST(OutputFoldersCommandTest, TheRootAndProcFoldersAreRefusedWithALineNeverAnAbort)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathOut = folder.Path() / "out";
    struct SCase
    {
        const char* pszOption;
        const char* pszFolder;
        bool bAsNobody;
    };
    const SCase aCases[] = {
        {"--out", "/proc", false},
        {"--out", "/", true},
        {"--rules", "/", false},
        {"--rules", "/proc", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszOption) + " " + c.pszFolder);
        std::vector<std::string> vctArguments = OutputFoldersJobArguments(OutputFoldersDemoProject(), std::string(c.pszOption) == "--out" ? fs::path(c.pszFolder) : pathOut, pathSettings);
        if (std::string(c.pszOption) == "--rules")
            vctArguments.insert(vctArguments.end(), {"--rules", c.pszFolder});
        const SHostProgramRun run = c.bAsNobody ? RunHostProgramAsNobody(vctArguments, folder.Path()) : RunHostProgram(vctArguments, folder.Path());
        EXPECT_EQ(run.iSignal, 0) << run.strErr;
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_EQ(run.strErr.find("terminate called"), std::string::npos) << run.strErr;
        EXPECT_TRUE(run.strErr.starts_with("tarmex: ")) << run.strErr;
        EXPECT_NE(run.strErr.find(std::string(" ") + c.pszFolder), std::string::npos) << run.strErr;
        EXPECT_FALSE(fs::exists(fs::path(c.pszFolder) / "Job00001.pbz"));
        EXPECT_FALSE(fs::exists(pathOut / "Job00001.pbz"));
    }
}

// An output folder on a disk without a free inode (room for bytes, none for a new file) is refused before
// the job in the same way; so is one with a few free inodes, fewer than the files a job makes at once,
// which passed a look for one new file and then failed the job at its end naming a temporary file.
TEST(OutputFoldersCommandTest, AnOutputFolderOutOfInodesIsRefusedBeforeTheJob)
{
    for (const unsigned nFree : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(std::to_string(nFree) + " free inodes");
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const CTestMount disk("-t tmpfs -o size=1m,nr_inodes=16 tmpfs", pathOut);
        if (!disk.Mounted())
            GTEST_SKIP() << "this system lets the test mount nothing";
        int iFillers = 0;
        for (; iFillers < 64; ++iFillers) {
            std::ofstream file(pathOut / ("filler" + std::to_string(iFillers)));
            if (!file)
                break;
        }
        for (unsigned i = 0; i < nFree; ++i)
            fs::remove(pathOut / ("filler" + std::to_string(--iFillers)));
        struct statvfs room = {};
        ASSERT_EQ(::statvfs(pathOut.c_str(), &room), 0);
        ASSERT_EQ(room.f_favail, nFree);
        const std::set<std::string> setBefore = FolderEntryNames(pathOut);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const SHostProgramRun run =
            RunHostProgram(OutputFoldersJobArguments(OutputFoldersDemoProject(), pathOut, pathSettings), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("The output folder " + pathOut.string() + " cannot be written: its file system"), std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("Job summary"), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut), setBefore);
    }
}

// A name that is not UTF-8 is refused by name wherever it comes from, not only in the job's arguments: the
// backup file (which was written, or with "yes" replaced a file, under a name with U+FFFD), the backup a
// restore reads and the job a filter reads (looked for under another name: "does not exist"), the rules'
// output folder (a folder of another name was made and the job written there, exit 0) and TMPDIR (the job
// failed naming a temporary). Nothing is written anywhere.
TEST(OutputFoldersCommandTest, ANameThatIsNotUtf8IsRefusedByNameWhereverItComesFrom)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const std::string strLatin1 = "Auftr\xe4ge";
    const std::string strEscaped = "Auftr\\xe4ge";
    const std::string strReplaced = "Auftr\xef\xbf\xbdge"; // what the name became in UTF-8
    // The file a backup with "yes" replaced: the name the Latin-1 one turned into.
    folder.Write(strReplaced + ".xml", std::string("a file of another name\n"));
    const fs::path pathWork = folder.Path() / "work";
    fs::create_directories(pathWork);
    fs::create_directories(pathWork / strLatin1);
    const CCurrentFolder current(pathWork); // where the rules' relative output folder would be made
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const std::vector<std::string> vctRules = {"--rules", pathRules.string(), "--settings", pathSettings.string()};
    struct SCase
    {
        const char* pszCase;
        std::vector<std::string> vctArguments;
        std::vector<std::string> vctEnvironment;
        std::string strRefusal;
        const char* pszRulesSql; // run on the rules' pbzuser1 database first
    };
    const auto args = [&](std::vector<std::string> vct) {
        vct.insert(vct.end(), vctRules.begin(), vctRules.end());
        return vct;
    };
    const fs::path pathDemo = OutputFoldersDemoProject();
    const SCase aCases[] = {
        {"backup FILE", args({"backup", (folder.Path() / (strLatin1 + ".xml")).string()}), {},
         "The backup file " + (folder.Path() / (strEscaped + ".xml")).string() + " is not used: its name is not UTF-8 text", nullptr},
        {"backup FILE, yes", args({"backup", (folder.Path() / (strLatin1 + ".xml")).string(), "--answer", "yes"}), {},
         "The backup file " + (folder.Path() / (strEscaped + ".xml")).string() + " is not used: its name is not UTF-8 text", nullptr},
        {"restore FILE", args({"restore", (folder.Path() / (strLatin1 + ".xml")).string(), "--answer", "yes"}), {},
         "The backup file " + (folder.Path() / (strEscaped + ".xml")).string() + " is not used: its name is not UTF-8 text", nullptr},
        {"filter FILE", args({"filter", (folder.Path() / (strLatin1 + ".pbz")).string()}), {},
         "The job file " + (folder.Path() / (strEscaped + ".pbz")).string() + " is not used: its name is not UTF-8 text", nullptr},
        {"the rules' OutputDirectory", args({"job", pathDemo.string(), "--answer", "no"}), {},
         "The output folder " + strEscaped + " (OutputDirectory of the rules' settings row) is not used: its name holds bytes "
         "that are not UTF-8 text",
         "UPDATE PbzSettings SET OutputDirectory = CAST(X'4175667472E46765' AS TEXT)"},
        {"TMPDIR", args({"job", pathDemo.string(), "--answer", "no", "--out", pathOut.string()}),
         {"TMPDIR=" + (pathWork / strLatin1).string()},
         "The temporary folder " + (pathWork / strEscaped).string() + " is not used: its name is not UTF-8 text", nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (c.pszRulesSql) {
            sqlite3* pDb = nullptr;
            ASSERT_EQ(sqlite3_open_v2((pathRules / "pbzuser1.sqlite").c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(pDb, c.pszRulesSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
            sqlite3_close_v2(pDb);
        }
        const std::set<std::string> setBefore = FolderEntryNames(folder.Path());
        const SHostProgramRun run = RunHostProgram(c.vctArguments, pathWork, c.vctEnvironment);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strRefusal), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(folder.Path()), setBefore);
        EXPECT_EQ(ReadBytes(folder.Path() / (strReplaced + ".xml")), "a file of another name\n");
        // The folder the job starts from holds the run's own output files besides.
        EXPECT_EQ(FolderEntryNames(pathWork), (std::set<std::string>{strLatin1, "program-stderr.txt", "program-stdout.txt"}));
        EXPECT_EQ(FolderEntryNames(pathWork / strLatin1), std::set<std::string>());
        EXPECT_FALSE(fs::exists(pathOut / "Job00001.pbz"));
    }
}

// The output folder is looked at before the job whether --out or the rules give it, with the same words:
// an empty OutputDirectory was found only after the whole job, and a dangling link under the folder's name
// was told in the system's German for the rules' folder and as "File exists" for both. The folder is named
// whole, also where --out named it relative to where the job ran.
TEST(OutputFoldersCommandTest, AnOutputFolderNotSetOrADanglingLinkIsRefusedBeforeTheJobInTheSameWords)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathWork = folder.Path() / "work";
    fs::create_directories(pathWork);
    fs::create_symlink("nowhere/jobs", pathWork / "dangling");
    const CCurrentFolder current(pathWork);
    struct SCase
    {
        const char* pszCase;
        const char* pszOutputDirectory; // the rules' setting
        const char* pszOut;             // --out, when given
        std::string strRefusal;
    };
    const std::string strDangling = "cannot be made: " + (pathWork / "dangling").string() + " is a link to nowhere/jobs, where nothing is";
    const SCase aCases[] = {
        {"OutputDirectory empty", "", nullptr,
         "No output folder is set: OutputDirectory of the rules' settings row is empty (--out gives one); no job was made"},
        {"OutputDirectory a dangling link", "dangling", nullptr, "The output folder " + (pathWork / "dangling").string() + " " + strDangling},
        {"--out a dangling link", "output", "dangling", "The output folder " + (pathWork / "dangling").string() + " " + strDangling},
        {"--out empty", "output", "", "No output folder is set: --out gives an empty name (--out . is the current folder); no job was made"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open_v2((pathRules / "pbzuser1.sqlite").c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::string strSql = std::string("UPDATE PbzSettings SET OutputDirectory = '") + c.pszOutputDirectory + "'";
        EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close_v2(pDb);
        std::vector<std::string> vctArguments = {"job", OutputFoldersDemoProject().string(), "--answer", "no", "--rules",
                                                 pathRules.string(), "--settings", pathSettings.string()};
        if (c.pszOut)
            vctArguments.insert(vctArguments.end(), {"--out", c.pszOut});
        const SHostProgramRun run = RunHostProgram(vctArguments, pathWork);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strRefusal), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("Job summary"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("Verzeichnis"), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(pathWork), (std::set<std::string>{"dangling", "program-stderr.txt", "program-stdout.txt"}));
    }
}

// A restored settings row names an output folder that does not exist here. A user who may not make it had the
// job refused "cannot be made: Permission denied" with nothing of where the name came from, and the
// administrator's job made the folder and wrote there without a word. Now the refusal says the folder comes from
// the rules' settings row and how to choose another, and a run that made it says so, once.
TEST(OutputFoldersCommandTest, AnOutputFolderTheRulesSettingsNameIsToldAsComingFromThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to run the job as another user too";
    CTemporaryFolder folder;
    const CTemporaryFolder elsewhere; // the administrator's: nobody may make a folder in it
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathNamed = elsewhere.Path() / "jobs";
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2((pathRules / "pbzuser1.sqlite").c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string strSql = "UPDATE PbzSettings SET OutputDirectory = '" + pathNamed.string() + "'";
    EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
    sqlite3_close_v2(pDb);
    const std::vector<std::string> vctJob = {"job", OutputFoldersDemoProject().string(), "--answer", "no", "--rules", pathRules.string(),
                                             "--settings", pathSettings.string()};
    const std::string strOrigin = "it comes from OutputDirectory of the rules' settings row (table PbzSettings of pbzuser1), as no --out was "
                                  "given: --out DIR gives another folder for this job, that column another for every job";

    const SHostProgramRun refused = RunHostProgramAsNobody(vctJob, folder.Path());
    EXPECT_EQ(refused.iExit, 1) << refused.strErr;
    EXPECT_NE(refused.strErr.find("The output folder " + pathNamed.string() + " cannot be made"), std::string::npos) << refused.strErr;
    EXPECT_NE(refused.strErr.find("Permission denied; no job was made (" + strOrigin + ")"), std::string::npos) << refused.strErr;
    EXPECT_FALSE(fs::exists(pathNamed));

    for (const bool bMade : {true, false}) {
        SCOPED_TRACE(bMade ? "the folder made by the run" : "the folder there before the run");
        const SHostProgramRun run = RunHostProgram(vctJob, folder.Path());
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(Occurrences(run.strErr, "tarmex: made the output folder " + pathNamed.string() + ": " + strOrigin), bMade ? 1u : 0u) << run.strErr;
        EXPECT_TRUE(fs::is_directory(pathNamed));
    }
}
