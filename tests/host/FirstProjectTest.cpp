// A newcomer's first own project through the command-line host: the example of the README makes its
// machinings, the end of a job says why bars and workings made nothing, `check` warns of what a job
// cannot honour, and a user's own rules folder takes the writes the bundled demo rules must never get.

#include "ExampleProjectRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Roots the path at TARMEX_SOURCE_DIR, a constant fixed when the tests are built, and not at the
// directory the test happens to run in.
fs::path ExamplePath(const std::string& strName)
{
    return fs::path(TARMEX_SOURCE_DIR) / "data" / "examples" / strName;
}

// Parses the file anew on each call, so a caller may change what it gets without touching the
// example on disk. A file that cannot be opened gives the parser no input; it throws, and the test
// fails there instead of going on with an empty project.
nlohmann::json ReadExample(const std::string& strName)
{
    std::ifstream in(ExamplePath(strName));
    return nlohmann::json::parse(in);
}

// The first window and its host data written into the folder, changed by the caller; runs the job
// into "out" with settings of its own and the bundled rules copied into the folder's user data.
class CFirstWindowTest : public ::testing::Test
{
protected:
    // GoogleTest calls this before each test, and the tests with a table of cases call it again
    // for each case to throw away the edits of the case before. It resets the two JSON members
    // only: m_folder stays the same, so files an earlier case left in "out" are still there.
    void SetUp() override
    {
        m_project = ReadExample("FirstWindow.json");
        m_hostData = ReadExample("FirstWindowHostData.json");
    }

    // Writes the members to disk as it builds the command line, so a test must finish its changes
    // to m_project and m_hostData before it calls Job() or Check(). Every call writes all three
    // files again, which lets one test run several commands on differing data in the same folder.
    std::string Arguments(const char* pszCommand)
    {
        // The command line does not name the host data. The file is only laid beside the project,
        // under the name it has in the examples.
        m_folder.Write("FirstWindowHostData.json", m_hostData);
        return std::string(pszCommand) + " " + Quoted(m_folder.Write("FirstWindow.json", m_project)) + " --settings " +
               Quoted(m_folder.Write("settings.json", std::string("{}")));
    }
    // The output folder is the one MacroLines() reads from, so Job() has to run before it.
    SHostRun Job() { return RunHost(m_folder, Arguments("job") + " --answer no --out " + Quoted(m_folder.Path() / "out")); }
    // strMore is appended as it stands and must bring its own leading blank, as " --strict" does;
    // without the blank it would run into the quoted settings path.
    SHostRun Check(const std::string& strMore = std::string()) { return RunHost(m_folder, Arguments("check") + strMore); }

    // The macro lines (BS...) of the job file, each behind the head of its bar.
    std::vector<std::string> MacroLines() const
    {
        // Binary mode keeps the '\r' of each line on every platform, so the cut below works the
        // same everywhere. If the job wrote no file, the stream fails, the loop does not run and
        // the list comes back empty, which the callers see as a macro not found.
        std::ifstream in(m_folder.Path() / "out" / "Job00001.pbz", std::ios::binary);
        std::vector<std::string> vctLines;
        for (std::string strLine; std::getline(in, strLine);) {
            // rfind with position 0 can match at the start of the line only, so a "BS" further
            // along does not count. The line is then cut at its '\r'; a line without one is kept
            // whole, because find gives npos and substr takes that as "to the end".
            if (strLine.rfind("BS", 0) == 0)
                vctLines.push_back(strLine.substr(0, strLine.find('\r')));
        }
        return vctLines;
    }

    // Lives as long as one test, so all cases of a table share the folder and each overwrites the
    // files of the one before.
    CTemporaryFolder m_folder;
    // What the next command will see: edits stay in memory until Arguments() writes them out.
    nlohmann::json m_project;
    nlohmann::json m_hostData;
};

