// The layout workings read their rules once per job: 1,000 bars run exactly as many database
// statements as 10.

#include "LayoutWorkingsFixture.h"

#include "dbi/DbiConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"

#include <memory>

namespace {

class LayoutStatementCountTest : public LayoutWorkingsTest
{
protected:
    // lBars frames with a fixed glazing between joints on both faces, each through the classes of the
    // layout working types; answers the statements run and the macros made.
    std::pair<long long, size_t> RunJob(long lBars)
    {
        std::vector<std::unique_ptr<CTestBarBuilder>> vctBars;
        for (long l = 0; l < lBars; ++l) {
            auto pBar = std::make_unique<CTestBarBuilder>(8, 1200.0 + l % 100);
            pBar->Field(1, 0, 0, 1);
            pBar->Joint(4, 2, 0.0, 9, 0, 1).Joint(4, 2, 1200.0, 9, 1, 0);
            pBar->Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 1200.0, 9, 1, 0);
            Join(*pBar);
            vctBars.push_back(std::move(pBar));
        }
        const long long llBefore = CDbiConnection::GetStatementCount();
        size_t nMacros = 0;
        for (auto& pBar : vctBars) {
            for (long lType : {102L, 103L, 107L, 109L, 112L}) {
                CPbzWorking working = General(lType);
                CTVector<CTarmexMacro> vctMacros;
                CPbzWorkerTables::GetProduct().FindGeneral(lType)(pBar->Piece(), &working, vctMacros);
                nMacros += vctMacros.size();
            }
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return {CDbiConnection::GetStatementCount() - llBefore, nMacros};
    }
};

} // namespace

TEST_F(LayoutStatementCountTest, ThousandBarsRunAsManyStatementsAsTen)
{
    for (long lWorkID : {102L, 103L, 107L})
        AddRule({.lWorkID = lWorkID, .lUseCaseID = 8});
    for (long lWorkID : {109L, 112L})
        AddRule({.lWorkID = lWorkID, .strName1 = lWorkID == 112 ? L"Dichtungsnut beideseitig" : L"Dummy",
                 .strWert1 = lWorkID == 112 ? L"0" : L"-1"});
    const auto [llTen, nTenMacros] = RunJob(10);
    const auto [llThousand, nThousandMacros] = RunJob(1000);
    EXPECT_GT(llTen, 0);
    EXPECT_EQ(llThousand, llTen);
    EXPECT_GT(nTenMacros, 0u);
    EXPECT_EQ(nThousandMacros, nTenMacros * 100u);
}
