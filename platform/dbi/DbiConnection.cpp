#include "dbi/DbiConnection.h"

#include "afx/CodePage.h"
#include "afx/FileLockWait.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "afx/ToldOnce.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFileVfs.h"
#include "afx/FileException.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiRegistry.h"
#include "dbi/DbiRowStore.h"
#include "eav/EavException.h"
#include "eav/EavUserMessage.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>

namespace {

// Resets a reused statement however its use ends, so the next user finds it clean and no read stays
// open across a rollback.
class CStatementUse
{
public:
    explicit CStatementUse(sqlite3_stmt* pStmt) : m_pStmt(pStmt) {}
    ~CStatementUse()
    {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
    }
    CStatementUse(const CStatementUse&) = delete;
    CStatementUse& operator=(const CStatementUse&) = delete;

private:
    sqlite3_stmt* m_pStmt;
};

CDbiValue ColumnValue(sqlite3_stmt* pStmt, int nColumn)
{
    switch (sqlite3_column_type(pStmt, nColumn)) {
    case SQLITE_INTEGER:
        return CDbiValue(static_cast<long>(sqlite3_column_int64(pStmt, nColumn)));
    case SQLITE_FLOAT:
        return CDbiValue(sqlite3_column_double(pStmt, nColumn));
    case SQLITE_NULL:
        return CDbiValue();
    default: {
        const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nColumn));
        const int nBytes = sqlite3_column_bytes(pStmt, nColumn);
        // Another tool may have written bytes that are no UTF-8: kept, so that a write gives them back.
        return CDbiValue(CString(FromUtf8KeepingBytes(std::string_view(pText ? pText : "", static_cast<size_t>(nBytes)))));
    }
    }
}

std::atomic<long long> s_llStatements{0};

// The system's last error on the file of schema pszSchema of pDb; 0 when it met none. SQLite keeps it
// until another error takes its place, so it stays after the read it came from.
int LastSystemError(sqlite3* pDb, const char* pszSchema)
{
    int iErr = 0;
    return sqlite3_file_control(pDb, pszSchema, SQLITE_FCNTL_LAST_ERRNO, &iErr) == SQLITE_OK ? iErr : 0;
}

// Each file's last system error, and whether it is new: another than pmapSeen holds for it (any error
// when there is no map), which is brought up to date.
std::vector<std::pair<int, bool>> LastErrorsOf(sqlite3* pDb, const CString& strMain,
                                               const std::vector<std::pair<CString, std::filesystem::path>>& vctFiles,
                                               std::unordered_map<std::string, int>* pmapSeen)
{
    std::vector<std::pair<int, bool>> vctErrors;
    for (const auto& file : vctFiles) {
        const std::string strSchema = file.first == strMain ? std::string("main") : file.first.ToUtf8();
        const int iErr = LastSystemError(pDb, strSchema.c_str());
        bool bNew = iErr != 0;
        if (pmapSeen) {
            int& iSeen = (*pmapSeen)[strSchema];
            bNew = bNew && iErr != iSeen;
            iSeen = iErr;
        }
        vctErrors.emplace_back(iErr, bNew);
    }
    return vctErrors;
}

// The errors of a read that SQLite answers as "database disk image is malformed" instead of as an I/O error.
bool IsErrorSQLiteCallsMalformed(int iErr)
{
    return iErr == EIO || iErr == ERANGE || iErr == ENXIO;
}

// A file the file layer refused to give SQLite (a planted journal, a link at a side name) is the whole story
// of the error: told naming it and why, without SQLite's words or the statement that met it.
void ThrowIfFileRefused(const CString& strDatabase, const std::filesystem::path& path)
{
    if (const CString strRefusal = DbiTakeFileRefusal(); !strRefusal.IsEmpty())
        throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\" (%s): %s.", strDatabase, ShownPath(path), strRefusal));
}

// SQLite's words for the last error of pDb (pszError, where a call gave them), with the system's cause where SQLite
// had one and left it out: "unable to open database file" alone does not tell a missing folder from one this user
// may not read, nor "disk I/O error" a write past the file size limit from a failing disk.
// *pbCauseAlone, where given, tells that the words are the cause alone, which no statement adds to.
CString ErrorMessage(sqlite3* pDb, const char* pszError = nullptr, bool* pbCauseAlone = nullptr)
{
    CString str = CString::FromUtf8(pszError ? pszError : sqlite3_errmsg(pDb));
    const int iPrimary = sqlite3_extended_errcode(pDb) & 0xff;
    const int iErr = sqlite3_system_errno(pDb);
    // A write past the file size limit is no fault of the disk, and room made on it would not help: said so,
    // by its name alone, not as SQLite's "disk I/O error".
    if (DbiTakeFileSizeLimit() && (iPrimary == SQLITE_IOERR || iPrimary == SQLITE_FULL)) {
        if (pbCauseAlone)
            *pbCauseAlone = true;
        return L"a change of the rules could not be written: " + CFileException(CFileException::fileSizeLimit, CString(), EFBIG).GetReason();
    }
    // A file the file layer refused is told by the refusal alone (ThrowRefusal); the system's word for it would
    // only mislead.
    if (!pszError && (iPrimary == SQLITE_CANTOPEN || iPrimary == SQLITE_IOERR) && iErr != 0 && !DbiHasFileRefusal())
        str += L" (" + CString::FromUtf8(std::strerror(iErr)) + L")";
    return str;
}

std::vector<CString> ColumnNames(sqlite3_stmt* pStmt)
{
    std::vector<CString> vctColumns;
    const int nColumns = sqlite3_column_count(pStmt);
    for (int i = 0; i < nColumns; ++i)
        vctColumns.push_back(CString::FromUtf8(sqlite3_column_name(pStmt, i)));
    return vctColumns;
}

// Why SQLite must not be given the database file at path (it exists): the file, or a journal beside it that
// SQLite opens to play back, is no regular file. A FIFO there would keep the run waiting for a writer for
// good. Empty when there is nothing against it.
CString DescribeNoDatabaseFile(const std::filesystem::path& path)
{
    for (const char* pszEnd : {"", "-journal", "-wal"}) {
        std::filesystem::path file = path;
        file += pszEnd;
        struct stat status = {};
        if (CFolderCall::StatHeld(file, status) != 0)
            continue;
        if (!S_ISREG(status.st_mode)) {
            return CEavException::FormatText(L"%s is no regular file (a FIFO, a device or a folder stands under its name), so it is "
                                             L"not opened; remove it or put the rules file there",
                                             ShownPath(file));
        }
    }
    return CString();
}

CString SavepointName(long lId)
{
    CString str;
    str.Format(L"dbi_savepoint_%ld", lId);
    return str;
}

} // namespace

