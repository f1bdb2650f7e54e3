// `tarmex check` never calls sound what a job refuses: a value typed in another unit (a joint beyond its
// bar) is refused where it enters, a value the job file cannot hold or a cut no frame takes is a warning
// naming its JSON path (an error with --strict) that a job tells in the same words, and the "sound" line
// says what was looked at.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Whether a line of strErr starts with strPrefix and goes on with strWarning, or with the bar the warning
// is about and strWarning after it ("piece 2 \"Blendrahmen rechts\" at /workPieces/1/length: ...").
bool Tells(const std::string& strErr, const std::string& strPrefix, const std::string& strWarning)
{
    std::istringstream in(strErr);
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.rfind(strPrefix, 0) != 0)
            continue;
        const std::string strRest = strLine.substr(strPrefix.size());
        if (strRest.rfind(strWarning, 0) == 0 ||
            (strRest.rfind("piece ", 0) == 0 && strRest.find("\" at " + strWarning) != std::string::npos))
            return true;
    }
    return false;
}

// A number as the warnings write it: 45, 99.8.
std::string NumberText(double d)
{
    std::ostringstream out;
    out << d;
    return out.str();
}

CExampleProjectRun FirstWindowRun()
{
    return CExampleProjectRun("examples", "FirstWindow.json", "FirstWindowHostData.json");
}

// Runs a job of the first window into "out" of the run's folder with an empty settings file, whose name it answers
// quoted for a command line; the job file is out/Job00001.pbz.
std::string RunFirstWindowJob(CExampleProjectRun& run)
{
    run.Folder().Write("FirstWindowHostData.json", run.HostData());
    const std::filesystem::path pathProject = run.Folder().Write("FirstWindow.json", run.Project());
    const std::string strSettings = Quoted(run.Folder().Write("settings.json", std::string("{}")));
    const SHostRun job =
        RunHost(run.Folder(), "job " + Quoted(pathProject) + " --settings " + strSettings + " --out " + Quoted(run.Folder().Path() / "out"));
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    return strSettings;
}

// check and job both refuse the project with strExpected on stderr, and no job file is made.
void ExpectRefusedByCheckAndJob(CExampleProjectRun& run, const std::string& strExpected)
{
    const SHostRun check = run.Check();
    EXPECT_EQ(check.iExit, 1) << check.strErr;
    EXPECT_TRUE(check.strOut.empty()) << check.strOut;
    EXPECT_NE(check.strErr.find(strExpected), std::string::npos) << check.strErr;

    const SHostRun job = run.Job();
    EXPECT_EQ(job.iExit, 1) << job.strErr;
    EXPECT_NE(job.strErr.find(strExpected), std::string::npos) << job.strErr;
    EXPECT_FALSE(fs::exists(run.Folder().Path() / "out" / "Job00001.pbz"));
}

} // namespace

TEST(CheckCommandTest, AMitredWindowWithAnglesInHundredthsIsRefusedByCheckAndJob)
{
    CExampleProjectRun run = FirstWindowRun();
    for (nlohmann::json& piece : run.Project()["workPieces"]) {
        for (nlohmann::json& angle : piece["angles"])
            angle = angle.get<double>() * 100;
    }
    // Every angle of every bar is named in one refusal, and no job file holds the frame with square cuts.
    const std::string strExpected =
        "tarmex: error: FirstWindow.json: 10 faults; nothing of the project is used:\n"
        "  piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/0: expected a cut angle in degrees, from 0 (uncut) to below "
        "360, not 4500\n"
        "  piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/1: expected a cut angle in degrees, from 0 (uncut) to below "
        "360, not 4500\n"
        "  piece 2 \"Blendrahmen rechts\" at /workPieces/1/angles/0: ";
    ExpectRefusedByCheckAndJob(run, strExpected);
    ExpectRefusedByCheckAndJob(run, "\n  piece 5 \"Pfosten\" at /workPieces/4/angles/1: expected a cut angle in degrees, from 0 "
                                    "(uncut) to below 360, not 9000\n");
}

