// The door-closer example does what the README promises on the bundled rules: the closer body on the
// leaf's top bar and its guide rail on the frame's top bar are each placed from the closer's basic
// distance and take their measure 2 from the other part, their main part, and a strict check calls the
// project sound.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <set>

TEST(DoorCloserExampleTest, EachPartOfTheTopDoorCloserTakesItsMeasureTwoFromItsMainPart)
{
    CExampleProjectRun run("examples", "FirstDoorCloser.json", "FirstDoorCloserHostData.json");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("Job summary: 4 bar(s) considered, 2 written, 2 left out."), std::string::npos) << job.strErr;
    EXPECT_EQ(job.strErr.find("Workings that made no machining macro"), std::string::npos) << job.strErr;

    // The guide rail: 14 mm from the frame's end joint (half its 28 mm chamber) plus the rule's 100 mm; measure
    // 2 is the body's use-case distance 600 less its main-part distance 150 less ten times the leaf's 8 mm
    // from the outer frame, plus ten times the frame rebate's 20 mm welt.
    EXPECT_EQ(run.MacroLinesOf("Oberrahmen"), (std::vector<std::string>{"BS0000220103ALOM01140M00570M04000"}));
    // The body: the rule's 200 mm less the leaf's 8 mm from the outer frame; measure 2 is the rail's 450 less
    // its 120 less 80, plus ten times the leaf rebate's 25 mm welt.
    EXPECT_EQ(run.MacroLinesOf("Oberfl"), (std::vector<std::string>{"BS0005000103ALOM01920M00500M00008"}));

    // Each part's measure 2 follows its main part's rule row: a longer welt of the frame's rebate moves only
    // the rail, and with WorkSide 3 (the rebate's own direction) the welt no longer counts.
    for (nlohmann::json& piece : run.Project()["workPieces"]) {
        if (piece["id"] == 1)
            piece["rebates"][0]["welt"] = 30.0;
    }
    std::filesystem::remove_all(run.Folder().Path() / "out");
    ASSERT_EQ(run.Job().iExit, 0);
    EXPECT_EQ(run.MacroLinesOf("Oberrahmen"), (std::vector<std::string>{"BS0000220103ALOM01140M00670M04000"}));
    EXPECT_EQ(run.MacroLinesOf("Oberfl"), (std::vector<std::string>{"BS0005000103ALOM01920M00500M00008"}));
    for (nlohmann::json& piece : run.Project()["workPieces"]) {
        if (piece["id"] == 1)
            piece["workings"][0]["info"] = {{"WorkSide", 3}};
    }
    std::filesystem::remove_all(run.Folder().Path() / "out");
    ASSERT_EQ(run.Job().iExit, 0);
    EXPECT_EQ(run.MacroLinesOf("Oberrahmen"), (std::vector<std::string>{"BS0000220103ALOM01140M00370M04000"}));

    // No bar carries the same machining line twice.
    for (const char* pszBar : {"Oberrahmen", "Oberfl"}) {
        const std::vector<std::string> vctLines = run.MacroLinesOf(pszBar);
        EXPECT_EQ(std::set<std::string>(vctLines.begin(), vctLines.end()).size(), vctLines.size()) << pszBar;
    }
}