bool CDbiConnection::IsHeldByAnother(const std::filesystem::path& path)
{
    // The lock a writer needs to commit is refused while another connection reads or writes the file.
    bool bHeld = false;
    sqlite3* pProbe = nullptr;
    DbiUseFileVfs();
    if (sqlite3_open_v2(path.string().c_str(), &pProbe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(pProbe, 0);
        bHeld = (sqlite3_exec(pProbe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY;
        if (!bHeld)
            sqlite3_exec(pProbe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(pProbe);
    return bHeld;
}

CDbiConnection::CDbiConnection(const CString& strName, const std::filesystem::path& path, sqlite3* pDb)
    : m_strName(strName), m_path(path), m_pDb(pDb)
{
}

CDbiConnection::~CDbiConnection()
{
    for (auto& entry : m_mapStatements)
        sqlite3_finalize(entry.second);
    sqlite3_close_v2(m_pDb);
}

std::shared_ptr<CDbiConnection> CDbiConnection::Get(const CString& strDatabase)
{
    const CString strCanonical = DbiCanonicalDatabaseName(strDatabase);
    if (auto pConnection = CDbiRegistry::Find(strCanonical))
        return pConnection;
    auto pConnection = OpenFile(strCanonical, DbiGetDatabasePath(strCanonical), false);
    CDbiRegistry::Store(strCanonical, pConnection);
    return pConnection;
}

std::shared_ptr<CDbiConnection> CDbiConnection::OpenFile(const CString& strDatabase, const std::filesystem::path& path,
                                                         bool bCreate)
{
    std::error_code ec;
    struct stat status = {};
    if (!bCreate && CFolderCall::StatHeld(path, status) == 0) {
        if (const CString strNoFile = DescribeNoDatabaseFile(path); !strNoFile.IsEmpty())
            throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\": %s.", strDatabase, strNoFile));
    }
    if (!bCreate && !CFolderCall::IsRegularFileHeld(path, ec)) {
        // Most often the wrong folder was named: the user needs the folder and the ways out, not the
        // statement that was to run.
        const CString strFolder = ShownPath(std::filesystem::absolute(path, ec).parent_path());
        throw CEavCompleteException(CEavException::FormatText(
            L"The rules folder %s holds no database \"%s\": the file %s does not exist. Choose a folder that "
            L"holds the rules databases (--rules DIR, the setting RulesDataDirectory or TARMEX_RULES_DIR), or "
            L"copy a rules folder (the bundled demo rules, for one) to %s.",
            strFolder, strDatabase, ShownPath(path.filename()), strFolder));
    }
    sqlite3* pDb = nullptr;
    // A connection serves the host thread only, so SQLite need not lock around every call.
    const int iFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (bCreate ? SQLITE_OPEN_CREATE : 0);
    // Every file SQLite opens for the connection, its journals included, through the file layer's open.
    DbiUseFileVfs();
    const int iResult = sqlite3_open_v2(path.string().c_str(), &pDb, iFlags, nullptr);
    if (iResult != SQLITE_OK) {
        const CString strMessage = pDb ? ErrorMessage(pDb) : CString::FromUtf8(sqlite3_errstr(iResult));
        if (pDb) {
            try {
                ThrowIfReadRefusedOn(pDb, sqlite3_extended_errcode(pDb), strDatabase, {{strDatabase, path}});
            } catch (...) {
                sqlite3_close_v2(pDb);
                throw;
            }
        }
        sqlite3_close_v2(pDb);
        ThrowIfFileRefused(strDatabase, path);
        throw CEavException(CEavException::FormatText(L"Database \"%s\": cannot open \"%s\": %s", strDatabase,
                                                      ShownPath(path), strMessage));
    }
    // A double-quoted word is always a name, never a text value that slipped into the SQL.
    sqlite3_db_config(pDb, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(pDb, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(pDb, 1);
    if (!DbiGetDurableWrites())
        sqlite3_exec(pDb, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    std::shared_ptr<CDbiConnection> pConnection(new CDbiConnection(strDatabase, path, pDb));
    pConnection->ApplyBusyWait();
    return pConnection;
}

void CDbiConnection::ApplyBusyWait()
{
    if (m_iBusyTimeout >= 0)
        sqlite3_busy_timeout(m_pDb, m_iBusyTimeout);
    else
        sqlite3_busy_handler(m_pDb, &CDbiConnection::OnBusy, this);
}

int CDbiConnection::OnBusy(void* pConnection, int iCount)
{
    CDbiConnection& connection = *static_cast<CDbiConnection*>(pConnection);
    // SQLite counts the calls of one wait from 0: a new wait begins its own span.
    if (iCount == 0)
        connection.m_busySpan = CFileLockWait::SSpan();
    CString strHolder;
    bool bTried = false;
    // One step of the wait: SQLite tries again when the step is over.
    const bool bGoOn = CFileLockWait::Wait([&] { return connection.DescribeHolder().first; },
                                           [&] { return std::exchange(bTried, true); },
                                           [&] { return connection.DescribeHolder().second; }, &strHolder, &connection.m_busySpan);
    return bGoOn ? 1 : 0;
}

namespace {
// The process that holds a write lock of the file at path, or of its shared-memory index (a writer of a file in
// write-ahead mode); 0 where the system lists none.
long WriterOfFile(const std::filesystem::path& path)
{
    const CString strFile = CStringFromPath(path);
    const long lHolder = CFileLockWait::FindHolderOfPath(strFile);
    return lHolder != 0 ? lHolder : CFileLockWait::FindHolderOfPath(strFile + L"-shm");
}

// The process that holds a lock of the file at path: a writer before a reader, who keeps only a writer out; 0
// where the system lists none. A reader of a file in write-ahead mode holds a lock of its shared-memory index only.
long HolderOfFile(const std::filesystem::path& path)
{
    if (const long lWriter = WriterOfFile(path); lWriter != 0)
        return lWriter;
    const CString strFile = CStringFromPath(path);
    const long lHolder = CFileLockWait::FindUserOfPath(strFile);
    return lHolder != 0 ? lHolder : CFileLockWait::FindUserOfPath(strFile + L"-shm");
}
} // namespace

std::pair<CString, CString> CDbiConnection::DescribeHolder() const
{
    // SQLite does not say which file's lock it waits for. A file being joined is the one; of the files of the
    // connection, one another process writes keeps out every lock wanted on it, and a reader keeps out only a
    // write: a reader of one file is named only where no file has a writer, never in place of the writer of
    // another file, who is the one the wait is for.
    std::vector<std::pair<CString, std::filesystem::path>> vctFiles;
    if (!m_strAttaching.IsEmpty())
        vctFiles.emplace_back(m_strAttaching, m_pathAttaching);
    else
        vctFiles = GetFiles();
    for (const auto& [strName, path] : vctFiles)
        if (const long lWriter = WriterOfFile(path); lWriter != 0)
            return {L"rules file " + ShownPath(path), CFileLockWait::DescribeProgram(lWriter)};
    for (const auto& [strName, path] : vctFiles)
        if (const long lHolder = HolderOfFile(path); lHolder != 0)
            return {L"rules file " + ShownPath(path), CFileLockWait::DescribeProgram(lHolder)};
    return {L"rules file " + ShownPath(vctFiles.empty() ? m_path : vctFiles.front().second), CFileLockWait::DescribeProgram(0)};
}

CString CDbiConnection::DescribeWait() const
{
    return m_iBusyTimeout < 0 ? CFileLockWait::DescribeBound() : CEavException::FormatText(L"%g s", m_iBusyTimeout / 1000.0);
}

std::vector<CString> CDbiConnection::GetWriteLockStatements()
{
    std::vector<CString> vctStatements;
    for (const auto& [strName, path] : GetFiles()) {
        const CString strSchema = strName == m_strName ? CString(L"main") : strName;
        const std::vector<CString> vctTables =
            QueryTexts(L"SELECT name FROM \"" + strSchema + L"\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' LIMIT 1");
        // A write that changes nothing: it takes the file's write lock, and its commit writes nothing.
        if (!vctTables.empty())
            vctStatements.push_back(L"DELETE FROM \"" + strSchema + L"\".\"" + vctTables.front() + L"\" WHERE 0");
    }
    return vctStatements;
}

void CDbiConnection::TakeWriteLocks(const std::vector<CString>& vctStatements)
{
    for (const CString& strStatement : vctStatements) {
        bool bBusy = false;
        QueryTexts(strStatement, &bBusy);
        if (bBusy)
            ThrowHeld(false);
    }
}

void CDbiConnection::ThrowIfReadRefusedOn(sqlite3* pDb, int iExtended, const CString& strMain,
                                          const std::vector<std::pair<CString, std::filesystem::path>>& vctFiles,
                                          std::unordered_map<std::string, int>* pmapSeen)
{
    const std::vector<std::pair<int, bool>> vctErrors = LastErrorsOf(pDb, strMain, vctFiles, pmapSeen);
    const bool bReadError = iExtended == SQLITE_IOERR_READ || iExtended == SQLITE_IOERR_CORRUPTFS;
    if (!bReadError && (iExtended & 0xff) != SQLITE_CORRUPT)
        return;
    auto throwRefused = [](const std::pair<CString, std::filesystem::path>& file, int iErr) {
        throw CEavCompleteException(CEavException::FormatText(
            L"Database \"%s\" (%s): the file cannot be read (%S): the system refused a read of it, which says "
            L"nothing against the file itself. Try again; if it fails again, look at the disk or the network share "
            L"that holds it.",
            file.first, ShownPath(file.second), iErr != 0 ? std::strerror(iErr) : "an input/output error"));
    };
    // SQLite does not say which file a read failed on; the one whose last error is the read's does. A file
    // keeps its last error, so a file read wrong at an earlier failure still holds that error: it is blamed
    // for a refused read only when no file's error is new, and never for a damaged page, which its own
    // file's new error (or none) tells.
    const int iSystemErr = bReadError ? sqlite3_system_errno(pDb) : 0;
    for (const bool bOnlyNew : {true, false}) {
        for (size_t i = 0; i < vctFiles.size(); ++i) {
            const auto [iErr, bNew] = vctErrors[i];
            if (iErr != 0 && (bNew || !bOnlyNew) && (bReadError ? iErr == iSystemErr : bNew && IsErrorSQLiteCallsMalformed(iErr)))
                throwRefused(vctFiles[i], iErr);
        }
    }
    if (bReadError)
        throwRefused(vctFiles.front(), iSystemErr);
}

namespace {

// Whether the file of the schema pszSchema is in write-ahead mode, by its header as SQLite's own descriptor
// reads it: closing a descriptor of our own would let go of SQLite's locks of the file.
bool IsInWriteAheadMode(sqlite3* pDb, const char* pszSchema)
{
    sqlite3_file* pFile = nullptr;
    if (sqlite3_file_control(pDb, pszSchema, SQLITE_FCNTL_FILE_POINTER, &pFile) != SQLITE_OK || !pFile || !pFile->pMethods)
        return false;
    unsigned char aHeader[20] = {};
    return pFile->pMethods->xRead(pFile, aHeader, sizeof aHeader, 0) == SQLITE_OK && aHeader[18] == 2 && aHeader[19] == 2;
}

} // namespace

void CDbiConnection::ThrowIfReadRefused(int iExtended) const
{
    std::vector<std::pair<CString, std::filesystem::path>> vctFiles = GetFiles();
    // A file being joined is the one read while it is joined, before it is one of the connection's files.
    if (!m_strAttaching.IsEmpty())
        vctFiles.insert(vctFiles.begin(), {m_strAttaching, m_pathAttaching});
    // A file in write-ahead mode is read through its shared-memory index, which a reader must be able to make
    // beside it or find there: a user who may only read the rules, in a folder only others may write, is
    // refused with SQLite's "attempt to write a readonly database", though reading writes nothing.
    if ((iExtended & 0xff) == SQLITE_READONLY) {
        for (const auto& [strName, path] : vctFiles) {
            if (!IsInWriteAheadMode(m_pDb, strName == m_strName ? "main" : strName.ToUtf8().c_str()))
                continue;
            const CString strFile = ShownPath(path);
            throw CEavCompleteException(CEavException::FormatText(
                L"Database \"%s\" (%s): the file is in write-ahead mode (\"wal\"), which a database tool leaves it in, and is read "
                L"only where its shared-memory index %s-shm stands or can be made beside it, which this user may not do in that "
                L"folder. Whoever may write the rules folder takes the file out of that mode (sqlite3 %s \"PRAGMA journal_mode = "
                L"DELETE\" while no program has it open; a restore does so for pbzuser1 and PBZUser2); the command then runs",
                strName, strFile, strFile, strFile));
        }
    }
    ThrowIfReadRefusedOn(m_pDb, iExtended, m_strName, vctFiles, &m_mapSeenErrors);
}

void CDbiConnection::ThrowIfDiskFull(int iExtended) const
{
    if ((iExtended & 0xff) != SQLITE_FULL)
        return;
    // The statement and its values say nothing to the user; the full disk, and which file it holds, do.
    throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\" (%s): the disk that holds the rules is full (or this user's "
                                                          L"share of it is spent), so a change of the rules could not be written",
                                                          m_strName, ShownPath(m_path)));
}

void CDbiConnection::ThrowError(const CString& strSQL, const CDbiParams& params, const CString& strMessage) const
{
    ThrowErrorOn(m_strName, m_path, strSQL, params, strMessage);
}

void CDbiConnection::ThrowErrorOn(const CString& strDatabase, const std::filesystem::path& path, const CString& strSQL,
                                  const CDbiParams& params, const CString& strMessage)
{
    ThrowIfFileRefused(strDatabase, path);
    CString strText = CEavException::FormatText(L"Database \"%s\" (%s): %s\nStatement: %s", strDatabase,
                                                ShownPath(path), strMessage, strSQL);
    if (!params.IsEmpty())
        strText += L"\nValues: " + params.ToDisplayText();
    if (strMessage.Find(L"no such table") >= 0)
        strText += L"\nThe table is missing from the database file: rebuild the rules database from its schema.";
    throw CEavException(strText);
}

std::pair<CString, std::filesystem::path> CDbiConnection::FindHeldFile() const
{
    if (!m_strAttaching.IsEmpty())
        return {m_strAttaching, m_pathAttaching};
    const std::vector<std::pair<CString, std::filesystem::path>> vctFiles = GetFiles();
    if (vctFiles.size() == 1)
        return vctFiles.front();
    // Of several files, only one that this connection holds no lock on can be asked fairly: our own lock
    // would make any of the others look held.
    std::vector<std::pair<CString, std::filesystem::path>> vctHeld;
    for (const auto& file : vctFiles) {
        const CString strSchema = file.first == m_strName ? CString(L"main") : file.first;
        if (sqlite3_txn_state(m_pDb, strSchema.ToUtf8().c_str()) != SQLITE_TXN_NONE)
            continue;
        if (IsHeldByAnother(file.second))
            vctHeld.push_back(file);
    }
    if (vctHeld.size() == 1)
        return vctHeld.front();
    // Of several held, a file another process writes is the one the lock waited for: a reader keeps out a write
    // only, a writer every lock.
    for (const auto& file : vctHeld)
        if (WriterOfFile(file.second) != 0)
            return file;
    return vctFiles.front();
}

void CDbiConnection::ThrowHeld(bool bReading) const
{
    const auto [strName, path] = FindHeldFile();
    // The statement and SQLite's words tell the user nothing; which file another program holds, who holds it,
    // and what to do about it, does. The context lines the callers add are left to the trace.
    throw CEavCompleteException(CEavException::FormatText(
        bReading ? L"Database \"%s\" (%s): another program is writing the file and has held it for more than %s; "
                   L"nothing could be read from it. It is held by %s. Try again when it has finished.%s"
                 : L"Database \"%s\" (%s): another program is reading or writing the file and has held it for more "
                   L"than %s; nothing could be written to it. It is held by %s. Try again when it has finished.%s",
        strName, ShownPath(path), DescribeWait(), CFileLockWait::DescribeProgram(HolderOfFile(path)),
        m_iBusyTimeout < 0 ? L" (--wait gives a longer wait.)" : L""));
}

bool CDbiConnection::IsReadOnlyStatement(const CString& strSQL)
{
    return sqlite3_stmt_readonly(PrepareCached(strSQL, CDbiParams())) != 0;
}

sqlite3_stmt* CDbiConnection::PrepareCached(const CString& strSQL, const CDbiParams& params)
{
    sqlite3_stmt* pStmt = nullptr;
    auto it = m_mapStatements.find(strSQL.Str());
    if (it != m_mapStatements.end()) {
        pStmt = it->second;
    } else {
        const std::string strUtf8 = strSQL.ToUtf8();
        const char* pszTail = nullptr;
        const int iPrepared = sqlite3_prepare_v2(m_pDb, strUtf8.c_str(), static_cast<int>(strUtf8.size()), &pStmt, &pszTail);
        if (iPrepared != SQLITE_OK) {
            const CString strMessage = ErrorMessage(m_pDb);
            sqlite3_finalize(pStmt);
            // Compiling reads the schema, which another program's write lock keeps out.
            if ((iPrepared & 0xff) == SQLITE_BUSY)
                ThrowHeld(true);
            ThrowIfReadRefused(iPrepared);
            ThrowError(strSQL, params, strMessage);
        }
        if (!pStmt)
            ThrowError(strSQL, params, L"empty statement");
        for (; pszTail && *pszTail; ++pszTail) {
            if (*pszTail != ' ' && *pszTail != '\t' && *pszTail != '\r' && *pszTail != '\n' && *pszTail != ';') {
                sqlite3_finalize(pStmt);
                ThrowError(strSQL, params, L"more than one statement given where one is expected");
            }
        }
        // Table statements repeat; a flood of one-off texts must not keep every statement alive.
        if (m_mapStatements.size() >= 256) {
            for (auto& entry : m_mapStatements)
                sqlite3_finalize(entry.second);
            m_mapStatements.clear();
        }
        m_mapStatements.emplace(strSQL.Str(), pStmt);
    }
    return pStmt;
}

sqlite3_stmt* CDbiConnection::Prepare(const CString& strSQL, const CDbiParams& params)
{
    sqlite3_stmt* pStmt = PrepareCached(strSQL, params);
    if (sqlite3_bind_parameter_count(pStmt) != params.GetCount()) {
        ThrowError(strSQL, params,
                   CEavException::FormatText(L"the statement has %d placeholders but %d values were given",
                                             sqlite3_bind_parameter_count(pStmt), params.GetCount()));
    }
    for (int i = 0; i < params.GetCount(); ++i) {
        const int nIndex = i + 1;
        const CDbiValue::Variant& value = params.GetAt(i).Get();
        int iResult = SQLITE_OK;
        if (std::holds_alternative<long>(value)) {
            iResult = sqlite3_bind_int64(pStmt, nIndex, std::get<long>(value));
        } else if (std::holds_alternative<double>(value)) {
            iResult = sqlite3_bind_double(pStmt, nIndex, std::get<double>(value));
        } else if (std::holds_alternative<CString>(value)) {
            const std::string strUtf8 = std::get<CString>(value).ToUtf8();
            iResult = sqlite3_bind_text(pStmt, nIndex, strUtf8.c_str(), static_cast<int>(strUtf8.size()),
                                        SQLITE_TRANSIENT);
        } else if (std::holds_alternative<bool>(value)) {
            iResult = sqlite3_bind_int64(pStmt, nIndex, std::get<bool>(value) ? -1 : 0);
        } else {
            iResult = sqlite3_bind_null(pStmt, nIndex);
        }
        if (iResult != SQLITE_OK) {
            sqlite3_clear_bindings(pStmt);
            ThrowError(strSQL, params, ErrorMessage(m_pDb));
        }
    }
    return pStmt;
}

long long CDbiConnection::GetStatementCount()
{
    return s_llStatements.load();
}

void CDbiConnection::Run(sqlite3_stmt* pStmt, const CString& strSQL, const CDbiParams& params,
                         const std::function<void()>& fnRow)
{
    ++s_llStatements;
    CStatementUse use(pStmt);
    const bool bWrites = !sqlite3_stmt_readonly(pStmt);
    if (bWrites)
        CDbiFaultInjector::OnWrite(m_strName, strSQL);
    const int iSpills = bWrites && !m_vctSavepoints.empty() ? CacheSpills() : 0;
    for (;;) {
        const int iStep = sqlite3_step(pStmt);
        // The write lock is taken by the first step that writes, and its counter read right after it.
        if (bWrites && !m_vctSavepoints.empty())
            NoteWriteLocks(iSpills);
        if (iStep == SQLITE_DONE)
            break;
        if (iStep != SQLITE_ROW) {
            bool bCauseAlone = false;
            const CString strMessage = ErrorMessage(m_pDb, nullptr, &bCauseAlone);
            ForgetSavepointsIfTransactionEnded();
            if ((iStep & 0xff) == SQLITE_BUSY)
                ThrowHeld(sqlite3_stmt_readonly(pStmt) != 0);
            ThrowIfReadRefused(iStep);
            if (bCauseAlone)
                throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\" (%s): %s", m_strName, ShownPath(m_path), strMessage));
            ThrowIfDiskFull(iStep);
            ThrowError(strSQL, params, strMessage);
        }
        fnRow();
    }
}

CDbiConnection::SResult CDbiConnection::Execute(const CString& strSQL, const CDbiParams& params)
{
    sqlite3_stmt* pStmt = Prepare(strSQL, params);
    SResult result;
    result.vctColumns = ColumnNames(pStmt);
    const size_t nColumns = result.vctColumns.size();
    Run(pStmt, strSQL, params, [&] {
        Row row;
        row.reserve(nColumns);
        for (size_t i = 0; i < nColumns; ++i)
            row.push_back(ColumnValue(pStmt, static_cast<int>(i)));
        result.vctRows.push_back(std::move(row));
    });
    if (!sqlite3_stmt_readonly(pStmt))
        result.lChanged = static_cast<long>(sqlite3_changes64(m_pDb));
    ForgetSavepointsIfTransactionEnded(); // a COMMIT or ROLLBACK run as a statement
    return result;
}

std::vector<CString> CDbiConnection::GetResultColumns(const CString& strSQL, const CDbiParams& params)
{
    return ColumnNames(PrepareCached(strSQL, params));
}

void CDbiConnection::QueryInto(const CString& strSQL, const CDbiParams& params, CDbiRowStore& store, bool bRowId)
{
    sqlite3_stmt* pStmt = Prepare(strSQL, params);
    const int nExpected = static_cast<int>(store.GetColumnCount()) + (bRowId ? 1 : 0);
    if (sqlite3_column_count(pStmt) != nExpected) {
        sqlite3_clear_bindings(pStmt);
        ThrowError(strSQL, params,
                   CEavException::FormatText(L"the statement delivers %d columns, %d are read",
                                             sqlite3_column_count(pStmt), nExpected));
    }
    Run(pStmt, strSQL, params, [&] { store.AppendRow(pStmt, bRowId); });
}

long long CDbiConnection::GetLastInsertRowId() const { return sqlite3_last_insert_rowid(m_pDb); }

std::vector<std::pair<std::filesystem::path, long long>> CDbiConnection::GetCountersAtLock() const
{
    std::vector<std::pair<std::filesystem::path, long long>> vctCounters;
    if (m_vctSavepoints.empty())
        return vctCounters;
    for (const auto& [strFile, path] : GetFiles()) {
        for (const auto& [strCounted, llCounter] : m_vctCountersAtLock)
            if (strCounted == strFile)
                vctCounters.emplace_back(path, llCounter);
    }
    return vctCounters;
}

long long CDbiConnection::ChangeCounterOf(const CString& strFile) const
{
    // Read through SQLite's own descriptor of the file: a descriptor of our own, closed, would let go of every
    // lock this process holds on the file (the locks of a process are its, not its descriptor's), and with
    // them the write lock of the open transaction.
    const std::string strSchema = strFile == m_strName ? std::string("main") : strFile.ToUtf8();
    sqlite3_file* pFile = nullptr;
    if (sqlite3_file_control(m_pDb, strSchema.c_str(), SQLITE_FCNTL_FILE_POINTER, &pFile) != SQLITE_OK || !pFile || !pFile->pMethods)
        return -1;
    unsigned char abyCounter[4] = {};
    if (pFile->pMethods->xRead(pFile, abyCounter, sizeof abyCounter, 24) != SQLITE_OK)
        return -1;
    return static_cast<long long>(abyCounter[0]) << 24 | abyCounter[1] << 16 | abyCounter[2] << 8 | abyCounter[3];
}

long CDbiConnection::ExecuteWrite(const CString& strSQL, const CDbiParams& params)
{
    return Execute(strSQL, params).lChanged;
}

int CDbiConnection::CacheSpills() const
{
    int iCurrent = 0;
    int iHighest = 0;
    sqlite3_db_status(m_pDb, SQLITE_DBSTATUS_CACHE_SPILL, &iCurrent, &iHighest, 0);
    return iCurrent;
}

void CDbiConnection::NoteWriteLocks(int iSpillsBefore)
{
    if (m_vctCountersAtLock.size() == 1 + m_vctAttached.size())
        return; // every file's lock was seen
    const bool bSpilled = CacheSpills() != iSpillsBefore;
    for (const auto& [strFile, path] : GetFiles()) {
        const bool bNoted = std::any_of(m_vctCountersAtLock.begin(), m_vctCountersAtLock.end(),
                                        [&strName = strFile](const auto& counted) { return counted.first == strName; });
        if (bNoted)
            continue;
        const std::string strSchema = strFile == m_strName ? std::string("main") : strFile.ToUtf8();
        if (sqlite3_txn_state(m_pDb, strSchema.c_str()) != SQLITE_TXN_WRITE)
            continue;
        // Under the write lock no other program commits to the file, and until this transaction's pages
        // leave the cache the counter on the disk is the one before it; a statement that spilled pages to
        // the file may already have raised it, which no later look can tell apart from a commit.
        m_vctCountersAtLock.emplace_back(strFile, bSpilled ? -1 : ChangeCounterOf(strFile));
    }
}

void CDbiConnection::ExecuteScript(const std::string& strUtf8Script, const CString& strScriptName)
{
    CDbiFaultInjector::OnWrite(m_strName, strScriptName);
    const int iSpills = m_vctSavepoints.empty() ? 0 : CacheSpills();
    char* pszError = nullptr;
    const int iResult = sqlite3_exec(m_pDb, strUtf8Script.c_str(), nullptr, nullptr, &pszError);
    if (!m_vctSavepoints.empty())
        NoteWriteLocks(iSpills);
    if (iResult != SQLITE_OK) {
        const CString strMessage = ErrorMessage(m_pDb, pszError);
        sqlite3_free(pszError);
        ThrowError(L"script " + strScriptName, CDbiParams(), strMessage);
    }
}

long CDbiConnection::BeginSavepoint(const CString& strOwner)
{
    const long lId = m_lNextSavepoint++;
    const CString strSQL = L"SAVEPOINT " + SavepointName(lId);
    char* pszError = nullptr;
    if (sqlite3_exec(m_pDb, strSQL.ToUtf8().c_str(), nullptr, nullptr, &pszError) != SQLITE_OK) {
        const CString strMessage = ErrorMessage(m_pDb, pszError);
        sqlite3_free(pszError);
        ThrowError(strSQL, CDbiParams(), strMessage);
    }
    if (m_vctSavepoints.empty())
        m_vctCountersAtLock.clear();
    m_vctSavepoints.push_back({lId, strOwner});
    return lId;
}

int CDbiConnection::FindSavepoint(long lId) const
{
    for (size_t i = 0; i < m_vctSavepoints.size(); ++i) {
        if (m_vctSavepoints[i].lId == lId)
            return static_cast<int>(i);
    }
    return -1;
}

bool CDbiConnection::IsSavepointOpen(long lId) const
{
    return FindSavepoint(lId) >= 0;
}

void CDbiConnection::CheckInnermost(size_t nIndex, const wchar_t* pszAction) const
{
    if (nIndex + 1 == m_vctSavepoints.size())
        return;
    throw CEavException(CEavException::FormatText(
        L"Database \"%s\": %s cannot %s while %s, begun inside it, is still open; nothing was ended",
        m_strName, m_vctSavepoints[nIndex].strOwner, CString(pszAction), m_vctSavepoints.back().strOwner));
}

CString CDbiConnection::RollbackFrom(size_t nIndex)
{
    const CString strName = SavepointName(m_vctSavepoints[nIndex].lId);
    // The outermost savepoint is the transaction itself: a plain ROLLBACK ends it without taking the
    // lock that a RELEASE (a commit) would need.
    const CString strSQL = nIndex == 0 ? CString(L"ROLLBACK") : L"ROLLBACK TO " + strName + L"; RELEASE " + strName;
    m_vctSavepoints.resize(nIndex);
    CString strMessage;
    char* pszError = nullptr;
    if (sqlite3_exec(m_pDb, strSQL.ToUtf8().c_str(), nullptr, nullptr, &pszError) != SQLITE_OK)
        strMessage = ErrorMessage(m_pDb, pszError);
    sqlite3_free(pszError);
    return strMessage;
}

void CDbiConnection::ReleaseSavepoint(long lId)
{
    const int iIndex = FindSavepoint(lId);
    if (iIndex < 0)
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": the savepoint to be released has already ended; its writes are not kept", m_strName));
    const size_t nIndex = static_cast<size_t>(iIndex);
    CheckInnermost(nIndex, L"be kept");
    const CString strSQL = L"RELEASE " + SavepointName(lId);
    CString strMessage;
    if (nIndex == 0) {
        try {
            CDbiFaultInjector::OnCommit(m_strName);
        } catch (CEavException& e) {
            strMessage = e.GetText();
        }
    }
    // The files the commit writes, as only they tell afterwards whether it happened.
    std::vector<std::pair<CString, std::filesystem::path>> vctWritten;
    if (nIndex == 0) {
        for (const auto& file : GetFiles()) {
            const std::string strSchema = file.first == m_strName ? std::string("main") : file.first.ToUtf8();
            if (sqlite3_txn_state(m_pDb, strSchema.c_str()) == SQLITE_TXN_WRITE)
                vctWritten.push_back(file);
        }
    }
    char* pszError = nullptr;
    bool bBusy = false;
    bool bCauseAlone = false; // the message names the cause alone (a write past the file size limit)
    bool bAsked = false; // the commit was asked of SQLite, which may have made it before it failed
    if (strMessage.IsEmpty()) {
        bAsked = true;
        const int iResult = sqlite3_exec(m_pDb, strSQL.ToUtf8().c_str(), nullptr, nullptr, &pszError);
        if (iResult != SQLITE_OK) {
            strMessage = ErrorMessage(m_pDb, pszError, &bCauseAlone);
            // A side file the commit needed and the file layer refused is why it failed.
            if (const CString strRefusal = DbiTakeFileRefusal(); !strRefusal.IsEmpty())
                strMessage += L": " + strRefusal;
            bBusy = (iResult & 0xff) == SQLITE_BUSY;
        }
    }
    sqlite3_free(pszError);
    if (!strMessage.IsEmpty()) {
        LastErrorsOf(m_pDb, m_strName, GetFiles(), &m_mapSeenErrors); // a commit's errors are told here
        const CString strOwner = m_vctSavepoints[nIndex].strOwner;
        const CString strRollback = RollbackFrom(nIndex);
        ForgetSavepointsIfTransactionEnded();
        CString strName = m_strName;
        std::filesystem::path path = m_path;
        if (bBusy && m_vctSavepoints.empty()) {
            // SQLite does not say which of the files of a commit across files another program holds; the
            // user must be told the one to close, not the first of the transaction.
            const std::vector<std::pair<CString, std::filesystem::path>> vctBusy = FindBusyFiles();
            if (vctBusy.size() == 1) {
                strName = vctBusy.front().first;
                path = vctBusy.front().second;
            }
            strMessage += CEavException::FormatText(L": another program is reading or writing the file, so the commit was refused "
                                                    L"after a wait of %s; it is held by %s",
                                                    DescribeWait(), CFileLockWait::DescribeProgram(HolderOfFile(path)));
        }
        const SFailedCommit standing = bAsked ? DescribeFailedCommit(vctWritten) : SFailedCommit();
        if (standing.eStanding == SFailedCommit::EStanding::eKept) {
            // Every file holds the writes and no journal can take them back: the commit happened, and only
            // its answer was an error.
            m_vctSavepoints.resize(nIndex);
            return;
        }
        if (standing.eStanding == SFailedCommit::EStanding::eMixed)
            strMessage += L"\n" + standing.strWords;
        else
            strMessage += CEavException::FormatText(L"\nThe writes of %s were rolled back; nothing of it was kept.", strOwner);
        if (!strRollback.IsEmpty())
            strMessage += L"\nRolling back failed as well: " + strRollback;
        if (bBusy && strRollback.IsEmpty()) {
            // A refusal by a held file: the user needs the file and what to do, not the RELEASE statement.
            throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\" (%s): %s\nTry again when it has finished.%s",
                                                                  strName, ShownPath(path), strMessage,
                                                                  m_iBusyTimeout < 0 ? L" (--wait gives a longer wait.)" : L""));
        }
        if (bCauseAlone)
            throw CEavCompleteException(CEavException::FormatText(L"Database \"%s\" (%s): %s", strName, ShownPath(path), strMessage));
        ThrowErrorOn(strName, path, strSQL, CDbiParams(), strMessage);
    }
    m_vctSavepoints.resize(nIndex);
}

