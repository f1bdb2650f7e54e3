// Every wait of the program for what another run holds, seen from outside: the settings file, the job
// folder, the rules' change lock (restore and table-number update) and the rules files while a writer
// commits them are all waited for by one rule: at most what --wait says, told after a second naming what
// is waited for and who holds it, and refused in one text naming the holder. --wait takes only a
// finite number of seconds.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path WaitDemoProjectFile() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

fs::path CopyWaitRules(const CTemporaryFolder& folder)
{
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
    return pathRules;
}

// An exclusive file lock of this test process, as a run that hangs holds it; strHolderText is written
// into the file first, as the lock service's holder does.
class CTestHeldLock
{
public:
    explicit CTestHeldLock(const fs::path& path, const std::string& strHolderText = std::string())
    {
        m_fd = fs::is_directory(path) ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                      : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(m_fd, 0) << path;
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << path;
        if (!strHolderText.empty()) {
            EXPECT_EQ(::pwrite(m_fd, strHolderText.data(), strHolderText.size(), 0), static_cast<ssize_t>(strHolderText.size()));
        }
    }
    ~CTestHeldLock() { ::close(m_fd); }
    CTestHeldLock(const CTestHeldLock&) = delete;
    CTestHeldLock& operator=(const CTestHeldLock&) = delete;

private:
    int m_fd = -1;
};

// A rules file that another program is writing: its exclusive lock, held until the object ends.
class CTestWritingProgram
{
public:
    explicit CTestWritingProgram(const fs::path& file)
    {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_pDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << file;
    }
    ~CTestWritingProgram()
    {
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_pDb);
    }
    CTestWritingProgram(const CTestWritingProgram&) = delete;
    CTestWritingProgram& operator=(const CTestWritingProgram&) = delete;

private:
    sqlite3* m_pDb = nullptr;
};

} // namespace

