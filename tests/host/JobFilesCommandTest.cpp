// The job and side files of `tarmex job` under what happens outside one run: a second run into the same
// folder at the same time, a settings file or a disk that takes no more bytes, the leftovers of runs that
// were killed, an output folder that cannot be had.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "afx/AtomicFile.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

fs::path DemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::string JobArguments(const fs::path& pathProject, const fs::path& pathOut, const fs::path& pathSettings)
{
    return "job " + Quoted(pathProject) + " --out " + Quoted(pathOut) + " --answer no --settings " + Quoted(pathSettings);
}

// The demo project under another job id: a second job whose file differs from the demo's in its head.
fs::path OtherProject(const CTemporaryFolder& folder)
{
    nlohmann::json document = nlohmann::json::parse(std::ifstream(DemoProject()));
    document["job"]["id"] = 4712;
    fs::copy_file(DemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json", fs::copy_options::skip_existing);
    return folder.Write("Other.json", document);
}

// A shell prefix for CHostProcess: a disk full for the files whose path matches strPattern, every write to them
// refused with ENOSPC through the fault shim, as a disk without room answers.
std::string FullDiskFor(const std::string& strPattern)
{
    std::string strPrefix = "export";
    for (const std::string& strVariable :
         ShimEnvironment({.strCall = "write,fwrite", .strPath = strPattern, .strAction = "fail:ENOSPC", .lNth = 1, .bAfter = false, .strMark = "",
                          .lCount = 1000000}))
        strPrefix += " " + Quoted(strVariable);
    return strPrefix + ";";
}

} // namespace

// Two runs into one folder each reserve a number of their own: neither job replaces the other.
TEST(JobFilesCommandTest, TwoJobsAtOnceIntoOneFolderGiveTwoCompleteJobFiles)
{
    CTemporaryFolder folder;
    const fs::path apathProjects[] = {DemoProject(), OtherProject(folder)};
    // What each project's run leaves when it runs alone.
    std::string astrJob[2];
    std::string astrSide[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path pathOut = folder.Path() / ("alone" + std::to_string(i));
        CHostProcess run(JobArguments(apathProjects[i], pathOut, folder.Write("alone.json", std::string("{}"))));
        const CHostProcess::SResult result = run.Wait();
        ASSERT_EQ(result.iExit, 0) << result.strErr;
        astrJob[i] = ReadBytes(pathOut / "Job00001.pbz");
        astrSide[i] = ReadBytes(pathOut / "Job00001.cmp");
    }
    ASSERT_NE(astrJob[0], astrJob[1]);

    for (int iTry = 0; iTry < 20; ++iTry) {
        SCOPED_TRACE(iTry);
        const fs::path pathOut = folder.Path() / ("out" + std::to_string(iTry));
        // Every other time each run counts in settings of its own: both may take the same number, and the
        // one that comes second to the folder must pass on to the next.
        const fs::path pathSettings = folder.Write("settings" + std::to_string(iTry) + ".json", std::string("{}"));
        const fs::path pathSecondSettings =
            iTry % 2 == 0 ? pathSettings : folder.Write("other" + std::to_string(iTry) + ".json", std::string("{}"));
        CHostProcess first(JobArguments(apathProjects[0], pathOut, pathSettings));
        CHostProcess second(JobArguments(apathProjects[1], pathOut, pathSecondSettings));
        const CHostProcess::SResult aResults[] = {first.Wait(), second.Wait()};
        std::set<std::string> setJobs;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(aResults[i].iExit, 0) << aResults[i].strErr;
            // Each run names its side file and its job file; they hold its own job, whole.
            const size_t nLineEnd = aResults[i].strOut.find('\n');
            ASSERT_NE(nLineEnd, std::string::npos) << aResults[i].strOut;
            const fs::path pathSide = aResults[i].strOut.substr(0, nLineEnd);
            const fs::path pathJob = aResults[i].strOut.substr(nLineEnd + 1, aResults[i].strOut.size() - nLineEnd - 2);
            EXPECT_EQ(pathSide.stem(), pathJob.stem());
            EXPECT_EQ(ReadBytes(pathJob), astrJob[i]) << pathJob;
            EXPECT_EQ(ReadBytes(pathSide), astrSide[i]) << pathSide;
            setJobs.insert(pathJob.filename().string());
        }
        EXPECT_EQ(setJobs, (std::set<std::string>{"Job00001.pbz", "Job00002.pbz"}));
        EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz"}));
    }
}

