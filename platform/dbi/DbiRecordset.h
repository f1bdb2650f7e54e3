#pragma once

// CDbiRecordset: the base of every table recordset. A subclass overrides exactly four operations:
//
//   CString GetDefaultSql() const override      { return L"SELECT Article, [System] FROM WorkType2"; }
//   CString GetDefaultDatabase() const override { return L"PBZ"; }
//   int GetFieldCount() const override          { return 2; }
//   void ExchangeRecord(CDbiExchangeInfo* pInfo) override
//   { AFX_Text(pInfo, L"Article", m_data.m_strArticle, true); AFX_Long(pInfo, L"System", m_data.m_lSystem, true); }
//
// and gets opening, moving, filtering, sorting and writing. The result of a query is read whole, once,
// at the first move or question after Open, a filter or a sort (setting both costs one read), and the
// recordset moves over that snapshot (CDbiRowStore: compact cells, copied straight into the bound
// members on each move); each row keeps its rowid, so Edit + Update and Delete reach exactly the row
// that was read, whatever the filter or sort. Open and the setters compile and check the statement at
// once, so a wrong statement or filter fails where it is given. Rows come in table order (rowid) unless
// a sort is set.
//
// Values never enter SQL text: filters and statements carry '?' placeholders and a CDbiParams with the
// values. A filter text holding a quote character is refused, so formatted-in text values fail loudly.
//
// Writes go to the table of the FROM clause of GetDefaultSql (GetWriteTableName may name another) and
// name the columns as the binders name them. A recordset writes to the logical database it was opened
// on, even when GetDefaultDatabase (the database switch) names another one afterwards.
// A rewrite (DeleteAll, then AddNew/Update per row) runs in one transaction, a CDbiRewrite: the caller's
// own, committed by the caller, or one that DeleteAll begins when there is none, which ExecuteDefault
// or Close commit. A failure anywhere in it rolls the table back to its old rows, and every later write
// through the recordset fails until the rewrite is over: nothing is written on its own after a failure.
// Other writes take part in any CDbiTransaction open on the same logical database.
//
// Every failure is a CEavException naming the logical database, the statement and SQLite's message.
// Not copyable. Host thread only.

#include "afx/Object.h"
#include "afx/String.h"
#include "dbi/DbiExchangeInfo.h"
#include "dbi/DbiParams.h"
#include "dbi/DbiRowStore.h"

#include <memory>
#include <vector>

class CDbiConnection;
class CDbiRewrite;
class CDbiSelectStatement;

// What Delete removes.
enum DbiAffectEnum
{
    dbiAffectCurrent = 1, // the current row
    dbiAffectFiltered = 2 // every row the current query selects (the filter's rows; all rows without one)
};

class CDbiRecordset : public CObject
{
public:
    CDbiRecordset();
    ~CDbiRecordset() override;
    CDbiRecordset(const CDbiRecordset&) = delete;
    CDbiRecordset& operator=(const CDbiRecordset&) = delete;

    // The four operations of a table recordset -------------------------------------------------------

    // "SELECT <columns in binding order> FROM <table>", optionally with WHERE and ORDER BY.
    virtual CString GetDefaultSql() const = 0;
    // The logical database name ("PBZ", "pbzuser1", ...; any case).
    virtual CString GetDefaultDatabase() const = 0;
    // The number of columns ExchangeRecord binds; checked against the binders when the query runs.
    virtual int GetFieldCount() const = 0;
    // Binds every column, in SELECT order, with the typed binders (DbiExchangeInfo.h).
    virtual void ExchangeRecord(CDbiExchangeInfo* pInfo) = 0;

    // The table that writes go to: by default the table of the FROM clause of GetDefaultSql.
    virtual CString GetWriteTableName() const;

    // Opening and closing ---------------------------------------------------------------------------

