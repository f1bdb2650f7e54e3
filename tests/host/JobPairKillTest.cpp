// A job pair (job file and side file) under a kill between its two renames, and runs of another
// process-number space (a container carrying the host's name) sharing the job folder: the final names
// always hold one run's pair once the next run has tidied, and no run takes another's files in flight.
// Files another user planted in a shared job folder are never followed. The kills and stops come from
// the fault shim preloaded into the program.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include "afx/AtomicFile.h"
#include "support/EndedProcess.h"
#include "support/Ext4Disk.h"
#include "support/MountNamespace.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The stop of a job between its pair's renames: the side file has taken its name, the job file is about
// to take its own.
SShimStop BetweenThePairsRenames()
{
    return SShimStop{.strCall = "renameat2", .strPath = "*.pbz", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""};
}

// The environment as the words before a shell command.
std::string ShellAssignments(const std::vector<std::string>& vctEnvironment)
{
    std::string strWords;
    for (const std::string& strVariable : vctEnvironment) {
        const size_t nEquals = strVariable.find('=');
        strWords += strVariable.substr(0, nEquals + 1) + Quoted(strVariable.substr(nEquals + 1)) + " ";
    }
    return strWords;
}

// Which file a name holds.
std::pair<dev_t, ino_t> IdentityOf(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return {0, 0};
    return {status.st_dev, status.st_ino};
}

bool CanMakeProcessNumberSpace() { return std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") == 0; }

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
            RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(BetweenThePairsRenames()));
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
    if (!CanMakeProcessNumberSpace())
        GTEST_SKIP() << "this system gives the test no process-number space of its own";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathGo = folder.Path() / "go";
    // The container's job stops once its job file is complete and synced under its temporary name, the
    // side file complete under its own, before it locks the folder for their renames.
    const fs::path pathStopped = folder.Path() / "stopped";
    const std::string strStop = ShellAssignments(ShimEnvironment(
        {.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "wait:" + pathGo.string(), .lNth = 1, .bAfter = true, .strMark = pathStopped.string()}));
    // The container's job takes a number that has no process on the host.
    const pid_t pidFree = EndedProcess();
    const std::string strInner = "echo " + std::to_string(pidFree - 1) + " >/proc/sys/kernel/ns_last_pid || exit 99; " +
                                 "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + strStop +
                                 Quoted(TARMEX_CLI_PATH) + " job " +
                                 Quoted(PairDemoProject()) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                 Quoted(folder.Write("container.json", std::string("{}"))) + "; exit $?";
    CBackgroundShell container("exec unshare --pid --fork --mount-proc sh -c " + Quoted(strInner), folder.Path());

    // Its pair is complete under temporary names once both are there and it waits.
    const std::string strMark = "-" + std::to_string(pidFree) + ".";
    auto inFlight = [&] {
        size_t nFiles = 0;
        for (const std::string& strName : FolderEntryNames(pathOut))
            nFiles += strName.find(".tmp-") != std::string::npos && strName.find(strMark) != std::string::npos ? 1 : 0;
        return nFiles;
    };
    for (int i = 0; i < 3000 && !fs::exists(pathStopped); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(inFlight(), 2u) << container.Err();

    const SHostProgramRun host = RunHostProgram(PairJobArguments(pathOut, folder.Write("host.json", std::string("{}"))), folder.Path());
    EXPECT_EQ(host.iExit, 0) << host.strErr;
    std::ofstream(pathGo) << "go";
    EXPECT_EQ(container.Wait(), 0) << container.Err();
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001", "Job00002"}));
}

namespace {

// Stops the container whose process-number space is nSpace (numbered as /proc/<process>/ns/pid is): its first
// process is killed, and every other with it. The space's number stays taken while the answer, a descriptor of
// the space, is open: the system gives a container started later another one. -1 where no process of it is found.
int StopContainerKeepingItsNumber(unsigned long long nSpace)
{
    int fdSpace = -1;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string strName = entry.path().filename().string();
        struct stat space = {};
        if (strName.find_first_not_of("0123456789") != std::string::npos || ::stat((entry.path() / "ns" / "pid").c_str(), &space) != 0 ||
            space.st_ino != nSpace)
            continue;
        if (fdSpace < 0)
            fdSpace = ::open((entry.path() / "ns" / "pid").c_str(), O_RDONLY | O_CLOEXEC);
        // Its first process: number 1 in its space, the last of its numbers.
        const std::string strStatus = ReadBytes(entry.path() / "status");
        const size_t nLine = strStatus.find("\nNSpid:");
        const std::string strNumbers = nLine == std::string::npos ? "" : strStatus.substr(nLine + 7, strStatus.find('\n', nLine + 1) - nLine - 7);
        if (strNumbers.substr(strNumbers.find_last_of(" \t") + 1) == "1")
            ::kill(std::stoi(strName), SIGKILL);
    }
    return fdSpace;
}

} // namespace

