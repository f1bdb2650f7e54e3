// Every seek of a work-type import runs on an index: each table is indexed on its find-by-key columns.

#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackups.h"
#include "dbi/DirectSQL.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The column sets of the table's indexes in a logical database.
std::vector<std::set<CString>> IndexColumns(const CString& strDatabase, const CString& strTable)
{
    CDirectSQL sql;
    sql.Connect(strDatabase);
    // The names are collected in full before any is looked up, because the loop below runs its own
    // queries on the same sql object, and an Execute there would take the place of the list still
    // being fetched.
    std::vector<CString> vctIndexes;
    sql.Execute(L"SELECT name FROM pragma_index_list(?)", CDbiParams{CDbiValue(strTable)});
    while (sql.Fetch())
        vctIndexes.push_back(sql.GetText(0));
    std::vector<std::set<CString>> vct;
    for (const CString& strIndex : vctIndexes) {
        // A set drops the order of the columns, so an index on (B, A) counts the same as one on
        // (A, B).
        std::set<CString> setColumns;
        sql.Execute(L"SELECT name FROM pragma_index_info(?)", CDbiParams{CDbiValue(strIndex)});
        while (sql.Fetch())
            setColumns.insert(sql.GetText(0));
        vct.push_back(setColumns);
    }
    return vct;
}

// A failure text holding the index line the table lacks, or empty.
template <class TRecord>
CString MissingIndex(const CString& strDatabase)
{
    const auto& columns = TRecord::GetColumns();
    std::set<CString> setKey;
    CString strList;
    // The key columns come as positions in the table's column list. The plain name goes into the
    // set compared with the database's answer, the SQL form into the statement shown on failure.
    for (size_t i : columns.GetFindKeyColumns()) {
        setKey.insert(columns.GetColumns()[i].GetName());
        strList += (strList.IsEmpty() ? L"" : L", ") + columns.GetColumns()[i].GetSqlName();
    }
    for (const std::set<CString>& setIndex : IndexColumns(strDatabase, columns.GetTableName())) {
        // Only an exact match counts: for a key of A and B, an index on A alone or on A, B and C
        // is passed over and the table is still reported.
        if (setIndex == setKey)
            return CString();
    }
    return L"CREATE INDEX " + columns.GetTableName() + L"_Find ON " + columns.GetTableName() + L" (" + strList + L");\n";
}

// A member with a RecordA has two tables to check, the others one. The branch is picked at compile
// time, so a record type the member lacks is never instantiated.
template <class TMember>
CString MissingIndexes(const CString& strDatabase)
{
    if constexpr (requires { typename TMember::RecordA; })
        return MissingIndex<typename TMember::RecordA>(strDatabase) + MissingIndex<typename TMember::RecordB>(strDatabase);
    else
        return MissingIndex<typename TMember::Record>(strDatabase);
}

template <class... TMembers>
CString AllMissing(const CString& strDatabase)
{
    // The fold joins one line for each table without its index, so an empty result means that none
    // is lacking.
    return (MissingIndexes<TMembers>(strDatabase) + ...);
}

} // namespace

TEST(CWorkTypeIndexTest, EveryWorkTypeTableIsIndexedOnItsFindKey)
{
    CTestRulesDatabase db(false);
    for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
        const CString strMissing = AllMissing<
            CTarmexWorkType1Backup, CTarmexWorkType2Backup, CTarmexWorkType3Backup, CTarmexWorkType4Backup,
            CTarmexWorkType5Backup, CTarmexWorkType6Backup, CTarmexWorkType7Backup, CTarmexWorkType8Backup,
            CTarmexWorkType9Backup, CTarmexWorkType10Backup, CTarmexWorkType11Backup, CTarmexWorkType12Backup,
            CTarmexWorkType13Backup, CTarmexWorkType14Backup, CTarmexWorkType15Backup, CTarmexWorkType16Backup,
            CTarmexWorkType17Backup, CTarmexWorkType18Backup, CTarmexWorkType19Backup, CTarmexWorkType20Backup,
            CTarmexWorkType21Backup, CTarmexWorkType22Backup, CTarmexWorkType23Backup, CTarmexWorkType24Backup,
            CTarmexWorkType25Backup, CTarmexWorkType26Backup, CTarmexWorkType49Backup, CTarmexWorkType50Backup,
            CTarmexWorkType51Backup, CTarmexWorkType52Backup, CTarmexWorkType53Backup, CTarmexWorkType56Backup,
            CTarmexWorkType75Backup, CTarmexWorkType84Backup, CTarmexWorkType100Backup, CTarmexWorkType306Backup>(pszDatabase);
        // EXPECT lets the loop go on, so one run shows the gaps of both databases.
        EXPECT_TRUE(strMissing.IsEmpty()) << CString(pszDatabase).ToUtf8() << " lacks:\n" << strMissing.ToUtf8();
    }
}
