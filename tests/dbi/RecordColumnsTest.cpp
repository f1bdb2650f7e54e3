// The record column declarations on a record of every column type: the texts they derive, how yes/no
// columns held as an integer flag compare, serialise and convert, and that a declaration naming an
// undeclared column is refused.

#include "dbi/RecordColumns.h"
#include "dbi/RecordColumnsBody.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

#include <gtest/gtest.h>

namespace {

// A column of every kind; Current is a yes/no column held as an integer flag (stored data holds -1 for
// yes), Code one whose member is named otherwise than its column.
#define COLUMNS_TEST_COLUMNS(COLUMN)                                   \
    COLUMN(Text, Name, .Key().Bracketed().Default(L"O'Neil"))          \
    COLUMN(Long, Count, .Default(30404L).SerialDefault(7L))            \
    COLUMN(Double, Length, .Key().Default(2.5))                        \
    COLUMN(Bool, Done, .NotDumped())                                   \
    COLUMN(Flag, Current, .NotAllEqual())                              \
    COLUMN(TextByValue, Note, )                                        \
    COLUMN(Long, Code_Nr, , CodeNr)

// One column list feeds both the members in the class and the column table defined below it, so a
// column is added or changed in COLUMNS_TEST_COLUMNS. The expected texts, counts and indexes in
// the tests follow its order.
class CColumnsTestData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CColumnsTestData)
public:
    CColumnsTestData() { Init(); }

    // Declares a member with its getter and setter for each listed column: Count gives m_lCount,
    // GetCount and SetCount.
    DBI_FIELDS(COLUMNS_TEST_COLUMNS)

    // The tests look at the stored flag and take member pointers.
    friend class RecordColumns_InitCompareAndFindValues_Test;
    // Googletest names a test's class after suite, test and a closing _Test. Renaming a test
    // without its friend line takes away its access to the members, and the friends are found only
    // while class and tests share a namespace.
    friend class RecordColumns_IntegerFlagsAreYesOrNo_Test;
    friend class RecordColumns_SerialisesEveryColumnAndLoadsSerialDefaults_Test;
    friend class RecordColumns_ListGivesMembersAccessorsAndNames_Test;
    friend class RecordColumns_DeclarationNamingAnUndeclaredColumnIsRefused_Test;
    friend class RecordColumns_FindStatementWritesAKeyColumnAsItsFindKeyDoes_Test;
};

// The closing list is the order in which records compare, Length before Name. It is separate from
// the find key, which takes the Key columns as declared, Name before Length.
DBI_DEFINE_COLUMNS(CColumnsTestData, L"pbzuser1", L"ColumnsTest", COLUMNS_TEST_COLUMNS,
                   {L"Length", L"[Name]"})

TEST(RecordColumns, DerivedTexts)
{
    const auto& columns = CColumnsTestData::GetColumns();
    EXPECT_EQ(CString(L"SELECT [Name], Count, Length, Done, Current, Note, Code_Nr FROM ColumnsTest"),
              columns.GetSelectSql());
    // Both Key columns enter the condition in declared order, and the bracketed one keeps its
    // brackets there too.
    EXPECT_EQ(CString(L"SELECT [Name], Count, Length, Done, Current, Note, Code_Nr FROM ColumnsTest "
                      L"WHERE [Name] = ? AND Length = ?"),
              columns.GetFindSql());
    // Default values become SQL literals, so the quote in O'Neil is doubled. Columns without a
    // default get 0 or an empty text, and the serial default 7 of Count does not show up here.
    EXPECT_EQ(CString(L"CREATE TABLE ColumnsTest (\n"
                      L"    [Name] TEXT NOT NULL DEFAULT 'O''Neil',\n"
                      L"    Count INTEGER NOT NULL DEFAULT 30404,\n"
                      L"    Length REAL NOT NULL DEFAULT 2.5,\n"
                      L"    Done INTEGER NOT NULL DEFAULT 0,\n"
                      L"    Current INTEGER NOT NULL DEFAULT 0,\n"
                      L"    Note TEXT NOT NULL DEFAULT '',\n"
                      L"    Code_Nr INTEGER NOT NULL DEFAULT 0\n"
                      L");"),
              columns.GetCreateTableSql());
    EXPECT_EQ(CString(L"pbzuser1"), columns.GetDatabaseName());
    EXPECT_EQ(7, columns.GetFieldCount());
    // The lookup takes the bracketed spelling; an unknown name gives -1 rather than an exception.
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
    // Count is now 1 against 30404, yet == looks only at Length and Name. IsAllEqual does see the
    // difference.
    b.SetCount(1);
    EXPECT_TRUE(a == b) << "Count identifies nothing";
    EXPECT_FALSE(a.IsAllEqual(b));
    // Takes the changed Count back, so that the flag is the only difference left for the next
    // check.
    b = a;
    b.m_bCurrent = -1;
    EXPECT_TRUE(a.IsAllEqual(b)) << "Current is left out of IsAllEqual";
    b.SetLength(1.0);
    // The names are equal, so 1.0 against 2.5 decides.
    EXPECT_TRUE(b < a) << "Length orders first";
    // The values come in the order of the find statement's placeholders, Name then Length, not in
    // comparison order.
    EXPECT_EQ((CDbiParams{L"O'Neil", 1.0}), CColumnsTestData::GetColumns().GetFindValues(b));
}

