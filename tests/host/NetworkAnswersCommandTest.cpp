// A job folder on a network file system: a rename or link whose reply was lost (it happened, and the call
// answers EIO, ENOENT or ESTALE), a journal whose read fails once, and times of whole seconds. The answers
// come from the fault shim preloaded into the program; what must hold afterwards is that the final names
// hold one run's whole pair (or the old one), the old file is never deleted while it is the only copy, and
// a failure names the final file.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path NetworkDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::vector<std::string> NetworkJobArguments(const fs::path& pathOut, const fs::path& pathSettings)
{
    return {"job", NetworkDemoProject().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

const std::string s_strNetworkOldSide = "old side";
const std::string s_strNetworkOldJob = std::string("old job\x1a\r\n\0", 11);

// A job folder with an old pair under the names a job named after job and item replaces.
fs::path NetworkFolderWithOldPair(const CTemporaryFolder& folder)
{
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << s_strNetworkOldSide;
    std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << s_strNetworkOldJob;
    return pathOut;
}

fs::path NetworkNamedSettings(const CTemporaryFolder& folder)
{
    return folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
}

bool NetworkEndsAsJobFile(const std::string& strBytes)
{
    return strBytes.size() > 4 && strBytes.substr(strBytes.size() - 4) == std::string("\x1a\r\n\0", 4);
}

bool NetworkAnyEndsWith(const std::set<std::string>& setNames, const std::string& strEnd)
{
    return std::any_of(setNames.begin(), setNames.end(), [&](const std::string& strName) { return strName.ends_with(strEnd); });
}

std::pair<dev_t, ino_t> NetworkFileOf(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return {0, 0};
    return {status.st_dev, status.st_ino};
}

} // namespace

// A rename or link that happened and reported failure is a rename that happened: the job is whole and
// says so (exit 0), over an old pair and onto free numbered names alike, and nothing of it stays beside
// the pair. One that was refused before it was made leaves the old pair (or nothing) and names the final
// file that could not take its name.
TEST(NetworkAnswersCommandTest, ARenameWhoseReplyWasLostIsBelievedOnlyAsTheNamesShowIt)
{
    struct SCase
    {
        const char* pszCase;
        bool bOldPair;    // a job named after job and item over an old pair; else a numbered job
        SShimStop stop;
        bool bHappened;   // the call was made before its failure was answered
    };
    const SCase aCases[] = {
        {"the job file's rename over its namesake, reply lost (EIO)", true,
         {.strCall = "rename", .strPath = "*/4711-3.pbz", .strAction = "fail:EIO", .lNth = 1, .bAfter = true, .strMark = ""}, true},
        {"the side file's rename over its namesake, server restarted (ESTALE)", true,
         {.strCall = "rename", .strPath = "*/4711-3.cmp", .strAction = "fail:ESTALE", .lNth = 1, .bAfter = true, .strMark = ""}, true},
        {"the old job file linked aside, reply lost (EEXIST)", true,
         {.strCall = "link", .strPath = "*/4711-3.pbz", .strAction = "fail:EEXIST", .lNth = 1, .bAfter = true, .strMark = ""}, true},
        {"a numbered job file onto its free name, sent again (ENOENT)", false,
         {.strCall = "renameat2", .strPath = "*/Job00001.pbz", .strAction = "fail:ENOENT", .lNth = 1, .bAfter = true, .strMark = ""}, true},
        {"a numbered side file onto its free name, reply lost (EIO)", false,
         {.strCall = "renameat2", .strPath = "*/Job00001.cmp", .strAction = "fail:EIO", .lNth = 1, .bAfter = true, .strMark = ""}, true},
        {"the job file's rename refused (EIO)", true,
         {.strCall = "rename", .strPath = "*/4711-3.pbz", .strAction = "fail:EIO", .lNth = 1, .bAfter = false, .strMark = ""}, false},
        {"a numbered job file refused (EIO)", false,
         {.strCall = "renameat2", .strPath = "*/Job00001.pbz", .strAction = "fail:EIO", .lNth = 1, .bAfter = false, .strMark = ""}, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        fs::path pathOut = folder.Path() / "out";
        if (c.bOldPair)
            pathOut = NetworkFolderWithOldPair(folder);
        const fs::path pathSettings = c.bOldPair ? NetworkNamedSettings(folder) : folder.Write("numbered.json", std::string("{}"));
        const SHostProgramRun run = RunHostProgram(NetworkJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(c.stop));
        const std::string strStem = c.bOldPair ? "4711-3" : "Job00001";
        if (c.bHappened) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{strStem + ".cmp", strStem + ".pbz"}));
            EXPECT_TRUE(NetworkEndsAsJobFile(ReadBytes(pathOut / (strStem + ".pbz"))));
            EXPECT_NE(ReadBytes(pathOut / (strStem + ".cmp")), s_strNetworkOldSide);
            continue;
        }
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find((pathOut / (strStem + ".pbz")).string()), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
        if (c.bOldPair) {
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), s_strNetworkOldSide);
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), s_strNetworkOldJob);
        } else {
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());
        }
    }
}