// A job in a container (a process-number space of its own, the host's name) killed before its files took their
// names, and the container stopped. A job in a container started again cannot see into the stopped one's space:
// whether that run still runs cannot be told there, so it names each file, with its age and what to do, and
// leaves it. A job on the host sees every space: the run's process is gone, so it removes the files and says so.
TEST(JobPairKillTest, AKilledJobOfAStoppedContainerIsNamedInAContainerAndRemovedOnTheHost)
{
    if (!CanMakeProcessNumberSpace())
        GTEST_SKIP() << "this system gives the test no process-number space of its own (unshare --pid needs the administrator)";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    auto containerCommand = [&](const std::vector<std::string>& vctEnvironment) {
        const std::string strInner = "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + ShellAssignments(vctEnvironment) +
                                     Quoted(TARMEX_CLI_PATH) + " job " + Quoted(PairDemoProject()) + " --out " + Quoted(pathOut) +
                                     " --answer no --settings " + Quoted(pathSettings) + "; exit $?";
        return "exec unshare --pid --fork --mount-proc sh -c " + Quoted(strInner);
    };
    // The container's job waits once its job file is written; then the container is stopped.
    const fs::path pathStands = folder.Path() / "stands";
    int fdSpace = -1;
    std::set<std::string> setLeft;
    {
        CBackgroundShell container(containerCommand(ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*",
                                                                     .strAction = "wait:" + (folder.Path() / "never").string(), .lNth = 1,
                                                                     .bAfter = true, .strMark = pathStands.string()})),
                                   folder.Path());
        for (int i = 0; i < 3000 && !fs::exists(pathStands); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        setLeft = FolderEntryNames(pathOut);
        ASSERT_FALSE(setLeft.empty()) << container.Err();
        const std::string& strFirst = *setLeft.begin();
        const size_t nAt = strFirst.find('@');
        ASSERT_NE(nAt, std::string::npos) << "not marked with its process-number space: " << strFirst;
        fdSpace = StopContainerKeepingItsNumber(std::stoull(strFirst.substr(nAt + 1)));
        ASSERT_GE(fdSpace, 0) << "no process of the container's space was found";
        container.Wait();
    }
    ASSERT_EQ(FolderEntryNames(pathOut), setLeft);
    auto containerJob = [&](const std::vector<std::string>& vctEnvironment) {
        CBackgroundShell container(containerCommand(vctEnvironment), folder.Path());
        const int iExit = container.Wait();
        return std::make_pair(iExit, container.Err());
    };

    const auto [iAgain, strAgain] = containerJob({});
    EXPECT_EQ(iAgain, 0) << strAgain;
    for (const std::string& strLeft : setLeft) {
        EXPECT_TRUE(fs::exists(pathOut / strLeft)) << strLeft;
        const std::string strHead = (pathOut / strLeft).string() + " is left alone: it was made by process ";
        const size_t nLine = strAgain.find(strHead);
        ASSERT_NE(nLine, std::string::npos) << strLeft << "\n" << strAgain;
        const std::string strLine = strAgain.substr(nLine, strAgain.find('\n', nLine) - nLine);
        EXPECT_NE(strLine.find("of another process-number space of this machine (a container's, space "), std::string::npos) << strLine;
        EXPECT_NE(strLine.find("that space cannot be seen from here, only from the machine's first space. A run on this machine outside "
                               "its containers removes it once that run has ended; or remove it yourself once no run of that container "
                               "writes into this folder"),
                  std::string::npos)
            << strLine;
        EXPECT_EQ(CountOf(strAgain, strHead), 1u) << strAgain;
    }

    const SHostProgramRun host = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
    EXPECT_EQ(host.iExit, 0) << host.strErr;
    for (const std::string& strLeft : setLeft)
        EXPECT_FALSE(fs::exists(pathOut / strLeft)) << strLeft;
    EXPECT_EQ(CountOf(host.strErr, "unfinished files of runs that ended were removed from " + pathOut.string()), 1u) << host.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00002", "Job00003"}));
    ::close(fdSpace);
}

// A run killed between its pair's renames leaves its journal; a run of another process-number space (a
// container, as well another machine) then writes a whole pair under the same names. The next job of the
// killed run's machine takes nothing of that newer pair back: both of its files stand as that run made
// them, and the killed run's leftovers are gone.
TEST(JobPairKillTest, ANewerPairWrittenAfterAKilledOneStands)
{
    if (!CanMakeProcessNumberSpace())
        GTEST_SKIP() << "this system gives the test no process-number space of its own";
    struct SCase
    {
        const char* pszCase;
        bool bOldPair;
    };
    const SCase aCases[] = {{"the names were free", false}, {"the killed run replaced an old pair", true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        if (c.bOldPair) {
            std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
            std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << std::string("old job\x1a\r\n\0", 11);
        }
        const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
        const SHostProgramRun killed = RunHostProgram(PairJobArguments(pathOut, pathNamed), folder.Path(), ShimEnvironment(BetweenThePairsRenames()));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        const std::set<std::string> setLeft = FolderEntryNames(pathOut);
        ASSERT_TRUE(std::any_of(setLeft.begin(), setLeft.end(), [](const std::string& strName) { return strName.ends_with(".pair"); }))
            << "the killed run left no journal";

        const std::string strInner = "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + Quoted(TARMEX_CLI_PATH) + " job " +
                                     Quoted(PairDemoProject()) + " --out " + Quoted(pathOut) + " --answer no --settings " +
                                     Quoted(pathNamed) + "; exit $?";
        CBackgroundShell container("exec unshare --pid --fork --mount-proc sh -c " + Quoted(strInner), folder.Path());
        ASSERT_EQ(container.Wait(), 0) << container.Err();
        const auto newerSide = IdentityOf(pathOut / "4711-3.cmp");
        const auto newerJob = IdentityOf(pathOut / "4711-3.pbz");
        const std::string strNewerSide = ReadBytes(pathOut / "4711-3.cmp");
        const std::string strNewerJob = ReadBytes(pathOut / "4711-3.pbz");

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"4711-3", "Job00001"}));
        EXPECT_EQ(IdentityOf(pathOut / "4711-3.cmp"), newerSide);
        EXPECT_EQ(IdentityOf(pathOut / "4711-3.pbz"), newerJob);
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), strNewerSide);
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), strNewerJob);
    }
}

