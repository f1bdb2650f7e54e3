// The filter's question whether to replace the source, asked of a person at a terminal: the filtered file
// waits under its temporary name while it is asked, and a Ctrl-C typed there ends the run as it ends one
// before its work, not held off as it is while the file is written or takes its name.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program on a terminal of its own (a pseudo-terminal whose line discipline turns a typed Ctrl-C into
// SIGINT, as a user's terminal does), its output read as it comes.
class CTerminalRun
{
public:
    CTerminalRun(const std::vector<std::string>& vctArguments, const fs::path& folder)
    {
        std::vector<std::string> vctArgv = {TARMEX_CLI_PATH};
        vctArgv.insert(vctArgv.end(), vctArguments.begin(), vctArguments.end());
        std::vector<char*> vctPointers;
        for (std::string& str : vctArgv)
            vctPointers.push_back(str.data());
        vctPointers.push_back(nullptr);
        // This process's environment, the per-user data folder the test's (made before the fork: the child
        // only changes its folder and executes).
        std::vector<std::string> vctVariables;
        for (char** ppsz = environ; *ppsz; ++ppsz)
            if (std::string(*ppsz).rfind("XDG_DATA_HOME=", 0) != 0)
                vctVariables.emplace_back(*ppsz);
        vctVariables.push_back("XDG_DATA_HOME=" + (folder / "data-home").string());
        std::vector<char*> vctEnvp;
        for (std::string& str : vctVariables)
            vctEnvp.push_back(str.data());
        vctEnvp.push_back(nullptr);
        m_pid = ::forkpty(&m_fdMaster, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            if (::chdir(folder.c_str()) == 0)
                ::execve(vctPointers[0], vctPointers.data(), vctEnvp.data());
            ::_exit(127);
        }
    }
    ~CTerminalRun()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fdMaster >= 0)
            ::close(m_fdMaster);
    }
    CTerminalRun(const CTerminalRun&) = delete;
    CTerminalRun& operator=(const CTerminalRun&) = delete;

    bool Started() const { return m_pid > 0; }
    const std::string& Output() const { return m_strOutput; }
    // Reads the output until it holds one of the texts (answers which, from 0) or the terminal closes (-1). A
    // run that neither says one nor ends within the bound of every run fails the test.
    int ReadUntil(const std::vector<std::string>& vctTexts)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        for (;;) {
            for (size_t i = 0; i < vctTexts.size(); ++i)
                if (m_strOutput.find(vctTexts[i]) != std::string::npos)
                    return static_cast<int>(i);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                ADD_FAILURE() << "the run neither ended nor said what was awaited:\n" << m_strOutput;
                return -1;
            }
            pollfd poll = {m_fdMaster, POLLIN, 0};
            if (::poll(&poll, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return -1;
            char acBytes[4096];
            const ssize_t n = ::read(m_fdMaster, acBytes, sizeof acBytes);
            if (n > 0)
                m_strOutput.append(acBytes, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                return -1; // EIO: the program closed its terminal
        }
    }
    void Type(const std::string& strKeys) { ASSERT_EQ(::write(m_fdMaster, strKeys.data(), strKeys.size()), static_cast<ssize_t>(strKeys.size())); }
    // The status waitpid tells of the ended program.
    int Wait()
    {
        int iStatus = 0;
        ::waitpid(m_pid, &iStatus, 0);
        m_pid = -1;
        return iStatus;
    }

private:
    pid_t m_pid = -1;
    int m_fdMaster = -1;
    std::string m_strOutput;
};

std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(FilterQuestionCommandTest, ACtrlCAtTheQuestionEndsTheRunWithTheSourceAsItWas)
{
    CTemporaryFolder folder;
    const fs::path pathJob = folder.Path() / "Auftrag.pbz";
    const fs::path pathSide = folder.Path() / "Auftrag.cmp";
    fs::copy_file(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz", pathJob);
    std::ofstream(pathSide, std::ios::binary) << "side";
    const std::string strJob = Bytes(pathJob);
    const std::string strRules = (fs::path(TARMEX_BINARY_DIR) / "rules").string();
    const std::string strSettings = folder.Write("settings.json", std::string("{}")).string();

    {
        CTerminalRun run({"filter", "--filter", "1", "--rules", strRules, "--settings", strSettings, pathJob.string()}, folder.Path());
        ASSERT_TRUE(run.Started());
        ASSERT_EQ(run.ReadUntil({"Replace it?"}), 0) << run.Output();
        run.Type("\x03");
        const int iSaid = run.ReadUntil({"ended the filter before its job file stood", "held off"});
        if (iSaid == 1)
            run.Type("n\r"); // the run waits for its answer: end it
        const int iStatus = run.Wait();
        EXPECT_EQ(iSaid, 0) << run.Output();
        EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGINT) << run.Output();
        EXPECT_EQ(run.Output().find("held off"), std::string::npos) << run.Output();
    }
    EXPECT_EQ(Bytes(pathJob), strJob);
    EXPECT_EQ(Bytes(pathSide), "side");

    // What the run had begun goes with the next run in the folder, which finds no filter to run.
    const SHostProgramRun next = RunHostProgram(
        {"filter", "--filter", "Keiner", "--rules", strRules, "--settings", strSettings, pathJob.string()}, folder.Path());
    EXPECT_EQ(next.iExit, 1) << next.strErr;
    std::vector<std::string> vctLeft;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        const std::string strName = entry.path().filename().string();
        if (strName.rfind("Auftrag.", 0) == 0 && strName != "Auftrag.pbz" && strName != "Auftrag.cmp")
            vctLeft.push_back(strName);
    }
    EXPECT_TRUE(vctLeft.empty()) << vctLeft.front();
    EXPECT_EQ(Bytes(pathJob), strJob);
    EXPECT_EQ(Bytes(pathSide), "side");
}
