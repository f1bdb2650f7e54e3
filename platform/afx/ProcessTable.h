#pragma once

// CProcessTable: the processes of this machine as its kernel counts them. A process is its number in its
// process-number space and its start in clock ticks since the machine started, counted as the machine's
// first time namespace counts them: the system shows a start shifted by the reader's time namespace
// (unshare --boottime, a container's checkpoint and restore), and a run inside one and a run outside must
// agree about one process. What it reads once (this process's space, its time namespace's shift, its own
// start) is kept for the whole process, never destroyed: a run may be looked at while the program's other
// objects end at exit. Safe from several threads.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CProcessTable
{
public:
    // The process-number space of this process: the inode of /proc/self/ns/pid, 0 when it cannot be read.
    static unsigned long long PidSpace();
    // The number the space every machine starts in has.
    static constexpr unsigned long long s_nFirstPidSpace = 0xEFFFFFFCull;

    // This process's number as the kernel gives it (getpid may be answered otherwise: a test's stand-in for
    // a run of another machine).
    static long RealPid();

    // What /proc/<process>/stat tells of a process: its number as that /proc counts it, whether it ended and
    // was not yet reaped (it makes nothing any more), and its start in the first time namespace's ticks.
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
    // time namespace's offsets cannot be read.
    static bool StartsCanBeTold();
    // How far the time namespace whose offsets strOffsets gives (the text of /proc/<process>/timens_offsets:
    // a line a clock, "boottime <seconds> <nanoseconds>", or the clock's number 7 for its name) shifts the
    // starts /proc shows, in clock ticks of nTicksPerSecond a second: nTicks whole ticks (rounded down), and
    // nPart nanoseconds of a tick beyond them (0 to a tick less one). The kernel adds the nanoseconds (0 to
    // 999999999) to the signed seconds: "boottime -5 500000000" is 4.5 s back, "boottime -5 5000000" 4.995 s.
    // No boottime line is no shift. False where a boottime line is malformed.
    static bool ParseStartShift(std::string_view strOffsets, long long nTicksPerSecond, long long& nTicks, long long& nPart);
    // Whether nRecorded, a start a run counted of itself (see SProcess), and nSeen, the start this run reads of
    // a process of the same number, are one start as the kernel rounds them. The kernel shows a start shifted
    // by the reader's time namespace and cut down to whole ticks, so where a namespace shifts by a part of a
    // tick (nRecordersPart, nOwnPart: nanoseconds, see ParseStartShift), the two counts of one start may lie a
    // tick apart, and only as far as those parts say. nRecordersPart below 0: not known (that process's
    // offsets cannot be read), so either count may be the later by the most any part can make.
    static bool StartsAgree(unsigned long long nRecorded, long long nRecordersPart, unsigned long long nSeen, long long nOwnPart,
                            long long nTicksPerSecond);
    // StartsAgree for a start a run recorded and nSeen, read of the process /proc of this run lists under
    // lListedPid, with that process's and this run's namespaces' parts of a tick.
    static bool StartsAgreeOf(unsigned long long nRecorded, long lListedPid, unsigned long long nSeen);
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
        long lListedPid = 0; // its number in the /proc this run reads (the machine's first space)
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
