// The general and joint working tables: records, schema, recordsets, and the in-memory rule rows that
// answer exactly what the rule filter would select, with one query per working type and job.

#include "TarmexLibrary.h"
#include "WorkingTestSupport.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "eav/Serialize.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestRulesDatabase.h"
#include "working/TarmexGeneralWorkingSet.h"
#include "working/TarmexJointWorkingSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A general rule row under a key; the macro and formulas do not matter here.
CTarmexGeneralWorkingData GeneralRow(long lCurrentNr, long lWorkID, long lType, long lUseCaseID, long lSystem,
                                     const CString& strName1 = L"Dummy", const CString& strWert1 = L"-1")
{
    // The macro number comes from the row number, so row 7 carries macro 107 and two rows under
    // one key still differ. Name2 and Wert2 are not parameters here: GeneralRule sets them to
    // "Dummy" and "-1", and a key built by this helper matches on them for that reason.
    return GeneralRule(lCurrentNr, lWorkID, 100 + lCurrentNr, {}, lSystem, lType, lUseCaseID, strName1, strWert1);
}

// Passes a record through XML text: one serializer stores it under the name ROW, a second one is
// loaded from that text and reads the same name back. The two share no state, so a column that
// comes back right must have been in the text. The caller owns the result and checks it for null
// before using it.
template <class TRecord>
std::unique_ptr<TRecord> SerializeRoundTrip(TRecord& record)
{
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"round trip");
    return load.ReadObjectAs<TRecord>("ROW");
}

// Every column with a value of its own: texts with a quote and the word AND.
template <class TRecord>
TRecord DistinctRecord(int iSeed)
{
    TRecord record;
    const auto& columns = TRecord::GetColumns().GetColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        // The seed sets the hundreds and the column index the rest: seed 1 gives 101, 102 and so
        // on, seed 2 starts at 201. Records of different seeds share no value as long as a table
        // has at most 100 columns, so a swapped or skipped column shows up in a comparison.
        const long lValue = static_cast<long>(100 * iSeed + i + 1);
        CString strValue;
        strValue.Format(L"O'Brien AND %ld", lValue);
        columns[i].SetValue(record, columns[i].GetType() == EDbiColumnType::eText ? CDbiValue(strValue)
                                                                                   : CDbiValue(lValue));
    }
    return record;
}

// Lists a table's columns as the database holds them, one "name type" line each. Sorting by cid
// keeps the order of the table definition; a table that does not exist yields no rows and so an
// empty string, which cannot equal a declared list.
CString StoredColumns(const CString& strTable)
{
    CDirectSQL sql;
    // JointWorking is read through this connection too, because both tables live in the database
    // named GeneralWorking.
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"SELECT name, type FROM pragma_table_info(?) ORDER BY cid", CDbiParams{strTable});
    CString str;
    while (sql.Fetch())
        str += sql.GetText(0) + L" " + sql.GetText(1) + L"\n";
    return str;
}

// Builds the same line format as StoredColumns from the record's own column list, so one string
// comparison checks names, types, order and number of columns together.
template <class TRecord>
CString DeclaredColumns()
{
    CString str;
    for (const auto& column : TRecord::GetColumns().GetColumns())
        str += column.GetName() + L" " + DbiColumns::SqlTypeName(column.GetType()) + L"\n";
    return str;
}

// TearDown runs before the members are destroyed, so the hub lets go of its recordsets while m_db
// still exists. Without it, rows cached by one test could answer the lookups of the next.
class WorkingTablesTest : public ::testing::Test
{
protected:
    void TearDown() override { CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling(); }

    CTestRulesDatabase m_db{false};
};

} // namespace