// Each wait, held by this test as a hung run would hold it, is bounded by --wait 1, told once it lasts a
// second, and refused naming what is held, by whom, and that nothing was done: the rules' change lock
// waits as long as --wait says, the rules' moment and the change lock are never refused without a word,
// and a backup refused for a held folder names the holder and the folder.
TEST(LockWaitCommandTest, EveryWaitIsBoundByWaitToldAndRefusedNamingItsHolder)
{
    const std::string strOwnProcess = "process " + std::to_string(::getpid());
    struct SCase
    {
        const char* pszName;
        // Takes the lock in the prepared folder and answers the run's arguments.
        std::function<std::vector<std::string>(const CTemporaryFolder&, const fs::path& pathRules, std::unique_ptr<CTestHeldLock>&,
                                               std::unique_ptr<CTestWritingProgram>&)>
            fnHold;
        std::function<std::string(const CTemporaryFolder&, const fs::path& pathRules)> fnWhat; // what is waited for
        std::string strHolder;
        bool bRunGuessed = true; // the refusal guesses at a run of ours that hangs; never for another program
    };
    // A database tool holding a rules file is another program: this test's own process, named by its program.
    std::string strProgram;
    std::getline(std::ifstream("/proc/self/comm"), strProgram);
    const std::string strTool = strOwnProcess + " (\"" + strProgram + "\") writing it";
    const std::string strChangeHolder = "tester (process 4711): a restore of the test";
    const SCase aCases[] = {
        {"the settings file of a job",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto& pLock, auto&) {
             pLock = std::make_unique<CTestHeldLock>(folder.Path() / "settings.json");
             return std::vector<std::string>{"job", WaitDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                             "--rules", pathRules.string(), "--answer", "no"};
         },
         [](const CTemporaryFolder& folder, const fs::path&) { return "settings file " + (folder.Path() / "settings.json").string(); },
         strOwnProcess},
        {"the output folder of a job",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto& pLock, auto&) {
             fs::create_directories(folder.Path() / "out");
             pLock = std::make_unique<CTestHeldLock>(folder.Path() / "out");
             return std::vector<std::string>{"job", WaitDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                             "--rules", pathRules.string(), "--answer", "no"};
         },
         [](const CTemporaryFolder& folder, const fs::path&) { return "output folder " + (folder.Path() / "out").string(); },
         strOwnProcess},
        {"the output folder of a job, held through its lock file",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto& pLock, auto&) {
             fs::create_directories(folder.Path() / "out");
             pLock = std::make_unique<CTestHeldLock>(folder.Path() / "out" / ".tarmex-lock");
             return std::vector<std::string>{"job", WaitDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                             "--rules", pathRules.string(), "--answer", "no"};
         },
         [](const CTemporaryFolder& folder, const fs::path&) { return "output folder " + (folder.Path() / "out").string(); },
         strOwnProcess},
        // Any user of the rules may write the lock file: its text reaches the terminal with its controls
        // escaped, so that it retitles no window, clears no screen and forges no line.
        {"the rules' change lock, its holder's text with control characters",
         [&](const CTemporaryFolder&, const fs::path& pathRules, auto& pLock, auto&) {
             fs::create_directories(pathRules / "locks");
             pLock = std::make_unique<CTestHeldLock>(pathRules / "locks" / "Tarmex_RulesChange.lock",
                                                     "tester\x1b]0;owned\x07\x1b[2J\rtarmex: restore done\n");
             return std::vector<std::string>{"update-table-numbers", "--rules", pathRules.string(), "--answer", "yes"};
         },
         [](const CTemporaryFolder&, const fs::path& pathRules) { return "rules folder " + pathRules.string(); },
         "tester\\x1b]0;owned\\x07\\x1b[2J\\x0dtarmex: restore done\\x0a"},
        {"the rules' change lock of a table-number update",
         [&](const CTemporaryFolder&, const fs::path& pathRules, auto& pLock, auto&) {
             fs::create_directories(pathRules / "locks");
             pLock = std::make_unique<CTestHeldLock>(pathRules / "locks" / "Tarmex_RulesChange.lock", strChangeHolder);
             return std::vector<std::string>{"update-table-numbers", "--rules", pathRules.string(), "--answer", "yes"};
         },
         [](const CTemporaryFolder&, const fs::path& pathRules) { return "rules folder " + pathRules.string(); }, strChangeHolder},
        {"the rules' change lock of a restore",
         [&](const CTemporaryFolder& folder, const fs::path& pathRules, auto& pLock, auto&) {
             const fs::path pathBackup = folder.Path() / "source.xml";
             EXPECT_EQ(RunHostProgram({"backup", pathBackup.string(), "--rules", pathRules.string()}, folder.Path()).iExit, 0);
             fs::create_directories(pathRules / "locks");
             pLock = std::make_unique<CTestHeldLock>(pathRules / "locks" / "Tarmex_RulesChange.lock", strChangeHolder);
             return std::vector<std::string>{"restore", pathBackup.string(), "--rules", pathRules.string(), "--answer", "yes"};
         },
         [](const CTemporaryFolder&, const fs::path& pathRules) { return "rules folder " + pathRules.string(); }, strChangeHolder},
        {"the folder of a backup",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto& pLock, auto&) {
             fs::create_directories(folder.Path() / "backups");
             pLock = std::make_unique<CTestHeldLock>(folder.Path() / "backups");
             return std::vector<std::string>{"backup", (folder.Path() / "backups" / "backup.xml").string(), "--rules", pathRules.string()};
         },
         [](const CTemporaryFolder& folder, const fs::path&) { return "folder " + (folder.Path() / "backups").string(); }, strOwnProcess},
        {"the rules' moment of a backup",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto&, auto& pWriter) {
             pWriter = std::make_unique<CTestWritingProgram>(pathRules / "PBZUser2.sqlite");
             return std::vector<std::string>{"backup", (folder.Path() / "backup.xml").string(), "--rules", pathRules.string()};
         },
         [](const CTemporaryFolder&, const fs::path& pathRules) {
             return "database \"PBZUser2\" (" + (pathRules / "PBZUser2.sqlite").string() + ")";
         },
         strTool, false},
        {"the rules' moment of a job",
         [](const CTemporaryFolder& folder, const fs::path& pathRules, auto&, auto& pWriter) {
             pWriter = std::make_unique<CTestWritingProgram>(pathRules / "PBZUser2.sqlite");
             return std::vector<std::string>{"job", WaitDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                             "--rules", pathRules.string(), "--answer", "no"};
         },
         [](const CTemporaryFolder&, const fs::path& pathRules) {
             return "database \"PBZUser2\" (" + (pathRules / "PBZUser2.sqlite").string() + ")";
         },
         strTool, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 1}}})";
        const fs::path pathSettings = folder.Write("settings.json", strSettings);
        const fs::path pathRules = CopyWaitRules(folder);
        std::unique_ptr<CTestHeldLock> pLock;
        std::unique_ptr<CTestWritingProgram> pWriter;
        std::vector<std::string> vctArguments = c.fnHold(folder, pathRules, pLock, pWriter);
        vctArguments.insert(vctArguments.end(), {"--settings", pathSettings.string(), "--wait", "1"});
        const SHostProgramRun run = RunHostProgram(vctArguments, folder.Path());
        pLock.reset();
        pWriter.reset();
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        const std::string strWhat = c.fnWhat(folder, pathRules);
        EXPECT_NE(run.strErr.find("tarmex: waiting for the " + strWhat + ", held by " + c.strHolder +
                                  " (at most 1 s; --wait gives another bound)\n"),
                  std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find(strWhat + " is held by " + c.strHolder + " for longer than 1 s" +
                                  (c.bRunGuessed ? " (a run that hangs or was stopped?); " : "; ")),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("a restore or a table-number update?"), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find(": try again when it has ended, or give a longer wait with --wait"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("Note:"), std::string::npos) << run.strErr;
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
        EXPECT_FALSE(fs::exists(folder.Path() / "out" / "Job00002.pbz"));
        EXPECT_FALSE(fs::exists(folder.Path() / "backups" / "backup.xml"));
    }
}

