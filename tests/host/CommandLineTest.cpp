// The command-line host as a user runs it: exit codes and where its messages go.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "eav/Convert.h"
#include "eav/EavVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using SRun = SHostRun;

} // namespace

TEST(CommandLineTest, CheckAnswersZeroForASoundProjectAndOneWithTheFaultOnStderr)
{
    CTemporaryFolder folder;
    // The settings of the machine running the tests stay out of it.
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    SRun sound = RunHost(folder, "check " + Quoted(FixturePath("Minimal.json")) + strSettings);
    EXPECT_EQ(sound.iExit, 0) << sound.strErr;
    // The fixture's field names an opening type, and a bar an optimisation number, that its host data lack.
    EXPECT_NE(sound.strOut.find("Minimal.json: sound (2 plane(s), 2 work piece(s), 2 connection(s), 3 warning(s) at 3 place(s))"),
              std::string::npos)
        << sound.strOut;

    nlohmann::json document = ReadFixture("Minimal.json");
    document["workPieces"][0]["workings"][0]["connection"] = 42;
    folder.Write("MinimalHostData.json", ReadFixture("MinimalHostData.json"));
    SRun broken = RunHost(folder, "check " + Quoted(folder.Write("Broken.json", document)) + strSettings);
    EXPECT_EQ(broken.iExit, 1);
    EXPECT_TRUE(broken.strOut.empty());
    EXPECT_NE(broken.strErr.find("Broken.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/0/connection: names connection 42"), std::string::npos)
        << broken.strErr;
}

TEST(CommandLineTest, JobWritesTheDemoJobAndItsSideFileAndPrintsBothPaths)
{
    CTemporaryFolder folder;
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const std::filesystem::path pathOut = folder.Path() / "out";
    SRun run = RunHost(folder, "job " + Quoted(pathDemo) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                   Quoted(folder.Write("settings.json", std::string("{}"))));
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    // The facade mullion is over-long: the job file is made by the length split, after the side file.
    EXPECT_EQ(run.strOut, (pathOut / "Job00001.cmp").string() + "\n" + (pathOut / "Job00001.pbz").string() + "\n");
    std::ifstream in(pathOut / "Job00001.pbz", std::ios::binary);
    std::string strHead;
    std::getline(in, strHead);
    const CEavVersion version;
    EXPECT_EQ(strHead, (version.GetProductName() + L" " + ToString(version.GetBuildNo())).ToUtf8() +
                           ",  4711,  3, Velmora PBZ\r");
    EXPECT_TRUE(std::filesystem::exists(pathOut / "Job00001.cmp"));
}

TEST(CommandLineTest, TheDemoFacadeBarsCarryTheirGasketPunchMarksAlsoUnderFacadeLookupTypes)
{
    CTemporaryFolder folder;
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    // The job file of the demo with "YelmPreview" 0 and 1: the demo's use cases have no lookup type of
    // their own, so both jobs are the same to the byte.
    std::string astrJobs[2];
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path pathOut = folder.Path() / ("out" + std::to_string(i));
        const std::string strSettings = "{\"Company\": {\"PbzAddin\": {\"YelmPreview\": " + std::to_string(i) + "}}}";
        SRun run = RunHost(folder, "job " + Quoted(pathDemo) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                       Quoted(folder.Write("settings" + std::to_string(i) + ".json", strSettings)));
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        std::ifstream in(pathOut / "Job00001.pbz", std::ios::binary);
        astrJobs[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(astrJobs[0], astrJobs[1]);
    // The marks: one at each transom's joint (0 mm), and the mullion's at 3000 and 5000 mm; besides them
    // the T-cleat marking of the window's top frame at its mullion (615 mm) uses the same macro.
    std::vector<std::string> vctMarks;
    std::istringstream lines(astrJobs[0]);
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("BS000712", 0) == 0)
            vctMarks.push_back(strLine.substr(15)); // the measure
    }
    std::sort(vctMarks.begin(), vctMarks.end());
    EXPECT_EQ(vctMarks, (std::vector<std::string>{"M00000\r", "M00000\r", "M06150\r", "M30000\r", "M50000\r"}));
}

