// The job and side files of `tarmex job` under what happens outside one run: a second run into the same
// folder at the same time, a settings file or a disk that takes no more bytes, the leftovers of runs that
// were killed, an output folder that cannot be had.

#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path DemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

// The names of the entries of a folder; none when it is missing.
std::set<std::string> EntriesOf(const fs::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (fs::directory_iterator it(pathFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        setNames.insert(it->path().filename().string());
    return setNames;
}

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

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

// Two runs into one folder used to take the same number: one job was lost.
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
        EXPECT_EQ(EntriesOf(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz"}));
    }
}

// A process whose files may not grow stands in for a full disk: with no byte allowed the settings
// file cannot take the reserved job number; with 512 bytes it can, but the job file cannot be written.
// Either way no file is left under a name of the job, the message says why, and the next run takes the
// number that the failed one did not use.
TEST(JobFilesCommandTest, AFullDiskOrSettingsFileLeavesNoJobFileAndNoNumberUsed)
{
    struct SCase
    {
        const char* pszLimit;
        std::vector<std::string> vctErr;
    };
    const SCase aCases[] = {
        {"ulimit -f 0;", {"settings file cannot be written", "settings.json", "the disk is full"}},
        {"ulimit -f 1;", {"the disk is full", "TarmexTemp"}},
    };
    // The per-user rules folder is made by a run without a limit first: the full disk is the job's.
    CHostProcess("check " + Quoted(DemoProject())).Wait();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszLimit);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        CHostProcess limited(JobArguments(DemoProject(), pathOut, pathSettings), std::string("trap '' XFSZ; ") + c.pszLimit);
        const CHostProcess::SResult result = limited.Wait();
        EXPECT_EQ(result.iExit, 1);
        EXPECT_EQ(result.strOut, "");
        for (const std::string& strErr : c.vctErr)
            EXPECT_NE(result.strErr.find(strErr), std::string::npos) << strErr << " in\n" << result.strErr;
        EXPECT_EQ(EntriesOf(pathOut), std::set<std::string>());

        CHostProcess next(JobArguments(DemoProject(), pathOut, pathSettings));
        const CHostProcess::SResult resultNext = next.Wait();
        EXPECT_EQ(resultNext.iExit, 0) << resultNext.strErr;
        EXPECT_EQ(EntriesOf(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
    }
}

// A killed run leaves its temporary files; the next run removes them in the job folder and in the
// temporary folder, but never those of a process that still runs (this test's own).
TEST(JobFilesCommandTest, TemporaryFilesOfEndedRunsAreRemovedAndThoseOfRunningOnesKept)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathTemp = folder.Path() / "install" / "Temp";
    fs::create_directories(pathOut);
    fs::create_directories(pathTemp);
    const std::string strEnded = std::to_string(EndedProcess());
    const std::string strLive = std::to_string(::getpid());
    const std::string strEndedJob = "Job00001.cmp.tmp-" + strEnded + "-00000000abcd";
    const std::string strLiveJob = "Job00007.pbz.tmp-" + strLive + "-00000000abcd";
    const std::string strEndedTemp = "TarmexTemp-" + strEnded + "-1.pbz.tmp-" + strEnded + "-00000000abcd";
    const std::string strLiveTemp = "TarmexTemp-" + strLive + "-1.pbz.tmp-" + strLive + "-00000000abcd";
    for (const fs::path& path : {pathOut / strEndedJob, pathOut / strLiveJob, pathTemp / strEndedTemp, pathTemp / strLiveTemp})
        std::ofstream(path) << "half a job";

    const nlohmann::json settings = {{"Company", {{"PbzAddin", {{"InstallDirectory", (folder.Path() / "install").string()}}}}}};
    CHostProcess run(JobArguments(DemoProject(), pathOut, folder.Write("settings.json", settings)));
    const CHostProcess::SResult result = run.Wait();
    EXPECT_EQ(result.iExit, 0) << result.strErr;
    EXPECT_EQ(EntriesOf(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", strLiveJob}));
    EXPECT_EQ(EntriesOf(pathTemp), (std::set<std::string>{strLiveTemp}));
}

// The output folder is made only for a project that is accepted, and when it cannot be made the
// message gives the system's reason.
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
    };
    const SCase aCases[] = {
        {pathBroken, folder.Path() / "never", "Broken.json: /workPieces/0/length: expected a number"},
        {DemoProject(), pathFile / "out", "The output folder " + (pathFile / "out").string() + " cannot be made: Not a directory"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strErr);
        CHostProcess run(JobArguments(c.pathProject, c.pathOut, pathSettings));
        const CHostProcess::SResult result = run.Wait();
        EXPECT_EQ(result.iExit, 1);
        EXPECT_NE(result.strErr.find(c.strErr), std::string::npos) << result.strErr;
        EXPECT_FALSE(fs::exists(c.pathOut));
    }
}
