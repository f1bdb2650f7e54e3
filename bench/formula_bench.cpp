// The cost of evaluating rule formulas: a job evaluates the same few hundred formula texts for every bar,
// so what counts is one evaluation of a formula that is already in the cache.

#include "eav/CalcFormula.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CEavAttrList MakeMeasures()
{
    CEavAttrList measures;
    const wchar_t* const pszNames[] = {L"Depth", L"OutReinforce", L"Chamber", L"Length", L"VentSize", L"X",
                                       L"XOffset", L"StayZ", L"RebateChamber", L"Typ1"};
    double d = 10.0;
    for (const wchar_t* pszName : pszNames)
        measures.AddDouble(pszName, d += 7.25);
    return measures;
}

void BM_CachedSimpleFormula(benchmark::State& state)
{
    const CEavCalcFormula formula(MakeMeasures());
    const CString strFormula(L"(Depth - OutReinforce) * 10");
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.CalculateDoubleResult(strFormula));
}
BENCHMARK(BM_CachedSimpleFormula);

void BM_CachedRuleRowFormula(benchmark::State& state)
{
    const CEavCalcFormula formula(MakeMeasures());
    const CString strFormula(L"round((Length - 2 * XOffset) / 2 + max(Chamber, RebateChamber) * cos(45)) * 10");
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.CalculateDoubleResult(strFormula));
}
BENCHMARK(BM_CachedRuleRowFormula);

// What a cache miss costs: a new text every time (the cache is emptied now and then so that it stays
// at the size a job would have).
void BM_UncachedRuleRowFormula(benchmark::State& state)
{
    const CEavCalcFormula formula(MakeMeasures());
    long lCounter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const CString strFormula(
            (L"round((Length - 2 * XOffset) / 2 + max(Chamber, RebateChamber) * cos(45)) * 10 + " +
             std::to_wstring(++lCounter)).c_str());
        if (lCounter % 10000 == 0)
            CEavCalcFormula::ClearCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(formula.CalculateDoubleResult(strFormula));
    }
}
BENCHMARK(BM_UncachedRuleRowFormula);

// Parsing a formula of many measure names: the cost per name stays flat from 100 to 10,000 names (each
// name finds its slot through a map, not by comparing it with every name before it).
void BM_ParseManyNames(benchmark::State& state)
{
    CEavAttrList measures;
    std::wstring strFormula;
    for (long l = 0; l < state.range(0); ++l) {
        const std::wstring strName = L"Mass" + std::to_wstring(l);
        measures.AddDouble(strName.c_str(), 1.0);
        strFormula += (l ? L"+" : L"") + strName;
    }
    const CEavCalcFormula formula(measures);
    const CString strText(strFormula.c_str());
    for (auto _ : state) {
        CEavCalcFormula::ClearCache();
        benchmark::DoNotOptimize(formula.CalculateDoubleResult(strText));
    }
    state.counters["ns_per_name"] = benchmark::Counter(static_cast<double>(state.range(0)) / 1e9,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseManyNames)->RangeMultiplier(10)->Range(100, 10000);

} // namespace
