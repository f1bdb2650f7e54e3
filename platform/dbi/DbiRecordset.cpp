/*
 * Keeps a table recordset as a snapshot: statement, filter and sort are built into one query,
 * whose columns are checked against the binders at once and whose rows are read whole at the first
 * move or question. PrepareQuery sets the pending flag, EnsureQueried clears it through ReadRows,
 * and the moves then only change an index into m_rows. ExchangeRecord serves three ends here:
 * listing the bound columns, copying a row into the members and collecting the members for a
 * write. Inserts, updates and deletes go through Write, which refuses them once their rewrite is
 * rolled back and rolls the rewrite back when they fail.
 */
#include "dbi/DbiRecordset.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiRewrite.h"
#include "dbi/DbiSelectStatement.h"
#include "eav/CatchChain.h"

#include <cwctype>
#include <iterator>

static const wchar_t* const s_pszSource = L".\\DbiRecordset.cpp";

namespace {

// Values travel only as bound parameters; a quote in code-built SQL means a value was formatted in.
void RefuseQuotedValues(const CString& strText, const wchar_t* pszWhat)
{
    // One single quote anywhere is enough: "Article = 'A1'" is refused, "Article = ?" and
    // "TextNumber > 0" pass. Names in brackets or double quotes are not affected.
    if (strText.Find(L'\'') >= 0) {
        throw CEavException(CEavException::FormatText(
            L"%s holds a quoted value; values must be passed as bound parameters ('?'): %s", CString(pszWhat),
            strText));
    }
}

// Accepts letters, digits and underscores as iswalnum sees them; an empty name, a space or a
// bracket, as in "[System]", is refused.
bool IsPlainName(const CString& strName)
{
    if (strName.IsEmpty())
        return false;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const wchar_t ch = strName[i];
        if (!(std::iswalnum(ch) || ch == L'_'))
            return false;
    }
    return true;
}

} // namespace

CDbiRecordset::CDbiRecordset() = default;

CDbiRecordset::~CDbiRecordset()
{
    // A caller's rewrite outliving the recordset keeps its savepoint for its own Commit or destructor.
    if (m_pRewrite && m_pRewrite != m_pOwnRewrite.get())
        m_pRewrite->Detach();
    // The rewrite DeleteAll began and nobody ended is rolled back (its destructor traces a normal path).
    m_pOwnRewrite.reset();
}

// Takes the table from the default statement, not the one now running. Update and Delete apply the
// rowids of the current set to this table, so a statement given to Open or ExecuteSQL must read
// the same one.
CString CDbiRecordset::GetWriteTableName() const
{
    return CDbiSelectStatement(GetDefaultSql()).GetTable();
}

// Close keeps the connection, so a closed recordset still answers with the database it last used.
CString CDbiRecordset::GetDatabaseName() const
{
    return m_pConnection ? m_pConnection->GetName() : DbiCanonicalDatabaseName(GetDefaultDatabase());
}

// Tests for a connection, not for m_bOpen: GetNextID works through it on a recordset that was
// never opened.
CDbiConnection& CDbiRecordset::Connection() const
{
    if (!m_pConnection)
        throw CEavException(CEavException::FormatText(L"The recordset on \"%s\" is not open", GetDefaultSql()));
    return *m_pConnection;
}

bool CDbiRecordset::Open(const CString& strSQL, bool bReadOnly)
{
    return Open(strSQL, CDbiParams(), bReadOnly);
}

bool CDbiRecordset::Open(const CString& strSQL, const CDbiParams& params, bool bReadOnly)
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return CEavException::FormatText(L"Open %s", strSQL.IsEmpty() ? GetDefaultSql() : strSQL); },
                         [&] {
                             // Closing first commits a rewrite that DeleteAll began while
                             // m_pConnection still is the one it ran on; the line that fetches the
                             // connection may switch to another database.
                             if (m_bOpen)
                                 Close();
                             RefuseQuotedValues(strSQL, L"The statement");
                             m_pConnection = CDbiConnection::Get(GetDefaultDatabase());
                             m_bReadOnly = bReadOnly;
                             m_strSQL = strSQL.IsEmpty() ? GetDefaultSql() : strSQL;
                             m_params = params;
                             // ExecuteSQL overwrites m_strSQL and m_params, so
                             // ReturnToOpenStatement needs these separate copies.
                             m_strOpenSQL = m_strSQL;
                             m_openParams = params;
                             m_bApplyFilter = true;
                             m_bOpen = true;
                             try {
                                 PrepareQuery(); // the rows are read at the first move or question
                             } catch (...) {
                                 // A statement that fails its check leaves the recordset closed
                                 // and empty. Filter and sort stay set and apply to the next Open.
                                 m_bOpen = false;
                                 m_bQueryPending = false;
                                 m_rows.Reset(0);
                                 throw;
                             }
                             return true;
                         });
}

