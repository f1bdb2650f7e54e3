// The work-type tables the rules databases are built with match their record declarations: the same
// columns in the same order, of the declared types, NOT NULL with the declared default, in both copies
// of the rules.

#include "WorkTypeTestSupport.h"
#include "eav/Convert.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType7Data.h"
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
    sql.Execute(L"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid",
                CDbiParams{strTable});
    CString str;
    while (sql.Fetch())
        str += sql.GetText(0) + L" " + sql.GetText(1) + L" " + ToString(sql.GetLong(2)) + L" " + sql.GetText(3) + L"\n";
    return str;
}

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
    CTestRulesDatabase database(false);
    const std::function<void()> aChecks[] = {
        CheckSchema<CPbzWorkType1AData>,  CheckSchema<CPbzWorkType1BData>, CheckSchema<CPbzWorkType2Data>,
        CheckSchema<CPbzWorkType3Data>,   CheckSchema<CPbzWorkType4AData>, CheckSchema<CPbzWorkType4BData>,
        CheckSchema<CPbzWorkType5AData>,  CheckSchema<CPbzWorkType5BData>, CheckSchema<CPbzWorkType6AData>,
        CheckSchema<CPbzWorkType6BData>,  CheckSchema<CPbzWorkType7Data>,  CheckSchema<CPbzWorkType8Data>,
        CheckSchema<CPbzWorkType9AData>,  CheckSchema<CPbzWorkType9BData>, CheckSchema<CPbzWorkType10AData>,
        CheckSchema<CPbzWorkType10BData>,
    };
    for (const auto& fnCheck : aChecks)
        fnCheck();
}

} // namespace