CDbiConnection::SFailedCommit CDbiConnection::DescribeFailedCommit(const std::vector<std::pair<CString, std::filesystem::path>>& vctWritten) const
{
    std::vector<CString> vctKept;
    std::vector<CString> vctUndone;
    std::vector<CString> vctUntold;
    for (const auto& [strFile, path] : vctWritten) {
        long long llBegin = -1;
        for (const auto& [strCounted, llCounter] : m_vctCountersAtLock)
            if (strCounted == strFile)
                llBegin = llCounter;
        const long long llNow = ChangeCounterOf(strFile);
        const CString strShown = CEavException::FormatText(L"\"%s\" (%s)", strFile, ShownPath(path));
        if (llBegin < 0 || llNow < 0 || DbiHasJournalLeft(path))
            vctUntold.push_back(strShown);
        else if (llNow != llBegin)
            vctKept.push_back(strShown);
        else
            vctUndone.push_back(strShown);
    }
    if (vctKept.empty() && vctUntold.empty())
        return SFailedCommit{SFailedCommit::EStanding::eRolledBack, CString()};
    if (vctUndone.empty() && vctUntold.empty())
        return SFailedCommit{SFailedCommit::EStanding::eKept, CString()};
    auto joined = [](const std::vector<CString>& vct) {
        CString str;
        for (const CString& strFile : vct)
            str += (str.IsEmpty() ? CString() : CString(L", ")) + strFile;
        return str;
    };
    CString str = L"The commit answered an error after it had begun to take effect; the files were looked at:";
    if (!vctKept.empty())
        str += L"\nThe writes stand in " + joined(vctKept) + L".";
    if (!vctUndone.empty())
        str += L"\nThe writes were rolled back in " + joined(vctUndone) + L".";
    if (!vctUntold.empty())
        str += L"\nWhether the writes stand cannot be told in " + joined(vctUntold) +
               L" (a journal is left beside it, which the next program to open it plays back, or the file cannot be read).";
    return SFailedCommit{SFailedCommit::EStanding::eMixed, str};
}

