// Running the dispatcher over a benchmark's bars, as a job does for each part: the loop every
// dispatching benchmark times. A header, not a source: every *_bench.cpp is an executable of its own.

#pragma once

#include "job/TarmexPartData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/PbzWorker.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

// Marks every working of the bars not executed, so that the dispatcher works them again; bars is any
// range of bar pointers (plain or owning).
template <class Bars>
void BenchResetExecuted(const Bars& bars)
{
    for (const auto& pBar : bars) {
        for (CPbzWorking* pWorking : std::to_address(pBar)->GetWorkingCollection())
            pWorking->SetExecuted(false);
    }
}

// Runs the dispatcher once over each bar, each into a part of its own; answers the macros made.
template <class Bars>
size_t BenchRunDispatcher(const Bars& bars)
{
    size_t nMacros = 0;
    for (const auto& pBar : bars) {
        CPbzWorkPiece* pPiece = std::to_address(pBar);
        CTarmexPartData part;
        part.SetWorkPiece(pPiece);
        CPbzWorker(pPiece).Go(part);
        nMacros += part.GetMacros().size();
    }
    return nMacros;
}

// The timed loop of a dispatching benchmark: before each run, untimed, reset() makes the bars ready
// again; then the dispatcher runs over them. Answers the macros of the last run.
template <class Bars, class Reset>
size_t BenchTimeDispatcher(benchmark::State& state, const Bars& bars, Reset reset)
{
    size_t nMacros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        nMacros = BenchRunDispatcher(bars);
        benchmark::DoNotOptimize(nMacros);
    }
    return nMacros;
}

// The same, each run on bars whose workings are all marked not executed.
template <class Bars>
size_t BenchTimeDispatcher(benchmark::State& state, const Bars& bars)
{
    return BenchTimeDispatcher(state, bars, [&bars] { BenchResetExecuted(bars); });
}
