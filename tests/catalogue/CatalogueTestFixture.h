#pragma once

// The fixture of the catalogue tests: a fresh rules database with empty tables, a text table of the
// test's own (so that captions are known and two numbers can share a text), and afterwards no catalogue
// cache, model, door-fitting-type service or hub target left alive (all are process-wide singletons).

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

class CCatalogueTest : public ::testing::Test
{
public:
    // Runs one statement with its bound values on "WindowsFittings", or on the logical database named.
    static void Execute(const CString& strSQL, const CDbiParams& params = CDbiParams(),
                        const wchar_t* pszDatabase = L"WindowsFittings");
    // Runs one statement on "PBZ".
    static void ExecutePbz(const CString& strSQL) { Execute(strSQL, CDbiParams(), L"PBZ"); }
    // The statements the database layer has run so far.
    static long long StatementCount();

protected:
    void SetUp() override;
    void TearDown() override;

    CTestRulesDatabase m_db{false};
};

// The captions of the fixture's text table.
namespace CatalogueTexts {
constexpr long lDrehKipp = 101;     // "Dreh-Kipp"
constexpr long lKipp = 102;         // "Kipp"
constexpr long lDrehKippAgain = 103; // "Dreh-Kipp" as well
constexpr long lFenster = 104;      // "Fenster"
constexpr long lTuer = 105;         // "Tür"
} // namespace CatalogueTexts
