// A run is alive while any sign says so: the lock it holds on what it makes, or, on this machine and its
// process-number space, its process. Two machines of one host name sharing an output folder give the same
// names to their runs' files, and a number that is a live run's on one machine is an ended process's, or
// nobody's, on the other: there the lock tells. The run of "machine B" stands here in a host-name namespace
// of its own, named as this machine is, and tells the number of a process that ended on this machine as its
// own (the fault shim answers getpid so), as a run of another machine does. One folder reached by two paths
// whose locks never meet (a FUSE share of it and the folder beneath) shows a live run's lock free: there its
// process tells.

#include "afx/AtomicFile.h"
#include "support/EndedProcess.h"
#include "support/MountNamespace.h"
#include "support/TraceCapture.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/sched.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <string>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The number of a process that has ended on this machine.
pid_t EndedProcessNumber()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The exit of machine B's run where its child could not become another machine.
constexpr int s_iNoOtherMachine = 97;

// A host-name namespace of the child's own, named as this machine: another machine of the same name; else
// s_iNoOtherMachine, and the program does not run.
int BecomeAnotherMachineOfTheSameName()
{
    char szHost[256] = {};
    if (::gethostname(szHost, sizeof szHost - 1) != 0 || ::unshare(CLONE_NEWUTS) != 0 ||
        ::sethostname(szHost, std::char_traits<char>::length(szHost)) != 0)
        return s_iNoOtherMachine;
    char szNow[256] = {};
    return ::gethostname(szNow, sizeof szNow - 1) == 0 && std::strcmp(szNow, szHost) == 0 ? 0 : s_iNoOtherMachine;
}

// Why this machine cannot give a child a host-name namespace of its own (unshare refused: no privilege, or a
// container that forbids it); empty where it can.
std::string WhyNoOtherMachine()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::unshare(CLONE_NEWUTS) == 0 ? 0 : errno);
    int iStatus = 0;
    if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus))
        return "no child could be started to try it";
    return WEXITSTATUS(iStatus) == 0 ? std::string() : "unshare(CLONE_NEWUTS): " + std::string(std::strerror(WEXITSTATUS(iStatus)));
}

bool WaitForFile(const fs::path& path)
{
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}


} // namespace

// Machine B's job stands with its pair complete under temporary names; machine A's job in the same folder
// leaves them, and both pairs end whole.
TEST(RunLockCommandTest, TwoMachinesOfOneHostNameSharingAnOutputFolderLeaveEachOthersLiveFiles)
{
    if (const std::string strWhy = WhyNoOtherMachine(); !strWhy.empty())
        GTEST_SKIP() << "another machine of this host name cannot be made here (" << strWhy << ")";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    fs::create_directories(folder.Path() / "machine-a");
    fs::create_directories(folder.Path() / "machine-b");
    // Each machine has a settings file of its own, and so its own count of job numbers: the output folder
    // alone keeps their pairs apart.
    const fs::path pathSettingsA = folder.Write("machine-a/numbered.json", std::string("{}"));
    const fs::path pathSettingsB = folder.Write("machine-b/numbered.json", std::string("{}"));
    const fs::path pathStands = folder.Path() / "b-stands";
    const fs::path pathGoOn = folder.Path() / "b-goes-on";
    std::vector<std::string> vctEnvironmentB = ShimEnvironment(
        {.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "wait:" + pathGoOn.string(), .bAfter = true, .strMark = pathStands.string()});
    vctEnvironmentB.push_back("TARMEX_SHIM_PID=" + std::to_string(EndedProcessNumber()));

    SHostProgramRun runB;
    std::thread machineB([&] {
        runB = RunHostProgramInChild(BecomeAnotherMachineOfTheSameName, PairJobArguments(pathOut, pathSettingsB), folder.Path() / "machine-b",
                                     vctEnvironmentB);
    });
    const bool bStands = WaitForFile(pathStands);
    SHostProgramRun runA;
    if (bStands)
        runA = RunHostProgram(PairJobArguments(pathOut, pathSettingsA), folder.Path() / "machine-a");
    folder.Write("b-goes-on", std::string());
    machineB.join();
    ASSERT_NE(runB.iExit, s_iNoOtherMachine) << "machine B did not become another machine of this host name";
    ASSERT_TRUE(bStands) << runB.strErr;

    EXPECT_EQ(runA.iExit, 0) << runA.strErr;
    EXPECT_EQ(CountOf(runA.strErr, "unfinished files of runs that ended were removed from " + pathOut.string()), 0u) << runA.strErr;
    EXPECT_EQ(runB.iExit, 0) << runB.strErr;
    EXPECT_EQ(WholePairsOf(pathOut).size(), 2u);
}

namespace {

// Kills a numbered job (pathSettings) in the output folder pathOut, which it makes, once its job file is written
// under its temporary name: setLeft gets the names it left there.
void KillAJobOnceItsJobFileIsWritten(const CTemporaryFolder& folder, const fs::path& pathOut, const fs::path& pathSettings,
                                     std::set<std::string>& setLeft)
{
    fs::create_directories(pathOut);
    const SHostProgramRun killed = RunHostProgram(
        PairJobArguments(pathOut, pathSettings), folder.Path(),
        ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "kill", .bAfter = true, .strMark = ""}));
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    setLeft = FolderEntryNames(pathOut);
    ASSERT_FALSE(setLeft.empty());
}

