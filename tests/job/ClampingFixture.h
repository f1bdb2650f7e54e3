#pragma once

// The fixture of the machine, clamping and fixing-position tests: a fresh rules database with empty
// tables, nobody logged on, an empty settings store and empty host master data; helpers that store
// settings, fixing-position and flat-position rows and make bars. Afterwards no rule table, machine
// setting or master data is left for the next test (the caches are process-wide).

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class CClampingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with its bound values on a logical database.
    static void Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params = CDbiParams());

    // Makes lType the only machine type, current, with that maximum depth standing (a default row, user -1).
    static void StoreMachineType(long lType, double dMaxDepthStanding = 120.0);
    // A row of "ProfileTypeFixingPosition", in table order.
    static void StoreFixingPosition(const wchar_t* pszArticle, long lHelp, long lMaster, long lProfileType,
                                    const wchar_t* pszTypeName = L"");
    // A row of "TarmexFlatPos", in table order; the flat-position cache reads the table again.
    static void StoreFlatPos(const wchar_t* pszArticle, long lFlat1, long lFlat2);

    // Master data: a profile of that article and type (and the articles split from it); a system with
    // the families.
    static void AddProfile(const wchar_t* pszArticle, long lProfileType,
                           std::initializer_list<const wchar_t*> lstSplitArticles = {});
    static void AddSystem(long lID, std::initializer_list<const wchar_t*> lstFamilies, long lKind = 2);

    // A bar of system lSystem with that article, profile type and depth (mm).
    static std::unique_ptr<CPbzWorkPiece> MakeBar(const wchar_t* pszArticle, long lProfileType, long lSystem = 0,
                                                  double dDepth = 70.0);

    CTestRulesDatabase m_db{false};
};