TEST(CheckCommandTest, ValuesTheJobRefusesAreWarningsAndStrictMakesThemErrors)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json& project)> fnChange;
        const char* pszWarning; // after "FirstWindow.json: "
        const char* pszCount = "1 warning(s) at 1 place(s)";
    };
    const SCase aCases[] = {
        {"clamping position 4", [](nlohmann::json& p) { p["workPieces"][1]["profileRotation"] = 4; },
         "/workPieces/1/profileRotation (4): the job cannot turn the bar into this clamping position (it takes 0 to 3 and 5 to "
         "8) and stops with an error"},
        {"no clamping position", [](nlohmann::json& p) { p["workPieces"][2]["profileRotation"] = -1; },
         "/workPieces/2/profileRotation (-1): the job cannot turn the bar into this clamping position"},
        {"length in tenths", [](nlohmann::json& p) { p["workPieces"][1]["length"] = 18000.0; },
         "/workPieces/1/length (18000 mm): the length does not fit the job file (0.1 to 9999.9 mm; the length is given in mm); "
         "the bar is left out",
         "2 warning(s) at 2 place(s)"}, // and its end's joint at 1480 mm, away from its end
        {"no length", [](nlohmann::json& p) { p["workPieces"][4]["length"] = 0.0; },
         "/workPieces/4/length (0 mm): a bar of length 0: the job leaves it out before its workings run"},
        {"optimisation number of five digits",
         [](nlohmann::json& p) {
             p["workPieces"][3]["optimisationNumbers"] = {10004};
             p["optimisation"]["articles"][3]["optimNr"] = 10004;
         },
         "/workPieces/3/optimisationNumbers/0 (number 10004): the optimisation number does not fit the job file (1 to 9999); a "
         "bar written under it is left out"},
        {"cut angle of 180 degrees", [](nlohmann::json& p) { p["workPieces"][4]["angles"] = {90.0, 180.0, 0.0, 0.0}; },
         "/workPieces/4/angles/1: a cut angle of 180 degrees is no cut the job file can hold"},
        {"misspelt optimisation article", [](nlohmann::json& p) { p["optimisation"]["articles"][4]["article"] = "47030"; },
         "/optimisation/articles/4/article (article \"47030\" of number 5): no bar is of the article listed (a misspelling?); the "
         "bars of its optimisation number are grouped under it all the same"},
        {"glazing clip whose joint meets no piece",
         [](nlohmann::json& p) {
             p["workPieces"][0]["workings"].push_back({{"sort", 1}, {"type", 109}, {"side", 4}});
             p["connections"][8].erase("connectedPiece");
             p["connections"][8].erase("partner");
             p["connections"][9].erase("partner");
         },
         "/workPieces/0/workings/4 (joint 9 at /connections/8/connectedPiece): the glazing-clip working measures from the "
         "pieces its bar's joints meet, and a joint of the bar names none, so the working cannot measure there"},
        {"cut angle in radians", [](nlohmann::json& p) { p["workPieces"][0]["angles"] = {0.785, 45.0, 0.0, 0.0}; },
         "/workPieces/0/angles/0 (0.785 degrees): the cut angle is no cut a saw makes: an end is uncut (0) or cut at 10 to 170 "
         "degrees; angles are given in degrees, not radians"},
        {"cut angle folded below 10 degrees", [](nlohmann::json& p) { p["workPieces"][4]["angles"] = {90.0, 355.0, 0.0, 0.0}; },
         "/workPieces/4/angles/1 (355 degrees, 5 in the job): the cut angle is no cut a saw makes"},
        {"cut angle above 170 degrees", [](nlohmann::json& p) { p["workPieces"][4]["angles"] = {90.0, 90.0, 175.0, 0.0}; },
         "/workPieces/4/angles/2 (175 degrees): the cut angle is no cut a saw makes"},
        {"square start at a mitre joint", [](nlohmann::json& p) { p["workPieces"][0]["angles"] = {90.0, 45.0, 0.0, 0.0}; },
         "/workPieces/0/angles/0 (angles 90, 45, 0, 0; mitre joint 8 at /connections/7/type): the bar's start has no mitre cut "
         "although its joint there is a mitre joint: the frame cannot be assembled"},
        {"uncut end at a mitre joint", [](nlohmann::json& p) { p["workPieces"][1]["angles"] = {45.0, 0.0, 0.0, 0.0}; },
         "/workPieces/1/angles/1 (angles 45, 0, 0, 0; mitre joint 3 at /connections/2/type): the bar's end has no mitre cut"},
        {"square end folded from 270 degrees at a mitre joint", [](nlohmann::json& p) { p["workPieces"][2]["angles"] = {45.0, 270.0, 0.0, 0.0}; },
         "/workPieces/2/angles/1 (angles 45, 270, 0, 0; mitre joint 5 at /connections/4/type): the bar's end has no mitre cut"},
        {"joint working at a joint without a joint back",
         [](nlohmann::json& p) {
             p["connections"][8].erase("partner");
             p["connections"][9].erase("partner");
             p["workPieces"][0]["workings"].push_back({{"sort", 2}, {"type", 200}, {"side", 4}, {"connection", 9}});
         },
         "/connections/8/partner (joint 9 meets work piece 5, joint working 200 at /workPieces/0/workings/4): the joint meets a "
         "piece but names no joint back on it (\"partner\"), whose side gives the joined profile's rebate that the notch is "
         "keyed and measured by: give the connected piece its joint back and name it as partner"},
        {"joint working that names no joint", [](nlohmann::json& p) { p["workPieces"][0]["workings"][0].erase("connection"); },
         "/workPieces/0/workings/0 (joint working 201): the joint working names no joint (its \"connection\") to work at; it "
         "makes no macro"},
        {"another length under one optimisation number", [](nlohmann::json& p) { p["workPieces"][2]["optimisationNumbers"] = {2}; },
         "/workPieces/2/optimisationNumbers/0 (number 2, first given to piece 2 \"Blendrahmen rechts\" at /workPieces/1; length "
         "1230 mm instead of 1480 mm): the optimisation number stands for another bar that is cut otherwise; one number must "
         "stand for one cut bar"},
        {"another article and cut under one optimisation number, second of its numbers",
         [](nlohmann::json& p) { p["workPieces"][4]["optimisationNumbers"] = {5, 4}; },
         "/workPieces/4/optimisationNumbers/1 (number 4, first given to piece 4 \"Blendrahmen links\" at /workPieces/3; article "
         "\"470030\" instead of \"470010\", length 1380 mm instead of 1480 mm, cut angles 90, 90, 0, 0 instead of 45, 45, 0, 0): the "
         "optimisation number stands for another bar that is cut otherwise"},
        {"a mitred top typed 72.4 mm, its joints moved with it",
         [](nlohmann::json& p) {
             p["workPieces"][2]["length"] = 72.4;
             p["connections"][4]["position"] = 72.4;
             p["connections"][10]["position"] = 36.2;
         },
         "/workPieces/2/length (72.4 mm, width 50 mm, angles 45, 45, 0, 0: the cuts take 100 mm): the bar is shorter than its "
         "cuts take (a cut takes its profile's width / tan(angle) off one long edge, the width itself at 45 degrees, a cut "
         "leaning the other way gives that much back, and the bar's length is its longer edge): the cuts meet inside the bar "
         "and no saw makes it"},
        {"a frame typed 1480 mm whose joint on its end face stayed at 1400", [](nlohmann::json& p) { p["connections"][2]["position"] = 1400.0; },
         "/connections/2/position (joint 3 at 1400 mm, /workPieces/1/length 1480 mm): a joint on the bar's end face (side 2) "
         "lies at its end (its length), and this one does not: a length or a joint position not carried over?"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run = FirstWindowRun();
        c.fnChange(run.Project());
        const SHostRun check = run.Check();
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_TRUE(Tells(check.strErr, "tarmex: warning: FirstWindow.json: ", c.pszWarning)) << check.strErr;
        EXPECT_NE(check.strOut.find(", " + std::string(c.pszCount) + ")"), std::string::npos) << check.strOut;

        const SHostRun strict = run.Check(" --strict");
        EXPECT_EQ(strict.iExit, 1) << strict.strErr;
        EXPECT_TRUE(strict.strOut.empty()) << strict.strOut;
        EXPECT_TRUE(Tells(strict.strErr, "tarmex: error: FirstWindow.json: ", c.pszWarning)) << strict.strErr;

        // The job tells the same warning, whatever it then makes of the bar.
        const SHostRun job = run.Job();
        EXPECT_TRUE(Tells(job.strErr, "tarmex: warning: FirstWindow.json: ", c.pszWarning)) << job.strErr;
    }
}