// In a job folder that every user may write into (mode 1777), another user plants what a killed run of
// ours would leave: a journal that names our job files (with the very identities they have), the other
// file its roll-back would rename over our side file, a temporary name of ours, a link under such a
// name, and a link in place of the folder's lock file. The administrator's next job follows none of it: our files stay as they were, the planted files
// stay, and each that it would have touched is named once on stderr.
TEST(JobPairKillTest, FilesPlantedByAnotherUserInASharedJobFolderAreLeftAndNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant files as another user";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    fs::permissions(pathOut, fs::perms::all | fs::perms::sticky_bit);
    const std::map<std::string, std::string> mapOurs = {{"Job00001.pbz", std::string("our job\x1a\r\n\0", 11)},
                                                        {"Job00001.cmp", "our side"},
                                                        {"4711-3.pbz", std::string("our named job\x1a\r\n\0", 17)},
                                                        {"4711-3.cmp", "our named side"}};
    std::map<std::string, std::pair<dev_t, ino_t>> mapIdentities;
    for (const auto& [strName, strBytes] : mapOurs) {
        std::ofstream(pathOut / strName, std::ios::binary) << strBytes;
        mapIdentities[strName] = IdentityOf(pathOut / strName);
    }
    auto identityText = [](const std::pair<dev_t, ino_t>& identity) {
        return std::to_string(identity.first) + ":" + std::to_string(identity.second);
    };
    // Names as a killed run of this machine would have made them.
    const std::string strRunMark = CAtomicFile::RunMark();
    const std::string strMachine = strRunMark.substr(0, strRunMark.rfind('-'));
    const std::string strRun = strMachine + "-" + EndedRunProcess();
    const std::string strOtherRun = strMachine + "-" + EndedRunProcess();
    const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
    const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000b";
    const std::string strStagedJob = "Job00001.pbz.tmp-" + strRun + "-00000000000c";
    const std::string strAsideJob = "Job00001.pbz.tmp-" + strRun + "-00000000000d";
    const std::string strJournal = strStagedSide + ".pair";
    const std::string strPlantedTemporary = "Job00001.cmp.tmp-" + strOtherRun + "-00000000000e";
    const std::string strPlantedLink = "4711-3.pbz.tmp-" + strOtherRun + "-00000000000f";
    std::ofstream(pathOut / strAsideSide, std::ios::binary) << "planted side";
    std::ofstream(pathOut / strPlantedTemporary, std::ios::binary) << "planted";
    fs::create_symlink(pathOut / "Job00001.cmp", pathOut / strPlantedLink);
    // The folder's lock file, planted as a link: not followed, and no reason to refuse the job.
    const std::string strPlantedLock = ".tarmex-lock";
    fs::create_symlink(pathOut / "Job00001.cmp", pathOut / strPlantedLock);
    // Both files "moved", both names still holding "the run's" files: a trusted journal would remove our
    // numbered job file and put the planted file in place of our named side file.
    std::ofstream(pathOut / strJournal, std::ios::binary)
        << "tarmex file set 2\n"
        << "r\t" << strStagedSide << "\t4711-3.cmp\t" << strAsideSide << "\t" << identityText(mapIdentities["4711-3.cmp"]) << "\n"
        << "f\t" << strStagedJob << "\tJob00001.pbz\t" << strAsideJob << "\t" << identityText(mapIdentities["Job00001.pbz"]) << "\n"
        << "end\n";
    const std::vector<std::string> vctPlanted = {strJournal, strAsideSide, strPlantedTemporary, strPlantedLink, strPlantedLock};
    for (const std::string& strName : vctPlanted)
        ASSERT_EQ(::lchown((pathOut / strName).c_str(), s_idNobodyUser, s_idNobodyUser), 0) << strName;

    const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    for (const auto& [strName, strBytes] : mapOurs) {
        EXPECT_EQ(ReadBytes(pathOut / strName), strBytes) << strName;
        EXPECT_EQ(IdentityOf(pathOut / strName), mapIdentities[strName]) << strName;
    }
    for (const std::string& strName : vctPlanted)
        EXPECT_TRUE(fs::exists(fs::symlink_status(pathOut / strName))) << strName;
    EXPECT_TRUE(fs::exists(pathOut / "Job00002.pbz") && fs::exists(pathOut / "Job00002.cmp")) << run.strErr;
    auto timesNamed = [&](const std::string& strName) {
        size_t nTimes = 0;
        for (size_t nAt = run.strErr.find((pathOut / strName).string() + " is left alone"); nAt != std::string::npos;
             nAt = run.strErr.find((pathOut / strName).string() + " is left alone", nAt + 1))
            ++nTimes;
        return nTimes;
    };
    EXPECT_EQ(timesNamed(strJournal), 1u) << run.strErr;
    EXPECT_EQ(timesNamed(strPlantedTemporary), 1u) << run.strErr;
    EXPECT_EQ(timesNamed(strPlantedLink), 1u) << run.strErr;
    EXPECT_EQ(timesNamed(strPlantedLock), 1u) << run.strErr;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(pathOut / strPlantedLock)));
}

// The program reads no test switch: the variables with which it once killed or stopped itself mean
// nothing to a run that inherits them, and the program holds no such name at all.
TEST(JobPairKillTest, TheFormerTestSwitchesAreIgnored)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const SHostProgramRun run =
        RunHostProgram(PairJobArguments(pathOut, folder.Write("settings.json", std::string("{}"))), folder.Path(),
                       {"TARMEX_TEST_BETWEEN_RENAMES=kill", "TARMEX_TEST_PAUSE_AFTER_ANALYSIS_MS=600000"});
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001"}));
    EXPECT_EQ(ReadBytes(TARMEX_CLI_PATH).find("TARMEX_TEST_"), std::string::npos);
}

// What a killed pair's journal names is found by what the files hold and when they were written, never
// by where they lie. After a run killed between its pair's renames:
//  - a newer pair takes the names, its side file in the very inode of the killed run's (as the file
//    system gives a freed inode number to the next new file): the next job leaves the newer pair as it is,
//    and no old side file of the killed run comes back beside the newer job file;
//  - the killed run's new side file is taken away (by hand, or by a machine's pick-up): the next job puts
//    the old side file back beside the old job file, never deleting it;
//  - the job folder is mounted anew, with another device number and other inode numbers (here: copied with
//    its files' times and links to another file system): the next job puts the old pair back, and no mixed
//    pair stays.
TEST(JobPairKillTest, AKilledPairIsTakenBackByWhatItsFilesHoldNotWhereTheyLie)
{
    enum class ESince
    {
        eNewerPairInTheSameInode,
        eNewSideFileTakenAway,
        eFolderMountedAnew,
    };
    struct SCase
    {
        const char* pszCase;
        ESince eSince;
        std::string strSide; // 4711-3.cmp and 4711-3.pbz after the next job
        std::string strJob;
    };
    const std::string strOldJob("old job\x1a\r\n\0", 11);
    const std::string strNewerJob("newer job\x1a\r\n\0", 13);
    const SCase aCases[] = {
        {"a newer pair, its side file in the killed run's inode", ESince::eNewerPairInTheSameInode, "newer side", strNewerJob},
        {"the killed run's new side file taken away", ESince::eNewSideFileTakenAway, "old side", strOldJob},
        {"the folder mounted anew", ESince::eFolderMountedAnew, "old side", strOldJob},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
        std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << strOldJob;
        const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
        const SHostProgramRun killed =
            RunHostProgram(PairJobArguments(pathOut, pathNamed), folder.Path(), ShimEnvironment(BetweenThePairsRenames()));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_NE(ReadBytes(pathOut / "4711-3.cmp"), "old side") << "the killed run's side file did not take its name";
        // Later than the killed run's journal by more than the file system's clock step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fs::path pathMounted;
        switch (c.eSince) {
        case ESince::eNewerPairInTheSameInode: {
            const auto killedSide = IdentityOf(pathOut / "4711-3.cmp");
            std::ofstream(pathOut / "4711-3.cmp", std::ios::binary | std::ios::trunc) << "newer side";
            ASSERT_EQ(IdentityOf(pathOut / "4711-3.cmp"), killedSide);
            std::ofstream(pathOut / "newer.pbz", std::ios::binary) << strNewerJob;
            fs::rename(pathOut / "newer.pbz", pathOut / "4711-3.pbz");
            break;
        }
        case ESince::eNewSideFileTakenAway: fs::remove(pathOut / "4711-3.cmp"); break;
        case ESince::eFolderMountedAnew: {
            const fs::path pathBase = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : folder.Path();
            pathMounted = pathBase / ("tarmex-mounted-" + std::to_string(::getpid()));
            fs::remove_all(pathMounted);
            ASSERT_EQ(std::system(("cp -a " + Quoted(pathOut) + " " + Quoted(pathMounted)).c_str()), 0);
            EXPECT_NE(IdentityOf(pathMounted / "4711-3.cmp"), IdentityOf(pathOut / "4711-3.cmp"));
            pathOut = pathMounted;
            break;
        }
        }
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"4711-3", "Job00001"}));
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), c.strSide);
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), c.strJob);
        if (!pathMounted.empty())
            fs::remove_all(pathMounted);
    }
}