TEST(CommandLineTest, TheDemoFacadeBarsCarryTheirTCleatDrillingsTurnedAsTheBarsLieOnTheMachine)
{
    CTemporaryFolder folder;
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const std::filesystem::path pathOut = folder.Path() / "out";
    SRun run = RunHost(folder, "job " + Quoted(pathDemo) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                   Quoted(folder.Write("settings.json", std::string("{}"))));
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    // The T-cleat drillings (640 top, 100 side, 55 fixing side) of the facade bars (articles 3221..) under
    // the head of their bar (optimisation number, article and clamping position). The workings give the
    // mullion "AOL" and the transoms "AOR" (the fixing drilling also its mirror "AOL"); a bar of a facade
    // system is then turned into clamping position 7 (A/E and O/U exchanged), and a bar deeper than the
    // machine's 120 mm lies flat in its article's first flat position (the mullion 3, a quarter turn; the
    // transoms 1 for want of a row). The over-long mullion is split into halves, the second turned end for
    // end (A/E and R/L exchanged).
    std::ifstream in(pathOut / "Job00001.pbz", std::ios::binary);
    std::vector<std::string> vctLines;
    std::string strHead;
    for (std::string strLine; std::getline(in, strLine);) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.rfind("S", 0) == 0)
            strHead = strLine.substr(12, strLine.find('|') - 12);
        else if (strHead.find("P3221") != std::string::npos &&
                 (strLine.rfind("BS000640", 0) == 0 || strLine.rfind("BS000100", 0) == 0 || strLine.rfind("BS000055", 0) == 0))
            vctLines.push_back(strHead + " " + strLine);
    }
    EXPECT_EQ(vctLines, (std::vector<std::string>{
                            "0141P322150.03 BS0006400102ELOM50000M00080",
                            "0141P322150.03 BS0001000103ELOM50000M00250M00600",
                            "0141P322150.06 BS0006400102AROM30000M00080",
                            "0141P322150.06 BS0001000103AROM30000M00250M00600",
                            "0142P322160.01 BS0006400102EROM00000M00080",
                            "0142P322160.01 BS0000550102EROM00125M00245",
                            "0142P322160.01 BS0000550102ERUM00125M00245",
                            "0143P322160.01 BS0006400102EROM00000M00080",
                        }));
}

TEST(CommandLineTest, JobFailsOnABrokenRulesFolderBeforeWritingAnything)
{
    CTemporaryFolder folder;
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const std::filesystem::path pathRules = folder.Path() / "rules";
    std::filesystem::create_directories(pathRules);
    for (const char* pszFile : {"PBZ.sqlite", "pbzuser1.sqlite", "PBZUser2.sqlite", "GeneralWorking.sqlite", "WindowsFittings.sqlite"})
        std::filesystem::copy_file(std::filesystem::path(TARMEX_BUNDLED_RULES_DIR) / pszFile, pathRules / pszFile);
    // Each database file in turn is missing, empty or no database; the others stay sound.
    struct SCase
    {
        const char* pszName;
        std::optional<std::string> strContent; // none: the file is removed
        const char* pszErr;
    };
    const SCase aCases[] = {
        {"GeneralWorking.sqlite", std::nullopt, "holds no database \"GeneralWorking\": the file GeneralWorking.sqlite does not exist"},
        {"PBZUser2.sqlite", std::string(), "PBZUser2.sqlite\" is empty"},
        {"WindowsFittings.sqlite", std::string(4096, 'x'), "WindowsFittings.sqlite\" cannot be read as a rules database"},
    };
    const std::filesystem::path pathOut = folder.Path() / "out";
    const std::filesystem::path pathKeep = folder.Path() / "keep.sqlite";
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::filesystem::path pathFile = pathRules / c.pszName;
        std::filesystem::copy_file(pathFile, pathKeep, std::filesystem::copy_options::overwrite_existing);
        if (c.strContent)
            std::ofstream(pathFile, std::ios::binary | std::ios::trunc) << *c.strContent;
        else
            std::filesystem::remove(pathFile);
        SRun run = RunHost(folder, "job " + Quoted(pathDemo) + " --out " + Quoted(pathOut) + " --rules " + Quoted(pathRules) +
                                       strSettings);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszErr), std::string::npos) << run.strErr;
        EXPECT_TRUE(run.strOut.empty());
        EXPECT_TRUE(std::filesystem::is_empty(pathOut));
        std::filesystem::copy_file(pathKeep, pathFile, std::filesystem::copy_options::overwrite_existing);
    }
}