// The name strName with the machine its run marks made another one, as that machine's run names its files: its
// boot id and machine id others, and with bOtherName its host name "werk2" ("<target>.tmp-<this machine>-<process>-<random>"
// becomes "<target>.tmp-werk2-<process>-<random>").
std::string AsAnotherMachines(std::string strName, const std::string& strLead, bool bOtherName = true)
{
    const std::string strMark = CAtomicFile::RunMark();
    const std::string strOwn = strLead + strMark.substr(0, strMark.rfind('-')) + "-";
    for (size_t nAt = strName.find(strOwn); bOtherName && nAt != std::string::npos; nAt = strName.find(strOwn, nAt + 1))
        strName.replace(nAt, strOwn.size(), strLead + "werk2-");
    // Another machine runs under another start of a kernel: its boot id is another too.
    const std::string strOwnId = "." + ThisBootOfMarks() + "." + ThisMachineOfMarks();
    for (size_t nAt = strName.find(strOwnId); nAt != std::string::npos; nAt = strName.find(strOwnId, nAt + 1))
        strName.replace(nAt, strOwnId.size(), "." + OtherBootOfMarks() + "." + OtherMachineOfMarks());
    return strName;
}

} // namespace

// Where the file system of the folder keeps no locks, a run of this machine is told ended by its very process:
// its files go, and are told; so do those of this machine before its last start (its machine id, another boot
// id). A file of a run of another machine, whatever its host name, whose process cannot be looked at from here,
// cannot be told from one of a run that lives: it is left and named with its age, and the job makes its own pair
// beside it.
TEST(RunLockCommandTest, WhereTheFolderKeepsNoLocksAFileGoesOnlyWhereItsProcessTells)
{
    enum class EWhose
    {
        eThisMachine,
        eEarlierStart,
        eAnotherMachine,
        eAnotherMachineOfThisName,
    };
    struct SCase
    {
        const char* pszCase;
        EWhose eWhose;
        const char* pszWhose; // how the line names the run's process, after "process N "
        const char* pszWhy;   // why its end cannot be told, and what to do
    };
    const std::string strMark = CAtomicFile::RunMark();
    const std::string strMachine = strMark.substr(0, strMark.rfind('-'));
    const std::string strOfThisName = "of another machine of this host name, " + strMachine + " (its machine id begins " + OtherMachineOfMarks() + ")";
    const SCase aCases[] = {
        {"a killed run of this machine", EWhose::eThisMachine, "", ""},
        {"a run of this machine before its last start", EWhose::eEarlierStart, "", ""},
        {"a run of another machine", EWhose::eAnotherMachine, "of the machine werk2",
         "the file system of its folder keeps no locks, and a process of another machine cannot be looked at from here. A run on the "
         "machine werk2 in this folder removes it once that run has ended; or remove it yourself once no run of the machine werk2 writes "
         "into this folder"},
        {"a run of another machine of this host name", EWhose::eAnotherMachineOfThisName, strOfThisName.c_str(),
         "the file system of its folder keeps no locks, and a process of another machine cannot be looked at from here. A run on that "
         "machine in this folder removes it once that run has ended; or remove it yourself once no run of that machine writes into this "
         "folder"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        std::set<std::string> setKilled;
        ASSERT_NO_FATAL_FAILURE(KillAJobOnceItsJobFileIsWritten(folder, pathOut, pathSettings, setKilled));
        std::set<std::string> setLeft;
        for (const std::string& strLeft : setKilled) {
            std::string strAs = c.eWhose == EWhose::eAnotherMachine            ? AsAnotherMachines(strLeft, ".tmp-")
                                : c.eWhose == EWhose::eAnotherMachineOfThisName ? AsAnotherMachines(strLeft, ".tmp-", false)
                                                                                : strLeft;
            // Another start of the machine: another boot id in each mark.
            const std::string strBoot = "." + ThisBootOfMarks() + ".";
            for (size_t nAt = strAs.find(strBoot); c.eWhose == EWhose::eEarlierStart && nAt != std::string::npos; nAt = strAs.find(strBoot, nAt + 1))
                strAs.replace(nAt, strBoot.size(), ThisBootOfMarks() == "0123abcd" ? ".4567cdef." : ".0123abcd.");
            fs::rename(pathOut / strLeft, pathOut / strAs);
            setLeft.insert(strAs);
        }
        const bool bLeft = c.eWhose == EWhose::eAnotherMachine || c.eWhose == EWhose::eAnotherMachineOfThisName;

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(), ShimLockEnvironment("nolock", "*/out/Job*.tmp-*"));
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        std::set<std::string> setAfter = FolderEntryNames(pathOut);
        setAfter.erase("Job00002.pbz");
        setAfter.erase("Job00002.cmp");
        EXPECT_EQ(setAfter, bLeft ? setLeft : std::set<std::string>());
        for (const std::string& strLeft : setLeft) {
            EXPECT_EQ(CountOf(next.strErr, (pathOut / strLeft).string() + " is left alone: it was made by process "), bLeft ? 1u : 0u)
                << strLeft << "\n" << next.strErr;
        }
        EXPECT_EQ(CountOf(next.strErr, std::string(c.pszWhose) + ", last written "), bLeft ? setLeft.size() : 0u) << next.strErr;
        EXPECT_EQ(CountOf(next.strErr, std::string("whether that run has ended cannot be told here: ") + c.pszWhy), bLeft ? setLeft.size() : 0u)
            << next.strErr;
        EXPECT_EQ(CountOf(next.strErr, "unfinished files of runs that ended were removed from " + pathOut.string()), bLeft ? 0u : 1u)
            << next.strErr;
    }
}

