#pragma once

// CDbiConnection: one open SQLite file of a logical database, shared by every recordset, transaction
// and direct statement on that database. Holds the prepared statements for reuse and the stack of open
// savepoints. The layer's own classes use it; the rest of the system goes through CDbiRecordset,
// CDbiTransaction and CDirectSQL.

#include "afx/FileLockWait.h"
#include "afx/String.h"
#include "dbi/DbiParams.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CDbiRowStore;

class CDbiConnection
{
public:
    // One row of a result: column values as SQLite gave them.
    using Row = std::vector<CDbiValue>;

    struct SResult
    {
        std::vector<CString> vctColumns; // result column names
        std::vector<Row> vctRows;
        long lChanged = 0; // rows changed by a write statement
    };

    // The shared connection of a logical database, opened on first use.
    // Throws CEavException when the name is unknown or the database file does not exist (the message
    // names the file: a missing file is never created silently).
    static std::shared_ptr<CDbiConnection> Get(const CString& strDatabase);

    // The number of statements run on any connection of the process so far (each Execute, ExecuteWrite
    // and QueryInto counts one), so that a test can show what an operation costs in statements.
    static long long GetStatementCount();

    // Opens (bCreate: creates or opens) a database file outside the shared registry; for the tools that
    // build database files. The logical name only labels error messages.
    static std::shared_ptr<CDbiConnection> OpenFile(const CString& strDatabase, const std::filesystem::path& path,
                                                    bool bCreate);

    ~CDbiConnection();
    CDbiConnection(const CDbiConnection&) = delete;
    CDbiConnection& operator=(const CDbiConnection&) = delete;

    const CString& GetName() const { return m_strName; }
    const std::filesystem::path& GetPath() const { return m_path; }

    // Runs one statement with bound values and answers all its result rows (none for a write).
    // A statement that writes counts as a write for the fault injector.
    // Throws CEavException naming the logical database, the statement, the values and SQLite's message;
    // when another program holds a file past the busy timeout, CEavCompleteException naming that file
    // and no statement.
    SResult Execute(const CString& strSQL, const CDbiParams& params = CDbiParams());

    // The result column names of a statement (compiled, not run). Throws as Execute.
    std::vector<CString> GetResultColumns(const CString& strSQL, const CDbiParams& params = CDbiParams());

    // Runs a reading statement and appends every result row to store, as CDbiRowStore::AppendRow takes
    // it (bRowId: the first result column is the rowid). Throws as Execute, and when the statement
    // delivers another number of columns than the store's.
    void QueryInto(const CString& strSQL, const CDbiParams& params, CDbiRowStore& store, bool bRowId);

    // Like Execute for a statement that returns nothing; answers the number of rows changed.
    long ExecuteWrite(const CString& strSQL, const CDbiParams& params = CDbiParams());
    // The rowid of the row the last successful INSERT on this connection added.
    long long GetLastInsertRowId() const;
    // The files the open transaction took the write lock of, each with its change counter as it took the
    // lock (-1: not known; see m_vctCountersAtLock). A commit raises each counter; a rollback keeps it.
    std::vector<std::pair<std::filesystem::path, long long>> GetCountersAtLock() const;

    // True when strSQL (one statement) only reads. Throws CEavException when it does not compile.
    bool IsReadOnlyStatement(const CString& strSQL);

    // Runs a script of several statements without values (schema files, demo rows).
    void ExecuteScript(const std::string& strUtf8Script, const CString& strScriptName);

