// `tarmex filter` refuses before the work it refuses and tells each cause by its name: a target that is a folder
// before any bar is read, a filter that leaves no bar without the question whether to replace the source, a file
// that holds no job file's lines with why; a file of many rejected lines is filtered within the program's own
// memory, its lines counted; and a side file is judged by the groups it lists.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace FilterRefusals {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DemoJob() { return FileBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz"); }

// `tarmex filter` of the bundled rules' filter "1" (or pszFilter) with an empty settings file, run in folder.
SHostProgramRun Filter(const CTemporaryFolder& folder, const std::vector<std::string>& vctFiles, const char* pszFilter = "1")
{
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    std::vector<std::string> vctArguments = {"filter", "--filter", pszFilter, "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string(),
                                             "--settings", pathSettings.string()};
    vctArguments.insert(vctArguments.end(), vctFiles.begin(), vctFiles.end());
    return RunHostProgram(vctArguments, folder.Path());
}

} // namespace FilterRefusals

// A target that is a folder, named as such or through a link to the source's own folder, is refused as a folder
// before any bar is read: no note of the filter is printed, and nothing is written.
TEST(FilterRefusalsCommandTest, AFolderTargetIsRefusedBeforeAnyBarIsRead)
{
    using namespace FilterRefusals;
    CTemporaryFolder folder;
    // A line no job line is, at the end of the first bar: a read of the bars would note it.
    std::string strJob = DemoJob();
    strJob.insert(strJob.find("\r\nS", strJob.find("\r\nS") + 2) + 2, "Notiz\r\n");
    const fs::path pathJob = folder.Write("Auftrag.pbz", strJob);
    fs::create_directory(folder.Path() / "plain");
    fs::create_directory(folder.Path() / "j");
    fs::create_directory_symlink(folder.Path(), folder.Path() / "j" / "self");
    for (const std::string& strTarget : {(folder.Path() / "plain").string(), (folder.Path() / "plain").string() + "/",
                                         (folder.Path() / "j" / "self").string()}) {
        SCOPED_TRACE(strTarget);
        const SHostProgramRun run = Filter(folder, {pathJob.string(), strTarget});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(" a folder, not a file"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("Ungültige Auftragszeile"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("in use"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut, "");
        EXPECT_EQ(FileBytes(pathJob), strJob);
    }
    EXPECT_TRUE(fs::is_empty(folder.Path() / "plain"));
}

// A filter that leaves no bar is refused before the question whether to replace the source: with no one to answer
// it, the run still ends 1 naming the bars, the source as it was; to a new target it says that none was made.
TEST(FilterRefusalsCommandTest, AFilterThatLeavesNoBarAsksNothingAndMakesNoNewTarget)
{
    using namespace FilterRefusals;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
    AddFilterOfEveryMachiningLine(run, "Leer", "");
    ASSERT_EQ(run.Job().iExit, 0);
    const fs::path pathJob = run.Folder().Path() / "out" / "Job00001.pbz";
    const std::string strJob = FileBytes(pathJob);
    const fs::path pathTarget = run.Folder().Path() / "Neu.pbz";
    const std::string strSettings = " --settings " + Quoted(run.Folder().Path() / "settings.json");
    // No --answer, no terminal: a question would be refused for want of an answer.
    const SHostRun inPlace = RunHost(run.Folder(), "filter --filter Leer " + Quoted(pathJob) + strSettings);
    EXPECT_EQ(inPlace.iExit, 1) << inPlace.strErr;
    EXPECT_EQ(inPlace.strErr.find("Replace it?"), std::string::npos) << inPlace.strErr;
    EXPECT_NE(inPlace.strErr.find("would hold no bar: the filter left every bar out (named above); nothing was written, and " +
                                  pathJob.string() + " stays as it was"),
              std::string::npos)
        << inPlace.strErr;
    EXPECT_EQ(FileBytes(pathJob), strJob);

    const SHostRun toNew = RunHost(run.Folder(), "filter --filter Leer " + Quoted(pathJob) + " " + Quoted(pathTarget) + strSettings);
    EXPECT_EQ(toNew.iExit, 1) << toNew.strErr;
    EXPECT_NE(toNew.strErr.find("would hold no bar: the filter left every bar out (named above); no job file " + pathTarget.string() +
                                " was made"),
              std::string::npos)
        << toNew.strErr;
    EXPECT_EQ(toNew.strErr.find("stays as it was"), std::string::npos) << toNew.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));
}

