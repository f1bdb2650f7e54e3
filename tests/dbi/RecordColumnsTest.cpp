// The record column declarations on a record of every column type: the texts they derive, how yes/no
// columns held as an integer flag compare, serialise and convert, and that a declaration naming an
// undeclared column is refused.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

#include <gtest/gtest.h>

namespace {

class CColumnsTestData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CColumnsTestData)
public:
    CColumnsTestData() { Init(); }

    DBI_TEXT_FIELD(Name)
    DBI_LONG_FIELD(Count)
    DBI_DOUBLE_FIELD(Length)
    DBI_BOOL_FIELD(Done)

    int m_bCurrent = 0; // a yes/no column held as an integer flag, as stored data holds -1 for yes
};

const CDbiRecordColumns<CColumnsTestData>& CColumnsTestData::GetColumns()
{
    using R = CColumnsTestData;
    static const CDbiRecordColumns<R> s_columns(L"ColumnsTest", {
        DBI_TEXT(R, Name).Key().Bracketed().Default(L"O'Neil"),
        DBI_LONG(R, Count).Default(30404L).SerialDefault(7L),
        DBI_DOUBLE(R, Length).Key().Default(2.5),
        DBI_BOOL(R, Done).NotDumped(),
        DBI_BOOL(R, Current).NotAllEqual(),
    },
    {L"Length", L"[Name]"});
    return s_columns;
}

TEST(RecordColumns, DerivedTexts)
{
    const auto& columns = CColumnsTestData::GetColumns();
    EXPECT_EQ(CString(L"SELECT [Name], Count, Length, Done, Current FROM ColumnsTest"), columns.GetSelectSql());
    EXPECT_EQ(CString(L"SELECT [Name], Count, Length, Done, Current FROM ColumnsTest WHERE [Name] = ? AND Length = ?"),
              columns.GetFindSql());
    EXPECT_EQ(CString(L"CREATE TABLE ColumnsTest (\n"
                      L"    [Name] TEXT NOT NULL DEFAULT 'O''Neil',\n"
                      L"    Count INTEGER NOT NULL DEFAULT 30404,\n"
                      L"    Length REAL NOT NULL DEFAULT 2.5,\n"
                      L"    Done INTEGER NOT NULL DEFAULT 0,\n"
                      L"    Current INTEGER NOT NULL DEFAULT 0\n"
                      L");"),
              columns.GetCreateTableSql());
    EXPECT_EQ(5, columns.GetFieldCount());
    EXPECT_EQ(0, columns.IndexOf(L"[Name]"));
    EXPECT_EQ(-1, columns.IndexOf(L"Missing"));
}

TEST(RecordColumns, InitCompareAndFindValues)
{
    CColumnsTestData a;
    EXPECT_EQ(CString(L"O'Neil"), a.GetName());
    EXPECT_EQ(30404, a.GetCount());
    EXPECT_EQ(2.5, a.GetLength());

    CColumnsTestData b;
    b.SetCount(1);
    EXPECT_TRUE(a == b) << "Count identifies nothing";
    EXPECT_FALSE(a.IsAllEqual(b));
    b = a;
    b.m_bCurrent = -1;
    EXPECT_TRUE(a.IsAllEqual(b)) << "Current is left out of IsAllEqual";
    b.SetLength(1.0);
    EXPECT_TRUE(b < a) << "Length orders first";
    EXPECT_EQ((CDbiParams{L"O'Neil", 1.0}), CColumnsTestData::GetColumns().GetFindValues(b));
}

TEST(RecordColumns, IntegerFlagsAreYesOrNo)
{
    const auto& current = CColumnsTestData::GetColumns().GetColumns()[4];
    CColumnsTestData a;
    CColumnsTestData b;
    a.m_bCurrent = 1;
    b.m_bCurrent = -1;
    EXPECT_EQ(0, current.CompareValue(a, b)) << "any value but 0 is yes";
    current.SetValue(a, CDbiValue(true));
    EXPECT_EQ(-1, a.m_bCurrent) << "yes is stored as the delivered data stores it";
    current.SetValue(a, CDbiValue(0L));
    EXPECT_EQ(0, a.m_bCurrent);
    EXPECT_EQ(CDbiValue(true), current.GetValue(b));
}

TEST(RecordColumns, SerialisesEveryColumnAndLoadsSerialDefaults)
{
    CColumnsTestData record;
    record.SetName(L"Bar <1> & \"2\"");
    record.SetCount(-3);
    record.SetLength(0.1 + 0.2);
    record.SetDone(true);
    record.m_bCurrent = -1;

    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"test");
    CColumnsTestData read;
    read.SetName(L"other");
    ASSERT_TRUE(load.ReadObjectInto("ROW", read));
    EXPECT_TRUE(read.IsAllEqual(record));
    EXPECT_EQ(-1, read.m_bCurrent);

    CEavSerialize empty(false);
    empty.LoadXmlText(R"(<EavSerialize version="1"><ROW class="CColumnsTestData"></ROW></EavSerialize>)", L"empty");
    ASSERT_TRUE(empty.ReadObjectInto("ROW", read));
    EXPECT_TRUE(read.GetName().IsEmpty()) << "a missing member is the zero value, not the Init default";
    EXPECT_EQ(7, read.GetCount()) << "unless the column names a backup default";
    EXPECT_EQ(0.0, read.GetLength());
    EXPECT_FALSE(read.GetDone());
}

TEST(RecordColumns, DeclarationNamingAnUndeclaredColumnIsRefused)
{
    using R = CColumnsTestData;
    const CDbiColumn<R> current = DBI_BOOL(R, Current).Key();
    EXPECT_THROW(CDbiRecordColumns<R>(L"T", {current}, {L"Curent"}), CEavException);
    EXPECT_THROW(CDbiRecordColumns<R>(L"T", {current}, {}, {L"[Curent]"}), CEavException);
    EXPECT_NO_THROW(CDbiRecordColumns<R>(L"T", {current}, {L"Current"}, {L"[Current]"}));
}

TEST(RecordColumns, FindStatementWritesAKeyColumnAsItsFindKeyDoes)
{
    using R = CColumnsTestData;
    const CDbiRecordColumns<R> columns(L"T", {DBI_BOOL(R, Current).Key()}, {}, {L"[Current]"});
    EXPECT_EQ(CString(L"SELECT Current FROM T"), columns.GetSelectSql());
    EXPECT_EQ(CString(L"SELECT [Current] FROM T WHERE [Current] = ?"), columns.GetFindSql());
}

} // namespace
