// A working that made nothing is told by what is true of the project and what to change: a rule row that
// is there is named with the value that refuses the bar, not as missing; a window field that is there is
// named with the joint that keeps it from being ventilated; the door closer names where its main part and
// the visible width come from; a facade notch names its own condition. Each case is a bundled project (the
// demo or an example) with one change of the project or of a copy of its rules, run by the host program.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Returns a reference into the array, so what a case does to the item changes the project itself.
// An unknown id throws; otherwise a case could run on an unchanged project and be judged by the
// wrong result.
nlohmann::json& CauseItem(nlohmann::json& array, long lID)
{
    for (nlohmann::json& item : array) {
        if (item["id"] == lID)
            return item;
    }
    throw std::runtime_error("no item " + std::to_string(lID));
}

// The joints of the ids, the joints that name them as partner and the workings that name them, gone.
void DropCaseJoints(nlohmann::json& project, const std::vector<long>& vctIDs)
{
    // The type is asked first because get<long> throws on a value that is not a number, such as a
    // text or null.
    const auto IsGone = [&](const nlohmann::json& value) {
        return value.is_number() && std::find(vctIDs.begin(), vctIDs.end(), value.get<long>()) != vctIDs.end();
    };
    // The remaining joints are collected in a new array, which avoids erasing from the array while
    // the loop runs over it. It replaces the old one only after the loop.
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& connection : project["connections"]) {
        if (IsGone(connection["id"]))
            continue;
        // A joint that merely names a dropped one as partner stays on the bar; it loses the
        // reference and nothing else.
        if (connection.contains("partner") && IsGone(connection["partner"]))
            connection.erase("partner");
        kept.push_back(connection);
    }
    project["connections"] = kept;
    for (nlohmann::json& piece : project["workPieces"]) {
        nlohmann::json workings = nlohmann::json::array();
        // value() returns a copy, or an empty array for a piece without workings. The filtered
        // list therefore has to be written back, and such a piece ends up with an empty "workings"
        // entry.
        for (nlohmann::json& working : piece.value("workings", nlohmann::json::array())) {
            if (working.contains("connection") && IsGone(working["connection"]))
                continue;
            workings.push_back(working);
        }
        piece["workings"] = workings;
    }
}

// The working on the piece whose sort and type are given.
nlohmann::json& WorkingOf(nlohmann::json& project, long lPiece, long lSort, long lType)
{
    // Gives the first match as a reference into the project, so the caller can edit the working in
    // place. Like CauseItem it throws when there is none.
    for (nlohmann::json& working : CauseItem(project["workPieces"], lPiece)["workings"]) {
        if (working["sort"] == lSort && working["type"] == lType)
            return working;
    }
    throw std::runtime_error("no working " + std::to_string(lType) + " on piece " + std::to_string(lPiece));
}

// One row of a table: a project, at most one change of the rules, one change of the project, and
// the words that the summary must then hold for one working type.
struct SCauseCase
{
    const char* pszCase;
    const char* pszFolder;   // "demo" or "examples"
    const char* pszProject;  // the project's file name; its host data follows from it
    const char* pszRulesSql; // run on a copy of PBZ.sqlite; null: the rules as bundled
    std::function<void(CExampleProjectRun&)> fnChange;
    // The blank at the end belongs to the text: "working 21 " does not match a line about working
    // 213.
    const char* pszWorking;  // "<sort> working <type> " as the summary line names the working
    const char* pszWords;    // what the line must hold
};

// The demo has one fixed host file. For an example the five characters of ".json" are cut off and
// the ending is put on, so "FirstFacade.json" gives "FirstFacadeHostData.json"; the project name
// must end in ".json".
std::string HostDataOf(const std::string& strFolder, const std::string& strProject)
{
    if (strFolder == "demo")
        return "HostData.json";
    return strProject.substr(0, strProject.size() - 5) + "HostData.json";
}