// A disk full for the settings file cannot take the reserved job number; one full for the temporary folder only
// lets the settings file take it, but the job file cannot be written.
// Either way no file is left under a name of the job, the message says why, and the next run takes the
// number that the failed one did not use.
TEST(JobFilesCommandTest, AFullDiskOrSettingsFileLeavesNoJobFileAndNoNumberUsed)
{
    struct SCase
    {
        const char* pszFull; // the files the disk is full for
        std::vector<std::string> vctErr;
    };
    const SCase aCases[] = {
        {"*/settings.json*", {"settings file cannot be written", "settings.json", "the disk is full"}},
        {"*/install/Temp/*", {"the disk is full", "Job00001.pbz", "it is written first in the temporary folder"}},
    };
    // The per-user rules folder is made by a run with room first: the full disk is the job's.
    CHostProcess("check " + Quoted(DemoProject())).Wait();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszFull);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        // The job's temporary folder one of the test's own, install/Temp.
        const fs::path pathSettings = folder.Write(
            "settings.json", nlohmann::json{{"Company", {{"PbzAddin", {{"InstallDirectory", (folder.Path() / "install").string()}}}}}});
        CHostProcess limited(JobArguments(DemoProject(), pathOut, pathSettings), FullDiskFor(c.pszFull));
        const CHostProcess::SResult result = limited.Wait();
        EXPECT_EQ(result.iExit, 1);
        EXPECT_EQ(result.strOut, "");
        for (const std::string& strErr : c.vctErr)
            EXPECT_NE(result.strErr.find(strErr), std::string::npos) << strErr << " in\n" << result.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());

        CHostProcess next(JobArguments(DemoProject(), pathOut, pathSettings));
        const CHostProcess::SResult resultNext = next.Wait();
        EXPECT_EQ(resultNext.iExit, 0) << resultNext.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
    }
}

// A killed run leaves its temporary files; the next run removes them in the job folder and in the
// temporary folder, but only its own kind of names of this machine's ended runs: not those of a run that
// still holds its lock (this test's own), of another machine sharing the folder, or of the user.
TEST(JobFilesCommandTest, TemporaryFilesOfEndedRunsAreRemovedAndThoseOfRunningOnesKept)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathTemp = folder.Path() / "install" / "Temp";
    fs::create_directories(pathOut);
    fs::create_directories(pathTemp);
    const std::string strLive = CAtomicFile::RunMark();
    const std::string strMachine = strLive.substr(0, strLive.rfind('-'));
    const std::string strEnded = strMachine + "-" + EndedRunProcess();
    const std::string strEndedJob = "Job00001.cmp.tmp-" + strEnded + "-00000000abcd";
    const std::string strEndedItem = "4711-3.pbz.tmp-" + strEnded + "-00000000abcd";
    const std::string strLiveJob = "Job00007.pbz.tmp-" + strLive + "-00000000abcd";
    const std::string strOtherMachine = "Job00008.pbz.tmp-other-machine-" + OtherMachinesRunProcess() + "-00000000abcd";
    const std::string strUsers = "my-notes.tmp-99999999-0123456789ab";
    const std::string strUsersOfOurs = "my-notes.tmp-" + strEnded + "-0123456789ab";
    const std::string strEndedTemp = "TarmexTemp.pbz.tmp-" + strEnded + "-00000000abcd";
    const std::string strLiveTemp = "TarmexTemp.pbz.tmp-" + strLive + "-00000000abcd";
    const std::string strOtherTemp = "TarmexTemp.pbz.tmp-other-machine-1-00000000abcd";
    for (const std::string& strName : {strEndedJob, strEndedItem, strOtherMachine, strUsers, strUsersOfOurs})
        std::ofstream(pathOut / strName) << "half a job";
    for (const std::string& strName : {strEndedTemp, strOtherTemp, strUsers})
        std::ofstream(pathTemp / strName) << "half a job";
    // The files of the run that still runs hold its lock.
    WriteAsALiveRun(pathOut / strLiveJob, "half a job");
    WriteAsALiveRun(pathTemp / strLiveTemp, "half a job");

    const nlohmann::json settings = {{"Company", {{"PbzAddin", {{"InstallDirectory", (folder.Path() / "install").string()}}}}}};
    CHostProcess run(JobArguments(DemoProject(), pathOut, folder.Write("settings.json", settings)));
    const CHostProcess::SResult result = run.Wait();
    EXPECT_EQ(result.iExit, 0) << result.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", strLiveJob, strOtherMachine, strUsers,
                                                          strUsersOfOurs}));
    EXPECT_EQ(FolderEntryNames(pathTemp), (std::set<std::string>{strLiveTemp, strOtherTemp, strUsers}));
}

