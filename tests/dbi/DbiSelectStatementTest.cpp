/*
 * Checks how a SELECT text is taken apart into table, condition and sort order, and how a query is
 * put together again from those parts. The first two tests run a table of SQL texts through
 * CDbiSelectStatement, one comparing the parsed clauses and the other the text that Build returns
 * for a filter and a sort. The last one covers the texts that IsSelect must turn down. No database
 * is opened: only strings are compared.
 */
#include "dbi/DbiSelectStatement.h"

#include <gtest/gtest.h>

namespace {

TEST(DbiSelectStatementTest, SplitsTheClausesAtTheTopLevelOnly)
{
    struct SCase
    {
        const wchar_t* pszSQL;
        const wchar_t* pszTable;
        // Clauses are expected without their keyword and without trailing blanks. Brackets go from
        // the table name only: [Order Lines] gives Order Lines, while [Order] = ? stays as
        // written.
        const wchar_t* pszWhere;
        const wchar_t* pszOrderBy;
        // False for DISTINCT, a comma list, a JOIN or GROUP BY; the statement still counts as
        // parsed and reports T, its first table.
        bool bSingleTable;
    };
    const SCase aCases[] = {
        {L"SELECT Article, [System] FROM WorkType2", L"WorkType2", L"", L"", true},
        {L"select a from T where a = ? order by a desc", L"T", L"a = ?", L"a desc", true},
        {L"SELECT [From], [Where] FROM [Order Lines] WHERE [Order] = ?", L"Order Lines", L"[Order] = ?", L"", true},
        {L"SELECT a FROM T WHERE b IN (SELECT b FROM U WHERE c = ?) ORDER BY a", L"T",
         L"b IN (SELECT b FROM U WHERE c = ?)", L"a", true},
        {L"SELECT a FROM T WHERE x = ? AND y = ? ", L"T", L"x = ? AND y = ?", L"", true},
        {L"SELECT Fromage, Wherever FROM Orders", L"Orders", L"", L"", true},
        {L"SELECT DISTINCT a FROM T", L"T", L"", L"", false},
        {L"SELECT a FROM T, U", L"T", L"", L"", false},
        {L"SELECT a FROM T JOIN U ON T.x = U.x", L"T", L"", L"", false},
        {L"SELECT a, COUNT(*) FROM T GROUP BY a", L"T", L"", L"", false},
        {L"SELECT a FROM T;", L"T", L"", L"", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszSQL).ToUtf8());
        const CDbiSelectStatement statement(c.pszSQL);
        EXPECT_TRUE(statement.IsSelect());
        EXPECT_TRUE(statement.IsParsed());
        EXPECT_EQ(statement.GetTable(), CString(c.pszTable));
        EXPECT_EQ(statement.GetWhere(), CString(c.pszWhere));
        EXPECT_EQ(statement.GetOrderBy(), CString(c.pszOrderBy));
        EXPECT_EQ(statement.IsSingleTable(), c.bSingleTable);
    }
}

TEST(DbiSelectStatementTest, BuildsTheQueryWithRowidFilterAndSort)
{
    struct SCase
    {
        const wchar_t* pszSQL;
        const wchar_t* pszFilter;
        // A sort given here replaces the statement's own ORDER BY; if both are missing, a
        // single-table query is ordered by rowid.
        const wchar_t* pszSort;
        const wchar_t* pszExpected;
    };
    // The DISTINCT case gets neither rowid nor a default order: a rowid in the column list would
    // make every row distinct.
    const SCase aCases[] = {
        {L"SELECT a FROM T", L"", L"", L"SELECT rowid, a FROM T ORDER BY rowid"},
        {L"SELECT a FROM T", L"a = ?", L"a", L"SELECT rowid, a FROM T WHERE a = ? ORDER BY a"},
        // The statement's own condition keeps its values first and cannot be widened by an OR in the filter.
        {L"SELECT a FROM T WHERE b = ?", L"a = ? OR a = ?", L"",
         L"SELECT rowid, a FROM T WHERE (b = ?) AND (a = ? OR a = ?) ORDER BY rowid"},
        {L"SELECT a FROM T ORDER BY a", L"", L"", L"SELECT rowid, a FROM T ORDER BY a"},
        {L"SELECT a FROM T ORDER BY a", L"", L"b", L"SELECT rowid, a FROM T ORDER BY b"},
        {L"SELECT DISTINCT a FROM T", L"a > ?", L"", L"SELECT DISTINCT a FROM T WHERE a > ?"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszSQL).ToUtf8());
        EXPECT_EQ(CDbiSelectStatement(c.pszSQL).Build(c.pszFilter, c.pszSort), CString(c.pszExpected));
    }
}

TEST(DbiSelectStatementTest, OtherStatementsAreNoSelect)
{
    for (const wchar_t* psz : {L"DELETE FROM T", L"UPDATE T SET a = ?", L"INSERT INTO T VALUES (?)", L""}) {
        SCOPED_TRACE(CString(psz).ToUtf8());
        EXPECT_FALSE(CDbiSelectStatement(psz).IsSelect());
    }
    // Leading blanks and lower case do not matter.
    EXPECT_TRUE(CDbiSelectStatement(L"  select a from T").IsSelect());
}

} // namespace