// The case's project, changed, run as a job (every question answered no); the lines of the workings that
// made nothing.
std::vector<std::string> RunCauseCase(const SCauseCase& c)
{
    // The rules and the project are both changed before Job is called, since the run has to see
    // them in their changed state.
    CExampleProjectRun run(c.pszFolder, c.pszProject, HostDataOf(c.pszFolder, c.pszProject));
    if (c.pszRulesSql)
        run.ChangeRules(c.pszRulesSql);
    c.fnChange(run);
    const SHostRun job = run.Job();
    // A working that makes nothing is no failure of the job: the program still ends with 0 and
    // tells the cause on its error output, from which the lines are taken.
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    return SummaryWorkingLines(job.strErr);
}

void ExpectCauseCase(const SCauseCase& c)
{
    // The same checks run for each row of several tables, so a failure needs the name of its case.
    SCOPED_TRACE(c.pszCase);
    const std::vector<std::string> vctLines = RunCauseCase(c);
    std::string strAll;
    std::string strLine;
    // The first line about the working is kept as a fallback, and a later one replaces it only if
    // it holds the expected words. With two causes for working 21, the second being the expected
    // one, the second line is judged.
    for (const std::string& strSummary : vctLines) {
        strAll += strSummary + "\n";
        // A working type stopped by several causes has a line per cause.
        if (strSummary.find(c.pszWorking) != std::string::npos && (strLine.empty() || strSummary.find(c.pszWords) != std::string::npos))
            strLine = strSummary;
        // This applies to each line, not just the one looked for: a line may not stop at the bare
        // statement that the conditions refused the bar, it has to go on with a reason.
        EXPECT_FALSE(strSummary.ends_with("did not take the bar")) << strSummary;
    }
    // If no line speaks of the working, strLine is empty and the search fails as well; the
    // collected lines are then printed to show what was reported instead.
    EXPECT_NE(strLine.find(c.pszWords), std::string::npos) << "no line of " << c.pszWorking << "naming: " << c.pszWords
                                                           << "\nin:\n" << strAll;
}

} // namespace

TEST(ActionableCausesCommandTest, ARuleRowThatIsThereIsNamedWithTheValueThatRefusesTheBar)
{
    // The three rows insert nearly the same rule for the rebate profile 480010. With Working 0 or
    // 1 the row is found for opening direction 0 and its value is named as the obstacle. The third
    // has Working 2, which would admit the bar, but it stands under direction 1, so here the right
    // message is that a row is missing.
    const SCauseCase aCases[] = {
        {"the door frame's rebate profile has a row whose Working admits no machining", "demo", "DemoProject.json",
         "INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection, "
         "PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES ('480010', '20', '20', '0', '0', '0', '0', '0', 0);",
         [](CExampleProjectRun&) {}, "door fitting working 24 ",
         "its own conditions did not take the bar: the RebateProfileData row of the rebate profile 480010 for opening "
         "direction 0 has Working 0, which does not admit use case 8 (Working 2 admits every use case, 1 only use case 58 "
         "and the double vents, 0 none)"},
        {"the row's Working 1 admits only the double-door frame and the double vents", "demo", "DemoProject.json",
         "INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection, "
         "PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES ('480010', '20', '20', '0', '0', '0', '0', '0', 1);",
         [](CExampleProjectRun&) {}, "door fitting working 24 ", "has Working 1, which does not admit use case 8"},
        {"a row for another opening direction is no row for this one", "demo", "DemoProject.json",
         "INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection, "
         "PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES ('480010', '20', '20', '0', '1', '0', '0', '0', 2);",
         [](CExampleProjectRun&) {}, "door fitting working 24 ",
         "the rebate profile 480010 has no rebate-profile row for opening direction 0 and use case 8"},
    };
    for (const SCauseCase& c : aCases)
        ExpectCauseCase(c);
}

