#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::filesystem::path FixturePath(const std::string& strName)
{
    return std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "projects" / strName;
}

nlohmann::json ReadFixture(const std::string& strName)
{
    std::ifstream in(FixturePath(strName));
    return nlohmann::json::parse(in);
}

namespace {

// The temporary folder of this test process, under which each test case gets one of its own (TMPDIR, for the
// case and every program it runs): a job cleans the temporary folder of what ended runs of this machine left
// there and says so, so a folder shared with the other test processes, or with an earlier case of this one,
// would let one test's killed run put a line into another test's messages. Made like the system's own (sticky
// and open to all: runs as another user write there too) and removed when the process that made it ends,
// never by a child of it that leaves through exit().
class CProcessTemporaryFolder
{
public:
    CProcessTemporaryFolder()
        : m_pidMaker(::getpid()), m_path(std::filesystem::temp_directory_path() / ("tarmex-host-tests-" + std::to_string(m_pidMaker)))
    {
        std::filesystem::remove_all(m_path);
        MakeOpenToAll(m_path);
        ::setenv("TMPDIR", m_path.c_str(), 1);
    }
    ~CProcessTemporaryFolder()
    {
        std::error_code ec;
        if (::getpid() == m_pidMaker)
            std::filesystem::remove_all(m_path, ec);
    }
    CProcessTemporaryFolder(const CProcessTemporaryFolder&) = delete;
    CProcessTemporaryFolder& operator=(const CProcessTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    static void MakeOpenToAll(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    }

private:
    pid_t m_pidMaker;
    std::filesystem::path m_path;
};

const std::filesystem::path& ProcessTemporaryFolder()
{
    static const CProcessTemporaryFolder s_folder;
    return s_folder.Path();
}

// The current case's temporary folder; empty outside a case.
std::filesystem::path& CaseFolderPath()
{
    static std::filesystem::path s_path;
    return s_path;
}

// Gives each test case a temporary folder of its own from its start to its end, whatever ran before it in this
// process and in whatever order (--gtest_shuffle).
class CCaseTemporaryFolders : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        static long s_lCase = 0;
        CaseFolderPath() = ProcessTemporaryFolder() / ("case-" + std::to_string(++s_lCase));
        std::filesystem::remove_all(CaseFolderPath());
        CProcessTemporaryFolder::MakeOpenToAll(CaseFolderPath());
        ::setenv("TMPDIR", CaseFolderPath().c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ec;
        std::filesystem::remove_all(CaseFolderPath(), ec);
        CaseFolderPath().clear();
        ::setenv("TMPDIR", ProcessTemporaryFolder().c_str(), 1);
    }
};

// Registered as the program starts, before any case: the test executable's own object, never dropped.
const bool s_bCaseFoldersListened = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CCaseTemporaryFolders);
    return true;
}();

// The folder a case's own things go in: the case's, or the process's outside a case.
const std::filesystem::path& CurrentTemporaryFolder()
{
    return CaseFolderPath().empty() ? ProcessTemporaryFolder() : CaseFolderPath();
}

} // namespace

