// A program run as a child of a benchmark, timed from spawn to exit with its peak memory. A header, not a
// source: every *_bench.cpp is an executable of its own.

#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct SChildRun
{
    double dSeconds = 0.0;
    double dPeakMB = 0.0;
    bool bSucceeded = false; // ended by itself with exit code 0
};

// Runs vctAll (the program, looked up on PATH where it names no folder, then its arguments), stdout thrown
// away and stderr into pathErr (thrown away where none is given): its wall time and peak resident memory.
inline SChildRun RunChild(std::vector<std::string> vctAll, const std::filesystem::path& pathErr = {})
{
    std::vector<char*> vctArgv;
    for (std::string& str : vctAll)
        vctArgv.push_back(str.data());
    vctArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string strErr = pathErr.empty() ? std::string("/dev/null") : pathErr.string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    SChildRun run;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int iSpawned = posix_spawnp(&pid, vctArgv[0], &actions, nullptr, vctArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (iSpawned != 0)
        return run;
    int iStatus = 0;
    rusage usage{};
    if (::wait4(pid, &iStatus, 0, &usage) != pid)
        return run;
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.dPeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.bSucceeded = WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
    return run;
}
