#pragma once

// The id of a process that has ended, for tests of what a run leaves behind when it is killed; a file made as
// a run that still runs makes it; and the parts of a run's mark that the kernel gives: a process's start and
// this start of the machine.

#include "afx/RunMark.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Writes strBytes to path and holds the run's lock on it for the rest of the test process, as a run that
// still runs holds its files: a later run takes it for an ended run's only where it gets that lock.
inline void WriteAsALiveRun(const std::filesystem::path& path, const std::string& strBytes)
{
    std::ofstream(path, std::ios::binary) << strBytes;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        CRunMark::HoldWhileRunning(fd);
        ::close(fd);
    }
}

// The start of process pid in clock ticks since the machine started (the 22nd field of /proc/<pid>/stat); 0
// where it cannot be read.
inline unsigned long long StartTicksOf(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string strStat((std::istreambuf_iterator<char>(in)), {});
    const size_t nNameEnd = strStat.rfind(')');
    if (nNameEnd == std::string::npos)
        return 0;
    std::istringstream fields(strStat.substr(nNameEnd + 2));
    std::string strField;
    for (int iField = 3; iField <= 22 && fields >> strField; ++iField) {
        if (iField == 22)
            return std::stoull(strField);
    }
    return 0;
}

// The first eight digits of this start's boot id, as a run's mark carries them.
inline std::string ThisBootOfMarks()
{
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string strBoot;
    in >> strBoot;
    return strBoot.substr(0, 8);
}

// The first sixteen digits of this machine's id, as a run's mark carries them; empty where it has none.
inline std::string ThisMachineOfMarks()
{
    std::ifstream in("/etc/machine-id");
    std::string strId;
    in >> strId;
    return strId.size() == 32 ? strId.substr(0, 16) : std::string();
}

// Sixteen digits of a machine id that is not this machine's, as a mark of another machine carries them.
inline std::string OtherMachineOfMarks() { return ThisMachineOfMarks() == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef"; }
// Eight digits of a boot id that is not this start's, as a mark of another machine (or of an earlier start of this
// one) carries them: a boot id is drawn anew at every start of a kernel, so no other machine runs under this one.
inline std::string OtherBootOfMarks() { return ThisBootOfMarks() == "0badb007" ? "b007cafe" : "0badb007"; }

// The process part of a mark, "<pid>.<start>.<boot>.<machine id>", for process pid begun at nStartTicks (of the
// machine strMachine; with none, as the previous version marked it).
inline std::string ProcessMark(long pid, unsigned long long nStartTicks, const std::string& strBoot = ThisBootOfMarks(),
                               const std::string& strMachine = ThisMachineOfMarks())
{
    return std::to_string(pid) + "." + std::to_string(nStartTicks) + "." + strBoot + (strMachine.empty() ? "" : "." + strMachine);
}

// The process part of a mark of a run of this machine that has ended.
inline std::string EndedRunProcess() { return ProcessMark(EndedProcess(), 1); }
// The same of another machine's run, whose process cannot be looked at from here.
inline std::string OtherMachinesRunProcess() { return ProcessMark(EndedProcess(), 1, OtherBootOfMarks(), OtherMachineOfMarks()); }
