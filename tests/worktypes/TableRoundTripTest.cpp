// Every work-type table through both copies of the rules: a row is added through the
// switching recordset, found by its key, changed, read back and deleted, and only the selected copy
// changes; every record also survives the XML serializer under its class name.

#include "WorkTypeTestSupport.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType100Set.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType11Set.h"
#include "worktypes/WorkType12Set.h"
#include "worktypes/WorkType13Set.h"
#include "worktypes/WorkType14Set.h"
#include "worktypes/WorkType15Set.h"
#include "worktypes/WorkType16Set.h"
#include "worktypes/WorkType17Set.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType19Set.h"
#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType20Set.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType22Set.h"
#include "worktypes/WorkType23Set.h"
#include "worktypes/WorkType24Set.h"
#include "worktypes/WorkType25Set.h"
#include "worktypes/WorkType26Set.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType306Set.h"
#include "worktypes/WorkType3Set.h"
#include "worktypes/WorkType49Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType50Set.h"
#include "worktypes/WorkType51Set.h"
#include "worktypes/WorkType52Set.h"
#include "worktypes/WorkType53Set.h"
#include "worktypes/WorkType56Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType75Set.h"
#include "worktypes/WorkType7Set.h"
#include "worktypes/WorkType84Set.h"
#include "worktypes/WorkType8Set.h"
#include "worktypes/WorkType9Set.h"

#include <functional>
#include <tuple>

