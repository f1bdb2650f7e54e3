// The work-type tables the rules databases are built with match their record declarations: the same
// columns in the same order, of the declared types, NOT NULL with the declared default, in both copies
// of the rules; the B tables of the split work types are indexed by work number.

#include "WorkTypeTestSupport.h"
#include "eav/Convert.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType100Data.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType11AData.h"
#include "worktypes/WorkType11BData.h"
#include "worktypes/WorkType12Data.h"
#include "worktypes/WorkType13Data.h"
#include "worktypes/WorkType14Data.h"
#include "worktypes/WorkType15Data.h"
#include "worktypes/WorkType16AData.h"
#include "worktypes/WorkType16BData.h"
#include "worktypes/WorkType17Data.h"
#include "worktypes/WorkType18AData.h"
#include "worktypes/WorkType18BData.h"
#include "worktypes/WorkType19Data.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType20Data.h"
#include "worktypes/WorkType21AData.h"
#include "worktypes/WorkType21BData.h"
#include "worktypes/WorkType22Data.h"
#include "worktypes/WorkType23Data.h"
#include "worktypes/WorkType24Data.h"
#include "worktypes/WorkType25Data.h"
#include "worktypes/WorkType26Data.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType306Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType49Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType50Data.h"
#include "worktypes/WorkType51Data.h"
#include "worktypes/WorkType52Data.h"
#include "worktypes/WorkType53Data.h"
#include "worktypes/WorkType56Data.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType75Data.h"
#include "worktypes/WorkType7Data.h"
#include "worktypes/WorkType84Data.h"
#include "worktypes/WorkType8Data.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"

#include <functional>

namespace {

// "name type notnull default" per column, as the database reports them and as the declaration says.
CString StoredColumns(const CString& strDatabase, const CString& strTable)
{
    CDirectSQL sql;
    sql.Connect(strDatabase);
    // An unknown table gives no rows here rather than an error, so a missing table shows up as an
    // empty string that cannot equal the declared list. The order by cid keeps the table's own
    // column order, so two swapped columns count as a difference. The quotes around notnull are
    // needed because SQLite reads the bare word as an operator.
    sql.Execute(L"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid",
                CDbiParams{strTable});
    CString str;
    while (sql.Fetch())
        str += sql.GetText(0) + L" " + sql.GetText(1) + L" " + ToString(sql.GetLong(2)) + L" " + sql.GetText(3) + L"\n";
    return str;
}

// Builds the same line format as StoredColumns, so one string comparison covers name, type,
// nullability, default and order. The fixed 1 is the expected notnull flag: a column created
// without NOT NULL is reported with 0 and fails the match. The default is compared as SQL text,
// not as a value, so SqlLiteral has to spell it just as the table definition does.
template <class TRecord>
CString DeclaredColumns()
{
    CString str;
    for (const auto& column : TRecord::GetColumns().GetColumns()) {
        str += column.GetName() + L" " + DbiColumns::SqlTypeName(column.GetType()) + L" 1 " +
               DbiColumns::SqlLiteral(column.GetDefault(), column.GetType()) + L"\n";
    }
    return str;
}

// Compares one record's declaration with its table in each copy. EXPECT rather than ASSERT lets
// the second copy be checked when the first has drifted, and the failure text carries the CREATE
// TABLE statement to compare against.
template <class TRecord>
void CheckSchema()
{
    const CString strTable = TRecord::GetColumns().GetTableName();
    for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
        EXPECT_EQ(DeclaredColumns<TRecord>(), StoredColumns(pszDatabase, strTable))
            << CString(pszDatabase).ToUtf8() << ": the schema of " << strTable.ToUtf8()
            << " drifted from its declaration, which gives:\n"
            << TRecord::GetColumns().GetCreateTableSql().ToUtf8();
    }
}