// The two end cuts of a bar 50 mm wide meet inside it where its shorter long edge comes out shorter than
// nothing: 45/45 and 135/135 (the same bar turned over) leave it two widths shorter than the bar, 90/45
// and 90/135 one; parallel cuts (45/135, 30/150) leave both edges as long as the bar and never meet, not
// even where the cuts, each counted as taking length, would have crossed. --strict refuses exactly the
// bars whose cuts meet.
TEST(CheckCommandTest, CheckStrictRefusesABarWhoseCutsMeetInsideItAndPassesParallelCuts)
{
    struct SRow
    {
        double dStart, dEnd;  // the cut angles 1 and 2
        double dLength;       // mm
        const char* pszTaken; // the cuts take this much (empty: the bar passes)
    };
    const SRow aRows[] = {
        {45, 45, 100.0, ""},   {45, 45, 99.8, "100"},   {135, 135, 100.0, ""}, {135, 135, 99.8, "100"},
        {90, 45, 50.0, ""},    {90, 45, 49.8, "50"},    {90, 135, 50.0, ""},   {90, 135, 49.8, "50"},
        {45, 135, 0.2, ""},    {45, 135, 99.8, ""},     {30, 150, 0.2, ""},    {30, 150, 173.1, ""},
        {60, 60, 57.8, ""},    {60, 60, 57.5, "57.7"},
        {315, 45, 99.8, "100"}, // 315 counts as 45
    };
    for (const SRow& row : aRows) {
        const std::string strName = NumberText(row.dStart) + "/" + NumberText(row.dEnd) + " at " + NumberText(row.dLength) + " mm";
        SCOPED_TRACE(strName);
        CExampleProjectRun run = FirstWindowRun();
        nlohmann::json& project = run.Project();
        // The top (piece 3), its end joint and its mullion's joint moved with its length; a square end
        // meets its neighbour at a butt joint, as a square end must.
        nlohmann::json& top = project["workPieces"][2];
        top["length"] = row.dLength;
        top["angles"] = {row.dStart, row.dEnd, 0.0, 0.0};
        project["connections"][4]["position"] = row.dLength;
        project["connections"][10]["position"] = row.dLength / 2;
        if (row.dStart == 90.0) {
            project["connections"][2]["type"] = 1;
            project["connections"][3]["type"] = 1;
        }
        const SHostRun strict = run.Check(" --strict");
        const std::string strWarning = "/workPieces/2/length (" + NumberText(row.dLength) + " mm, width 50 mm, angles " +
                                       NumberText(row.dStart) + ", " + NumberText(row.dEnd) + ", 0, 0: the cuts take " +
                                       row.pszTaken + " mm): the bar is shorter than its cuts take";
        if (*row.pszTaken) {
            EXPECT_EQ(strict.iExit, 1) << strict.strErr;
            EXPECT_TRUE(Tells(strict.strErr, "tarmex: error: FirstWindow.json: ", strWarning)) << strict.strErr;
        } else {
            EXPECT_EQ(strict.iExit, 0) << strict.strErr;
            EXPECT_EQ(strict.strErr.find("cuts take"), std::string::npos) << strict.strErr;
        }
    }
}