// The user's own rules folder is made from the bundled rules under a name of the run's own
// ("rules.new-<machine>-<process id>") and renamed into place whole. Such a half-made folder goes only once
// the lock its run held is free, whatever its number means here:
//  - machine B (of this host name, its number an ended process's here) is still copying: machine A's first
//    command leaves B's folder and makes its own; both commands end well, and nothing half made stays;
//  - the run that copied was killed: the next command removes its folder;
//  - killed, and the folder's file system keeps no locks: its process tells, and the folder goes;
//  - another machine's run, killed, on a file system without locks: nothing tells whether it still copies, so
//    its folder is left and named, and the command makes the rules folder all the same.
TEST(RunLockCommandTest, AHalfMadeRulesFolderGoesOnlyOnceTheLockOfItsRunIsFree)
{
    if (const std::string strWhy = WhyNoOtherMachine(); !strWhy.empty())
        GTEST_SKIP() << "another machine of this host name cannot be made here (" << strWhy << ")";
    enum class EFirst
    {
        eCopying,
        eKilled,
        eKilledNoLocks,
        eAnotherMachineNoLocks,
    };
    struct SCase
    {
        const char* pszCase;
        EFirst eFirst;
    };
    const SCase aCases[] = {
        {"another machine's run of an ended number still copying", EFirst::eCopying},
        {"the run that copied killed", EFirst::eKilled},
        {"the run that copied killed, on a file system without locks", EFirst::eKilledNoLocks},
        {"another machine's run that copied killed, on a file system without locks", EFirst::eAnotherMachineNoLocks},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "machine-a");
        fs::create_directories(folder.Path() / "machine-b");
        const fs::path pathBase = folder.Path() / "data-home" / "tarmex";
        const std::string strDataHome = "XDG_DATA_HOME=" + (folder.Path() / "data-home").string();
        auto backup = [&](const std::string& strMachine) {
            return std::vector<std::string>{"backup", (folder.Path() / strMachine / "Regeln.xml").string(), "--settings",
                                            folder.Write(strMachine + "/settings.json", std::string("{}")).string()};
        };
        const fs::path pathStands = folder.Path() / "b-stands";
        const fs::path pathGoOn = folder.Path() / "b-goes-on";
        std::vector<std::string> vctEnvironmentB =
            ShimEnvironment({.strCall = "mkdir", .strPath = "*/rules.new-*/bin", .strAction = c.eFirst == EFirst::eCopying ? "wait:" + pathGoOn.string() : "kill",
                             .bAfter = true, .strMark = pathStands.string()});
        vctEnvironmentB.push_back(strDataHome);
        // A run killed by the shim is its own process whatever number it tells.
        if (c.eFirst == EFirst::eCopying)
            vctEnvironmentB.push_back("TARMEX_SHIM_PID=" + std::to_string(EndedProcessNumber()));

        SHostProgramRun runB;
        std::thread machineB([&] {
            runB = RunHostProgramInChild(BecomeAnotherMachineOfTheSameName, backup("machine-b"), folder.Path() / "machine-b", vctEnvironmentB);
        });
        const bool bStands = WaitForFile(pathStands);
        if (c.eFirst != EFirst::eCopying)
            machineB.join();
        std::set<std::string> setHalf;
        for (const std::string& strName : FolderEntryNames(pathBase)) {
            const std::string strAs = c.eFirst == EFirst::eAnotherMachineNoLocks ? AsAnotherMachines(strName, "rules.new-") : strName;
            fs::rename(pathBase / strName, pathBase / strAs);
            setHalf.insert(strAs);
        }
        std::vector<std::string> vctEnvironmentA{strDataHome};
        if (c.eFirst == EFirst::eKilledNoLocks || c.eFirst == EFirst::eAnotherMachineNoLocks)
            vctEnvironmentA = ShimLockEnvironment("nolock", "*/rules.new-*");
        vctEnvironmentA.push_back(strDataHome);
        SHostProgramRun runA;
        if (bStands)
            runA = RunHostProgram(backup("machine-a"), folder.Path() / "machine-a", vctEnvironmentA);
        folder.Write("b-goes-on", std::string());
        if (c.eFirst == EFirst::eCopying)
            machineB.join();
        ASSERT_NE(runB.iExit, s_iNoOtherMachine) << "machine B did not become another machine of this host name";
        ASSERT_TRUE(bStands) << runB.strErr;
        ASSERT_TRUE(std::any_of(setHalf.begin(), setHalf.end(), [](const std::string& strName) { return !strName.ends_with(".run"); }))
            << "no half-made folder: " << runB.strErr;
        EXPECT_EQ(setHalf.size(), 2u) << "the half-made folder and the file of its run's lock: " << ::testing::PrintToString(setHalf);

        EXPECT_EQ(runA.iExit, 0) << runA.strErr;
        EXPECT_TRUE(fs::exists(pathBase / "rules" / "pbzuser1.sqlite")) << runA.strErr;
        std::set<std::string> setAfter = FolderEntryNames(pathBase);
        setAfter.erase("rules");
        switch (c.eFirst) {
        case EFirst::eCopying:
            EXPECT_EQ(runB.iExit, 0) << runB.strErr;
            EXPECT_EQ(setAfter, std::set<std::string>{});
            break;
        case EFirst::eKilled:
        case EFirst::eKilledNoLocks: EXPECT_EQ(setAfter, std::set<std::string>{}); break;
        case EFirst::eAnotherMachineNoLocks:
            EXPECT_EQ(setAfter, setHalf);
            for (const std::string& strName : setHalf) {
                if (!strName.ends_with(".run")) {
                    EXPECT_EQ(CountOf(runA.strErr, (pathBase / strName).string() + " is left alone: it was made by process "), 1u) << runA.strErr;
                    EXPECT_EQ(CountOf(runA.strErr, "the file system of its folder keeps no locks, and a process of another machine cannot be "
                                                   "looked at from here. A run on the machine werk2 in this folder removes it once that run "
                                                   "has ended; or remove it and its .run file yourself once no run of the machine werk2 makes "
                                                   "your rules folder"),
                              1u)
                        << runA.strErr;
                }
            }
            break;
        }
    }
}