TEST(ActionableCausesCommandTest, AWindowFieldThatIsThereNamesTheJointThatKeepsItFromBeingVentilated)
{
    // Joint 30 closes the window field on face 6, and the rows differ in what is left of it.
    // Without its joined profile it is still found and named. Dropped altogether, joint 29 becomes
    // the last one and the field runs on to the bar's end: with joint 1 on face 2 still there,
    // that joint is blamed for not naming the field, and with joint 1 gone too, the missing face-2
    // joint is.
    const SCauseCase aCases[] = {
        {"the joint closing the window field names no joined profile", "demo", "DemoProject.json", nullptr,
         [](CExampleProjectRun& run) { CauseItem(run.Project()["connections"], 30).erase("connectedPiece"); },
         "general working 103 ",
         "the window field 1 before the joint 30 on the bar's face 6 has no stretch: that joint names no joined profile "
         "(\"connectedPiece\") to end it"},
        {"the top ventilation's joint closing the window field names no joined profile", "demo", "DemoProject.json", nullptr,
         [](CExampleProjectRun& run) { CauseItem(run.Project()["connections"], 62).erase("connectedPiece"); },
         "general working 114 ",
         "the window field 1 before the joint 62 on the bar's face 6 has no stretch: that joint names no joined profile"},
        {"the window field behind the last joint of face 6, and no joint on face 2", "demo", "DemoProject.json", nullptr,
         [](CExampleProjectRun& run) { DropCaseJoints(run.Project(), {30, 1}); }, "general working 103 ",
         "the window field 1 behind the joint 29 on the bar's face 6 runs to the bar's end, but the bar has no joint on "
         "its face 2 to close the stretch"},
        {"the window field behind the last joint of face 6, and a face-2 joint that does not name it", "demo",
         "DemoProject.json", nullptr, [](CExampleProjectRun& run) { DropCaseJoints(run.Project(), {30}); },
         "general working 103 ",
         "the window field behind the last joint on the bar's face 6 ends at the joint 1 on face 2, which does not name "
         "that window field after it (\"fieldAfter\")"},
        {"no joint of face 6 names a window field", "demo", "DemoProject.json", nullptr,
         [](CExampleProjectRun& run) {
             // The field is named from both sides, as the one after joint 29 and the one before
             // joint 30. Both entries go, so that no joint of face 6 names a window field any
             // more.
             CauseItem(run.Project()["connections"], 29).erase("fieldAfter");
             CauseItem(run.Project()["connections"], 30).erase("fieldBefore");
         },
         "general working 103 ",
         "no window field along the bar's face 6: no joint there that has a joined profile names a window field before "
         "it (\"fieldBefore\"), nor the last one after it (\"fieldAfter\")"},
    };
    for (const SCauseCase& c : aCases)
        ExpectCauseCase(c);
}

