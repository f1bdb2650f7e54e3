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

// One run of the built host program, started through the shell with no terminal to answer questions.
// strShellPrefix runs in that shell first (a "ulimit" that stands in for a full disk). Several
// processes may run at once; Wait ends each.
class CHostProcess
{
public:
    explicit CHostProcess(const std::string& strArguments, const std::string& strShellPrefix = std::string());
    ~CHostProcess(); // waits when Wait was not called
    CHostProcess(const CHostProcess&) = delete;
    CHostProcess& operator=(const CHostProcess&) = delete;

    struct SResult
    {
        int iExit = -1; // -1 when the process did not end normally
        std::string strOut;
        std::string strErr;
    };
    SResult Wait();

private:
    int m_pid = -1;
    int m_fdOut = -1; // the read ends of the host's stdout and stderr
    int m_fdErr = -1;
};

// A path quoted for the shell.
std::string ShellQuoted(const std::filesystem::path& path);