// A half-made rules folder of another machine whose lock file this user cannot open for the look at its lock
// (the administrator's, readable by nobody else): no sign of that run can be read here, so it is never taken
// for ended. The folder and its lock stay and are named, and the command makes the rules folder all the same.
TEST(RunLockCommandTest, AHalfMadeRulesFolderOfAnotherMachineWhoseLockCannotBeLookedAtIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a lock file of another user needs the administrator to make it";
    CTemporaryFolder folder;
    const fs::path pathBase = folder.Path() / "data-home" / "tarmex";
    fs::create_directories(pathBase);
    const std::string strHalf = "rules.new-werk2-" + ProcessMark(4711, 123456, OtherBootOfMarks(), OtherMachineOfMarks());
    const SHostProgramRun run = RunHostProgramAsNobody(
        {"backup", (folder.Path() / "Regeln.xml").string(), "--settings", folder.Write("settings.json", std::string("{}")).string()}, folder.Path(),
        [&] {
            fs::create_directories(pathBase / strHalf);
            std::ofstream(pathBase / (strHalf + ".run")) << "";
            fs::permissions(pathBase / (strHalf + ".run"), fs::perms::owner_read | fs::perms::owner_write);
        });
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_TRUE(fs::exists(pathBase / "rules" / "pbzuser1.sqlite")) << run.strErr;
    EXPECT_TRUE(fs::exists(pathBase / strHalf));
    EXPECT_TRUE(fs::exists(pathBase / (strHalf + ".run")));
    EXPECT_EQ(CountOf(run.strErr, (pathBase / strHalf).string() + " is left alone: it was made by process 4711 of the machine werk2, last written "),
              1u)
        << run.strErr;
    EXPECT_NE(run.strErr.find("it cannot be opened for a look at its lock, and a process of another machine cannot be looked at from here"),
              std::string::npos)
        << run.strErr;
}