TEST(RecordColumns, IntegerFlagsAreYesOrNo)
{
    // Index 4 is Current, the fifth column of the list.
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
    // b still holds -1, which is handed out as a yes/no value and not as the number.
    EXPECT_EQ(CDbiValue(true), current.GetValue(b));
}

TEST(RecordColumns, SerialisesEveryColumnAndLoadsSerialDefaults)
{
    CColumnsTestData record;
    // The characters < > & and the quotes mean something in XML and must come back unchanged.
    record.SetName(L"Bar <1> & \"2\"");
    record.SetCount(-3);
    // This sum is not the same double as 0.3, so a text with too few digits would load a different
    // value.
    record.SetLength(0.1 + 0.2);
    record.SetDone(true);
    record.m_bCurrent = -1;

    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"test");
    CColumnsTestData read;
    // Differs from the stored name, so the comparison cannot pass unless loading overwrites it.
    read.SetName(L"other");
    ASSERT_TRUE(load.ReadObjectInto("ROW", read));
    EXPECT_TRUE(read.IsAllEqual(record));
    // IsAllEqual leaves Current out, so the flag needs a check of its own.
    EXPECT_EQ(-1, read.m_bCurrent);

    CEavSerialize empty(false);
    // The row has no members at all, while read still holds the values loaded above. The checks
    // thus show that missing members are reset: Count goes from -3 to its serial default 7, not to
    // 30404.
    empty.LoadXmlText(R"(<EavSerialize version="1"><ROW class="CColumnsTestData"></ROW></EavSerialize>)", L"empty");
    ASSERT_TRUE(empty.ReadObjectInto("ROW", read));
    EXPECT_TRUE(read.GetName().IsEmpty()) << "a missing member is the zero value, not the Init default";
    EXPECT_EQ(7, read.GetCount()) << "unless the column names a backup default";
    EXPECT_EQ(0.0, read.GetLength());
    EXPECT_FALSE(read.GetDone());
}