void CDbiRecordset::Close()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_eEditMode = eNone;
        m_rows.Reset(0);
        m_bQueryPending = false;
        m_lCurrent = 0;
        m_bBetweenRows = false;
        m_bOpen = false;
        // Comes last because the commit can throw; by then the rows are gone and the recordset
        // counts as closed.
        EndOwnRewrite(true);
    });
}

// Runs ExchangeRecord with an info that has no row, so the binders only report their names. Two
// binder calls against a GetFieldCount of 3 throw here, before anything is read or written.
std::vector<CString> CDbiRecordset::BoundColumns()
{
    CDbiExchangeInfo info;
    ExchangeRecord(&info);
    if (info.GetFieldIndex() != GetFieldCount()) {
        throw CEavException(CEavException::FormatText(L"The recordset binds %d columns but declares %d: %s",
                                                      info.GetFieldIndex(), GetFieldCount(), GetDefaultSql()));
    }
    return info.GetColumns();
}

const std::vector<CString>& CDbiRecordset::BoundColumnNames()
{
    // A recordset binds the same columns for its whole life; listing them once keeps a requery cheap.
    if (m_vctBound.empty())
        m_vctBound = BoundColumns();
    return m_vctBound;
}

// Prepares and reads in one go, for Requery and ExecuteSQL; Open, the filter and the sort stop
// after PrepareQuery and leave the read pending.
void CDbiRecordset::RunQuery()
{
    PrepareQuery();
    ReadRows();
}

void CDbiRecordset::PrepareQuery()
{
    const std::vector<CString>& vctBound = BoundColumnNames();
    const size_t nFields = vctBound.size();
    // The parsed statement is reused while its text is the same, so changing only the filter, the
    // sort or the values does not parse it again.
    if (!m_pStatement || m_pStatement->GetOriginal() != m_strSQL)
        m_pStatement = std::make_unique<CDbiSelectStatement>(m_strSQL);
    const CDbiSelectStatement& statement = *m_pStatement;
    if (!statement.IsSelect())
        throw CEavException(CEavException::FormatText(L"A recordset needs a SELECT statement: %s", m_strSQL));
    if (m_bApplyFilter && !m_strFilter.IsEmpty() && !statement.IsParsed())
        throw CEavException(CEavException::FormatText(L"A filter cannot be added to the statement: %s", m_strSQL));

    const bool bFilter = m_bApplyFilter && !m_strFilter.IsEmpty();
    m_strQuery = statement.Build(bFilter ? m_strFilter : CString(), m_bApplyFilter ? m_strSort : CString());
    // Placeholders are filled by position, so the statement's own values come first and the
    // filter's after them: "System = ?" with 3 and a filter "Article = ?" with A1 give 3, A1. This
    // relies on Build placing the filter behind the statement's own condition.
    m_queryParams = m_params;
    if (bFilter)
        m_queryParams.Append(m_filterParams);
    // Only when each result row is one row of one table is there a rowid to write back to; the
    // query then delivers it as an extra column in front.
    const bool bRowIds = statement.IsParsed() && statement.IsSingleTable();

    // The result columns are checked once per statement text: a narrowing that runs the same statement
    // with other values costs only the read.
    if (m_strCheckedQuery != m_strQuery || m_bCheckedRowIds != bRowIds) {
        const std::vector<CString> vctResult = Connection().GetResultColumns(m_strQuery, m_queryParams);
        // With two bound columns a query with rowids must deliver three and one without must
        // deliver two. The message subtracts the rowid again, so it speaks of the caller's columns
        // only.
        const size_t nExpected = nFields + (bRowIds ? 1 : 0);
        if (vctResult.size() != nExpected) {
            Connection().ThrowError(m_strQuery, m_queryParams,
                                    CEavException::FormatText(L"the statement delivers %d columns, the recordset binds %d",
                                                              static_cast<int>(vctResult.size()) - (bRowIds ? 1 : 0),
                                                              static_cast<int>(nFields)));
        }
        // A column bound out of SELECT order would put every value into the wrong member without a sound.
        for (size_t i = 0; i < nFields; ++i) {
            // The rowid, when present, takes index 0, so bound column 0 is found at result index
            // 1.
            const CString& strResult = vctResult[i + (bRowIds ? 1 : 0)];
            if (strResult.CompareNoCase(vctBound[i]) != 0) {
                Connection().ThrowError(m_strQuery, m_queryParams,
                                        CEavException::FormatText(L"column %d of the statement is \"%s\" but is bound as \"%s\"",
                                                                  static_cast<int>(i + 1), strResult, vctBound[i]));
            }
        }
        // Noted only after both checks have passed, so a statement that failed is checked again
        // the next time.
        m_strCheckedQuery = m_strQuery;
        m_bCheckedRowIds = bRowIds;
    }
    m_bRowIds = bRowIds;
    // Until the read, m_rows still holds the previous snapshot. Code that looks at m_rows or
    // m_lCurrent for the current set must therefore call EnsureQueried first.
    m_bQueryPending = true;
}