void CDbiConnection::RollbackSavepoint(long lId)
{
    const int iIndex = FindSavepoint(lId);
    if (iIndex < 0)
        return;
    CheckInnermost(static_cast<size_t>(iIndex), L"be rolled back");
    const CString strMessage = RollbackFrom(static_cast<size_t>(iIndex));
    ForgetSavepointsIfTransactionEnded();
    if (!strMessage.IsEmpty())
        ThrowError(L"ROLLBACK TO " + SavepointName(lId), CDbiParams(), strMessage);
}

void CDbiConnection::AbandonSavepoint(long lId) noexcept
{
    const int iIndex = FindSavepoint(lId);
    if (iIndex < 0)
        return;
    RollbackFrom(static_cast<size_t>(iIndex));
    ForgetSavepointsIfTransactionEnded();
}

void CDbiConnection::ForgetSavepointsIfTransactionEnded()
{
    if (!m_vctSavepoints.empty() && sqlite3_get_autocommit(m_pDb) != 0)
        m_vctSavepoints.clear();
}

void CDbiConnection::SetBusyTimeout(int iMilliseconds)
{
    m_iBusyTimeout = iMilliseconds < 0 ? -1 : iMilliseconds;
    ApplyBusyWait();
}

long CDbiConnection::BeginRead(const CString& strOwner, int iWaitMilliseconds)
{
    const long lId = BeginSavepoint(strOwner);
    // Any read of the file takes its read lock, and the open savepoint keeps it until it ends.
    sqlite3_busy_timeout(m_pDb, iWaitMilliseconds);
    char* pszError = nullptr;
    const int iResult = sqlite3_exec(m_pDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &pszError);
    ApplyBusyWait();
    const CString strMessage = iResult == SQLITE_OK ? CString() : ErrorMessage(m_pDb, pszError);
    sqlite3_free(pszError);
    if (iResult == SQLITE_OK)
        return lId;
    AbandonSavepoint(lId);
    if ((iResult & 0xff) == SQLITE_BUSY)
        return 0;
    ThrowIfReadRefused(iResult);
    ThrowError(L"SELECT count(*) FROM sqlite_master", CDbiParams(), strMessage);
}