TEST_F(WorkingTablesTest, RecordsDeclareTheTablesColumnsAndStatements)
{
    // The columns stand in alphabetical order, which puts M10 to M12 before M2. System and Type
    // are bracketed in the statement, while the filter text uses them without brackets.
    EXPECT_EQ(CTarmexGeneralWorkingSet().GetDefaultSql(),
              CString(L"SELECT CurrentNr, M1, M10, M11, M12, M2, M3, M4, M5, M6, M7, M8, M9, MacroNr, Name1, Name2, "
                      L"RefPoint, [System], TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID FROM GeneralWorking"));
    EXPECT_EQ(CTarmexGeneralWorkingSet().GetFieldCount(), 24);
    EXPECT_EQ(CTarmexJointWorkingSet().GetDefaultSql(),
              CString(L"SELECT CurrentNr, JointID, M1, M10, M11, M12, M2, M3, M4, M5, M6, M7, M8, M9, MacroNr, Name1, "
                      L"Name2, Name3, Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID FROM JointWorking"));
    EXPECT_EQ(CTarmexJointWorkingSet().GetFieldCount(), 26);
    EXPECT_EQ(CTarmexJointWorkingSet().GetDefaultDatabase(), CString(L"GeneralWorking"));

    // The schema file holds the same columns in the same order.
    EXPECT_EQ(StoredColumns(L"GeneralWorking"), DeclaredColumns<CTarmexGeneralWorkingData>());
    EXPECT_EQ(StoredColumns(L"JointWorking"), DeclaredColumns<CTarmexJointWorkingData>());
}

TEST_F(WorkingTablesTest, RecordsRoundTripThroughTheSerializerUnderTheirClassNames)
{
    TarmexRegisterSerialClasses();
    CTarmexGeneralWorkingData general = DistinctRecord<CTarmexGeneralWorkingData>(1);
    auto pGeneral = SerializeRoundTrip(general);
    ASSERT_TRUE(pGeneral);
    EXPECT_TRUE(pGeneral->IsAllEqual(general));
    EXPECT_EQ(pGeneral->GetSerialClassName(), CString(L"CTarmexGeneralWorkingData"));

    CTarmexJointWorkingData joint = DistinctRecord<CTarmexJointWorkingData>(2);
    auto pJoint = SerializeRoundTrip(joint);
    ASSERT_TRUE(pJoint);
    EXPECT_TRUE(pJoint->IsAllEqual(joint));
    EXPECT_EQ(pJoint->GetSerialClassName(), CString(L"CTarmexJointWorkingData"));

    // Identity is CurrentNr alone; IsAllEqual sees every column.
    CTarmexJointWorkingData other = joint;
    // CurrentNr stays 201 in both records, so they still count as equal, while the changed Wert4
    // makes IsAllEqual false.
    other.SetWert4(L"x");
    EXPECT_TRUE(other == joint);
    EXPECT_FALSE(other.IsAllEqual(joint));
    // The one-argument constructor sets CurrentNr, and the order is a signed one: -5 sorts before
    // 3.
    EXPECT_TRUE(CTarmexJointWorkingData(-5) < CTarmexJointWorkingData(3));
}

TEST_F(WorkingTablesTest, RowsWriteAndReadBackThroughTheRecordset)
{
    const CTarmexJointWorkingData row = DistinctRecord<CTarmexJointWorkingData>(3);
    // Each text value holds a single quote, so a write that pasted values unescaped into its SQL
    // would fail here.
    AddRuleRows<CTarmexJointWorkingSet>({row});
    CTarmexJointWorkingSet set;
    set.Open();
    // The table holds just the row written above, so the set stands on it after Open. The
    // assertion ends the test before m_data is compared without a current row.
    ASSERT_FALSE(set.IsEOF());
    EXPECT_TRUE(set.m_data.IsAllEqual(row));
}

