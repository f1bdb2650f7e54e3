// The drainage and the pressure compensation read their rules once per job: 1,000 frame bars run
// exactly as many database statements as 10.

#include "GeneralWorkingsFixture.h"

#include "dbi/DbiConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/general/TarmexDrainage.h"
#include "workings/general/TarmexPressureCompensation.h"

#include <memory>

namespace {

class DrainageStatementCountTest : public GeneralWorkingsTest
{
protected:
    // lBars frame bars of two fields (the second a fixed glazing, notched) and one pressure-compensation
    // pair, as one job; answers the statements run and the macros made.
    std::pair<long long, size_t> RunJob(long lBars)
    {
        std::vector<std::unique_ptr<CTestBarBuilder>> vctBars;
        for (long l = 0; l < lBars; ++l) {
            auto pBar = std::make_unique<CTestBarBuilder>(8, 1230.0 + l % 100);
            pBar->Field(1, 300, 21).Field(2, 0);
            pBar->Joint(1, 2, 0.0, 8).Joint(4, 1, 615.0, 9, 1, 2).Joint(2, 2, 1230.0, 8);
            pBar->Joint(6, 101, 57.5, 27).Joint(6, 101, 557.5, 27);
            pBar->Piece()->SetFabricationDataNo(1);
            Join(*pBar);
            vctBars.push_back(std::move(pBar));
        }
        CPbzWorking drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
        CEavAttrList info;
        info.AddLong(L"DrainageType", 1);
        drainage.SetWorkingInfo(info);
        CPbzWorking pressure(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(108), PBZ::eSideRight);
        const long long llBefore = CDbiConnection::GetStatementCount();
        size_t nMacros = 0;
        for (auto& pBar : vctBars) {
            nMacros += CTarmexDrainage(pBar->Piece()).Go(&drainage).size();
            nMacros += CTarmexPressureCompensation(pBar->Piece()).Go(&pressure).size();
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return {CDbiConnection::GetStatementCount() - llBefore, nMacros};
    }
};

} // namespace

TEST_F(DrainageStatementCountTest, ThousandBarsRunAsManyStatementsAsTen)
{
    AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AUL");
    AddRule(106, 0, 8, 12, L"Dummy", L"-1", 857, L"AOL");
    AddRule(108, 0, 8, 12, L"OpeningCode", L"1", 405, L"AOR", {L"0", L"1", L"2"});
    const auto [llTen, nTenMacros] = RunJob(10);
    const auto [llThousand, nThousandMacros] = RunJob(1000);
    EXPECT_GT(llTen, 0);
    EXPECT_EQ(llThousand, llTen);
    // Per bar: two drainage slots per field, two notches under the fixed glazing, one pressure slot.
    EXPECT_EQ(nTenMacros, 10u * 7u);
    EXPECT_EQ(nThousandMacros, 1000u * 7u);
}
