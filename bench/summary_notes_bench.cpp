// Speed of the job summary's notes. A note is found by one hash probe whatever the job noted before, so a
// job whose every bar notes another missing number (a fabricationData entry the host data lack) costs the
// same per bar at 40,000 bars as at 2,500, and its summary's lines stay a few; a job whose bars all meet
// one note costs less still. Reported per bar: the noting while the bars are machined, then the lines.

#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr const wchar_t* s_pszMissing = L"the host data's fabricationData have no entry of number {0}, the bar's "
                                        L"fabricationDataNo, so {s}";
constexpr const wchar_t* s_pszSo = L"the drainage lays its slots out by no parameters";

std::vector<std::unique_ptr<CPbzWorkPiece>> Bars(long lBars)
{
    std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars;
    vctBars.reserve(static_cast<size_t>(lBars));
    for (long lID = 1; lID <= lBars; ++lID) {
        vctBars.push_back(std::make_unique<CPbzWorkPiece>());
        vctBars.back()->SetID(lID);
        vctBars.back()->SetProfileName(L"Blendrahmen unten");
    }
    return vctBars;
}

// Each bar notes a number of its own (bDistinct) or all the same number, twice (two workings read it),
// and is reported kept; then the summary's lines are made once.
void Run(benchmark::State& state, bool bDistinct)
{
    const long lBars = state.range(0);
    const std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars = Bars(lBars);
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    size_t nLines = 0;
    for (auto _ : state) {
        summary.Reinitialize();
        for (const auto& pBar : vctBars) {
            const long lNumber = bDistinct ? 1000 + pBar->GetID() : 1000;
            for (int iWorking = 0; iWorking < 2; ++iWorking)
                summary.Note(*pBar, s_pszMissing, {lNumber}, {}, 4, s_pszSo);
            summary.BarMachined(*pBar, false);
        }
        nLines = summary.GetLines().size();
        benchmark::DoNotOptimize(nLines);
    }
    summary.Reinitialize();
    state.counters["lines"] = static_cast<double>(nLines);
    // Bars per second: its inverse is the cost of a bar.
    state.SetItemsProcessed(state.iterations() * lBars);
}

void BM_NoteOfItsOwnPerBar(benchmark::State& state) { Run(state, true); }
void BM_OneNoteOnEveryBar(benchmark::State& state) { Run(state, false); }

} // namespace

BENCHMARK(BM_NoteOfItsOwnPerBar)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneNoteOnEveryBar)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