TEST(ActionableCausesCommandTest, TheDoorCloserNamesWhereItsMainPartAndTheVisibleWidthComeFrom)
{
    // The rows break the way to the main part at different places: the flag on the part, the outer
    // frames of the field, the position of the bar, the joints of the working, and last the
    // distance against the visible width. Each must be told by its own cause, since the remedy is
    // a different entry of the project each time.
    const SCauseCase aCases[] = {
        {"the guide rail is not flagged as main part", "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) { CauseItem(run.Project()["fittingParts"], 2).erase("mainPart"); },
         "door fitting working 21 ",
         "no main part of the door closer TS-90: the main part is another fitting part of fitting type 20 in the door "
         "closer's field, flagged \"mainPart\" (of another article unless the code is 31445), and the field has none; the "
         "question to go on without it was declined"},
        {"the field names no outer frame", "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) { CauseItem(run.Project()["fields"], 1).erase("outerFrames"); },
         "door fitting working 21 ",
         "the door closer TS-90 on a door leaf finds its main part on the field's outer frame of sub use case 2 (or 5), but "
         "the field names neither in its \"outerFrames\""},
        {"the guide rail's frame bar stands upright", "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) { CauseItem(run.Project()["workPieces"], 1)["positionCode"] = 1; },
         "door fitting working 21 ",
         "no main part of the door closer TS-90: the field's 1 fitting part(s) of fitting type 20 flagged \"mainPart\" have "
         "no working on a horizontal bar (position code 2 or 4) of use case 30"},
        {"the guide rail's frame bar stands upright, both parts of the closer's vent: each part is counted once",
         "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) {
             // The closer looks at the parts of its own vent first, then at every part of the field: the
             // guide rail is met twice and is still one part.
             for (long lPart : {1, 2})
                 CauseItem(run.Project()["fittingParts"], lPart)["info"] = {{"InstallVent", "1"}};
             // Position code 1 is neither 2 nor 4, so the bar does not count as horizontal. The
             // part is still found and flagged, which is why the message speaks of 1 part and not
             // of none.
             CauseItem(run.Project()["workPieces"], 1)["positionCode"] = 1;
         },
         "door fitting working 21 ",
         "no main part of the door closer TS-90: the field's 1 fitting part(s) of fitting type 20 flagged \"mainPart\" have "
         "no working on a horizontal bar (position code 2 or 4) of use case 30"},
        {"the guide rail names neither of its joints", "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) {
             // Sort 4 and type 21 on piece 1 are the working of the guide rail. Both joint entries
             // are removed, because the message that names neither joint applies only when the two
             // are missing together.
             nlohmann::json& working = WorkingOf(run.Project(), 1, 4, 21);
             working.erase("connection");
             working.erase("connection2");
         },
         "door fitting working 21 ",
         "the door closer needs a joined bar at both joints of its working; neither its first joint (\"connection\") nor "
         "its second (\"connection2\") has one"},
        {"the guide rail's second joint names no joined profile", "examples", "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) {
             // The partner entries of the joints 2 and 4 go along with the joined profile, so
             // neither of them leads on to another joint. The working keeps its "connection2", and
             // the message can therefore name joint 2 by number.
             nlohmann::json& connections = run.Project()["connections"];
             CauseItem(connections, 2).erase("connectedPiece");
             CauseItem(connections, 2).erase("partner");
             CauseItem(connections, 4).erase("partner");
         },
         "door fitting working 21 ",
         "the door closer needs a joined bar at both joints of its working; its second joint 2 (\"connection2\") names no "
         "joined profile (\"connectedPiece\")"},
        {"the main part's distances put the guide rail before the visible width, read without a work side", "examples",
         "FirstDoorCloser.json", nullptr,
         [](CExampleProjectRun& run) {
             // The host data give this distance in millimetres, the rules count in tenths. 100 mm
             // become 1000, and 600 - 150 - 1000 gives the -550 of the message, which is below the
             // visible width of 0.
             for (nlohmann::json& profile : run.HostData()["profiles"]) {
                 if (profile["article"] == "480020")
                     profile["values"]["doorVentDistanceOfOuterFrame"] = 100.0;
             }
         },
         "door fitting working 21 ",
         "the door closer's main-part distance -550 (tenths of mm: the main part's UseCaseDistance 600 less its Mass2 150 "
         "and ten times the door vent's distance from the outer frame, 100 mm) is below the rebate profile's visible width "
         "0; it must be at least that; the rebate profile's visible width is read "
         "only with the working's \"WorkSide\" 3 (FrontWidthVisible) or 5 (BackWidthVisible) and is 0 otherwise; the "
         "working's WorkSide is 0"},
        {"the visible width read on work side 3 from a rebate profile without row", "examples", "FirstDoorCloser.json",
         nullptr,
         [](CExampleProjectRun& run) {
             // The same distance as in the case before, so -550 is again below the width. What
             // differs is why the width is 0.
             for (nlohmann::json& profile : run.HostData()["profiles"]) {
                 if (profile["article"] == "480020")
                     profile["values"]["doorVentDistanceOfOuterFrame"] = 100.0;
             }
             // With a rebate profile on the field and WorkSide 3 on the working, the visible width
             // is now really looked up. The bundled rules have no row for 480010 in direction 0,
             // so it stays 0 and the message names the missing row instead of the work side.
             CauseItem(run.Project()["fields"], 1)["rebateProfile"] = 1;
             // nlohmann::json turns a list of pairs that begin with a text into an object, so the
             // double braces give {"WorkSide": 3} and not an array.
             WorkingOf(run.Project(), 1, 4, 21)["info"] = {{"WorkSide", 3}};
         },
         "door fitting working 21 ",
         "the visible width is 0: the rebate profile 480010 has no RebateProfileData row for opening direction 0"},
    };
    for (const SCauseCase& c : aCases)
        ExpectCauseCase(c);
}