TEST(WorkTypeSchema, EveryTableMatchesItsDeclarationInBothCopies)
{
    // Declared first so that it outlives the connections the checks open by logical name.
    CTestRulesDatabase database(false);
    // The list is kept by hand: a new record is covered only once its CheckSchema instantiation is
    // added here. Each instantiation is a plain function without parameters, so records of
    // unrelated types fit in one array.
    const std::function<void()> aChecks[] = {
        CheckSchema<CPbzWorkType1AData>,  CheckSchema<CPbzWorkType1BData>, CheckSchema<CPbzWorkType2Data>,
        CheckSchema<CPbzWorkType3Data>,   CheckSchema<CPbzWorkType4AData>, CheckSchema<CPbzWorkType4BData>,
        CheckSchema<CPbzWorkType5AData>,  CheckSchema<CPbzWorkType5BData>, CheckSchema<CPbzWorkType6AData>,
        CheckSchema<CPbzWorkType6BData>,  CheckSchema<CPbzWorkType7Data>,  CheckSchema<CPbzWorkType8Data>,
        CheckSchema<CPbzWorkType9AData>,  CheckSchema<CPbzWorkType9BData>, CheckSchema<CPbzWorkType10AData>,
        CheckSchema<CPbzWorkType10BData>,
        CheckSchema<CPbzWorkType11AData>, CheckSchema<CPbzWorkType11BData>, CheckSchema<CPbzWorkType12Data>,
        CheckSchema<CPbzWorkType13Data>, CheckSchema<CPbzWorkType14Data>, CheckSchema<CPbzWorkType15Data>,
        CheckSchema<CPbzWorkType16AData>, CheckSchema<CPbzWorkType16BData>, CheckSchema<CPbzWorkType17Data>,
        CheckSchema<CPbzWorkType18AData>, CheckSchema<CPbzWorkType18BData>, CheckSchema<CPbzWorkType19Data>,
        CheckSchema<CPbzWorkType20Data>, CheckSchema<CPbzWorkType21AData>, CheckSchema<CPbzWorkType21BData>,
        CheckSchema<CPbzWorkType22Data>, CheckSchema<CPbzWorkType23Data>, CheckSchema<CPbzWorkType24Data>,
        CheckSchema<CPbzWorkType25Data>, CheckSchema<CPbzWorkType26Data>, CheckSchema<CPbzWorkType49Data>,
        CheckSchema<CPbzWorkType50Data>, CheckSchema<CPbzWorkType51Data>, CheckSchema<CPbzWorkType52Data>,
        CheckSchema<CPbzWorkType53Data>, CheckSchema<CPbzWorkType56Data>, CheckSchema<CPbzWorkType75Data>,
        CheckSchema<CPbzWorkType84Data>, CheckSchema<CPbzWorkType100Data>, CheckSchema<CPbzWorkType306Data>,
    };
    for (const auto& fnCheck : aChecks)
        fnCheck();
}

// The joined sets read their B tables and delete from them by work number: every B table is indexed by
// it, in both copies.
TEST(WorkTypeSchema, EveryBTableIsIndexedByWorkNumber)
{
    CTestRulesDatabase database(false);
    for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
        // Also kept by hand, so the B table of a newly split work type has to be added here to be
        // checked.
        for (const wchar_t* pszTable : {L"WorkType1B", L"WorkType4B", L"WorkType5B", L"WorkType6B", L"WorkType9B",
                                        L"WorkType10B", L"WorkType11B", L"WorkType16B", L"WorkType18B",
                                        L"WorkType21B"}) {
            CDirectSQL sql;
            sql.Connect(pszDatabase);
            sql.Execute(L"SELECT COUNT(*) FROM pragma_index_list(?) AS list, pragma_index_info(list.name) AS info "
                        L"WHERE info.name = 'WorkNumber' AND info.seqno = 0",
                        CDbiParams{pszTable});
            // COUNT(*) without GROUP BY gives one row even for a table without indexes, so no row
            // here means the query itself went wrong. ASSERT then ends the whole test, not just
            // this pass of the loop.
            ASSERT_TRUE(sql.Fetch());
            // Exactly one is expected: 0 means the index is missing, and 2 means another index,
            // possibly one SQLite made itself for a key or UNIQUE constraint, also starts with
            // WorkNumber.
            EXPECT_EQ(1, sql.GetLong(0)) << CString(pszDatabase).ToUtf8() << " " << CString(pszTable).ToUtf8();
        }
    }
}

} // namespace
