#pragma once

// CDbiSelectStatement: the parts of a recordset's SELECT statement that the recordset needs to add a
// filter, a sort and the rowid, and to know the table that writes go to. Reads the statement at the top
// level only (quotes, brackets and parentheses are skipped), which is all the table statements use.

#include "afx/String.h"

class CDbiSelectStatement
{
public:
    // Splits strSQL. A statement that is not a SELECT is kept as "not a select".
    explicit CDbiSelectStatement(const CString& strSQL);

    // The statement as given.
    const CString& GetOriginal() const { return m_strOriginal; }
    // True when strSQL begins with SELECT (or WITH).
    bool IsSelect() const { return m_bSelect; }
    // True when the SELECT list and FROM clause were found, so filter and sort can be added.
    bool IsParsed() const { return !m_strSelectList.IsEmpty() && !m_strFrom.IsEmpty(); }
    // True when every result row is one row of one table (no DISTINCT, GROUP BY, join or compound), so
    // that the rowid identifies it.
    bool IsSingleTable() const { return m_bSingleTable; }
    // The table of the FROM clause without brackets or quotes; empty when there is none.
    const CString& GetTable() const { return m_strTable; }
    const CString& GetWhere() const { return m_strWhere; }
    const CString& GetOrderBy() const { return m_strOrderBy; }

    // The statement with the rowid as first result column (when single-table), the extra condition
    // joined to the WHERE (values of the statement's own WHERE come first), and the sort: strSort when
    // given, else the statement's ORDER BY, else the rowid (table order). A statement that could not be
    // parsed is answered unchanged.
    CString Build(const CString& strFilter, const CString& strSort) const;

    // "t" for an identifier, with inner quotes doubled.
    static CString QuoteIdentifier(const CString& strName);

private:
    CString m_strOriginal;
    bool m_bSelect = false;
    bool m_bSingleTable = false;
    CString m_strSelectList; // between SELECT and FROM
    CString m_strFrom;       // between FROM and WHERE / GROUP BY / ORDER BY / LIMIT
    CString m_strWhere;
    CString m_strGroupBy;    // "GROUP BY ..." with what follows up to ORDER BY, when present
    CString m_strOrderBy;
    CString m_strLimit;      // "LIMIT ..." when present
    CString m_strTable;
};