// A backup written over an older one whose rename happened and reported failure is the new backup, told
// as made; one refused before the rename leaves the older backup whole.
TEST(NetworkAnswersCommandTest, ABackupWhoseRenameReplyWasLostStandsAndIsToldAsMade)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackups = folder.Path() / "backups";
    fs::create_directories(pathBackups);
    const std::vector<std::string> vctArguments = {"backup", (pathBackups / "rules.xml").string(), "--rules", pathRules.string(),
                                                   "--settings", pathSettings.string(), "--answer", "yes"};
    for (const bool bHappened : {true, false}) {
        SCOPED_TRACE(bHappened ? "made, reply lost" : "refused");
        std::ofstream(pathBackups / "rules.xml", std::ios::binary) << "an older backup";
        const SHostProgramRun run =
            RunHostProgram(vctArguments, folder.Path(),
                           ShimEnvironment({.strCall = "rename", .strPath = "*/rules.xml", .strAction = "fail:EIO", .lNth = 1, .bAfter = bHappened, .strMark = ""}));
        EXPECT_EQ(FolderEntryNames(pathBackups), std::set<std::string>{"rules.xml"});
        if (bHappened) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(ReadBytes(pathBackups / "rules.xml").substr(0, 5), "<?xml");
        } else {
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            EXPECT_EQ(ReadBytes(pathBackups / "rules.xml"), "an older backup");
            EXPECT_NE(run.strErr.find((pathBackups / "rules.xml").string()), std::string::npos) << run.strErr;
        }
    }
}

// A journal whose read fails once (EIO or ESTALE) is no journal cut while it was written: it stays, with
// every file of its run, and is named; the next run that can read it takes the killed pair back to the old
// one.
TEST(NetworkAnswersCommandTest, AJournalThatCannotBeReadStaysWithItsFilesUntilARunCanReadIt)
{
    for (const char* pszError : {"fail:EIO", "fail:ESTALE"}) {
        SCOPED_TRACE(pszError);
        CTemporaryFolder folder;
        const fs::path pathOut = NetworkFolderWithOldPair(folder);
        const SHostProgramRun killed =
            RunHostProgram(NetworkJobArguments(pathOut, NetworkNamedSettings(folder)), folder.Path(),
                           ShimEnvironment({.strCall = "renameat2", .strPath = "*.pbz", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        const std::set<std::string> setLeft = FolderEntryNames(pathOut);
        ASSERT_TRUE(NetworkAnyEndsWith(setLeft, ".pair")) << "the killed run left no journal";

        const fs::path pathNumbered = folder.Write("numbered.json", std::string("{}"));
        const SHostProgramRun unread =
            RunHostProgram(NetworkJobArguments(pathOut, pathNumbered), folder.Path(),
                           ShimEnvironment({.strCall = "read", .strPath = "*.pair", .strAction = pszError, .lNth = 1, .bAfter = false, .strMark = ""}));
        EXPECT_EQ(unread.iExit, 0) << unread.strErr;
        std::set<std::string> setAfter = FolderEntryNames(pathOut);
        setAfter.erase("Job00001.cmp");
        setAfter.erase("Job00001.pbz");
        EXPECT_EQ(setAfter, setLeft) << "the killed run's journal and files stay";
        EXPECT_NE(unread.strErr.find(".pair is left alone: it cannot be read"), std::string::npos) << unread.strErr;

        const SHostProgramRun next = RunHostProgram(NetworkJobArguments(pathOut, pathNumbered), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut),
                  (std::set<std::string>{"4711-3.cmp", "4711-3.pbz", "Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz"}));
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), s_strNetworkOldSide);
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), s_strNetworkOldJob);
    }
}

