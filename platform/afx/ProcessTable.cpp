#include "afx/ProcessTable.h"

#include "afx/FolderCall.h"
#include "afx/ThisMachine.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How far this process's time namespace shifts the starts /proc shows, in clock ticks: what the first time
// namespace's count lacks. Read once: a process never changes its time namespace.
struct SStartShift
{
    bool bKnown = false;
    bool bNoTimeNamespaces = false; // the kernel has none: every process shows the machine's own count
    long long nTicks = 0;
    long long nPart = 0; // nanoseconds of a tick beyond nTicks
};

long long TicksPerSecond()
{
    static const long long s_nTicks = [] {
        const long lTicks = ::sysconf(_SC_CLK_TCK);
        return lTicks > 0 ? static_cast<long long>(lTicks) : 100ll;
    }();
    return s_nTicks;
}

const SStartShift& StartShift()
{
    static const SStartShift s_shift = [] {
        SStartShift shift;
        std::string strOffsets;
        const int iErr = CFolderCall::ReadFileHeld("/proc/self/timens_offsets", 4096, strOffsets);
        // A kernel without time namespaces has no such file: every process shows the machine's own count.
        if (iErr == ENOENT) {
            struct stat proc = {};
            shift.bKnown = CFolderCall::StatNamed("/proc/self/stat", proc) == 0;
            shift.bNoTimeNamespaces = shift.bKnown;
            return shift;
        }
        if (iErr == 0 && strOffsets.size() <= 4096)
            shift.bKnown = CProcessTable::ParseStartShift(strOffsets, TicksPerSecond(), shift.nTicks, shift.nPart);
        return shift;
    }();
    return s_shift;
}

// The processes of every space as last looked at, with the start (in the first time namespace's count) the
// machine had counted to when the look began.
struct SProcessLook
{
    std::mutex mutex;
    bool bMade = false;
    unsigned long long nLookedAt = 0;
    std::vector<CProcessTable::SSeenProcess> vctProcesses;
};
SProcessLook& ProcessLook()
{
    static SProcessLook& s_look = *new SProcessLook;
    return s_look;
}

// The machine's count of clock ticks since it started, as the first time namespace counts it; 0 where it
// cannot be read.
unsigned long long TicksNow()
{
    struct timespec now = {};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0 || !StartShift().bKnown)
        return 0;
    const long long nTicks = static_cast<long long>(now.tv_sec) * TicksPerSecond() +
                             static_cast<long long>(now.tv_nsec) / (1000000000ll / TicksPerSecond()) - StartShift().nTicks;
    return nTicks > 0 ? static_cast<unsigned long long>(nTicks) : 0ull;
}

} // namespace

unsigned long long CProcessTable::PidSpace()
{
    static const unsigned long long s_nSpace = [] {
        struct stat status = {};
        return CFolderCall::StatNamed("/proc/self/ns/pid", status) == 0 ? static_cast<unsigned long long>(status.st_ino) : 0ull;
    }();
    return s_nSpace;
}

long CProcessTable::RealPid() { return static_cast<long>(::syscall(SYS_getpid)); }

bool CProcessTable::StartsCanBeTold() { return StartShift().bKnown; }

bool CProcessTable::ParseStartShift(std::string_view strOffsets, long long nTicksPerSecond, long long& nTicks, long long& nPart)
{
    long long nShift = 0;
    long long nShiftPart = 0;
    size_t nLine = 0;
    while (nLine < strOffsets.size()) {
        const size_t nEnd = std::min(strOffsets.find('\n', nLine), strOffsets.size());
        std::string_view strLine = strOffsets.substr(nLine, nEnd - nLine);
        nLine = nEnd + 1;
        std::vector<std::string_view> vctFields;
        while (!strLine.empty()) {
            const size_t nBegin = strLine.find_first_not_of(' ');
            if (nBegin == std::string_view::npos)
                break;
            strLine.remove_prefix(nBegin);
            const size_t nField = std::min(strLine.find(' '), strLine.size());
            vctFields.push_back(strLine.substr(0, nField));
            strLine.remove_prefix(nField);
        }
        // Kernels of the first time namespaces name the clock by its number, 7.
        if (vctFields.empty() || (vctFields[0] != "boottime" && vctFields[0] != "7"))
            continue;
        if (vctFields.size() != 3)
            return false;
        const bool bNegative = vctFields[1].starts_with('-');
        unsigned long long nSeconds = 0;
        unsigned long long nNanoseconds = 0;
        if (!CThisMachine::ParseDecimal(vctFields[1].substr(bNegative ? 1 : 0), 12, nSeconds) ||
            !CThisMachine::ParseDecimal(vctFields[2], 9, nNanoseconds) || nTicksPerSecond <= 0 || 1000000000ll % nTicksPerSecond != 0)
            return false;
        // The nanoseconds are added to the signed seconds, never taken with their sign: -4.5 s is "-5 500000000".
        // Whole seconds are whole ticks, so the nanoseconds alone hold the part of a tick.
        const long long nTick = 1000000000ll / nTicksPerSecond;
        const long long nWholeSeconds = bNegative ? -static_cast<long long>(nSeconds) : static_cast<long long>(nSeconds);
        nShift = nWholeSeconds * nTicksPerSecond + static_cast<long long>(nNanoseconds) / nTick;
        nShiftPart = static_cast<long long>(nNanoseconds) % nTick;
    }
    nTicks = nShift;
    nPart = nShiftPart;
    return true;
}