TEST(CheckCommandTest, TheSoundLineSaysWhatWasLookedAt)
{
    CExampleProjectRun run = FirstWindowRun();
    const SHostRun check = run.Check(" --strict");
    ASSERT_EQ(check.iExit, 0) << check.strErr;
    const fs::path pathRules = run.Folder().Path() / "data-home" / "tarmex" / "rules";
    EXPECT_EQ(check.strOut, "FirstWindow.json: sound (1 plane(s), 5 work piece(s), 12 connection(s)); looked at the project, its "
                            "host data, the clamping rows of the rules in " +
                                pathRules.lexically_normal().string() +
                                " and which rebate the drainage and side-ventilation formulas read, not what the rule rows "
                                "make of it: a job's summary tells that\n");
}

TEST(CheckCommandTest, TheDemoPassesItsOwnStrictCheck)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_EQ(check.strErr.find("warning"), std::string::npos) << check.strErr;
    EXPECT_NE(check.strOut.find("DemoProject.json: sound (3 plane(s), 40 work piece(s), "), std::string::npos) << check.strOut;
}

TEST(CheckCommandTest, PrintedJobFilesAreWholeAndNormalised)
{
    CExampleProjectRun run = FirstWindowRun();
    run.Folder().Write("FirstWindowHostData.json", run.HostData());
    const fs::path pathProject = run.Folder().Write("FirstWindow.json", run.Project());
    fs::create_directories(run.Folder().Path() / "proj");
    const SHostRun job = RunHost(run.Folder(), "job " + Quoted(pathProject) + " --settings " +
                                                   Quoted(run.Folder().Write("settings.json", std::string("{}"))) + " --out " +
                                                   Quoted(run.Folder().Path() / "proj" / ".." / "out"));
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const fs::path pathOut = run.Folder().Path().lexically_normal() / "out";
    EXPECT_EQ(job.strOut, (pathOut / "Job00001.pbz").string() + "\n" + (pathOut / "Job00001.cmp").string() + "\n");
}

