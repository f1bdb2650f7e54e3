#pragma once

// CThisMachine: what the system tells of the machine this run stands on and of its processes. A machine is its
// machine id (/etc/machine-id, the same for every start of its system), a start of it is its boot id (a new one
// at every start, the same in every container on that start), a process is its number in its process-number
// space and its start in clock ticks since the machine started. Never its host name: another machine may
// carry the same one. Each value is read once and kept for the whole process, never destroyed: a folder or a
// run may be looked at while the program's other objects end at exit. Safe from several threads.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CThisMachine
{
public:
    // The id the kernel gives this start of the system ("xxxxxxxx-xxxx-..."); empty where it cannot be read
    // (no /proc).
    static const std::string& BootId();
    // Whether text is a boot id as the system gives it (hex digits and dashes): all a record may hold of one.
    static bool IsBootIdText(std::string_view strText);

    // The machine id of the system (/etc/machine-id: 32 lower-case hex digits); empty where it is missing, empty
    // or no such id ("uninitialized" while the system first starts): then what this run leaves cannot be told
    // for this machine's by any other run.
    static const std::string& MachineId();

    // The host name as it may stand in a file name (letters, digits, ".", "_" and "-"; others "_"), at most 64
    // characters, "unknown" where the system gives none: for the user's eyes only.
    static const std::string& HostName();

    // A number as the system writes it (in /proc, in a run's mark): decimal digits alone, at most nMaxDigits;
    // false for anything else.
    static bool ParseDecimal(std::string_view strDigits, size_t nMaxDigits, unsigned long long& nNumber);

    // The process-number space of this process: the inode of /proc/self/ns/pid, 0 when it cannot be read.
    static unsigned long long PidSpace();
    // The number the space every machine starts in has.
    static constexpr unsigned long long s_nFirstPidSpace = 0xEFFFFFFCull;

    // This process's number as the kernel gives it (getpid may be answered otherwise: a test's stand-in for
    // a run of another machine).
    static long RealPid();

    // What /proc/<process>/stat tells of a process: its number as that /proc counts it, whether it ended and
    // was not yet reaped (it makes nothing any more), and its start in clock ticks since the machine started,
    // counted as the machine's first time namespace counts them: the system shows a start shifted by the
    // reader's time namespace (unshare --boottime), and a run inside one and a run outside must agree about
    // one process.
    struct SProcess
    {
        long lPid = 0;
        bool bZombie = false;
        unsigned long long nStartTicks = 0;
    };
    // Reads /proc/<strProcess>/stat ("self", or a number): false where it cannot be read (no such process,
    // one hidden from this user), or where the start cannot be counted so (StartsCanBeTold).
    static bool ReadProcess(const std::string& strProcess, SProcess& process);
    // Whether starts can be counted as the first time namespace counts them: false where this process's
    // time namespace's offsets cannot be read, or shift a start by a part of a clock tick.
    static bool StartsCanBeTold();
    // This process's start (see SProcess); 0 where it cannot be read.
    static unsigned long long OwnStartTicks();
    // The number a process has in its own space, the last one of the "NSpid:" line of
    // /proc/<strProcess>/status; 0 where it cannot be read.
    static long InnermostPid(const std::string& strProcess);

    // Whether the /proc mounted here is of this process's space, so that a number of this space names its
    // entry there: in a container that shows the machine's /proc it is not.
    static bool IsProcOfThisSpace();
    // Whether this run sees every process of the machine: from its first space, where /proc is that space's
    // and shows every user's processes (a /proc mounted with hidepid shows the first process to nobody but
    // root).
    static bool SeesEveryProcess();

    // A process of any space as the machine's first space sees it: its space (0 where it cannot be looked at,
    // another user's), its number there and its start.
    struct SSeenProcess
    {
        unsigned long long nSpace = 0;
        long lPid = 0;
        unsigned long long nStartTicks = 0;
        bool bZombie = false;
    };
    // Every process of the machine, looked at once and kept, so that a folder of many leftovers of containers'
    // runs is judged with one look at /proc, not one per name. A look is made again where nFreshAfter is a
    // start at or after the last look's (a process begun since is not in it), or where none was made since
    // ForgetProcesses; fnLook is given them. False where /proc cannot be read. REQUIRES: SeesEveryProcess.
    static bool LookAtEveryProcess(unsigned long long nFreshAfter, const std::function<void(const std::vector<SSeenProcess>&)>& fnLook);
    // The next LookAtEveryProcess looks again: a clean-up begins.
    static void ForgetProcesses();
};
