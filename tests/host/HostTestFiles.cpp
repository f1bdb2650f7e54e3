#include "HostTestFiles.h"

#include <atomic>
#include <fstream>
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