void CDbiConnection::EndRead(long lId)
{
    const int iIndex = FindSavepoint(lId);
    if (iIndex >= 0 && static_cast<size_t>(iIndex) + 1 == m_vctSavepoints.size() &&
        sqlite3_txn_state(m_pDb, nullptr) != SQLITE_TXN_WRITE) {
        RollbackFrom(static_cast<size_t>(iIndex));
        ForgetSavepointsIfTransactionEnded();
        return;
    }
    ReleaseSavepoint(lId);
}

std::vector<std::pair<CString, std::filesystem::path>> CDbiConnection::GetFiles() const
{
    std::vector<std::pair<CString, std::filesystem::path>> vctFiles{{m_strName, m_path}};
    for (const CString& strAttached : m_vctAttached) {
        const char* pszFile = sqlite3_db_filename(m_pDb, strAttached.ToUtf8().c_str());
        if (pszFile && *pszFile)
            vctFiles.emplace_back(strAttached, std::filesystem::path(pszFile));
    }
    return vctFiles;
}

std::vector<std::pair<CString, std::filesystem::path>> CDbiConnection::FindBusyFiles() const
{
    std::vector<std::pair<CString, std::filesystem::path>> vctBusy;
    for (const auto& file : GetFiles()) {
        if (IsHeldByAnother(file.second))
            vctBusy.push_back(file);
    }
    return vctBusy;
}