// Compares the front of each line only, so a test can pin the head of a macro and leave the values
// behind it open. An empty list gives false.
bool HasLine(const std::vector<std::string>& vctLines, const std::string& strPrefix)
{
    for (const std::string& strLine : vctLines) {
        if (strLine.rfind(strPrefix, 0) == 0)
            return true;
    }
    return false;
}

} // namespace

TEST_F(CFirstWindowTest, TheExampleMakesItsDrainageFixingAndNailHoleMacros)
{
    // The whole path is run once on the unchanged example, and the checks below read three results
    // of it: the file names on stdout, the macros in the job file and the summary on stderr.
    const SHostRun run = Job();
    // An assertion and not an expectation: after a failed job there would be no output worth
    // comparing, and the later messages would only hide the cause.
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    // The two side frames are alike: one record of two, and the side file that groups them.
    EXPECT_EQ(run.strOut, (m_folder.Path() / "out" / "Job00001.pbz").string() + "\n" +
                              (m_folder.Path() / "out" / "Job00001.cmp").string() + "\n");
    const std::vector<std::string> vctLines = MacroLines();
    EXPECT_TRUE(HasLine(vctLines, "BS0003100204")) << "drainage slot";
    EXPECT_TRUE(HasLine(vctLines, "BS0000550102")) << "fixing hole";
    EXPECT_TRUE(HasLine(vctLines, "BS0001010103")) << "nail hole";
    EXPECT_NE(run.strErr.find("Job summary: 5 bar(s) considered, 5 written, 0 left out."), std::string::npos) << run.strErr;
    // The heading of the list must be missing altogether, so this also catches a working that made
    // nothing on a bar that was written thanks to its other workings.
    EXPECT_EQ(run.strErr.find("Workings that made no machining macro"), std::string::npos) << run.strErr;

    // The project is sound and a job can honour all of it.
    const SHostRun check = Check(" --strict");
    // With --strict a warning would end the command with 1, so exit code 0 already says there was
    // none; the search for the word below guards the text as well.
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_EQ(check.strErr.find("warning"), std::string::npos) << check.strErr;
}

TEST_F(CFirstWindowTest, TheSummaryNamesWhyABarOrAWorkingMadeNothing)
{
    struct SCase
    {
        const char* pszName;
        // A plain function pointer is enough because the lambdas capture nothing. Each may work
        // only through its two arguments, the fixture's project and host data.
        void (*fnChange)(nlohmann::json& project, nlohmann::json& hostData);
        const char* pszSummary;
    };
    // The changes count from 0 and the summary names pieces by their number: workPieces[2] is
    // "piece 3", workPieces[0] is "piece 1". The expected texts are parts of a line and leave out
    // what stands before and after them.
    const SCase aCases[] = {
        {"no optimisation number", [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][2]["optimisationNumbers"] = nlohmann::json::array(); },
         "1 left out without an optimisation number: piece 3 \"Blendrahmen oben\" (470010)"},
        {"no clamping row",
         [](nlohmann::json& p, nlohmann::json& h) {
             // The new article gets a profile of its own in the host data, so that its profile
             // type is known and the summary can name both keys that found no clamping row,
             // article 470099 and type 77.
             h["profiles"].push_back({{"article", "470099"}, {"profileType", 77}, {"width", 50.0}, {"depth", 72.0}, {"chamber", 24.0}});
             p["workPieces"][2]["article"] = "470099";
         },
         "1 left out without a clamping row for the article or its profile type: piece 3 \"Blendrahmen oben\" (article 470099, profile type 77)"},
        {"no macro", [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][2]["workings"] = nlohmann::json::array(); },
         "1 left out without any machining macro: piece 3 \"Blendrahmen oben\" (470010)"},
        {"no rule row, with the key asked",
         [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][0]["workings"][2]["info"]["DrainageType"] = 7; },
         "1 x general working 101 \"Entwässerung\" (on piece 1 \"Blendrahmen unten\"); no rule row for WorkID=101 AND "},
        {"unknown working type",
         [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][1]["workings"].push_back({{"sort", 1}, {"type", 9999}, {"side", 4}}); },
         "1 x general working 9999 (on piece 2 \"Blendrahmen rechts\"): no machining class for this sort and type"},
    };
    // One job for each case. The checks in the loop are expectations, so a case that fails does
    // not keep the following ones from running.
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Needed because the changes pile up in the members otherwise: the first case empties the
        // optimisation numbers of piece 3, and the second, which expects the same piece to fail
        // for its clamping row, would still find it without a number.
        SetUp();
        c.fnChange(m_project, m_hostData);
        const SHostRun run = Job();
        // One bar or working that makes nothing does not fail the job as long as other bars are
        // written; the cause is told on stderr only.
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszSummary), std::string::npos) << run.strErr;
    }
}

