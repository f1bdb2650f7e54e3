#include "RulesDbFixture.h"

#include "TarmexLibrary.h"
#include "eav/EavSettings.h"
#include "pam/PamArticleAdmin.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "rulesdb/TarmexSettings.h"
#include "ups/UpsInfo.h"

void CRulesDbTest::SetUp()
{
    TarmexRegisterSerialClasses();
    EavSettings::LoadFromJson("{}");
    CUpsInfo::GetObjectW()->Reset();
}

void CRulesDbTest::TearDown()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    while (CPbzMakroNumbersCustomer::GetReferenceCount() > 0)
        CPbzMakroNumbersCustomer::DeleteObject();
    while (CPbzMakroNumbersVelmora::GetReferenceCount() > 0)
        CPbzMakroNumbersVelmora::DeleteObject();
    while (CPbzWorkgroups::GetReferenceCount() > 0)
        CPbzWorkgroups::DeleteObject();
    CTarmexSettings::DeleteObject();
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