// The job file a job made, given to check in place of its project, is told as a job file with the command that
// reads job files, not as a text that is no JSON at its first character.
TEST(CheckCommandTest, AJobFileGivenForTheProjectIsToldAsOneWithTheCommandThatReadsIt)
{
    CExampleProjectRun run = FirstWindowRun();
    const std::string strSettings = RunFirstWindowJob(run);
    const fs::path pathOut = run.Folder().Path() / "out";
    ASSERT_TRUE(fs::exists(pathOut / "Job00001.pbz"));

    const SHostRun check = RunHost(run.Folder(), "check " + Quoted(pathOut / "Job00001.pbz") + " --settings " + strSettings);
    EXPECT_EQ(check.iExit, 1) << check.strErr;
    EXPECT_EQ(check.strOut, "");
    EXPECT_NE(check.strErr.find("Job00001.pbz is a job file (it ends with the byte 0x1A that closes every job file), not JSON: give the "
                                "project file (.json) here; a job file is read by `tarmex filter`"),
              std::string::npos)
        << check.strErr;
    EXPECT_EQ(check.strErr.find("not valid JSON"), std::string::npos) << check.strErr;

    // Cut short (a copy broken off within its third line), it has no end mark, and is still told as a job file.
    std::ifstream in(pathOut / "Job00001.pbz", std::ios::binary);
    const std::string strJob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nThird = strJob.find('\n', strJob.find('\n') + 1);
    ASSERT_NE(nThird, std::string::npos);
    const fs::path pathCut = run.Folder().Write("Job00001-cut.pbz", strJob.substr(0, nThird + 10));
    const SHostRun cut = RunHost(run.Folder(), "check " + Quoted(pathCut) + " --settings " + strSettings);
    EXPECT_EQ(cut.iExit, 1) << cut.strErr;
    EXPECT_NE(cut.strErr.find("Job00001-cut.pbz is a job file cut short (its second line is a bar's head line, and the byte 0x1A "
                              "that closes every job file is missing), not JSON"),
              std::string::npos)
        << cut.strErr;
    EXPECT_EQ(cut.strErr.find("not valid JSON"), std::string::npos) << cut.strErr;
}