namespace {

// Settings that send the demo job through the temporary folder under folder/install.
fs::path InstallSettings(const CTemporaryFolder& folder, const nlohmann::json& addin = nlohmann::json::object())
{
    nlohmann::json values = addin;
    values["InstallDirectory"] = (folder.Path() / "install").string();
    return folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", values}}}});
}

} // namespace

// The demo job splits an over-long bar. A job folder that fills as the split file is written (the fault shim
// refuses its writes with ENOSPC, the unsplit file written before): the message names the final file and the
// full disk, never a temporary name or a class name, and does not say the bars were not split; the unsplit file is kept
// beside the job files under the name the message gives, and the temporary folder is empty.
TEST(JobFilesCommandTest, AFullJobFolderIsToldWithTheFinalNameAndTheUnsplitFileIsKeptBesideIt)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    CHostProcess run(JobArguments(DemoProject(), pathOut, InstallSettings(folder)), FullDiskFor("*/out/Job00001.pbz.tmp-*"));
    const CHostProcess::SResult result = run.Wait();
    EXPECT_EQ(result.iExit, 1);
    const fs::path pathKept = pathOut / "Job00001.unsplit.pbz";
    for (const std::string& strPart : {(pathOut / "Job00001.pbz").string() + ": the disk is full", pathKept.string()})
        EXPECT_NE(result.strErr.find(strPart), std::string::npos) << strPart << " in\n" << result.strErr;
    for (const char* pszNot : {"MFC_EXCEPTION", ".tmp-", "CFileException", "nicht geteilt"})
        EXPECT_EQ(result.strErr.find(pszNot), std::string::npos) << pszNot << " in\n" << result.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"Job00001.unsplit.pbz"});
    EXPECT_NE(ReadBytes(pathKept).find("\x1a"), std::string::npos); // whole, with its end byte
    EXPECT_EQ(FolderEntryNames(folder.Path() / "install" / "Temp"), std::set<std::string>());

    // The kept file carries the number: the next job takes the next one.
    CHostProcess next(JobArguments(DemoProject(), pathOut, folder.Path() / "settings.json"));
    EXPECT_EQ(next.Wait().iExit, 0);
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.unsplit.pbz", "Job00002.cmp", "Job00002.pbz"}));
}

// A run killed while it splits (through the fault shim, once the split's file has a name in the job folder)
// leaves its temporary files; the next run leaves nothing of it, neither in the temporary folder nor in the job
// folder.
TEST(JobFilesCommandTest, AfterARunKilledDuringTheSplitTheNextRunLeavesNothingOfIt)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathTemp = folder.Path() / "install" / "Temp";
    std::string strShim;
    for (const std::string& strVariable : ShimEnvironment({.strCall = "create", .strPath = (pathOut / "Job00001.pbz.tmp-*").string(),
                                                           .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""})) {
        const size_t nEquals = strVariable.find('=');
        strShim += strVariable.substr(0, nEquals + 1) + Quoted(strVariable.substr(nEquals + 1)) + " ";
    }
    CHostProcess killed(JobArguments(DemoProject(), pathOut, InstallSettings(folder)), strShim);
    const CHostProcess::SResult resultKilled = killed.Wait();
    EXPECT_EQ(resultKilled.iExit, -1) << resultKilled.strErr;
    EXPECT_FALSE(FolderEntryNames(pathTemp).empty()); // its debris

    CHostProcess next(JobArguments(DemoProject(), pathOut, folder.Path() / "settings.json"));
    const CHostProcess::SResult result = next.Wait();
    EXPECT_EQ(result.iExit, 0) << result.strErr;
    EXPECT_EQ(FolderEntryNames(pathTemp), std::set<std::string>());
    for (const std::string& strName : FolderEntryNames(pathOut))
        EXPECT_EQ(strName.find(".tmp-"), std::string::npos) << strName;
}

