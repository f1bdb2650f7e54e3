// What a job and a filter leave in the output folder: the job file and its side file as one pair, whatever ran
// there before (a second run under a fixed name, a filter over the job file in place), no job file of no bar,
// no file made on the way, and a disk that fills while the job file is written asked about as a full disk.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "JobPairFiles.h"
#include "JobSummaryLines.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/resource.h>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobFilePair {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace JobFilePair

// A job named after job and item (JobNameObjectItem 1) run a second time, now without grouping identical bars,
// writes no side file: the first run's side file, which lists bars of the first job file, does not stay beside
// the new job file, and the run says so. The same where the job file goes through the length split.
TEST(JobFilePairCommandTest, ASecondRunUnderAFixedNameLeavesNoEarlierSideFileBesideItsJobFile)
{
    using namespace JobFilePair;
    for (bool bSplit : {false, true}) {
        SCOPED_TRACE(bSplit ? "through the length split" : "written straight");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
        if (!bSplit)
            run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        const fs::path pathOut = run.Folder().Path() / "out";
        const SHostRun first = run.Job();
        ASSERT_EQ(first.iExit, 0) << first.strErr;
        ASSERT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));

        run.ChangeRules("UPDATE PbzSettings SET Repetition = 0;", "pbzuser1");
        const SHostRun second = run.Job();
        EXPECT_EQ(second.iExit, 0) << second.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.pbz"});
        EXPECT_EQ(second.strOut, (pathOut / "4711-3.pbz").string() + "\n");
        EXPECT_NE(second.strErr.find("the side file " + (pathOut / "4711-3.cmp").string() +
                                     ", which an earlier job left beside the job file of this name, was removed"),
                  std::string::npos)
            << second.strErr;
    }
}

// `tarmex filter` over a job file in place keeps its side file where every bar it leaves out stood alone (a head
// line of one bar, which no side file lists): the demo's side file lists the group 0102 ("W002"). A filter that
// leaves out a bar of that group removes it as the filtered file takes its name, and says so.
TEST(JobFilePairCommandTest, AnInPlaceFilterKeepsTheSideFileOnlyWhereEveryBarStands)
{
    using namespace JobFilePair;
    struct SCase
    {
        const char* pszFilter;
        bool bBarsLeftOut;
        bool bSideKept;
    };
    for (const SCase& c : {SCase{"1", false, true}, SCase{"Ohne310", true, true}, SCase{"Ohne0102", true, false}}) {
        SCOPED_TRACE(c.pszFilter);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        SetUpGroupedDemoJob(run);
        ASSERT_EQ(run.Job().iExit, 0);
        const fs::path pathOut = run.Folder().Path() / "out";
        const std::string strSide = Bytes(pathOut / "4711-3.cmp");
        ASSERT_NE(strSide.find("Blendrahmen rechts 102"), std::string::npos) << strSide;

        const SHostRun filter = RunHost(run.Folder(), std::string("filter --filter ") + c.pszFilter + " --answer yes " +
                                                          Quoted(pathOut / "4711-3.pbz") + " --settings " +
                                                          Quoted(run.Folder().Path() / "settings.json"));
        EXPECT_EQ(filter.iExit, 0) << filter.strErr;
        EXPECT_EQ(filter.strErr.find("Bars of the job file without any machining line") != std::string::npos, c.bBarsLeftOut) << filter.strErr;
        const std::string strRemoved = "the side file " + (pathOut / "4711-3.cmp").string() + " was removed";
        if (c.bSideKept) {
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
            EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
            EXPECT_EQ(filter.strErr.find(strRemoved), std::string::npos) << filter.strErr;
        } else {
            EXPECT_NE(filter.strErr.find("\"S4711  3    0102P470010"), std::string::npos) << filter.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.pbz"});
            EXPECT_NE(filter.strErr.find(strRemoved + ": it listed the groups of identical bars of the job file " +
                                         (pathOut / "4711-3.pbz").string() + " as it stood before, and the filter left grouped bars out"),
                      std::string::npos)
                << filter.strErr;
        }
    }
}