// A job file given to check is told by what it holds, as the filter reads it: one with a note typed after its end mark
// has its mark, and is told where the mark stands and what follows it, never as cut short; one whose machining line
// was joined onto the comment before it (a line end lost in an editor) is told by that line, by check and by the filter,
// which writes the line as it was.
TEST(CheckCommandTest, AJobFileGivenForTheProjectIsToldByWhatItHolds)
{
    CExampleProjectRun run = FirstWindowRun();
    const std::string strSettings = RunFirstWindowJob(run);
    const fs::path pathOut = run.Folder().Path() / "out";
    ASSERT_TRUE(fs::exists(pathOut / "Job00001.pbz"));
    std::ifstream in(pathOut / "Job00001.pbz", std::ios::binary);
    const std::string strJob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto lineOf = [](const std::string& str, size_t nAt) { return 1 + std::count(str.begin(), str.begin() + static_cast<std::ptrdiff_t>(nAt), '\n'); };

    // A note typed after the end mark.
    const size_t nMark = strJob.find('\x1a');
    ASSERT_NE(nMark, std::string::npos);
    const std::string strNote = "Notiz: Stab 3 pruefen\r\n";
    const fs::path pathNote = run.Folder().Write("Job00001-note.pbz", strJob + strNote);
    const SHostRun note = RunHost(run.Folder(), "check " + Quoted(pathNote) + " --settings " + strSettings);
    EXPECT_EQ(note.iExit, 1) << note.strErr;
    EXPECT_NE(note.strErr.find("Job00001-note.pbz is a job file with text after its end mark: the byte 0x1A that closes every job file "
                               "stands at line " + std::to_string(lineOf(strJob, nMark)) + ", character 1, and " +
                               std::to_string(strJob.size() - nMark - 1 + strNote.size()) +
                               " bytes follow it that are no line end, from \"Notiz: Stab 3 pruefen\\x0d\\x0a\""),
              std::string::npos)
        << note.strErr;
    EXPECT_NE(note.strErr.find("text follows the end mark of the job file (the byte 0x1A)"), std::string::npos) << note.strErr;
    EXPECT_EQ(note.strErr.find("cut short"), std::string::npos) << note.strErr;
    EXPECT_EQ(note.strErr.find("missing"), std::string::npos) << note.strErr;

    // A machining line joined onto the comment before it: the first comment line whose next line is a machining line.
    size_t nJoin = std::string::npos;
    for (size_t nAt = strJob.find("\r\nBS"); nAt != std::string::npos && nJoin == std::string::npos; nAt = strJob.find("\r\nBS", nAt + 1))
        if (strJob.compare(strJob.rfind('\n', nAt - 1) + 1, 2, "* ") == 0)
            nJoin = nAt;
    ASSERT_NE(nJoin, std::string::npos) << strJob;
    const std::string strJoinedJob = strJob.substr(0, nJoin) + strJob.substr(nJoin + 2);
    const size_t nLineStart = strJoinedJob.rfind('\n', nJoin) + 1;
    const std::string strJoinedLine = strJoinedJob.substr(nLineStart, strJoinedJob.find('\r', nLineStart) - nLineStart);
    const std::string strTold = "Lines of the job file that hold a machining line within a comment";
    const std::string strListed = "(1):\n" + std::to_string(lineOf(strJoinedJob, nLineStart)) + ": \"" + strJoinedLine + "\"";
    const fs::path pathJoined = run.Folder().Write("Job00001-joined.pbz", strJoinedJob);
    const SHostRun check = RunHost(run.Folder(), "check " + Quoted(pathJoined) + " --settings " + strSettings);
    EXPECT_EQ(check.iExit, 1) << check.strErr;
    EXPECT_NE(check.strErr.find("Job00001-joined.pbz is a job file (it ends with the byte 0x1A"), std::string::npos) << check.strErr;
    EXPECT_NE(check.strErr.find(strTold), std::string::npos) << check.strErr;
    EXPECT_NE(check.strErr.find(strListed), std::string::npos) << check.strErr;

    run.ChangeRules("INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', 'Nichts', 0, '* nichts');",
                    "pbzuser1");
    const fs::path pathFiltered = run.Folder().Path() / "Gefiltert.pbz";
    const SHostRun filter = RunHost(run.Folder(), "filter --filter Nichts " + Quoted(pathJoined) + " " + Quoted(pathFiltered) +
                                                      " --settings " + strSettings);
    EXPECT_EQ(filter.iExit, 0) << filter.strErr;
    EXPECT_NE(filter.strErr.find(strTold), std::string::npos) << filter.strErr;
    EXPECT_NE(filter.strErr.find(strListed), std::string::npos) << filter.strErr;
    std::ifstream filtered(pathFiltered, std::ios::binary);
    const std::string strFiltered((std::istreambuf_iterator<char>(filtered)), std::istreambuf_iterator<char>());
    EXPECT_NE(strFiltered.find(strJoinedLine + "\r\n"), std::string::npos);
}

