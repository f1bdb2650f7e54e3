#include "HostTestFiles.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

std::filesystem::path FixturePath(const std::string& strName)
{
    return std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "projects" / strName;
}

nlohmann::json ReadFixture(const std::string& strName)
{
    std::ifstream in(FixturePath(strName));
    return nlohmann::json::parse(in);
}

CTemporaryFolder::CTemporaryFolder()
{
    static std::atomic<long> s_lCounter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("tarmex-host-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_lCounter));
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
    return "'" + path.string() + "'";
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