// On a file system of whole seconds, a killed run's side file and the file another machine wrote under
// the same name since, of the same bytes within the same second, hold the same size, time and bytes. The
// next run keeps the other machine's file: what tells the killed run's file is a name only that run made.
TEST(NetworkAnswersCommandTest, AnotherMachinesFileOfTheSameBytesAndSecondIsNotTakenForAKilledRunsFile)
{
    const std::vector<std::string> vctSeconds = {"TARMEX_SHIM_TIMES=seconds"};
    auto withSeconds = [&](std::vector<std::string> vctEnvironment) {
        vctEnvironment.insert(vctEnvironment.end(), vctSeconds.begin(), vctSeconds.end());
        return vctEnvironment;
    };
    CTemporaryFolder folder;
    const fs::path pathOut = NetworkFolderWithOldPair(folder);
    const SHostProgramRun killed =
        RunHostProgram(NetworkJobArguments(pathOut, NetworkNamedSettings(folder)), folder.Path(),
                       withSeconds(ShimEnvironment({.strCall = "renameat2", .strPath = "*.pbz", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""})));
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_TRUE(NetworkAnyEndsWith(FolderEntryNames(pathOut), ".pair")) << "the killed run left no journal";

    // The other machine's side file: the killed run's bytes, written within the same second.
    const fs::path pathSide = pathOut / "4711-3.cmp";
    const std::string strBytes = ReadBytes(pathSide);
    struct stat killedSide = {};
    ASSERT_EQ(::stat(pathSide.c_str(), &killedSide), 0);
    const fs::path pathOther = pathOut / "other-machine.tmp";
    std::ofstream(pathOther, std::ios::binary) << strBytes;
    const struct timespec aTimes[2] = {{killedSide.st_mtim.tv_sec, 0}, {killedSide.st_mtim.tv_sec, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, pathOther.c_str(), aTimes, 0), 0);
    fs::rename(pathOther, pathSide);
    const auto otherSide = NetworkFileOf(pathSide);

    const SHostProgramRun next = RunHostProgram(NetworkJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path(),
                                                withSeconds({}));
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(NetworkFileOf(pathSide), otherSide);
    EXPECT_EQ(ReadBytes(pathSide), strBytes);
}

// A read of a project's or host data's items that the system refuses once (an input/output error, a
// network share's ESTALE) is told as such, naming the file: the file was not changed, and "the file was
// changed while it was read" would send the user to look for another program.
TEST(NetworkAnswersCommandTest, AReadErrorOfAProjectsItemsIsToldAsSuchNamingTheFile)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    struct SCase
    {
        const char* pszFile;
        const char* pszError;
        std::string strTold;
    };
    const SCase aCases[] = {
        {"*/DemoProject.json", "fail:ESTALE", "DemoProject.json: /planes/0: the file cannot be read (Stale file handle)"},
        {"*/HostData.json", "fail:EIO", "HostData.json: /systems/0: the file cannot be read (Input/output error)"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszFile);
        const SHostProgramRun run =
            RunHostProgram({"check", NetworkDemoProject().string(), "--settings", pathSettings.string()}, folder.Path(),
                           ShimEnvironment({.strCall = "read", .strPath = c.pszFile, .strAction = c.pszError, .lNth = 1, .bAfter = false, .strMark = ""}));
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strTold), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("changed while it was read"), std::string::npos) << run.strErr;
    }
}

// A read of a rules database that the system refuses once (an input/output error, a network share's
// ESTALE) is told as such, naming the file and the cause: not as a malformed file, which would send the
// user to rebuild a sound database. Which read of the file fails is stepped through, since only the ones
// the rules need fail the run. A file whose page holds other bytes is still malformed.
TEST(NetworkAnswersCommandTest, AReadErrorOfARulesDatabaseIsToldAsSuchNotAsAMalformedFile)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const std::vector<std::string> vctCheck = {"check", NetworkDemoProject().string(), "--rules", pathRules.string(), "--settings",
                                               pathSettings.string()};
    const fs::path pathDatabase = pathRules / "GeneralWorking.sqlite";
    for (const auto& [pszError, strCause] : {std::pair{"fail:EIO", std::string("(Input/output error)")},
                                             std::pair{"fail:ESTALE", std::string("(Stale file handle)")}}) {
        int nFailed = 0;
        for (long lNth = 1; lNth <= 6; ++lNth) {
            SCOPED_TRACE(std::string(pszError) + ", read " + std::to_string(lNth));
            const SHostProgramRun run = RunHostProgram(
                vctCheck, folder.Path(),
                ShimEnvironment({.strCall = "read", .strPath = "*/GeneralWorking.sqlite", .strAction = pszError, .lNth = lNth, .bAfter = false, .strMark = ""}));
            if (run.iExit == 0)
                continue;
            ++nFailed;
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            EXPECT_NE(run.strErr.find(pathDatabase.filename().string() + "): the file cannot be read " + strCause), std::string::npos)
                << run.strErr;
            EXPECT_EQ(run.strErr.find("malformed"), std::string::npos) << run.strErr;
            EXPECT_EQ(run.strErr.find("disk I/O error"), std::string::npos) << run.strErr;
        }
        EXPECT_GE(nFailed, 2) << pszError << ": no read of the rules database was failed";
    }

    // Every page after the first holds other bytes: that file is malformed, and is told so.
    const std::string strBytes = ReadBytes(pathDatabase);
    ASSERT_GT(strBytes.size(), 8192u);
    std::ofstream(pathDatabase, std::ios::binary) << strBytes.substr(0, 4096) << std::string(strBytes.size() - 4096, '\x7f');
    const SHostProgramRun malformed = RunHostProgram(vctCheck, folder.Path());
    EXPECT_EQ(malformed.iExit, 1) << malformed.strErr;
    EXPECT_NE(malformed.strErr.find("malformed"), std::string::npos) << malformed.strErr;
}

