// A job of many door leaves runs no more SQL statements than a job of few: the rule rows of a fitting
// article are read once, then answered by the work-article cache, and the rebate-profile table once.

#include "FittingHelperFixture.h"

#include "dbi/DbiConnection.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzProject.h"
#include "support/ReleaseRuleTables.h"
#include "working/PbzWorker.h"

namespace {

// lLeaves leaves of a project, each a bar with two door workings of type 2 for its own fitting parts
// of the same article.
std::unique_ptr<CPbzProject> MakeLeaves(long lLeaves, CPbzCreator& creator, const CString& strArticle = L"BAND-1")
{
    auto pProject = std::make_unique<CPbzProject>();
    for (long l = 0; l < lLeaves; ++l) {
        CPbzField* pField = pProject->AddField(std::make_unique<CPbzField>(l + 1));
        auto pBar = std::make_unique<CPbzWorkPiece>();
        pBar->SetID(l + 1);
        pBar->SetArticleNo(L"480020");
        pBar->SetSystemIDs(44, 0, 0);
        pBar->SetLength(2140.0);
        pBar->SetField(pField);
        pBar->SetCreator(&creator);
        CPbzWorkPiece* pPiece = pProject->AddWorkPiece(std::move(pBar));
        for (long i = 0; i < 2; ++i) {
            CPbzFittingPart* pPart = pProject->AddFittingPart(std::make_unique<CPbzFittingPart>(2 * l + i + 1));
            pPart->SetArticle(strArticle);
            pPart->SetField(pField);
            auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(2),
                                                          PBZ::eSideLeft);
            pWorking->SetFittingPart(pPart);
            pPart->AddWorking(pPiece->AddWorking(std::move(pWorking)));
        }
    }
    return pProject;
}

} // namespace

TEST_F(CFittingHelperTest, AThousandDoorLeavesRunAsManyStatementsAsTen)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"Length");
    long long allStatements[2] = {0, 0};
    size_t anMacros[2] = {0, 0};
    const long alLeaves[2] = {10, 1000};
    for (int i = 0; i < 2; ++i) {
        // Every job starts on released rule data, as a job of the host does.
        ReleaseRuleTables();
        CPbzFitting::DeleteObject();
        CPbzWorkArticleDataCache::DeleteObject();
        std::unique_ptr<CPbzProject> pProject = MakeLeaves(alLeaves[i], m_creator);
        const long long llBefore = CDbiConnection::GetStatementCount();
        for (CPbzWorkPiece* pBar : pProject->GetWorkPieces()) {
            CTarmexPartData part;
            part.SetWorkPiece(pBar);
            CPbzWorker(pBar).Go(part);
            anMacros[i] += part.GetMacros().size();
        }
        allStatements[i] = CDbiConnection::GetStatementCount() - llBefore;
    }
    EXPECT_EQ(anMacros[0], 20u);
    EXPECT_EQ(anMacros[1], 2000u);
    EXPECT_GT(allStatements[0], 0);
    EXPECT_EQ(allStatements[1], allStatements[0]);
}

TEST_F(CFittingHelperTest, AThousandDoorLeavesWhoseFirstLookupMissesRunAsManyStatementsAsTen)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"Length");
    // An article without any rule finds nothing at all; a lock with a cylinder extension ("...K") misses
    // before the rules of its plain article answer.
    const struct
    {
        const wchar_t* pszArticle;
        size_t nMacrosPerLeaf;
    } cases[] = {{L"NO-RULE", 0}, {L"BAND-1K", 2}};
    for (const auto& c : cases) {
        long long allStatements[2] = {0, 0};
        size_t anMacros[2] = {0, 0};
        const long alLeaves[2] = {10, 1000};
        for (int i = 0; i < 2; ++i) {
            ReleaseRuleTables();
            CPbzFitting::DeleteObject();
            CPbzWorkArticleDataCache::DeleteObject();
            std::unique_ptr<CPbzProject> pProject = MakeLeaves(alLeaves[i], m_creator, c.pszArticle);
            const long long llBefore = CDbiConnection::GetStatementCount();
            for (CPbzWorkPiece* pBar : pProject->GetWorkPieces()) {
                CTarmexPartData part;
                part.SetWorkPiece(pBar);
                CPbzWorker(pBar).Go(part);
                anMacros[i] += part.GetMacros().size();
            }
            allStatements[i] = CDbiConnection::GetStatementCount() - llBefore;
        }
        EXPECT_EQ(anMacros[0], 10 * c.nMacrosPerLeaf) << CString(c.pszArticle);
        EXPECT_EQ(anMacros[1], 1000 * c.nMacrosPerLeaf) << CString(c.pszArticle);
        EXPECT_GT(allStatements[0], 0) << CString(c.pszArticle);
        EXPECT_EQ(allStatements[1], allStatements[0]) << CString(c.pszArticle);
    }
}