// Without its mullion the window's bottom frame has no joint on face 4: it drains its one field from its
// start joint, which names the field before or after it, to its end joint.
TEST_F(CFirstWindowTest, AWindowWithoutItsMullionDrainsItsOneField)
{
    // Both ways a joint can name its field are tried, since the drainage has to find the one field
    // from either.
    for (const char* pszField : {"fieldAfter", "fieldBefore"}) {
        SCOPED_TRACE(pszField);
        // The second pass must start from the whole window again. Otherwise it would cut pieces,
        // joints and fields from a project already cut, and the joint would carry the key of the
        // first pass beside its own.
        SetUp();
        // The project has to stay consistent, so three things go together: the fifth piece (index
        // 4), the joints with an id of 9 or more, and the second field (index 1).
        m_project["workPieces"].erase(4);
        nlohmann::json connections = nlohmann::json::array();
        for (const nlohmann::json& connection : m_project["connections"]) {
            if (connection["id"].get<long>() < 9)
                connections.push_back(connection);
        }
        // Index 7 counts in the filtered list, so it is the eighth joint that was kept. The list
        // must hold at least eight, because writing past the end of a JSON array would silently
        // grow it with a new entry instead of failing.
        connections[7][pszField] = 1;
        m_project["connections"] = connections;
        m_project["fields"].erase(1);
        const SHostRun run = Job();
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_TRUE(HasLine(MacroLines(), "BS0003100204")) << "drainage slot\n" << run.strErr;
        // The summary names a working that made nothing by its type, so the missing words show
        // that no drainage was skipped, where the check above shows that at least one was made.
        EXPECT_EQ(run.strErr.find("general working 101"), std::string::npos) << run.strErr;
    }
}

// The table above makes the same change but compares the message only up to "WorkID=101 AND ";
// here the values behind it are checked.
TEST_F(CFirstWindowTest, TheRuleKeyOfAWorkingWithoutRowNamesTheValuesAsked)
{
    m_project["workPieces"][0]["workings"][2]["info"]["DrainageType"] = 7;
    const SHostRun run = Job();
    // The job must still succeed, since only one working of the bar finds no row.
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    // The drainage looked up its rule by system, drainage type and use case; all three stand in the key.
    for (const char* pszPart : {"System=12", "Type=7", "UseCaseID=8"})
        EXPECT_NE(run.strErr.find(pszPart), std::string::npos) << pszPart << "\n" << run.strErr;
}

