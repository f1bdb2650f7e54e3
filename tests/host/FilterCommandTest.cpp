// `tarmex filter` as a user runs it on the demo job: the written files byte for byte, exit codes and
// where the messages go. After a deliberate change of the demo job or its filters,
// TARMEX_UPDATE_GOLDEN=1 build/tests/host/test_host --gtest_filter='FilterCommand*' writes the files anew.

#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using SRun = SHostRun;

// Runs the filter command with no terminal to answer questions and settings of its own.
SRun RunFilter(const CTemporaryFolder& folder, const std::string& strArguments)
{
    const fs::path pathSettings = folder.Path() / "settings.json";
    if (!fs::exists(pathSettings))
        folder.Write("settings.json", std::string("{}"));
    return RunHost(folder, "filter " + strArguments + " --settings " + Quoted(pathSettings));
}

fs::path DemoJob() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz"; }

fs::path Golden(const std::string& strName) { return fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "jobfilter" / strName; }

} // namespace

TEST(FilterCommandTest, DemoFiltersWriteTheExpectedFiles)
{
    for (const char* pszFilter : {"1", "2"}) {
        CTemporaryFolder folder;
        const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
        const SRun run = RunFilter(folder, std::string("--filter ") + pszFilter + " " + Quoted(DemoJob()) + " " + Quoted(pathTarget));
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(run.strOut, pathTarget.string() + "\n");
        const fs::path pathGolden = Golden(std::string("DemoJob.filter") + pszFilter + ".pbz");
        if (std::getenv("TARMEX_UPDATE_GOLDEN"))
            fs::copy_file(pathTarget, pathGolden, fs::copy_options::overwrite_existing);
        EXPECT_EQ(ReadBytes(pathTarget), ReadBytes(pathGolden)) << "filter " << pszFilter;
    }
}

TEST(FilterCommandTest, AnUnknownFilterExitsOneAndWritesNothing)
{
    CTemporaryFolder folder;
    const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
    const SRun run = RunFilter(folder, "--filter 'x'\\''y' " + Quoted(DemoJob()) + " " + Quoted(pathTarget));
    EXPECT_EQ(run.iExit, 1);
    EXPECT_TRUE(run.strOut.empty());
    EXPECT_NE(run.strErr.find("Der ausgewählte Filter ist nicht gespeichert."), std::string::npos) << run.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));

    // Without --filter the setting "Filtername" chooses, and it names none.
    const SRun none = RunFilter(folder, Quoted(DemoJob()) + " " + Quoted(pathTarget));
    EXPECT_EQ(none.iExit, 1);
    EXPECT_NE(none.strErr.find("Es ist kein Filter ausgewählt."), std::string::npos) << none.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));
}

TEST(FilterCommandTest, WithoutTargetTheSourceIsReplacedOnlyAfterYes)
{
    CTemporaryFolder folder;
    const fs::path pathSource = folder.Path() / "Auftrag Müller.pbz";
    fs::copy_file(DemoJob(), pathSource);
    const std::string strBefore = ReadBytes(pathSource);

    const SRun declined = RunFilter(folder, "--filter 1 --answer no " + Quoted(pathSource));
    EXPECT_EQ(declined.iExit, 2) << declined.strErr;
    EXPECT_TRUE(declined.strOut.empty());
    EXPECT_EQ(ReadBytes(pathSource), strBefore);

    const SRun replaced = RunFilter(folder, "--filter 1 --answer yes " + Quoted(pathSource));
    EXPECT_EQ(replaced.iExit, 0) << replaced.strErr;
    EXPECT_EQ(ReadBytes(pathSource), ReadBytes(Golden("DemoJob.filter1.pbz")));
}

TEST(FilterCommandTest, AFailingFilterLineExitsOneNamingTheLine)
{
    CTemporaryFolder folder;
    // A copy of the demo rules whose filter "1" drops a measure without restating the count.
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BINARY_DIR) / "rules", pathRules);
    const std::string strPattern = "BS000101" + std::string(2, '?') + "03" + std::string(3, '?') + "xBS" +
                                   std::string(13, '?') + "M" + std::string(5, '?');
    const std::string strSql = "UPDATE PbzFilterData SET Pattern = '" + strPattern + "' WHERE FilterName = '1' AND LineNr = 1;";
    ASSERT_EQ(std::system(("sqlite3 " + Quoted(pathRules / "pbzuser1.sqlite") + " \"" + strSql + "\"").c_str()), 0);
    const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
    const SRun run = RunFilter(folder, "--filter 1 --rules " + Quoted(pathRules) + " " + Quoted(DemoJob()) + " " + Quoted(pathTarget));
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("Filter \"1\", LineNr 1"), std::string::npos) << run.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));
}