TEST(ActionableCausesCommandTest, TheTopNotchOfAUnitisedFacadeElementNamesTheUseCasesItNotches)
{
    // The bay's lower transom as a bar of the element system 42, with the top notch at its joint with
    // the mullion: its use case (a facade transom, 61) is none the notch is made for.
    const SCauseCase aCases[] = {
        {"a facade transom of system 42", "examples", "FirstFacade.json", nullptr,
         [](CExampleProjectRun& run) {
             // The bar refers to its system by id, so system 42 has to be in the host data before
             // the transom can name it.
             run.HostData()["systems"].push_back(
                 {{"id", 42}, {"name", "Element"}, {"kind", 1}, {"families", {"Facade"}}, {"welt", 0.0}});
             nlohmann::json& transom = CauseItem(run.Project()["workPieces"], 2);
             // The whole entry is replaced, not just the base, so no alternative system of the
             // transom is left beside 42.
             transom["systems"] = {{"base", 42}};
             // The notch lies at joint 2, where the bar of use case 61 meets a profile of use case
             // 60. Neither number is in the lists that the message gives, so it has to name both
             // the bar's and the partner's.
             transom["workings"].push_back({{"sort", 2}, {"type", 253}, {"side", 1}, {"connection", 2}});
         },
         "joint working 253 ",
         "its own conditions did not take the bar: on system 42 it notches only a bar of use case 397 or 399 where it "
         "meets a profile of use case 396, 397, 399 or 400; the bar is of use case 61 and the profile 322150 it meets at "
         "the joint 2 of use case 60"},
    };
    for (const SCauseCase& c : aCases)
        ExpectCauseCase(c);
}

TEST(ActionableCausesCommandTest, TheFacadeNotchFromBelowNamesItsOwnCondition)
{
    // The facade bay's lower transom with a notch from below at its joint with the mullion.
    const auto AddNotch = [](CExampleProjectRun& run) {
        // Appends the working to piece 2 and leaves those already there. The first row uses this
        // lambda as its whole change, the other two call it and then alter one thing more.
        CauseItem(run.Project()["workPieces"], 2)["workings"].push_back({{"sort", 2}, {"type", 213}, {"side", 1}, {"connection", 2}});
    };
    // The first row also pins the head of the line: the count, the name of the working and the
    // piece it is on. The other two check just the cause, which differs with the joint's
    // inclination and with the system's families.
    const SCauseCase aCases[] = {
        {"a transom the machine lays flat", "examples", "FirstFacade.json", nullptr, AddNotch, "joint working 213 ",
         "1 x joint working 213 \"Ausklinkung Fassade von unten\" (on piece 2 \"Riegel unten\"); its own conditions did not "
         "take the bar: the machine lays "
         "the bar flat (the bar's depth is beyond the machine model's standing depth), and the bar's system does not notch a "
         "bar laid flat from below"},
        {"a joint inclined downwards on a machine that makes no concave notch", "examples", "FirstFacade.json", nullptr,
         [&](CExampleProjectRun& run) {
             AddNotch(run);
             // A negative angle is an inclination downwards. The cause named is then the machine
             // type, 30342 where 30343 is needed, and no longer the bar lying flat.
             CauseItem(run.Project()["connections"], 2)["alpha"] = -0.2;
         },
         "joint working 213 ",
         "on the KorsaPlus systems a joint inclined downwards is notched (concave) only by the machine type 30343; the "
         "machine type is 30342"},
        {"systems of no family the notch knows", "examples", "FirstFacade.json", nullptr,
         [&](CExampleProjectRun& run) {
             // The families of all systems in the host data are replaced, so the bar's system 41
             // is left with "Facade" alone, which is none of the five the notch knows.
             AddNotch(run);
             for (nlohmann::json& system : run.HostData()["systems"])
                 system["families"] = nlohmann::json::array({"Facade"});
         },
         "joint working 213 ", "the system 41 is not of the family Tolvo50, Korsa_BF, Bf, KorsaPlus or Nerva60V"},
    };
    for (const SCauseCase& c : aCases)
        ExpectCauseCase(c);
}