    // Savepoints: the transactions and rewrites on this connection. Each has an owner (a text such as
    // "the transaction" or "the rewrite of table CleatsData", for messages), and they end strictly
    // inside out: only the innermost open savepoint can be released or rolled back, so an outer owner can
    // never keep or undo what an inner owner has not decided yet.
    // Begin answers the id of a new innermost savepoint.
    long BeginSavepoint(const CString& strOwner);
    // Keeps the writes of lId (they reach the file when lId is the outermost one).
    // Throws CEavException, releasing nothing, when lId is not open or a savepoint begun after it is.
    // When the release itself fails (another connection holds a read lock, the disk is full), lId is
    // rolled back and ended before the exception is thrown: the connection never stays inside a
    // transaction that nobody owns, where every later write would be lost when it closes.
    // A commit whose last step answers an error after it happened (the removal of the journal, or of the
    // super-journal of a commit across files, whose removal is the moment it takes effect) is looked at in
    // the files: when every file written holds the writes and no journal is left, the commit stands and
    // nothing is thrown; when only some do, or the files cannot tell, the exception says so file by file.
    void ReleaseSavepoint(long lId);
    // Undoes and ends lId. Nothing when lId is not open (its writes are gone already).
    // Throws CEavException, undoing nothing, while a savepoint begun after it is open.
    void RollbackSavepoint(long lId);
    // Undoes and ends lId and every savepoint begun after it, for an owner that leaves its scope without
    // deciding (a destructor): the inner owners find their savepoints gone and fail on their next write
    // or commit. Nothing when lId is not open. Never throws.
    void AbandonSavepoint(long lId) noexcept;
    bool IsSavepointOpen(long lId) const;
    // True while a transaction or rewrite is open on this connection.
    bool HasOpenSavepoints() const;

    // Joins the file of logical database strDatabase to this connection under its logical name
    // (SQLite's ATTACH), so that one transaction here writes both files and commits them together: a
    // crash or a failure leaves both as before or both as after. Both files are put in a rollback-journal
    // mode and synced writes if they are not (a commit across files is atomic only there).
    // pOwnConnection, when given, is the program's own connection to that file: SQLite leaves the
    // write-ahead mode only on the one connection that has the file open, so the file is put in a
    // rollback-journal mode through it before it is joined. REQUIRES: no savepoint open here or on
    // pOwnConnection. Throws CEavException (nothing attached) inside a transaction, when the file does
    // not exist, when the two files hold a table of the same name (a statement names its table without its
    // file) or when SQLite refuses. vctCommit names the logical databases the commit spans, for the words of a
    // refusal; empty: this connection's files as they stand.
    void AttachDatabase(const CString& strDatabase, CDbiConnection* pOwnConnection = nullptr,
                        const std::vector<CString>& vctCommit = {});
    // Undoes AttachDatabase. Never throws: a file that stays attached harms nobody.
    void DetachDatabase(const CString& strDatabase) noexcept;

    // How long a statement waits for another connection's lock before it fails. Unless set, every wait
    // follows the process's one bound (CFileLockWait: 5 s, or what --wait gives), in every journal mode: a
    // wait past a second is told on stderr naming the file and the program that holds it, and the refusal
    // names both. A fixed time here (milliseconds) is waited silently instead; -1 goes back to the bound.
    void SetBusyTimeout(int iMilliseconds);
    int GetBusyTimeout() const { return m_iBusyTimeout; }

    // Takes the write lock of every file of the connection at once, inside the open transaction, waiting as
    // every statement does. A transaction that reads before it writes could not wait for another program's
    // write transaction (SQLite refuses a reader's upgrade at once, lest two wait on each other). Throws as
    // Execute when a file stays held. vctStatements: GetWriteLockStatements, asked before the savepoint began
    // (asking reads the files). REQUIRES: a savepoint is open and has read nothing yet.
    std::vector<CString> GetWriteLockStatements();
    void TakeWriteLocks(const std::vector<CString>& vctStatements);

    // Begins a savepoint of strOwner (as BeginSavepoint) and takes the read lock of the file at once, so
    // that no writer can commit the file until the savepoint ends. Waits at most iWaitMilliseconds for a
    // writer that holds the file; answers 0 when it was still held (nothing is left open then), else the
    // savepoint's id. Throws CEavException on any other failure (nothing left open).
    long BeginRead(const CString& strOwner, int iWaitMilliseconds);
    // Ends a savepoint begun by BeginRead: keeps what was written inside it (as ReleaseSavepoint); when
    // nothing was, it only lets the file go, which is no commit (the fault injector does not count it).
    // Throws as ReleaseSavepoint.
    void EndRead(long lId);

