/*
 * Builds fitting parts and workings on bars in memory and clears the shared data that tests leave
 * behind. The two add functions pass ownership of the new object to the project or the bar, then
 * link it to its partner and return a plain pointer for further setup. The other two functions
 * change process-wide or database state and release the rule tables with it.
 */
#include "FittingFixtureSupport.h"

#include "dbi/DirectSQL.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ReleaseRuleTables.h"

#include <memory>
#include <string>

CPbzFittingPart* AddFieldFittingPart(CPbzProject& project, CPbzField* pField, long lID, long lFittingType, long lCode,
                                     const wchar_t* pszArticle)
{
    CPbzFittingPart* pPart = project.AddFittingPart(std::make_unique<CPbzFittingPart>(lID));
    pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(lFittingType));
    pPart->SetFittingPartCode(lCode);
    pPart->SetArticle(pszArticle);
    pPart->SetField(pField);
    // The link is made from both ends: the part reaches its field, and the field lists the part.
    pField->AddFitting(pPart);
    return pPart;
}

CPbzWorking* AddFittingWorking(CPbzWorkPiece& bar, PBZ::EWorkingSort eSort, long lType, CPbzFittingPart* pPart)
{
    CPbzWorking* pWorking =
        bar.AddWorking(std::make_unique<CPbzWorking>(eSort, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft));
    pWorking->SetFittingPart(pPart);
    // A null part is allowed and leaves a working that belongs to no part.
    if (pPart)
        pPart->AddWorking(pWorking);
    return pWorking;
}

void ForgetFittingFixtureData()
{
    ReleaseRuleTables();
    CPbzFitting::DeleteObject();
    CPbzWorkArticleDataCache::DeleteObject();
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    CPamArticleAdmin::GetObjectW()->SetUseCases({});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{});
}

void ReplaceRebateProfileRow(const wchar_t* pszArticle, long lDirection, long lWorking, const wchar_t* pszLengthOffset)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // Clearing the table first keeps it at one row at most, however often a test calls this.
    sql.Execute(L"DELETE FROM RebateProfileData");
    if (lWorking > 0)
        sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, LengthOffset, Working) VALUES (?, ?, ?, ?)",
                    CDbiParams().Add(CString(pszArticle)).Add(CString(std::to_wstring(lDirection).c_str()))
                        .Add(CString(pszLengthOffset)).Add(lWorking));
    // Comes after the table has changed, so rows loaded earlier do not hide the new content.
    ReleaseRuleTables();
}