TEST_F(WorkingTablesTest, FilterTextValuesAndDisplayFollowTheRuleKey)
{
    CTarmexGeneralWorkingData key = GeneralRow(0, 101, 2, 8, 20068, L"ProfileType", L"O'Brien");
    EXPECT_EQ(CTarmexGeneralWorkingSet::GetFilterText(),
              CString(L"WorkID=? AND Type=? AND UseCaseID=? AND System=? AND Name1=? AND Wert1=? AND Name2=? AND "
                      L"Wert2=?"));
    // The values must stand in the order of the placeholders in GetFilterText, since they are
    // bound by position. The quote in O'Brien stays as it is; binding needs no escaping.
    EXPECT_EQ(CTarmexGeneralWorkingSet::GetFilterValues(key),
              (CDbiParams{101L, 2L, 8L, 20068L, L"ProfileType", L"O'Brien", L"Dummy", L"-1"}));
    // The display text puts the values in without doubling quotes, so 'O'Brien' is meant for
    // reading and cannot be run as SQL. Queries take the bound form checked above.
    EXPECT_EQ(CTarmexGeneralWorkingSet::GetFilterDisplayText(key),
              CString(L"WorkID=101 AND Type=2 AND UseCaseID=8 AND System=20068 AND Name1='ProfileType' AND "
                      L"Wert1='O'Brien' AND Name2='Dummy' AND Wert2='-1'"));
    EXPECT_EQ(CTarmexJointWorkingSet::GetFilterText(),
              CString(L"WorkID=? AND JointID=? AND Name1=? AND Wert1=? AND Name2=? AND Wert2=? AND Name3=? AND "
                      L"Wert3=? AND Name4=? AND Wert4=?"));
}

// The in-memory answer equals what the bound filter selects in the database, rows and order, for keys
// that differ in every filter column, in letter case and in blanks.
TEST_F(WorkingTablesTest, RulesFromMemoryEqualTheRowsTheFilterSelects)
{
    // The rows are written out of CurrentNr order on purpose: 7 comes before 3 under the same key,
    // so an answer in insertion order would be told apart from one in number order. Row 8 differs
    // from row 2 only in letter case, row 6 only in a trailing blank.
    AddRuleRows<CTarmexGeneralWorkingSet>({
        GeneralRow(7, 101, 0, 0, 0),
        GeneralRow(3, 101, 0, 0, 0),
        GeneralRow(5, 101, 1, 0, 0),
        GeneralRow(4, 101, 0, 8, 0),
        GeneralRow(9, 101, 0, 0, 20068),
        GeneralRow(2, 101, 0, 0, 0, L"ProfileType", L"O'Brien"),
        GeneralRow(8, 101, 0, 0, 0, L"profiletype", L"O'Brien"),
        GeneralRow(6, 101, 0, 0, 0, L"ProfileType", L"O'Brien "),
        GeneralRow(1, 102, 0, 0, 0),
    });
    // System 68 is just the tail of the stored 20068, and WorkID 103 is in no row. The filter
    // selects nothing for these two, so the answer from memory must be empty as well.
    const CTarmexGeneralWorkingData aKeys[] = {
        GeneralRow(0, 101, 0, 0, 0),          GeneralRow(0, 101, 1, 0, 0),
        GeneralRow(0, 101, 0, 8, 0),          GeneralRow(0, 101, 0, 0, 20068),
        GeneralRow(0, 101, 0, 0, 68),         GeneralRow(0, 101, 0, 0, 0, L"ProfileType", L"O'Brien"),
        GeneralRow(0, 101, 0, 0, 0, L"profiletype", L"O'Brien"), GeneralRow(0, 102, 0, 0, 0),
        GeneralRow(0, 103, 0, 0, 0),
    };
    // This set is opened once without a filter and answers each key from memory, while the second
    // one gets a new filter for every key and provides the expected rows.
    CTarmexGeneralWorkingSet cached;
    cached.Open();
    CTarmexGeneralWorkingSet direct;
    direct.Open();
    for (const CTarmexGeneralWorkingData& key : aKeys) {
        const CString strFilter = CTarmexGeneralWorkingSet::GetFilterDisplayText(key);
        SCOPED_TRACE(strFilter.ToUtf8());
        direct.SetFilterExpr(CTarmexGeneralWorkingSet::GetFilterText(), CTarmexGeneralWorkingSet::GetFilterValues(key));
        std::vector<long> vctExpected;
        for (bool b = direct.MoveFirst(); b; b = direct.MoveNext())
            vctExpected.push_back(direct.m_data.GetCurrentNr());
        std::vector<long> vctFound;
        for (const auto& row : cached.FindRules(key))
            vctFound.push_back(row.GetCurrentNr());
        // Comparing the vectors checks order and duplicates as well as which rows were found.
        EXPECT_EQ(vctFound, vctExpected);
    }
    // Fixed numbers guard against the loop passing because both sides were empty: rows 7 and 3
    // share this key, and 3 comes first although it was written second.
    EXPECT_EQ(cached.FindRules(aKeys[0]).size(), 2u);
    EXPECT_EQ(cached.FindRules(aKeys[0]).front().GetCurrentNr(), 3);
}