    // Throws CEavException with the database, statement and text.
    [[noreturn]] void ThrowError(const CString& strSQL, const CDbiParams& params, const CString& strMessage) const;

private:
    CDbiConnection(const CString& strName, const std::filesystem::path& path, sqlite3* pDb);
    // The compiled statement of strSQL, from the cache or compiled now (params only name the values in
    // an error message); Prepare also binds the values.
    sqlite3_stmt* PrepareCached(const CString& strSQL, const CDbiParams& params);
    sqlite3_stmt* Prepare(const CString& strSQL, const CDbiParams& params);
    // Steps a prepared statement to its end, calling fnRow at each result row, and resets it; counts
    // the statement and tells the fault injector of a write.
    void Run(sqlite3_stmt* pStmt, const CString& strSQL, const CDbiParams& params, const std::function<void()>& fnRow);
    // Runs a statement without values that sets or reads the connection (a PRAGMA, a look at the
    // schema) and answers the first column of every result row as text. Not counted as a write. With pbBusy, a
    // file another connection holds (SQLITE_BUSY, SQLITE_LOCKED) sets *pbBusy and answers nothing instead of
    // throwing.
    std::vector<CString> QueryTexts(const CString& strSQL, bool* pbBusy = nullptr);
    // Makes a schema of this connection one that SQLite commits together with others: a rollback
    // journal, synced (see AttachDatabase).
    void UseAtomicCommit(const CString& strSchema, const std::vector<CString>& vctCommit = {});
    // The position of lId in the savepoint stack; -1 when it is not open.
    int FindSavepoint(long lId) const;
    // Throws when a savepoint begun after the one at nIndex is open (strAction: "release", "roll back").
    void CheckInnermost(size_t nIndex, const wchar_t* pszAction) const;
    // Rolls back and ends the savepoint at nIndex and all inside it; answers SQLite's message of a
    // failure (empty on success). The stack is cut at nIndex whatever happens.
    CString RollbackFrom(size_t nIndex);
    // After SQLite ended the transaction on its own (it does so on some I/O and lock errors), no
    // savepoint is open any more: the owners must find that out instead of writing on in autocommit.
    void ForgetSavepointsIfTransactionEnded();

    // The files of this connection (logical name and path) that another connection reads or writes, found
    // by asking each for the lock a writer needs. REQUIRES: no transaction open here (our own locks would
    // answer).
    std::vector<std::pair<CString, std::filesystem::path>> FindBusyFiles() const;
    // Whether another connection reads or writes the file at path: the lock a commit needs is refused
    // at once. A connection of this process counts as another too.
    static bool IsHeldByAnother(const std::filesystem::path& path);
    // The file another program holds after a statement was refused as busy: the file being joined, the
    // connection's only file, or of several the one found held; the connection's own when none is.
    std::pair<CString, std::filesystem::path> FindHeldFile() const;
    // Throws CEavCompleteException naming the held file (FindHeldFile) and how long it was waited for,
    // without the statement: a refusal by a held file is the user's to settle, not a fault of the SQL.
    [[noreturn]] void ThrowHeld(bool bReading) const;
    // After a failure of pDb (iExtended: its extended result code): when it is a read the system refused,
    // throws CEavCompleteException naming the file and the system's cause, without the statement; else
    // returns. SQLite calls a file "malformed" when the system answers a read of it with an input/output
    // error, and any other refused read a "disk I/O error": neither tells the cause, and "malformed" sends
    // the user to rebuild a sound file. vctFiles: the files the failure may have read, logical name and
    // path, first the one to name when none is known; strMain: the logical name of pDb's own file.
    // pmapSeen: each file's last system error as an earlier failure of the connection left it (by schema),
    // brought up to date here; a file whose error is still that one is not blamed for this failure while
    // another file's error is new, and never for a damaged page. Null for a connection without a past.
    static void ThrowIfReadRefusedOn(sqlite3* pDb, int iExtended, const CString& strMain,
                                     const std::vector<std::pair<CString, std::filesystem::path>>& vctFiles,
                                     std::unordered_map<std::string, int>* pmapSeen = nullptr);
    // ThrowIfReadRefusedOn for this connection's files.
    void ThrowIfReadRefused(int iExtended) const;
    // Where SQLite's result iExtended is a full disk: throws CEavCompleteException naming the file and the
    // full disk, in the user's words, without the statement.
    void ThrowIfDiskFull(int iExtended) const;
    // After a failed commit (rolled back as far as SQLite could), what stands in the files it wrote
    // (vctWritten), looked at on the disk.
    struct SFailedCommit
    {
        enum class EStanding
        {
            eRolledBack, // none holds the writes, as the commit's answer says
            eKept,       // every one holds them and no journal is left: the commit happened
            eMixed,      // strWords say which file holds them, which not and which cannot tell
        };
        EStanding eStanding = EStanding::eRolledBack;
        CString strWords;
    };
    SFailedCommit DescribeFailedCommit(const std::vector<std::pair<CString, std::filesystem::path>>& vctWritten) const;
    // Throws CEavException with the database, file, statement and text.
    [[noreturn]] static void ThrowErrorOn(const CString& strDatabase, const std::filesystem::path& path,
                                          const CString& strSQL, const CDbiParams& params, const CString& strMessage);
    // The logical name and path of every file of this connection: its own first, then the joined ones.
    std::vector<std::pair<CString, std::filesystem::path>> GetFiles() const;

