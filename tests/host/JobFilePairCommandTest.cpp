// What a job and a filter leave in the output folder: the job file and its side file as one pair, whatever ran
// there before (a second run under a fixed name, a filter over the job file in place), no job file of no bar,
// no file made on the way, and a disk that fills while the job file is written asked about as a full disk.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobFilePair {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A filter that removes the macro 310 lines of count 04, which leaves some bars of the demo without any.
constexpr const char* s_pszWithout310 =
    "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', 'Ohne310', 0, 'BS000310??04???" "-');";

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

// `tarmex filter` over a job file in place keeps its side file only where the filtered file holds every bar it
// read; a filter that leaves bars out removes it as the filtered file takes its name, and says so.
TEST(JobFilePairCommandTest, AnInPlaceFilterKeepsTheSideFileOnlyWhereEveryBarStands)
{
    using namespace JobFilePair;
    struct SCase
    {
        const char* pszFilter;
        bool bSideKept;
    };
    for (const SCase& c : {SCase{"1", true}, SCase{"Ohne310", false}}) {
        SCOPED_TRACE(c.pszFilter);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
        run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        run.ChangeRules(s_pszWithout310, "pbzuser1");
        ASSERT_EQ(run.Job().iExit, 0);
        const fs::path pathOut = run.Folder().Path() / "out";
        const std::string strSide = Bytes(pathOut / "4711-3.cmp");
        ASSERT_FALSE(strSide.empty());

        const SHostRun filter = RunHost(run.Folder(), std::string("filter --filter ") + c.pszFilter + " --answer yes " +
                                                          Quoted(pathOut / "4711-3.pbz") + " --settings " +
                                                          Quoted(run.Folder().Path() / "settings.json"));
        EXPECT_EQ(filter.iExit, 0) << filter.strErr;
        const std::string strRemoved = "the side file " + (pathOut / "4711-3.cmp").string() + " was removed";
        if (c.bSideKept) {
            EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
            EXPECT_EQ(Bytes(pathOut / "4711-3.cmp"), strSide);
            EXPECT_EQ(filter.strErr.find(strRemoved), std::string::npos) << filter.strErr;
        } else {
            EXPECT_NE(filter.strErr.find("Bars of the job file without any machining line"), std::string::npos) << filter.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.pbz"});
            EXPECT_NE(filter.strErr.find(strRemoved), std::string::npos) << filter.strErr;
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
        for (int i = 1; i <= 12; ++i) {
            const std::string strCount = (i < 10 ? "0" : "") + std::to_string(i);
            run.ChangeRules(("INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', 'Leer', " +
                             std::to_string(i) + ", 'BS????????" + strCount + "???" "-');")
                                .c_str(),
                            "pbzuser1");
        }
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

// A disk that fills while the job file is written, past what the system's buffer holds (a process whose files may
// not grow beyond 6 KB, the demo's job file being 8.6 KB), is asked about as a full disk, as one that fills when
// the file is closed; no declines, and nothing is left under a name of the job.
TEST(JobFilePairCommandTest, ADiskThatFillsMidFileIsAskedAbout)
{
    using namespace JobFilePair;
    // The per-user rules folder is made by a run without a limit first: the full disk is the job's.
    CHostProcess("check " + Quoted(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json")).Wait();
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    CHostProcess limited("job " + Quoted(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json") + " --out " +
                             Quoted(pathOut) + " --answer no --settings " + Quoted(pathSettings),
                         "trap '' XFSZ; ulimit -f 12;");
    const CHostProcess::SResult result = limited.Wait();
    EXPECT_EQ(result.iExit, 1) << result.strErr;
    EXPECT_NE(result.strErr.find("Die Auftragsdatei konnte nicht geschrieben werden: der Datenträger ist voll."), std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find("the disk is full"), std::string::npos) << result.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{});
}