// A pair killed between its renames in a job folder whose disk is then mounted again with another device
// number: the next job puts the old pair back, whatever device and inode numbers its files have now; no
// mixed pair stays and the old side file is not deleted. The disk is mounted in a mount namespace of the
// test's own.
TEST(JobPairKillTest, AKilledPairIsTakenBackAfterItsDiskIsMountedAgain)
{
    CTemporaryFolder folder;
    const int iExit = RunInOwnMountNamespace([&] {
        CExt4Disk disk;
        const fs::path pathDisk = folder.Path() / "disk";
        fs::create_directories(pathDisk);
        if (!disk.Ready() || !disk.Mount(pathDisk))
            ScenarioLacks("this system lets the test make or mount no disk of its own (mkfs.ext4, a loop device)");
        const fs::path pathOut = pathDisk / "out";
        fs::create_directories(pathOut);
        const std::string strOldJob("old job\x1a\r\n\0", 11);
        std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
        std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << strOldJob;
        const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
        const SHostProgramRun killed = RunHostProgram(PairJobArguments(pathOut, pathNamed), folder.Path(), ShimEnvironment(BetweenThePairsRenames()));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_NE(ReadBytes(pathOut / "4711-3.cmp"), "old side") << "the killed run's side file did not take its name";
        const auto before = IdentityOf(pathOut / "4711-3.cmp");
        ASSERT_EQ(::umount2(pathDisk.c_str(), 0), 0);
        ASSERT_TRUE(disk.Mount(pathDisk));
        EXPECT_NE(IdentityOf(pathOut / "4711-3.cmp").first, before.first) << "the disk kept its device number";

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"4711-3", "Job00001"}));
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side");
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), strOldJob);
        ::umount2(pathDisk.c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}

namespace {

// Each kind of call by which a run changes the names of its pair: a rename, a link, a removal, the making of a name.
const char* const s_apszStepsOfThePair[] = {"renameat2", "rename", "link", "unlink", "create"};

// Runs fnRound for every step of a run among the files of its pair: the n-th call of each kind, n from 1, until a
// round answers that its run never reached that call (it makes no more of the kind). Answers how many rounds' runs
// reached their step.
size_t ForEachStepOfThePair(const std::function<bool(const char* pszCall, long lNth)>& fnRound)
{
    constexpr long lMostSteps = 64;
    size_t nReached = 0;
    for (const char* pszCall : s_apszStepsOfThePair) {
        for (long lNth = 1;; ++lNth) {
            SCOPED_TRACE(std::string(pszCall) + " " + std::to_string(lNth));
            if (!fnRound(pszCall, lNth))
                break;
            ++nReached;
            if (lNth == lMostSteps) {
                ADD_FAILURE() << "the run makes more than " << lMostSteps << " such calls among the files of its pair";
                break;
            }
        }
    }
    return nReached;
}

// The fault shim's stop at the n-th pszCall among the files pathPattern matches, doing strAction before the call
// and leaving the mark pathReached once there.
SShimStop StepOfThePair(const char* pszCall, long lNth, const fs::path& pathPattern, const std::string& strAction, const fs::path& pathReached)
{
    return SShimStop{.strCall = pszCall, .strPath = pathPattern.string(), .strAction = strAction, .lNth = lNth, .bAfter = false,
                     .strMark = pathReached.string()};
}

// The settings of a release ("Freigabe" 4): the job file goes to the installation's "ModelItems" folder,
// its side file to the output folder.
fs::path ReleaseSettings(const CTemporaryFolder& folder, const fs::path& pathInstall)
{
    return folder.Write("release.json", nlohmann::json{{"Company", {{"PbzAddin", {{"Freigabe", 4}, {"InstallDirectory", pathInstall.string()}}}}}});
}

} // namespace

