// A job whose filter run or length split reads back a job file that another program on the share changed
// meanwhile: what the final job file holds of the bars the job wrote cannot be told bar by bar, and neither can
// what a side file may list, so none goes with it. Never a side file that lists a bar the job file does not hold.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobFileChangedWhileRead {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The head line of the demo's group 0102 (two bars of article 470010, "W002"), which its side file lists.
constexpr const char* s_pszGroupHead = "S4711  3    0102P470010";

// The job file without the bar whose head line begins with strHead: from that line to the next head line or the
// end mark. Empty where no such bar stands.
std::string WithoutBar(const std::string& strJob, const std::string& strHead)
{
    const size_t nFrom = strJob.find("\r\n" + strHead);
    if (nFrom == std::string::npos)
        return std::string();
    size_t nTo = strJob.find("\r\nS", nFrom + 2);
    if (nTo == std::string::npos)
        nTo = strJob.find("\r\n\x1a", nFrom + 2);
    return nTo == std::string::npos ? std::string() : strJob.substr(0, nFrom) + strJob.substr(nTo);
}

} // namespace JobFileChangedWhileRead

// The job file a step reads back is changed by another program as the step opens it (the fault shim holds the run
// there, proven by its mark): the listed group 0102 is gone from it. The job file is published without a side
// file, the run says why, and the summary says that what the job file holds cannot be told. Whether the filter run
// reads the job's own file, the length split reads it, or the length split reads the filter run's file.
TEST(JobFileChangedWhileReadCommandTest, NoSideFileGoesWithAJobFileWhoseContentCannotBeTold)
{
    using namespace JobFileChangedWhileRead;
    struct SCase
    {
        const char* pszCase;
        bool bFilter;
        bool bSplit;
        const char* pszReadBack; // the file the step reads: the job's own in the temporary folder, or the filter's
        long lNth;               // its open that reads it back
    };
    const SCase aCases[] = {
        {"the filter run reads the job's file", true, false, "*/install/Temp/TarmexTemp.pbz.tmp-*", 2},
        {"the length split reads the job's file", false, true, "*/install/Temp/TarmexTemp.pbz.tmp-*", 2},
        {"the length split reads the filter run's file", true, true, "*/out/4711-3.pbz.tmp-*", 2},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        const fs::path pathFolder = run.Folder().Path();
        const fs::path pathOut = pathFolder / "out";
        nlohmann::json& addin = run.Settings()["Company"]["PbzAddin"];
        addin["JobNameObjectItem"] = 1;
        addin["InstallDirectory"] = (pathFolder / "install").string();
        if (c.bFilter) {
            addin["Filterstatus"] = 1;
            addin["Filtername"] = "1";
        }
        if (!c.bSplit)
            run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        fs::create_directories(pathFolder / "install" / "Temp");
        // The same job unhindered: its side file lists the group.
        ASSERT_EQ(run.Job("yes").iExit, 0);
        ASSERT_NE(Bytes(pathOut / "4711-3.cmp").find("Blendrahmen rechts 102"), std::string::npos);
        ASSERT_NE(Bytes(pathOut / "4711-3.pbz").find(s_pszGroupHead), std::string::npos);
        fs::remove_all(pathOut);

        const fs::path pathStopped = pathFolder / "stopped";
        const fs::path pathGo = pathFolder / "go";
        const std::vector<std::string> vctArguments = {
            "job", (pathFolder / "DemoProject.json").string(), "--out", pathOut.string(), "--answer", "yes",
            "--settings", (pathFolder / "settings.json").string()};
        SHostProgramRun job;
        std::atomic<bool> bEnded = false;
        std::thread runner([&] {
            job = RunHostProgram(vctArguments, pathFolder,
                                 ShimEnvironment({.strCall = "open", .strPath = c.pszReadBack, .strAction = "wait:" + pathGo.string(),
                                                  .lNth = c.lNth, .strMark = pathStopped.string()}));
            bEnded = true;
        });
        // The run's own bound ends a run that never gets there.
        while (!fs::exists(pathStopped) && !bEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool bStopped = fs::exists(pathStopped);
        // Another program on the share takes the group out of the file the step is about to read.
        std::string strChanged;
        fs::path pathReadBack;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(c.bFilter && c.bSplit ? pathOut : pathFolder / "install" / "Temp")) {
            const std::string strName = entry.path().filename().string();
            if (strName.find(".pbz.tmp-") != std::string::npos && strName.find(".pair") == std::string::npos &&
                Bytes(entry.path()).find(s_pszGroupHead) != std::string::npos)
                pathReadBack = entry.path();
        }
        if (bStopped && !pathReadBack.empty()) {
            strChanged = WithoutBar(Bytes(pathReadBack), s_pszGroupHead);
            std::ofstream(pathReadBack, std::ios::binary | std::ios::trunc) << strChanged;
        }
        std::ofstream(pathGo) << "go";
        runner.join();
        ASSERT_TRUE(bStopped) << job.strErr;
        ASSERT_FALSE(strChanged.empty()) << "no file read back holds the group";

        // Whatever the run did, no side file lists a bar the job file does not hold: here the job file stands
        // without the group, and without a side file.
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"4711-3.pbz"});
        EXPECT_EQ(Bytes(pathOut / "4711-3.pbz").find(s_pszGroupHead), std::string::npos);
        EXPECT_NE(job.strErr.find("no side file goes with the job file " + (pathOut / "4711-3.pbz").string() +
                                  ": what it holds after the filter run or the length split cannot be told bar by bar"),
                  std::string::npos)
            << job.strErr;
        EXPECT_EQ(LinesHolding(job.strErr, "how many of the kept the job file holds cannot be told").size(), 1u) << job.strErr;
    }
}