bool CProcessTable::StartsAgree(unsigned long long nRecorded, long long nRecordersPart, unsigned long long nSeen, long long nOwnPart,
                                long long nTicksPerSecond)
{
    const long long nTick = nTicksPerSecond > 0 ? 1000000000ll / nTicksPerSecond : 0;
    if (nTick <= 0 || nOwnPart < 0 || nOwnPart >= nTick || nRecordersPart >= nTick)
        return false;
    // Of one start s (in nanoseconds), a reader whose namespace shifts by a part p of a tick counts
    // floor((s + p) / tick) after its whole ticks are taken off: the recorder's count lies from
    // floor(d / tick) to floor((tick - 1 + d) / tick) from ours, d being the recorder's part less ours.
    const auto FloorDiv = [nTick](long long n) { return n >= 0 ? n / nTick : -((-n + nTick - 1) / nTick); };
    const long long nLowestPart = nRecordersPart < 0 ? 0 : nRecordersPart;
    const long long nHighestPart = nRecordersPart < 0 ? nTick - 1 : nRecordersPart;
    const long long nFrom = FloorDiv(nLowestPart - nOwnPart);
    const long long nTo = FloorDiv(nTick - 1 + nHighestPart - nOwnPart);
    const long long nApart = nRecorded >= nSeen ? static_cast<long long>(nRecorded - nSeen) : -static_cast<long long>(nSeen - nRecorded);
    return nApart >= nFrom && nApart <= nTo;
}

bool CProcessTable::StartsAgreeOf(unsigned long long nRecorded, long lListedPid, unsigned long long nSeen)
{
    if (!StartsCanBeTold())
        return false;
    // A start counted where no namespace shifts by a part of a tick is whole: the counts agree exactly.
    long long nRecordersPart = -1;
    if (StartShift().bNoTimeNamespaces) {
        nRecordersPart = 0;
    } else {
        std::string strOffsets;
        long long nTicks = 0;
        long long nPart = 0;
        if (CFolderCall::ReadFileHeld("/proc/" + std::to_string(lListedPid) + "/timens_offsets", 4096, strOffsets) == 0 &&
            strOffsets.size() <= 4096 && ParseStartShift(strOffsets, TicksPerSecond(), nTicks, nPart))
            nRecordersPart = nPart;
    }
    return StartsAgree(nRecorded, nRecordersPart, nSeen, StartShift().nPart, TicksPerSecond());
}

