// The demo project's nail, adhesive and screw holes over the demo rules: every such working of the demo
// finds its rule row, and the bottom frame gets the macros the demo's rows and dimensions give.

#include "JointHolesFixture.h"

TEST(DemoJointHolesTest, TheBottomFrameGetsItsHoles)
{
    const SDemoJointRun run = RunDemoJointWorkings({201, 202, 203, 244});

    EXPECT_EQ(run.nWorkings, 34u);
    EXPECT_EQ(run.vctEmpty, std::vector<std::string>{});
    EXPECT_EQ(run.strTrace.find("not Working for"), std::string::npos);
    const std::string strBottomFrame = "Blendrahmen unten ";
    std::vector<std::string> vctBottomFrame;
    for (const std::string& strMacro : run.vctMacros) {
        if (strMacro.starts_with(strBottomFrame))
            vctBottomFrame.push_back(strMacro.substr(strBottomFrame.size()));
    }
    const std::vector<std::string> vctExpected = {
        "201 101:120,350,40 AOL", "202 100:120,120,60 AOL", "201 101:120,350,40 EOL", "202 100:120,120,60 EOL",
        "244 640:120,80 AOL",     "203 100:6150,250,55 AOL",
    };
    EXPECT_EQ(vctBottomFrame, vctExpected);
    EXPECT_EQ(run.nQuestions, 0u);
}
