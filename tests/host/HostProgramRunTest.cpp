// The runs of the tarmex program that the tests start: a run that hangs is killed whole at its bound and
// fails the test that started it, naming its command line.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether a process other than a zombie runs with text in its command line.
bool AnyProcessRunsWithNow(const std::string& strText)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string strName = entry.path().filename().string();
        if (strName.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string strCommand(std::istreambuf_iterator<char>(in), {});
        if (strCommand.find(strText) == std::string::npos)
            continue;
        // The state follows the command's name in parentheses, which may itself hold one.
        std::ifstream stat(entry.path() / "stat");
        const std::string strStat(std::istreambuf_iterator<char>(stat), {});
        const size_t nClose = strStat.rfind(')');
        if (nClose != std::string::npos && nClose + 2 < strStat.size() && strStat[nClose + 2] == 'Z')
            continue;
        return true;
    }
    return false;
}

// Whether such a process still runs two seconds on: a process killed with SIGKILL while its parent is
// reaped may take a moment to be torn down on a loaded machine, but it never runs on.
bool AnyProcessRunsWith(const std::string& strText)
{
    for (int i = 0; i < 200; ++i) {
        if (!AnyProcessRunsWithNow(strText))
            return false;
        ::usleep(10000);
    }
    return true;
}

} // namespace

TEST(HostProgramRunTest, ARunPastItsBoundIsKilledWithWhatItStartedAndFailsTheTestNamingIt)
{
    CTemporaryFolder folder;
    const fs::path pathStands = folder.Path() / "stands";
    // The project's path, unique to this test, tells the program among the machine's processes.
    const fs::path pathProject = folder.Write("DemoProject.json", std::string("{}"));
    // The bound counts from the stop, however long the program takes to get there.
    const CRunBoundScope bound(2, pathStands);
    SHostProgramRun run;
    // The check waits at its first look at the project for a file that never comes.
    EXPECT_NONFATAL_FAILURE(run = RunHostProgram({"check", pathProject.string()}, folder.Path(),
                                                 ShimEnvironment({.strCall = "open,openat", .strPath = "*DemoProject.json",
                                                                  .strAction = "wait:" + (folder.Path() / "never").string(),
                                                                  .strMark = pathStands.string()})),
                            "tarmex check " + pathProject.string() + ": still running 2 s after " + pathStands.string() + " stood; killed");
    EXPECT_TRUE(fs::exists(pathStands)) << "the run never reached its stop: " << run.strErr;
    EXPECT_TRUE(run.bOverran);
    EXPECT_EQ(run.iExit, -1);
    EXPECT_FALSE(AnyProcessRunsWith(pathProject.string())) << "the program outlived its run";
}
