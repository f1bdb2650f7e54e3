#pragma once

// The id of a process that has ended, for tests of what a run leaves behind when it is killed; and a file
// made as a run that still runs makes it.

#include "afx/RunMark.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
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