// A job whose filter run leaves every bar without a machining line, so that neither the filter nor the length
// split after it writes any bar, makes no job file and ends 1, as a job that keeps no bar before writing does;
// the summary counts no bar as written, and no file is left.
TEST(JobFilePairCommandTest, AJobFileOfNoBarIsNotMade)
{
    using namespace JobFilePair;
    for (bool bSplit : {false, true}) {
        SCOPED_TRACE(bSplit ? "filter and length split" : "filter");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        // A filter that removes every machining line, of whatever count of measures.
        AddFilterOfEveryMachiningLine(run, "Leer", "");
        if (!bSplit)
            run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        run.Settings()["Company"]["PbzAddin"]["Filterstatus"] = 1;
        run.Settings()["Company"]["PbzAddin"]["Filtername"] = "Leer";
        const SHostRun job = run.Job("yes");
        EXPECT_EQ(job.iExit, 1) << job.strErr;
        EXPECT_EQ(job.strOut, "");
        EXPECT_EQ(FolderEntryNames(run.Folder().Path() / "out"), std::set<std::string>{});
        EXPECT_EQ(LinesHolding(job.strErr, "Job summary: 40 bar(s) considered, 0 written, 40 left out.").size(), 1u) << job.strErr;
        EXPECT_NE(job.strErr.find("tarmex: error: no job file was made: every bar was left out"), std::string::npos) << job.strErr;
    }
}

// `tarmex filter` with a filter that leaves no bar publishes nothing, in place as to a target of its own: the
// source, its side file and the target stay as they were, and the run ends 1 naming the bars, as a job does.
TEST(JobFilePairCommandTest, AFilterThatLeavesNoBarWritesNothing)
{
    using namespace JobFilePair;
    for (const bool bInPlace : {true, false}) {
        SCOPED_TRACE(bInPlace ? "in place" : "to a target");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
        run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        AddFilterOfEveryMachiningLine(run, "Leer", "");
        ASSERT_EQ(run.Job().iExit, 0);
        const fs::path pathOut = run.Folder().Path() / "out";
        const std::string strJob = Bytes(pathOut / "4711-3.pbz");
        const std::string strSide = Bytes(pathOut / "4711-3.cmp");
        ASSERT_FALSE(strSide.empty());
        const fs::path pathTarget = run.Folder().Path() / "Gefiltert.pbz";
        const SHostRun filter = RunHost(run.Folder(), "filter --filter Leer --answer yes " + Quoted(pathOut / "4711-3.pbz") +
                                                          (bInPlace ? std::string() : " " + Quoted(pathTarget)) + " --settings " +
                                                          Quoted(run.Folder().Path() / "settings.json"));
        EXPECT_EQ(filter.iExit, 1) << filter.strErr;
        EXPECT_EQ(filter.strOut, "");
        EXPECT_NE(filter.strErr.find("Bars of the job file without any machining line"), std::string::npos) << filter.strErr;
        EXPECT_NE(filter.strErr.find("would hold no bar"), std::string::npos) << filter.strErr;
        EXPECT_EQ(Bytes(pathOut / "4711-3.pbz"), strJob);
        EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
        EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
        EXPECT_FALSE(fs::exists(pathTarget));
        for (const std::string& strName : FolderEntryNames(run.Folder().Path()))
            EXPECT_EQ(strName.find(".tmp-"), std::string::npos) << strName;
    }
}

// A bar the length split wrote in two passes stands in the job file as two head lines of the same bar: the
// filter's count of the bars it leaves out counts it once, as the job's summary counts the bars written.
TEST(JobFilePairCommandTest, TheFilterCountsABarOfTwoPassesOnce)
{
    using namespace JobFilePair;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
    AddFilterOfEveryMachiningLine(run, "Leer", "");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const size_t nSummary = job.strErr.find("bar(s) considered, ");
    ASSERT_NE(nSummary, std::string::npos) << job.strErr;
    const long lWritten = std::stol(job.strErr.substr(nSummary + std::string("bar(s) considered, ").size()));
    const fs::path pathJob = run.Folder().Path() / "out" / "4711-3.pbz";
    // Its head lines stand for more bars than the job wrote: some bar went out in two passes.
    const std::string strJob = Bytes(pathJob);
    long lByHeadLines = 0;
    for (size_t nAt = 0; (nAt = strJob.find("\nS", nAt)) != std::string::npos; ++nAt)
        lByHeadLines += std::stol(strJob.substr(nAt + 1 + 35, 3));
    ASSERT_GT(lByHeadLines, lWritten);
    const SHostRun filter = RunHost(run.Folder(), "filter --filter Leer " + Quoted(pathJob) + " " +
                                                      Quoted(run.Folder().Path() / "Gefiltert.pbz") + " --settings " +
                                                      Quoted(run.Folder().Path() / "settings.json"));
    EXPECT_NE(filter.strErr.find("as the machine takes only bars it machines (the line of each bar's head) (" + std::to_string(lWritten) + "):"),
              std::string::npos)
        << "the job wrote " << lWritten << " bars\n" << filter.strErr;
}