// A file of many lines that are no job lines (a note of 1,000 bytes pasted into every bar) is filtered within the
// memory of the program and one bar: the filter keeps of its rejected lines what its message shows, the first ten,
// and counts them all.
TEST(FilterRefusalsCommandTest, ManyRejectedLinesAreCountedWithinTheMemoryOfOneBar)
{
    using namespace FilterRefusals;
    CTemporaryFolder folder;
    const std::string strDemo = DemoJob();
    const std::string strFirst = strDemo.substr(0, strDemo.find("\r\n") + 2);
    const std::string strBar = strDemo.substr(strFirst.size(), strDemo.find("\r\nS", strFirst.size()) + 2 - strFirst.size());
    const std::string strEnd = strDemo.substr(strDemo.find('\x1a'));
    const std::string strNote = "Notiz " + std::string(994, 'x') + "\r\n";
    // The note after the bar's angle line.
    const size_t nAfterAngle = strBar.find("\r\n", strBar.find("\r\n") + 2) + 2;
    constexpr long s_lBars = 20000;
    std::string strJob = strFirst;
    for (long l = 0; l < s_lBars; ++l)
        strJob += strBar.substr(0, nAfterAngle) + strNote + strBar.substr(nAfterAngle);
    strJob += strEnd;
    const fs::path pathNoted = folder.Write("Notiert.pbz", strJob);
    const fs::path pathPlain = folder.Write("Klein.pbz", strDemo);
    const SHostProgramRun plain = Filter(folder, {pathPlain.string(), (folder.Path() / "Klein-gefiltert.pbz").string()});
    ASSERT_EQ(plain.iExit, 0) << plain.strErr;
    const SHostProgramRun noted = Filter(folder, {pathNoted.string(), (folder.Path() / "Notiert-gefiltert.pbz").string()});
    ASSERT_EQ(noted.iExit, 0) << noted.strErr;
    std::cout << "the demo job's filter peaks at " << plain.lPeakKilobytes << " KB; one of " << strJob.size() << " bytes with "
              << s_lBars << " rejected lines at " << noted.lPeakKilobytes << " KB" << std::endl;
    EXPECT_NE(noted.strErr.find("Ungültige Auftragszeile (" + std::to_string(s_lBars) + "):"), std::string::npos)
        << noted.strErr.substr(0, 2000);
    EXPECT_NE(noted.strErr.find("...\n"), std::string::npos) << noted.strErr.substr(0, 2000);
#if !defined(__SANITIZE_ADDRESS__)
    // The rejected lines' text is 20 MB, 80 MB as wide text: held whole, it would lie far beyond this margin.
    EXPECT_LT(noted.lPeakKilobytes - plain.lPeakKilobytes, 8 * 1024);
#endif
}

// A job file whose lines end in CR alone (an old Mac editor), or that holds empty lines only, is told why it was not
// filtered: no bar's head line stands on its second line, named as the file reads.
TEST(FilterRefusalsCommandTest, AFileOfNoJobLinesSaysWhyItWasNotFiltered)
{
    using namespace FilterRefusals;
    std::string strCrOnly = DemoJob();
    for (size_t nAt = 0; (nAt = strCrOnly.find("\r\n", nAt)) != std::string::npos;)
        strCrOnly.erase(nAt + 1, 1);
    struct SCase
    {
        const char* pszName;
        std::string strBytes;
        std::string strWhy;
    };
    const SCase aCases[] = {
        {"CR-only line ends", strCrOnly, "(its lines end in a carriage return alone"},
        {"empty lines only", std::string(40, '\n'), "its first two lines are empty"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        const fs::path pathJob = folder.Write("Auftrag.pbz", c.strBytes);
        const SHostProgramRun run = Filter(folder, {pathJob.string(), (folder.Path() / "Gefiltert.pbz").string()});
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strWhy), std::string::npos) << run.strErr;
        EXPECT_FALSE(fs::exists(folder.Path() / "Gefiltert.pbz"));
    }
}

// An in-place filter that leaves out only records of identical bars that the job did not group (a head line of
// 100 bars under one number, which the side file does not list) keeps the side file as it was: it is judged by the
// groups it lists, as the job judges its own.
TEST(FilterRefusalsCommandTest, AnInPlaceFilterKeepsASideFileThatListsNoneOfTheBarsLeftOut)
{
    using namespace FilterRefusals;
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    SetUpGroupedDemoJob(run);
    ASSERT_EQ(run.Job().iExit, 0);
    const fs::path pathOut = run.Folder().Path() / "out";
    const fs::path pathJob = pathOut / "4711-3.pbz";
    // The lone bars made records of 100 identical bars each, which no side file lists.
    std::string strJob = FileBytes(pathJob);
    long lRecords = 0;
    for (size_t nAt = 0; (nAt = strJob.find("0000W001L", nAt)) != std::string::npos; ++lRecords)
        strJob.replace(nAt, 9, "0000W100L");
    ASSERT_GT(lRecords, 0);
    {
        std::ofstream(pathJob, std::ios::binary | std::ios::trunc) << strJob;
    }
    const std::string strSide = FileBytes(pathOut / "4711-3.cmp");
    const SHostRun filter = RunHost(run.Folder(), "filter --filter Ohne310 --answer yes " + Quoted(pathJob) + " --settings " +
                                                      Quoted(run.Folder().Path() / "settings.json"));
    EXPECT_EQ(filter.iExit, 0) << filter.strErr;
    EXPECT_NE(filter.strErr.find("Bars of the job file without any machining line"), std::string::npos) << filter.strErr;
    EXPECT_NE(filter.strErr.find("W100L"), std::string::npos) << filter.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    EXPECT_EQ(FileBytes(pathOut / "4711-3.cmp"), strSide);
    EXPECT_EQ(filter.strErr.find("was removed"), std::string::npos) << filter.strErr;
}