void CDbiRecordset::ReadRows(bool bIntoMembers)
{
    // Cleared before the read, so a read that fails reports its error once and leaves an empty
    // set; later questions do not run it again.
    m_bQueryPending = false;
    m_rows.Reset(BoundColumnNames().size());
    try {
        Connection().QueryInto(m_strQuery, m_queryParams, m_rows, m_bRowIds);
    } catch (...) {
        // Drops the rows that arrived before the failure, so that half a result never passes for
        // the whole set.
        m_rows.Reset(BoundColumnNames().size());
        throw;
    }
    m_eEditMode = eNone;
    m_bBetweenRows = false;
    m_lCurrent = 0;
    // An empty result leaves the bound members as they were.
    if (bIntoMembers && IsOnRow())
        ReadCurrent();
}

// Even a const question such as IsEOF or GetRecordCount can load the first row into the bound
// members when a query is pending. Callers that have already filled the members must pass false,
// as AddNew does.
void CDbiRecordset::EnsureQueried(bool bIntoMembers) const
{
    // The snapshot is read on demand; reading it changes what the set shows, not what it is.
    if (m_bQueryPending)
        const_cast<CDbiRecordset*>(this)->ReadRows(bIntoMembers);
}

long CDbiRecordset::GetRecordCount() const
{
    EnsureQueried();
    return static_cast<long>(m_rows.GetRowCount());
}

// With three rows, the indexes 0 to 2 are on a row while -1 and 3 are not; in an empty set index 0
// is not on a row either.
bool CDbiRecordset::IsOnRow() const
{
    return !m_bBetweenRows && m_lCurrent >= 0 && m_lCurrent < static_cast<long>(m_rows.GetRowCount());
}

// REQUIRES: IsOnRow. The index is cast to an unsigned type, so -1 would become a huge row number.
void CDbiRecordset::ReadCurrent()
{
    CDbiExchangeInfo info(m_rows, static_cast<size_t>(m_lCurrent));
    ExchangeRecord(&info);
}

bool CDbiRecordset::MoveFirst()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EnsureQueried();
        // Each move drops a pending AddNew or Edit without writing it; an Update after it throws.
        m_eEditMode = eNone;
        m_bBetweenRows = false;
        m_lCurrent = 0;
        if (!IsOnRow())
            return false;
        ReadCurrent();
        return true;
    });
}

bool CDbiRecordset::MoveNext()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EnsureQueried();
        m_eEditMode = eNone;
        // After a delete of index 1 in a set of four, the old row 2 has moved to index 1, so
        // stepping on would skip it. If the last row was deleted, the index equals the new size
        // and the move answers false.
        if (m_bBetweenRows)
            m_bBetweenRows = false; // the row after the deleted one is already the index
        else if (m_lCurrent < static_cast<long>(m_rows.GetRowCount()))
            ++m_lCurrent;
        if (!IsOnRow())
            return false;
        ReadCurrent();
        return true;
    });
}

