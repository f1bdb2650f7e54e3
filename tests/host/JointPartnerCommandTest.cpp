// A joint without its joint back on the bar it meets (no "partner"): the workings that read only the joint
// and the profile it meets (the T-cleat holes and markings, the glass support at a T-cleat joint, the
// door-vent and locking-bar notches of a door leaf) machine it as before, and only the workings that read
// the joint back (the bar-end notches) are stopped, in words that say what they read, by the job and by
// `check`.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The demo's top frame meets the mullion at joint 27 (T-cleat holes, marking and glass support on the top
// frame) and the mullion meets it back at joint 28 (its notches).
void EraseJointsBack(nlohmann::json& project)
{
    for (nlohmann::json& joint : project["connections"]) {
        if (joint["id"] == 27 || joint["id"] == 28)
            joint.erase("partner");
    }
}

} // namespace

TEST(JointPartnerCommandTest, WorkingsThatReadNoJointBackMachineWithoutIt)
{
    CExampleProjectRun demo("demo", "DemoProject.json", "HostData.json");
    ASSERT_EQ(demo.Job().iExit, 0);
    // The top frame's head line, by its optimisation number 103 and article.
    const std::vector<std::string> vctTopFrame = demo.MacroLinesOf("0103P470010");
    ASSERT_FALSE(vctTopFrame.empty());

    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    EraseJointsBack(run.Project());
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    // Holes, marking and glass support of joint 27 stand as in the demo's own job.
    EXPECT_EQ(JoinedLines(run.MacroLinesOf("0103P470010")), JoinedLines(vctTopFrame));
    const std::string strWorkings = JoinedLines(SummaryWorkingLines(job.strErr));
    for (const char* pszType : {"joint working 206 ", "joint working 207 ", "joint working 232 "})
        EXPECT_EQ(strWorkings.find(pszType), std::string::npos) << pszType << "\n" << strWorkings;
    // The mullion's notch at joint 28 reads the joint back, and says that it lacks it.
    EXPECT_NE(strWorkings.find("the joint 28 at 1380 mm names no partner joint on the joined profile"), std::string::npos)
        << strWorkings;

    const SHostRun check = run.Check();
    EXPECT_EQ(check.strErr.find("/connections/26/partner"), std::string::npos) << check.strErr;
    EXPECT_NE(check.strErr.find("/connections/27/partner (joint 28 meets work piece 3, joint working 200"), std::string::npos)
        << check.strErr;
}

// The glass support reads the joint back where it takes the joined profile's welt on its side (joint types 2
// and 4); at such a joint without its joint back it still says what it lacks.
TEST(JointPartnerCommandTest, GlassSupportAtAWeltJointStillNeedsTheJointBack)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    EraseJointsBack(run.Project());
    for (nlohmann::json& joint : run.Project()["connections"]) {
        if (joint["id"] == 27)
            joint["type"] = 2;
    }
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::string strWorkings = JoinedLines(SummaryWorkingLines(job.strErr));
    EXPECT_NE(strWorkings.find("joint working 232 "), std::string::npos) << strWorkings;
    EXPECT_NE(strWorkings.find("the joint 27 at 615 mm names no partner joint on the joined profile"), std::string::npos)
        << strWorkings;
    const SHostRun check = run.Check();
    EXPECT_NE(check.strErr.find("/connections/26/partner (joint 27 meets work piece 5, joint working 232"), std::string::npos)
        << check.strErr;
}

// The door leaf's hinge-side bar (piece 13) meets the sill at joint 22, where its door-vent notch (205) and
// its locking-bar notch (257, macro 257) work; neither reads the joint back, so without the partner links of
// joints 21 and 22 the bar is machined as in the demo's own job and `check` warns of neither joint.
TEST(JointPartnerCommandTest, TheDoorLeafsNotchesAreMadeWithoutTheJointBack)
{
    CExampleProjectRun demo("demo", "DemoProject.json", "HostData.json");
    ASSERT_EQ(demo.Job().iExit, 0);
    const std::vector<std::string> vctLeaf = demo.MacroLinesOf("0131P480020");
    ASSERT_FALSE(vctLeaf.empty());
    ASSERT_NE(JoinedLines(vctLeaf).find("257"), std::string::npos) << JoinedLines(vctLeaf);

    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    for (nlohmann::json& joint : run.Project()["connections"]) {
        if (joint["id"] == 21 || joint["id"] == 22)
            joint.erase("partner");
    }
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(JoinedLines(run.MacroLinesOf("0131P480020")), JoinedLines(vctLeaf));
    const std::string strWorkings = JoinedLines(SummaryWorkingLines(job.strErr));
    EXPECT_EQ(strWorkings.find("partner"), std::string::npos) << strWorkings;
    const SHostRun check = run.Check();
    EXPECT_EQ(check.strErr.find("/connections/20/partner"), std::string::npos) << check.strErr;
    EXPECT_EQ(check.strErr.find("/connections/21/partner"), std::string::npos) << check.strErr;
}