CTemporaryFolder::CTemporaryFolder()
{
    static std::atomic<long> s_lCounter{0};
    m_path = CurrentTemporaryFolder() / ("tarmex-host-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_lCounter));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

CTemporaryFolder::~CTemporaryFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path CTemporaryFolder::Write(const std::string& strName, const std::string& strText) const
{
    const std::filesystem::path path = m_path / strName;
    std::ofstream out(path, std::ios::binary);
    out << strText;
    return path;
}

std::filesystem::path CTemporaryFolder::Write(const std::string& strName, const nlohmann::json& document) const
{
    return Write(strName, document.dump(2));
}

std::string Quoted(const std::filesystem::path& path)
{
    std::string strQuoted = "'";
    for (char ch : path.string())
        strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return strQuoted + "'";
}

CHostProcess::CHostProcess(const std::string& strArguments, const std::string& strShellPrefix)
{
    // Through pipes, not files: a limit on the size of files the host may write must not cut its messages.
    int aiOut[2] = {-1, -1};
    int aiErr[2] = {-1, -1};
    if (::pipe2(aiOut, O_CLOEXEC) != 0 || ::pipe2(aiErr, O_CLOEXEC) != 0)
        return;
    // Its per-user data folder is one of the test case's own, so that no run writes the home of the user
    // running the tests, and no case meets the rules folder an earlier case's runs made or changed there.
    const std::string strCommand = strShellPrefix + " XDG_DATA_HOME=" + Quoted(CurrentTemporaryFolder() / "data-home") +
                                   " exec " + Quoted(TARMEX_CLI_PATH) + " " + strArguments;
    const char* apszArgs[] = {"sh", "-c", strCommand.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, aiOut[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, aiErr[1], 2);
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(apszArgs), environ) == 0)
        m_pid = pid;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(aiOut[1]);
    ::close(aiErr[1]);
    m_fdOut = aiOut[0];
    m_fdErr = aiErr[0];
}

CHostProcess::~CHostProcess()
{
    if (m_pid > 0 || m_fdOut >= 0)
        Wait();
}

bool CHostProcess::Drain(const std::string& strUntil, std::chrono::steady_clock::time_point deadline)
{
    // Both pipes are drained together, so that a host that writes much to one never waits on the other.
    pollfd aPoll[2] = {{m_fdOut, POLLIN, 0}, {m_fdErr, POLLIN, 0}};
    int* apfd[2] = {&m_fdOut, &m_fdErr};
    std::string* apstrText[2] = {&m_strOut, &m_strErr};
    while (aPoll[0].fd >= 0 || aPoll[1].fd >= 0) {
        if (!strUntil.empty() && m_strErr.find(strUntil) != std::string::npos)
            return true;
        int iTimeout = -1;
        if (!strUntil.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            iTimeout = static_cast<int>(std::min<long long>(left.count(), 1000));
        }
        if (::poll(aPoll, 2, iTimeout) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (aPoll[i].fd < 0 || aPoll[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(aPoll[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                apstrText[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(aPoll[i].fd);
                aPoll[i].fd = -1;
                *apfd[i] = -1;
            }
        }
    }
    return !strUntil.empty() && m_strErr.find(strUntil) != std::string::npos;
}

bool CHostProcess::WaitForStderr(const std::string& strText, std::chrono::seconds guard)
{
    return Drain(strText, std::chrono::steady_clock::now() + guard);
}

CHostProcess::SResult CHostProcess::Wait()
{
    Drain(std::string(), {});
    SResult result;
    result.strOut = std::move(m_strOut);
    result.strErr = std::move(m_strErr);
    m_fdOut = m_fdErr = -1;
    if (m_pid > 0) {
        int iStatus = 0;
        if (::waitpid(m_pid, &iStatus, 0) == m_pid && WIFEXITED(iStatus))
            result.iExit = WEXITSTATUS(iStatus);
        m_pid = -1;
    }
    return result;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

SHostRun RunHost(const CTemporaryFolder& folder, const std::string& strArguments)
{
    const std::filesystem::path pathOut = folder.Path() / "stdout.txt";
    const std::filesystem::path pathErr = folder.Path() / "stderr.txt";
    const std::string strCommand = "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + Quoted(TARMEX_CLI_PATH) + " " +
                                   strArguments + " </dev/null >" + Quoted(pathOut) + " 2>" + Quoted(pathErr);
    const int iStatus = std::system(strCommand.c_str());
    SHostRun run;
    run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    run.strOut = ReadBytes(pathOut);
    run.strErr = ReadBytes(pathErr);
    return run;
}

std::set<std::string> FolderEntryNames(const std::filesystem::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pathFolder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename() != ".tarmex-lock")
            setNames.insert(it->path().filename().string());
    }
    return setNames;
}

CTestMount::CTestMount(const std::string& strWhat, const std::filesystem::path& pathAt) : m_pathAt(pathAt)
{
    m_bMounted = std::system(("mount " + strWhat + " " + Quoted(pathAt) + " 2>/dev/null").c_str()) == 0;
}

CTestMount::~CTestMount()
{
    if (m_bMounted)
        (void)!std::system(("umount " + Quoted(m_pathAt)).c_str());
}

size_t Occurrences(const std::string& strText, const std::string& strPart)
{
    size_t nCount = 0;
    for (size_t nAt = strText.find(strPart); nAt != std::string::npos; nAt = strText.find(strPart, nAt + 1))
        ++nCount;
    return nCount;
}