bool CDbiConnection::HasOpenSavepoints() const
{
    return !m_vctSavepoints.empty();
}

std::vector<CString> CDbiConnection::QueryTexts(const CString& strSQL, bool* pbBusy)
{
    // Settings of the connection, not writes of data: run past the statement cache and the fault injector.
    std::vector<CString> vctTexts;
    char* pszError = nullptr;
    const int iResult = sqlite3_exec(
        m_pDb, strSQL.ToUtf8().c_str(),
        [](void* pTexts, int nColumns, char** ppValues, char**) {
            static_cast<std::vector<CString>*>(pTexts)->push_back(
                CString::FromUtf8(nColumns > 0 && ppValues[0] ? ppValues[0] : ""));
            return 0;
        },
        &vctTexts, &pszError);
    if (pbBusy)
        *pbBusy = iResult == SQLITE_BUSY || iResult == SQLITE_LOCKED;
    if (iResult != SQLITE_OK) {
        const CString strMessage = ErrorMessage(m_pDb, pszError);
        sqlite3_free(pszError);
        if (pbBusy && *pbBusy)
            return vctTexts;
        ThrowIfReadRefused(iResult);
        ThrowError(strSQL, CDbiParams(), strMessage);
    }
    return vctTexts;
}

namespace {
// "PBZ", "pbzuser1 and PBZUser2", "PBZ, pbzuser1 and PBZUser2": names as a sentence lists them.
CString NamesInASentence(const std::vector<CString>& vctNames)
{
    CString str;
    for (size_t n = 0; n < vctNames.size(); ++n)
        str += (n == 0 ? L"" : n + 1 == vctNames.size() ? L" and " : L", ") + vctNames[n];
    return str;
}
} // namespace

