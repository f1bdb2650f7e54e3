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