// When no bar is left to write, the job is an error and not a summary: exit code 1, nothing on
// stdout, and one line that counts the bars by cause.
TEST_F(CFirstWindowTest, AnEmptyJobSaysWhichCauseEmptiedIt)
{
    struct SCase
    {
        const char* pszName;
        void (*fnChange)(nlohmann::json& project);
        const char* pszError;
    };
    // The counts must add up to all five bars. In the second case piece 1 has neither a number nor
    // workings but is counted once, under the missing number, which gives 1 + 4 and not 1 + 5.
    const SCase aCases[] = {
        {"no optimisation numbers",
         [](nlohmann::json& p) {
             for (auto& piece : p["workPieces"])
                 piece["optimisationNumbers"] = nlohmann::json::array();
         },
         "error: no job file was made: every bar was left out: 5 without an optimisation number"},
        {"no macros, and one bar without a number",
         [](nlohmann::json& p) {
             for (auto& piece : p["workPieces"])
                 piece["workings"] = nlohmann::json::array();
             // Comes on top of the loop above, so this bar has two causes at once and shows which
             // of them is reported.
             p["workPieces"][0]["optimisationNumbers"] = nlohmann::json::array();
         },
         "error: no job file was made: every bar was left out: 1 without an optimisation number, 4 without any machining macro"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        c.fnChange(m_project);
        const SHostRun run = Job();
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        // Stdout carries the paths of the files made, so a script reading it must find nothing
        // here.
        EXPECT_TRUE(run.strOut.empty()) << run.strOut;
        EXPECT_NE(run.strErr.find(c.pszError), std::string::npos) << run.strErr;
    }
}

TEST_F(CFirstWindowTest, CheckWarnsOfWhatAJobCannotHonourAndStrictMakesItAnError)
{
    struct SCase
    {
        const char* pszName;
        void (*fnChange)(nlohmann::json& project, nlohmann::json& hostData);
        // Holds only the words behind the file name, because the same text is looked for twice:
        // after "warning: " in the plain check and after "error: " in the strict one.
        const char* pszWarning;
    };
    // The places are JSON pointers and count from 0, while pieces go by their number. The working
    // appended to piece 2 is reported at /workPieces/1/workings/3, the fourth entry, since the
    // piece had three before. With the numbers {3, 99} only index 1 is named, so 3 is a listed
    // number and 99 is not.
    const SCase aCases[] = {
        {"unknown working type",
         [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][1]["workings"].push_back({{"sort", 1}, {"type", 9999}, {"side", 4}}); },
         "piece 2 \"Blendrahmen rechts\" at /workPieces/1/workings/3/type: no machining class for sort 1 and type 9999"},
        {"opening type name", [](nlohmann::json& p, nlohmann::json&) { p["fields"][0]["openingType"] = "Dreh-Kipp"; },
         "/fields/0/openingType: the host data has no opening type named \"Dreh-Kipp\""},
        {"opening type number", [](nlohmann::json& p, nlohmann::json&) { p["fields"][0]["openingTypeNr"] = 300; },
         "/fields/0/openingTypeNr: the host data has no opening type 300"},
        {"vent frame lookup",
         [](nlohmann::json& p, nlohmann::json& h) {
             // The use case has to be in the host data before a piece may use it, so that the
             // missing row of the lookup is the one thing left to warn of.
             h["useCases"].push_back({{"id", 27}, {"name", "Flügelrahmen"}, {"addIn", true}, {"families", {"Vent"}}});
             p["workPieces"][3]["useCase"] = 27;
         },
         "piece 4 \"Blendrahmen links\" at /workPieces/3/article: lookups.ventFrameType of the host data has no row for article \"470010\", system 12, use case 27"},
        {"optimisation number not listed", [](nlohmann::json& p, nlohmann::json&) { p["workPieces"][2]["optimisationNumbers"] = {3, 99}; },
         "piece 3 \"Blendrahmen oben\" at /workPieces/2/optimisationNumbers/1 (number 99): the optimisation number is not listed in "
         "/optimisation/articles"},
        {"no clamping row",
         [](nlohmann::json& p, nlohmann::json& h) {
             h["profiles"].push_back({{"article", "470099"}, {"profileType", 77}, {"width", 50.0}, {"depth", 72.0}});
             p["workPieces"][2]["article"] = "470099";
         },
         "piece 3 \"Blendrahmen oben\" at /workPieces/2/article: the rules have no clamping row for article \"470099\" or its profile type 77 "
         "(ProfileTypeFixingPosition); the bar is left out"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        c.fnChange(m_project, m_hostData);
        const SHostRun run = Check();
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        // Without --strict the finding is only told: the exit code stays 0 and the project still
        // counts as sound.
        EXPECT_NE(run.strErr.find("warning: FirstWindow.json: " + std::string(c.pszWarning)), std::string::npos) << run.strErr;
        EXPECT_NE(run.strOut.find("FirstWindow.json: sound ("), std::string::npos) << run.strOut;
        // The count of exactly one warning makes sure that a case's change sets off the finding it
        // is meant for and no other.
        EXPECT_NE(run.strOut.find(", 1 warning(s) at 1 place(s))"), std::string::npos) << run.strOut;

        // Runs on the same data without another SetUp(), as a check changes neither JSON member.
        // Only the option differs, so the differing result comes from --strict alone.
        const SHostRun strict = Check(" --strict");
        EXPECT_EQ(strict.iExit, 1) << strict.strErr;
        EXPECT_TRUE(strict.strOut.empty()) << strict.strOut;
        EXPECT_NE(strict.strErr.find("error: FirstWindow.json: " + std::string(c.pszWarning)), std::string::npos) << strict.strErr;
    }
}

// A field named by words alone is machined by the number its name has in the host data, and `check` says
// so; a name the host data lacks refuses the project; a name that is another number's is warned.
TEST_F(CFirstWindowTest, AFieldNamedByWordsAloneIsMachinedByTheNumberOfItsName)
{
    struct SCase
    {
        const char* pszName;
        void (*fnChange)(nlohmann::json& project);
        int iStrictExit;      // of `check --strict`
        const char* pszLine;  // a line `check` prints on stderr
    };
    // The three cases differ in what is left to go by: a known name without a number gives a note,
    // which --strict lets pass; a name and a number that disagree give an error under --strict; an
    // unknown name without a number gives an error too.
    const SCase aCases[] = {
        {"both fields named alone",
         [](nlohmann::json& p) {
             // Both fields lose their number and carry the same name, so the expected note is a
             // single line that lists both places.
             for (auto& field : p["fields"])
                 field.erase("openingTypeNr");
         },
         0,
         "tarmex: note: FirstWindow.json: /fields/0/openingType, /fields/1/openingType: names its opening type by words "
         "alone (\"Festverglasung\"): machined as opening type 0, the number the host data gives that name\n"},
        {"a name of another number",
         [](nlohmann::json& p) { p["fields"][0]["openingType"] = "Dreh-Kipp"; }, 1,
         "tarmex: error: FirstWindow.json: /fields/0/openingTypeNr: the field names opening type \"Dreh-Kipp\", which is "
         "opening type 300 in the host data, but gives openingTypeNr 0 (\"Festverglasung\"); the rules reading the "
         "number machine opening type 0, those comparing the words \"Dreh-Kipp\"\n"},
        {"a name the host data lacks, alone",
         [](nlohmann::json& p) {
             // One letter more than the known name "Festverglasung". The number has to go as well,
             // or the field could still be read by it.
             p["fields"][1]["openingType"] = "Festverglassung";
             p["fields"][1].erase("openingTypeNr");
         },
         1,
         "/fields/1/openingType: the host data has no opening type named \"Festverglassung\"; give the field its "
         "openingTypeNr, or one of the names the host data knows: 0 \"Festverglasung\" and 300 \"Dreh-Kipp\"\n"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        // Added after SetUp(), which would drop it, and before the case's change. The second case
        // needs "Dreh-Kipp" to be a known name of number 300, and the third expects it in the list
        // of known names.
        m_hostData["openingTypes"].push_back({{"id", 300}, {"name", "Dreh-Kipp"}, {"vents", 1}, {"families", {"TiltWindow"}}});
        c.fnChange(m_project);
        const SHostRun strict = Check(" --strict");
        EXPECT_EQ(strict.iExit, c.iStrictExit) << strict.strErr;
        EXPECT_NE(strict.strErr.find(c.pszLine), std::string::npos) << strict.strErr;
    }

    // The job of a field named alone is byte for byte the job of the field that gives its number too.
    std::vector<std::string> vctJobs;
    // The first pass gives name and number, the second the name alone; all else is the same, so a
    // difference in the bytes could come from the missing number only.
    for (bool bNumbers : {true, false}) {
        SetUp();
        m_hostData["openingTypes"].push_back({{"id", 300}, {"name", "Dreh-Kipp"}, {"vents", 1}, {"families", {"TiltWindow"}}});
        for (auto& field : m_project["fields"]) {
            field["openingType"] = "Dreh-Kipp";
            if (bNumbers)
                field["openingTypeNr"] = 300;
            else
                field.erase("openingTypeNr");
        }
        // Clears the output of the pass before, so that the file read below was surely made by
        // this job.
        fs::remove_all(m_folder.Path() / "out");
        const SHostRun run = Job();
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        vctJobs.push_back(ReadBytes(m_folder.Path() / "out" / "Job00001.pbz"));
    }
    // Both entries exist here, because the assertion in the loop leaves the test if either job
    // fails.
    EXPECT_EQ(vctJobs[0], vctJobs[1]);
}

// A rule row that gives a macro more measures than the macro takes has the rest dropped from the job
// file: the summary says which row, macro, count and measure, once for every bar it met.
TEST(MeasureBeyondMacroTest, AMeasureTheMacroCannotTakeIsToldInTheJobsSummary)
{
    struct SCase
    {
        const char* pszName;
        const char* pszSql;
        const char* pszDatabase;
        const char* pszLine;  // the job's summary line; null: no such line
        const char* pszCheck; // the words of `check`'s warning; null: none
    };
    // A measure can be one too many from two sides: the first case adds a fifth formula to the
    // rule row, the second leaves the row alone and lowers what the macro takes from 4 to 3, so
    // its fourth measure falls out. The third shows that a formula of blanks does not count as a
    // measure.
    const SCase aCases[] = {
        {"a fifth measure of a macro of four", "UPDATE GeneralWorking SET M5 = 'Chamber*10' WHERE CurrentNr = 101;",
         "GeneralWorking",
         "tarmex:   2 measure(s) left out: general working 101 \"Entw\u00e4sserung\": its rule row 101 gives macro 310 "
         "measure 5 (\"Chamber*10\"), but the macro takes 4 measure(s) (QuantityMasses of the macro-number tables), so it "
         "is made without it (first on piece 1 \"Blendrahmen unten\")\n",
         ": rule row 101 (CurrentNr) of general working 101 gives macro 310 measure 5 (\"Chamber*10\"), but the macro "
         "takes 4 measure(s) (QuantityMasses of the macro-number tables): where the working's key finds the row, the job "
         "makes the macro without it\n"},
        {"a macro of three given four", "UPDATE MakroNumbersVelmora SET QuantityMasses = 3 WHERE MakroNumber = 310;", "PBZ",
         "tarmex:   2 measure(s) left out: general working 101 \"Entw\u00e4sserung\": its rule row 101 gives macro 310 "
         "measure 4 (\"50\"), but the macro takes 3 measure(s) (QuantityMasses of the macro-number tables), so it is "
         "made without it (first on piece 1 \"Blendrahmen unten\")\n",
         ": rule row 101 (CurrentNr) of general working 101 gives macro 310 measure 4 (\"50\"), but the macro takes 3 "
         "measure(s) (QuantityMasses of the macro-number tables): where the working's key finds the row, the job makes "
         "the macro without it\n"},
        {"a blank fifth formula gives no measure", "UPDATE GeneralWorking SET M5 = ' ' WHERE CurrentNr = 101;",
         "GeneralWorking", nullptr, nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new run for each case keeps the rule changes apart; with the first case's M5 still in
        // place, the second would have two measures too many.
        CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
        run.ChangeRules(c.pszSql, c.pszDatabase);
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        // A null line turns the check round: the summary must then not speak of measures left out
        // at all.
        if (c.pszLine)
            EXPECT_NE(job.strErr.find(c.pszLine), std::string::npos) << job.strErr;
        else
            EXPECT_EQ(job.strErr.find("measure(s) left out"), std::string::npos) << job.strErr;
        // The key the drainage asks decides whether a bar reads the row: a note, which --strict never refuses.
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        // The place is compared only up to "workings/", which leaves open at which index of the
        // piece the working stands.
        if (c.pszCheck) {
            EXPECT_NE(check.strErr.find("tarmex: note: FirstWindow.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/"),
                      std::string::npos)
                << check.strErr;
        }
        // One comparison serves both kinds of case. With a text, it must be found. With null, the
        // search is for "QuantityMasses", a word of both expected notes, and finding it would be
        // the failure: found (false) must equal expected (false).
        EXPECT_EQ(check.strErr.find(c.pszCheck ? c.pszCheck : "QuantityMasses") != std::string::npos, c.pszCheck != nullptr)
            << check.strErr;
    }
}

TEST(UserRulesFolderTest, ARestoreWithoutRulesWritesTheUsersFolderAndNeverTheBundledOne)
{
    const fs::path pathBundled = fs::path(TARMEX_BUNDLED_RULES_DIR);
    // The bytes of every bundled file are taken before the first command runs, since making the
    // user's folder could already be the step that touches them.
    std::vector<std::pair<fs::path, std::string>> vctBundled;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pathBundled)) {
        if (entry.is_regular_file())
            vctBundled.emplace_back(entry.path(), ReadBytes(entry.path()));
    }
    // An empty list would let the last loop of the test pass without comparing a single file.
    ASSERT_FALSE(vctBundled.empty());

    CTemporaryFolder folder;
    // Starts with a blank so that it can be appended to either command line.
    const std::string strSettings = " --settings " + Quoted(folder.Write("settings.json", std::string("{}")));
    const fs::path pathBackup = folder.Path() / "Regeln.xml";
    // Where the commands are expected to put the user's rules: below the temporary folder, apart
    // from the bundled ones.
    const fs::path pathUser = folder.Path() / "data-home" / "tarmex" / "rules";

    // The first command makes the user's folder from the bundled rules and says so; the next does not.
    const SHostRun backup = RunHost(folder, "backup " + Quoted(pathBackup) + strSettings);
    ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    EXPECT_NE(backup.strErr.find("made your own rules folder " + pathUser.string()), std::string::npos) << backup.strErr;
    // An assertion because the next step reads this file.
    ASSERT_TRUE(fs::exists(pathUser / "pbzuser1.sqlite"));
    EXPECT_TRUE(fs::exists(pathUser / "bin" / "TarmexTableNrUpdate.txt"));
    // Has to be read between the two commands: after the backup, which makes the folder, and
    // before the restore, which writes to it.
    const std::string strUserBefore = ReadBytes(pathUser / "pbzuser1.sqlite");

    const SHostRun restore = RunHost(folder, "restore " + Quoted(pathBackup) + " --answer yes" + strSettings);
    ASSERT_EQ(restore.iExit, 0) << restore.strErr;
    // The folder exists by now, so the restore must use it and not make it a second time.
    EXPECT_EQ(restore.strErr.find("made your own rules folder"), std::string::npos) << restore.strErr;
    EXPECT_NE(ReadBytes(pathUser / "pbzuser1.sqlite"), strUserBefore) << "the restore wrote the user's rules";

    // Compared last, after both commands, so a write by either of them would show; the path in the
    // message tells which file changed.
    for (const auto& [path, strBytes] : vctBundled)
        EXPECT_EQ(ReadBytes(path), strBytes) << path;
}