// The hub's recordset reads its table once, with one statement; every lookup is answered from memory,
// whatever working type it asks for.
TEST_F(WorkingTablesTest, TheTableIsReadOncePerJobWhateverTheLookups)
{
    AddRuleRows<CTarmexJointWorkingSet>({DistinctRecord<CTarmexJointWorkingData>(1)});
    // The count is taken after the row is written, so the statements of AddRuleRows do not enter
    // the difference.
    const long long llBefore = CDbiConnection::GetStatementCount();
    CTarmexJointWorkingSet* pSet = CTarmexDBHandling::GetTarmexJointWorkingSet();
    EXPECT_EQ(CTarmexDBHandling::GetTarmexJointWorkingSet(), pSet);
    CTarmexJointWorkingData key;
    for (long l = 0; l < 1000; ++l) {
        // WorkID runs from 200 to 258 and JointID from 0 to 6, which makes 413 different pairs,
        // each asked at least twice. The stored row has WorkID 126, so every lookup misses; a miss
        // must not send a statement either.
        key.SetWorkID(200 + l % 59);
        key.SetJointID(l % 7);
        EXPECT_TRUE(pSet->FindRules(key).empty());
    }
    EXPECT_EQ(CDbiConnection::GetStatementCount(), llBefore + 1);

    // The clean-up drops the rows; the next job reads the table again and sees its changes.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    // From here on pSet must not be used, because the hub has given up its set; the next call of
    // the getter provides one again.
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexJointWorkingSet, nullptr);
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexGeneralWorkingSet, nullptr);
    // Seed 2 gives CurrentNr 201, apart from the 101 of the first row. The loop asked for WorkID
    // 201 with JointID 6 at l = 237 and found nothing, so finding the row now depends on a fresh
    // read of the table.
    CTarmexJointWorkingData added = DistinctRecord<CTarmexJointWorkingData>(2);
    added.SetWorkID(201);
    added.SetJointID(6);
    AddRuleRows<CTarmexJointWorkingSet>({added});
    EXPECT_EQ(CTarmexDBHandling::GetTarmexJointWorkingSet()->FindRules(added).size(), 1u);
}

// A recordset that is not open, or holds a filtered set, reads the whole table for its rules.
TEST_F(WorkingTablesTest, RulesComeFromTheWholeTableWhateverTheSetHeld)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRow(1, 101, 0, 0, 0), GeneralRow(2, 102, 0, 0, 0)});
    CTarmexGeneralWorkingSet unopened;
    EXPECT_EQ(unopened.FindRules(GeneralRow(0, 102, 0, 0, 0)).size(), 1u);
    CTarmexGeneralWorkingSet filtered;
    // The filter leaves only row 1 in the set, while the lookup asks for WorkID 102. Answering
    // from the rows held would find nothing.
    filtered.SetFilterExpr(L"WorkID=?", CDbiParams{101L}, false);
    filtered.Open();
    EXPECT_EQ(filtered.FindRules(GeneralRow(0, 102, 0, 0, 0)).size(), 1u);
}