// A release pair lies in two folders: its job file in the installation's "ModelItems" folder, its side
// file in the output folder, over an earlier pair of the same two names. A release that writes a side file
// replaces the earlier one; one that writes none (no group of identical bars) removes it as a file of its set.
// A run killed at the n-th rename, link, removal or making of a name of the pair leaves a journal in each
// folder it had begun to change; the next job of either folder (a numbered job into the output folder, or the
// release of another job into the same "ModelItems" and another output folder) puts the old pair back or
// leaves the new one standing: never a mixed pair, never the old job file without its side file, and neither a
// journal nor a temporary file stays in the folder it cleaned.
TEST(JobPairKillTest, AReleasePairInTwoFoldersIsOldOrNewAfterAKillAtAnyStep)
{
    // A project without a bar beyond the machine's length: a job split for its length writes its final job
    // file beside its side file.
    const fs::path pathPair = fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator" / "Pair.json";
    const fs::path pathHostData = PairDemoProject().parent_path() / "HostData.json";
    CTemporaryFolder shared;
    nlohmann::json other = nlohmann::json::parse(ReadBytes(pathPair));
    other["job"]["id"] = 4712;
    const fs::path pathOther = shared.Write("other.json", other);
    auto releaseArguments = [&](const fs::path& pathProject, const fs::path& pathOut, const fs::path& pathSettings) {
        std::vector<std::string> vctArguments = PairJobArguments(pathOut, pathSettings);
        vctArguments[1] = pathProject.string();
        vctArguments.insert(vctArguments.end(), {"--host-data", pathHostData.string()});
        return vctArguments;
    };
    struct SRoad
    {
        const char* pszCase;
        bool bSideFile; // the release groups identical bars and writes a side file
    };
    const SRoad aRoads[] = {
        {"a release with a side file", true},
        {"a release without a side file", false},
    };
    for (const SRoad& road : aRoads) {
        SCOPED_TRACE(road.pszCase);
        size_t nRound = 0;
        const size_t nKilled = ForEachStepOfThePair([&](const char* pszCall, long lNth) {
            CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
            if (!road.bSideFile)
                run.ChangeRules("UPDATE PbzSettings SET Repetition = 0;", "pbzuser1");
            const CTemporaryFolder& folder = run.Folder();
            const fs::path pathInstall = folder.Path() / "install";
            const fs::path pathItems = pathInstall / "ModelItems";
            const fs::path pathOut = folder.Path() / "out";
            fs::create_directories(pathItems);
            fs::create_directories(pathOut);
            std::ofstream(pathItems / "4711-3.pbz", std::ios::binary) << OldNamedJobBytes();
            std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
            const fs::path pathRelease = ReleaseSettings(folder, pathInstall);
            const fs::path pathReached = folder.Path() / "reached";
            const SHostProgramRun killed =
                RunHostProgram(releaseArguments(pathPair, pathOut, pathRelease), folder.Path(),
                               ShimEnvironment(StepOfThePair(pszCall, lNth, folder.Path() / "*/4711-3.*", "kill", pathReached)));
            if (!fs::exists(pathReached)) {
                EXPECT_EQ(killed.iExit, 0) << killed.strErr;
                EXPECT_EQ(fs::exists(pathOut / "4711-3.cmp"), road.bSideFile) << killed.strErr;
                return false;
            }
            EXPECT_EQ(killed.iExit, -1) << killed.strErr;

            // The next job of the one folder or of the other.
            const bool bOutputFolder = nRound++ % 2 == 0;
            const std::vector<std::string> vctNext = bOutputFolder ? PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}")))
                                                                   : releaseArguments(pathOther, folder.Path() / "other-out", pathRelease);
            const SHostProgramRun next = RunHostProgram(vctNext, folder.Path());
            EXPECT_EQ(next.iExit, 0) << next.strErr;
            const bool bSideStands = fs::exists(pathOut / "4711-3.cmp");
            const std::string strSide = ReadBytes(pathOut / "4711-3.cmp");
            const std::string strJob = ReadBytes(pathItems / "4711-3.pbz");
            const bool bOld = strSide == "old side" && strJob == OldNamedJobBytes();
            const bool bNewJob = strJob != OldNamedJobBytes() && strJob.ends_with(std::string("\x1a\r\n\0", 4));
            const bool bNew = bNewJob && (road.bSideFile ? strSide != "old side" && !strSide.empty() : !bSideStands);
            EXPECT_TRUE(bOld || bNew) << "a mixed pair: side " << (bSideStands ? std::to_string(strSide.size()) + " bytes" : "none") << ", job "
                                      << strJob.size() << " bytes\n"
                                      << next.strErr;
            for (const std::string& strName : FolderEntryNames(bOutputFolder ? pathOut : pathItems)) {
                EXPECT_FALSE(strName.ends_with(".pair")) << strName;
                EXPECT_EQ(strName.find(".tmp-"), std::string::npos) << strName;
            }
            return true;
        });
        EXPECT_GE(nKilled, 10u);
    }
}

// A run killed between its pair's renames, and then copies made of its files as users and machines make
// them: the final name replaced by a copy of its own (cp -p), the job folder copied without its links but
// with its times (cp -r --preserve=timestamps, as rsync -a without -H): a copy of the run's file is that
// run's file, and the next job puts the old pair back. The folder copied without its times as well (cp -r):
// its file cannot be told from another run's of the same bytes, and the next job leaves the set, names it
// and deletes nothing.
TEST(JobPairKillTest, ACopyOfAKilledRunsFileIsThatRunsFile)
{
    enum class ECopy
    {
        eFinalName,
        eFolderWithTimes,
        eFolderWithoutTimes,
    };
    struct SCase
    {
        const char* pszCase;
        ECopy eCopy;
        bool bLeft;
    };
    const SCase aCases[] = {
        {"the side file replaced by a copy of its own", ECopy::eFinalName, false},
        {"the folder copied without links", ECopy::eFolderWithTimes, false},
        {"the folder copied without links and times", ECopy::eFolderWithoutTimes, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        WriteOldNamedPair(pathOut);
        const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
        const SHostProgramRun killed = RunHostProgram(PairJobArguments(pathOut, pathNamed), folder.Path(), ShimEnvironment(BetweenThePairsRenames()));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        const std::string strNewSide = ReadBytes(pathOut / "4711-3.cmp");
        ASSERT_NE(strNewSide, "old side") << "the killed run's side file did not take its name";
        const fs::path pathCopied = folder.Path() / "copied";
        switch (c.eCopy) {
        case ECopy::eFinalName:
            ASSERT_EQ(std::system(("cp -p " + Quoted(pathOut / "4711-3.cmp") + " " + Quoted(folder.Path() / "copy") + " && mv " +
                                   Quoted(folder.Path() / "copy") + " " + Quoted(pathOut / "4711-3.cmp"))
                                      .c_str()),
                      0);
            break;
        case ECopy::eFolderWithTimes:
        case ECopy::eFolderWithoutTimes:
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(std::system(("cp -r " + std::string(c.eCopy == ECopy::eFolderWithTimes ? "--preserve=timestamps " : "") +
                                   Quoted(pathOut) + " " + Quoted(pathCopied))
                                      .c_str()),
                      0);
            pathOut = pathCopied;
            break;
        }
        const std::set<std::string> setBefore = FolderEntryNames(pathOut);
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        EXPECT_EQ(next.iExit, 0) << next.strErr;
        if (c.bLeft) {
            std::set<std::string> setAfter = FolderEntryNames(pathOut);
            setAfter.erase("Job00001.pbz");
            setAfter.erase("Job00001.cmp");
            EXPECT_EQ(setAfter, setBefore);
            EXPECT_NE(next.strErr.find(".pair is left alone: a file it names holds its run's bytes under another time"), std::string::npos)
                << next.strErr;
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), strNewSide);
        } else {
            EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"4711-3", "Job00001"}));
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "old side");
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), OldNamedJobBytes());
        }
    }
}

