/*
 * Puts the process-wide settings, caches and master data into a known empty state around each test
 * and fills them on demand. Rule and machine rows go through Execute into the database, while
 * profiles and systems go straight into the in-memory master data without SQL. A test first stores
 * its rows and master data, then makes a bar whose article, profile type and system match them,
 * and hands it to the code under test.
 */
#include "ClampingFixture.h"

#include "TarmexLibrary.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "ups/UpsInfo.h"

void CClampingTest::SetUp()
{
    TarmexRegisterSerialClasses();
    EavSettings::LoadFromJson("{}");
    CUpsInfo::GetObjectW()->Reset();
    CPamCacheManager::GetObjectW()->Reset();
    CPamArticleAdmin::GetObjectW()->Reset();
}

// Runs before the member m_db is destroyed, so the objects are cleared while the test database
// still exists.
void CClampingTest::TearDown()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CTarmexSettings::DeleteObject();
    CTarmexProfilesFixingPosition::DeleteObject();
    CPamCacheManager::GetObjectW()->Reset();
    CPamArticleAdmin::GetObjectW()->Reset();
    EavSettings::Reset();
}

void CClampingTest::Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL, params);
}

void CClampingTest::StoreMachineType(long lType, double dMaxDepthStanding)
{
    // Clearing the table first keeps a second call from leaving two current machines:
    // StoreMachineType(5) leaves one row with type 5, user -1 and depth 120.
    Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
    Execute(L"pbzuser1",
            L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, MaxDepthStanding, PbzType) VALUES (?, -1, 1, ?, ?)",
            CDbiParams{lType, dMaxDepthStanding, L"Maschine"});
    CTarmexSettings::DeleteObject();
}

// Unlike StoreFlatPos, this refreshes no object after the insert, so store the rows before running
// code that reads them.
void CClampingTest::StoreFixingPosition(const wchar_t* pszArticle, long lHelp, long lMaster, long lProfileType,
                                        const wchar_t* pszTypeName)
{
    Execute(L"PBZ",
            L"INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, ProfileTypeID, "
            L"ProfileTypeName) VALUES (?, ?, ?, ?, ?)",
            CDbiParams{pszArticle, lHelp, lMaster, lProfileType, pszTypeName});
}

void CClampingTest::StoreFlatPos(const wchar_t* pszArticle, long lFlat1, long lFlat2)
{
    Execute(L"PBZ", L"INSERT INTO TarmexFlatPos (ArticleNr, Flat1, Flat2) VALUES (?, ?, ?)",
            CDbiParams{pszArticle, lFlat1, lFlat2});
    CTarmexFixingPosition::GetObjectW().Reinitialize();
}

void CClampingTest::AddProfile(const wchar_t* pszArticle, long lProfileType,
                               std::initializer_list<const wchar_t*> lstSplitArticles)
{
    CPamProfile profile(pszArticle);
    profile.SetProfileType(lProfileType);
    CTVector<CString> vctSplit;
    for (const wchar_t* psz : lstSplitArticles)
        vctSplit.Add(psz);
    profile.SetSplitArticles(vctSplit);
    CPamCacheManager::GetObjectW()->AddProfile(profile);
}

void CClampingTest::AddSystem(long lID, std::initializer_list<const wchar_t*> lstFamilies, long lKind)
{
    CPamSystem system(lID, L"System", lKind);
    CTVector<CString> vctFamilies;
    for (const wchar_t* psz : lstFamilies)
        vctFamilies.Add(psz);
    system.SetFamilies(vctFamilies);
    // Works on a local vector and sets it back whole, so repeated calls add up; an ID given twice
    // is not checked here.
    CPamSystemVector vctSystems = CPamArticleAdmin::GetObjectW()->GetSystemVector();
    vctSystems.Add(system);
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
}

std::unique_ptr<CPbzWorkPiece> CClampingTest::MakeBar(const wchar_t* pszArticle, long lProfileType, long lSystem,
                                                      double dDepth)
{
    auto pPiece = std::make_unique<CPbzWorkPiece>();
    // Every bar gets ID 1, so a test that needs to tell two bars apart by ID must set another.
    pPiece->SetID(1);
    pPiece->SetArticleNo(pszArticle);
    pPiece->SetProfileName(L"Profil");
    pPiece->SetProfileType(lProfileType);
    pPiece->SetSystemIDs(lSystem, 0, 0);
    pPiece->SetDepth(dDepth);
    pPiece->SetWidth(50.0);
    pPiece->SetLength(3000.0);
    return pPiece;
}
