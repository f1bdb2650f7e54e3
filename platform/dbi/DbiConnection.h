#pragma once

// CDbiConnection: one open SQLite file of a logical database, shared by every recordset, transaction
// and direct statement on that database. Holds the prepared statements for reuse and the stack of open
// savepoints. The layer's own classes use it; the rest of the system goes through CDbiRecordset,
// CDbiTransaction and CDirectSQL.

#include "afx/String.h"
#include "dbi/DbiParams.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

    // Opens (bCreate: creates or opens) a database file outside the shared registry; for the tools that
    // build database files. The logical name only labels error messages.
    static std::shared_ptr<CDbiConnection> OpenFile(const CString& strDatabase, const std::filesystem::path& path,
                                                    bool bCreate);

    ~CDbiConnection();
    CDbiConnection(const CDbiConnection&) = delete;
    CDbiConnection& operator=(const CDbiConnection&) = delete;

    // The number of statements all connections of the process have run (each Execute and each script
    // counts one; savepoints do not), so that a test can show what a piece of work costs in statements.
    static long long GetStatementCount() { return s_llStatementCount; }

    const CString& GetName() const { return m_strName; }
    const std::filesystem::path& GetPath() const { return m_path; }

    // Runs one statement with bound values and answers all its result rows (none for a write).
    // A statement that writes counts as a write for the fault injector.
    // Throws CEavException naming the logical database, the statement, the values and SQLite's message.
    SResult Execute(const CString& strSQL, const CDbiParams& params = CDbiParams());

    // Like Execute for a statement that returns nothing; answers the number of rows changed.
    long ExecuteWrite(const CString& strSQL, const CDbiParams& params = CDbiParams());

    // True when strSQL (one statement) only reads. Throws CEavException when it does not compile.
    bool IsReadOnlyStatement(const CString& strSQL);

    // Runs a script of several statements without values (schema files, demo rows).
    void ExecuteScript(const std::string& strUtf8Script, const CString& strScriptName);

    // Savepoints. Begin answers an id; Release/Rollback of an id that an outer release or rollback has
    // already ended does nothing. Ending an outer savepoint ends the inner ones with it.
    long BeginSavepoint();
    void ReleaseSavepoint(long lId);
    void RollbackSavepoint(long lId);
    bool IsSavepointOpen(long lId) const;

    // Throws CEavException with the database, statement and text.
    [[noreturn]] void ThrowError(const CString& strSQL, const CDbiParams& params, const CString& strMessage) const;

private:
    CDbiConnection(const CString& strName, const std::filesystem::path& path, sqlite3* pDb);
    // The compiled statement of strSQL, from the cache or compiled now (params only name the values in
    // an error message); Prepare also binds the values.
    sqlite3_stmt* PrepareCached(const CString& strSQL, const CDbiParams& params);
    sqlite3_stmt* Prepare(const CString& strSQL, const CDbiParams& params);

    CString m_strName;
    std::filesystem::path m_path;
    sqlite3* m_pDb = nullptr;
    std::unordered_map<std::wstring, sqlite3_stmt*> m_mapStatements; // prepared, reused by text
    std::vector<long> m_vctSavepoints;                                 // open savepoints, outermost first
    long m_lNextSavepoint = 1;
    static inline long long s_llStatementCount = 0;
};