TEST(CommandLineTest, UsageFaultsAndMissingHostDataAreErrors)
{
    CTemporaryFolder folder;
    nlohmann::json document = ReadFixture("Minimal.json");
    document.erase("hostData");
    const std::string strProject = Quoted(folder.Write("NoHost.json", document));
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    // Two links that lead to each other: a name that leads to no file, though both names stand.
    std::filesystem::create_symlink("loop-b.json", folder.Path() / "loop-a.json");
    std::filesystem::create_symlink("loop-a.json", folder.Path() / "loop-b.json");
    struct SCase
    {
        std::string strArguments;
        const char* pszErr;
    };
    const SCase aCases[] = {
        {"check " + strProject + strSettings, "NoHost.json: the project names no host master data"},
        {"check " + Quoted(folder.Path() / "Missing.json"), "File does not exist"},
        {"job " + strProject + " --answer maybe", "--answer"},
        {"frobnicate", "frobnicate"},
        // A settings file given by name must be there: a typo must not run the job without settings.
        {"check " + strProject + " --settings " + Quoted(folder.Path() / "Setings.json"),
         "Setings.json cannot be read: it does not exist"},
        {"check " + strProject + " --settings " + Quoted(folder.Path()), "cannot be read: it is a folder"},
        {"check " + strProject + " --settings " + Quoted(folder.Path() / "loop-a.json"),
         "loop-a.json cannot be read: its name is a loop of links (a link that leads back to itself through other links)"},
        {"check " + strProject + " --settings /dev/zero", "The settings file /dev/zero cannot be read: it is no regular file"},
        {"check " + strProject + " --settings " + Quoted(folder.Write("Deep.json", std::string(100, '[') + std::string(100, ']'))),
         "Deep.json: /0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than 32 levels"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strArguments);
        SRun run = RunHost(folder, c.strArguments);
        EXPECT_EQ(run.iExit, 1);
        EXPECT_NE(run.strErr.find(c.pszErr), std::string::npos) << run.strErr;
    }
    // With the host data given, the same project is sound.
    SRun run = RunHost(folder, "check " + strProject + " --host-data " + Quoted(FixturePath("MinimalHostData.json")) + strSettings);
    EXPECT_EQ(run.iExit, 0) << run.strErr;
}

