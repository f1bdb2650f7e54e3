/*
 * Checks both directions of a value's conversion: a table of stored values is read as long, double
 * and text, and one SELECT sends values of several kinds through placeholders and reads back the
 * SQL type SQLite saw for them.
 */
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DbiParamsTest, ValuesReadAsOtherColumnTypes)
{
    // What a binder makes of a stored value whose type differs from the column's declared one.
    struct SCase
    {
        CDbiValue value;
        long lLong;
        double dDouble;
        const wchar_t* pszText;
    };
    // A fraction is cut toward zero, so -55.9 reads as -55; text gives its leading number or 0.
    // 1e30 fits no long and reads as 0, while the double keeps it.
    const SCase aCases[] = {
        {CDbiValue(), 0, 0.0, L""},
        {42L, 42, 42.0, L"42"},
        {55.9, 55, 55.9, L"55.9"},
        {-55.9, -55, -55.9, L"-55.9"},
        {14.0, 14, 14.0, L"14"},
        {L"12abc", 12, 12.0, L"12abc"},
        {L"abc", 0, 0.0, L"abc"},
        {true, -1, -1.0, L"-1"},
        {false, 0, 0.0, L"0"},
        {1e30, 0, 1e30, L"1e+30"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.value.ToDisplayText().ToUtf8());
        EXPECT_EQ(c.value.AsLong(), c.lLong);
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.dDouble);
        EXPECT_EQ(c.value.AsText(), CString(c.pszText));
    }
}

TEST(DbiParamsTest, EachKindOfValueIsBoundAsItsSqlType)
{
    CTestRulesDatabase db(false);
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The last placeholder is returned itself, since typeof shows that true became an integer but
    // not which one.
    sql.Execute(L"SELECT typeof(?), typeof(?), typeof(?), typeof(?), typeof(?), ?",
                CDbiParams{7, 2.5, L"t", CDbiValue(), true, true});
    ASSERT_TRUE(sql.Fetch());
    EXPECT_EQ(sql.GetText(0), CString(L"integer"));
    EXPECT_EQ(sql.GetText(1), CString(L"real"));
    EXPECT_EQ(sql.GetText(2), CString(L"text"));
    EXPECT_EQ(sql.GetText(3), CString(L"null"));
    EXPECT_EQ(sql.GetText(4), CString(L"integer"));
    EXPECT_EQ(sql.GetLong(5), -1); // yes as the stored data holds it
}

} // namespace