bool CDbiRecordset::MovePrev()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EnsureQueried();
        m_eEditMode = eNone;
        m_bBetweenRows = false;
        // Stops at -1, however often it is called. After a delete the step is still right: with
        // index 2 deleted, index 1 is the row before it.
        if (m_lCurrent >= 0)
            --m_lCurrent;
        if (!IsOnRow())
            return false;
        ReadCurrent();
        return true;
    });
}

bool CDbiRecordset::MoveLast()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EnsureQueried();
        m_eEditMode = eNone;
        m_bBetweenRows = false;
        m_lCurrent = static_cast<long>(m_rows.GetRowCount()) - 1;
        // In an empty set the line above gives -1; 0 is where a fresh read of an empty set stands
        // too.
        if (m_rows.GetRowCount() == 0)
            m_lCurrent = 0;
        if (!IsOnRow())
            return false;
        ReadCurrent();
        return true;
    });
}

// Deleting the last row makes this true at once, because the index then equals the row count.
// After a delete further up, both IsEOF and IsBOF are false although no row is current.
bool CDbiRecordset::IsEOF() const
{
    EnsureQueried();
    return m_rows.GetRowCount() == 0 || m_lCurrent >= static_cast<long>(m_rows.GetRowCount());
}

bool CDbiRecordset::IsBOF() const
{
    EnsureQueried();
    return m_rows.GetRowCount() == 0 || m_lCurrent < 0;
}

// On a closed recordset the filter is only stored and takes effect at Open. With bRequery false
// the set keeps its rows, but DeleteAll already uses the new filter.
void CDbiRecordset::SetFilterExpr(const CString& strFilter, const CDbiParams& params, bool bRequery)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Filter %s", strFilter); }, [&] {
        RefuseQuotedValues(strFilter, L"The filter");
        m_strFilter = strFilter;
        m_strFilter.Trim();
        m_filterParams = params;
        // Must come before PrepareQuery, which builds from m_strSQL and m_params and leaves the
        // filter out while m_bApplyFilter is false.
        ReturnToOpenStatement();
        if (m_bOpen && bRequery)
            PrepareQuery();
    });
}

void CDbiRecordset::SetFilterExpr(const CString& strFilter, bool bRequery)
{
    SetFilterExpr(strFilter, CDbiParams(), bRequery);
}

void CDbiRecordset::ReturnToOpenStatement()
{
    // After a key lookup through ExecuteSQL the set holds that lookup's rows; a filter set now means the
    // table (a following DeleteAll must reach every filtered row, not those that also match the old key).
    if (m_bApplyFilter)
        return;
    m_strSQL = m_strOpenSQL;
    m_params = m_openParams;
    m_bApplyFilter = true;
}

void CDbiRecordset::ClearFilterExpr(bool bRequery)
{
    SetFilterExpr(CString(), CDbiParams(), bRequery);
}

// Takes no values, unlike a filter. The text is checked when PrepareQuery compiles the statement,
// so with bRequery false a wrong column name shows up later.
void CDbiRecordset::SetSortExpr(const CString& strSort, bool bRequery)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Sort %s", strSort); }, [&] {
        RefuseQuotedValues(strSort, L"The sort");
        m_strSort = strSort;
        m_strSort.Trim();
        ReturnToOpenStatement();
        if (m_bOpen && bRequery)
            PrepareQuery();
    });
}

void CDbiRecordset::Requery()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_bOpen)
            throw CEavException(CEavException::FormatText(L"Requery of a recordset that is not open: %s", GetDefaultSql()));
        // Repeats whatever statement is current: after a SELECT through ExecuteSQL that is the
        // lookup, still without filter and sort.
        RunQuery();
    });
}

void CDbiRecordset::CheckWritable(const wchar_t* pszOperation) const
{
    if (!m_bOpen)
        throw CEavException(CEavException::FormatText(L"%s on a recordset that is not open: %s", CString(pszOperation),
                                                      GetDefaultSql()));
    if (m_bReadOnly)
        throw CEavException(CEavException::FormatText(L"%s on a read-only recordset: %s", CString(pszOperation),
                                                      GetDefaultSql()));
}

