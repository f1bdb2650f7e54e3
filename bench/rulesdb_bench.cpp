// Speed of the lookups a job makes per macro and per working on the cached rule tables: the macro-number
// catalogue (quantity of masses, pair check, description), the rebate profiles by article and opening
// direction, and the cleat parameters by article. Each must cost the same whether the table holds a
// hundred rows or ten thousand.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexRebateProfileData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A fresh rules directory whose three tables hold lRows rows each.
class CBenchRules
{
public:
    explicit CBenchRules(long lRows) : m_folder("rulesdb")
    {
        Fill(L"PBZ", L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                     L"VALUES ('m', ?, ?, ?)",
             lRows, [](long l) { return CDbiParams{l / 3, 1 + l % 5, l % 3}; });
        Fill(L"PBZ", L"INSERT INTO RebateProfileData (Article, OpeningDirection, WeltOuter, Working) "
                     L"VALUES (?, ?, '6.5', 2)",
             lRows, [](long l) { return CDbiParams{L"R-" + ToString(l / 2), ToString(l % 2)}; });
        Fill(L"GeneralWorking", L"INSERT INTO CleatsData (Article, [Parameter], [Value]) VALUES (?, ?, '20')",
             lRows, [](long l) { return CDbiParams{L"C-" + ToString(l / 8), L"P" + ToString(l % 8)}; });
    }
    ~CBenchRules()
    {
        while (CPbzMakroNumbersVelmora::GetReferenceCount() > 0)
            CPbzMakroNumbersVelmora::DeleteObject();
        CTarmexRebateProfileData::DeleteObject();
        CTarmexCleatsData::DeleteObject();
    }

private:
    template <class Values>
    static void Fill(const wchar_t* pszDatabase, const wchar_t* pszInsert, long lRows, Values values)
    {
        CDbiTransaction transaction(pszDatabase);
        CDirectSQL sql;
        sql.Connect(pszDatabase);
        for (long l = 0; l < lRows; ++l)
            sql.Execute(pszInsert, values(l));
        transaction.Commit();
    }

    CBenchRulesFolder m_folder;
};

void BM_MakroNumberLookups(benchmark::State& state)
{
    const long lRows = state.range(0);
    CBenchRules rules(lRows);
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();
    long lMakro = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pMaker->GetQuantityMasses(lMakro));
        benchmark::DoNotOptimize(pMaker->MembersCorrect(lMakro, 1));
        benchmark::DoNotOptimize(pMaker->GetDescription(lMakro, 2));
        lMakro = (lMakro + 7) % (lRows / 3 + 1);
    }
}
BENCHMARK(BM_MakroNumberLookups)->Arg(100)->Arg(10000);

void BM_RebateProfileLookup(benchmark::State& state)
{
    const long lRows = state.range(0);
    CBenchRules rules(lRows);
    CTarmexRebateProfileData* pRebate = CTarmexRebateProfileData::GetObjectW();
    const CString strArticle = L"R-" + ToString(lRows / 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(pRebate->GetWeltOuter(strArticle, 1));
}
BENCHMARK(BM_RebateProfileLookup)->Arg(100)->Arg(10000);

void BM_CleatLookup(benchmark::State& state)
{
    const long lRows = state.range(0);
    CBenchRules rules(lRows);
    CTarmexCleatsData* pCleats = CTarmexCleatsData::GetObjectW();
    const CString strArticle = L"C-" + ToString(lRows / 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(pCleats->GetData(strArticle));
}
BENCHMARK(BM_CleatLookup)->Arg(100)->Arg(10000);

} // namespace
