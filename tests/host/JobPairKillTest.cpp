// A job pair (job file and side file) under a kill between its two renames, and runs of another
// process-number space (a container carrying the host's name) sharing the job folder: the final names
// always hold one run's pair once the next run has tidied, and no run takes another's files in flight.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path PairDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::set<std::string> PairEntriesOf(const fs::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (fs::directory_iterator it(pathFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        setNames.insert(it->path().filename().string());
    return setNames;
}

std::vector<std::string> PairJobArguments(const fs::path& pathOut, const fs::path& pathSettings)
{
    return {"job", PairDemoProject().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

// Every job file of the folder has its side file and the other way round, whole (the job file ends
// with its end bytes), and nothing else lies there; answers the job names.
std::set<std::string> WholePairsOf(const fs::path& pathOut)
{
    std::set<std::string> setJobs;
    for (const std::string& strName : PairEntriesOf(pathOut)) {
        const fs::path path = pathOut / strName;
        const std::string strStem = path.stem().string();
        if (path.extension() == ".pbz") {
            EXPECT_TRUE(fs::exists(pathOut / (strStem + ".cmp"))) << strName;
            const std::string strBytes = ReadBytes(path);
            EXPECT_EQ(strBytes.substr(strBytes.size() < 4 ? 0 : strBytes.size() - 4), std::string("\x1a\r\n\0", 4)) << strName;
            setJobs.insert(strStem);
        } else if (path.extension() == ".cmp") {
            EXPECT_TRUE(fs::exists(pathOut / (strStem + ".pbz"))) << strName;
        } else {
            ADD_FAILURE() << "left over: " << strName;
        }
    }
    return setJobs;
}

} // namespace

// A run killed after the first of its pair took its name leaves a side file of its own beside the old
// job file. The next run in that folder (here a numbered job) puts the old pair back before its own
// work: the named pair is byte for byte the old one, a numbered pair that was not whole is gone, and no
// temporary file or journal of the killed run stays.
TEST(JobPairKillTest, APairKilledBetweenItsRenamesIsTheOldPairAfterTheNextRun)
{
    struct SCase
    {
        const char* pszCase;
        nlohmann::json addin;
        std::string strOldSide; // empty: no old pair
        std::string strOldJob;
    };
    const SCase aCases[] = {
        {"named after job and item, replacing its namesakes", {{"JobNameObjectItem", 1}}, "old side", std::string("old job\x1a\r\n\0", 11)},
        {"numbered", nlohmann::json::object(), "", ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        if (!c.strOldSide.empty()) {
            std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << c.strOldSide;
            std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << c.strOldJob;
        }
        const fs::path pathSettings = folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", c.addin}}}});
        const SHostProgramRun killed =
            RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), {"TARMEX_TEST_BETWEEN_RENAMES=kill"});
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        const std::set<std::string> setJobs = WholePairsOf(pathOut);
        if (!c.strOldSide.empty()) {
            EXPECT_EQ(setJobs, (std::set<std::string>{"4711-3", "Job00001"}));
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), c.strOldSide);
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), c.strOldJob);
        } else {
            EXPECT_EQ(setJobs.size(), 1u);
        }
    }
}

namespace {

// A shell command started in the background, its output in files of the folder.
class CBackgroundShell
{
public:
    CBackgroundShell(const std::string& strCommand, const fs::path& folder) : m_folder(folder)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fdIn = ::open("/dev/null", O_RDONLY);
            const int fdOut = ::open((folder / "shell-stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int fdErr = ::open((folder / "shell-stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 || ::dup2(fdErr, 2) < 0)
                ::_exit(127);
            ::execl("/bin/sh", "sh", "-c", strCommand.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~CBackgroundShell() { Wait(); }
    CBackgroundShell(const CBackgroundShell&) = delete;
    CBackgroundShell& operator=(const CBackgroundShell&) = delete;

    // The exit code; -1 when it did not end normally.
    int Wait()
    {
        if (m_pid > 0) {
            int iStatus = 0;
            if (::waitpid(m_pid, &iStatus, 0) == m_pid && WIFEXITED(iStatus))
                m_iExit = WEXITSTATUS(iStatus);
            m_pid = -1;
        }
        return m_iExit;
    }
    std::string Err() const { return ReadBytes(m_folder / "shell-stderr.txt"); }

private:
    fs::path m_folder;
    pid_t m_pid = -1;
    int m_iExit = -1;
};

} // namespace

// A job in another process-number space (a container that carries the host's name) waits with its pair
// complete under temporary names, under a process number that no process of the host has. A job of the
// host in the same folder meanwhile leaves those files alone: the container's job then puts its pair in
// place, and both jobs end with whole pairs.
TEST(JobPairKillTest, AJobOfAnotherProcessNumberSpaceKeepsItsFilesInFlight)
{
    if (std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "this system gives the test no process-number space of its own";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathGo = folder.Path() / "go";
    // The container's job takes a number that has no process on the host.
    const pid_t pidFree = EndedProcess();
    const std::string strInner = "echo " + std::to_string(pidFree - 1) + " >/proc/sys/kernel/ns_last_pid || exit 99; " +
                                 "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") +
                                 " TARMEX_TEST_BETWEEN_RENAMES=" + Quoted(pathGo) + " " + Quoted(TARMEX_CLI_PATH) + " job " +
                                 Quoted(PairDemoProject()) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                 Quoted(folder.Write("container.json", std::string("{}"))) + "; exit $?";
    CBackgroundShell container("exec unshare --pid --fork --mount-proc sh -c " + Quoted(strInner), folder.Path());

    // Its pair is complete under temporary names once both are there and it waits.
    const std::string strMark = "-" + std::to_string(pidFree) + "-";
    auto inFlight = [&] {
        size_t nFiles = 0;
        for (const std::string& strName : PairEntriesOf(pathOut))
            nFiles += strName.find(".tmp-") != std::string::npos && strName.find(strMark) != std::string::npos ? 1 : 0;
        return nFiles;
    };
    for (int i = 0; i < 3000 && inFlight() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(inFlight(), 2u) << container.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the job file closed and synced

    const SHostProgramRun host = RunHostProgram(PairJobArguments(pathOut, folder.Write("host.json", std::string("{}"))), folder.Path());
    EXPECT_EQ(host.iExit, 0) << host.strErr;
    std::ofstream(pathGo) << "go";
    EXPECT_EQ(container.Wait(), 0) << container.Err();
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001", "Job00002"}));
}