namespace {

// Job A stands with its temporary file made (stop: where the fault shim holds it until goOn exists) in
// pathOutA; job B writes into pathOutB, the same folder reached by another path or by the same one. Both must
// end whole: B leaves A's files, A finishes its pair.
// fnSetUpA and fnSetUpB, where given, make each job's child what the case needs (a time namespace, another
// machine id) before it runs; strErrB gets what job B told.
void ExpectTheLiveJobKeepsItsFiles(const CTemporaryFolder& folder, const fs::path& pathOutA, const fs::path& pathOutB, const fs::path& pathReal,
                                   SShimStop stop, const std::vector<std::string>& vctEnvironmentB = {},
                                   const std::function<int()>& fnSetUpA = {}, const std::function<int()>& fnSetUpB = {},
                                   std::string* pstrErrB = nullptr)
{
    const fs::path pathStands = folder.Path() / "a-stands";
    const fs::path pathGoOn = folder.Path() / "a-goes-on";
    stop.strAction = "wait:" + pathGoOn.string();
    stop.strMark = pathStands.string();
    fs::create_directories(folder.Path() / "machine-a");
    fs::create_directories(folder.Path() / "machine-b");
    const fs::path pathSettingsA = folder.Write("machine-a/numbered.json", std::string("{}"));
    const fs::path pathSettingsB = folder.Write("machine-b/numbered.json", std::string("{}"));
    SHostProgramRun runA;
    std::thread jobA([&] {
        runA = fnSetUpA ? RunHostProgramInChild(fnSetUpA, PairJobArguments(pathOutA, pathSettingsA), folder.Path() / "machine-a", ShimEnvironment(stop))
                        : RunHostProgram(PairJobArguments(pathOutA, pathSettingsA), folder.Path() / "machine-a", ShimEnvironment(stop));
    });
    const bool bStands = WaitForFile(pathStands);
    const std::set<std::string> setLive = FolderEntryNames(pathReal);
    SHostProgramRun runB;
    if (bStands)
        runB = fnSetUpB ? RunHostProgramInChild(fnSetUpB, PairJobArguments(pathOutB, pathSettingsB), folder.Path() / "machine-b", vctEnvironmentB)
                        : RunHostProgram(PairJobArguments(pathOutB, pathSettingsB), folder.Path() / "machine-b", vctEnvironmentB);
    if (pstrErrB)
        *pstrErrB = runB.strErr;
    const std::set<std::string> setAfterB = FolderEntryNames(pathReal);
    folder.Write("a-goes-on", std::string());
    jobA.join();
    ASSERT_TRUE(bStands) << runA.strErr;

    for (const std::string& strLive : setLive) {
        if (strLive.find(".tmp-") != std::string::npos) {
            EXPECT_EQ(setAfterB.count(strLive), 1u) << strLive << " of the live job was removed:\n" << runB.strErr;
        }
    }
    EXPECT_EQ(runB.iExit, 0) << runB.strErr;
    EXPECT_EQ(CountOf(runB.strErr, "unfinished files of runs that ended were removed"), 0u) << runB.strErr;
    EXPECT_EQ(runA.iExit, 0) << runA.strErr;
    // A FUSE share keeps a file removed while open under a hidden name until the share hears it closed, a
    // moment after its run ended.
    auto hidden = [&] {
        const std::set<std::string> setNames = FolderEntryNames(pathReal);
        return std::any_of(setNames.begin(), setNames.end(), [](const std::string& strName) { return strName.starts_with(".fuse_hidden"); });
    };
    for (int i = 0; i < 300 && hidden(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(WholePairsOf(pathReal).size(), 2u) << ::testing::PrintToString(FolderEntryNames(pathReal));
}

// Runs fnScenario in a mount namespace of the test's own in which a FUSE share (bindfs, which keeps its locks to
// itself) of a new output folder is mounted, given the folder and the share: the scenario's exit, as
// RunInOwnMountNamespace answers it.
int WithAShareOfAnOutputFolder(const CTemporaryFolder& folder, const std::function<void(const fs::path&, const fs::path&)>& fnScenario)
{
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathShare = folder.Path() / "share";
    fs::create_directories(pathOut);
    fs::create_directories(pathShare);
    return RunInOwnMountNamespace([&] {
        if (!MountFuseShare(pathOut, pathShare))
            ScenarioLacks("bindfs is not installed (scripts/setup.sh installs it) or FUSE is not available");
        fnScenario(pathOut, pathShare);
        UnmountFuseShare(pathShare);
    });
}

} // namespace

// A job stopped just after its temporary file was made (a debugger, a paused container, a slow disk) is alive:
// a second job in the folder leaves the file, and the first finishes its pair. Its lock is held before the
// file's name is seen, and its process lives.
TEST(RunLockCommandTest, AJobStoppedJustAfterMakingItsTemporaryFileKeepsIt)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    ExpectTheLiveJobKeepsItsFiles(folder, pathOut, pathOut, pathOut,
                                  {.strCall = "create", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "", .lNth = 1, .bAfter = true, .strMark = ""});
}

// One output folder reached by two paths whose locks never meet: a FUSE share of it (bindfs, which keeps its
// locks to itself) and the folder beneath. A job through the share stands with its pair written under
// temporary names; a job of this machine in the folder beneath finds their locks free, but their very process
// alive: it leaves them, and both pairs end whole. Also where the files' clock stands 5 s behind the second
// job's (a file server's clock, or this machine's stepped forward while the first job stands): no clock
// tells whether a process made a file.
TEST(RunLockCommandTest, AJobLeavesALiveJobsFilesReachedByAPathWhoseLocksDoNotMeet)
{
    struct SCase
    {
        const char* pszCase;
        long long nClockShift; // of the second job's clock, seconds
    };
    const SCase aCases[] = {{"the clocks agree", 0}, {"the files' clock 5 s behind the second job's", 5}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const int iExit = WithAShareOfAnOutputFolder(folder, [&](const fs::path& pathOut, const fs::path& pathShare) {
            ExpectTheLiveJobKeepsItsFiles(folder, pathShare, pathOut, pathOut,
                                          {.strCall = "fsync", .strPath = "*/share/Job*.cmp.tmp-*", .strAction = "", .lNth = 1, .bAfter = true, .strMark = ""},
                                          c.nClockShift != 0 ? ClockShiftEnvironment(c.nClockShift) : std::vector<std::string>());
        });
        if (iExit == s_iScenarioLacks)
            GTEST_SKIP() << "see the line above";
        EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
    }
}

namespace {

// A time namespace of the child's own with the offsets strOffsets, as the kernel takes them ("boottime 1000 0\n"
// runs its boot time 1000 s ahead of the machine's): every start /proc shows there is shifted so (unshare -T
// --boottime). 0, or the errno of what the system refused. Async-signal-safe: the text is made before the fork.
int EnterTimeNamespace(const std::string& strOffsets)
{
    if (::unshare(CLONE_NEWTIME) != 0)
        return errno;
    const int fd = ::open("/proc/self/timens_offsets", O_WRONLY | O_CLOEXEC);
    const bool bWritten = fd >= 0 && ::write(fd, strOffsets.data(), strOffsets.size()) == static_cast<ssize_t>(strOffsets.size());
    const int iErr = bWritten ? 0 : errno;
    if (fd >= 0)
        ::close(fd);
    return iErr;
}

// A mount namespace of the child's own in which /etc/machine-id is the file idFile, and, where bootFile is given,
// the kernel's boot id the file bootFile: a container of this host name with a machine id of its own on this
// start of the system, or another machine of this host name under another start of a kernel. 0, or the errno
// of what the system refused.
int BecomeMachineOfId(const fs::path& idFile, const fs::path& bootFile = fs::path())
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(idFile.c_str(), "/etc/machine-id", nullptr, MS_BIND, nullptr) != 0)
        return errno;
    if (!bootFile.empty() && ::mount(bootFile.c_str(), "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND, nullptr) != 0)
        return errno;
    return 0;
}

// Why fnSetUp cannot make a child what a case needs here (its errno in words); empty where it can.
std::string WhyNoSetUp(const std::function<int()>& fnSetUp)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fnSetUp());
    int iStatus = 0;
    if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus))
        return "no child could be started to try it";
    return WEXITSTATUS(iStatus) == 0 ? std::string() : std::strerror(WEXITSTATUS(iStatus));
}

} // namespace

