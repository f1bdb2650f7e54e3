#pragma once

// CTestRulesDatabase: a fresh rules-data directory for one test. Builds the five logical databases as
// the database tool does, from the library's declared tables and the product's schema files (and, when
// asked, its demo rows), in a new temporary directory, points the database layer at it, and on
// destruction closes every connection, restores the previous directory and removes the temporary one.
//
//   CTestRulesDatabase db;               // schema and demo rows
//   CTestRulesDatabase empty(false);     // schema only: every table empty
//
// Not copyable. One at a time per process (the layer's directory is process-wide).

#include <cstdlib>
#include <filesystem>

// The product's data directory: TARMEX_DATA_DIR when set (CTest sets it), else <source>/data.
inline std::filesystem::path TestDataDirectory()
{
    if (const char* pszDir = std::getenv("TARMEX_DATA_DIR"))
        return std::filesystem::path(pszDir);
#ifdef TARMEX_SOURCE_DIR
    return std::filesystem::path(TARMEX_SOURCE_DIR) / "data";
#else
    return std::filesystem::path("data");
#endif
}

class CTestRulesDatabase
{
public:
    explicit CTestRulesDatabase(bool bWithDemoRows = true,
                                const std::filesystem::path& pathDataDir = TestDataDirectory());
    ~CTestRulesDatabase();
    CTestRulesDatabase(const CTestRulesDatabase&) = delete;
    CTestRulesDatabase& operator=(const CTestRulesDatabase&) = delete;

    // The temporary rules-data directory the layer now uses.
    const std::filesystem::path& GetDirectory() const { return m_pathDirectory; }
    // The file of a logical database in it.
    std::filesystem::path GetFile(const wchar_t* pszDatabase) const;

private:
    std::filesystem::path m_pathDirectory;
    std::filesystem::path m_pathPrevious;
    bool m_bPreviousDurable = true;
};