TEST(CheckCommandTest, AJointBeyondItsBarIsRefusedByCheckAndJobWithoutAJobFile)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json& project)> fnChange;
        const char* pszError; // after "FirstWindow.json: ", to the end of stderr
    };
    const SCase aCases[] = {
        {"joint at 2900 mm on a jamb of 1480 mm", [](nlohmann::json& p) { p["connections"][2]["position"] = 2900.0; },
         "piece 2 \"Blendrahmen rechts\" at /connections/2/position: expected a joint position in mm from 0 to 1480, the length "
         "of work piece 2 (/workPieces/1/length), not 2900"},
        // One slip, one fault: a length in another unit is told at the length, naming the joints beyond it.
        {"length in cm, both joints of the bar beyond it", [](nlohmann::json& p) { p["workPieces"][0]["length"] = 123.0; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected the bar's length in mm, not 123: its joints 9 and 1 "
         "at 615 and 1230 mm lie beyond it (a length typed in cm or m?)"},
        {"length in m", [](nlohmann::json& p) { p["workPieces"][1]["length"] = 1.48; },
         "piece 2 \"Blendrahmen rechts\" at /workPieces/1/length: expected the bar's length in mm, not 1.48: its joint 3 at "
         "1480 mm lies beyond it (a length typed in cm or m?)"},
        {"joint before the bar's start", [](nlohmann::json& p) { p["connections"][8]["position"] = -0.2; },
         "piece 1 \"Blendrahmen unten\" at /connections/8/position: expected a joint position in mm from 0 to 1230, the length "
         "of work piece 1 (/workPieces/0/length), not -0.2"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run = FirstWindowRun();
        c.fnChange(run.Project());
        const std::string strExpected = "tarmex: error: FirstWindow.json: " + std::string(c.pszError) + "\n";
        ExpectRefusedByCheckAndJob(run, strExpected);
    }
}

TEST(CheckCommandTest, CutsJointsAndNumbersThatCanBeAreSound)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json& project)> fnChange;
    };
    // A notch that measures from its own bar alone, at the joint 9 without its joint back.
    const auto notchWithoutJointBack = [](long lType) {
        return [lType](nlohmann::json& p) {
            p["connections"][8].erase("partner");
            p["connections"][9].erase("partner");
            p["workPieces"][0]["workings"].push_back({{"sort", 2}, {"type", lType}, {"side", 4}, {"connection", 9}});
        };
    };
    const SCase aCases[] = {
        {"cut angles of 10 and 170 degrees", [](nlohmann::json& p) { p["workPieces"][4]["angles"] = {10.0, 170.0, 190.0, 350.0}; }},
        {"joints at the ends within a tenth of a millimetre",
         [](nlohmann::json& p) {
             p["connections"][0]["position"] = 1230.1;
             p["connections"][7]["position"] = -0.1;
         }},
        {"alike bars under one optimisation number, machined differently",
         [](nlohmann::json& p) { p["workPieces"][2]["optimisationNumbers"] = {1}; }},
        {"a bar not produced under another bar's number",
         [](nlohmann::json& p) {
             p["workPieces"][4]["optimisationNumbers"] = {1};
             p["workPieces"][4]["roundingFlag"] = true;
         }},
        {"a joint without a joint back that only general workings walk",
         [](nlohmann::json& p) {
             p["connections"][8].erase("partner");
             p["connections"][9].erase("partner");
         }},
        {"the notch 205 at a joint without a joint back", notchWithoutJointBack(205)},
        {"the notch 226 at a joint without a joint back", notchWithoutJointBack(226)},
        {"the notch 238 at a joint without a joint back", notchWithoutJointBack(238)},
        {"the notch 240 at a joint without a joint back", notchWithoutJointBack(240)},
        {"the notch 241 at a joint without a joint back", notchWithoutJointBack(241)},
        {"the notch 245 at a joint without a joint back", notchWithoutJointBack(245)},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run = FirstWindowRun();
        c.fnChange(run.Project());
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_EQ(check.strErr.find("error"), std::string::npos) << check.strErr;
        EXPECT_NE(check.strOut.find("FirstWindow.json: sound ("), std::string::npos) << check.strOut;
    }
}

