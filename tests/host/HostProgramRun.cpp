#include "HostProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment)
{
    return RunHostProgram(vctArguments, folder, vctEnvironment, 0);
}

SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment, std::uint64_t nAddressSpaceBytes)
{
    return RunHostProgramWithStdout(vctArguments, folder, EStdout::eFile, vctEnvironment, nAddressSpaceBytes);
}

SHostProgramRun RunHostProgramWithStdout(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                         EStdout eStdout, const std::vector<std::string>& vctEnvironment,
                                         std::uint64_t nAddressSpaceBytes)
{
    const std::filesystem::path pathOut = folder / "program-stdout.txt";
    const std::filesystem::path pathErr = folder / "program-stderr.txt";
    std::vector<std::string> vctArgv{TARMEX_CLI_PATH};
    vctArgv.insert(vctArgv.end(), vctArguments.begin(), vctArguments.end());
    std::vector<char*> vctPointers;
    for (std::string& str : vctArgv)
        vctPointers.push_back(str.data());
    vctPointers.push_back(nullptr);

    // No run writes the home of the user running the tests: its per-user data folder is the test's.
    std::string strDataHome = "XDG_DATA_HOME=" + (folder / "data-home").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only async-signal-safe calls up to exec, apart from putenv of prepared texts.
        const int fdIn = ::open("/dev/null", O_RDONLY);
        int fdOut = -1;
        if (eStdout == EStdout::eFile) {
            fdOut = ::open(pathOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        } else if (eStdout == EStdout::eFullDisk) {
            fdOut = ::open("/dev/full", O_WRONLY);
        } else {
            int afdPipe[2];
            if (::pipe(afdPipe) == 0) {
                ::close(afdPipe[0]);
                fdOut = afdPipe[1];
            }
        }
        const int fdErr = ::open(pathErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 || ::dup2(fdErr, 2) < 0)
            ::_exit(127);
        if (nAddressSpaceBytes > 0) {
            const rlimit limit{nAddressSpaceBytes, nAddressSpaceBytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        ::putenv(strDataHome.data());
        for (const std::string& strVariable : vctEnvironment)
            ::putenv(const_cast<char*>(strVariable.c_str()));
        ::execv(vctPointers[0], vctPointers.data());
        ::_exit(127);
    }
    SHostProgramRun run;
    if (pid < 0)
        return run;
    int iStatus = 0;
    rusage usage{};
    if (::wait4(pid, &iStatus, 0, &usage) == pid) {
        run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
        run.iSignal = WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0;
        run.lPeakKilobytes = usage.ru_maxrss; // kilobytes on Linux
    }
    run.strOut = eStdout == EStdout::eFile ? ReadAll(pathOut) : std::string();
    run.strErr = ReadAll(pathErr);
    return run;
}

SHostProgramRun RunHostProgramInChild(const std::function<int()>& fnSetUp, const std::vector<std::string>& vctArguments,
                                      const std::filesystem::path& folder, const std::vector<std::string>& vctEnvironment)
{
    // The child ends with the program's exit, 125 for a program that did not end normally.
    constexpr int iNotEnded = 125;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (const int iRefused = fnSetUp(); iRefused != 0)
            ::_exit(iRefused);
        const SHostProgramRun run = RunHostProgram(vctArguments, folder, vctEnvironment);
        ::_exit(run.iExit < 0 ? iNotEnded : run.iExit);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    SHostProgramRun run;
    run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
    run.iExit = run.iExit == iNotEnded ? -1 : run.iExit;
    run.strOut = ReadAll(folder / "program-stdout.txt");
    run.strErr = ReadAll(folder / "program-stderr.txt");
    return run;
}

SHostProgramRun RunHostProgramAsNobody(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                       const std::function<void()>& fnAfterHandOver, const std::vector<std::string>& vctEnvironment)
{
    if (::geteuid() != 0)
        return RunHostProgram(vctArguments, folder, vctEnvironment);
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        [[maybe_unused]] const int iIgnored = ::lchown(entry.path().c_str(), s_idNobodyUser, s_idNobodyUser);
    [[maybe_unused]] const int iIgnored = ::chown(folder.c_str(), s_idNobodyUser, s_idNobodyUser);
    if (fnAfterHandOver)
        fnAfterHandOver();
    return RunHostProgramInChild(
        [] { return ::setgroups(0, nullptr) != 0 || ::setgid(s_idNobodyUser) != 0 || ::setuid(s_idNobodyUser) != 0 ? 126 : 0; },
        vctArguments, folder, vctEnvironment);
}

std::vector<std::string> ShimEnvironment(const SShimStop& stop)
{
    // A sanitizer build wants its runtime first among the loaded libraries; the shim comes before it.
    const char* pszAsan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> vctEnvironment{std::string("LD_PRELOAD=") + TARMEX_FAULTSHIM_PATH,
                                            std::string("ASAN_OPTIONS=") + (pszAsan ? pszAsan : "") +
                                                ":verify_asan_link_order=0",
                                            "TARMEX_SHIM_CALL=" + stop.strCall,
                                            "TARMEX_SHIM_PATH=" + stop.strPath,
                                            "TARMEX_SHIM_ACTION=" + stop.strAction,
                                            "TARMEX_SHIM_NTH=" + std::to_string(stop.lNth),
                                            "TARMEX_SHIM_COUNT=" + std::to_string(stop.lCount),
                                            std::string("TARMEX_SHIM_WHEN=") + (stop.bAfter ? "after" : "before")};
    if (!stop.strMark.empty())
        vctEnvironment.push_back("TARMEX_SHIM_MARK=" + stop.strMark);
    if (!stop.strLooks.empty()) {
        vctEnvironment.push_back("TARMEX_SHIM_LOOKS=" + stop.strLooks);
        vctEnvironment.push_back("TARMEX_SHIM_LOOKS_COUNT=" + std::to_string(stop.lLooksCount));
    }
    return vctEnvironment;
}

std::vector<std::string> ShimLockEnvironment(const std::string& strRule, const std::string& strPath, const SShimStop& stop)
{
    std::vector<std::string> vctEnvironment = ShimEnvironment(stop);
    vctEnvironment.push_back("TARMEX_SHIM_LOCKS=" + strRule);
    vctEnvironment.push_back("TARMEX_SHIM_LOCKS_PATH=" + strPath);
    return vctEnvironment;
}

SHostProgramRun RunHostProgramWithoutProc(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                          const std::vector<std::string>& vctEnvironment)
{
    SHostProgramRun run = RunHostProgramInChild(
        [] {
            const bool bHidden = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                 ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0 && ::access("/proc/self", F_OK) != 0;
            return bHidden ? 0 : s_iNoMountNamespace;
        },
        vctArguments, folder, vctEnvironment);
    if (run.strErr.find("ASan runtime does not come first") != std::string::npos)
        run.iExit = s_iNoMountNamespace;
    return run;
}
