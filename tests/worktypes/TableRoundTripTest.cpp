// Every work-type table of types 1 to 10 through both copies of the rules: a row is added through the
// switching recordset, found by its key, changed, read back and deleted, and only the selected copy
// changes; every record also survives the XML serializer under its class name.

#include "WorkTypeTestSupport.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType3Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType7Set.h"
#include "worktypes/WorkType8Set.h"
#include "worktypes/WorkType9Set.h"

#include <functional>
#include <tuple>

namespace {

template <class TAdaptSet>
void RoundTripTable(const CString& strDatabase)
{
    using R = decltype(TAdaptSet::m_data);
    const CString strTable = R::GetColumns().GetTableName();
    const CString strOther = strDatabase == L"PBZ" ? CString(L"PBZUser2") : CString(L"PBZ");
    if (strDatabase == L"PBZUser2")
        CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    else
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();

    const R first = MakeDistinctRecord<R>(1);
    const R second = MakeDistinctRecord<R>(2);
    AddRow<TAdaptSet>(first);
    EXPECT_EQ(1, CountRows(strDatabase, strTable));
    EXPECT_EQ(0, CountRows(strOther, strTable)) << "the switch names the other copy";

    TAdaptSet set;
    set.Open();
    ASSERT_TRUE(set.FindData(first));
    EXPECT_TRUE(set.m_data.IsAllEqual(first));
    set.Edit();
    set.m_data = second;
    set.Update();
    EXPECT_FALSE(set.FindData(first));
    ASSERT_TRUE(set.FindData(second));
    EXPECT_TRUE(set.m_data.IsAllEqual(second));
    set.Delete();
    EXPECT_FALSE(set.FindData(second));
    set.Close();
    EXPECT_EQ(0, CountRows(strDatabase, strTable));

    R copy = second;
    std::unique_ptr<R> pRead = SerializeRoundTrip(copy);
    ASSERT_TRUE(pRead);
    EXPECT_TRUE(pRead->IsAllEqual(second));
    EXPECT_EQ(CString(L"C") + CString(L"Pbz") + strTable + L"Data", pRead->GetSerialClassName());
}

struct SRoundTripCase
{
    const char* pszTable;
    std::function<void(const CString&)> fnRun;
};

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
};

class TableRoundTrip : public ::testing::TestWithParam<std::tuple<SRoundTripCase, const wchar_t*>>
{
protected:
    void SetUp() override { TarmexRegisterSerialClasses(); }

    CTestRulesDatabase m_database{false};
    CPbzDataBaseGuard m_guard;
};

TEST_P(TableRoundTrip, AddFindEditReadDeleteInTheSelectedCopyOnly)
{
    const auto& [testCase, pszDatabase] = GetParam();
    testCase.fnRun(pszDatabase);
}

INSTANTIATE_TEST_SUITE_P(
    WorkTypes1To10, TableRoundTrip, ::testing::Combine(::testing::ValuesIn(s_aCases), ::testing::Values(L"PBZ", L"PBZUser2")),
    [](const ::testing::TestParamInfo<TableRoundTrip::ParamType>& info) {
        return std::string(std::get<0>(info.param).pszTable) + "_" + CString(std::get<1>(info.param)).ToUtf8();
    });

} // namespace
