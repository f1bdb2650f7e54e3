// Speed of the drainage of frame bars. Every bar is a frame of four fields (three mullions on its left
// face); the rule table "GeneralWorking" holds 10,000 rows, one of which is the bars' key. The time per
// field must stay the same from 1,000 to 100,000 bars: the rules are read once per job and found by
// their key, the walk and the layout touch only the bar's own joints.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "workings/general/TarmexDrainage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long s_lRuleRows = 10000;
constexpr long s_lFields = 4;

// A fresh rules directory with macro 310 and 10,000 general rows; row 0 is the frame's cover drainage.
class CDrainageRules : public CBenchCreatorRules
{
public:
    CDrainageRules() : CBenchCreatorRules("drainage")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('m', 310, 3, 2)");
        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        for (long l = 0; l < s_lRuleRows; ++l) {
            const bool bKey = l == 0;
            sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, "
                        L"[System], TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID) "
                        L"VALUES (?, '0', 'Chamber*10/2', '50', 310, 'FEBL', 'Dummy', 'AUL', ?, 2, ?, 8, '0', '-1', ?)",
                        CDbiParams{l, bKey ? 12L : 13 + l % 40, bKey ? 1L : 1 + l % 6, bKey ? 101L : 101 + l % 17});
        }
        transaction.Commit();
        // The creator takes its machine type from the settings row above: made once that is written.
        MakeCreator();
    }
};

// lBars frame bars of four fields each: mitres at both ends, three mullions on side 4.
class CFrameBars
{
public:
    CFrameBars(long lBars, CPbzCreator* pCreator)
    {
        for (long i = 0; i < s_lFields; ++i)
            m_vctFields.push_back(std::make_unique<CPbzField>(i + 1));
        m_pFrame = MakeProfile(8);
        m_pMullion = MakeProfile(9);
        for (long l = 0; l < lBars; ++l) {
            auto pBar = MakeProfile(8);
            pBar->SetID(l + 1);
            pBar->SetLength(4000.0 + l % 500);
            pBar->SetCreator(pCreator);
            Join(*pBar, PBZ::eSideStart, 0.0, m_pFrame.get(), nullptr, m_vctFields[0].get());
            for (long i = 1; i < s_lFields; ++i)
                Join(*pBar, PBZ::eSideLeft, 1000.0 * i, m_pMullion.get(), m_vctFields[i - 1].get(), m_vctFields[i].get());
            Join(*pBar, PBZ::eSideEnd, pBar->GetLength(), m_pFrame.get(), nullptr, nullptr);
            m_vctBars.push_back(std::move(pBar));
        }
    }
    const std::vector<std::unique_ptr<CPbzWorkPiece>>& Bars() const { return m_vctBars; }

private:
    static std::unique_ptr<CPbzWorkPiece> MakeProfile(long lUseCase)
    {
        auto p = std::make_unique<CPbzWorkPiece>();
        p->SetArticleNo(L"470010");
        p->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        p->SetSystemIDs(12, 12, 12);
        p->SetChamber(24.0);
        p->SetProfileType(1);
        p->SetLength(1000.0);
        return p;
    }
    void Join(CPbzWorkPiece& bar, PBZ::EProfileSide eSide, double dPosition, CPbzProfile* pJoined,
              CPbzField* pBefore, CPbzField* pAfter)
    {
        auto pConnection = std::make_unique<CPbzConnection>(static_cast<long>(m_vctConnections.size()) + 1);
        pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(eSide == PBZ::eSideLeft ? 1 : 2));
        pConnection->SetPosition(dPosition);
        pConnection->SetAngle(std::numbers::pi / 2.0);
        pConnection->SetConnectedProfile(pJoined);
        pConnection->SetFieldBefore(pBefore);
        pConnection->SetFieldAfter(pAfter);
        bar.EnsureConnectionSide(eSide).AddConnection(pConnection.get());
        m_vctConnections.push_back(std::move(pConnection));
    }

    std::vector<std::unique_ptr<CPbzField>> m_vctFields;
    std::unique_ptr<CPbzWorkPiece> m_pFrame;
    std::unique_ptr<CPbzWorkPiece> m_pMullion;
    std::vector<std::unique_ptr<CPbzConnection>> m_vctConnections;
    std::vector<std::unique_ptr<CPbzWorkPiece>> m_vctBars;
};

void BM_DrainageOfFrameBars(benchmark::State& state)
{
    CDrainageRules rules;
    const CFrameBars bars(state.range(0), &rules.Creator());
    CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
    CEavAttrList info;
    info.AddLong(L"DrainageType", 1);
    working.SetWorkingInfo(info);
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = 0;
        for (const auto& pBar : bars.Bars()) {
            CTarmexDrainage drainage(pBar.get());
            nMacros += drainage.Go(&working).size();
        }
        benchmark::DoNotOptimize(nMacros);
    }
    // Three slots per field: start, middle and end.
    if (nMacros != static_cast<size_t>(state.range(0) * s_lFields * 3))
        state.SkipWithError("wrong number of macros");
    state.SetItemsProcessed(state.iterations() * state.range(0) * s_lFields);
    state.SetLabel("items: fields");
}
BENCHMARK(BM_DrainageOfFrameBars)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
