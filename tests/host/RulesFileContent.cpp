/*
 * Looks into and changes SQLite rules files from the test process. The free functions each open a
 * connection, do their work and close it, so they hold no lock on the file once they return. The
 * class keeps its connection, and with it the locks of a transaction it began, from one Run to the
 * next until its destructor.
 */
#include "RulesFileContent.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

std::string RulesContent(const std::filesystem::path& path)
{
    std::string strContent;
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too.
        sqlite3_close(pDb);
        return strContent;
    }
    std::vector<std::string> vctTables;
    sqlite3_stmt* pStmt = nullptr;
    // Sorted by name, so that the order in which tables were created makes no difference when two
    // results are compared.
    sqlite3_prepare_v2(pDb, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('TarmexRulesId', 'TarmexCommitMark', 'TarmexSettledMark') ORDER BY name", -1, &pStmt, nullptr);
    while (sqlite3_step(pStmt) == SQLITE_ROW)
        vctTables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)));
    sqlite3_finalize(pStmt);
    for (const std::string& strTable : vctTables) {
        strContent += "table " + strTable + "\n";
        sqlite3_prepare_v2(pDb, ("SELECT * FROM \"" + strTable + "\"").c_str(), -1, &pStmt, nullptr);
        while (sqlite3_step(pStmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(pStmt); ++i) {
                const unsigned char* pszValue = sqlite3_column_text(pStmt, i);
                // A row of 1 and a null becomes "1|NULL|"; the text 'NULL' reads the same.
                strContent += (pszValue ? reinterpret_cast<const char*>(pszValue) : "NULL") + std::string("|");
            }
            strContent += "\n";
        }
        sqlite3_finalize(pStmt);
    }
    sqlite3_close(pDb);
    return strContent;
}


long RowsOf(const std::filesystem::path& path, const char* pszTable)
{
    sqlite3* pDb = nullptr;
    long lRows = -1;
    if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* pStmt = nullptr;
        const std::string strSQL = std::string("SELECT count(*) FROM \"") + pszTable + "\"";
        if (sqlite3_prepare_v2(pDb, strSQL.c_str(), -1, &pStmt, nullptr) == SQLITE_OK && sqlite3_step(pStmt) == SQLITE_ROW)
            lRows = static_cast<long>(sqlite3_column_int64(pStmt, 0));
        sqlite3_finalize(pStmt);
    }
    sqlite3_close(pDb);
    return lRows;
}

std::string RunRulesStatements(const std::filesystem::path& pathRules, const std::string& strSQL)
{
    sqlite3* pDb = nullptr;
    std::string strFirst;
    if (sqlite3_open(pathRules.c_str(), &pDb) == SQLITE_OK) {
        const char* pszNext = strSQL.c_str();
        while (pszNext && *pszNext) {
            sqlite3_stmt* pStmt = nullptr;
            // Moves pszNext past the statement just compiled, which is what ends the loop.
            if (sqlite3_prepare_v2(pDb, pszNext, -1, &pStmt, &pszNext) != SQLITE_OK) {
                ADD_FAILURE() << sqlite3_errmsg(pDb) << ": " << pszNext;
                break;
            }
            // Only blanks or a comment were left; strFirst keeps the last statement's answer.
            if (!pStmt)
                break;
            // "SELECT 5; DELETE FROM t" therefore answers "", not "5".
            strFirst.clear();
            if (sqlite3_step(pStmt) == SQLITE_ROW && sqlite3_column_text(pStmt, 0))
                strFirst = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
            sqlite3_finalize(pStmt);
        }
    }
    sqlite3_close(pDb);
    return strFirst;
}

CRulesDatabaseTool::CRulesDatabaseTool(const std::filesystem::path& file)
{
    // Without the create flag, a missing file is not made.
    sqlite3_open_v2(file.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr);
}

CRulesDatabaseTool::~CRulesDatabaseTool()
{
    // Closing rolls back a transaction still open, which frees its locks.
    sqlite3_close_v2(m_pDb);
}

int CRulesDatabaseTool::Run(const char* pszSQL)
{
    // Rows are dropped. A plain BEGIN takes no lock until a statement reads or writes, hence
    // "BEGIN; SELECT ..." to hold a file as a reader.
    return sqlite3_exec(m_pDb, pszSQL, nullptr, nullptr, nullptr);
}
