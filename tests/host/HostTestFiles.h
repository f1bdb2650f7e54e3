#pragma once

// Files of the host tests: the fixture project and host data, and a temporary folder per test for
// broken variants of them.

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

// tests/fixtures/projects/<name>.
std::filesystem::path FixturePath(const std::string& strName);
nlohmann::json ReadFixture(const std::string& strName);

// The names of the entries of a folder; none when it is missing. The folder's lock file (".tarmex-lock"),
// which every run that locked the folder leaves, is not among them.
std::set<std::string> FolderEntryNames(const std::filesystem::path& pathFolder);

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
// strShellPrefix runs in that shell first (the fault shim's variables, a "ulimit"). Several
// processes may run at once; Wait ends each. Runs share one per-user data folder of the test case.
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
    // Reads the host's output as it comes until its stderr holds strText (true), it ends or guard passes
    // (false): for a test that acts once the host has said something (that it waits), never after a fixed
    // time. What was read stays for Wait's result.
    bool WaitForStderr(const std::string& strText, std::chrono::seconds guard);

private:
    // Reads both pipes until stderr holds strUntil or deadline passes (strUntil empty: until both end).
    bool Drain(const std::string& strUntil, std::chrono::steady_clock::time_point deadline);

    int m_pid = -1;
    int m_fdOut = -1; // the read ends of the host's stdout and stderr
    int m_fdErr = -1;
    std::string m_strOut; // what was read of them
    std::string m_strErr;
};

// What a run of the host program gave.
struct SHostRun
{
    int iExit = -1;
    std::string strOut;
    std::string strErr;
};

// The path between single quotes, for a shell command (a quote in it escaped).
std::string Quoted(const std::filesystem::path& path);

// Runs the host program with the arguments (each quoted by the caller), with no terminal to answer
// questions. Its per-user data folder (XDG_DATA_HOME) is "data-home" in the folder, so that no test
// writes the home of the user running it; stdout and stderr are kept in the folder.
SHostRun RunHost(const CTemporaryFolder& folder, const std::string& strArguments);

// A mount for one test, let go with the object: strWhat is what mount mounts ("--bind <file>", a file bound
// over another name as a container is given the user's settings file; "-t tmpfs -o size=… tmpfs", a small
// disk). Mounted() is false where the system lets this process mount nothing.
class CTestMount
{
public:
    CTestMount(const std::string& strWhat, const std::filesystem::path& pathAt);
    ~CTestMount();
    CTestMount(const CTestMount&) = delete;
    CTestMount& operator=(const CTestMount&) = delete;
    bool Mounted() const { return m_bMounted; }

private:
    std::filesystem::path m_pathAt;
    bool m_bMounted = false;
};

// The folder the program starts from, for a test's scope, as a user starts it from theirs: a relative
// output folder is made there.
class CCurrentFolder
{
public:
    explicit CCurrentFolder(const std::filesystem::path& path) { std::filesystem::current_path(path); }
    ~CCurrentFolder() { std::filesystem::current_path(m_pathBefore); }
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;

private:
    std::filesystem::path m_pathBefore = std::filesystem::current_path();
};

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// How often strPart stands in strText (overlapping ones counted).
size_t Occurrences(const std::string& strText, const std::string& strPart);