TEST(RecordColumns, ListGivesMembersAccessorsAndNames)
{
    CColumnsTestData record;
    record.SetCurrent(true);
    EXPECT_TRUE(record.GetCurrent());
    // Only "not 0" is asked here; the exact stored value is checked in the flag test.
    EXPECT_NE(0, record.m_bCurrent);
    record.SetNote(CString(L"n"));
    EXPECT_EQ(CString(L"n"), record.GetNote());
    record.SetCodeNr(12);
    EXPECT_EQ(12, record.m_lCodeNr) << "a member named otherwise than its column";

    const auto& columns = CColumnsTestData::GetColumns().GetColumns();
    ASSERT_EQ(7u, columns.size());
    // Both arrays follow the column list by index, so a column inserted there must be inserted
    // here at the same place.
    const char* const apszMembers[] = {"m_strName", "m_lCount", "m_dLength", "m_bDone", "m_bCurrent", "m_strNote",
                                       "m_lCodeNr"};
    // Seven columns map to four types: the Flag column reports eBool although its member is an
    // integer, and TextByValue reports eText.
    const EDbiColumnType aeTypes[] = {EDbiColumnType::eText, EDbiColumnType::eLong, EDbiColumnType::eDouble,
                                      EDbiColumnType::eBool, EDbiColumnType::eBool, EDbiColumnType::eText,
                                      EDbiColumnType::eLong};
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_STREQ(apszMembers[i], columns[i].GetMemberName());
        EXPECT_EQ(aeTypes[i], columns[i].GetType()) << apszMembers[i];
    }
    EXPECT_EQ(CString(L"Code_Nr"), columns[6].GetName());
    EXPECT_EQ(CString(L"CColumnsTestData"), CColumnsTestData::SerialClassName());
    // The same name stands in the class attribute of the XML that the serialisation test loads.
    EXPECT_EQ(CColumnsTestData::SerialClassName(), record.GetSerialClassName());
}

TEST(RecordColumns, FindValuesAreCheckedAgainstTheFindKey)
{
    const auto& columns = CColumnsTestData::GetColumns();
    CColumnsTestData key;
    // Values are matched by position to the find key: the first to Name, the second to Length.
    columns.SetFindValues(key, {CDbiValue(L"Bar"), CDbiValue(1.5)});
    EXPECT_EQ(CString(L"Bar"), key.GetName());
    EXPECT_EQ(1.5, key.GetLength());
    EXPECT_EQ((CDbiParams{L"Bar", 1.5}), columns.GetFindValues(key));

    struct SCase
    {
        const char* pszWhat;
        std::vector<CDbiValue> vctValues;
    };
    // The types must fit as they are: the text 1.5 is refused for Length instead of being
    // converted.
    const SCase aCases[] = {
        {"too few values", {CDbiValue(L"Bar")}},
        {"too many values", {CDbiValue(L"Bar"), CDbiValue(1.5), CDbiValue(2L)}},
        {"a number for a text column", {CDbiValue(3L), CDbiValue(1.5)}},
        {"a text for a number column", {CDbiValue(L"Bar"), CDbiValue(L"1.5")}},
    };
    for (const SCase& c : aCases)
        EXPECT_THROW(columns.SetFindValues(key, c.vctValues), CEavException) << c.pszWhat;
}

TEST(RecordColumns, DeclarationNamingAnUndeclaredColumnIsRefused)
{
    using R = CColumnsTestData;
    const CDbiColumn<R> current = CDbiColumn<R>(L"Current", "m_bCurrent", &R::m_bCurrent).Key();
    // The misspelt name stands in the comparison list here and in the find key on the next line;
    // each list is checked.
    EXPECT_THROW(CDbiRecordColumns<R>(L"pbzuser1", L"T", {current}, {L"Curent"}), CEavException);
    EXPECT_THROW(CDbiRecordColumns<R>(L"pbzuser1", L"T", {current}, {}, {L"[Curent]"}), CEavException);
    // Brackets do not count when a name is matched: [Current] finds the column declared as
    // Current.
    EXPECT_NO_THROW(CDbiRecordColumns<R>(L"pbzuser1", L"T", {current}, {L"Current"}, {L"[Current]"}));
}

TEST(RecordColumns, FindStatementWritesAKeyColumnAsItsFindKeyDoes)
{
    using R = CColumnsTestData;
    // The column is declared without brackets but named with them in the find key, so the two
    // spellings can be told apart in the statements.
    const CDbiRecordColumns<R> columns(L"pbzuser1", L"T",
                                       {CDbiColumn<R>(L"Current", "m_bCurrent", &R::m_bCurrent).Key()}, {},
                                       {L"[Current]"});
    EXPECT_EQ(CString(L"SELECT Current FROM T"), columns.GetSelectSql());
    // The spelling of the find key is used in the column list as well as in the condition; the
    // plain select keeps the declared one.
    EXPECT_EQ(CString(L"SELECT [Current] FROM T WHERE [Current] = ?"), columns.GetFindSql());
}

} // namespace
