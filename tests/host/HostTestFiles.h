#pragma once

// Files of the host tests: the fixture project and host data, and a temporary folder per test for
// broken variants of them.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

// tests/fixtures/projects/<name>.
std::filesystem::path FixturePath(const std::string& strName);
nlohmann::json ReadFixture(const std::string& strName);

// A new empty folder, removed with the object.
class CTemporaryFolder
{
public:
    CTemporaryFolder();
    ~CTemporaryFolder();
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes the text (or the document) under the name and answers the file's path.
    std::filesystem::path Write(const std::string& strName, const std::string& strText) const;
    std::filesystem::path Write(const std::string& strName, const nlohmann::json& document) const;

private:
    std::filesystem::path m_path;
};