// Gives the index for a write by rowid. Without m_bRowIds there is no rowid to name the row by, so
// such a statement can be read but not edited row by row.
size_t CDbiRecordset::CurrentRow(const wchar_t* pszOperation) const
{
    EnsureQueried();
    if (!IsOnRow())
        throw CEavException(CEavException::FormatText(L"%s without a current row: %s", CString(pszOperation), m_strSQL));
    if (!m_bRowIds)
        throw CEavException(CEavException::FormatText(
            L"%s: the rows of this statement cannot be written back (not one row of one table): %s",
            CString(pszOperation), m_strSQL));
    return static_cast<size_t>(m_lCurrent);
}

// The values come in binding order, the order of the placeholders in the INSERT and the SET list.
CDbiParams CDbiRecordset::WriteValues()
{
    CDbiExchangeInfo info = CDbiExchangeInfo::ForWrite();
    ExchangeRecord(&info);
    return info.GetValues();
}

// Update, Delete, DeleteAll and ExecuteSQL all write through here; a new kind of write must do so
// too, or it escapes the rewrite's rules. The result is the number of rows, which Update compares
// with 1.
long CDbiRecordset::Write(const CString& strSQL, const CDbiParams& params)
{
    CheckRewrite();
    return RewriteGuard([&] { return Connection().ExecuteWrite(strSQL, params); });
}

void CDbiRecordset::CheckRewrite() const
{
    if (!m_pRewrite)
        return;
    // Written now, the row would be kept on its own (autocommit) while the rest of the rewrite is gone.
    if (!m_pRewrite->IsActive())
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": the rewrite of table %s was rolled back; no further write through the recordset "
            L"is accepted until it is over (its Commit, or Close)",
            GetDatabaseName(), m_pRewrite->GetTableName()));
    // A transaction on one database cannot roll back rows written to another, so a recordset
    // reopened elsewhere may not go on under the old rewrite.
    if (m_pRewrite->m_transaction.GetDatabaseName() != Connection().GetName())
        throw CEavException(CEavException::FormatText(
            L"The rewrite of table %s runs on \"%s\", but the recordset was reopened on \"%s\"",
            m_pRewrite->GetTableName(), m_pRewrite->m_transaction.GetDatabaseName(), Connection().GetName()));
}

void CDbiRecordset::AbandonRewrite() noexcept
{
    // A failed write undoes the rewrite it belongs to: the table keeps its old rows.
    if (m_pRewrite)
        m_pRewrite->Abandon();
}

// An active rewrite is committed. One already rolled back is an error for ExecuteDefault, whose
// caller expects the new rows to be kept, but is simply dropped by Close.
void CDbiRecordset::EndOwnRewrite(bool bClosing)
{
    if (!m_pOwnRewrite)
        return;
    if (m_pOwnRewrite->IsActive())
        m_pOwnRewrite->Commit(); // a failure leaves it attached: later writes fail, Close lets it go
    else if (!bClosing)
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": the rewrite of table %s was rolled back after a failure; nothing of it was kept",
            GetDatabaseName(), m_pOwnRewrite->GetTableName()));
    m_pOwnRewrite.reset();
}

// With no rewrite at all both pointers are null and compare equal, and the reset does nothing.
void CDbiRecordset::AttachRewrite(CDbiRewrite* pRewrite)
{
    // A rewrite that is over (rolled back) gives way to the new one.
    if (m_pRewrite == m_pOwnRewrite.get())
        m_pOwnRewrite.reset();
    else if (m_pRewrite)
        m_pRewrite->Detach();
    m_pRewrite = pRewrite;
}

// The comparison keeps a rewrite that has already been replaced from clearing the pointer to its
// successor.
void CDbiRecordset::DetachRewrite(const CDbiRewrite* pRewrite) noexcept
{
    if (m_pRewrite == pRewrite)
        m_pRewrite = nullptr;
}

void CDbiRecordset::AddNew()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CheckWritable(L"AddNew");
        EnsureQueried(false); // the snapshot is of the rows before this write; the members are the caller's
        m_eEditMode = eAdding;
    });
}

void CDbiRecordset::Edit()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CheckWritable(L"Edit");
        CurrentRow(L"Edit");
        m_eEditMode = eEditing;
        // Update writes to this index, not to m_lCurrent. Moves, deletes and a successful read all
        // end the edit mode, so the index is not used on a different set of rows.
        m_lEditIndex = m_lCurrent;
    });
}

