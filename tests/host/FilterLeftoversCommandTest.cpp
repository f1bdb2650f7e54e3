// A filter killed while its file took its name leaves the whole new file beside its target under a temporary
// name; the next run that writes there removes it and says so, as it does with a job's.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path DemoJobToFilter() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz"; }

std::vector<std::string> DemoFilterArguments(const fs::path& pathSettings, const fs::path& pathSource, const fs::path& pathTarget)
{
    return {"filter", "--filter", "1", "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string(), "--settings", pathSettings.string(),
            pathSource.string(), pathTarget.string()};
}

// The names in folder that are temporary names of a run.
std::set<std::string> TemporaryNames(const fs::path& folder)
{
    std::set<std::string> setNames;
    for (const std::string& strName : FolderEntryNames(folder)) {
        if (strName.find(".tmp-") != std::string::npos)
            setNames.insert(strName);
    }
    return setNames;
}

} // namespace

TEST(FilterLeftoversCommandTest, AFilterKilledAtItsRenameLeavesNothingForGood)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszTarget; // in the output folder
        bool bNextIsJob;       // else the same filter again
    };
    const SCase aCases[] = {
        {"a new target, filtered again", "Gefiltert.pbz", false},
        {"a job file of the folder, a job after it", "Job00001.pbz", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        const fs::path pathTarget = pathOut / c.pszTarget;
        const SHostProgramRun killed =
            RunHostProgram(DemoFilterArguments(pathSettings, DemoJobToFilter(), pathTarget), folder.Path(),
                           ShimEnvironment({.strCall = "rename,renameat,renameat2", .strPath = "*/out/" + std::string(c.pszTarget) + ".tmp-*",
                                            .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_EQ(TemporaryNames(pathOut).size(), 1u);

        const SHostProgramRun next = c.bNextIsJob ? RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path())
                                                  : RunHostProgram(DemoFilterArguments(pathSettings, DemoJobToFilter(), pathTarget), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(TemporaryNames(pathOut), std::set<std::string>());
        EXPECT_NE(next.strErr.find("unfinished files of runs that ended were removed from " + pathOut.string() + ", for " + c.pszTarget +
                                   "; none of them had taken its name"),
                  std::string::npos)
            << next.strErr;
    }
}
