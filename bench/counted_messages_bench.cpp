// Cost of counting a job's repeated messages (the command host's CCountedJobMessages) on an order of
// 100,000 bars named by letters ("Blendrahmen unten Pos. AB"), with one faulty rule row met at every
// frame corner: eight messages a bar, each naming the bar and the bar it joins, its article and measure.
//
// - BM_CountedMessages passes every message through the counting, which shows three and counts the rest.
// - BM_MessagesMadeOnly makes the same texts and hands them to an interface that drops them: what the
//   workings spend on the messages whether they are counted or not.
//
// "per_bar" (microseconds) of the two differs by the counting's cost; set beside the per_bar of a job
// (large_job_bench, tens of microseconds a bar), it should be a small share, and flat from 10,000 to
// 100,000 bars (nothing is kept per bar). "kinds" stays 1 and "shown" 3 whatever the bars are named.
//
//     cd build-rel && bench/counted_messages_bench --benchmark_counters_tabular=true

#include "CountedJobMessages.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drops what it is shown; counts it.
class CDroppedMessages : public IUserInterface
{
public:
    void ShowMessage(const CString&, unsigned) override { ++m_nShown; }
    int Ask(const CString&, unsigned) override { return IDNO; }
    bool EnterValue(const CString&, CString&) override { return false; }
    void ShowProgress(const CString&, const CString&, long, long, long) override {}
    void EndProgress() override {}
    size_t m_nShown = 0;
};

std::string Letters(size_t nNumber)
{
    std::string str;
    for (++nNumber; nNumber > 0; nNumber = (nNumber - 1) / 26)
        str.insert(str.begin(), static_cast<char>('A' + (nNumber - 1) % 26));
    return str;
}

// The bars of the order: four frame bars a window, each position named by letters, each joined at its
// start and end to the window's bars before and after it (the joints in vctJoints).
std::vector<std::unique_ptr<CPbzWorkPiece>> MakeBars(size_t nBars, std::vector<std::unique_ptr<CPbzConnection>>& vctJoints)
{
    static const char* const s_apszNames[] = {"Blendrahmen unten", "Blendrahmen rechts", "Blendrahmen oben", "Blendrahmen links"};
    std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars;
    vctBars.reserve(nBars);
    for (size_t i = 0; i < nBars; ++i) {
        auto pBar = std::make_unique<CPbzWorkPiece>();
        pBar->SetID(static_cast<long>(i + 1));
        pBar->SetProfileName(CString::FromUtf8(std::string(s_apszNames[i % 4]) + " Pos. " + Letters(i / 4)));
        pBar->SetArticleNo(i % 5 == 0 ? L"470030" : L"470010");
        vctBars.push_back(std::move(pBar));
    }
    for (size_t i = 0; i < nBars; ++i) {
        const size_t nWindow = i / 4 * 4;
        const size_t anJoined[] = {nWindow + (i + 3) % 4, nWindow + (i + 1) % 4};
        const PBZ::EProfileSide aeSides[] = {PBZ::eSideStart, PBZ::eSideEnd};
        for (size_t nEnd = 0; nEnd < 2; ++nEnd) {
            if (anJoined[nEnd] >= nBars)
                continue;
            auto pJoint = std::make_unique<CPbzConnection>(static_cast<long>(vctJoints.size() + 1));
            pJoint->SetConnectedProfile(vctBars[anJoined[nEnd]].get());
            vctBars[i]->EnsureConnectionSide(aeSides[nEnd]).AddConnection(pJoint.get());
            vctJoints.push_back(std::move(pJoint));
        }
    }
    return vctBars;
}

// The message a frame corner tells: the bar, the working, the joined bar and its article, the measure.
CString CornerMessage(const CPbzWorkPiece& bar, const CPbzWorkPiece& joined, int iCorner)
{
    return CEavException::FormatText(L"Profil %s, Bearbeitung Nagelloch, %s( %s ): das Maß %.1f mm ist ungültig. Die weiteren "
                                     L"Regeln für das Profil %s werden nicht ausgewertet.",
                                     bar.GetProfileName(), joined.GetProfileName(), joined.GetArticle(), -1.0 - iCorner,
                                     bar.GetProfileName());
}

void RunMessages(benchmark::State& state, bool bCounted)
{
    const size_t nBars = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<CPbzConnection>> vctJoints;
    const std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars = MakeBars(nBars, vctJoints);
    size_t nShown = 0;
    size_t nKinds = 0;
    double dSeconds = 0.0;
    for (auto _ : state) {
        CDroppedMessages dropped;
        size_t nWalked = 0;
        CCountedJobMessages counted(dropped, [&](size_t& nIndex) {
            nIndex = nWalked;
            return vctBars[nWalked].get();
        });
        IUserInterface& shown = bCounted ? static_cast<IUserInterface&>(counted) : dropped;
        const auto start = std::chrono::steady_clock::now();
        for (nWalked = 0; nWalked < nBars; ++nWalked) {
            const CPbzWorkPiece& bar = *vctBars[nWalked];
            const size_t nWindow = nWalked / 4 * 4;
            for (int iCorner = 0; iCorner < 8; ++iCorner) {
                const size_t nJoined = nWindow + (nWalked + (iCorner % 2 == 0 ? 3 : 1)) % 4;
                shown.ShowMessage(CornerMessage(bar, *vctBars[nJoined < nBars ? nJoined : nWalked], iCorner % 2), MB_ICONINFORMATION);
            }
        }
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nShown = dropped.m_nShown;
        nKinds = bCounted ? counted.RestLines().size() : 0;
    }
    state.counters["per_bar"] = dSeconds / static_cast<double>(state.iterations()) / static_cast<double>(nBars) * 1e6;
    state.counters["shown"] = static_cast<double>(nShown);
    state.counters["kinds"] = static_cast<double>(nKinds);
}

void BM_CountedMessages(benchmark::State& state) { RunMessages(state, true); }
void BM_MessagesMadeOnly(benchmark::State& state) { RunMessages(state, false); }

} // namespace

BENCHMARK(BM_MessagesMadeOnly)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountedMessages)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
