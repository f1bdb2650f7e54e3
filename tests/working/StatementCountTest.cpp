// A job reads its rules once: the dispatcher over 1,000 bars runs exactly as many database statements
// as over 10 bars.

#include "WorkingTestSupport.h"
#include "dbi/DbiConnection.h"
#include "job/TarmexPartData.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexGeneralWorking.h"
#include "working/TarmexJointWorking.h"

namespace {

// Rule-table workings as the working areas build them: a key from the bar, measures for the formulas.
class CRuleGeneral : public CTarmexGeneralWorking
{
public:
    using CTarmexGeneralWorking::CTarmexGeneralWorking;
    bool SetWorkingConditions() override
    {
        SetType(GetWorkPiece()->GetID() % 2);
        return true;
    }
    void SetFormulaMeasure() override
    {
        CEavAttrList measures;
        measures.AddDouble(L"L", GetWorkPiece()->GetLength());
        m_Formula.SetMeasureList(measures);
    }
};

class CRuleJoint : public CTarmexJointWorking
{
public:
    using CTarmexJointWorking::CTarmexJointWorking;
    bool SetWorkingConditions() override
    {
        SetJointingType(CElmJointingType::eGehrung);
        return true;
    }
};

using T = CPbzWorkerTables;
const CPbzWorkerTables s_ruleTables({{101, &T::Returned<CRuleGeneral>}, {102, &T::Returned<CRuleGeneral>}},
                                    {{200, &T::Returned<CRuleJoint>}});

class StatementCountTest : public CWorkingTest
{
protected:
    // Runs the dispatcher over lBars bars with four workings each, as one job (the hub's clean-up at the
    // end), and answers the statements it ran and the macros it made.
    std::pair<long long, size_t> RunJob(long lBars)
    {
        std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars;
        for (long l = 0; l < lBars; ++l) {
            auto pBar = std::make_unique<CPbzWorkPiece>();
            pBar->SetID(l + 1);
            pBar->SetLength(1000.0 + l);
            pBar->SetCreator(&m_creator);
            for (long lType : {101L, 102L, 200L, 101L}) {
                pBar->AddWorking(std::make_unique<CPbzWorking>(lType == 200 ? PBZ::eSortJoint : PBZ::eSortGeneral,
                                                               static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft));
            }
            vctBars.push_back(std::move(pBar));
        }
        const long long llBefore = CDbiConnection::GetStatementCount();
        size_t nMacros = 0;
        for (auto& pBar : vctBars) {
            CTarmexPartData part;
            part.SetWorkPiece(pBar.get());
            CPbzWorker(pBar.get()).Go(part);
            nMacros += part.GetMacros().size();
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return {CDbiConnection::GetStatementCount() - llBefore, nMacros};
    }
};

} // namespace

TEST_F(StatementCountTest, ThousandBarsRunAsManyStatementsAsTen)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"L", L"2", L"3"}, 0, 0),
                                           GeneralRule(2, 101, 310, {L"L/2", L"2", L"3"}, 0, 1),
                                           GeneralRule(3, 102, 320, {L"1"}, 0, 1)});
    AddRuleRows<CTarmexJointWorkingSet>({JointRule(1, 200, 2, 310, {L"1", L"2", L"3"}),
                                         JointRule(2, 200, 2, 310, {L"4", L"5", L"6"})});
    CPbzWorkerTablesScope tables(s_ruleTables);
    const auto [llTen, nTenMacros] = RunJob(10);
    const auto [llThousand, nThousandMacros] = RunJob(1000);
    EXPECT_GT(llTen, 0);
    EXPECT_EQ(llThousand, llTen);
    // Per bar: two general workings of type 101 with one row each, type 102 on odd bars, two joint rows.
    EXPECT_EQ(nTenMacros, 10u * 4u + 5u);
    EXPECT_EQ(nThousandMacros, 1000u * 4u + 500u);
}