// A machine is its start of a kernel (its boot id) and its machine id, and a run its process as the kernel
// counts it, seen alike from any time namespace. One output folder reached by two paths whose locks never meet
// (a FUSE share of it and the folder beneath): a job through the share stands with its pair written under
// temporary names, and a job in the folder beneath finds their locks free. It leaves them, and both pairs end
// whole, where the first job runs
//  - in a time namespace whose boot time runs ahead (its start, as /proc shows it there, shifted), or the
//    second one does: both count starts as the machine's first time namespace does;
//  - in a container of this start of the system with a machine id of its own: its process is looked at, alive;
//  - as another machine of this host name (another start of a kernel, another /etc/machine-id): the second
//    job cannot tell whether that run ended, and names its files;
//  - on another machine without a machine id (an empty /etc/machine-id): its marks name none, and the second
//    job names its files.
TEST(RunLockCommandTest, ALiveJobsFilesAreKeptWhateverItsTimeNamespaceOrMachineId)
{
    if (!fs::exists("/etc/machine-id"))
        GTEST_SKIP() << "this system has no /etc/machine-id to stand another one in for";
    CTemporaryFolder ids;
    const fs::path pathOtherId = ids.Write("other-machine-id", OtherMachineOfMarks() + "0123456789abcdef\n");
    const fs::path pathNoId = ids.Write("no-machine-id", std::string());
    const fs::path pathOtherBoot = ids.Write("other-boot-id", OtherBootOfMarks() + "-1111-2222-3333-444455556666\n");
    const auto timeAhead = [strOffsets = std::string("boottime 1000 0\n")] { return EnterTimeNamespace(strOffsets); };
    const auto backByAPartOfATick = [strOffsets = std::string("boottime -5 5000000\n")] { return EnterTimeNamespace(strOffsets); };
    const auto containerOfItsOwnId = [&] { return BecomeMachineOfId(pathOtherId); };
    const auto otherMachine = [&] { return BecomeMachineOfId(pathOtherId, pathOtherBoot); };
    const auto noMachineId = [&] { return BecomeMachineOfId(pathNoId, pathOtherBoot); };
    struct SCase
    {
        const char* pszCase;
        std::function<int()> fnSetUpA;
        std::function<int()> fnSetUpB;
        std::string strTold; // how the second job names the live job's files; empty: it says nothing of them
    };
    const std::vector<SCase> vctCases = {
        {"the live job in a time namespace 1000 s ahead", timeAhead, {}, ""},
        {"the second job in a time namespace 1000 s ahead", {}, timeAhead, ""},
        {"the live job in a time namespace shifted by a part of a tick", backByAPartOfATick, {}, ""},
        {"the second job in a time namespace shifted by a part of a tick", {}, backByAPartOfATick, ""},
        {"the live job in a container of its own machine id", containerOfItsOwnId, {}, ""},
        {"the live job another machine of this host name", otherMachine, {},
         "of another machine of this host name, "},
        {"the live job on a machine without a machine id", noMachineId, {},
         ", by a mark that names no machine id (an earlier version's, or a run's on a machine without /etc/machine-id)"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszCase);
        const std::function<int()>& fnSetUp = c.fnSetUpA ? c.fnSetUpA : c.fnSetUpB;
        if (const std::string strWhy = WhyNoSetUp(fnSetUp); !strWhy.empty()) {
            std::printf("skipped: %s: the system refuses it (%s)\n", c.pszCase, strWhy.c_str());
            continue;
        }
        CTemporaryFolder folder;
        const int iExit = WithAShareOfAnOutputFolder(folder, [&](const fs::path& pathOut, const fs::path& pathShare) {
            std::string strErrB;
            ExpectTheLiveJobKeepsItsFiles(folder, pathShare, pathOut, pathOut,
                                          {.strCall = "fsync", .strPath = "*/share/Job*.cmp.tmp-*", .strAction = "", .lNth = 1, .bAfter = true, .strMark = ""},
                                          {}, c.fnSetUpA, c.fnSetUpB, &strErrB);
            if (c.strTold.empty())
                EXPECT_EQ(strErrB.find(" is left alone"), std::string::npos) << strErrB;
            else
                EXPECT_NE(strErrB.find(c.strTold), std::string::npos) << strErrB;
        });
        if (iExit == s_iScenarioLacks)
            GTEST_SKIP() << "see the line above";
        EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
    }
}

// A job in a container (a process-number space of its own, the machine's /proc) cannot see into another
// container's space: a leftover of a run there whose lock is free is left and named as what it is, a container's
// run, with the way its lock may be free while it runs (a mount of its own in that container), never as a share.
TEST(RunLockCommandTest, AContainersLeftoverIsNamedAsAContainersWhereItsEndCannotBeTold)
{
    if (const std::string strWhy = WhyNoSetUp([] { return ::unshare(CLONE_NEWPID) == 0 ? 0 : errno; }); !strWhy.empty())
        GTEST_SKIP() << "no process-number space of its own can be made here (" << strWhy << ")";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const std::string strMark = CAtomicFile::RunMark();
    struct stat space = {};
    ASSERT_EQ(::stat("/proc/self/ns/pid", &space), 0);
    const std::string strLeft = "Job00001.pbz.tmp-" + strMark.substr(0, strMark.rfind('-')) + "@" + std::to_string(space.st_ino + 7) + "-" +
                                EndedRunProcess() + "-0123456789ab";
    folder.Write("out/" + strLeft, std::string("half a job"));
    const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
    const SHostProgramRun run = RunHostProgramInChild([] { return ::unshare(CLONE_NEWPID) == 0 ? 0 : 97; }, PairJobArguments(pathOut, pathSettings),
                                                      folder.Path());
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_TRUE(fs::exists(pathOut / strLeft));
    EXPECT_NE(run.strErr.find((pathOut / strLeft).string() + " is left alone: it was made by process "), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("of another process-number space of this machine (a container's, space " + std::to_string(space.st_ino + 7) + ")"),
              std::string::npos)
        << run.strErr;
    EXPECT_NE(run.strErr.find("whose locks do not meet this one's (a mount of its own in that container)"), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find("a share mounted without them"), std::string::npos) << run.strErr;
}