void CDbiConnection::UseAtomicCommit(const CString& strSchema, const std::vector<CString>& vctCommit)
{
    // A commit across files is atomic only through SQLite's super-journal, which SQLite leaves out for
    // a file in write-ahead-log or journal-less mode and for one written without syncing (the speed
    // setting of tests): such a file would commit on its own.
    const CString strSynchronous = L"PRAGMA \"" + strSchema + L"\".synchronous";
    const std::vector<CString> vctSynchronous = QueryTexts(strSynchronous);
    if (vctSynchronous.empty() || vctSynchronous.front() == L"0")
        QueryTexts(strSynchronous + L" = NORMAL");
    const CString strPragma = L"PRAGMA \"" + strSchema + L"\".journal_mode";
    std::vector<CString> vctMode = QueryTexts(strPragma);
    const CString strMode = vctMode.empty() ? CString() : vctMode.front();
    if (strMode.CompareNoCase(L"delete") == 0 || strMode.CompareNoCase(L"truncate") == 0 ||
        strMode.CompareNoCase(L"persist") == 0)
        return;
    const std::filesystem::path path = strSchema == L"main" ? m_path : DbiGetDatabasePath(strSchema);
    const CString strFile = CStringFromPath(path);
    // A file leaves write-ahead mode only while no other connection has it open: a database tool's idle
    // connection keeps it there. That is waited for as every lock is, its holder named by the shared lock it
    // keeps on the file or on its shared-memory index; SQLite's own words ("database is locked") would name
    // neither.
    const CString strWhat = CEavException::FormatText(L"rules file %s (in write-ahead mode, \"%s\", which a commit across the rules "
                                                      L"files must leave)",
                                                      strFile, strMode);
    const CString strIndex = strFile + L"-shm";
    auto holder = [&] {
        const long lHolder = CFileLockWait::FindUserOfPath(strFile);
        return CFileLockWait::DescribeProgram(lHolder != 0 ? lHolder : CFileLockWait::FindUserOfPath(strIndex));
    };
    auto leave = [&] {
        bool bBusy = false;
        vctMode = QueryTexts(strPragma + L" = DELETE", &bBusy);
        return !bBusy;
    };
    CString strHolder;
    if (!CFileLockWait::Wait(strWhat, leave, holder, &strHolder)) {
        // The files of the commit belong to this sentence, never to a bare line after it: the refusal is complete.
        std::vector<CString> vctNames = vctCommit;
        if (vctNames.empty())
            for (const auto& [strName, pathFile] : GetFiles())
                vctNames.push_back(strName);
        const CString strFiles = NamesInASentence(vctNames);
        throw CEavCompleteException(CEavException::FormatText(
            L"The rules file %s is in write-ahead mode (\"%s\"), which the commit across the rules files %s must take it out of, "
            L"and another program holds it open: %s. A file leaves that mode only while no other program has it open: close that "
            L"program's connection to it (a database tool), or end that mode there (PRAGMA journal_mode = DELETE), and run this "
            L"command again (--wait gives a longer wait than %s); nothing was written",
            strFile, strMode, strFiles, strHolder, CFileLockWait::DescribeBound()));
    }
    if (vctMode.empty() || vctMode.front().CompareNoCase(L"delete") != 0)
        ThrowError(strPragma + L" = DELETE", CDbiParams(),
                   CEavException::FormatText(L"the file keeps the journal mode \"%s\", in which a commit across "
                                             L"several files is not atomic", strMode));
    if (strMode.CompareNoCase(L"wal") == 0)
        TellOncePerProcess("left write-ahead mode " + path.string(),
                           "note: " + EscapeControlText(path.string()) +
                               " was in write-ahead mode (\"wal\"); it is now in rollback-journal mode (\"delete\"), which a commit "
                               "across the rules files needs, and stays so (PRAGMA journal_mode = WAL in a database tool takes it back)");
}