namespace {

// Runs one table through its whole life in the named copy. The counts are absolute, so the table
// must be empty in both copies at the start. An ASSERT that fails leaves this function at once,
// and the steps after it are skipped.
template <class TAdaptSet>
void RoundTripTable(const CString& strDatabase)
{
    using R = decltype(TAdaptSet::m_data);
    const CString strTable = R::GetColumns().GetTableName();
    const CString strOther = strDatabase == L"PBZ" ? CString(L"PBZUser2") : CString(L"PBZ");
    // The switch has to be set before a recordset is opened, since AddRow and the set below are
    // never told a database name. CountRows connects by name instead, so it can look at either
    // copy whatever the switch says.
    if (strDatabase == L"PBZUser2")
        CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    else
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();

    // The two records differ in each column, keys included: the first column, if a long, holds 101
    // in one and 201 in the other, and a bool is true for seed 1 and false for seed 2.
    const R first = MakeDistinctRecord<R>(1);
    const R second = MakeDistinctRecord<R>(2);
    AddRow<TAdaptSet>(first);
    EXPECT_EQ(1, CountRows(strDatabase, strTable));
    EXPECT_EQ(0, CountRows(strOther, strTable)) << "the switch names the other copy";

    // A set separate from the one AddRow used and closed, so the values compared below come from
    // the table and not from a buffer still holding them.
    TAdaptSet set;
    set.Open();
    ASSERT_TRUE(set.FindData(first));
    EXPECT_TRUE(set.m_data.IsAllEqual(first));
    // Edit comes before the new values are assigned and Update after them. The assignment replaces
    // the key columns too, so the row has to be changed under its old key and afterwards be found
    // only under the new one.
    set.Edit();
    set.m_data = second;
    set.Update();
    EXPECT_FALSE(set.FindData(first));
    ASSERT_TRUE(set.FindData(second));
    EXPECT_TRUE(set.m_data.IsAllEqual(second));
    // Deletes the row the preceding FindData stopped on, which is why that find is an ASSERT.
    set.Delete();
    EXPECT_FALSE(set.FindData(second));
    set.Close();
    // Back to 0 also shows that Update changed the row in place: had it added a second one, a row
    // would be left after the single Delete.
    EXPECT_EQ(0, CountRows(strDatabase, strTable));

    // SerializeRoundTrip takes a non-const reference, and second is const.
    R copy = second;
    std::unique_ptr<R> pRead = SerializeRoundTrip(copy);
    ASSERT_TRUE(pRead);
    EXPECT_TRUE(pRead->IsAllEqual(second));
    // For WorkType1A the expected name is CPbzWorkType1AData.
    EXPECT_EQ(CString(L"C") + CString(L"Pbz") + strTable + L"Data", pRead->GetSerialClassName());
}

// The table name here only labels the test. RoundTripTable takes the real one from the record's
// declaration, so the label and the set on the same line have to be kept in step by hand.
struct SRoundTripCase
{
    const char* pszTable;
    std::function<void(const CString&)> fnRun;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SRoundTripCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SRoundTripCase& testCase, std::ostream* pStream)
{
    *pStream << testCase.pszTable;
}

const SRoundTripCase s_aCases[] = {
    {"WorkType1A", RoundTripTable<CPbzAdaptWorkType1ASet>},
    {"WorkType1B", RoundTripTable<CPbzAdaptWorkType1BSet>},
    {"WorkType2", RoundTripTable<CPbzAdaptWorkType2Set>},
    {"WorkType3", RoundTripTable<CPbzAdaptWorkType3Set>},
    {"WorkType4A", RoundTripTable<CPbzAdaptWorkType4ASet>},
    {"WorkType4B", RoundTripTable<CPbzAdaptWorkType4BSet>},
    {"WorkType5A", RoundTripTable<CPbzAdaptWorkType5ASet>},
    {"WorkType5B", RoundTripTable<CPbzAdaptWorkType5BSet>},
    {"WorkType6A", RoundTripTable<CPbzAdaptWorkType6ASet>},
    {"WorkType6B", RoundTripTable<CPbzAdaptWorkType6BSet>},
    {"WorkType7", RoundTripTable<CPbzAdaptWorkType7Set>},
    {"WorkType8", RoundTripTable<CPbzAdaptWorkType8Set>},
    {"WorkType9A", RoundTripTable<CPbzAdaptWorkType9ASet>},
    {"WorkType9B", RoundTripTable<CPbzAdaptWorkType9BSet>},
    {"WorkType10A", RoundTripTable<CPbzAdaptWorkType10ASet>},
    {"WorkType10B", RoundTripTable<CPbzAdaptWorkType10BSet>},
    {"WorkType11A", RoundTripTable<CPbzAdaptWorkType11ASet>},
    {"WorkType11B", RoundTripTable<CPbzAdaptWorkType11BSet>},
    {"WorkType12", RoundTripTable<CPbzAdaptWorkType12Set>},
    {"WorkType13", RoundTripTable<CPbzAdaptWorkType13Set>},
    {"WorkType14", RoundTripTable<CPbzAdaptWorkType14Set>},
    {"WorkType15", RoundTripTable<CPbzAdaptWorkType15Set>},
    {"WorkType16A", RoundTripTable<CPbzAdaptWorkType16ASet>},
    {"WorkType16B", RoundTripTable<CPbzAdaptWorkType16BSet>},
    {"WorkType17", RoundTripTable<CPbzAdaptWorkType17Set>},
    {"WorkType18A", RoundTripTable<CPbzAdaptWorkType18ASet>},
    {"WorkType18B", RoundTripTable<CPbzAdaptWorkType18BSet>},
    {"WorkType19", RoundTripTable<CPbzAdaptWorkType19Set>},
    {"WorkType20", RoundTripTable<CPbzAdaptWorkType20Set>},
    {"WorkType21A", RoundTripTable<CPbzAdaptWorkType21ASet>},
    {"WorkType21B", RoundTripTable<CPbzAdaptWorkType21BSet>},
    {"WorkType22", RoundTripTable<CPbzAdaptWorkType22Set>},
    {"WorkType23", RoundTripTable<CPbzAdaptWorkType23Set>},
    {"WorkType24", RoundTripTable<CPbzAdaptWorkType24Set>},
    {"WorkType25", RoundTripTable<CPbzAdaptWorkType25Set>},
    {"WorkType26", RoundTripTable<CPbzAdaptWorkType26Set>},
    {"WorkType49", RoundTripTable<CPbzAdaptWorkType49Set>},
    {"WorkType50", RoundTripTable<CPbzAdaptWorkType50Set>},
    {"WorkType51", RoundTripTable<CPbzAdaptWorkType51Set>},
    {"WorkType52", RoundTripTable<CPbzAdaptWorkType52Set>},
    {"WorkType53", RoundTripTable<CPbzAdaptWorkType53Set>},
    {"WorkType56", RoundTripTable<CPbzAdaptWorkType56Set>},
    {"WorkType75", RoundTripTable<CPbzAdaptWorkType75Set>},
    {"WorkType84", RoundTripTable<CPbzAdaptWorkType84Set>},
    {"WorkType100", RoundTripTable<CPbzAdaptWorkType100Set>},
    {"WorkType306", RoundTripTable<CPbzAdaptWorkType306Set>},
};

class TableRoundTrip : public ::testing::TestWithParam<std::tuple<SRoundTripCase, const wchar_t*>>
{
protected:
    // Reading a record back by its class name relies on the classes being registered, so this
    // comes before the test body. It runs again for each test in the process.
    void SetUp() override { TarmexRegisterSerialClasses(); }

    // GoogleTest makes a new fixture object per test, so rows left by a failed case do not reach
    // the next one. Members are destroyed in reverse order: the guard resets the switch while the
    // database object still exists.
    CTestRulesDatabase m_database{false};
    CPbzDataBaseGuard m_guard;
};

TEST_P(TableRoundTrip, AddFindEditReadDeleteInTheSelectedCopyOnly)
{
    const auto& [testCase, pszDatabase] = GetParam();
    testCase.fnRun(pszDatabase);
}

// Combine pairs each of the 46 cases with both copies, which gives 92 tests.
INSTANTIATE_TEST_SUITE_P(
    WorkTypes, TableRoundTrip, ::testing::Combine(::testing::ValuesIn(s_aCases), ::testing::Values(L"PBZ", L"PBZUser2")),
    [](const ::testing::TestParamInfo<TableRoundTrip::ParamType>& info) {
        // Gives names such as WorkType1A_PBZUser2. GoogleTest requires them to be unique and made
        // of letters, digits and underscores, so a label in s_aCases may not be repeated or
        // contain other characters.
        return std::string(std::get<0>(info.param).pszTable) + "_" + CString(std::get<1>(info.param)).ToUtf8();
    });

} // namespace
