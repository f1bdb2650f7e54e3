// A user who runs only `tarmex job` learns what `tarmex check --strict` refuses: the job tells every
// warning of the check, in the same words, before its summary, and still makes its file. A joint working
// off its joint's side and a rebate the rule formulas read on a face where the bar has none are warned of
// (errors under --strict). No bar of the demo or of an example carries the same machining line twice.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a new run object on each call, so the change one case makes to its project stays out of
// the next. Callers edit Project() or HostData() first and call Job() or Check() afterwards.
CExampleProjectRun WarningsFirstWindowRun()
{
    return CExampleProjectRun("examples", "FirstWindow.json", "FirstWindowHostData.json");
}

// One fault put into a sound project, with the words both commands must use for it. The tests look
// the text up with find(), so an entry may stop partway through a long message, as several below
// do.
struct SWarningSlip
{
    // Also serves as a key: StrictCheckClosesWithTheCountOfEachKindFound picks three slips by this
    // exact text, so rewording one of those here drops it there and breaks the expected count.
    const char* pszName;
    std::function<void(nlohmann::json& project)> fnChange;
    // Has to begin with "/workPieces/" and an index, because WithItsBar reads the bar's index from
    // that place.
    const char* pszWarning; // after "FirstWindow.json: "
};

// The slips that a job made into a plausible job file without a word.
const SWarningSlip s_aWarningSlips[] = {
    {"cut angle in radians", [](nlohmann::json& p) { p["workPieces"][0]["angles"] = {0.785, 45.0, 0.0, 0.0}; },
     "/workPieces/0/angles/0 (0.785 degrees): the cut angle is no cut a saw makes: an end is uncut (0) or cut at 10 to 170 "
     "degrees; angles are given in degrees, not radians"},
    {"bar cut square at its mitre joints, with the mitre's nail holes",
     [](nlohmann::json& p) { p["workPieces"][0]["angles"] = {90.0, 90.0, 0.0, 0.0}; },
     "/workPieces/0/angles/1 (angles 90, 90, 0, 0; mitre joint 1 at /connections/0/type): the bar's end has no mitre cut "
     "although its joint there is a mitre joint: the frame cannot be assembled"},
    {"two different bars under one optimisation number",
     [](nlohmann::json& p) { p["workPieces"][4]["optimisationNumbers"] = {1}; },
     "/workPieces/4/optimisationNumbers/0 (number 1, first given to piece 1 \"Blendrahmen unten\" at /workPieces/0; article "
     "\"470030\" instead of \"470010\", length 1380 mm instead of 1230 mm, cut angles 90, 90, 0, 0 instead of 45, 45, 0, 0): the "
     "optimisation number stands for another bar that is cut otherwise; one number must stand for one cut bar"},
    {"nail hole on side 1 naming the joint of side 2",
     [](nlohmann::json& p) { p["workPieces"][0]["workings"][0]["connection"] = 1; },
     "/workPieces/0/workings/0/side (joint working 201 on side 1, its joint 1 on side 2 at /connections/0/side): the joint "
     "working works on another side of the bar than its joint lies on: a joint working names its joint on the side it works; "
     "give the working its joint's side or name the joint of that side"},
    {"nail hole on side 2 naming the joint of side 1 on a side frame",
     [](nlohmann::json& p) { p["workPieces"][1]["workings"][1]["connection"] = 2; },
     "/workPieces/1/workings/1/side (joint working 201 on side 2, its joint 2 on side 1 at /connections/1/side): the joint "
     "working works on another side of the bar than its joint lies on"},
    {"drained bottom frame without a rebate", [](nlohmann::json& p) { p["workPieces"][0].erase("rebates"); },
     "/workPieces/0/rebates (working 101 at /workPieces/0/workings/2): the drainage's rule formulas read Welt, the welt of the "
     "bar's rebate on face 4, and the bar has no rebate there (no entry of its rebates with \"side\": 4), so they read 0: give "
     "the bar its rebate on face 4"},
    {"drained bottom frame whose only rebate is on face 6",
     [](nlohmann::json& p) { p["workPieces"][0]["rebates"][0]["side"] = 6; },
     "/workPieces/0/rebates (working 101 at /workPieces/0/workings/2): the drainage's rule formulas read Welt, the welt of the "
     "bar's rebate on face 4, and the bar has no rebate there"},
    {"side ventilation on face 4 of a bar with a rebate on face 4 only",
     [](nlohmann::json& p) {
         // The new entry lands behind the bar's four workings, hence "/workings/4" in the expected
         // path. Working on face 4 makes the formulas read the opposite face 6, where this bar has
         // no rebate.
         p["workPieces"][0]["workings"].push_back({{"sort", 1}, {"type", 102}, {"side", 4}, {"info", {{"WorkingSide", 4}}}});
     },
     "/workPieces/0/rebates (working 102 at /workPieces/0/workings/4): the side ventilation works on face 4 (its info's "
     "WorkingSide) and its rule formulas read Welt, the welt of the bar's rebate on the opposite face 6, and the bar has no "
     "rebate there (no entry of its rebates with \"side\": 6), so they read 0: give the bar its rebate on face 6"},
    {"side ventilation without a WorkingSide, on the face with joints",
     [](nlohmann::json& p) { p["workPieces"][0]["workings"].push_back({{"sort", 1}, {"type", 102}, {"side", 4}}); },
     "/workPieces/0/rebates (working 102 at /workPieces/0/workings/4): the side ventilation works on face 4 (the first of "
     "faces 4 and 6 with joints) and its rule formulas read Welt, the welt of the bar's rebate on the opposite face 6"},
};