// The guard encloses the checks as well as the write: an Update without AddNew, or with a wrong
// column count, also rolls back the rewrite.
bool CDbiRecordset::Update()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return RewriteGuard([&] { return UpdateBody(); }); });
}

bool CDbiRecordset::UpdateBody()
{
    {
        CheckWritable(L"Update");
        if (m_eEditMode != eAdding && m_eEditMode != eEditing)
            throw CEavException(CEavException::FormatText(L"Update without AddNew or Edit: %s", GetDefaultSql()));
        // For Article and System in WorkType2 this gives, identifier quoting aside, INSERT INTO
        // WorkType2 (Article, System) VALUES (?, ?) and UPDATE WorkType2 SET Article = ?, System =
        // ? WHERE rowid = ?. Table and columns must not change during the recordset's life.
        if (m_strInsertSQL.IsEmpty()) {
            // Built once per recordset: a rewrite adds many rows through the same two statements.
            const CString strTable = CDbiSelectStatement::QuoteIdentifier(GetWriteTableName());
            const std::vector<CString> vctColumns = BoundColumns();
            CString strNames, strMarks, strSet;
            for (size_t i = 0; i < vctColumns.size(); ++i) {
                const CString strColumn = CDbiSelectStatement::QuoteIdentifier(vctColumns[i]);
                strNames += (i ? L", " : L"") + strColumn;
                strMarks += i ? L", ?" : L"?";
                strSet += (i ? L", " : L"") + strColumn + L" = ?";
            }
            m_strInsertSQL = L"INSERT INTO " + strTable + L" (" + strNames + L") VALUES (" + strMarks + L")";
            m_strUpdateSQL = L"UPDATE " + strTable + L" SET " + strSet + L" WHERE rowid = ?";
        }
        CDbiParams values = WriteValues();
        if (values.GetCount() != GetFieldCount())
            throw CEavException(CEavException::FormatText(L"The recordset binds %d columns but declares %d: %s",
                                                          values.GetCount(), GetFieldCount(), GetDefaultSql()));
        if (m_eEditMode == eAdding) {
            Write(m_strInsertSQL, values);
            // Read straight after the insert, because SQLite keeps this number per connection and
            // the next insert on it replaces it.
            m_llLastAddedRowId = Connection().GetLastInsertRowId();
        } else {
            const size_t nRow = static_cast<size_t>(m_lEditIndex);
            CDbiParams params = values;
            // The rowid is added last, as its placeholder follows the SET list: with two columns
            // it is the third value.
            params.Add(static_cast<long>(m_rows.GetRowId(nRow)));
            const CString& strSQL = m_strUpdateSQL;
            // Zero rows means that the row was deleted after the snapshot was read.
            if (Write(strSQL, params) != 1)
                Connection().ThrowError(strSQL, params, L"the row being edited no longer exists");
            // Only the stored row changes; filter and sort are not applied again, so a row that no
            // longer fits stays in place until the next query.
            m_rows.SetRow(nRow, values.GetValues());
        }
        // Reached only on success. After a failure the edit mode stays, so outside a rewrite the
        // caller can correct the members and call Update again.
        m_eEditMode = eNone;
        return true;
    }
}

long long CDbiRecordset::GetRowId() const
{
    EnsureQueried();
    return m_bRowIds && IsOnRow() ? m_rows.GetRowId(static_cast<size_t>(m_lCurrent)) : 0;
}

void CDbiRecordset::CancelUpdate()
{
    m_eEditMode = eNone;
}

void CDbiRecordset::Delete(DbiAffectEnum eAffect)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CheckWritable(L"Delete");
        if (eAffect == dbiAffectFiltered) {
            DeleteAll();
            return;
        }
        const size_t nRow = CurrentRow(L"Delete");
        const CString strSQL =
            L"DELETE FROM " + CDbiSelectStatement::QuoteIdentifier(GetWriteTableName()) + L" WHERE rowid = ?";
        Write(strSQL, CDbiParams{static_cast<long>(m_rows.GetRowId(nRow))});
        // Follows the write, so a delete that fails leaves the row in the set. A row already gone
        // from the table is no error here, unlike in Update.
        m_rows.EraseRow(nRow);
        m_bBetweenRows = true;
        m_eEditMode = eNone;
    });
}

