#pragma once

// CDirectSQL: a statement run straight on a logical database, for work that is not one table's
// recordset (counts, schema checks, bulk statements). Values are always bound:
//
//   CDirectSQL sql;
//   sql.Connect(L"GeneralWorking");
//   sql.Execute(L"SELECT COUNT(*) FROM GeneralWorking WHERE WorkID = ?", CDbiParams{lWorkID});
//   while (sql.Fetch()) lCount = sql.GetLong(0);
//
// Not copyable. Host thread only.

#include "afx/String.h"
#include "dbi/DbiParams.h"

#include <memory>
#include <vector>

class CDbiConnection;

class CDirectSQL
{
public:
    CDirectSQL();
    ~CDirectSQL();
    CDirectSQL(const CDirectSQL&) = delete;
    CDirectSQL& operator=(const CDirectSQL&) = delete;

    // Connects to a logical database by name (any case). Throws CEavException when the name is unknown
    // or the database file is missing.
    void Connect(const CString& strDatabase);
    bool IsConnected() const { return static_cast<bool>(m_pConnection); }
    // Drops the connection and any result.
    void Disconnect();

    // Runs one statement with its '?' values bound and keeps its result rows for Fetch.
    // On a database error: throws CEavException (database, statement, SQLite's message), or, when
    // bSuppressErrors is set, keeps the message (GetLastError) and answers false.
    // REQUIRES: connected.
    bool Execute(const CString& strSQL, const CDbiParams& params = CDbiParams(), bool bSuppressErrors = false);

    // The host's forms of the calls above, for the statements of an update script:
    //   CDirectSQL sql; sql.SupressErrors(true); sql.ConnectToDbiDB(L"PBZUSER1", false); sql.ExecuteSQL(strStatement);
    // With errors suppressed, ConnectToDbiDB and ExecuteSQL keep the message (GetLastError) and answer
    // false instead of throwing. A connection made with bReadOnly refuses every statement that would change
    // the database.
    void SupressErrors(bool bSuppress) { m_bSuppressErrors = bSuppress; }
    bool ConnectToDbiDB(const CString& strDatabase, bool bReadOnly);
    bool ExecuteSQL(const CString& strSQL);

    // Steps to the next result row: true while there is one. The first call goes to the first row.
    bool Fetch();
    // Rows changed by the last Execute of a write statement.
    long GetChangedRows() const { return m_lChanged; }

    // The current row, column by column (0-based, in result order). NULL reads as 0, 0.0 or empty
    // text. REQUIRES: Fetch answered true; an index out of range throws CEavException.
    int GetColumnCount() const { return static_cast<int>(m_vctColumns.size()); }
    CString GetColumnName(int nColumn) const;
    bool IsNull(int nColumn) const;
    long GetLong(int nColumn) const;
    double GetDouble(int nColumn) const;
    CString GetText(int nColumn) const;
    // Yes/no: any value other than 0 is yes.
    bool GetBool(int nColumn) const;

    // The message of the last suppressed error; empty after a successful Execute.
    const CString& GetLastError() const { return m_strLastError; }

private:
    const CDbiValue& Cell(int nColumn) const;

    std::shared_ptr<CDbiConnection> m_pConnection;
    std::vector<CString> m_vctColumns;
    std::vector<std::vector<CDbiValue>> m_vctRows;
    long m_lRow = -1; // index of the current row; -1 before the first Fetch
    long m_lChanged = 0;
    CString m_strLastError;
    bool m_bSuppressErrors = false; // the default of ConnectToDbiDB and ExecuteSQL
    bool m_bReadOnly = false;       // set by ConnectToDbiDB: statements that write are refused
};
