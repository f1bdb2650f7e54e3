/*
 * Keeps the declared CREATE TABLE statements in one list, guarded by s_mutex. DbiDeclareTable adds
 * or replaces an entry and DbiGetDeclaredTables copies out those of one database. Both first bring
 * the database name to its canonical spelling, so an unknown name throws before the lock is taken.
 */
#include "dbi/DbiDeclaredTables.h"

#include "dbi/DbiDatabase.h"

#include <mutex>

namespace {

struct SDeclaredTable
{
    CString strDatabase; // canonical spelling
    CString strTable;
    CString strCreateSql;
};

std::mutex s_mutex;
std::vector<SDeclaredTable> s_vctTables; // a few dozen: a list keeps the declaration order

} // namespace

void DbiDeclareTable(const CString& strDatabase, const CString& strTable, const CString& strCreateSql)
{
    const CString strCanonical = DbiCanonicalDatabaseName(strDatabase);
    std::lock_guard<std::mutex> lock(s_mutex);
    for (SDeclaredTable& table : s_vctTables) {
        // Table names are compared with ==, not CompareNoCase as database names are. A replaced
        // statement keeps its place in the list.
        if (table.strDatabase == strCanonical && table.strTable == strTable) {
            table.strCreateSql = strCreateSql;
            return;
        }
    }
    s_vctTables.push_back({strCanonical, strTable, strCreateSql});
}

std::vector<CString> DbiGetDeclaredTables(const CString& strDatabase)
{
    const CString strCanonical = DbiCanonicalDatabaseName(strDatabase);
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<CString> vctStatements;
    for (const SDeclaredTable& table : s_vctTables) {
        if (table.strDatabase == strCanonical)
            vctStatements.push_back(table.strCreateSql);
    }
    return vctStatements;
}