TEST(CheckCommandTest, TheExamplesPassTheirOwnStrictCheck)
{
    for (const auto& [strProject, strHostData] : {std::pair<std::string, std::string>{"FirstWindow.json", "FirstWindowHostData.json"},
                                                  {"FirstDoor.json", "FirstDoorHostData.json"},
                                                  {"FirstFacade.json", "FirstFacadeHostData.json"}}) {
        SCOPED_TRACE(strProject);
        CExampleProjectRun run("examples", strProject, strHostData);
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_EQ(check.strErr.find("warning"), std::string::npos) << check.strErr;
        EXPECT_NE(check.strOut.find(strProject + ": sound ("), std::string::npos) << check.strOut;
    }
}

TEST(CheckCommandTest, TheJobStopsAtAClampingPositionItCannotTakeNamingTheBarAndItsPath)
{
    CExampleProjectRun run = FirstWindowRun();
    run.Project()["workPieces"][1]["profileRotation"] = 4;
    const SHostRun job = run.Job();
    EXPECT_EQ(job.iExit, 1) << job.strErr;
    EXPECT_NE(job.strErr.find("\ntarmex: error: piece 2 \"Blendrahmen rechts\" at /workPieces/1/profileRotation: the job cannot "
                              "turn the bar into clamping position 4 (it takes 0 to 3 and 5 to 8)"),
              std::string::npos)
        << job.strErr;
    EXPECT_FALSE(fs::exists(run.Folder().Path() / "out" / "Job00001.pbz"));
}

// A bar naming fabrication data the host data lack is machined as if its data held no parameters, which the
// job notes at the workings that read them: `check` warns of it too, one line however many numbers, each
// place with its number, and --strict refuses it as any missing host data reference.
TEST(CheckCommandTest, ABarNamingFabricationDataTheHostDataLackIsAWarning)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    const SHostRun sound = run.Check(" --strict");
    ASSERT_EQ(sound.iExit, 0) << sound.strErr;
    EXPECT_EQ(sound.strErr.find("fabricationData"), std::string::npos) << sound.strErr;
    run.Project()["workPieces"][0]["fabricationDataNo"] = 77;
    run.Project()["workPieces"][1]["fabricationDataNo"] = 78;
    const SHostRun check = run.Check();
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_NE(check.strErr.find("tarmex: warning: FirstWindow.json: piece 1 \"Blendrahmen unten\" at "
                                "/workPieces/0/fabricationDataNo (number 77), piece 2 \"Blendrahmen rechts\" at "
                                "/workPieces/1/fabricationDataNo (number 78): the host data's fabricationData have no "
                                "entry of the bar's fabricationDataNo; the workings that read it (drainage, fixing, "
                                "fittings) lay out by no parameters and take every flag as off (the job's summary notes "
                                "each one met)\n"),
              std::string::npos)
        << check.strErr;
    EXPECT_EQ(run.Check(" --strict").iExit, 1);
}

// Two rule rows of one table under one number (CurrentNr) are both taken where their key finds them, but a
// line naming the row by its number names them both: `check` notes them, never refusing, one line a table.
TEST(CheckCommandTest, RuleRowsSharingTheirNumberAreNoted)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    const SHostRun bundled = run.Check(" --strict");
    ASSERT_EQ(bundled.iExit, 0) << bundled.strErr;
    EXPECT_EQ(bundled.strErr.find("share their CurrentNr"), std::string::npos) << bundled.strErr;
    run.ChangeRules("INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, System, TableNr, "
                    "Type, UseCaseID, Wert1, Wert2, WorkID) SELECT CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, "
                    "System + 1000, TableNr, Type, UseCaseID, Wert1, Wert2, WorkID FROM GeneralWorking "
                    "WHERE CurrentNr IN (101, 102);",
                    "GeneralWorking");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_NE(check.strErr.find("tarmex: note: FirstWindow.json: GeneralWorking (CurrentNr 101, 2 rows), GeneralWorking "
                                "(CurrentNr 102, 2 rows): rule rows of the table GeneralWorking (rules database "
                                "GeneralWorking) share their CurrentNr: the job takes each where its key finds it, but a "
                                "line naming the row by its number names them all; give each row a number of its own\n"),
              std::string::npos)
        << check.strErr;
}