// The warning as both commands tell it: the bar its path names ("piece 1 \"Blendrahmen unten\"") before it.
std::string WithItsBar(const nlohmann::json& project, const std::string& strWarning)
{
    // stoul stops at the first character that is no digit: from
    // "/workPieces/4/optimisationNumbers/0" the rest "4/optimisationNumbers/0" gives 4. A text
    // without a digit there throws.
    const size_t nIndex = std::stoul(strWarning.substr(std::string("/workPieces/").size()));
    // Access by index on a const json checks no bounds, so the warning must name a bar the project
    // really has.
    const nlohmann::json& piece = project["workPieces"][nIndex];
    // The number told is the bar's id, not its index: "/workPieces/0/..." becomes "piece 1
    // "Blendrahmen unten" at /workPieces/0/...".
    return "piece " + std::to_string(piece["id"].get<long>()) + " \"" + piece["profileName"].get<std::string>() + "\" at " +
           strWarning;
}

} // namespace

// Takes each slip through both commands on the same changed project. The job must exit with 0,
// write its file and tell the warning ahead of the summary; the strict check must exit with 1 and
// tell the same text as an error.
TEST(ProjectWarningsCommandTest, TheJobTellsWhatStrictCheckRefusesBeforeItsSummaryAndStillMakesItsFile)
{
    for (const SWarningSlip& slip : s_aWarningSlips) {
        SCOPED_TRACE(slip.pszName);
        CExampleProjectRun run = WarningsFirstWindowRun();
        slip.fnChange(run.Project());

        const SHostRun job = run.Job();
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_TRUE(fs::exists(run.Folder().Path() / "out" / "Job00001.pbz"));
        // Built after the change, so the bar's id and profile name come from the project the
        // commands get. No slip alters either of them.
        const std::string strWarning = WithItsBar(run.Project(), slip.pszWarning);
        const size_t nWarning = job.strErr.find("tarmex: warning: FirstWindow.json: " + strWarning);
        const size_t nSummary = job.strErr.find("tarmex: Job summary: ");
        // Both positions must be valid before they are used: npos would make the order comparison
        // meaningless and spoil the start of the search for a second telling. A failure here ends
        // the whole test, so later slips are not tried.
        ASSERT_NE(nWarning, std::string::npos) << job.strErr;
        ASSERT_NE(nSummary, std::string::npos) << job.strErr;
        EXPECT_LT(nWarning, nSummary) << job.strErr;
        // Told once, and never as an error: the job does not refuse for it.
        EXPECT_EQ(job.strErr.find(slip.pszWarning, job.strErr.find('\n', nWarning)), std::string::npos) << job.strErr;
        // Looks for the bare word anywhere in the job's messages, so new wording of a note or of
        // the summary that contains "error" would fail here too.
        EXPECT_EQ(job.strErr.find("error"), std::string::npos) << job.strErr;

        const SHostRun strict = run.Check(" --strict");
        EXPECT_EQ(strict.iExit, 1) << strict.strErr;
        EXPECT_TRUE(strict.strOut.empty()) << strict.strOut;
        // Apart from "error" in place of "warning" the line must match the job's, so a change of
        // wording in one command alone is noticed.
        EXPECT_NE(strict.strErr.find("tarmex: error: FirstWindow.json: " + strWarning), std::string::npos)
            << strict.strErr;
    }
}