void CDbiConnection::AttachDatabase(const CString& strDatabase, CDbiConnection* pOwnConnection, const std::vector<CString>& vctCommit)
{
    const CString strCanonical = DbiCanonicalDatabaseName(strDatabase);
    if (!m_vctSavepoints.empty() || sqlite3_get_autocommit(m_pDb) == 0)
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": \"%s\" cannot be joined to it inside an open transaction", m_strName, strCanonical));
    const std::filesystem::path path = DbiGetDatabasePath(strCanonical);
    std::error_code ec;
    if (const CString strNoFile = DescribeNoDatabaseFile(path); !strNoFile.IsEmpty())
        throw CEavException(CEavException::FormatText(L"Database \"%s\": %s.", strCanonical, strNoFile));
    if (!CFolderCall::IsRegularFileHeld(path, ec)) {
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": the database file \"%s\" does not exist. Build the rules database or set the "
            L"rules-data directory to a folder that holds it.",
            strCanonical, ShownPath(path)));
    }
    // A file in write-ahead mode leaves it only where no other connection has it open, and the program's own
    // keeps it open between its reads: that one leaves it, before the file is opened a second time here.
    if (pOwnConnection && pOwnConnection != this)
        pOwnConnection->UseAtomicCommit(L"main", vctCommit);
    CDbiParams params;
    params.Add(CString::FromUtf8(path.string()));
    params.Add(strCanonical);
    // The file that is joined is the one a refusal names: the connection's own is not read here.
    m_strAttaching = strCanonical;
    m_pathAttaching = path;
    try {
        Execute(L"ATTACH DATABASE ? AS ?", params);
    } catch (...) {
        m_strAttaching.Empty();
        throw;
    }
    m_strAttaching.Empty();
    try {
        UseAtomicCommit(L"main", vctCommit);
        UseAtomicCommit(strCanonical, vctCommit);
        // Statements name their tables without the file: a name both files hold would silently reach
        // the first file only.
        // (The schema name is one of the fixed logical names, never a value from outside.)
        const std::vector<CString> vctShared = QueryTexts(
            L"SELECT m.name FROM main.sqlite_master AS m JOIN \"" + strCanonical +
            L"\".sqlite_master AS a ON a.name = m.name WHERE m.type IN ('table', 'view') AND a.type IN ('table', "
            L"'view') ORDER BY m.name");
        if (!vctShared.empty()) {
            throw CEavException(CEavException::FormatText(
                L"Database \"%s\" and \"%s\" both hold the table \"%s\"; one transaction cannot write both",
                m_strName, strCanonical, vctShared.front()));
        }
    } catch (...) {
        DetachDatabase(strCanonical);
        throw;
    }
    m_vctAttached.push_back(strCanonical);
}

void CDbiConnection::DetachDatabase(const CString& strDatabase) noexcept
{
    try {
        CDbiParams params;
        params.Add(strDatabase);
        Execute(L"DETACH DATABASE ?", params);
        m_vctAttached.erase(std::remove(m_vctAttached.begin(), m_vctAttached.end(), strDatabase), m_vctAttached.end());
    } catch (...) {
        // Still attached: the tables stay reachable through this connection, which harms nobody.
    }
}