bool CProcessTable::ReadProcess(const std::string& strProcess, SProcess& process)
{
    if (!StartsCanBeTold())
        return false;
    std::string strStat;
    if (CFolderCall::ReadFileHeld("/proc/" + strProcess + "/stat", 4096, strStat) != 0)
        return false;
    // "<pid> (<name>) <state> <ppid> ...": the name may hold anything, so the fields are counted from the
    // last ")"; the start is the 22nd field.
    const size_t nNameEnd = strStat.rfind(')');
    const size_t nPidEnd = strStat.find(' ');
    unsigned long long nPid = 0;
    if (nNameEnd == std::string::npos || nPidEnd == std::string::npos || !CThisMachine::ParseDecimal(std::string_view(strStat).substr(0, nPidEnd), 9, nPid))
        return false;
    SProcess read;
    read.lPid = static_cast<long>(nPid);
    std::string_view strFields = std::string_view(strStat).substr(nNameEnd + 1);
    for (int iField = 3; iField <= 22; ++iField) {
        const size_t nBegin = strFields.find_first_not_of(' ');
        if (nBegin == std::string_view::npos)
            return false;
        strFields.remove_prefix(nBegin);
        const size_t nEnd = std::min(strFields.find(' '), strFields.size());
        const std::string_view strField = strFields.substr(0, nEnd);
        if (iField == 3)
            read.bZombie = strField == "Z" || strField == "X";
        if (iField == 22 && !CThisMachine::ParseDecimal(strField, 19, read.nStartTicks))
            return false;
        strFields.remove_prefix(nEnd);
    }
    const long long nShift = StartShift().nTicks;
    if (nShift > 0 && read.nStartTicks < static_cast<unsigned long long>(nShift))
        return false;
    read.nStartTicks = static_cast<unsigned long long>(static_cast<long long>(read.nStartTicks) - nShift);
    process = read;
    return true;
}

unsigned long long CProcessTable::OwnStartTicks()
{
    static const unsigned long long s_nStart = [] {
        SProcess self;
        return ReadProcess("self", self) ? self.nStartTicks : 0ull;
    }();
    return s_nStart;
}

long CProcessTable::InnermostPid(const std::string& strProcess)
{
    std::string strStatus;
    if (CFolderCall::ReadFileHeld("/proc/" + strProcess + "/status", 16384, strStatus) != 0)
        return 0;
    const size_t nLine = strStatus.find("\nNSpid:");
    if (nLine == std::string::npos)
        return 0;
    const size_t nEnd = std::min(strStatus.find('\n', nLine + 1), strStatus.size());
    const std::string_view strLine = std::string_view(strStatus).substr(nLine + 7, nEnd - nLine - 7);
    const size_t nLast = strLine.find_last_of(" \t");
    unsigned long long nPid = 0;
    return CThisMachine::ParseDecimal(strLine.substr(nLast == std::string_view::npos ? 0 : nLast + 1), 9, nPid) ? static_cast<long>(nPid) : 0;
}

bool CProcessTable::IsProcOfThisSpace()
{
    static const bool s_bOurs = [] {
        SProcess self;
        return ReadProcess("self", self) && self.lPid == RealPid();
    }();
    return s_bOurs;
}

bool CProcessTable::SeesEveryProcess()
{
    static const bool s_bEvery = [] {
        SProcess first;
        return PidSpace() == s_nFirstPidSpace && IsProcOfThisSpace() && ReadProcess("1", first);
    }();
    return s_bEvery;
}

bool CProcessTable::LookAtEveryProcess(unsigned long long nFreshAfter, const std::function<void(const std::vector<SSeenProcess>&)>& fnLook)
{
    SProcessLook& look = ProcessLook();
    const std::lock_guard<std::mutex> lock(look.mutex);
    if (!look.bMade || nFreshAfter >= look.nLookedAt) {
        const unsigned long long nNow = TicksNow();
        std::vector<std::string> vctNames;
        if (nNow == 0 || !CFolderCall::NamesHeld("/proc", vctNames))
            return false;
        std::vector<SSeenProcess> vctProcesses;
        for (const std::string& strName : vctNames) {
            unsigned long long nListed = 0;
            if (!CThisMachine::ParseDecimal(strName, 9, nListed))
                continue;
            SProcess process;
            if (!ReadProcess(strName, process))
                continue;
            SSeenProcess seen;
            seen.lPid = InnermostPid(strName);
            seen.lListedPid = static_cast<long>(nListed);
            seen.nStartTicks = process.nStartTicks;
            seen.bZombie = process.bZombie;
            struct stat space = {};
            if (CFolderCall::StatNamed("/proc/" + strName + "/ns/pid", space) == 0)
                seen.nSpace = static_cast<unsigned long long>(space.st_ino);
            if (seen.lPid != 0)
                vctProcesses.push_back(seen);
        }
        look.vctProcesses = std::move(vctProcesses);
        look.nLookedAt = nNow;
        look.bMade = true;
    }
    fnLook(look.vctProcesses);
    return true;
}

void CProcessTable::ForgetProcesses()
{
    SProcessLook& look = ProcessLook();
    const std::lock_guard<std::mutex> lock(look.mutex);
    look.bMade = false;
    look.vctProcesses.clear();
}
