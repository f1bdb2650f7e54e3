#pragma once

// One run of the built tarmex program as a user starts it, for faults that only show from outside the
// process: no terminal on stdin, stdout and stderr caught in files, and the peak memory of the run as
// the operating system measured it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SHostProgramRun
{
    int iExit = -1;          // -1 when the program did not end normally
    int iSignal = 0;         // the signal that ended the program; 0 when it ended normally
    std::string strOut;
    std::string strErr;
    long lPeakKilobytes = 0; // the largest resident set of the program
    bool bOverran = false;   // still running when its bound passed (the run's, or EStdout::eFullPipe's)
};

// Every run has a bound (240 s, 900 s in a sanitizer build): a run still going then is killed with its
// process group (the program and what it started), bOverran is set, and the test fails naming its command
// line, so that no test stands for good. The bound while a scope lives, for a test of the bound itself:
// counted from the run's start, or, where pathFrom is given, from the moment that file stands (a mark the
// fault shim leaves at its stop), so that no verdict rests on how fast the program gets there; the default
// bound guards the wait for it.
class CRunBoundScope
{
public:
    explicit CRunBoundScope(int iSeconds, const std::filesystem::path& pathFrom = {});
    ~CRunBoundScope();
    CRunBoundScope(const CRunBoundScope&) = delete;
    CRunBoundScope& operator=(const CRunBoundScope&) = delete;

private:
    int m_iBefore;
};

// Runs tarmex with the arguments (each one argument, no shell between) in folder, which also takes the
// files of stdout and stderr. vctEnvironment adds or replaces variables ("NAME=value").
SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment = {});
// Where a run's stdout goes: the file of the folder, as for RunHostProgram; a full disk (/dev/full: every
// write fails with ENOSPC); a pipe whose reader is gone (every write fails with EPIPE, or raises SIGPIPE); a
// full pipe whose reader reads nothing (every write waits). strOut stays empty for those that lose what is
// written. A run into a full pipe gets 10 s, counted from the fault shim's stop where the environment names its
// mark (TARMEX_SHIM_MARK: the point the test is about, however long a sanitizer build on a loaded machine takes to
// get there; the default bound guards the wait for it), else from its start: one still running then is told by
// bOverran, and its pipe's reader goes, so that its writes fail and it ends; one that still runs 5 s later is
// killed.
enum class EStdout
{
    eFile,
    eFullDisk,
    eReaderGone,
    eFullPipe,
};
SHostProgramRun RunHostProgramWithStdout(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                         EStdout eStdout, const std::vector<std::string>& vctEnvironment = {},
                                         std::uint64_t nAddressSpaceBytes = 0);

// The same within an address space of nAddressSpaceBytes (setrlimit RLIMIT_AS on the program): what a
// reader would take beyond it ends the run, whatever the test process itself holds. The peak the system
// tells of a program counts the test process's memory at its start, so a bound is shown this way.
SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment, std::uint64_t nAddressSpaceBytes);

// Where the fault shim (tests/shim/FaultShim.cpp) stops the program: at the lNth call of strCall whose
// path holds strPath (or matches it, a pattern with "*"), before or after the call, with strAction
// ("kill", "signal:INT", "signal:TERM", "signal:HUP", several joined as "signal:INT+TERM", each after
// "stderr-gone," for a stderr whose reader is gone, "sleep:<ms>", "wait:<path>", "fail:<error>" (after a signal step: "signal:TERM,fail:EIO"), "lie": not made, answered 0); strMark, when given, is a file made when the stop
// is reached. lCount: the number of matching calls, from the lNth on, that stop. strLooks ("fail:<error>"),
// when given: once the stop was reached, the looks at names that follow (stat and its kin) fail so, as on a
// share that went away; lLooksCount of them, or all when it is negative.
struct SShimStop
{
    std::string strCall;
    std::string strPath;
    std::string strAction;
    long lNth = 1;
    bool bAfter = false;
    std::string strMark;
    long lCount = 1;
    std::string strLooks = "";
    long lLooksCount = -1;
};

// The environment for RunHostProgram that preloads the fault shim with that stop.
std::vector<std::string> ShimEnvironment(const SShimStop& stop);

// The environment for RunHostProgram that preloads the fault shim with a real-time clock nSeconds ahead of the
// machine's (behind where negative): a clock stepped while a run stands, or a file server's clock seen from the
// other side.
std::vector<std::string> ClockShiftEnvironment(long long nSeconds);

// The environment for RunHostProgram that preloads the fault shim answering file locks as another file
// system does, with the stop as well: strRule "network" refuses an exclusive lock on a descriptor not open
// for writing with EBADF, as a network file system does; "nolock" refuses every lock with ENOLCK. Only
// descriptors whose path holds strPath (or matches it, a pattern with "*") are answered so; every one when
// it is empty.
std::vector<std::string> ShimLockEnvironment(const std::string& strRule, const std::string& strPath = std::string(),
                                             const SShimStop& stop = SShimStop());

// RunHostProgram in a child of the test, once fnSetUp made the child what the case needs (another user, a
// mount namespace of its own): fnSetUp answers 0 to go on, or the exit the run then answers without the
// program. iExit -1 for a run killed. The test may run other threads, so everything the child needs is made
// before the fork: fnSetUp must be async-signal-safe itself (no allocation, no look in the name service;
// see TestUserIds), and what it captures is made when the function is.
SHostProgramRun RunHostProgramInChild(const std::function<int()>& fnSetUp, const std::vector<std::string>& vctArguments,
                                      const std::filesystem::path& folder, const std::vector<std::string>& vctEnvironment = {});

// The user id of "nobody", who is not the administrator.
constexpr unsigned s_idNobodyUser = 65534;

// RunHostProgram as the user "nobody", for what only a user who is not the administrator meets (the
// administrator may write any file). Every file of the folder is handed to that user first;
// fnAfterHandOver then sets what the case needs to belong to somebody else. Without administrator
// rights the run is the test's own.
// vctEnvironment adds or replaces variables, as for RunHostProgram.
SHostProgramRun RunHostProgramAsNobody(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                       const std::function<void()>& fnAfterHandOver = {},
                                       const std::vector<std::string>& vctEnvironment = {});

// The exit of RunHostProgramWithoutProc where the system gives the test no mount namespace of its own, or
// where the program cannot start without /proc at all: a sanitizer build reads its options through /proc
// and stops at once without it when the fault shim is loaded before its runtime.
constexpr int s_iNoMountNamespace = 99;

// RunHostProgram in a mount namespace of its own whose /proc is an empty folder, as in a chroot or a
// container without it. iExit -1 for a run killed, s_iNoMountNamespace where there is no such namespace or
// the program cannot start there.
SHostProgramRun RunHostProgramWithoutProc(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                          const std::vector<std::string>& vctEnvironment = {});
