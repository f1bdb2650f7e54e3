// SQLite's side files of the rules are taken only from whom they may come. In a rules folder others may add
// names to (sticky, or a workgroup's), another user's journal or write-ahead log beside root's rules file
// must never be played back into it, a journal must never make the run read or delete a super-journal
// outside the rules folder, a link at a side name is told as one, and a journal that cannot be rolled back
// where it lies is told so before the rules are touched. Each case opens the rules in a child process (as
// the user the case names) and reads them, which makes SQLite look for a hot journal or a write-ahead log.

#include "dbi/DbiConnection.h"
#include "eav/EavException.h"
#include "support/TestWorkgroup.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <iterator>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t s_uidOther = 65534;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Runs fnWork in a child process as uid (0: as the test runs); answers its exit code, or minus the signal.
int InChild(uid_t uid, const std::function<int()>& fnWork)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(30);
        // As that user's login would be: with the groups the system gives the user.
        if (uid != 0 && BecomeTestUser(uid) != 0)
            ::_exit(90);
        ::_exit(fnWork());
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus);
}

// A rules file of 2000 rows over many pages, at path.
void MakeRules(const fs::path& path)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pDb,
                           "CREATE TABLE t (a, b); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                           "INSERT INTO t SELECT x, randomblob(200) FROM c;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(pDb);
}

// A change of every row cut off after SQLite wrote some of its pages into the file (its cache holds two
// pages): the journal beside it is hot, and the file holds the half-made change until it is played back.
void CutOffAChange(const fs::path& path)
{
    ASSERT_EQ(InChild(0,
                      [&path] {
                          sqlite3* pDb = nullptr;
                          if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
                              return 1;
                          sqlite3_exec(pDb, "PRAGMA cache_size = 2; BEGIN; UPDATE t SET a = a + 100000;", nullptr, nullptr, nullptr);
                          return 0; // ended without commit or rollback, as a killed run ends
                      }),
              0);
}

// A change in write-ahead mode never checkpointed: the log beside the file holds it.
void LeaveALog(const fs::path& path)
{
    ASSERT_EQ(InChild(0,
                      [&path] {
                          sqlite3* pDb = nullptr;
                          if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
                              return 1;
                          sqlite3_exec(pDb, "PRAGMA journal_mode = WAL; UPDATE t SET a = a + 7;", nullptr, nullptr, nullptr);
                          return 0;
                      }),
              0);
}

// Appends to a journal the record that names a super-journal, as SQLite writes it for a commit across files:
// the lock page's number, the name, its length and the sum of its bytes (big-endian) and the journal's magic.
void NameASuperJournal(const fs::path& pathJournal, const std::string& strSuper)
{
    auto bigEndian = [](unsigned n) {
        return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
    };
    unsigned nSum = 0;
    for (char c : strSuper)
        nSum += static_cast<unsigned>(static_cast<signed char>(c));
    const unsigned char abyMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ofstream stream(pathJournal, std::ios::binary | std::ios::app);
    stream << bigEndian(0x40000000u / 4096 + 1) << strSuper << bigEndian(static_cast<unsigned>(strSuper.size())) << bigEndian(nSum);
    stream.write(reinterpret_cast<const char*>(abyMagic), sizeof abyMagic);
}

enum ERulesRead
{
    eRulesRead = 0,
    eRulesRefused = 1,
    eNoReadOnlyMount = 2, // the system lets the child mount nothing
};

