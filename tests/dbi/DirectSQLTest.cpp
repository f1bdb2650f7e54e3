/*
 * Exercises CDirectSQL against a test database: binding values, reading the columns of a fetched
 * row, and reporting failures either by exception or by a false answer with a kept error text.
 * Each test builds its CTestRulesDatabase before the connection, so the connection is destroyed
 * first. The last test runs the same calls over a table of cases, with a second connection
 * preparing and counting the rows.
 */
#include "dbi/DirectSQL.h"

#include "eav/EavException.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectSQLTest, RunsStatementsWithBoundValuesAndFetchesColumns)
{
    CTestRulesDatabase db(false);
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    // The apostrophe in the text would end a literal written into the statement; as a bound value
    // it is stored unchanged.
    EXPECT_TRUE(sql.Execute(L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) "
                            L"VALUES (?, ?, ?, ?)",
                            CDbiParams{L"it's AND more", 4001L, 2L, 7L}));
    EXPECT_EQ(sql.GetChangedRows(), 1);
    // The third column is computed, 7 * 1.5 = 10.5, and the fourth is NULL on purpose.
    EXPECT_TRUE(sql.Execute(L"SELECT Description, MakroNumber, TableNumber * 1.5, NULL FROM MakroNumbersCustomer "
                            L"WHERE Description = ?",
                            CDbiParams{L"it's AND more"}));
    ASSERT_EQ(sql.GetColumnCount(), 4);
    EXPECT_EQ(sql.GetColumnName(1), CString(L"MakroNumber"));
    ASSERT_TRUE(sql.Fetch());
    EXPECT_EQ(sql.GetText(0), CString(L"it's AND more"));
    EXPECT_EQ(sql.GetLong(1), 4001);
    // The integer column can also be read as text; the getter decides the type, not the column.
    EXPECT_EQ(sql.GetText(1), CString(L"4001"));
    EXPECT_DOUBLE_EQ(sql.GetDouble(2), 10.5);
    EXPECT_TRUE(sql.IsNull(3));
    // NULL reads as 0, so only IsNull tells it from a stored zero.
    EXPECT_EQ(sql.GetLong(3), 0);
    // Columns count from 0: with four of them, 3 is the last valid index.
    EXPECT_THROW(sql.GetLong(4), CEavException);
    EXPECT_FALSE(sql.Fetch());
    EXPECT_FALSE(sql.Fetch());
}

TEST(DirectSQLTest, ErrorsThrowOrAreKeptWhenSuppressed)
{
    CTestRulesDatabase db(false);
    CDirectSQL sql;
    EXPECT_THROW(sql.Execute(L"SELECT 1"), CEavException); // not connected
    EXPECT_THROW(sql.Connect(L"NoSuchDatabase"), CEavException);
    sql.Connect(L"PBZ");
    // Caught by hand because the text is checked too: it must name the database, the statement and
    // the bound value.
    try {
        sql.Execute(L"SELECT * FROM Missing WHERE a = ?", CDbiParams{L"v"});
        FAIL() << "no error";
    } catch (const CEavException& e) {
        EXPECT_GE(e.GetText().Find(L"\"PBZ\""), 0) << e.what();
        EXPECT_GE(e.GetText().Find(L"SELECT * FROM Missing WHERE a = ?"), 0) << e.what();
        EXPECT_GE(e.GetText().Find(L"'v'"), 0) << e.what();
    }
    EXPECT_FALSE(sql.Execute(L"SELECT * FROM Missing", CDbiParams(), true));
    EXPECT_GE(sql.GetLastError().Find(L"no such table"), 0);
    EXPECT_FALSE(sql.Fetch());
    // Wrong number of values is an error, not a silently NULL value.
    EXPECT_FALSE(sql.Execute(L"SELECT ?, ?", CDbiParams{1L}, true));
    EXPECT_TRUE(sql.Execute(L"SELECT 1"));
    // A statement that runs clears the error text left by the failed one before it.
    EXPECT_TRUE(sql.GetLastError().IsEmpty());
}

TEST(DirectSQLTest, UpdateScriptFormsConnectAndRunStatements)
{
    CTestRulesDatabase db(false);
    struct SCase
    {
        const char* pszName;
        bool bSuppress;
        const wchar_t* pszDatabase;
        bool bReadOnly;
        const wchar_t* pszStatement;
        int iExpected; // 1 ran, 0 answered false, -1 threw
        long lRowsAfter; // customer macro rows afterwards
    };
    const SCase aCases[] = {
        {"a script statement with its own values runs", true, L"PBZUSER1", false,
         L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber) VALUES ('it''s', 7)", 1, 1},
        {"a failing statement answers false when suppressed", true, L"pbzuser1", false, L"UPDATE NoTable SET a = 1",
         0, 0},
        {"a failing statement throws when not suppressed", false, L"pbzuser1", false, L"UPDATE NoTable SET a = 1", -1,
         0},
        {"an unknown database answers false when suppressed", true, L"PBZUSER3", false, L"SELECT 1", 0, 0},
        {"an unknown database throws when not suppressed", false, L"PBZUSER3", false, L"SELECT 1", -1, 0},
        {"a read-only connection reads", false, L"pbzuser1", true, L"SELECT COUNT(*) FROM MakroNumbersCustomer", 1, 0},
        {"a read-only connection refuses a write", true, L"pbzuser1", true,
         L"INSERT INTO MakroNumbersCustomer (MakroNumber) VALUES (7)", 0, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A connection of its own empties and counts the table, so neither the suppression nor the
        // read-only mode under test affects it.
        CDirectSQL clean;
        clean.Connect(L"pbzuser1");
        clean.Execute(L"DELETE FROM MakroNumbersCustomer");
        CDirectSQL sql;
        sql.SupressErrors(c.bSuppress);
        int iResult = -1;
        try {
            // A refused connection answers false and the && then skips the statement.
            iResult = sql.ConnectToDbiDB(c.pszDatabase, c.bReadOnly) && sql.ExecuteSQL(c.pszStatement) ? 1 : 0;
        } catch (const CEavException&) {
            iResult = -1;
        }
        EXPECT_EQ(iResult, c.iExpected);
        // The text is kept only for a false answer: after a success and after a throw it must be
        // empty.
        EXPECT_EQ(iResult == 0, !sql.GetLastError().IsEmpty()) << sql.GetLastError().ToUtf8();
        clean.Execute(L"SELECT COUNT(*) FROM MakroNumbersCustomer");
        ASSERT_TRUE(clean.Fetch());
        EXPECT_EQ(clean.GetLong(0), c.lRowsAfter);
    }
}

} // namespace