// The first facade's transoms name no T-cleat type of their own: their facade workings take it, and its
// number, from the joint back on the mullion. Without the partner links of its four joints the lower transom's
// side fixing holes (233) read the connector's type instead and find no row; the job's summary says the
// joint lacks its joint back, and `check --strict` refuses the project for it.
TEST(JointPartnerCommandTest, AFacadeJointWithoutItsJointBackIsTold)
{
    CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
    for (nlohmann::json& joint : run.Project()["connections"])
        joint.erase("partner");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::string strWorkings = JoinedLines(SummaryWorkingLines(job.strErr));
    EXPECT_NE(strWorkings.find("joint working 233 "), std::string::npos) << strWorkings;
    EXPECT_NE(strWorkings.find("names no partner joint on the joined profile"), std::string::npos) << strWorkings;
    EXPECT_NE(strWorkings.find("whose T-cleat type and number (\"tCleatType\", \"tCleatTypeNr\") the facade working takes where "
                               "the joint names none of its own"),
              std::string::npos)
        << strWorkings;

    const SHostRun check = run.Check(" --strict");
    EXPECT_NE(check.iExit, 0) << check.strErr;
    EXPECT_NE(check.strErr.find("names no joint back on it (\"partner\"), whose T-cleat type"), std::string::npos) << check.strErr;
    // The mullion's joints name their own T-cleat type: nothing there reads the joint back.
    EXPECT_EQ(check.strErr.find("/connections/0/partner"), std::string::npos) << check.strErr;
    EXPECT_EQ(check.strErr.find("/connections/2/partner"), std::string::npos) << check.strErr;
}

// A fire-rated frame built as a new user would: the first window's frame in system 68, a screw hole (203) on each
// jamb at a T-cleat joint on its face 4 against the mullion (welted on one long face only, so the joint
// back's side turns the screw), and one on the top frame at its mitre, whose rule row is missing. The right
// jamb's joint names no partner; the left jamb's names none either, and its connector's cleat data lack
// Distance2, which the screw is placed by before the joint back is read. Each cause is a line of its own
// with its own count and its own first bar.
TEST(JointPartnerCommandTest, AFireRatedFrameTellsEachCauseOfItsScrewHolesAtItsOwnBars)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    run.ChangeRules("INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint, "
                    "TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES (9001, 6, 'M1*10', '5', '5', 100, 'System', "
                    "'ProfileType', 'Dummy', 'ConnProfileType', 'AOL', 1, '68', 'TELVOR', '-1', 'Width<140', 203);",
                    "GeneralWorking");
    run.ChangeRules("INSERT INTO CleatsData (Article, Parameter, Value) VALUES ('TS-2', 'Distance1', '12.5');",
                    "GeneralWorking");
    run.HostData()["systems"].push_back({{"id", 68}, {"name", "Velmora BS 68"}, {"kind", 2}, {"welt", 0.0}});
    nlohmann::json& project = run.Project();
    // The frame's four bars; the mullion keeps its system and its fixing, so that the job has a bar to write.
    for (size_t i = 0; i < 4; ++i) {
        project["workPieces"][i]["systems"] = {{"base", 68}};
        project["workPieces"][i]["workings"] = nlohmann::json::array();
    }
    project["workPieces"][4]["rebates"] = nlohmann::json::array({{{"side", 4}, {"type", 3}, {"welt", 20.0}, {"weltDepth", 6.0}}});
    // The jambs (pieces 2 and 4) meet the mullion at 700 mm on their face 4, neither naming its joint back.
    for (const auto& [lID, lPiece] : {std::pair{13L, 2L}, std::pair{14L, 4L}}) {
        nlohmann::json joint = {{"id", lID},       {"piece", lPiece},      {"side", 4},          {"type", 6},
                                {"position", 700.0}, {"angle", 1.5707963267948966}, {"connectedPiece", 5}};
        if (lPiece == 4)
            joint["connectors"] = nlohmann::json::array({{{"article", "TS-2"}, {"type", 6}}});
        project["connections"].push_back(joint);
        project["workPieces"][static_cast<size_t>(lPiece - 1)]["workings"].push_back(
            {{"sort", 2}, {"type", 203}, {"side", 4}, {"connection", lID}});
    }
    project["workPieces"][2]["workings"].push_back({{"sort", 2}, {"type", 203}, {"side", 1}, {"connection", 4}});
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::vector<std::string> vctLines = SummaryWorkingLines(job.strErr);
    const std::string strWorkings = JoinedLines(vctLines);
    const std::string strHead = "1 x joint working 203 \"Schraubenbohrung\" ";
    EXPECT_EQ(LinesHolding(strWorkings, "joint working 203 "),
              (std::vector<std::string>{
                  strHead + "(on piece 2 \"Blendrahmen rechts\"); its own conditions did not take the bar: the joint 13 at "
                            "700 mm names no partner joint on the joined profile 470030 (\"partner\"), whose side turns the "
                            "screw's shift of a fire-rated system where the joined profile has a welt on one long face only",
                  strHead + "(on piece 3 \"Blendrahmen oben\"); no rule row for WorkID=203 AND JointID=2 AND Name1='System' "
                            "AND Wert1='68' AND Name2='ProfileType' AND Wert2='TELVOR' AND Name3='Dummy' AND Wert3='-1' AND "
                            "Name4='ConnProfileType' AND Wert4='Width<140'",
                  strHead + "(on piece 4 \"Blendrahmen links\"); its own conditions did not take the bar: the cleat data of "
                            "the connector TS-2 of the joint 14 at 700 mm have no Distance1 and Distance2, which place the "
                            "screw of a fire-rated system (\"Keine Verbinderdaten: TS-2\")"}))
        << job.strErr;
    // The message the job gives where it meets the data gap, in the system's words.
    EXPECT_NE(job.strErr.find("Keine Verbinderdaten: TS-2"), std::string::npos) << job.strErr;
}