    CString m_strName;
    std::filesystem::path m_path;
    sqlite3* m_pDb = nullptr;
    int m_iBusyTimeout = -1;            // milliseconds, as set on m_pDb; -1: the process's bound (CFileLockWait)
    CFileLockWait::SSpan m_busySpan;    // the wait SQLite's busy handler is in, from its first call
    // Sets m_pDb's wait for a held file as m_iBusyTimeout says.
    void ApplyBusyWait();
    // SQLite's busy handler of a connection that follows the bound: waits a step, told as every wait is;
    // answers 0 at the bound.
    static int OnBusy(void* pConnection, int iCount);
    // The program that holds a file of this connection, with that file ("rules file <path>"), for a wait
    // and a refusal: the first file another process holds a lock of; the connection's own file when none.
    std::pair<CString, CString> DescribeHolder() const;
    // How long a statement waits for a held file, as a user reads it ("5 s").
    CString DescribeWait() const;
    std::vector<CString> m_vctAttached; // the logical databases joined to this connection
    CString m_strAttaching;                // while AttachDatabase joins a file: its logical name and path
    std::filesystem::path m_pathAttaching;
    // Each file's last system error when a failure was last looked at: SQLite keeps a file's last error
    // until another takes its place, so an error met earlier must not be blamed for a later failure.
    mutable std::unordered_map<std::string, int> m_mapSeenErrors;
    // Each file's change counter (from its header on the disk) as the transaction took the file's write
    // lock, by logical name: what a failed commit is compared with. Read only then, since until the lock
    // another program may still commit to the file, and that commit would read as ours. -1: it could not
    // be read, or this transaction's own pages may have reached the file before it was read.
    std::vector<std::pair<CString, long long>> m_vctCountersAtLock;
    // Reads the counter of each file whose write lock the transaction took since the last look.
    void NoteWriteLocks(int iSpillsBefore);
    // The change counter in the header of the file attached as strFile (this connection's own name: its main
    // file), read through SQLite's open file; -1 when it cannot be read.
    long long ChangeCounterOf(const CString& strFile) const;
    // The connection's count of pages written to a file before their commit (a full page cache spills).
    int CacheSpills() const;
    std::unordered_map<std::wstring, sqlite3_stmt*> m_mapStatements; // prepared, reused by text
    struct SSavepoint
    {
        long lId = 0;
        CString strOwner;
    };
    std::vector<SSavepoint> m_vctSavepoints; // open savepoints, outermost first
    long m_lNextSavepoint = 1;
};
