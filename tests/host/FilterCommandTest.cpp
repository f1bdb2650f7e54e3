// `tarmex filter` as a user runs it on the demo job: the written files byte for byte, exit codes and
// where the messages go. After a deliberate change of the demo job or its filters,
// TARMEX_UPDATE_GOLDEN=1 build/tests/host/test_host --gtest_filter='FilterCommand*' writes the files anew.

#include "HostProgramRun.h"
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
    // The system's text stays; the name follows it, since the name asked for may be mistyped.
    EXPECT_NE(run.strErr.find("Der ausgewählte Filter ist nicht gespeichert. Filter: \"x'y\""), std::string::npos) << run.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));

    // Without --filter the setting "Filtername" chooses, and it names none.
    const SRun none = RunFilter(folder, Quoted(DemoJob()) + " " + Quoted(pathTarget));
    EXPECT_EQ(none.iExit, 1);
    EXPECT_NE(none.strErr.find("Es ist kein Filter ausgewählt."), std::string::npos) << none.strErr;
    // The system's German text is followed by the way out, with the filters the demo rules hold.
    EXPECT_NE(none.strErr.find("tarmex: give the filter with --filter NAME; stored filters: \"1\", \"2\"\n"), std::string::npos)
        << none.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));
    // A filter that was named and is not stored needs no such hint.
    EXPECT_EQ(run.strErr.find("give the filter with"), std::string::npos) << run.strErr;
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

namespace {

// The arguments of a filter run by the demo filter "1" with settings of its own.
// By default the bundled rules, which a filter run only reads: no per-user rules folder is made for it.
std::vector<std::string> FilterArguments(const CTemporaryFolder& folder, const fs::path& pathSource, const fs::path& pathTarget,
                                         const fs::path& pathRules = fs::path(TARMEX_BINARY_DIR) / "rules")
{
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    return {"filter", "--filter", "1", "--rules", pathRules.string(), "--settings", pathSettings.string(),
            pathSource.string(), pathTarget.string()};
}

bool HoldsInternals(const std::string& strErr)
{
    return strErr.find("_EXCEPTION::") != std::string::npos || strErr.find(" at .\\") != std::string::npos;
}

} // namespace

// A device and a job file of one 200 MB line are refused, and the run stays small while it refuses
// them: peak memory measured by the system from outside the process.
TEST(FilterCommandTest, ADeviceOrAHugeLineIsRefusedWithinBoundedMemory)
{
    CTemporaryFolder folder;
    const fs::path pathHuge = folder.Path() / "Huge.pbz";
    {
        std::ofstream out(pathHuge, std::ios::binary);
        const std::string strChunk(1 << 20, 'S');
        for (int i = 0; i < 200; ++i)
            out << strChunk;
    }
    struct SCase
    {
        fs::path pathSource;
        std::string strMessage;
    };
    const SCase aCases[] = {
        {"/dev/zero", "/dev/zero: it is no regular file (a device, a pipe or a socket)"},
        {pathHuge, pathHuge.string() + ", line 1: a line of 209715200 characters is no line of a job file (they hold at most "
                   "65536): \"" + std::string(80, 'S') + "...\""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pathSource.string());
        const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
        const SHostProgramRun run = RunHostProgram(FilterArguments(folder, c.pathSource, pathTarget), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strMessage), std::string::npos) << run.strErr.substr(0, 2000);
        EXPECT_LT(run.strErr.size(), 2000u);
        EXPECT_FALSE(fs::exists(pathTarget));
        EXPECT_GT(run.lPeakKilobytes, 0);
#ifndef __SANITIZE_ADDRESS__
        // The address sanitizer's own shadow memory alone passes the bound: only a plain build measures it.
        EXPECT_LT(run.lPeakKilobytes, 200L * 1024);
#endif
    }
    fs::remove(pathHuge);
}

// Each failure of a filter run is told by its cause, in words, with the file it concerns; the names of
// exception kinds and the source frames are for the trace, and appear only when tracing is on.
TEST(FilterCommandTest, FailuresAreToldByTheirCauseWithoutInternals)
{
    CTemporaryFolder folder;
    // A job file of many bars: its filtered copy is far larger than the disk allows below.
    const std::string strDemo = ReadBytes(DemoJob());
    const size_t iFirstBar = strDemo.find("\r\nS") + 2;
    const size_t iEnd = strDemo.find('\x1a');
    std::string strLarge = strDemo.substr(0, iFirstBar);
    for (int i = 0; i < 100; ++i)
        strLarge += strDemo.substr(iFirstBar, iEnd - iFirstBar);
    strLarge += strDemo.substr(iEnd);
    const fs::path pathLarge = folder.Write("Large.pbz", strLarge);

    // The target is a folder.
    const fs::path pathFolder = folder.Path() / "adir";
    fs::create_directory(pathFolder);
    SHostProgramRun run = RunHostProgram(FilterArguments(folder, DemoJob(), pathFolder), folder.Path());
    EXPECT_EQ(run.iExit, 1);
    EXPECT_EQ(run.strErr, "tarmex: error: " + pathFolder.string() + " is a folder, not a file\n");
    EXPECT_TRUE(fs::is_empty(pathFolder));

    // The disk is full while the filtered job is written: the cause and the file, nothing left behind.
    const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
    run = RunHostProgram(FilterArguments(folder, pathLarge, pathTarget), folder.Path(),
                         ShimEnvironment({.strCall = "write,fwrite", .strPath = "*/Gefiltert.pbz*", .strAction = "fail:ENOSPC", .lNth = 3,
                                          .bAfter = false, .strMark = "", .lCount = 1000000}));
    EXPECT_EQ(run.iExit, 1);
    EXPECT_EQ(run.strErr.rfind("tarmex: error: " + pathTarget.string() + ": the disk is full", 0), 0u) << run.strErr;
    EXPECT_FALSE(HoldsInternals(run.strErr)) << run.strErr;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("Gefiltert"), std::string::npos) << entry.path();

    // With tracing on, the user sees the whole chain.
    const fs::path pathTrace = folder.Path() / "trace.log";
    run = RunHostProgram(FilterArguments(folder, DemoJob(), pathFolder), folder.Path(), {"TARMEX_TRACE=" + pathTrace.string()});
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("MFC_EXCEPTION::" + pathFolder.string() + " is a folder"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find(" at .\\"), std::string::npos) << run.strErr;
}