// A varied facade: the first facade's transoms and two more like the lower one, all without their joints
// back, and one more in the system 111, which is of the family Facade alone. The side fixing holes (233)
// of the Korsa transoms take the connector's T-cleat type for want of the joint back's, which the facade
// file and the working refuse, and say so; the one in system 111 could never machine its bar, with or
// without the joint back: its line names the family that decides, and neither the joint back nor the
// facade file row its measures lacked on the way.
TEST(JointPartnerCommandTest, AFacadeWorkingThatNeverMachinesItsSystemNamesTheFamilyNotTheJointBack)
{
    CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
    run.HostData()["systems"].push_back({{"id", 111}, {"name", "Fassade 111"}, {"kind", 1}, {"families", {"Facade"}}, {"welt", 0.0}});
    nlohmann::json& project = run.Project();
    for (nlohmann::json& joint : project["connections"])
        joint.erase("partner");
    const nlohmann::json transom = project["workPieces"][1];
    for (const auto& [lPiece, lSystem] : {std::pair{4L, 41L}, std::pair{5L, 41L}, std::pair{6L, 111L}}) {
        nlohmann::json piece = transom;
        piece["id"] = lPiece;
        piece["profileName"] = "Riegel " + std::to_string(lPiece);
        piece["systems"] = lSystem == 41 ? transom["systems"] : nlohmann::json{{"base", lSystem}};
        piece["workings"] = nlohmann::json::array({{{"sort", 2}, {"type", 233}, {"side", 1}, {"connection", lPiece + 1}}});
        project["workPieces"].push_back(piece);
        nlohmann::json joint = project["connections"][1];
        joint["id"] = lPiece + 1;
        joint["piece"] = lPiece;
        project["connections"].push_back(joint);
    }
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::vector<std::string> vctLines = LinesHolding(JoinedLines(SummaryWorkingLines(job.strErr)), "joint working 233 ");
    ASSERT_EQ(vctLines.size(), 2u) << job.strErr;
    EXPECT_NE(vctLines[0].find("3 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\" (first on piece 2 \"Riegel "
                               "unten\"); the facade file has no row for article 322150 (the joint names no T-cleat type "
                               "number); its own conditions did not take the bar: the joint's T-cleat type 82 takes no fixing "
                               "holes from the side"),
              std::string::npos)
        << vctLines[0];
    EXPECT_NE(vctLines[0].find("names no partner joint on the joined profile 322150 (\"partner\"), whose T-cleat type and number"),
              std::string::npos)
        << vctLines[0];
    EXPECT_EQ(vctLines[1], "1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\" (on piece 6 \"Riegel 6\"); its own "
                           "conditions did not take the bar: the system 111 is not of the family Korsa50Plus or Korsa60Plus");

    // Where only that transom's joint lacks its joint back, the job file is what it is with one: `check`
    // warns of nothing there, and `--strict` takes the project.
    CExampleProjectRun alone("examples", "FirstFacade.json", "FirstFacadeHostData.json");
    alone.HostData() = run.HostData();
    alone.Project()["workPieces"].push_back(project["workPieces"][5]);
    alone.Project()["connections"].push_back(project["connections"][6]);
    const SHostRun check = alone.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_EQ(check.strErr.find("names no joint back"), std::string::npos) << check.strErr;
    // A Korsa transom's joint without it is refused, as the job finds no row for it.
    alone.Project()["connections"][1].erase("partner");
    alone.Project()["connections"][0].erase("partner");
    EXPECT_NE(alone.Check(" --strict").iExit, 0);
}