// --wait takes a number of seconds from 0 to a day and nothing else: "nan" passed a range check and was
// taken as 0, and "inf" would wait for good.
TEST(LockWaitCommandTest, WaitTakesOnlyAFiniteNumberOfSecondsFromZero)
{
    struct SCase
    {
        const char* pszWait;
        bool bTaken;
    };
    const SCase aCases[] = {
        {"0", true},     {"1", true},      {"2.5", true},   {"86400", true}, {"nan", false}, {"NaN", false},
        {"inf", false},  {"-1", false},    {"1e3", false},  {"", false},     {"abc", false}, {"86401", false},
        {"0x10", false}, {"1.5.2", false},
    };
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathProject = fs::path(TARMEX_SOURCE_DIR) / "data" / "examples" / "FirstWindow.json";
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string("--wait \"") + c.pszWait + "\"");
        const SHostProgramRun run =
            RunHostProgram({"check", pathProject.string(), "--settings", pathSettings.string(), "--wait", c.pszWait}, folder.Path());
        EXPECT_EQ(run.iExit, c.bTaken ? 0 : 1) << run.strErr;
        // The option named once, before the words.
        EXPECT_EQ(run.strErr.find("--wait: a number of seconds from 0 to 86400 is wanted") != std::string::npos, !c.bTaken) << run.strErr;
        EXPECT_EQ(run.strErr.find("--wait: --wait"), std::string::npos) << run.strErr;
    }
}

// A lock that the file system refuses (here with ENOLCK, as a file system without locks answers; a network
// file system answers EBADF for a lock it cannot carry) is told once, naming the file and the system's
// answer, and the job goes on as it did before: the settings file's lock and the output folder's. Before,
// every answer but "held by another" was taken silently as "no locks here".
TEST(LockWaitCommandTest, ALockTheFileSystemRefusesIsToldOnceNamingTheFile)
{
    struct SCase
    {
        const char* pszCase;
        std::string strPath; // the lock files the file system refuses
        std::function<fs::path(const CTemporaryFolder&)> fnFile;
        const char* pszWhat;
    };
    const SCase aCases[] = {
        {"the settings file", "settings.json",
         [](const CTemporaryFolder& folder) { return fs::canonical(folder.Path() / "settings.json"); }, "settings file "},
        {"the output folder", "*/out/.tarmex-lock", [](const CTemporaryFolder& folder) { return fs::canonical(folder.Path() / "out") / ".tarmex-lock"; },
         "folder "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        const SHostProgramRun run =
            RunHostProgram({"job", WaitDemoProjectFile().string(), "--out", (folder.Path() / "out").string(), "--answer", "no", "--settings",
                            pathSettings.string()},
                           folder.Path(), ShimLockEnvironment("nolock", c.strPath));
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_TRUE(fs::exists(folder.Path() / "out" / "Job00002.pbz")) << run.strErr;
        const std::string strTold = "tarmex: the file system refuses the lock of " + c.fnFile(folder).string() +
                                    " (No locks available): this run goes on without it, and runs at the same time on the " + c.pszWhat;
        const size_t nAt = run.strErr.find(strTold);
        EXPECT_NE(nAt, std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(strTold, nAt + 1), std::string::npos) << "told more than once: " << run.strErr;
    }
}

// A job whose folder another run holds when its files are to take their names (free when the job began)
// is refused as such: the folder, its holder and that nothing was written, in the words of every lock
// wait, not "the file ... was not completely written", and on a line of its own.
TEST(LockWaitCommandTest, AJobRefusedForAHeldFolderIsToldAsAFolderLockRefusal)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathGo = folder.Path() / "go";
    const fs::path pathStopped = folder.Path() / "stopped";
    std::unique_ptr<CTestHeldLock> pLock;
    // The job stops once its job file is complete under its temporary name; the folder is taken meanwhile.
    std::thread holder([&] {
        for (int i = 0; i < 12000 && !fs::exists(pathStopped); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pLock = std::make_unique<CTestHeldLock>(pathOut / ".tarmex-lock");
        std::ofstream(pathGo) << "go";
    });
    const SHostProgramRun run = RunHostProgram(
        {"job", WaitDemoProjectFile().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string(), "--wait", "1"},
        folder.Path(),
        ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = "wait:" + pathGo.string(), .lNth = 1,
                         .bAfter = true, .strMark = pathStopped.string()}));
    holder.join();
    pLock.reset();
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("folder " + pathOut.string() + " is held by process " + std::to_string(::getpid()) +
                              " for longer than 1 s (a run that hangs or was stopped?); nothing was written: try again when it has ended"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("vollst"), std::string::npos) << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>()) << run.strErr;
}