// Files named after job and item replace their namesakes as a pair: when the job file cannot take its
// name (a folder is in the way), the side file written first is taken back and the old one is there.
TEST(JobFilesCommandTest, APairThatCannotReplaceBothNamesakesLeavesTheOldPair)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut / "4711-3.pbz");
    std::ofstream(pathOut / "4711-3.pbz" / "inside") << "the user's";
    std::ofstream(pathOut / "4711-3.cmp") << "old side file";
    const fs::path pathSettings =
        folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
    CHostProcess run(JobArguments(DemoProject(), pathOut, pathSettings));
    const CHostProcess::SResult result = run.Wait();
    EXPECT_EQ(result.iExit, 1);
    EXPECT_NE(result.strErr.find((pathOut / "4711-3.pbz").string()), std::string::npos) << result.strErr;
    EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side file");
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    EXPECT_EQ(FolderEntryNames(pathOut / "4711-3.pbz"), std::set<std::string>{"inside"});
}

// A first run killed while it copied the bundled rules leaves a half copy beside the rules folder; the
// next run removes it when its process has ended on this machine, and leaves another machine's.
TEST(JobFilesCommandTest, AHalfCopyOfTheBundledRulesOfAnEndedRunIsRemoved)
{
    CTemporaryFolder folder;
    const std::string strLive = CAtomicFile::RunMark();
    const std::string strMachine = strLive.substr(0, strLive.rfind('-'));
    const fs::path pathBase = folder.Path() / "data-home" / "tarmex";
    const std::string strEnded = "rules.new-" + strMachine + "-" + EndedRunProcess();
    const std::string strOther = "rules.new-other-machine-" + OtherMachinesRunProcess();
    for (const std::string& strName : {strEnded, strOther}) {
        fs::create_directories(pathBase / strName);
        std::ofstream(pathBase / strName / "PBZ.db") << "half";
    }
    const SHostRun run = RunHost(folder, "check " + Quoted(DemoProject()));
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathBase), (std::set<std::string>{"rules", strOther}));
}

// The output folder is made only for a project that is accepted, and when it cannot be made the
// message gives the system's reason and says, as every refusal of an output folder does, that no job was made
// (a file on the way, a folder the system makes nothing in).
TEST(JobFilesCommandTest, TheOutputFolderIsMadeOnlyForAnAcceptedProjectAndItsFaultIsNamed)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    nlohmann::json document = nlohmann::json::parse(std::ifstream(DemoProject()));
    fs::copy_file(DemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json");
    document["workPieces"][0]["length"] = "lang";
    const fs::path pathBroken = folder.Write("Broken.json", document);
    const fs::path pathFile = folder.Write("file.txt", std::string("x"));
    struct SCase
    {
        fs::path pathProject;
        fs::path pathOut;
        std::string strErr;
        bool bFolderRefused; // the line that starts with strErr ends "; no job was made"
    };
    const SCase aCases[] = {
        {pathBroken, folder.Path() / "never", "Broken.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected a number", false},
        {DemoProject(), pathFile / "out", "The output folder " + (pathFile / "out").string() + " cannot be made: Not a directory", true},
        {DemoProject(), pathFile / "out" / "sub", "The output folder " + (pathFile / "out" / "sub").string() + " cannot be made: Not a directory", true},
        {DemoProject(), "/proc/nope/jobs", "The output folder /proc/nope/jobs cannot be made: ", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strErr);
        CHostProcess run(JobArguments(c.pathProject, c.pathOut, pathSettings));
        const CHostProcess::SResult result = run.Wait();
        EXPECT_EQ(result.iExit, 1);
        const size_t nAt = result.strErr.find(c.strErr);
        ASSERT_NE(nAt, std::string::npos) << result.strErr;
        if (c.bFolderRefused) {
            const std::string strLine = result.strErr.substr(nAt, result.strErr.find('\n', nAt) - nAt);
            EXPECT_TRUE(strLine.ends_with("; no job was made")) << strLine;
        }
        EXPECT_FALSE(fs::exists(c.pathOut));
    }
}

// The output folder the rules give (the demo rules' "output", in the folder the job is started from) is
// had before the job, as --out's is: a plain file of that name refuses the job with the folder's whole
// path and the system's reason, before the job counts any bar as written, and the file stays as it was.
TEST(JobFilesCommandTest, ADefaultOutputFolderThatCannotBeMadeRefusesTheJobWithItsWholePathAndCause)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathOutput = folder.Write("output", std::string("x"));
    // The job is started from the folder, as a user starts it from theirs.
    const CCurrentFolder current(folder.Path());
    const SHostRun run = RunHost(folder, "job " + Quoted(DemoProject()) + " --answer no --settings " + Quoted(pathSettings));
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find(fs::current_path().string() + "/output"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("The output folder " + fs::current_path().string() + "/output cannot be made: Not a directory"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("Job summary"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(ReadBytes(pathOutput), "x");
}
