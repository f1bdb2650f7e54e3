// The demo project's T-cleat holes and marking, glass support, profiled notch, cut-back and locking-bar
// notch over the demo rules: every such working finds its rule row and gives the macros the demo's rows
// and dimensions give.

#include "JointHolesFixture.h"

TEST(DemoJointWorkingsIIITest, TheMullionJointsAndTheDoorLeafCornerGetTheirMachinings)
{
    const SDemoJointRun run = RunDemoJointWorkings({204, 206, 207, 210, 212, 232, 243, 257});

    EXPECT_EQ(run.nWorkings, 6u);
    EXPECT_EQ(run.vctEmpty, std::vector<std::string>{});
    EXPECT_EQ(run.strTrace.find("not Working for"), std::string::npos);
    EXPECT_EQ(run.strTrace.find("connection incomplete"), std::string::npos);
    // The joint on the top frame's side 4 turns left and right; the mullion's top end turns start and end.
    const std::vector<std::string> vctExpected = {
        "Blendrahmen oben 207 100:5950,120,42 AOR",
        "Blendrahmen oben 207 100:6350,120,42 AOR",
        "Blendrahmen oben 206 712:6150 AOR",
        "Blendrahmen oben 232 701:6370,40,25,30 AOR",
        "Pfosten 210 857:0,720,170,30 EOL",
        "Pfosten 204 30:0,720,5,900 AOL",
        "Türflügel Bandseite 257 257:150,80,450 AOL",
    };
    EXPECT_EQ(run.vctMacros, vctExpected);
    EXPECT_EQ(run.nQuestions, 0u);
}
