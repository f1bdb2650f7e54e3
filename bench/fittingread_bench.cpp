// Speed of the door-fitting rule reads and of the work-article cache. An article read (one article's
// rows, through the Article index) must stay nearly flat from 1,000 to 10,000 rows in the table; a
// whole read grows linearly with the rows; a cache lookup costs the same with 100 or 10,000 cached rows.
// Work types 2 (a single table), 1 (joined, the whole filter on A) and 4 (joined, article to A and
// system to B).

#include "BenchRulesFolder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzModelOfFittingType.h"
#include "fittings/PbzWorkArticleDataCache.h"

#include <benchmark/benchmark.h>


namespace {

// The article of row l: ten rows per article.
CString Article(long l) { return L"F-" + ToString(l / 10); }

// A fresh rules directory whose work types 1, 2 and 4 hold lRows rules each (a joined type one B row
// per A row).
class CBenchRules
{
public:
    explicit CBenchRules(long lRows) : m_folder("fittingread")
    {
        CDbiTransaction transaction(L"PBZ");
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        for (long l = 0; l < lRows; ++l) {
            sql.Execute(L"INSERT INTO WorkType2 (Article, [System], Macro) VALUES (?, ?, ?)",
                        CDbiParams{Article(l), l % 3, l});
            sql.Execute(L"INSERT INTO WorkType1A (Article, [System], WorkNumber) VALUES (?, ?, ?)",
                        CDbiParams{Article(l), l % 3, l});
            sql.Execute(L"INSERT INTO WorkType1B (Macro, WorkNumber) VALUES (?, ?)", CDbiParams{l, l});
            sql.Execute(L"INSERT INTO WorkType4A (Article, WorkNumber) VALUES (?, ?)", CDbiParams{Article(l), l});
            sql.Execute(L"INSERT INTO WorkType4B (Macro, [System], WorkNumber) VALUES (?, ?, ?)",
                        CDbiParams{l, l % 3, l});
        }
        transaction.Commit();
    }
    ~CBenchRules()
    {
        CPbzFitting::DeleteObject();
        CPbzModelOfFittingType::DeleteObject();
    }

private:
    CBenchRulesFolder m_folder;
};

void BM_ArticleRead(benchmark::State& state)
{
    const long lWorkType = state.range(0);
    const long lRows = state.range(1);
    CBenchRules rules(lRows);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    long l = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pFitting->GetWorkArticleDataFromArticle(Article(l), lWorkType));
        l = (l + 137) % lRows;
    }
}
BENCHMARK(BM_ArticleRead)->ArgsProduct({{2, 1, 4}, {1000, 10000}})->Unit(benchmark::kMicrosecond);

void BM_WholeRead(benchmark::State& state)
{
    const long lWorkType = state.range(0);
    const long lRows = state.range(1);
    CBenchRules rules(lRows);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    for (auto _ : state)
        benchmark::DoNotOptimize(pFitting->GetWorkArticleDataFromWorkType(lWorkType, 0));
    state.SetItemsProcessed(state.iterations() * lRows);
}
BENCHMARK(BM_WholeRead)->ArgsProduct({{2, 1, 4}, {1000, 10000}})->Unit(benchmark::kMillisecond);

void BM_CacheLookup(benchmark::State& state)
{
    const long lRows = state.range(0);
    CPbzWorkArticleDataCache::DeleteObject();
    CPbzWorkArticleDataCache* pCache = CPbzWorkArticleDataCache::GetObjectW();
    for (long l = 0; l < lRows; ++l) {
        CPbzWorkArticleData row;
        row.SetArticle(Article(l));
        row.SetWorkTypeID(2);
        row.SetInstallationType(l % 10);
        row.SetMacro(l);
        pCache->AddData(&row);
    }
    CPbzWorkArticleData key;
    key.SetWorkTypeID(2);
    long l = 0;
    for (auto _ : state) {
        key.SetArticle(Article(l));
        benchmark::DoNotOptimize(pCache->GetData(&key));
        l = (l + 137) % lRows;
    }
    CPbzWorkArticleDataCache::DeleteObject();
}
BENCHMARK(BM_CacheLookup)->Arg(100)->Arg(10000);

} // namespace