    // Opens the recordset on strSQL (with its '?' values), or on GetDefaultSql when strSQL is empty,
    // with the current filter and sort, and moves to the first row. bReadOnly refuses every write.
    // Reopening an open recordset closes it first. Answers true; failures throw.
    bool Open(const CString& strSQL = CString(), bool bReadOnly = false);
    bool Open(const CString& strSQL, const CDbiParams& params, bool bReadOnly = false);
    // Ends the rows, and commits the rewrite DeleteAll began (a caller's CDbiRewrite is the caller's to
    // end; one rolled back after a failure is let go). An unopened recordset: nothing.
    // Throws CEavException when that commit fails (CDbiRewrite::Commit); the rows are closed all the same.
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // Moving ----------------------------------------------------------------------------------------
    // Each move reads the reached row into the bound members; the moves answer true when a row is current.
    bool MoveFirst();
    bool MoveNext();
    bool MovePrev();
    bool MoveLast();
    // True when there is no current row past the last (or the set is empty).
    bool IsEOF() const;
    // True when there is no current row before the first (or the set is empty).
    bool IsBOF() const;
    // The number of rows of the current set.
    long GetRecordCount() const;

    // Filter and sort (code text; values only through the '?' placeholders) --------------------------

    // Restricts the rows to those for which strFilter (an SQL condition with '?' placeholders) holds,
    // in addition to any WHERE of the statement. On an open recordset the query is compiled now and
    // read at the next move or question when bRequery is set (otherwise at the next Requery or Open).
    // A set that an ExecuteSQL SELECT replaced goes back to the statement it was opened on: the filter
    // (and a sort set later) restricts the table's rows, never the rows of an earlier key lookup.
    // Throws CEavException when strFilter holds a quote character.
    void SetFilterExpr(const CString& strFilter, const CDbiParams& params = CDbiParams(), bool bRequery = true);
    // The same for a filter without placeholders ("TextNumber > 0").
    void SetFilterExpr(const CString& strFilter, bool bRequery);
    void ClearFilterExpr(bool bRequery = true);
    // Orders the rows by strSort (an ORDER BY list such as "MakroNumber, TableNumber DESC"); like a filter,
    // it applies to the statement the recordset was opened on.
    void SetSortExpr(const CString& strSort, bool bRequery = true);
    const CString& GetFilterExpr() const { return m_strFilter; }
    const CString& GetSortExpr() const { return m_strSort; }
    // Runs the current statement, filter and sort again and moves to the first row.
    // REQUIRES: open.
    void Requery();

    // Writing ---------------------------------------------------------------------------------------

    // Starts a new row. The bound members keep their values; the caller fills them, then calls Update.
    void AddNew();
    // Starts changing the current row; the caller changes the bound members, then calls Update.
    // REQUIRES: a current row.
    void Edit();
    // Writes the bound members: after AddNew as a new row (the recordset stays where it was; the new row
    // is not part of the current set), after Edit into the row being edited (the set shows the new values).
    // Answers true; failures throw. REQUIRES: AddNew or Edit before.
    bool Update();
    // Forgets a pending AddNew or Edit.
    void CancelUpdate();
    // dbiAffectCurrent removes the current row only; the recordset then stands between rows and MoveNext
    // reaches the row that followed. dbiAffectFiltered is DeleteAll.
    void Delete(DbiAffectEnum eAffect = dbiAffectCurrent);
    // Removes every row the current query selects (all rows of the table without a filter). The set is
    // empty afterwards. Outside a CDbiRewrite it begins one of the recordset's own, filtered or not,
    // so the rows added after it and the delete are kept or lost together: ExecuteDefault or Close
    // commit it, the destructor rolls it back (and traces a forgotten end as a programming error).
    void DeleteAll();
    // Runs strSQL with its values. A SELECT replaces the current set (the filter does not apply to it)
    // and its rows stay editable; any other statement is executed and the current query runs again.
    // REQUIRES: open.
    void ExecuteSQL(const CString& strSQL, const CDbiParams& params = CDbiParams());
    // Commits the rewrite DeleteAll began (a caller's CDbiRewrite is the caller's to end) and runs the
    // default statement again with filter and sort.
    // Throws CEavException when that rewrite was rolled back after a failure (Close lets it go) or its
    // commit fails (CDbiRewrite::Commit).
    void ExecuteDefault();
    // The rowid of the current row: what identifies the row in its table while it lives (0 when no
    // row is current, or the statement's rows cannot be written back).
    long long GetRowId() const;
    // The rowid of the row the last Update after AddNew added through this recordset (0 before the
    // first). An import tells the rows it wrote itself from the rows it found by these two.
    long long GetLastAddedRowId() const { return m_llLastAddedRowId; }
    // One more than the largest value of the column in the write table (1 for an empty table).
    // strColumn must be a plain column name.
    long GetNextID(const CString& strColumn);

