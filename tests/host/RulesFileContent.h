#pragma once

// What a rules file holds, for tests that judge whether a change of the rules was made, rolled back or kept.

#include <filesystem>
#include <string>

struct sqlite3;

// What the rules file holds, table by table, but the id it keeps of itself and its restores' marks, which a
// restore makes before it begins its own transaction. Empty when the file cannot be opened.
std::string RulesContent(const std::filesystem::path& path);

// The rows of table in the rules file, read as it stands; -1 where the file or table cannot be read.
long RowsOf(const std::filesystem::path& path, const char* pszTable);

// Runs the statements of strSQL on the rules file, as a database tool would; answers the first column of the
// first row of the last as text ("" for none). A statement that does not prepare fails the test.
std::string RunRulesStatements(const std::filesystem::path& pathRules, const std::string& strSQL);

// A connection of a database tool to a rules file; what it runs (a transaction begun) it holds until it ends.
class CRulesDatabaseTool
{
public:
    explicit CRulesDatabaseTool(const std::filesystem::path& file);
    ~CRulesDatabaseTool();
    CRulesDatabaseTool(const CRulesDatabaseTool&) = delete;
    CRulesDatabaseTool& operator=(const CRulesDatabaseTool&) = delete;
    // Runs the statements as sqlite3_exec does; answers its result code.
    int Run(const char* pszSQL);

private:
    sqlite3* m_pDb = nullptr;
};
