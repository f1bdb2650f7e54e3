// A bar of length 0 is left out before its workings run: the job's summary counts it under a cause of its
// own, and no rule row or layout of it is blamed for measures no bar of 0 mm could hold; `check` says so.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ZeroLengthBarCommandTest, ABarOfLengthZeroIsLeftOutUnderItsOwnCause)
{
    struct SCase
    {
        size_t nPiece;              // its place in /workPieces
        const char* pszNumber;      // "piece 3"
        const char* pszProfileName; // its name
    };
    const SCase aCases[] = {
        {2, "piece 3", "Blendrahmen oben"}, // its joint workings would blame rule row 2101
        {4, "piece 5", "Pfosten"},          // its notches would lie off the bar
    };
    for (const SCase& c : aCases) {
        const std::string strName = std::string(c.pszNumber) + " \"" + c.pszProfileName + "\"";
        SCOPED_TRACE(strName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        run.Project()["workPieces"][c.nPiece]["length"] = 0;
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_NE(job.strErr.find("tarmex:   1 left out of length 0 (its workings were not run): " + strName),
                  std::string::npos)
            << job.strErr;
        // Nothing of the bar is told as a fault of its rows or as macros off it.
        for (const char* pszNot : {"0 mm long", "a fault of its rule rows", "its measure off the bar"})
            EXPECT_EQ(job.strErr.find(pszNot), std::string::npos) << pszNot << "\n" << job.strErr;
        EXPECT_TRUE(run.MacroLinesOf(c.pszProfileName).empty());

        const SHostRun check = run.Check();
        EXPECT_NE(check.strErr.find(strName + " at /workPieces/" + std::to_string(c.nPiece) +
                                    "/length (0 mm): a bar of length 0: the job leaves it out before its workings run"),
                  std::string::npos)
            << check.strErr;
    }
}