namespace {

// The number of the process a temporary name marks, "<target>.tmp-<machine>-<number>[.<start>.<boot>]-<random>";
// 0 where it marks none.
pid_t ProcessNumberOfName(const std::string& strName)
{
    const std::string strMark = CAtomicFile::RunMark();
    const std::string strLead = ".tmp-" + strMark.substr(0, strMark.rfind('-')) + "-";
    const size_t nAt = strName.find(strLead);
    if (nAt == std::string::npos)
        return 0;
    return static_cast<pid_t>(std::strtol(strName.c_str() + nAt + strLead.size(), nullptr, 10));
}

// A process of number pid, made with that very number (as the system gives a number again once its process
// ended), living until the test ends it; 0 where the system gives a chosen number to nobody but the
// administrator, or the number is taken.
pid_t ProcessGivenTheNumber(pid_t pid)
{
    struct clone_args args = {};
    args.exit_signal = SIGCHLD;
    pid_t aTid[1] = {pid};
    args.set_tid = reinterpret_cast<std::uint64_t>(aTid);
    args.set_tid_size = 1;
    const long lChild = ::syscall(SYS_clone3, &args, sizeof args);
    if (lChild == 0) {
        for (;;)
            ::pause();
    }
    return lChild > 0 ? static_cast<pid_t>(lChild) : 0;
}

// The next job after a job killed before its pair took its names: it ends well with its own pair, and removes
// the killed job's files as an ended run's, once.
void ExpectTheKilledJobsFilesRemoved(const SHostProgramRun& next, const fs::path& pathOut)
{
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00002.cmp", "Job00002.pbz"}));
    EXPECT_EQ(CountOf(next.strErr, "unfinished files of runs that ended were removed from " + pathOut.string() +
                                       ", for Job00001.cmp and Job00001.pbz; none of them had taken its name, and the numbers of "
                                       "Job00001.cmp and Job00001.pbz stay unused"),
              1u)
        << next.strErr;
}

} // namespace

// A job killed before its files took their names leaves them; the system gives its number to a new process,
// which lives on. The next job removes the killed job's files and says so: the process of that number began
// at another tick than the one the names carry. Also where the files' clock stands 5 s ahead of the next job's
// (its clock stepped back, or a file server's ahead): a start read on one clock never meets a time of another.
TEST(RunLockCommandTest, AKilledJobsFilesGoWhenItsNumberWasGivenToANewProcess)
{
    struct SCase
    {
        const char* pszCase;
        long long nClockShift; // of the next job's clock, seconds
    };
    const SCase aCases[] = {{"the clocks agree", 0}, {"the files' clock 5 s ahead of the next job's", -5}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        std::set<std::string> setLeft;
        ASSERT_NO_FATAL_FAILURE(KillAJobOnceItsJobFileIsWritten(folder, pathOut, pathSettings, setLeft));
        const pid_t pidKilled = ProcessNumberOfName(*setLeft.begin());
        ASSERT_GT(pidKilled, 0) << *setLeft.begin();
        // The number given again well after the files were made, by every clock that counts a start.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const pid_t pidNew = ProcessGivenTheNumber(pidKilled);
        if (pidNew == 0)
            GTEST_SKIP() << "the system gives no process a chosen number here (clone3 with set_tid needs the administrator): "
                         << std::strerror(errno);
        ASSERT_EQ(pidNew, pidKilled);

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path(),
                                                    c.nClockShift != 0 ? ClockShiftEnvironment(c.nClockShift) : std::vector<std::string>());
        ::kill(pidNew, SIGKILL);
        ::waitpid(pidNew, nullptr, 0);
        ExpectTheKilledJobsFilesRemoved(next, pathOut);
    }
}

// A job killed in a time namespace whose offset holds a part of a clock tick (4.995 s back) marked its files
// with its start as any run does, and the next job, outside that namespace, removes them as any ended run's:
// the kernel cuts such a shifted start to ticks, and the count is taken as it rounds it.
TEST(RunLockCommandTest, AKilledJobOfATimeNamespaceShiftedByAPartOfATickIsJudgedAsAnyOther)
{
    const auto backByAPartOfATick = [strOffsets = std::string("boottime -5 5000000\n")] { return EnterTimeNamespace(strOffsets); };
    if (const std::string strWhy = WhyNoSetUp(backByAPartOfATick); !strWhy.empty())
        GTEST_SKIP() << "no time namespace of its own can be made here (" << strWhy << ")";
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
    const SHostProgramRun killed = RunHostProgramInChild(
        backByAPartOfATick, PairJobArguments(pathOut, pathSettings), folder.Path(),
        ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "kill", .bAfter = true, .strMark = ""}));
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    const std::set<std::string> setLeft = FolderEntryNames(pathOut);
    ASSERT_FALSE(setLeft.empty());
    // Its marks name its start, its boot and its machine: a mark of its number alone could be judged by nobody.
    const std::string strLead = ".tmp-" + CAtomicFile::RunMark().substr(0, CAtomicFile::RunMark().rfind('-')) + "-";
    size_t nMarked = 0;
    for (const std::string& strName : setLeft) {
        const size_t nAt = strName.find(strLead);
        if (nAt == std::string::npos)
            continue;
        ++nMarked;
        const std::string strProcess = strName.substr(nAt + strLead.size(), strName.find('-', nAt + strLead.size()) - nAt - strLead.size());
        EXPECT_EQ(std::count(strProcess.begin(), strProcess.end(), '.'), ThisMachineOfMarks().empty() ? 2 : 3) << strName;
    }
    EXPECT_GT(nMarked, 0u);

    const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
    ExpectTheKilledJobsFilesRemoved(next, pathOut);
    EXPECT_EQ(next.strErr.find("names no machine id"), std::string::npos) << next.strErr;
    EXPECT_EQ(next.strErr.find("cannot be told"), std::string::npos) << next.strErr;
}