    // The logical database the recordset is open on (canonical spelling): the one GetDefaultDatabase
    // named at Open, whatever it names now; before the first Open, the one it names now. Code that runs
    // statements or transactions beside a recordset takes the database from here (or constructs its
    // CDbiTransaction from the recordset), so both reach the same copy of the rules.
    CString GetDatabaseName() const;

    // The rewrite the recordset's writes belong to (a caller's CDbiRewrite or the one DeleteAll began);
    // null outside a rewrite.
    const CDbiRewrite* GetRewrite() const { return m_pRewrite; }

private:
    friend class CDbiTransaction;
    friend class CDbiRewrite;

    enum EEditMode { eNone, eAdding, eEditing };

    void RunQuery();
    void PrepareQuery();
    // Reads the rows of the prepared query and stands on the first; bIntoMembers: reads it into the
    // bound members.
    void ReadRows(bool bIntoMembers = true);
    // Reads the rows of a query that PrepareQuery left pending.
    void EnsureQueried(bool bIntoMembers = true) const;
    const std::vector<CString>& BoundColumnNames();
    void ReturnToOpenStatement();
    bool IsOnRow() const;
    void ReadCurrent();
    void CheckWritable(const wchar_t* pszOperation) const;
    size_t CurrentRow(const wchar_t* pszOperation) const;
    std::vector<CString> BoundColumns();
    CDbiParams WriteValues();
    CDbiConnection& Connection() const;
    long Write(const CString& strSQL, const CDbiParams& params);
    bool UpdateBody();
    // Throws when the writes belong to a rewrite that is over (rolled back) or on another connection.
    void CheckRewrite() const;
    // The rewrite of a failed write is over: it rolls back.
    void AbandonRewrite() noexcept;
    // Commits the recordset's own rewrite; bClosing lets one that was rolled back go quietly.
    void EndOwnRewrite(bool bClosing);
    // Called by CDbiRewrite as it begins and ends.
    void AttachRewrite(CDbiRewrite* pRewrite);
    void DetachRewrite(const CDbiRewrite* pRewrite) noexcept;
    // Runs body; whatever it throws first rolls back a pending rewrite.
    template <class Body>
    decltype(auto) RewriteGuard(Body&& body)
    {
        try {
            return body();
        } catch (...) {
            AbandonRewrite();
            throw;
        }
    }

    std::shared_ptr<CDbiConnection> m_pConnection;
    bool m_bOpen = false;
    bool m_bReadOnly = false;
    CString m_strSQL;            // statement of the current query (before filter and sort)
    CDbiParams m_params;         // its values
    CString m_strOpenSQL;        // the statement Open ran, to which filter and sort return
    CDbiParams m_openParams;
    bool m_bApplyFilter = true;  // false while the set is an ExecuteSQL result
    bool m_bRowIds = false;      // the current set's rows carry their rowid
    CString m_strFilter;
    CDbiParams m_filterParams;
    CString m_strSort;
    CDbiRowStore m_rows;         // the snapshot; each row with its rowid (0 when the statement has none)
    bool m_bQueryPending = false; // m_strQuery is compiled and checked but not read yet
    CString m_strQuery;          // the statement with filter, sort and rowid, as last prepared
    CDbiParams m_queryParams;
    CString m_strCheckedQuery;   // the last statement whose result columns matched the binding
    bool m_bCheckedRowIds = false;
    std::vector<CString> m_vctBound; // the bound column names, listed once
    std::unique_ptr<CDbiSelectStatement> m_pStatement; // m_strSQL taken apart, kept while it stands
    long m_lCurrent = 0;         // index of the current row; -1 = before first, size = past last
    bool m_bBetweenRows = false; // set by Delete of the current row: m_lCurrent is the row after it
    EEditMode m_eEditMode = eNone;
    long m_lEditIndex = -1;      // the row being edited
    CDbiRewrite* m_pRewrite = nullptr;          // the rewrite the writes belong to; null = none
    std::unique_ptr<CDbiRewrite> m_pOwnRewrite; // the one DeleteAll began outside a caller's rewrite
    long long m_llLastAddedRowId = 0; // see GetLastAddedRowId
    CString m_strInsertSQL;       // the write statements, built on the first Update
    CString m_strUpdateSQL;
};
