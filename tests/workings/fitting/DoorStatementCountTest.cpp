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
#include "working/TarmexJobSummary.h"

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

// What a job of lLeaves leaves of the article did, from released rule data as a job of the host starts.
struct SLeavesRun
{
    size_t nMacros = 0;
    long long llStatements = 0;
};

SLeavesRun RunLeaves(long lLeaves, CPbzCreator& creator, const CString& strArticle = L"BAND-1")
{
    ReleaseRuleTables();
    CPbzFitting::DeleteObject();
    CPbzWorkArticleDataCache::DeleteObject();
    std::unique_ptr<CPbzProject> pProject = MakeLeaves(lLeaves, creator, strArticle);
    // Each run is a job of its own: the summary names the pieces of its project, which ends with the run.
    CTarmexJobSummary::GetObjectW().Reinitialize();
    SLeavesRun run;
    const long long llBefore = CDbiConnection::GetStatementCount();
    for (CPbzWorkPiece* pBar : pProject->GetWorkPieces()) {
        CTarmexPartData part;
        part.SetWorkPiece(pBar);
        CPbzWorker(pBar).Go(part);
        run.nMacros += part.GetMacros().size();
    }
    run.llStatements = CDbiConnection::GetStatementCount() - llBefore;
    return run;
}

} // namespace

TEST_F(CFittingHelperTest, AThousandDoorLeavesRunAsManyStatementsAsTen)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"Length");
    const SLeavesRun few = RunLeaves(10, m_creator);
    const SLeavesRun many = RunLeaves(1000, m_creator);
    EXPECT_EQ(few.nMacros, 20u);
    EXPECT_EQ(many.nMacros, 2000u);
    EXPECT_GT(few.llStatements, 0);
    EXPECT_EQ(many.llStatements, few.llStatements);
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
        const SLeavesRun few = RunLeaves(10, m_creator, c.pszArticle);
        const SLeavesRun many = RunLeaves(1000, m_creator, c.pszArticle);
        EXPECT_EQ(few.nMacros, 10 * c.nMacrosPerLeaf) << CString(c.pszArticle);
        EXPECT_EQ(many.nMacros, 1000 * c.nMacrosPerLeaf) << CString(c.pszArticle);
        EXPECT_GT(few.llStatements, 0) << CString(c.pszArticle);
        EXPECT_EQ(many.llStatements, few.llStatements) << CString(c.pszArticle);
    }
}
