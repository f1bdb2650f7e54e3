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
    EXPECT_TRUE(sql.Execute(L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) "
                            L"VALUES (?, ?, ?, ?)",
                            CDbiParams{L"it's AND more", 4001L, 2L, 7L}));
    EXPECT_EQ(sql.GetChangedRows(), 1);
    EXPECT_TRUE(sql.Execute(L"SELECT Description, MakroNumber, TableNumber * 1.5, NULL FROM MakroNumbersCustomer "
                            L"WHERE Description = ?",
                            CDbiParams{L"it's AND more"}));
    ASSERT_EQ(sql.GetColumnCount(), 4);
    EXPECT_EQ(sql.GetColumnName(1), CString(L"MakroNumber"));
    ASSERT_TRUE(sql.Fetch());
    EXPECT_EQ(sql.GetText(0), CString(L"it's AND more"));
    EXPECT_EQ(sql.GetLong(1), 4001);
    EXPECT_EQ(sql.GetText(1), CString(L"4001"));
    EXPECT_DOUBLE_EQ(sql.GetDouble(2), 10.5);
    EXPECT_TRUE(sql.IsNull(3));
    EXPECT_EQ(sql.GetLong(3), 0);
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
    EXPECT_TRUE(sql.GetLastError().IsEmpty());
}

} // namespace
