// Speed of the work-article conversions, which the readers of the door-fitting rules run once per row:
// Clear plus SetData from a row, and GetData into a row, for the widest single table (work type 100)
// and a joined one with value conversions (work type 6). The time per row must stay flat from 1,000 to
// 100,000 rows: each conversion is one pass over the column map resolved on first use, without a
// lookup by column name per call.

#include "fittings/PbzWorkArticleData.h"
#include "worktypes/WorkType100Data.h"
#include "worktypes/WorkType6Data.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// lRows rows with texts and numbers of their own, as a reader meets them.
template <class TRecord>
std::vector<TRecord> Rows(long lRows)
{
    std::vector<TRecord> vct(static_cast<size_t>(lRows));
    const auto& columns = TRecord::GetColumns().GetColumns();
    for (long i = 0; i < lRows; ++i) {
        for (size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].GetType() == EDbiColumnType::eText)
                columns[k].SetValue(vct[static_cast<size_t>(i)],
                                    CDbiValue(CString((L"A" + std::to_wstring(i) + L"-" + std::to_wstring(k)).c_str())));
            else
                columns[k].SetValue(vct[static_cast<size_t>(i)], CDbiValue(static_cast<long>(i % 97 + k)));
        }
    }
    return vct;
}

template <class TRecord>
void BM_ClearAndSetData(benchmark::State& state)
{
    const std::vector<TRecord> vctRows = Rows<TRecord>(state.range(0));
    CPbzWorkArticleData article;
    for (auto _ : state) {
        for (const TRecord& row : vctRows) {
            article.Clear();
            article.SetData(row);
            benchmark::DoNotOptimize(article);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class TRecord>
void BM_GetData(benchmark::State& state)
{
    const std::vector<TRecord> vctRows = Rows<TRecord>(state.range(0));
    std::vector<CPbzWorkArticleData> vctArticles(vctRows.size());
    for (size_t i = 0; i < vctRows.size(); ++i)
        vctArticles[i].SetData(vctRows[i]);
    TRecord row;
    for (auto _ : state) {
        for (const CPbzWorkArticleData& article : vctArticles) {
            article.GetData(row);
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_TEMPLATE(BM_ClearAndSetData, CPbzWorkType100Data)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK_TEMPLATE(BM_ClearAndSetData, CPbzWorkType6Data)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK_TEMPLATE(BM_GetData, CPbzWorkType100Data)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK_TEMPLATE(BM_GetData, CPbzWorkType6Data)->RangeMultiplier(10)->Range(1000, 100000);