// A release followed by the length split writes its final job file to the output folder beside its side file, not
// under "ModelItems", and the run says where it went.
TEST(JobFilePairCommandTest, AReleaseThroughTheLengthSplitSaysItsJobFileGoesToTheOutputFolder)
{
    using namespace JobFilePair;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    const fs::path pathInstall = SetUpRelease(run);
    const fs::path pathOut = run.Folder().Path() / "out";
    const SHostRun release = run.Job();
    EXPECT_EQ(release.iExit, 0) << release.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    EXPECT_EQ(FolderEntryNames(pathInstall / "ModelItems"), std::set<std::string>{});
    EXPECT_NE(release.strErr.find("the released job file goes to " + (pathOut / "4711-3.pbz").string() + " in the output folder, not under " +
                                  (pathInstall / "ModelItems").string() + ": the length split makes the final job file there"),
              std::string::npos)
        << release.strErr;
}

// A release ("Freigabe" 4) writes its job file to the installation's "ModelItems" folder and its side file to
// the output folder, where an earlier job under the same name may have left a pair of its own: that side file
// belongs to the job file beside it. A release with a side file is refused, naming both, and changes nothing; one
// without keeps it as it is, saying so, and its job file is made.
TEST(JobFilePairCommandTest, AReleaseLeavesTheSideFileOfTheJobFileOfItsNameBesideIt)
{
    using namespace JobFilePair;
    for (const bool bWithSide : {true, false}) {
        SCOPED_TRACE(bWithSide ? "a release with a side file" : "a release without one");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        const fs::path pathInstall = SetUpRelease(run);
        const fs::path pathOut = run.Folder().Path() / "out";
        fs::create_directories(pathOut);
        // Without the length split: a split job's final file lies beside its side file in the output folder.
        run.ChangeRules(bWithSide ? "UPDATE PbzSettings SET MaxLengthStanding = 0;" : "UPDATE PbzSettings SET MaxLengthStanding = 0, Repetition = 0;",
                        "pbzuser1");
        const std::string strOldJob("old job\x1a\r\n\0", 11);
        std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << strOldJob;
        std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
        const SHostRun release = run.Job();
        EXPECT_EQ(Bytes(pathOut / "4711-3.pbz"), strOldJob);
        EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), "old side");
        EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
        if (bWithSide) {
            EXPECT_EQ(release.iExit, 1) << release.strErr;
            EXPECT_EQ(FolderEntryNames(pathInstall / "ModelItems"), std::set<std::string>{});
            EXPECT_NE(release.strErr.find("its name belongs to the side file of the job file " + (pathOut / "4711-3.pbz").string()),
                      std::string::npos)
                << release.strErr;
        } else {
            EXPECT_EQ(release.iExit, 0) << release.strErr;
            EXPECT_EQ(FolderEntryNames(pathInstall / "ModelItems"), std::set<std::string>{"4711-3.pbz"});
            EXPECT_NE(release.strErr.find("the side file " + (pathOut / "4711-3.cmp").string() + " in " + pathOut.string() +
                                          " is left as it is: it belongs to the job file " + (pathOut / "4711-3.pbz").string()),
                      std::string::npos)
                << release.strErr;
        }
    }
}