// Opens the rules through the file layer and reads them; the message of a refusal goes to pathMessage. With
// bReadOnlyMount, in a mount namespace of its own where the rules folder is mounted read-only.
int ReadRulesInChild(uid_t uid, const fs::path& pathRules, const fs::path& pathMessage, bool bReadOnlyMount = false)
{
    // Made here, for a child of another user to write.
    std::ofstream(pathMessage).close();
    ::chmod(pathMessage.c_str(), 0666);
    return InChild(uid, [&] {
        const std::string strFolder = pathRules.parent_path().string();
        if (bReadOnlyMount &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount(strFolder.c_str(), strFolder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             ::mount("none", strFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
            return static_cast<int>(eNoReadOnlyMount);
        try {
            const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::OpenFile(L"pbzuser1", pathRules, false);
            pConnection->Execute(L"SELECT min(a) FROM t");
            return static_cast<int>(eRulesRead);
        } catch (CEavException& e) {
            std::ofstream(pathMessage, std::ios::trunc) << e.GetText().ToUtf8();
            return static_cast<int>(eRulesRefused);
        }
    });
}

class CRulesFolder
{
public:
    CRulesFolder()
        : m_folder(fs::temp_directory_path() / ("tarmex-dbi-roles-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nFolders)))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "rules");
        // A folder others may add names to, as a workshop's shared one is.
        ::chmod((m_folder / "rules").c_str(), 01777);
        ::chmod(m_folder.c_str(), 0755);
    }
    ~CRulesFolder()
    {
        ::chmod((m_folder / "rules").c_str(), 0755);
        fs::remove_all(m_folder);
    }
    fs::path Path() const { return m_folder; }
    fs::path Rules() const { return m_folder / "rules" / "pbzuser1.sqlite"; }
    fs::path Side(const char* pszEnd) const
    {
        fs::path path = Rules();
        path += pszEnd;
        return path;
    }

private:
    static inline int s_nFolders = 0;
    fs::path m_folder;
};

} // namespace

namespace {

// A process that keeps the rules in write-ahead mode open with a read under way, so that their shared-memory
// index stands with its lock bytes held, as another program's live connection holds them. Not the test
// process itself: a child of it would find that connection's index open already and never open it again.
pid_t s_pidIndexHolder = -1;

void HoldTheIndex(const fs::path& path)
{
    int afdReady[2];
    ASSERT_EQ(::pipe(afdReady), 0);
    s_pidIndexHolder = ::fork();
    if (s_pidIndexHolder == 0) {
        sqlite3* pDb = nullptr;
        const bool bHeld = sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                           sqlite3_exec(pDb, "PRAGMA journal_mode = WAL; UPDATE t SET a = a + 7; BEGIN; SELECT count(*) FROM t;", nullptr,
                                        nullptr, nullptr) == SQLITE_OK;
        const char chReady = bHeld ? 'y' : 'n';
        (void)!::write(afdReady[1], &chReady, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(afdReady[1]);
    char chReady = 0;
    (void)!::read(afdReady[0], &chReady, 1);
    ::close(afdReady[0]);
    ASSERT_EQ(chReady, 'y');
}

void LetTheIndexGo()
{
    if (s_pidIndexHolder > 0) {
        ::kill(s_pidIndexHolder, SIGKILL);
        ::waitpid(s_pidIndexHolder, nullptr, 0);
    }
    s_pidIndexHolder = -1;
}

// The rules folder as a workshop shares it: the group's, setgid, its rules file the owner's and writable by
// the group. Its side files are uidMaker's, with the rules file's mode and the folder's group, as SQLite makes
// them for a member.
void ShareWithTheGroup(const CRulesFolder& folder, const STestWorkgroup& workgroup, uid_t uidMaker)
{
    const fs::path rules = folder.Rules().parent_path();
    ::chown(rules.c_str(), workgroup.uidOwner, workgroup.gidGroup);
    ::chmod(rules.c_str(), 02775);
    ::chown(folder.Rules().c_str(), workgroup.uidOwner, workgroup.gidGroup);
    ::chmod(folder.Rules().c_str(), 0664);
    for (const char* pszEnd : {"-journal", "-wal", "-shm"}) {
        ::chown(folder.Side(pszEnd).c_str(), uidMaker, workgroup.gidGroup);
        ::chmod(folder.Side(pszEnd).c_str(), 0664);
    }
}

} // namespace

TEST(DbiFileRolesTest, ASideFileIsTakenOnlyFromWhomItMayCome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to give files to another user";
    std::string strNoWorkgroup;
    STestWorkgroup workgroup;
    const bool bWorkgroup = TestWorkgroup(workgroup, strNoWorkgroup);
    struct SCase
    {
        const char* pszCase;
        std::function<void(const CRulesFolder&)> fnSetUp;
        uid_t uidRun;
        const char* pszLeft;   // the side file left as it stood; null where the read plays it back
        const char* pszWords;  // what the refusal says after the side file's name; null where the read plays it back
        bool bWorkgroup = false;     // the case needs the users of a workshop
        bool bReadOnlyMount = false; // the rules folder is mounted read-only for the read
    };
    const SCase aCases[] = {
        {"another user's journal beside root's rules",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             ::chown(folder.Side("-journal").c_str(), s_uidOther, s_uidOther);
         },
         0, "-journal", " is not taken as the rules' journal: it belongs to another user, nobody (user id 65534), who may not write "},
        {"another user's write-ahead log beside root's rules",
         [](const CRulesFolder& folder) {
             LeaveALog(folder.Rules());
             ::chown(folder.Side("-wal").c_str(), s_uidOther, s_uidOther);
         },
         0, "-wal", " is not taken as the rules' write-ahead log: it belongs to another user, nobody (user id 65534), who may not write "},
        {"a link at the journal's name",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             fs::rename(folder.Side("-journal"), folder.Path() / "elsewhere-journal");
             fs::create_symlink(folder.Path() / "elsewhere-journal", folder.Side("-journal"));
         },
         0, "-journal", " is a link: a journal or write-ahead log of the rules is never taken through a link"},
        {"root's journal naming a super-journal outside the rules folder",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             fs::create_directories(folder.Path() / "private");
             ::chmod((folder.Path() / "private").c_str(), 0700);
             std::ofstream(folder.Path() / "private" / "precious") << "not a super-journal";
             NameASuperJournal(folder.Side("-journal"), (folder.Path() / "private" / "precious").string());
         },
         0, "-journal", nullptr},
        {"a journal in a rules folder its user may not write",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             const fs::path rules = folder.Rules().parent_path();
             for (const fs::path& path : {rules, folder.Rules(), folder.Side("-journal")})
                 ::chown(path.c_str(), s_uidOther, s_uidOther);
             ::chmod(rules.c_str(), 0555);
         },
         s_uidOther, "-journal",
         " is the journal of a change of the rules that was cut off, and it cannot be rolled back here: this user may not write "
         "the rules folder"},
        // Whom a journal may come from: the rules' owner, this user and the administrator.
        {"root's own journal", [](const CRulesFolder& folder) { CutOffAChange(folder.Rules()); }, 0, nullptr, nullptr},
        // The rules folder is the rules' owner's: in a sticky folder a rules file comes from whoever may add it.
        {"the journal of the rules' owner, read by root",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             ::chown(folder.Rules().parent_path().c_str(), s_uidOther, s_uidOther);
             ::chown(folder.Rules().c_str(), s_uidOther, s_uidOther);
             ::chown(folder.Side("-journal").c_str(), s_uidOther, s_uidOther);
         },
         0, nullptr, nullptr},
        {"root's write-ahead log", [](const CRulesFolder& folder) { LeaveALog(folder.Rules()); }, 0, nullptr, nullptr},
        // A workshop's group: each member may write the rules, so each one's cut-off change is rolled back by
        // any other, the owner included; a user outside the group may not, so theirs is nobody's change.
        {"a colleague's journal beside the group's rules, read by a third member",
         [&](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             ShareWithTheGroup(folder, workgroup, workgroup.uidColleague);
         },
         workgroup.uidThird, nullptr, nullptr, true},
        {"a colleague's write-ahead log beside the group's rules, read by their owner",
         [&](const CRulesFolder& folder) {
             LeaveALog(folder.Rules());
             ShareWithTheGroup(folder, workgroup, workgroup.uidColleague);
         },
         workgroup.uidOwner, nullptr, nullptr, true},
        {"a journal of a user outside the group beside the group's rules",
         [&](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             ShareWithTheGroup(folder, workgroup, workgroup.uidStranger);
         },
         workgroup.uidThird, "-journal",
         " is not taken as the rules' journal: it belongs to another user, tarmexsx (user id " /* the stranger's */, true},
        // A journal that cannot be rolled back where the rules may only be read: told before SQLite's words.
        {"a journal beside rules this user may only read",
         [](const CRulesFolder& folder) {
             CutOffAChange(folder.Rules());
             ::chmod(folder.Rules().c_str(), 0644);
         },
         s_uidOther, "-journal",
         " is the journal of a change of the rules that was cut off, and it cannot be rolled back here: this user may only read the "
         "rules file"},
        {"a journal beside rules on a read-only mount",
         [](const CRulesFolder& folder) { CutOffAChange(folder.Rules()); }, 0, "-journal",
         " is the journal of a change of the rules that was cut off, and it cannot be rolled back here: the rules file ", false, true},
        // The shared-memory index of another user, its lock bytes held, would be read as the index of the rules.
        {"another user's shared-memory index beside root's rules",
         [](const CRulesFolder& folder) {
             HoldTheIndex(folder.Rules());
             ::chown(folder.Side("-shm").c_str(), s_uidOther, s_uidOther);
         },
         0, "-shm", " is not taken as the rules' shared-memory index: it belongs to another user, nobody (user id 65534), who may not write "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (c.bWorkgroup && !bWorkgroup) {
            std::cout << "[ SKIPPED ] " << c.pszCase << ": " << strNoWorkgroup << "\n";
            continue;
        }
        CRulesFolder folder;
        MakeRules(folder.Rules());
        c.fnSetUp(folder);
        const std::string strRulesBefore = ReadBytes(folder.Rules());
        const fs::path pathLeft = c.pszLeft ? folder.Side(c.pszLeft) : fs::path();
        const std::string strLeftBefore = c.pszLeft ? ReadBytes(pathLeft) : std::string();
        const fs::path pathMessage = folder.Path() / "message.txt";

        const int iExit = ReadRulesInChild(c.uidRun, folder.Rules(), pathMessage, c.bReadOnlyMount);
        const std::string strMessage = ReadBytes(pathMessage);
        LetTheIndexGo();
        if (iExit == eNoReadOnlyMount) {
            std::cout << "[ SKIPPED ] " << c.pszCase << ": this system lets the test mount nothing\n";
            continue;
        }
        if (!c.pszLeft) {
            EXPECT_EQ(iExit, eRulesRead) << strMessage;
            EXPECT_TRUE(ReadBytes(folder.Rules()) != strRulesBefore) << "the journal or log was not played back";
            continue;
        }
        ASSERT_EQ(iExit, eRulesRefused);
        if (c.pszWords) {
            EXPECT_NE(strMessage.find(pathLeft.string() + c.pszWords), std::string::npos) << strMessage;
        }
        // The rules and the side file are left as they stood, and so is any file the journal names.
        EXPECT_TRUE(ReadBytes(folder.Rules()) == strRulesBefore) << "the rules changed";
        struct stat status = {};
        EXPECT_EQ(::lstat(pathLeft.c_str(), &status), 0);
        EXPECT_TRUE(ReadBytes(pathLeft) == strLeftBefore) << "the side file changed";
        if (fs::exists(folder.Path() / "private")) {
            EXPECT_NE(strMessage.find((folder.Path() / "private" / "precious").string() +
                                      " is named as the super-journal of a change of the rules, but it lies outside the rules folder"),
                      std::string::npos)
                << strMessage;
            EXPECT_EQ(ReadBytes(folder.Path() / "private" / "precious"), "not a super-journal");
        }
        EXPECT_EQ(strMessage.find("Statement:"), std::string::npos) << strMessage;
        // A cut-off change is never answered with its journal's removal, which would keep it half made.
        if (std::string(c.pszLeft) == "-journal") {
            EXPECT_EQ(strMessage.find("remove it"), std::string::npos) << strMessage;
            EXPECT_EQ(strMessage.find("Remove it"), std::string::npos) << strMessage;
        }
    }
}
