#pragma once

// The fixture of the rules-database core tests: a fresh rules database with empty tables, nobody logged
// on, an empty settings store, and afterwards no table service left alive (the caches are process-wide
// singletons, so one test's objects must not leak into the next).

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

class CRulesDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with its bound values on a logical database.
    static void Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params = CDbiParams());
    // The rows of a query, each row's columns as text joined by "|".
    static std::vector<CString> QueryRows(const wchar_t* pszDatabase, const CString& strSQL,
                                          const CDbiParams& params = CDbiParams());

    // Logs a user of that id on (the administration then knows just that user).
    static void LogOn(long lUserID);

    CTestRulesDatabase m_db{false};
};