// A file behind a folder this user may not enter exists all the same: the command line says that it cannot be
// looked at, with the system's reason, never that it does not exist.
TEST(CommandLineTest, AFileThatCannotBeLookedAtIsNotToldAsMissing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can hand the folder to another user for this case";
    CTemporaryFolder folder;
    const std::filesystem::path pathClosed = folder.Path() / "closed";
    std::filesystem::create_directories(pathClosed);
    const std::filesystem::path pathProject = pathClosed / "Minimal.json";
    std::ofstream(pathProject, std::ios::binary) << ReadFixture("Minimal.json").dump();
    const SHostProgramRun run = RunHostProgramAsNobody({"check", pathProject.string()}, folder.Path(), [&] {
        ASSERT_EQ(::chown(pathClosed.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(pathClosed.c_str(), 0700), 0);
    });
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("File cannot be looked at: " + pathProject.string() + " (Permission denied)"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("does not exist"), std::string::npos) << run.strErr;
}

// Messages a user can act on: the cause, where it was looked for, and the way out.
TEST(CommandLineTest, MessagesNameTheCauseAndTheWayOut)
{
    CTemporaryFolder folder;
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const std::string strHostData = " --host-data " + Quoted(FixturePath("MinimalHostData.json"));
    // The fixture project in UTF-16, as an editor saves "Unicode", with and without byte-order mark.
    const std::string strMinimal = ReadFixture("Minimal.json").dump(2);
    std::string strUtf16Le = "\xFF\xFE", strUtf16Be;
    for (char ch : strMinimal) {
        strUtf16Le += std::string{ch, '\0'};
        strUtf16Be += std::string{'\0', ch};
    }
    nlohmann::json document = ReadFixture("Minimal.json");
    document["hostData"] = "Stammdaten/Missing.json";
    std::filesystem::create_directory(folder.Path() / "empty-rules");
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    struct SCase
    {
        std::string strArguments;
        std::string strErr;
    };
    const SCase aCases[] = {
        {"check " + Quoted(folder.Write("Utf16.json", strUtf16Le)) + strHostData + strSettings,
         "tarmex: error: Utf16.json: UTF-16 is not supported; save the file as UTF-8\n"},
        {"check " + Quoted(folder.Write("Utf16Be.json", strUtf16Be)) + strHostData + strSettings,
         "tarmex: error: Utf16Be.json: UTF-16 is not supported; save the file as UTF-8\n"},
        {"check " + Quoted(folder.Write("Project.json", document)) + strSettings,
         "tarmex: error: The host master data file \"Missing.json\" does not exist in the folder " +
             (folder.Path() / "Stammdaten").string() + " (the name comes from \"hostData\" of Project.json; --host-data gives another file)\n"},
        {"job " + Quoted(pathDemo) + " --rules " + Quoted(folder.Path() / "empty-rules") + " --out " +
             Quoted(folder.Path() / "out") + strSettings,
         "tarmex: error: The rules folder " + (folder.Path() / "empty-rules").string() + " holds no database \""},
    };
    // The per-user rules folder is made by a first run, so that each message below stands first.
    RunHost(folder, "check " + Quoted(FixturePath("Minimal.json")) + strHostData + strSettings);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strArguments);
        SRun run = RunHost(folder, c.strArguments);
        EXPECT_EQ(run.iExit, 1);
        EXPECT_EQ(run.strErr.substr(0, c.strErr.size()), c.strErr) << run.strErr;
        EXPECT_EQ(run.strErr.find("SELECT"), std::string::npos) << run.strErr;
    }
    // The empty rules folder: the ways out, and no more than the one message.
    SRun run = RunHost(folder, "job " + Quoted(pathDemo) + " --rules " + Quoted(folder.Path() / "empty-rules") + strSettings);
    EXPECT_NE(run.strErr.find("(--rules DIR, the setting RulesDataDirectory or TARMEX_RULES_DIR), or copy a rules folder"),
              std::string::npos) << run.strErr;
    EXPECT_EQ(std::count(run.strErr.begin(), run.strErr.end(), '\n'), 1) << run.strErr;

    // A full restore of a backup that holds fabrication data, without the host data to put them in:
    // refused, with the two ways on.
    const std::filesystem::path pathRules = folder.Path() / "rules";
    std::filesystem::copy(std::filesystem::path(TARMEX_BINARY_DIR) / "rules", pathRules);
    const std::filesystem::path pathBackup = folder.Path() / "Sicherung.xml";
    const std::string strOn = " --rules " + Quoted(pathRules) + strSettings;
    run = RunHost(folder, "backup " + Quoted(pathBackup) + strOn + " --host-data " +
                              Quoted(std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    run = RunHost(folder, "restore " + Quoted(pathBackup) + strOn + " --answer yes");
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("tarmex: error: The fabrication data cannot be restored: no host master data are loaded, so "
                              "there is no file to put them into. Name the host master data file with --host-data, or "
                              "restore the other entries alone with --select (--list shows them)\n"),
              std::string::npos)
        << run.strErr;
}

TEST(CommandLineTest, NamesWithUmlautsWorkForProjectHostDataAndSettings)
{
    CTemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "Jürgen");
    const std::string strSettings = " --settings " + Quoted(folder.Write("Jürgen/settings.json", std::string("{}")));
    nlohmann::json document = ReadFixture("Minimal.json");
    document["hostData"] = "Stammdäten.json";
    folder.Write("Stammdäten.json", ReadFixture("MinimalHostData.json"));
    SRun run = RunHost(folder, "check " + Quoted(folder.Write("Müller.json", document)) + strSettings);
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_NE(run.strOut.find("Müller.json: sound"), std::string::npos) << run.strOut;

    // A fault in such a file names it as it is called.
    document["workPieces"][0]["length"] = "lang";
    run = RunHost(folder, "check " + Quoted(folder.Write("Müller.json", document)) + strSettings);
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("Müller.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected a number"), std::string::npos) << run.strErr;
}

TEST(CommandLineTest, AMissingTextTableStopsTheHostAtStartUp)
{
    CTemporaryFolder folder;
    const char* pszOld = std::getenv("TARMEX_DATA_DIR");
    const std::string strOld = pszOld ? pszOld : "";
    ::setenv("TARMEX_DATA_DIR", (folder.Path() / "nodata").c_str(), 1);
    SRun run = RunHost(folder, "check " + Quoted(FixturePath("Minimal.json")) + " --settings " +
                                   Quoted(folder.Write("settings.json", std::string("{}"))));
    if (pszOld)
        ::setenv("TARMEX_DATA_DIR", strOld.c_str(), 1);
    else
        ::unsetenv("TARMEX_DATA_DIR");
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("nodata/texts.tsv cannot be read"), std::string::npos) << run.strErr;
}
