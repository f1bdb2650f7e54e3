// Speed of reading the host's input files: the project of an order and the host master data, from
// 1,000 to 100,000 bars and profiles. Three numbers per size: the parse of the text alone by
// nlohmann-json and by simdjson (the parser the loaders use), and the whole load (parse, checks and
// the project or master data built). Per bar and per profile the load must cost the same at every size
// (no scan per bar), and the load of the largest at most twice its parse alone.
//
//     build/bench/loader_bench --benchmark_counters_tabular=true

#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "pbz/PbzProject.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr long s_lArticles = 50; // profiles the generated project's bars use

// The generated files, removed at the end of the run.
class CBenchFolder
{
public:
    CBenchFolder() : m_path(std::filesystem::temp_directory_path() / ("tarmex-loader-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~CBenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& BenchFolder()
{
    static const CBenchFolder s_folder;
    return s_folder.Path();
}

std::string Article(long l) { return std::to_string(470000 + l); }

// Host master data of lProfiles profiles (the first s_lArticles the project's bars use).
std::string HostDataText(long lProfiles)
{
    std::ostringstream out;
    out << R"({"format": "tarmex-host-data", "version": 1,
  "systems": [ { "id": 12, "name": "W 72", "kind": 2, "families": ["WF"], "depth": 72.0 } ],
  "useCases": [ { "id": 1, "name": "Blendrahmen" }, { "id": 2, "name": "Fluegel" } ],
  "surfaces": [ { "id": 10, "coating": "RAL 9016" } ],
  "profiles": [)";
    for (long l = 0; l < lProfiles; ++l) {
        out << (l ? ",\n" : "\n") << R"(    { "article": ")" << Article(l) << R"(", "profileType": )" << 1 + l % 7
            << R"(, "width": 50.0, "depth": 72.5, "outerReinforcement": 25.0, "wvArticle": "0)" << Article(l)
            << R"(", "splitArticles": [")" << Article(l) << R"(-1"], "sides": [687, 688],)"
            << R"( "measures": { "dInsertDepth": 12.5, "lFittingFlags": 256, "bStopLug": true },)"
            << R"( "components": [ { "article": "322900", "useCase": 2 } ] })";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

// A project of lBars bars in two planes, each bar joined to the next at both ends (two connections
// per bar, partners across), with a joint working and a general working.
std::string ProjectText(long lBars)
{
    std::ostringstream out;
    out << R"({"format": "tarmex-project", "version": 1, "hostData": "HostData.json",
  "job": { "id": 4711, "name": "Bench" }, "item": { "id": 3, "name": "Pos. 3" },
  "planes": [ { "number": 1, "name": "Fenster" }, { "number": 2, "name": "Fassade" } ],
  "workPieces": [)";
    for (long l = 1; l <= lBars; ++l) {
        out << (l > 1 ? ",\n" : "\n") << R"(    { "id": )" << l << R"(, "profileName": "Blendrahmen )" << l
            << R"(", "article": ")" << Article(l % s_lArticles) << R"(", "length": )" << 1000 + l % 2000
            << R"(.5, "useCase": 1, "systems": { "base": 12 }, "planes": [)" << 1 + l % 2
            << R"(], "optimisationNumbers": [], "angles": [45, 45, 0, 0], "surface": { "inside": 10, "outside": 10 },)"
            << R"( "workings": [ { "sort": 2, "type": 200, "side": 1, "connection": )" << 2 * l - 1
            << R"( }, { "sort": 1, "type": 1, "side": 4, "info": { "DrainageType": 1 } } ] })";
    }
    out << "\n  ],\n  \"connections\": [";
    for (long l = 1; l <= lBars; ++l) {
        const long lNext = l % lBars + 1;
        const long lPrevious = (l + lBars - 2) % lBars + 1;
        out << (l > 1 ? ",\n" : "\n") << R"(    { "id": )" << 2 * l - 1 << R"(, "piece": )" << l
            << R"(, "side": 1, "type": 1, "position": 0.0, "connectedPiece": )" << lPrevious << R"(, "partner": )"
            << 2 * lPrevious << " },\n"
            << R"(    { "id": )" << 2 * l << R"(, "piece": )" << l << R"(, "side": 2, "type": 1, "position": 1000.0, "connectedPiece": )"
            << lNext << R"(, "partner": )" << 2 * lNext - 1 << " }";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

// The files of one size, written once.
struct SFiles
{
    std::filesystem::path pathHostData;
    std::filesystem::path pathProject;
};

const SFiles& Files(long lSize)
{
    static std::map<long, SFiles> s_mapFiles;
    auto it = s_mapFiles.find(lSize);
    if (it != s_mapFiles.end())
        return it->second;
    SFiles files;
    const std::filesystem::path folder = BenchFolder() / std::to_string(lSize);
    std::filesystem::create_directories(folder);
    files.pathHostData = folder / "HostData.json";
    files.pathProject = folder / "Project.json";
    std::ofstream(files.pathHostData, std::ios::binary) << HostDataText(std::max(lSize, s_lArticles));
    std::ofstream(files.pathProject, std::ios::binary) << ProjectText(lSize);
    return s_mapFiles.emplace(lSize, std::move(files)).first->second;
}

void Report(benchmark::State& state, long lCount, size_t nBytes)
{
    // Microseconds per bar or profile.
    state.counters["us_per_item"] = benchmark::Counter(static_cast<double>(lCount) / 1e6,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nBytes));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The parse alone as a load meets it: the file read and parsed by a parser of its own.
void ParseNlohmann(benchmark::State& state, bool bProject)
{
    const SFiles& files = Files(state.range(0));
    const std::filesystem::path& path = bProject ? files.pathProject : files.pathHostData;
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(ReadFile(path)));
    Report(state, state.range(0), std::filesystem::file_size(path));
}

void ParseSimdjson(benchmark::State& state, bool bProject)
{
    const SFiles& files = Files(state.range(0));
    const std::filesystem::path& path = bProject ? files.pathProject : files.pathHostData;
    for (auto _ : state) {
        simdjson::padded_string text;
        if (simdjson::padded_string::load(path.string()).get(text) != simdjson::SUCCESS)
            state.SkipWithError("file not read");
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(root);
    }
    Report(state, state.range(0), std::filesystem::file_size(path));
}

void BM_ProjectParseNlohmann(benchmark::State& state) { ParseNlohmann(state, true); }
void BM_ProjectParseSimdjson(benchmark::State& state) { ParseSimdjson(state, true); }
void BM_HostDataParseNlohmann(benchmark::State& state) { ParseNlohmann(state, false); }
void BM_HostDataParseSimdjson(benchmark::State& state) { ParseSimdjson(state, false); }

void BM_HostDataLoad(benchmark::State& state)
{
    const SFiles& files = Files(state.range(0));
    for (auto _ : state)
        CHostDataFile::Load(files.pathHostData);
    CHostDataFile::Clear();
    Report(state, state.range(0), std::filesystem::file_size(files.pathHostData));
}

void BM_ProjectLoad(benchmark::State& state)
{
    const SFiles& files = Files(state.range(0));
    CHostDataFile::Load(Files(s_lArticles).pathHostData);
    for (auto _ : state) {
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(files.pathProject);
        benchmark::DoNotOptimize(pProject.get());
        // The project's end is no part of its load.
        state.PauseTiming();
        pProject.reset();
        state.ResumeTiming();
    }
    CHostDataFile::Clear();
    Report(state, state.range(0), std::filesystem::file_size(files.pathProject));
}

} // namespace

BENCHMARK(BM_ProjectParseNlohmann)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectParseSimdjson)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostDataParseNlohmann)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostDataParseSimdjson)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostDataLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