// The other way round: a release leaves its side file in the output folder with no job file beside it, its job
// file in "ModelItems". A later job named after job and item into the output folder finds the release's side file
// under its own side name: one with a side file of its own is refused, naming both files, and changes nothing; one
// without leaves the side file as it is, saying whose it is. The filter of the released job file itself to a target of
// that name there makes the release's final job file beside its side file, which goes with it and is told so.
TEST(JobFilePairCommandTest, AJobOfAReleasesNameLeavesTheReleasesSideFile)
{
    using namespace JobFilePair;
    enum class ERoad
    {
        eJobWithSide,
        eJobWithoutSide,
        eFilter
    };
    for (const ERoad eRoad : {ERoad::eJobWithSide, ERoad::eJobWithoutSide, ERoad::eFilter}) {
        SCOPED_TRACE(static_cast<int>(eRoad));
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        const fs::path pathInstall = SetUpRelease(run);
        const fs::path pathReleased = pathInstall / "ModelItems" / "4711-3.pbz";
        const fs::path pathOut = run.Folder().Path() / "out";
        fs::create_directories(pathOut);
        // Without the length split: a split job's final file lies beside its side file in the output folder.
        run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        run.ChangeRules(s_pszWithout310, "pbzuser1");
        const SHostRun release = run.Job();
        ASSERT_EQ(release.iExit, 0) << release.strErr;
        ASSERT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.cmp"});
        const std::string strReleasedSide = Bytes(pathOut / "4711-3.cmp");
        run.Settings()["Company"]["PbzAddin"]["Freigabe"] = 0;
        run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
        if (eRoad == ERoad::eJobWithoutSide)
            run.ChangeRules("UPDATE PbzSettings SET Repetition = 0;", "pbzuser1");
        const SHostRun second = eRoad == ERoad::eFilter
                                    ? RunHost(run.Folder(), "filter --filter Ohne310 " + Quoted(pathReleased) + " " + Quoted(pathOut / "4711-3.pbz") +
                                                                " --settings " + Quoted(run.Folder().Path() / "settings.json"))
                                    : run.Job();
        EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strReleasedSide);
        EXPECT_TRUE(fs::exists(pathReleased));
        if (eRoad == ERoad::eJobWithSide) {
            EXPECT_EQ(second.iExit, 1) << second.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.cmp"});
            EXPECT_NE(second.strErr.find("its name belongs to the side file of the released job file " + pathReleased.string()),
                      std::string::npos)
                << second.strErr;
        } else {
            EXPECT_EQ(second.iExit, 0) << second.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
            EXPECT_NE(second.strErr.find(eRoad == ERoad::eFilter
                                             ? "the side file " + (pathOut / "4711-3.cmp").string() + " of the job file " + pathReleased.string() +
                                                   " now goes with the job file " + (pathOut / "4711-3.pbz").string() + " beside it"
                                             : "the side file " + (pathOut / "4711-3.cmp").string() + " in " + pathOut.string() +
                                                   " is left as it is: it belongs to the released job file " + pathReleased.string()),
                      std::string::npos)
                << second.strErr;
        }
    }
}