// An interrupt, a termination or a hang-up is told by what it met. Before the job's files are put in place,
// the lock before their renames included, it ends the run as it ends any program (the exit of a run ended by
// a signal, no pair). While the pair takes its names it is held off and said so at once, each signal, and a
// stderr whose reader is gone does not end the run there; once the pair stands it no longer ends the run as
// a failure: a script that trusts the exit code would make the order again. The run ends as a job that wrote
// its pair and says the interrupt came after the files stood; a second signal then ends it at once, with 0.
TEST(JobPairKillTest, AnInterruptAfterThePairStoodEndsTheRunAsAJobThatWroteIt)
{
    struct SCase
    {
        const char* pszCase;
        SShimStop stop;
        int iExit;
        std::vector<std::string> vctTold;
        bool bListed = true; // the files are named on stdout
    };
    const SCase aCases[] = {
        {"an interrupt between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: interrupt (SIGINT) held off: the job's files are being put in place; the run ends once they stand\n",
          "tarmex: the job's files now stand: the interrupt (SIGINT) held off came after they stood; they are kept, and the run ends "
          "as a job that wrote them\n"}},
        {"a termination between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: termination (SIGTERM) held off: the job's files are being put in place"}},
        {"a termination after the pair stood, as the settings take the job's record",
         {.strCall = "rename", .strPath = "*/settings.json", .strAction = "signal:TERM", .lNth = 2, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: termination (SIGTERM) came after the job's files stood: they are kept, and the run ends as a job that wrote them\n"}},
        {"an interrupt before the files are put in place",
         {.strCall = "renameat2", .strPath = "*.pbz.tmp-*", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         -1,
         {}},
        {"a hang-up (a closed ssh session) between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:HUP", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: hang-up (SIGHUP) held off: the job's files are being put in place; the run ends once they stand\n"}},
        {"a quit (Ctrl-\\) between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:QUIT", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: quit (SIGQUIT) held off: the job's files are being put in place; the run ends once they stand\n"}},
        {"a user signal between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:USR1", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: user signal 1 (SIGUSR1) held off: the job's files are being put in place; the run ends once they stand\n"}},
        {"a termination after a held-off interrupt, between the pair's renames",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "signal:INT+TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: interrupt (SIGINT) held off: the job's files are being put in place; the run ends once they stand\n",
          "tarmex: termination (SIGTERM) held off too: the job's files are being put in place; the run ends once they stand\n"}},
        {"an interrupt between the pair's renames while stderr's reader is gone",
         {.strCall = "renameat2", .strPath = "*.pbz", .strAction = "stderr-gone,signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {}},
        {"a second signal after the pair stood, as the settings take the job's record",
         {.strCall = "rename", .strPath = "*/settings.json", .strAction = "signal:TERM+INT", .lNth = 2, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: termination (SIGTERM) came after the job's files stood: they are kept, and the run ends as a job that wrote them\n",
          "tarmex: interrupt (SIGINT) again: the job's files stand and are kept; the run ends now\n"},
         false},
        // The names of the pair, written while the files stood, are sent when the second signal ends the run: the
        // signals come as they are first sent to stdout (a file, which keeps them in the run until sent).
        {"a second signal as the job's file names are sent",
         {.strCall = "write", .strPath = "*/program-stdout.txt", .strAction = "signal:INT+TERM", .lNth = 1, .bAfter = false, .strMark = ""},
         0,
         {"tarmex: interrupt (SIGINT) came after the job's files stood: they are kept, and the run ends as a job that wrote them\n",
          "tarmex: termination (SIGTERM) again: the job's files stand and are kept; the run ends now\n"}},
        // The same signals the moment the names went out: they are sent once, never again by the second signal.
        {"a second signal just after the job's file names were sent",
         {.strCall = "write", .strPath = "*/program-stdout.txt", .strAction = "signal:INT+TERM", .lNth = 1, .bAfter = true, .strMark = ""},
         0,
         {"tarmex: interrupt (SIGINT) came after the job's files stood: they are kept, and the run ends as a job that wrote them\n",
          "tarmex: termination (SIGTERM) again: the job's files stand and are kept; the run ends now\n"}},
        // The folder's lock is taken before the journal and the renames (in a new folder the first lock of its lock
        // file): an interrupt there is not held off, as none is while the lock is waited for.
        {"an interrupt as the job takes its folder's lock for the renames",
         {.strCall = "flock", .strPath = "*/out/.tarmex-lock", .strAction = "signal:INT", .lNth = 1, .bAfter = false, .strMark = ""},
         -1,
         {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        SShimStop stop = c.stop;
        stop.strMark = (folder.Path() / "reached").string();
        const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimEnvironment(stop));
        ASSERT_TRUE(fs::exists(stop.strMark)) << "the run never reached the call: " << run.strErr;
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr;
        for (const std::string& strTold : c.vctTold)
            EXPECT_NE(run.strErr.find(strTold), std::string::npos) << run.strErr;
        if (c.iExit == 0) {
            EXPECT_EQ(WholePairsOf(pathOut), std::set<std::string>{"Job00001"});
            if (c.bListed) {
                EXPECT_EQ(CountOf(run.strOut, "Job00001.pbz\n"), 1u) << run.strOut;
            }
        } else {
            EXPECT_FALSE(fs::exists(pathOut / "Job00001.pbz"));
            EXPECT_EQ(run.strErr.find("held off"), std::string::npos) << run.strErr;
        }
    }
}

namespace {

// The demo's job under a fixed name ("4711-3") that writes no side file (no group of identical bars), with an
// older pair of that name in the folder "out" of its run; answers that folder.
fs::path NamedJobWithoutSideFileOverAnOlderPair(CExampleProjectRun& run)
{
    run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
    run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0, Repetition = 0;", "pbzuser1");
    const fs::path pathOut = run.Folder().Path() / "out";
    fs::create_directories(pathOut);
    WriteOldNamedPair(pathOut);
    return pathOut;
}

} // namespace

// A job under a fixed name that writes no side file, and a filter into a target of its own, each over an older
// pair: the older side file leaves its name as a file of the new pair's set, inside its journal. A run killed at
// the n-th rename, link, removal or making of a name of the pair leaves the old pair or the new job file alone,
// once the next run in the folder has tidied it (a numbered job, or a filter of the same target that finds no
// filter to run): never the old job file without its side file, nor a side file beside a job file it was not
// written with, and where the old side file had left its name the next run puts it back and says so by name.
TEST(JobPairKillTest, AnEarlierPairStaysWholeWhenARunWithoutSideFileIsKilledAtAnyStep)
{
    const fs::path pathDemoJob = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz";
    const fs::path pathRules = fs::path(TARMEX_BINARY_DIR) / "rules";
    for (const bool bFilter : {false, true}) {
        SCOPED_TRACE(bFilter ? "a filter into a target beside an older pair" : "a job under a fixed name writing no side file");
        size_t nPutBack = 0;
        const size_t nKilled = ForEachStepOfThePair([&](const char* pszCall, long lNth) {
            CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
            const fs::path pathOut = NamedJobWithoutSideFileOverAnOlderPair(run);
            const fs::path pathFolder = run.Folder().Path();
            const fs::path pathSettings = pathFolder / "settings.json";
            std::vector<std::string> vctArguments;
            if (bFilter) {
                fs::copy_file(pathDemoJob, pathFolder / "Auftrag.pbz");
                vctArguments = {"filter", "--filter", "1", "--rules", pathRules.string(), "--settings",
                                run.Folder().Write("filter.json", std::string("{}")).string(), (pathFolder / "Auftrag.pbz").string(),
                                (pathOut / "4711-3.pbz").string()};
            } else {
                run.Folder().Write("DemoProject.json", run.Project());
                run.Folder().Write("HostData.json", run.HostData());
                run.Folder().Write("settings.json", run.Settings());
                vctArguments = {"job", (pathFolder / "DemoProject.json").string(), "--settings", pathSettings.string(), "--out",
                                pathOut.string(), "--answer", "no"};
            }
            const fs::path pathReached = pathFolder / "reached";
            const SHostProgramRun killed =
                RunHostProgram(vctArguments, pathFolder, ShimEnvironment(StepOfThePair(pszCall, lNth, pathOut / "4711-3.*", "kill", pathReached)));
            if (!fs::exists(pathReached)) {
                EXPECT_EQ(killed.iExit, 0) << killed.strErr;
                return false;
            }
            EXPECT_EQ(killed.iExit, -1) << killed.strErr;

            const SHostProgramRun next =
                bFilter ? RunHostProgram({"filter", "--filter", "Keiner", "--rules", pathRules.string(), "--settings",
                                          (pathFolder / "filter.json").string(), (pathFolder / "Auftrag.pbz").string(),
                                          (pathOut / "4711-3.pbz").string()},
                                         pathFolder)
                        : RunHostProgram(PairJobArguments(pathOut, run.Folder().Write("numbered.json", std::string("{}"))), pathFolder);
            EXPECT_EQ(next.iExit, bFilter ? 1 : 0) << next.strErr;
            std::set<std::string> setNames;
            for (const std::string& strName : FolderEntryNames(pathOut)) {
                if (strName.rfind("4711-3.", 0) == 0)
                    setNames.insert(strName);
            }
            const std::string strJob = ReadBytes(pathOut / "4711-3.pbz");
            const bool bOld = setNames == std::set<std::string>{"4711-3.cmp", "4711-3.pbz"} && strJob == OldNamedJobBytes() &&
                              ReadBytes(pathOut / "4711-3.cmp") == "old side";
            const bool bNew = setNames == std::set<std::string>{"4711-3.pbz"} && strJob != OldNamedJobBytes() &&
                              strJob.ends_with(std::string("\x1a\r\n\0", 4));
            EXPECT_TRUE(bOld || bNew) << "names: " << setNames.size() << ", job " << strJob.size() << " bytes\n" << next.strErr;
            if (next.strErr.find((pathOut / "4711-3.cmp").string() + " has its old file again") != std::string::npos) {
                EXPECT_TRUE(bOld) << next.strErr;
                ++nPutBack;
            }
            return true;
        });
        EXPECT_GE(nKilled, 5u);
        // Some kill fell between the side file's leaving and the set's end: the next run put it back.
        EXPECT_GE(nPutBack, 1u);
    }
}

// `tarmex filter` of a job file in place beside its side file, killed or sent an interrupt or a termination at the
// n-th rename, link, removal or making of a name of the pair, then the next run on the file (a filter of it that
// finds no filter to run). A filter that leaves out a bar of a group (a head line standing for several bars, which
// the side file lists) takes the side file away with the filtered job file; one that leaves out only bars of their
// own keeps it. After the next run the folder holds the old job file with its old side file, or the filtered job
// file as an undisturbed run writes it, with the old side file where it may keep it and without where it may not:
// never a job file without the side file it was written with, nor a side file beside a job file it does not
// belong to, and nothing else. An interrupt or a termination at those steps is held off and told: the filtered
// file stands and the run ends as a filter that wrote it.
TEST(JobPairKillTest, AnInPlaceFilterLeavesOneWholePairAfterAKillOrSignalAtAnyStep)
{
    struct SRoad
    {
        const char* pszCase;
        const char* pszFilter;
        bool bSideKept;
    };
    const SRoad aRoads[] = {
        {"a filter that leaves out a bar of a group", "Ohne0102", false},
        {"a filter that leaves out only bars of their own", "Ohne310", true},
    };
    // The demo's job under a fixed name, its side file listing the group 0102 ("W002"), and both filters.
    CExampleProjectRun made("demo", "DemoProject.json", "HostData.json");
    SetUpGroupedDemoJob(made);
    ASSERT_EQ(made.Job().iExit, 0);
    const fs::path pathRules = made.Folder().Path() / "data-home" / "tarmex" / "rules";
    const std::string strOldJob = ReadBytes(made.Folder().Path() / "out" / "4711-3.pbz");
    const std::string strOldSide = ReadBytes(made.Folder().Path() / "out" / "4711-3.cmp");
    ASSERT_FALSE(strOldSide.empty());
    const std::set<std::string> setPair = {"4711-3.cmp", "4711-3.pbz"};

    // A folder holding the earlier pair, and the filter of its job file in place.
    auto earlierPair = [&](const CTemporaryFolder& folder) {
        fs::create_directories(folder.Path() / "out");
        std::ofstream(folder.Path() / "out" / "4711-3.pbz", std::ios::binary) << strOldJob;
        std::ofstream(folder.Path() / "out" / "4711-3.cmp", std::ios::binary) << strOldSide;
    };
    auto filterInPlace = [&](const CTemporaryFolder& folder, const char* pszFilter) {
        return std::vector<std::string>{"filter", "--filter", pszFilter, "--answer", "yes", "--rules", pathRules.string(), "--settings",
                                        folder.Write("settings.json", std::string("{}")).string(),
                                        (folder.Path() / "out" / "4711-3.pbz").string()};
    };
    for (const SRoad& road : aRoads) {
        SCOPED_TRACE(road.pszCase);
        std::string strNewJob;
        {
            CTemporaryFolder folder;
            earlierPair(folder);
            const SHostProgramRun whole = RunHostProgram(filterInPlace(folder, road.pszFilter), folder.Path());
            ASSERT_EQ(whole.iExit, 0) << whole.strErr;
            strNewJob = ReadBytes(folder.Path() / "out" / "4711-3.pbz");
            ASSERT_NE(strNewJob, strOldJob);
            ASSERT_EQ(FolderEntryNames(folder.Path() / "out"), road.bSideKept ? setPair : std::set<std::string>{"4711-3.pbz"});
        }
        for (const std::string strAction : {"kill", "signal:INT", "signal:TERM"}) {
            SCOPED_TRACE(strAction);
            const bool bKill = strAction == "kill";
            size_t nPutBack = 0;
            const size_t nReached = ForEachStepOfThePair([&](const char* pszCall, long lNth) {
                CTemporaryFolder folder;
                earlierPair(folder);
                const fs::path pathOut = folder.Path() / "out";
                const fs::path pathReached = folder.Path() / "reached";
                const SHostProgramRun stopped =
                    RunHostProgram(filterInPlace(folder, road.pszFilter), folder.Path(),
                                   ShimEnvironment(StepOfThePair(pszCall, lNth, pathOut / "4711-3.*", strAction, pathReached)));
                if (!fs::exists(pathReached)) {
                    EXPECT_EQ(stopped.iExit, 0) << stopped.strErr;
                    return false;
                }
                if (bKill) {
                    EXPECT_EQ(stopped.iSignal, SIGKILL) << stopped.strErr;
                } else {
                    EXPECT_EQ(stopped.iExit, 0) << stopped.strErr;
                    EXPECT_NE(stopped.strErr.find(" held off: the filtered job file is being written; the run ends once it stands\n"),
                              std::string::npos)
                        << stopped.strErr;
                }

                const SHostProgramRun next = RunHostProgram(filterInPlace(folder, "Keiner"), folder.Path());
                EXPECT_EQ(next.iExit, 1) << next.strErr;
                const std::set<std::string> setNames = FolderEntryNames(pathOut);
                const std::string strJob = ReadBytes(pathOut / "4711-3.pbz");
                const std::string strSide = fs::exists(pathOut / "4711-3.cmp") ? ReadBytes(pathOut / "4711-3.cmp") : std::string();
                const bool bOld = setNames == setPair && strJob == strOldJob && strSide == strOldSide;
                const bool bNew = strJob == strNewJob && (road.bSideKept ? setNames == setPair && strSide == strOldSide
                                                                         : setNames == std::set<std::string>{"4711-3.pbz"});
                EXPECT_TRUE(bOld || bNew) << "names: " << testing::PrintToString(setNames) << ", job " << strJob.size()
                                          << " bytes, side " << strSide.size() << " bytes\n"
                                          << stopped.strErr << next.strErr;
                EXPECT_TRUE(bKill || bNew) << stopped.strErr;
                if (next.strErr.find((pathOut / "4711-3.cmp").string() + " has its old file again") != std::string::npos) {
                    EXPECT_TRUE(bOld) << next.strErr;
                    ++nPutBack;
                }
                return true;
            });
            EXPECT_GE(nReached, 3u);
            // Where the side file goes, some kill fell between its leaving its name and the set's end.
            if (bKill && !road.bSideKept) {
                EXPECT_GE(nPutBack, 1u);
            }
        }
    }
}

// A job under a fixed name that writes no side file over an older pair, killed once the older side file left its
// name, then a job file renamed over the pair's job file by another program (a save of its own), then any job
// into the folder: the killed set cannot get its old job file back, so its old side file is never put back
// beside the job file renamed in since, which it was not written with. It stays removed, and the clean-up says
// so by its name; the job file renamed in stays as it is.
TEST(JobPairKillTest, ARemovedSideFileIsNotPutBackBesideAJobFileRenamedInSince)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    const fs::path pathOut = NamedJobWithoutSideFileOverAnOlderPair(run);
    const fs::path pathFolder = run.Folder().Path();
    run.Folder().Write("DemoProject.json", run.Project());
    run.Folder().Write("HostData.json", run.HostData());
    const fs::path pathSettings = run.Folder().Write("settings.json", run.Settings());
    const fs::path pathReached = pathFolder / "reached";
    const SHostProgramRun killed = RunHostProgram(
        {"job", (pathFolder / "DemoProject.json").string(), "--settings", pathSettings.string(), "--out", pathOut.string(), "--answer", "no"},
        pathFolder,
        ShimEnvironment({.strCall = "rename,renameat,renameat2", .strPath = (pathOut / "4711-3.cmp").string(), .strAction = "kill", .lNth = 1,
                         .bAfter = true, .strMark = pathReached.string()}));
    ASSERT_TRUE(fs::exists(pathReached)) << "the job never moved the older side file aside: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_FALSE(fs::exists(pathOut / "4711-3.cmp"));

    // Another program saves a job file of its own over the name, as a rename of its complete file.
    const std::string strSaved("a job file saved since\x1a\r\n\0", 26);
    std::ofstream(pathOut / "saved.tmp", std::ios::binary) << strSaved;
    fs::rename(pathOut / "saved.tmp", pathOut / "4711-3.pbz");

    const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, run.Folder().Write("numbered.json", std::string("{}"))), pathFolder);
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), strSaved);
    EXPECT_FALSE(fs::exists(pathOut / "4711-3.cmp")) << "the old side file was put back beside a job file written since\n" << next.strErr;
    EXPECT_NE(next.strErr.find((pathOut / "4711-3.cmp").string() + " stays removed"), std::string::npos) << next.strErr;
    EXPECT_EQ(next.strErr.find((pathOut / "4711-3.cmp").string() + " has its old file again"), std::string::npos) << next.strErr;
    for (const std::string& strName : FolderEntryNames(pathOut))
        EXPECT_EQ(strName.find(".tmp-"), std::string::npos) << strName << " stayed\n" << next.strErr;
}
