// The rule-row search over the bundled demo rules and the demo project: the hinges of the door leaf.

#include "catalogue/TarmexWindowsFittings.h"
#include "eav/Texts.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleData.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "workings/fitting/TarmexHingeHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class CFittingDemoTest : public ::testing::Test
{
protected:
    CFittingDemoTest()
    {
        const std::filesystem::path pathProject = TestDataDirectory() / "demo" / "DemoProject.json";
        CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathProject));
        m_pProject = CHostProjectFile::Load(pathProject);
    }
    ~CFittingDemoTest() override
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CHostDataFile::Clear();
    }

    CTestRulesDatabase m_db;
    CScriptedUserInterfaceScope m_ui;
    std::unique_ptr<CPbzProject> m_pProject;
};

} // namespace

TEST_F(CFittingDemoTest, TheFirstHingeOfTheDoorLeafFindsItsTwoMacros)
{
    CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(13);
    ASSERT_NE(nullptr, pPiece);
    CPbzWorking* pHinge = nullptr;
    for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
        if (pWorking->GetWorkingSort() == PBZ::eSortDoorFitting && pWorking->GetWorkingType() == 1) {
            pHinge = pWorking;
            break;
        }
    }
    ASSERT_NE(nullptr, pHinge);

    // The key as the door road fills it: the hinge helper names the install type of a hinge without one.
    CTarmexHingeHelper helper(pHinge, pPiece, nullptr);
    CPbzWorkArticleData key;
    key.SetSearchData(pPiece, pHinge, &helper);
    const auto vctHits = CTarmexDBHandling::GetObjectDoorFittings()->GetWorking(key, &helper);
    ASSERT_EQ(2u, vctHits.size());
    EXPECT_EQ(500, vctHits[0].first.GetMakroNr());
    EXPECT_EQ(205, vctHits[1].first.GetMakroNr());
    for (const auto& [macro, mapFormulas] : vctHits) {
        EXPECT_EQ(1, macro.GetTableNr());
        EXPECT_EQ(CString(L"ALO"), macro.GetReferencePoint());
    }
    EXPECT_EQ((std::map<long, CString>{{1, L"InstallDistance * 10"}, {2, L"12"}, {3, L"8"}}), vctHits[0].second);
    EXPECT_EQ((std::map<long, CString>{{1, L"InstallDistance * 10"}, {2, L"12"}, {3, L"40"}, {4, L"16"}, {5, L"5"}}),
              vctHits[1].second);
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(CFittingDemoTest, TheDemoFittingsAnswerTheArticleQueries)
{
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    EXPECT_EQ(30632, pFitting->GetFittingTypeTextNo(L"HB-100"));
    EXPECT_EQ(30440, pFitting->GetFittingTypeTextNo(L"ED-2000"));
    EXPECT_EQ(-1, pFitting->GetFittingTypeTextNo(L"EG-85"));
    EXPECT_EQ(-1, pFitting->GetDoorHandleTextNo(L"ED-2000"));
    // The lock's rows of work type 6 stand at the vent position; the hinge's rows are those of a hinge
    // that names no installation type (31130); the window fitting is the catalogue's.
    EXPECT_EQ((CTVector<std::pair<long, CString>>{{30351, L"Flügel"}}), pFitting->GetInstallTypesForArticle(L"ED-2000"));
    EXPECT_EQ((CTVector<std::pair<long, CString>>{{31130, DbiGetText(31130)}}),
              pFitting->GetInstallTypesForArticle(L"HB-100"));
    EXPECT_TRUE(pFitting->GetInstallTypesForArticle(L"EG-85").empty());
    EXPECT_EQ(1, CTarmexDBHandling::GetObjectWindowsFittings()->GetFittingType(L"EG-85"));
    EXPECT_EQ(19, pFitting->GetFittingTypeIDFromModelTypeTextNo(30501));
}
