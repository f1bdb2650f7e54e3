// Cost of a filter run: filter "1" of the demo rules (the handle drilling 101 of three measures becomes
// the customer drilling 4001 of two) over a generated job file, beside a plain read and write of the
// same file through the job file model without filter. Both read the file, the filter run also passes
// every line through the filter's rules, then both write the file. Reported as bytes per second of the
// source file and time per bar, for 10,000 and 100,000 bars: the run must stay within a small factor of
// the plain read and write, and its time per bar must not grow with the job.

#include "afx/String.h"
#include "eav/EavSettings.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzJob.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A job file of lBars bars of four kinds, each with a comment group, two handle drillings, a drainage
// line and a joint line: the size of a large order.
fs::path GenerateJob(long lBars)
{
    const fs::path path = fs::temp_directory_path() / ("tarmex-filter-bench-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(lBars) + ".pbz");
    if (fs::exists(path))
        return path;
    std::ofstream out(path, std::ios::binary);
    out << "Tarmex 1,  4711,  3, Profilbearbeitungszentrum\r\n";
    char szLine[128];
    for (long l = 0; l < lBars; ++l) {
        const long lLength = 8000 + (l % 50) * 1000;
        std::snprintf(szLine, sizeof szLine, "S%-6.6s%-5.5s%04ldP%6.6s.%02ld||||0000W%03ldL%05ldS0000%-10.10s%-10.10s\r\n",
                      "4711", "3", 1 + l % 9999, l % 2 ? "322150" : "101100", 0L, 1L, lLength, "RAL 9016", "Rahmen");
        out << szLine << "* BS9999990104LAOM09000M09000M09000M09000\r\n"
            << "* 101, Griffbohrung - ( 2 )\r\n";
        std::snprintf(szLine, sizeof szLine, "BS0001010103AOLM%05ldM00200M00080\r\n", 1000 + l % 1000);
        out << szLine;
        std::snprintf(szLine, sizeof szLine, "BS0001010103AOLM%05ldM00200M00080\r\n", 1500 + l % 1000);
        out << szLine << "BS0002200102AULM00120M00050\r\n";
        std::snprintf(szLine, sizeof szLine, "BS0003400102ELOM%05ldM00350\r\n", lLength / 3);
        out << szLine;
    }
    out << "\x1a\r\n" << '\0';
    return path;
}

CPbzFilter DemoFilterOne()
{
    CPbzFilter filter;
    for (const wchar_t* psz : {L"* Griffbohrung 101 wird Kundenbohrung 4001", L"BS000101??03???xBS004001??02???M?????M?????"}) {
        CPbzFilterLine line;
        line.ParseFromString(psz);
        filter.InsertLine(line, filter.GetSize());
    }
    return filter;
}

void Report(benchmark::State& state, const fs::path& path)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(path)));
    state.counters["per_bar"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainReadWrite(benchmark::State& state)
{
    EavSettings::LoadFromJson("{}");
    const fs::path source = GenerateJob(state.range(0));
    const CString strSource = CString::FromUtf8(source.string());
    const CString strTarget = CString::FromUtf8(source.string() + ".plain.pbz");
    for (auto _ : state) {
        CPbzJob job;
        if (!job.LoadFromFile(strSource) || !job.Save(strTarget, false))
            state.SkipWithError("read or write failed");
    }
    Report(state, source);
    fs::remove(fs::path(strTarget.ToUtf8()));
}

void BM_FilterOne(benchmark::State& state)
{
    EavSettings::LoadFromJson("{}");
    const fs::path source = GenerateJob(state.range(0));
    const CString strSource = CString::FromUtf8(source.string());
    CString strTarget = CString::FromUtf8(source.string() + ".filtered.pbz");
    CPbzFilter filter = DemoFilterOne();
    const CPbzFilter::TargetChooser keepTarget = [](CString&) { return true; };
    for (auto _ : state) {
        if (filter.RunJob(strSource, strTarget, keepTarget, false, false) != CPbzFilter::JobWritten)
            state.SkipWithError("filter run failed");
    }
    Report(state, source);
    fs::remove(fs::path(strTarget.ToUtf8()));
}

} // namespace

BENCHMARK(BM_PlainReadWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