// The counterpart of the slips: projects close to a faulty one that must stay quiet. The strict
// check exiting with 0 shows that it found nothing to refuse, and the job's messages must not
// contain the word "warning".
TEST(ProjectWarningsCommandTest, ASoundProjectGivesTheJobNoWarning)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json& project)> fnChange;
    };
    const SCase aCases[] = {
        {"the first window as it is", [](nlohmann::json&) {}},
        {"side ventilation on face 6, which reads the rebate of face 4",
         [](nlohmann::json& p) {
             // Same working as in the slip on face 4, turned round: from face 6 the opposite face
             // is 4, and there the bar has its rebate.
             p["workPieces"][0]["workings"].push_back({{"sort", 1}, {"type", 102}, {"side", 6}, {"info", {{"WorkingSide", 6}}}});
         }},
        {"side ventilation on an end face, whose formulas read no rebate",
         [](nlohmann::json& p) {
             p["workPieces"][0]["workings"].push_back({{"sort", 1}, {"type", 102}, {"side", 1}, {"info", {{"WorkingSide", 1}}}});
         }},
        {"drainage on a bar not produced, without a rebate",
         [](nlohmann::json& p) {
             p["workPieces"][4]["workings"].push_back({{"sort", 1}, {"type", 101}, {"side", 4}, {"info", {{"DrainageType", 1}}}});
             // This flag is what takes the bar out of production; the drainage added above then
             // asks for no rebate.
             p["workPieces"][4]["roundingFlag"] = true;
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run = WarningsFirstWindowRun();
        c.fnChange(run.Project());
        const SHostRun strict = run.Check(" --strict");
        EXPECT_EQ(strict.iExit, 0) << strict.strErr;
        const SHostRun job = run.Job();
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_EQ(job.strErr.find("warning"), std::string::npos) << job.strErr;
    }
}

// Puts four faults into one project, each at a path of its own, and expects the closing line to
// count them by kind: the angle in radians and the uncut end make 2 cuts, then 1 optimisation
// number and 1 joint working, together 4 warnings at 4 places.
TEST(ProjectWarningsCommandTest, StrictCheckClosesWithTheCountOfEachKindFound)
{
    CExampleProjectRun run = WarningsFirstWindowRun();
    for (const SWarningSlip& slip : s_aWarningSlips) {
        if (std::string(slip.pszName) == "cut angle in radians" || std::string(slip.pszName) == "two different bars under one optimisation number" ||
            std::string(slip.pszName) == "nail hole on side 1 naming the joint of side 2")
            slip.fnChange(run.Project());
    }
    // Changes bar 1, which none of the three slips touches, so this fault adds a place instead of
    // replacing one.
    run.Project()["workPieces"][1]["angles"] = {45.0, 0.0, 0.0, 0.0}; // an uncut end at a mitre joint
    const SHostRun strict = run.Check(" --strict");
    EXPECT_EQ(strict.iExit, 1) << strict.strErr;
    // The line breaks at both ends pin the whole line, so an extra kind or any text added after it
    // would fail the match.
    EXPECT_NE(strict.strErr.find("\ntarmex: error: FirstWindow.json: 4 warning(s) at 4 place(s) (2 cut(s), 1 optimisation number(s), "
                                 "1 joint working(s) off their joint's side); --strict refuses the project\n"),
              std::string::npos)
        << strict.strErr;
    // A kind that was not found must be left out of the list rather than told with a count of 0.
    EXPECT_EQ(strict.strErr.find("reference(s) a job cannot honour"), std::string::npos) << strict.strErr;
}

// Gathers the demo and the example projects, runs the job of each and counts equal machining lines
// bar by bar. An example added to the folder is covered without a change here.
TEST(ProjectWarningsCommandTest, NoBarOfTheDemoOrAnExampleCarriesTheSameMachiningLineTwice)
{
    std::vector<std::pair<std::string, std::string>> vctProjects{{"demo", "DemoProject.json"}};
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TARMEX_SOURCE_DIR) / "data" / "examples")) {
        std::ifstream in(entry.path());
        // The last two arguments make a parse error throw and let the files carry comments. Each
        // entry of the folder is parsed, so one that is not JSON fails the test.
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, true, true);
        // Host data files lie in the same folder; the work pieces tell a project from them.
        if (document.contains("workPieces"))
            vctProjects.emplace_back("examples", entry.path().filename().string());
    }
    // Keeps the test from passing on a nearly empty list: the demo and at least four examples must
    // be found.
    ASSERT_GE(vctProjects.size(), 5u);
    for (const auto& [strFolder, strProject] : vctProjects) {
        SCOPED_TRACE(strProject);
        std::ifstream in(fs::path(TARMEX_SOURCE_DIR) / "data" / strFolder / strProject);
        // The project names its own host data file, so no pairing has to be kept here.
        const std::string strHostData = nlohmann::json::parse(in, nullptr, true, true)["hostData"].get<std::string>();
        CExampleProjectRun run(strFolder, strProject, strHostData);
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        // The README's examples are sound: the job tells them no warning.
        EXPECT_EQ(job.strErr.find("warning"), std::string::npos) << job.strErr;
        std::string strBar;
        std::map<std::string, int> mapLines;
        size_t nBars = 0;
        for (const std::string& strLine : run.JobLines()) {
            // rfind with position 0 tests the start of the line alone. A head line begins with "S"
            // and a machining line with "BS", so the two branches cannot take each other's lines.
            if (strLine.rfind("S", 0) == 0) {
                strBar = strLine;
                // The count starts anew with each head line, because two different bars may well
                // carry the same machining line.
                mapLines.clear();
                ++nBars;
            } else if (strLine.rfind("BS", 0) == 0) {
                // A line not yet seen starts at 0 and counts to 1; its second copy on the same bar
                // gives 2 and fails.
                EXPECT_EQ(++mapLines[strLine], 1) << strLine << " twice on the bar " << strBar;
            }
        }
        // Without a single head line the counting above would prove nothing.
        EXPECT_GT(nBars, 0u);
    }
}