// An old file kept aside while its name takes the new one goes back when the set fails; where putting it
// back is refused for a cause other than its name being taken (an input/output error, a share gone for a
// moment), it stays, with the journal that names it, and a later run puts it back. Refused in the job's
// own roll-back (the job file's rename and the side file's return both refused) and in a later run's
// clean-up of a killed set whose new side file was taken away.
TEST(NetworkAnswersCommandTest, AnOldFileWhoseReturnIsRefusedStaysWithItsJournalUntilALaterRunPutsItBack)
{
    auto holdsOldSide = [](const fs::path& pathOut) {
        for (const auto& entry : fs::directory_iterator(pathOut)) {
            if (entry.is_regular_file() && ReadBytes(entry.path()) == s_strNetworkOldSide)
                return true;
        }
        return false;
    };
    auto expectOldPairBack = [](const fs::path& pathOut, const fs::path& pathSettings, const fs::path& pathFolder) {
        const SHostProgramRun next = RunHostProgram(NetworkJobArguments(pathOut, pathSettings), pathFolder);
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        std::set<std::string> setNames = FolderEntryNames(pathOut);
        setNames.erase("Job00001.cmp");
        setNames.erase("Job00001.pbz");
        setNames.erase("Job00002.cmp");
        setNames.erase("Job00002.pbz");
        EXPECT_EQ(setNames, (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), s_strNetworkOldSide);
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), s_strNetworkOldJob);
    };
    {
        SCOPED_TRACE("the job's own roll-back");
        CTemporaryFolder folder;
        const fs::path pathOut = NetworkFolderWithOldPair(folder);
        // The first rename is the side file's over its old one; the second, the job file's, and the third,
        // the old side file's return, are refused.
        const SHostProgramRun failed = RunHostProgram(
            NetworkJobArguments(pathOut, NetworkNamedSettings(folder)), folder.Path(),
            ShimEnvironment({.strCall = "rename", .strPath = "*/4711-3.*", .strAction = "fail:EIO", .lNth = 2, .bAfter = false, .strMark = "", .lCount = 2}));
        EXPECT_EQ(failed.iExit, 1) << failed.strErr;
        EXPECT_NE(failed.strErr.find((pathOut / "4711-3.pbz").string()), std::string::npos) << failed.strErr;
        EXPECT_TRUE(NetworkAnyEndsWith(FolderEntryNames(pathOut), ".pair")) << "the journal was removed";
        EXPECT_TRUE(holdsOldSide(pathOut)) << "the old side file is gone";
        expectOldPairBack(pathOut, folder.Write("numbered.json", std::string("{}")), folder.Path());
    }
    {
        SCOPED_TRACE("a later run's clean-up");
        CTemporaryFolder folder;
        const fs::path pathOut = NetworkFolderWithOldPair(folder);
        const SHostProgramRun killed =
            RunHostProgram(NetworkJobArguments(pathOut, NetworkNamedSettings(folder)), folder.Path(),
                           ShimEnvironment({.strCall = "rename", .strPath = "*/4711-3.pbz", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_TRUE(NetworkAnyEndsWith(FolderEntryNames(pathOut), ".pair")) << "the killed run left no journal";
        fs::remove(pathOut / "4711-3.cmp"); // the new side file, taken away by the machine's pick-up
        const fs::path pathNumbered = folder.Write("numbered.json", std::string("{}"));
        const SHostProgramRun refused = RunHostProgram(
            NetworkJobArguments(pathOut, pathNumbered), folder.Path(),
            ShimEnvironment({.strCall = "renameat2", .strPath = "*/4711-3.cmp", .strAction = "fail:EIO", .lNth = 1, .bAfter = false, .strMark = ""}));
        EXPECT_EQ(refused.iExit, 0) << refused.strErr;
        EXPECT_NE(refused.strErr.find("could be put back now"), std::string::npos) << refused.strErr;
        EXPECT_TRUE(NetworkAnyEndsWith(FolderEntryNames(pathOut), ".pair")) << "the journal was removed";
        EXPECT_TRUE(holdsOldSide(pathOut)) << "the old side file is gone";
        expectOldPairBack(pathOut, pathNumbered, folder.Path());
    }
}
