// Speed of the rule evaluation and the dispatcher. One general working's Go must cost the same whether
// its rule table holds a hundred rows or ten thousand (the rows of a working type are held in memory and
// found by one hash probe: no scan, no SQL), and grow linearly with the rows it matches; the dispatcher's
// cost per bar must stay the same from 1,000 to 10,000 bars.

#include "BenchDispatch.h"
#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexGeneralWorking.h"
#include "working/TarmexJointWorking.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A fresh rules directory: macro 310 with three measures, lRows general rows of which lMatching have
// working type 101 and Type 1 (the key the bench asks for), the others spread over other types and
// working types, and two joint rows of working type 200.
class CBenchRules : public CBenchCreatorRules
{
public:
    CBenchRules(long lRows, long lMatching) : CBenchCreatorRules("working")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('m', 310, 3, 2)");
        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        for (long l = 0; l < lRows; ++l) {
            const bool bMatching = l < lMatching;
            sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, "
                        L"[System], TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID) "
                        L"VALUES (?, 'L/2 + 10', 'L/4', '5', 310, 'Dummy', 'Dummy', 'AUL', 0, 2, ?, 0, '-1', '-1', ?)",
                        CDbiParams{l, bMatching ? 1L : 2 + l % 50, bMatching ? 101L : 101 + l % 17});
        }
        for (long l = 0; l < 2; ++l) {
            sql.Execute(L"INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, "
                        L"Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) "
                        L"VALUES (?, 2, '20', '30', '8', 310, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL', 1, '-1', "
                        L"'-1', '-1', '-1', 200)",
                        CDbiParams{l});
        }
        transaction.Commit();
        // The creator takes its machine type from the settings row above: made once that is written.
        MakeCreator();
    }
};

// A drainage-like general working: Type 1 on every bar, the bar's length as formula measure "L".
class CBenchGeneral : public CTarmexGeneralWorking
{
public:
    using CTarmexGeneralWorking::CTarmexGeneralWorking;
    bool SetWorkingConditions() override
    {
        SetType(1);
        return true;
    }
    void SetFormulaMeasure() override
    {
        CEavAttrList measures;
        measures.AddDouble(L"L", GetWorkPiece()->GetLength() * 10.0);
        m_Formula.SetMeasureList(measures);
    }
};

class CBenchJoint : public CTarmexJointWorking
{
public:
    using CTarmexJointWorking::CTarmexJointWorking;
    bool SetWorkingConditions() override
    {
        SetJointingType(CElmJointingType::eGehrung);
        return true;
    }
};

void BM_GeneralWorkingGo(benchmark::State& state)
{
    CBenchRules rules(state.range(0), state.range(1));
    CPbzWorkPiece piece;
    piece.SetLength(1200.0);
    piece.SetCreator(&rules.Creator());
    CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideBottom);
    size_t nMacros = 0;
    for (auto _ : state) {
        CBenchGeneral general(&piece);
        nMacros = general.Go(&working).size();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros != static_cast<size_t>(state.range(1)))
        state.SkipWithError("wrong number of macros");
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
// Rows in the table, rows matching.
BENCHMARK(BM_GeneralWorkingGo)->Args({100, 10})->Args({10000, 10})->Args({10000, 100})->Args({10000, 1000});

void BM_Dispatcher(benchmark::State& state)
{
    using T = CPbzWorkerTables;
    static const CPbzWorkerTables s_tables({{101, &T::Returned<CBenchGeneral>}, {102, &T::Returned<CBenchGeneral>}},
                                           {{200, &T::Returned<CBenchJoint>}});
    CPbzWorkerTablesScope tables(s_tables);
    const long lBars = state.range(0);
    CBenchRules rules(1000, 2);
    std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars;
    for (long l = 0; l < lBars; ++l) {
        auto pBar = std::make_unique<CPbzWorkPiece>();
        pBar->SetID(l + 1);
        pBar->SetLength(800.0 + l % 1000);
        pBar->SetCreator(&rules.Creator());
        for (long lType : {101L, 102L, 200L, 101L, 200L})
            pBar->AddWorking(std::make_unique<CPbzWorking>(lType == 200 ? PBZ::eSortJoint : PBZ::eSortGeneral,
                                                           static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft));
        vctBars.push_back(std::move(pBar));
    }
    BenchTimeDispatcher(state, vctBars);
    state.SetItemsProcessed(state.iterations() * lBars);
}
BENCHMARK(BM_Dispatcher)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