void CDbiRecordset::DeleteAll()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CheckWritable(L"DeleteAll");
        // Works on the current statement: after a SELECT through ExecuteSQL it removes that
        // lookup's rows, and the filter is left out.
        const CDbiSelectStatement statement(m_strSQL);
        if (!statement.IsParsed() || !statement.IsSingleTable())
            throw CEavException(CEavException::FormatText(L"DeleteAll cannot tell the rows of the statement: %s", m_strSQL));
        const bool bFilter = m_bApplyFilter && !m_strFilter.IsEmpty();
        CString strWhere = statement.GetWhere();
        CDbiParams params = m_params;
        if (bFilter) {
            // The parentheses matter because AND binds tighter than OR: "A = ? OR B = ?" joined
            // bare with "C = ?" would also delete rows where only A matches.
            strWhere = strWhere.IsEmpty() ? m_strFilter : L"(" + strWhere + L") AND (" + m_strFilter + L")";
            params.Append(m_filterParams);
        }
        CString strSQL = L"DELETE FROM " + CDbiSelectStatement::QuoteIdentifier(statement.GetTable());
        if (!strWhere.IsEmpty())
            strSQL += L" WHERE " + strWhere;
        // The rows go: keep them until the rows that replace them are all written.
        if (!m_pRewrite)
            m_pOwnRewrite = std::make_unique<CDbiRewrite>(*this);
        // The rewrite must have begun before this runs, so that the delete belongs to it. If a
        // rewrite already rolled back is still attached, Write refuses the delete.
        Write(strSQL, params);
        m_rows.Reset(BoundColumnNames().size());
        m_bQueryPending = false; // the set is empty now, whatever a pending query would have read
        m_lCurrent = 0;
        m_bBetweenRows = false;
        m_eEditMode = eNone;
    });
}

void CDbiRecordset::ExecuteSQL(const CString& strSQL, const CDbiParams& params)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_bOpen)
            throw CEavException(CEavException::FormatText(L"ExecuteSQL on a recordset that is not open: %s", strSQL));
        RefuseQuotedValues(strSQL, L"The statement");
        if (CDbiSelectStatement(strSQL).IsSelect()) {
            m_strSQL = strSQL;
            m_params = params;
            // Turns off filter and sort together until a filter, a sort, ExecuteDefault or Open
            // turns them on again.
            m_bApplyFilter = false;
            RunQuery();
        } else {
            // Checked only on this branch, so a read-only recordset can still run a SELECT.
            CheckWritable(L"ExecuteSQL");
            Write(strSQL, params);
            RunQuery();
        }
    });
}

void CDbiRecordset::ExecuteDefault()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Comes first, so a rewrite that was rolled back or cannot be committed throws before the
        // current set is touched.
        EndOwnRewrite(false);
        if (!m_bOpen) {
            Open();
            return;
        }
        // The connection is kept: the default statement runs on the database of the last Open,
        // even if GetDefaultDatabase names another by now.
        m_strSQL = GetDefaultSql();
        m_params = CDbiParams();
        m_bApplyFilter = true;
        PrepareQuery();
    });
}

long CDbiRecordset::GetNextID(const CString& strColumn)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"GetNextID %s", strColumn); },
                         [&] {
                             // The name becomes part of the SQL text and cannot be a bound value,
                             // hence the strict check.
                             if (!IsPlainName(strColumn))
                                 throw CEavException(CEavException::FormatText(L"Not a column name: %s", strColumn));
                             if (!m_pConnection)
                                 m_pConnection = CDbiConnection::Get(GetDefaultDatabase());
                             // Asks the whole table, whatever the filter. The number is not
                             // reserved: two calls without an insert between them give the same
                             // one.
                             const CString strSQL = L"SELECT MAX(" + CDbiSelectStatement::QuoteIdentifier(strColumn) +
                                                    L") FROM " +
                                                    CDbiSelectStatement::QuoteIdentifier(GetWriteTableName());
                             const CDbiConnection::SResult result = Connection().Execute(strSQL);
                             // MAX over an empty table still delivers one row, holding NULL, and
                             // the answer is 1; a largest value of 41 gives 42.
                             if (result.vctRows.empty() || result.vctRows.front().front().IsNull())
                                 return 1L;
                             return result.vctRows.front().front().AsLong() + 1;
                         });
}
