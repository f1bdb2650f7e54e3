// Speed of the rule-row search of a fitting working and of saving edited rule rows. Work type 2 holds
// lRows rules in both the delivered and the user's rules, ten rows per article, half of the articles
// with rows that pass the key (hits) and half with rows that never do (misses).
// - A hit is answered from the cache after its first search: flat in the table's size.
// - A miss reads the user's and the delivered rows of its article again on every search: an indexed
//   read of ten rows each, nearly flat in the table's size.
// - 2,000 and 20,000 searches over 200 keys cost the same per search.
// - Saving 100 changed, 100 deleted and 100 new rows walks the table once: linear in its rows.

#include "BenchRulesFolder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzModelOfFittingType.h"
#include "fittings/PbzWorkArticleDataCache.h"

#include <benchmark/benchmark.h>

namespace {

constexpr long s_lRowsPerArticle = 10;
constexpr long s_lKeys = 200;

// The article of row l; articles of an even number hit, of an odd number miss.
CString Article(long lArticle) { return L"F-" + ToString(lArticle); }

// A fresh rules directory whose work type 2 holds lRows rules in "PBZ" and in "PBZUser2", selected by
// system (30384) and opening direction (30388); macro 500 has three measures.
class CBenchRules
{
public:
    explicit CBenchRules(long lRows) : m_folder("fittingsearch")
    {
        {
            CDbiTransaction transaction(L"PBZ");
            CDirectSQL sql;
            sql.Connect(L"PBZ");
            sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                        L"VALUES ('Bohrung', 500, 3, 1)");
            sql.Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 2), (30388, 2)");
            sql.Execute(L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 1), (30388, 2)");
            transaction.Commit();
        }
        for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
            CDbiTransaction transaction(pszDatabase);
            CDirectSQL sql;
            sql.Connect(pszDatabase);
            for (long l = 0; l < lRows; ++l) {
                const long lArticle = l / s_lRowsPerArticle;
                sql.Execute(L"INSERT INTO WorkType2 (Article, [System], OpeningDirection, Macro, TableNumber, "
                            L"ReferencPoint, Mass1, Mass2, Mass3) VALUES (?, 30, ?, 500, 1, 'ALO', 'A', 'B', 'C')",
                            CDbiParams{Article(lArticle), lArticle % 2 == 0 ? 30404L : 1L});
            }
            transaction.Commit();
        }
    }
    ~CBenchRules()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CPbzFitting::DeleteObject();
        CPbzModelOfFittingType::DeleteObject();
    }

private:
    CBenchRulesFolder m_folder;
};

CPbzWorkArticleData Key(long lArticle)
{
    CPbzWorkArticleData key;
    key.SetArticle(Article(lArticle));
    key.SetWorkTypeID(2);
    key.SetSystem(30);
    key.SetOpeningDirection(2);
    return key;
}

// One search per iteration of a hit (range 0 = 0) or a miss (1) over 100 keys, in tables of range 1 rows
// (at least 2,000, so that all 200 keys have rows).
void BM_Search(benchmark::State& state)
{
    const long lMiss = state.range(0);
    CBenchRules rules(state.range(1));
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    long l = 0;
    for (auto _ : state) {
        CPbzWorkArticleData key = Key(2 * l + lMiss);
        benchmark::DoNotOptimize(pFitting->GetWorking(key, nullptr));
        l = (l + 1) % (s_lKeys / 2);
    }
}
BENCHMARK(BM_Search)->ArgsProduct({{0, 1}, {2000, 10000}})->Unit(benchmark::kMicrosecond);

// range 0 searches over 200 keys (half hits, half misses) in a table of 10,000 rows, from an empty cache.
void BM_Searches(benchmark::State& state)
{
    const long lSearches = state.range(0);
    CBenchRules rules(10000);
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    for (auto _ : state) {
        state.PauseTiming();
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        pFitting = CTarmexDBHandling::GetObjectDoorFittings();
        state.ResumeTiming();
        for (long l = 0; l < lSearches; ++l) {
            CPbzWorkArticleData key = Key(l % s_lKeys);
            benchmark::DoNotOptimize(pFitting->GetWorking(key, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * lSearches);
}
BENCHMARK(BM_Searches)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// SaveAll of 100 changed, 100 deleted and 100 new rows in a table of range 0 rows (its size stays).
void BM_SaveAll(benchmark::State& state)
{
    const long lRows = state.range(0);
    CBenchRules rules(lRows);
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    CTVector<CPbzWorkArticleData> vct = pFitting->GetWorkArticleDataFromWorkType(2, 0);
    long lRound = 0;
    for (auto _ : state) {
        const size_t nStep = vct.size() / 200;
        for (size_t i = 0; i < 200; ++i) {
            CPbzWorkArticleData& record = vct[i * nStep];
            if (i % 2 == 0) {
                record.SetMacro(500 + lRound % 2);
                record.SetState(CPbzWorkArticleData::eModified);
            } else {
                record.SetState(CPbzWorkArticleData::eDeleted);
            }
        }
        for (long l = 0; l < 100; ++l) {
            CPbzWorkArticleData added = Key(lRows + lRound * 100 + l);
            added.SetState(CPbzWorkArticleData::eNew);
            vct.push_back(added);
        }
        pFitting->SaveAll(vct, 2);
        ++lRound;
    }
    state.SetItemsProcessed(state.iterations() * lRows);
}
BENCHMARK(BM_SaveAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