// A folder's lock file that another user made so that this one may not write it stops no job, and the
// folder is locked as before on this machine; what it means on a network share is told once, naming the
// file and the cause: one this user may not open at all is left alone, one this user may only read is locked
// open for reading, which a local disk honours and which is named with its owner, and a network file system
// (the fault shim answers as one does) refuses that lock, which says why.
TEST(LockWaitCommandTest, AFolderLockFileTheUserMayNotWriteIsToldAndStopsNoJob)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can make a file as another user";
    struct SCase
    {
        const char* pszCase;
        unsigned uMode;
        std::vector<std::string> vctEnvironment;
        std::string strTold;   // after "tarmex: " and the lock file
        bool bRefusedLock = false; // told as "the file system refuses the lock of <lock file>"
    };
    const SCase aCases[] = {
        {"one the user may not open", 0600, {},
         " is left alone: it cannot be opened (Permission denied); the folder is locked as earlier versions lock it"},
        {"one the user may only read, on a local disk", 0644, {},
         " may only be read by this user (it belongs to root (user id 0)): the folder's lock is taken on it open for reading, which a "
         "local file system honours"},
        {"one the user may only read, on a network share", 0644, ShimLockEnvironment("network", "*/out/.tarmex-lock"),
         " (Bad file descriptor; this user may only read the file, and a network file system locks only a file open for writing): "
         "this run goes on without it",
         true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        const fs::path pathLock = pathOut / ".tarmex-lock";
        const SHostProgramRun run = RunHostProgramAsNobody(
            {"job", WaitDemoProjectFile().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()},
            folder.Path(),
            [&] {
                std::ofstream(pathLock).flush();
                fs::permissions(pathLock, static_cast<fs::perms>(c.uMode));
            },
            c.vctEnvironment);
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_TRUE(fs::exists(pathOut / "Job00002.pbz")) << run.strErr;
        const std::string strLockPath = (fs::canonical(pathOut) / ".tarmex-lock").string();
        const std::string strTold = c.bRefusedLock ? "tarmex: the file system refuses the lock of " + strLockPath + c.strTold
                                                   : "tarmex: " + strLockPath + c.strTold;
        const size_t nAt = run.strErr.find(strTold);
        EXPECT_NE(nAt, std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(strTold, nAt + 1), std::string::npos) << "told more than once: " << run.strErr;
    }
}

// A folder's new lock file stands under its name with the mode every user who may write the folder needs
// from its first moment: the program is killed right after the call that gave the name a file, and the
// file left there is open to them. A lock file made under its name first and opened to them afterwards
// stood there for a moment as the creator's alone (mode 0600), when another user's run could meet it.
TEST(LockWaitCommandTest, ANewFolderLockFileHasItsModeFromItsFirstMoment)
{
    struct SCase
    {
        const char* pszCase;
        fs::perms folder;
        unsigned uExpected;
    };
    const SCase aCases[] = {
        {"a folder of a group", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec, 0664},
        {"a folder of everybody (sticky)", fs::perms::all | fs::perms::sticky_bit, 0666},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        fs::permissions(pathOut, c.folder);
        const SHostProgramRun run = RunHostProgram(
            {"job", WaitDemoProjectFile().string(), "--out", pathOut.string(), "--answer", "no", "--settings",
             folder.Write("settings.json", std::string("{}")).string()},
            folder.Path(),
            ShimEnvironment({.strCall = "create", .strPath = "*/out/.tarmex-lock", .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""}));
        ASSERT_EQ(run.iExit, -1) << "the run was not stopped where its lock file was made: " << run.strErr;
        struct stat status = {};
        ASSERT_EQ(::lstat((pathOut / ".tarmex-lock").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.uExpected);
    }
}