// A first run killed while it copied the bundled rules leaves its half-made folder, which the next run removes
// once its run's lock is free. The folder of the user's rules (XDG_DATA_HOME/tarmex) swapped for a link to
// another folder while that run looked at the half-made one led its removal there: the whole name was removed,
// and with it a folder of the same name in the other folder. Now the removal works from the folder the run held.
TEST(RunLockCommandTest, AHalfMadeRulesFolderIsRemovedFromTheFolderTheRunHeld)
{
    CTemporaryFolder folder;
    const fs::path pathBase = folder.Path() / "data-home" / "tarmex";
    const std::string strDataHome = "XDG_DATA_HOME=" + (folder.Path() / "data-home").string();
    const std::vector<std::string> vctBackup = {"backup", (folder.Path() / "Regeln.xml").string(), "--settings",
                                                folder.Write("settings.json", std::string("{}")).string()};
    std::vector<std::string> vctKilled = ShimEnvironment({.strCall = "mkdir", .strPath = "*/rules.new-*/bin", .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""});
    vctKilled.push_back(strDataHome);
    const SHostProgramRun killed = RunHostProgram(vctBackup, folder.Path(), vctKilled);
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    std::string strHalf;
    for (const std::string& strName : FolderEntryNames(pathBase))
        if (!strName.ends_with(".run"))
            strHalf = strName;
    ASSERT_FALSE(strHalf.empty()) << "no half-made folder: " << killed.strErr;
    // Another folder holding a folder of the same name, which is nobody's leftover.
    const fs::path pathOther = folder.Path() / "other";
    fs::create_directories(pathOther / strHalf);
    folder.Write("other/" + strHalf + "/keep.txt", std::string("kept"));

    const fs::path pathReached = folder.Path() / "reached";
    const fs::path pathGo = folder.Path() / "go";
    std::vector<std::string> vctStopped = ShimEnvironment(
        {.strCall = "open", .strPath = "*/rules.new-*.run", .strAction = "wait:" + pathGo.string(), .lNth = 1, .bAfter = false, .strMark = pathReached.string()});
    vctStopped.push_back(strDataHome);
    SHostProgramRun next;
    std::thread run([&] { next = RunHostProgram(vctBackup, folder.Path(), vctStopped); });
    for (int i = 0; i < 24000 && !fs::exists(pathReached); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool bReached = fs::exists(pathReached);
    const fs::path pathMoved = folder.Path() / "data-home" / "tarmex.moved";
    if (bReached) {
        fs::rename(pathBase, pathMoved);
        fs::create_directory_symlink(pathOther, pathBase);
    }
    folder.Write("go", std::string());
    run.join();
    ASSERT_TRUE(bReached) << "the next run never looked at the half-made folder: " << next.strErr;
    EXPECT_EQ(ReadBytes(pathOther / strHalf / "keep.txt"), "kept") << next.strErr;
    EXPECT_FALSE(fs::exists(pathMoved / strHalf)) << next.strErr;
}

// The rules folder is held from its walk on, and every look at its files works from the folder held: a folder
// put in its place (the held one renamed) while the job read its project made the job look for the rules
// files by their whole names there ("holds no database"), while the job read them from the folder held.
TEST(RunLockCommandTest, TheRulesFilesAreLookedAtInTheRulesFolderTheRunHeld)
{
    CTemporaryFolder folder;
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    const fs::path pathProject = folder.Path() / "project" / "DemoProject.json";
    fs::create_directories(pathProject.parent_path());
    fs::copy_file(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json", pathProject);
    fs::copy_file(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json", pathProject.parent_path() / "HostData.json");
    const fs::path pathReached = folder.Path() / "reached";
    const fs::path pathGo = folder.Path() / "go";
    SHostProgramRun job;
    std::thread run([&] {
        job = RunHostProgram({"job", pathProject.string(), "--answer", "no", "--out", (folder.Path() / "out").string(), "--rules", pathRules.string(),
                              "--settings", folder.Write("settings.json", std::string("{}")).string()},
                             folder.Path(),
                             ShimEnvironment({.strCall = "open", .strPath = "*/DemoProject.json", .strAction = "wait:" + pathGo.string(), .lNth = 1,
                                              .bAfter = false, .strMark = pathReached.string()}));
    });
    for (int i = 0; i < 24000 && !fs::exists(pathReached); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool bReached = fs::exists(pathReached);
    if (bReached) {
        fs::rename(pathRules, folder.Path() / "rules.held");
        fs::create_directory(pathRules);
    }
    folder.Write("go", std::string());
    run.join();
    ASSERT_TRUE(bReached) << "the job never opened its project: " << job.strErr;
    EXPECT_EQ(job.strErr.find("holds no database"), std::string::npos) << job.strErr;
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(FolderEntryNames(pathRules), std::set<std::string>()) << job.strErr;
}