// A job with a filter run and a length split leaves in its output folder the job file and its side file, and
// nothing made on the way: the filtered file the split read goes with the run that made it.
TEST(JobFilePairCommandTest, AFilterAndASplitLeaveOnlyThePair)
{
    using namespace JobFilePair;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.Settings()["Company"]["PbzAddin"]["Filterstatus"] = 1;
    run.Settings()["Company"]["PbzAddin"]["Filtername"] = "1";
    const SHostRun job = run.Job("yes");
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(FolderEntryNames(run.Folder().Path() / "out"), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
    // The next job finds nothing left behind to tell of.
    const SHostRun next = run.Job("yes");
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(next.strErr.find("unfinished files"), std::string::npos) << next.strErr;
}

// A disk that fills while the job file is written, past what the system's buffer holds (the temporary and the
// output folder on a disk of 8 KB of their own, the demo's job file being 8.6 KB), is asked about as a full disk,
// as one that fills when the file is closed; no declines, and nothing is left under a name of the job.
TEST(JobFilePairCommandTest, ADiskThatFillsMidFileIsAskedAbout)
{
    using namespace JobFilePair;
    CTemporaryFolder folder;
    const fs::path pathDisk = folder.Path() / "disk";
    fs::create_directories(pathDisk);
    const fs::path pathSettings =
        folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", {{"InstallDirectory", pathDisk.string()}}}}}});
    const std::vector<std::string> vctJob = {"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(),
                                             "--out", (pathDisk / "out").string(), "--answer", "no", "--settings", pathSettings.string()};
    // The per-user rules folder is made by a run with room first: the full disk is the job's.
    ASSERT_EQ(RunHostProgram({"check", vctJob[1]}, folder.Path()).iExit, 0);
    constexpr int s_iNoDisk = 99;
    // Made before the fork: the child only mounts the disk and makes its folders. The disk goes with the child's
    // mount namespace, and with it whatever the run left there.
    const std::string strDisk = pathDisk.string(), strOut = (pathDisk / "out").string(), strTemp = (pathDisk / "Temp").string();
    const SHostProgramRun result = RunHostProgramInChild(
        [pszDisk = strDisk.c_str(), pszOut = strOut.c_str(), pszTemp = strTemp.c_str()] {
            if (!EnterOwnMountNamespace(true) || ::mount("tarmex-full", pszDisk, "tmpfs", 0, "size=8k") != 0 || ::mkdir(pszOut, 0755) != 0 || ::mkdir(pszTemp, 0755) != 0)
                return s_iNoDisk;
            return 0;
        },
        vctJob, folder.Path());
    if (result.iExit == s_iNoDisk)
        GTEST_SKIP() << "no mount namespace of the test's own here";
    EXPECT_EQ(result.iExit, 1) << result.strErr;
    EXPECT_NE(result.strErr.find("Die Auftragsdatei konnte nicht geschrieben werden: der Datenträger ist voll."), std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find("the disk is full"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strOut, "");
}

// A file size limit below what a command writes (a shell's `ulimit -f`, set here in the program's own process with
// SIGXFSZ at its default, as the shell leaves it; 6 KB, the demo's job file being 8.6 KB) kills no run, and is no
// full disk: the write past it ends the run 1 naming the limit, nobody is asked to make room that would not help,
// no temporary file is left, and the files an earlier run wrote stay whole. For the job, for `tarmex filter` to a
// target and in place, for a backup, and for a restore into the rules.
TEST(JobFilePairCommandTest, AFileSizeLimitIsToldNotAKill)
{
    using namespace JobFilePair;
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    // The job's temporary file in a folder of the test's own, to be looked at afterwards.
    fs::create_directories(folder.Path() / "Temp");
    const fs::path pathSettings =
        folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", {{"InstallDirectory", folder.Path().string()}}}}}});
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const std::vector<std::string> vctCommon = {"--rules", pathRules.string(), "--settings", pathSettings.string()};
    auto with = [&](std::vector<std::string> vctArguments) {
        vctArguments.insert(vctArguments.end(), vctCommon.begin(), vctCommon.end());
        return vctArguments;
    };
    const std::vector<std::string> vctJob =
        with({"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out", pathOut.string(), "--answer", "no"});
    // The earlier pair, and the files of the other commands, written without a limit.
    ASSERT_EQ(RunHostProgram(vctJob, folder.Path()).iExit, 0);
    const fs::path pathJob = pathOut / "Job00001.pbz", pathSide = pathOut / "Job00001.cmp";
    ASSERT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
    ASSERT_GT(fs::file_size(pathJob), 6u * 1024);
    const fs::path pathTarget = folder.Write("Gefiltert.pbz", std::string("the earlier target"));
    const fs::path pathBackup = folder.Path() / "rules.xml";
    ASSERT_EQ(RunHostProgram(with({"backup", pathBackup.string()}), folder.Path()).iExit, 0);
    ASSERT_GT(fs::file_size(pathBackup), 6u * 1024);
    const std::map<fs::path, std::string> mapEarlier = {
        {pathJob, Bytes(pathJob)}, {pathSide, Bytes(pathSide)}, {pathTarget, Bytes(pathTarget)}, {pathBackup, Bytes(pathBackup)}};
    const std::set<std::string> setFolder = FolderEntryNames(folder.Path());

    struct SCase
    {
        const char* pszName;
        std::vector<std::string> vctArguments;
        std::string strFile; // the file the limit is named with
    };
    const SCase aCases[] = {
        {"the job", vctJob, (pathOut / "Job00002.pbz").string()},
        {"a filter to a target", with({"filter", "--filter", "1", "--answer", "yes", pathJob.string(), pathTarget.string()}),
         pathTarget.string()},
        {"a filter in place", with({"filter", "--filter", "1", "--answer", "yes", pathJob.string()}), pathJob.string()},
        {"a backup", with({"backup", "--answer", "yes", pathBackup.string()}), pathBackup.string()},
        // SQLite tells such a write as a mere "disk I/O error": the rules file is named with the limit all the same.
        {"a restore into the rules", with({"restore", "--answer", "yes", pathBackup.string()}), pathRules.string() + "/"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const SHostProgramRun result = RunHostProgramInChild(
            [] {
                // As a shell's `ulimit -f` leaves it: the signal at its default, which ends a process that passes the limit.
                ::signal(SIGXFSZ, SIG_DFL);
                const struct rlimit limit = {6 * 1024, 6 * 1024};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 99;
            },
            c.vctArguments, folder.Path());
        EXPECT_EQ(result.iSignal, 0) << result.strErr;
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        EXPECT_NE(result.strErr.find(c.strFile), std::string::npos) << result.strErr;
        EXPECT_NE(result.strErr.find("the file would grow beyond the file size limit of the run, `ulimit -f`"), std::string::npos)
            << result.strErr;
        // No full disk, and no question to make room on it.
        EXPECT_EQ(result.strErr.find("the disk is full"), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strErr.find("Datenträger ist voll"), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strOut, "");
        EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
        EXPECT_EQ(FolderEntryNames(folder.Path() / "Temp"), std::set<std::string>{});
        EXPECT_EQ(FolderEntryNames(folder.Path()), setFolder);
        for (const auto& [path, strBytes] : mapEarlier)
            EXPECT_EQ(Bytes(path), strBytes) << path;
    }
}

// A side file edited by hand is read by what its lines say: a group's line that lost the empty line after it, or whose
// empty line before it holds a blank, still heads its group, so an in-place filter that leaves the group's bar out
// removes the side file, and one that leaves only lone bars out keeps it. A side file replaced by other text is no side
// file: the filter removes it, naming the line that is none, whatever it left out.
TEST(JobFilePairCommandTest, AnEditedSideFileIsReadByWhatItSays)
{
    using namespace JobFilePair;
    enum class EEdit
    {
        eEmptyLineAfterGroupRemoved,
        eBlankInEmptyLineBeforeGroup,
        eOtherText
    };
    struct SCase
    {
        const char* pszName;
        EEdit eEdit;
        const char* pszFilter;
        bool bSideKept;
    };
    const SCase aCases[] = {
        {"the empty line after the group's line removed, the group left out", EEdit::eEmptyLineAfterGroupRemoved, "Ohne0102", false},
        {"the empty line after the group's line removed, lone bars left out", EEdit::eEmptyLineAfterGroupRemoved, "Ohne310", true},
        {"a blank in the empty line before the group's line, the group left out", EEdit::eBlankInEmptyLineBeforeGroup, "Ohne0102", false},
        {"other text, lone bars left out", EEdit::eOtherText, "Ohne310", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        SetUpGroupedDemoJob(run);
        ASSERT_EQ(run.Job().iExit, 0);
        const fs::path pathOut = run.Folder().Path() / "out";
        std::string strSide = Bytes(pathOut / "4711-3.cmp");
        const size_t nGroup = strSide.find("\r\n\r\n") + 4; // the first group's line, behind the title and an empty line
        ASSERT_NE(strSide.find("102 \r\n\r\n", nGroup), std::string::npos) << strSide;
        switch (c.eEdit) {
        case EEdit::eEmptyLineAfterGroupRemoved: strSide.erase(strSide.find("\r\n", nGroup), 2); break;
        case EEdit::eBlankInEmptyLineBeforeGroup: strSide.insert(nGroup - 2, " "); break;
        case EEdit::eOtherText: strSide = "Notizen zum Auftrag 4711\r\nbitte vor dem Zuschnitt pruefen\r\n"; break;
        }
        std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << strSide;
        const SHostRun filter = RunHost(run.Folder(), std::string("filter --filter ") + c.pszFilter + " --answer yes " +
                                                          Quoted(pathOut / "4711-3.pbz") + " --settings " +
                                                          Quoted(run.Folder().Path() / "settings.json"));
        EXPECT_EQ(filter.iExit, 0) << filter.strErr;
        const std::string strRemoved = "the side file " + (pathOut / "4711-3.cmp").string() + " was removed: ";
        if (c.bSideKept) {
            EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
            EXPECT_EQ(filter.strErr.find(strRemoved), std::string::npos) << filter.strErr;
            continue;
        }
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.pbz"});
        EXPECT_NE(filter.strErr.find(strRemoved + (c.eEdit == EEdit::eOtherText
                                                       ? std::string("its line 2 \"bitte vor dem Zuschnitt pruefen\" is no line of a side file")
                                                       : std::string("it listed the groups of identical bars"))),
                  std::string::npos)
            << filter.strErr;
    }
}

// A release writes its job file to "ModelItems" and its side file to the output folder: one pair for every command.
// The filter of the released job file judges that side file as the one beside it: in place, a filter that leaves a bar
// of its group out removes it and says so; into the output folder under its own name (the released job's final file, as
// a release through the filter makes it) a filter that leaves only lone bars out keeps it with the filtered file and says
// so, one that leaves the group out removes it. The next release of the order then finds the filtered file owning the
// side name there and is refused, saying whose it is in the words the filter used.
TEST(JobFilePairCommandTest, AReleasesSideFileIsJudgedAsOnePairWithItsJobFileByTheFilter)
{
    using namespace JobFilePair;
    struct SCase
    {
        const char* pszName;
        bool bInPlace;
        const char* pszFilter;
        bool bSideKept;
    };
    const SCase aCases[] = {
        {"in place, the group left out", true, "Ohne0102", false},
        {"in place, lone bars left out", true, "Ohne310", true},
        {"into the output folder, lone bars left out", false, "Ohne310", true},
        {"into the output folder, the group left out", false, "Ohne0102", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        SetUpGroupedDemoJob(run);
        const fs::path pathInstall = SetUpRelease(run);
        const fs::path pathReleased = pathInstall / "ModelItems" / "4711-3.pbz";
        const fs::path pathOut = run.Folder().Path() / "out";
        const SHostRun release = run.Job();
        ASSERT_EQ(release.iExit, 0) << release.strErr;
        ASSERT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.cmp"});
        const std::string strSide = Bytes(pathOut / "4711-3.cmp");

        const fs::path pathTarget = c.bInPlace ? pathReleased : pathOut / "4711-3.pbz";
        const SHostRun filter = RunHost(run.Folder(), std::string("filter --filter ") + c.pszFilter + " --answer yes " + Quoted(pathReleased) +
                                                          (c.bInPlace ? std::string() : " " + Quoted(pathTarget)) + " --out " + Quoted(pathOut) +
                                                          " --settings " + Quoted(run.Folder().Path() / "settings.json"));
        EXPECT_EQ(filter.iExit, 0) << filter.strErr;
        EXPECT_EQ(filter.strErr.find("belongs to the released job file"), std::string::npos) << filter.strErr;
        if (!c.bSideKept) {
            EXPECT_FALSE(fs::exists(pathOut / "4711-3.cmp"));
            EXPECT_NE(filter.strErr.find("the side file " + (pathOut / "4711-3.cmp").string() + " was removed: it listed the groups of identical "
                                         "bars of the job file " + pathReleased.string()),
                      std::string::npos)
                << filter.strErr;
        } else {
            EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
            if (!c.bInPlace) {
                EXPECT_NE(filter.strErr.find("the side file " + (pathOut / "4711-3.cmp").string() + " of the job file " + pathReleased.string() +
                                             " now goes with the job file " + pathTarget.string() + " beside it"),
                          std::string::npos)
                    << filter.strErr;
            }
        }
        if (c.bInPlace || !c.bSideKept)
            continue;
        // Released again: the filtered job file in the output folder owns the side name there.
        const SHostRun again = run.Job();
        EXPECT_EQ(again.iExit, 1) << again.strErr;
        EXPECT_NE(again.strErr.find("its name belongs to the side file of the job file " + pathTarget.string() + " beside it"), std::string::npos)
            << again.strErr;
        EXPECT_EQ(again.strErr.find("which an earlier job left there"), std::string::npos) << again.strErr;
        EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
    }
}

// A side file in the output folder with no job file of its name beside it is no side file of a job beside it, also where
// the settings name no installation folder, so that its release cannot be told: a job named after job and item into
// that folder that writes no side file leaves it as it is and says so truly, and one that writes a side file is refused,
// naming it, and changes nothing.
TEST(JobFilePairCommandTest, ANamedJobLeavesASideFileWhoseJobFileIsNotBesideItWhateverTheSettings)
{
    using namespace JobFilePair;
    for (const bool bWithSide : {false, true}) {
        SCOPED_TRACE(bWithSide ? "a job with a side file" : "a job without one");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        const fs::path pathInstall = SetUpRelease(run);
        const fs::path pathOut = run.Folder().Path() / "out";
        run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        ASSERT_EQ(run.Job().iExit, 0);
        ASSERT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.cmp"});
        const std::string strReleasedSide = Bytes(pathOut / "4711-3.cmp");
        // Settings that name no release folder.
        run.Settings()["Company"]["PbzAddin"].erase("InstallDirectory");
        run.Settings()["Company"]["PbzAddin"]["Freigabe"] = 0;
        run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
        if (!bWithSide)
            run.ChangeRules("UPDATE PbzSettings SET Repetition = 0;", "pbzuser1");
        const SHostRun job = run.Job();
        EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strReleasedSide);
        EXPECT_EQ(job.strErr.find("left beside the job file of this name"), std::string::npos) << job.strErr;
        const std::string strWhose = "a job file that does not stand beside it: no job file of its name stands in " + pathOut.string() +
                                     ", and whose it is cannot be told";
        if (bWithSide) {
            EXPECT_EQ(job.iExit, 1) << job.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.cmp"});
            EXPECT_NE(job.strErr.find("The side file " + (pathOut / "4711-3.cmp").string() + " of the job file " + (pathOut / "4711-3.pbz").string() +
                                      " cannot be written: its name belongs to the side file of " + strWhose),
                      std::string::npos)
                << job.strErr;
        } else {
            EXPECT_EQ(job.iExit, 0) << job.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
            EXPECT_NE(job.strErr.find("the side file " + (pathOut / "4711-3.cmp").string() + " in " + pathOut.string() + " is left as it is: it belongs to " +
                                      strWhose),
                      std::string::npos)
                << job.strErr;
        }
    }
}

// The demo split at 1,000 mm writes the group 0102 ("W002") in two passes, the second turned: a bar stands where any
// of its passes stands, so an in-place filter that empties the turned pass alone (every machining line of it) leaves no
// bar out, names none, and keeps the side file that lists the group.
TEST(JobFilePairCommandTest, AnInPlaceFilterThatEmptiesOnlyTheTurnedPassOfAGroupsBarKeepsTheSideFile)
{
    using namespace JobFilePair;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    SetUpGroupedDemoJob(run);
    run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 1000;", "pbzuser1");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const fs::path pathOut = run.Folder().Path() / "out";
    const std::string strJob = Bytes(pathOut / "4711-3.pbz");
    const std::string strSide = Bytes(pathOut / "4711-3.cmp");
    ASSERT_NE(strSide.find(" 102 "), std::string::npos) << strSide;
    // The head lines of the group's record: its first pass and its turned pass.
    std::vector<std::string> vctHeads;
    for (size_t nAt = strJob.find("\nS"); nAt != std::string::npos; nAt = strJob.find("\nS", nAt + 1))
        if (strJob.compare(nAt + 1 + 12, 11, "0102P470010") == 0)
            vctHeads.push_back(strJob.substr(nAt + 1, 69));
    ASSERT_EQ(vctHeads.size(), 2u) << strJob;
    ASSERT_EQ(vctHeads[0].substr(34, 4), "W002");
    ASSERT_NE(vctHeads[0].substr(24, 6), vctHeads[1].substr(24, 6));
    // Its clamping position and the directions of its cut angles tell the turned pass from the first.
    AddFilterOfEveryMachiningLine(run, "Wendung", "&&&470010" + vctHeads[1].substr(24, 2) + "&" + vctHeads[1].substr(26, 4) + "&" +
                                                      vctHeads[1].substr(39, 5) + "&$");
    const SHostRun filter = RunHost(run.Folder(), "filter --filter Wendung --answer yes " + Quoted(pathOut / "4711-3.pbz") + " --settings " +
                                                      Quoted(run.Folder().Path() / "settings.json"));
    EXPECT_EQ(filter.iExit, 0) << filter.strErr;
    const std::string strFiltered = Bytes(pathOut / "4711-3.pbz");
    ASSERT_NE(strFiltered, strJob); // the turned pass was emptied
    EXPECT_NE(strFiltered.find(vctHeads[0]), std::string::npos);
    EXPECT_EQ(filter.strErr.find("Bars of the job file without any machining line"), std::string::npos) << filter.strErr;
    EXPECT_EQ(filter.strErr.find("was removed"), std::string::npos) << filter.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
}