// A stored filter line that is no rule: the cause comes first, on the error's own line, then the
// filter line it concerns.
TEST(FilterCommandTest, AStoredLineThatIsNoRuleIsToldCauseFirst)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BINARY_DIR) / "rules", pathRules);
    const std::string strSql = "UPDATE PbzFilterData SET Pattern = 'kein Filter' WHERE FilterName = '1' AND LineNr = 1;";
    ASSERT_EQ(std::system(("sqlite3 " + Quoted(pathRules / "pbzuser1.sqlite") + " \"" + strSql + "\"").c_str()), 0);
    const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
    const SHostProgramRun run = RunHostProgram(FilterArguments(folder, DemoJob(), pathTarget, pathRules), folder.Path());
    EXPECT_EQ(run.iExit, 1);
    const std::string strFirstLine = run.strErr.substr(0, run.strErr.find('\n'));
    EXPECT_GT(strFirstLine.size(), std::string("tarmex: error: ").size() + 10) << run.strErr;
    EXPECT_EQ(strFirstLine.find("Filter \"1\""), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("\n  Filter \"1\", LineNr 1: \"kein Filter\""), std::string::npos) << run.strErr;
    EXPECT_FALSE(HoldsInternals(run.strErr)) << run.strErr;
    EXPECT_FALSE(fs::exists(pathTarget));
}

// What the filter writes is what it was given, less what it says: a bar block without any machining line,
// which the machine of the settings does not take, is named by the line of its head when it is left out (the
// run ends 0, the file holds the other bars), and a 0x1A within a line, which would end the file for a reader
// that stopped at it, refuses the file by its place: nothing is written and the run ends 1, never a file cut
// short at that byte.
TEST(FilterCommandTest, ABarLeftOutIsNamedAndAFileThatAByteWouldCutIsRefused)
{
    const std::string strDemo = ReadBytes(DemoJob());
    const size_t nEnd = strDemo.find('\x1a');
    const std::string strEmptyHead = "S4711  3    0143P322160.00||||0000W001L14500S0000RAL 9016  Leer      ";
    const std::string strWithEmptyBar =
        strDemo.substr(0, nEnd) + strEmptyHead + "\r\n* BS9999990104LAOM09000M09000M09000M09000\r\n* nur Kommentar\r\n" + strDemo.substr(nEnd);
    std::string strCut = strDemo;
    const std::string strComment = "* 220, Entw\xe4sserung - ( 2 )";
    const size_t nComment = strCut.find(strComment);
    ASSERT_NE(nComment, std::string::npos);
    strCut.insert(nComment + 12, 1, '\x1a'); // behind "* 220, Entw\xe4", its twelfth character

    CTemporaryFolder folder;
    const fs::path pathSource = folder.Write("Auftrag.pbz", strWithEmptyBar);
    const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
    const SHostProgramRun run = RunHostProgram(FilterArguments(folder, pathSource, pathTarget), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_NE(run.strErr.find("Bars of the job file without any machining line, which the file written leaves out, as the machine "
                              "takes only bars it machines (the line of each bar's head) (1):\n20: \"" + strEmptyHead + "\""),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(ReadBytes(pathTarget), ReadBytes(Golden("DemoJob.filter1.pbz")));

    const fs::path pathCut = folder.Write("Abgeschnitten.pbz", strCut);
    const fs::path pathNotWritten = folder.Path() / "Nicht.pbz";
    const SHostProgramRun refused = RunHostProgram(FilterArguments(folder, pathCut, pathNotWritten), folder.Path());
    EXPECT_EQ(refused.iExit, 1) << refused.strErr;
    EXPECT_NE(refused.strErr.find(pathCut.string() + ", line 7, character 13 (byte " + std::to_string(nComment + 13) +
                                  " of the file): text follows the end mark of the job file (the byte 0x1A), " +
                                  std::to_string(strCut.size() - nComment - 13) + " more bytes up to the file's end"),
              std::string::npos)
        << refused.strErr;
    EXPECT_FALSE(fs::exists(pathNotWritten));
    EXPECT_EQ(ReadBytes(pathCut), strCut);
}
