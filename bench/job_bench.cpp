// Cost of a job's records: adding bars to the job (repetition on, every second bar alike, so half of
// them are counted into one part) and writing the job file, for 1,000 and 10,000 bars of 10 macros
// each. The time per bar must stay the same as the job grows: parts are found through indexes, never
// by a scan per bar. Reported as bars per second; compare "per_bar" of the two sizes.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "afx/StdioFile.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/TarmexJobData.h"
#include "job/TarmexJobFile.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A fresh rules directory with the ten macro numbers the bars use and a settings row with repetition.
class CBenchJobRules
{
public:
    CBenchJobRules() : m_folder("job")
    {
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        for (long l = 1; l <= 10; ++l)
            maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                          L"VALUES ('m', ?, 2, 1)",
                          CDbiParams{100 + l});
        m_folder.AddMachineSettings();
    }
    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    CBenchRulesFolder m_folder;
};

// Bars 2k and 2k + 1 are the same bar, so every second bar is counted into the one before; ten macros
// each.
CTarmexPartData MakeBar(CTarmexJobData& job, CPbzWorkPiece& piece, long lBar)
{
    CTarmexPartData part(&job);
    part.SetWorkPiece(&piece);
    CTarmexHead head = part.GetHead();
    head.SetObject(L"4711");
    head.SetItem(L"3");
    head.SetArticleNumber(L"322150");
    head.SetProfileName(L"Pfosten");
    head.SetOptimizeNumber(1 + lBar % 9999);
    head.SetLength(10000 + lBar / 2 % 89999);
    part.SetHead(head);
    part.AddOptimNumberList({1 + lBar % 9999});
    CTVector<CTarmexMacro> vctMacros;
    for (long l = 1; l <= 10; ++l) {
        CTarmexMacro macro;
        macro.SetMakroNr(100 + l);
        macro.SetTableNr(1);
        macro.SetReferencePoint(l % 2 ? L"ROA" : L"LUE");
        macro.SetMasses({{1, 100 * l}, {2, 250}});
        vctMacros.push_back(macro);
    }
    part.AddMacros(vctMacros, nullptr);
    return part;
}

void BM_AddAndWriteBars(benchmark::State& state)
{
    const long lBars = state.range(0);
    CBenchJobRules rules;
    std::vector<std::unique_ptr<CPbzWorkPiece>> vctPieces;
    for (long l = 0; l < lBars; ++l) {
        vctPieces.push_back(std::make_unique<CPbzWorkPiece>());
        vctPieces.back()->SetID(l + 1);
    }
    const CString strFile((rules.Path() / "bench.pbz").wstring());
    for (auto _ : state) {
        CTarmexJobData job;
        job.SetHead(CTarmexJobHead(L"Tarmex 1,  4711,  3, Bench"));
        const CTarmexPartData none(&job);
        for (long l = 0; l < lBars; ++l) {
            CTarmexPartData part = MakeBar(job, *vctPieces[static_cast<size_t>(l)], l);
            if (!job.SummarizeSegments(part, none, none, none))
                job.AddPartData(part);
        }
        CStdioFile file;
        file.Open(strFile, CFile::modeCreate | CFile::modeWrite);
        job.CreateJob(&file, false);
        WriteJobFileEnd(&file, false);
        file.Close();
        benchmark::DoNotOptimize(job.GetParts().size());
    }
    state.counters["bars_per_second"] =
        benchmark::Counter(static_cast<double>(lBars * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(lBars * state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddAndWriteBars)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
