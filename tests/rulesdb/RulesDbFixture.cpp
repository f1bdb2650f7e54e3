/*
 * Gives a rules-database test a known process-wide state before and after it runs, and direct
 * access to the tables. Serial classes are registered and the settings and user stores emptied
 * first; the teardown releases the table services before it resets the user, article and settings
 * singletons. The SQL helpers connect on their own at each call, so they go past whatever a
 * service has cached.
 */
#include "RulesDbFixture.h"

#include "TarmexLibrary.h"
#include "eav/EavSettings.h"
#include "pam/PamArticleAdmin.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "support/ReleaseRuleTables.h"
#include "ups/UpsInfo.h"

void CRulesDbTest::SetUp()
{
    TarmexRegisterSerialClasses();
    EavSettings::LoadFromJson("{}");
    CUpsInfo::GetObjectW()->Reset();
}

void CRulesDbTest::TearDown()
{
    ReleaseRuleTables();
    CTarmexRebateProfileData::DeleteObject();
    CTarmexCleatsData::DeleteObject();
    CUpsInfo::GetObjectW()->Reset();
    CPamArticleAdmin::GetObjectW()->Reset();
    EavSettings::Reset();
}

void CRulesDbTest::Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL, params);
}

std::vector<CString> CRulesDbTest::QueryRows(const wchar_t* pszDatabase, const CString& strSQL,
                                             const CDbiParams& params)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL, params);
    std::vector<CString> vctRows;
    while (sql.Fetch()) {
        CString strRow;
        // The bar goes before each column but the first: 30342 and 7 give "30342|7".
        for (int i = 0; i < sql.GetColumnCount(); ++i)
            strRow += (i > 0 ? L"|" : L"") + sql.GetText(i);
        vctRows.push_back(strRow);
    }
    return vctRows;
}

void CRulesDbTest::LogOn(long lUserID)
{
    CUpsInfo* pInfo = CUpsInfo::GetObjectW();
    pInfo->SetUsers({CUpsUserData(lUserID, L"tester", L"Tester")});
    pInfo->SetCurrentUser(lUserID);
}