TEST(ProjectWarningsCommandTest, TheDemoDoorLeavesNotchTheirDoorVentAtBothEnds)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    ASSERT_EQ(run.Job().iExit, 0);
    // The notch of the joint at the leaf bar's end is measured from the end (E), the start's from the start.
    // The leaf bars by their optimisation number and article in the head line.
    for (const char* pszLeafBar : {"0131P480020", "0132P480020"}) {
        SCOPED_TRACE(pszLeafBar);
        std::vector<std::string> vctNotches;
        for (const std::string& strLine : run.MacroLinesOf(pszLeafBar)) {
            if (strLine.rfind("BS000162", 0) == 0)
                vctNotches.push_back(strLine);
        }
        // Comparing the whole list checks number, order and text at once: exactly two notches, the
        // start's first, differing only in the letter A or E.
        EXPECT_EQ(vctNotches, (std::vector<std::string>{"BS0001620104AOLM00000M00150M00600M00280",
                                                        "BS0001620104EOLM00000M00150M00600M00280"}));
    }
}

// A warning quotes the project's texts, and a kind warned of at many faults (a bar per article the host data's
// vent frame lookup lacks) is told as the notes are: its first few faults, then one line that counts the others
// and their places, in `check` and in `job` alike; the closing line counts warnings and places, each as what it is.
TEST(ProjectWarningsCommandTest, AKindOfManyFaultsIsToldByItsFirstFewAndACountingLine)
{
    constexpr int iVents = 12;
    CExampleProjectRun run = WarningsFirstWindowRun();
    // The lookup has no row for this new use case, so each bar added below makes one fault of the
    // same kind.
    run.HostData()["useCases"].push_back({{"id", 27}, {"name", "Flügelrahmen"}, {"addIn", true}, {"families", {"Vent"}}});
    for (int i = 0; i < iVents; ++i) {
        // A copy, not a reference: the original bar stays as it is, and the push_back below may
        // move the array's elements without harm.
        nlohmann::json vent = run.Project()["workPieces"][3];
        // Only the first article carries a line break, an escape sequence and 200 more characters,
        // to show how hostile text is quoted; the others are plain, V4701 to V4711.
        const std::string strArticle = "V" + std::to_string(4700 + i) + (i == 0 ? "\n\x1b[2J" + std::string(200, 'x') : "");
        vent["id"] = 500 + i;
        vent["article"] = strArticle;
        vent["useCase"] = 27;
        vent["workings"] = nlohmann::json::array({{{"sort", 1}, {"type", 104}, {"side", 6}, {"info", {{"FixingType", 2}}}}});
        run.Project()["workPieces"].push_back(vent);
        // Each article gets its profile, so the missing lookup row remains the fault to be told.
        run.HostData()["profiles"].push_back({{"article", strArticle}, {"profileType", 1}, {"width", 50.0}, {"depth", 72.0}});
    }
    // The shown part ends after 80 characters of the article: "V4700", the line break, the escape
    // character and "[2J" make 10, and 70 of the 200 x follow, which leaves 130. The control
    // characters count as one each, though they are written as four.
    const std::string strFirst = "piece 500 \"Blendrahmen links\" at /workPieces/5/article: lookups.ventFrameType of the host data "
                                 "has no row for article \"V4700\\x0a\\x1b[2J" + std::string(70, 'x') +
                                 "...\" (and 130 more characters), system 12, use case 27";
    // Of the 12 faults 5 are told one by one, so 12 - 5 = 7 remain for the counting line.
    const std::string strCounted = "and 7 more warning(s) of host data reference(s) at 7 place(s), not told one by one";
    const SHostRun check = run.Check();
    ASSERT_EQ(check.iExit, 0) << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    for (const SHostRun* pRun : {&check, &job}) {
        // The counting line does not name the lookup, so exactly the five faults told in full are
        // found here.
        EXPECT_EQ(LinesHolding(pRun->strErr, "lookups.ventFrameType").size(), 5u) << pRun->strErr;
        EXPECT_NE(pRun->strErr.find("warning: FirstWindow.json: " + strFirst), std::string::npos) << pRun->strErr;
        EXPECT_EQ(LinesHolding(pRun->strErr, strCounted).size(), 1u) << pRun->strErr;
        // The raw escape character must not reach the terminal; it may appear only in its written
        // form.
        EXPECT_EQ(pRun->strErr.find('\x1b'), std::string::npos);
    }
    EXPECT_NE(check.strOut.find(" warning(s) at "), std::string::npos) << check.strOut;
}
