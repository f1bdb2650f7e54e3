// The examples beside the first window are what the README promises: a door leaf that machines its
// hinges at their own install distances and its lock at the handle height, and a facade bay whose
// T-cleat joints give their holes, each on the bundled rules and sound to a strict check.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool HasMacroLine(const std::vector<std::string>& vctLines, const std::string& strLine)
{
    return std::find(vctLines.begin(), vctLines.end(), strLine) != vctLines.end();
}

} // namespace

TEST(ElementExamplesTest, TheDoorMachinesItsHingesAtTheirInstallDistancesAndItsLockAtTheHandleHeight)
{
    CExampleProjectRun run("examples", "FirstDoor.json", "FirstDoorHostData.json");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("Job summary: 2 bar(s) considered, 2 written, 0 left out."), std::string::npos) << job.strErr;
    EXPECT_EQ(job.strErr.find("Workings that made no machining macro"), std::string::npos) << job.strErr;

    // Each hinge at the install distance of its own working: its drilling and its seat.
    const std::vector<std::string> vctHinges = run.MacroLinesOf("Bandseite");
    EXPECT_EQ(vctHinges, (std::vector<std::string>{"BS0005000103AROM02500M00012M00008", "BS0002050105AROM02500M00012M00040M00016M00005",
                                                   "BS0005000103AROM19500M00012M00008", "BS0002050105AROM19500M00012M00040M00016M00005"}));
    // The lock pocket at the handle height, the cylinder hole 92 mm below it.
    const std::vector<std::string> vctLock = run.MacroLinesOf("Schloss");
    EXPECT_EQ(vctLock, (std::vector<std::string>{"BS0005160104AROM10500M00230M00024M00030", "BS0001010103ALOM09580M00035M00017"}));

    // The lock's attributes join the measures of every door fitting of the leaf: an install distance
    // among them moves the hinges too.
    run.Project()["fields"][0]["locks"][0]["attributes"]["InstallDistance"] = 1050.0;
    std::filesystem::remove_all(run.Folder().Path() / "out");
    ASSERT_EQ(run.Job().iExit, 0);
    EXPECT_TRUE(HasMacroLine(run.MacroLinesOf("Bandseite"), "BS0005000103AROM10500M00012M00008"));
}

TEST(ElementExamplesTest, TheFacadeBayMachinesItsTCleatJoints)
{
    CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("Job summary: 3 bar(s) considered, 3 written, 0 left out."), std::string::npos) << job.strErr;
    EXPECT_EQ(job.strErr.find("Workings that made no machining macro"), std::string::npos) << job.strErr;

    // The mullion, worked from both ends, drills each T-cleat joint from the top and the side and
    // marks its gasket punch, at the joint's position (3000 and 5000 mm).
    const std::vector<std::string> vctMullion = run.MacroLinesOf("Pfosten");
    for (const char* pszLine : {"BS0006400102ELOM50000M00080", "BS0001000103ELOM50000M00250M00600", "BS0007120101ELOM50000",
                                "BS0006400102AROM30000M00080", "BS0001000103AROM30000M00250M00600", "BS0007120101AROM30000"})
        EXPECT_TRUE(HasMacroLine(vctMullion, pszLine)) << pszLine;
    // Each transom drills and marks its end, mills its long hole and its free butt working; the lower
    // one also drills its side fixing holes.
    const std::vector<std::string> vctTransoms = run.MacroLinesOf("Riegel");
    EXPECT_EQ(std::count(vctTransoms.begin(), vctTransoms.end(), "BS0006400102EROM00000M00080"), 2);
    EXPECT_EQ(std::count(vctTransoms.begin(), vctTransoms.end(), "BS0000220103EROM00105M00300M00090"), 2);
    EXPECT_EQ(std::count(vctTransoms.begin(), vctTransoms.end(), "BS0007700102EROM00020M00040"), 2);
    EXPECT_TRUE(HasMacroLine(vctTransoms, "BS0000550102EROM00125M00245"));
}
