// Cost of whole jobs: CPbzAluCreator driven through CPbzCreator::Run over generated projects of 1,000,
// 10,000 and 100,000 bars on the demo rules (every bar carries workgroup 1 or 2, bars come in
// identical pairs, a tenth are longer than the machine's maximum standing length and go through the
// length split, optimisation numbers run through 1 to 9999), written directly and through the demo
// filter 1. Beside every run stands the load of its project file alone, so that the part of a large
// job's time that is the job itself can be read off. Run it from the build folder (the demo data is
// found from there, or through TARMEX_DATA_DIR):
//
//     cd build && bench/run_bench --benchmark_counters_tabular=true 2>/dev/null
//
// "per_bar" must stay within twice its value at 1,000 bars at every size: a job's cost grows with its
// bars, never with their square.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "eav/TerminalUserInterface.h"
#include "eav/UserInterface.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The demo rules in a folder of their own, the demo host master data, settings in memory and the
// folder the jobs write to; all removed at the end.
class CBenchRun
{
public:
    CBenchRun() : m_folder("run")
    {
        CDirectSQL sql;
        sql.Connect(L"pbzuser1");
        sql.Execute(L"UPDATE PbzSettings SET OutputDirectory = ?", CDbiParams{CStringFromPath(Path() / "out")});
        CHostDataFile::Load(BenchDataDirectory() / "demo" / "HostData.json");
        // Unattended: the filter question takes the given answer.
        CTerminalUserInterface::GetObjectW().SetDefaultAnswer(IDYES);
    }
    const fs::path& Path() const { return m_folder.Path(); }

    // The generated project of lBars bars, written once per size.
    const fs::path& Project(long lBars)
    {
        auto it = m_mapProjects.find(lBars);
        if (it != m_mapProjects.end())
            return it->second;
        const fs::path path = Path() / ("Project" + std::to_string(lBars) + ".json");
        std::ofstream out(path);
        out << R"({"format": "tarmex-project", "version": 1, "job": {"id": 4711}, "item": {"id": 3},)"
            << R"( "optimisation": {"articles": [)";
        for (long l = 1; l <= 9999; ++l)
            out << (l > 1 ? ", " : "") << R"({"optimNr": )" << l << R"(, "article": ")" << (l % 10 == 0 ? "322150" : "470010")
                << "\"}";
        out << R"(]}, "planes": [{"number": 1}], "workPieces": [)";
        for (long l = 0; l < lBars; ++l) {
            // Pairs alike: bars 2k and 2k + 1 differ only in id and optimisation number.
            const long lPair = l / 2;
            const bool bLong = lPair % 5 == 0; // a tenth of the bars
            const long lNumber = 1 + l % 9999;
            out << (l > 0 ? ", " : "") << R"({"id": )" << l + 1;
            if (bLong)
                out << R"(, "profileName": "Fassadenpfosten", "article": "322150", "length": )" << 7000 + lPair % 400
                    << R"(.0, "useCase": 60, "systems": {"base": 41}, "angles": [90.0, 90.0, 0.0, 0.0], "workingGroups": [2])";
            else
                out << R"(, "profileName": "Blendrahmen", "article": "470010", "length": )" << 1000 + lPair % 500
                    << R"(.0, "useCase": 8, "systems": {"base": 12}, "angles": [45.0, 45.0, 0.0, 0.0], "workingGroups": [1])";
            out << R"(, "planes": [1], "optimisationNumbers": [)" << lNumber << "]}";
        }
        out << "]}";
        return m_mapProjects.emplace(lBars, path).first->second;
    }

private:
    CBenchJobFolder m_folder; // first: made before and removed after everything else
    std::map<long, fs::path> m_mapProjects;
};

// Made on first use and removed by main before the process ends: its clean-up needs the settings,
// the tracer and the databases, which static destruction would take down first.
std::unique_ptr<CBenchRun> s_pBench;

CBenchRun& Bench()
{
    if (!s_pBench)
        s_pBench = std::make_unique<CBenchRun>();
    return *s_pBench;
}

void SetJobSettings(const char* pszFilter)
{
    EavSettings::LoadFromJson(std::string(R"({"Company": {"PbzAddin": {"InstallDirectory": ")") + Bench().Path().string() +
                              R"(", )" + pszFilter + "}}}");
}

void BM_LoadProject(benchmark::State& state)
{
    const fs::path& path = Bench().Project(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path);
        benchmark::DoNotOptimize(pProject.get());
        state.PauseTiming();
        pProject.reset();
        state.ResumeTiming();
    }
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A whole job: the project loaded, then Init to EndJob and the clean-up, the files written.
void RunJobs(benchmark::State& state, const char* pszFilter)
{
    const fs::path& path = Bench().Project(state.range(0));
    SetJobSettings(pszFilter);
    for (auto _ : state) {
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path);
        CPbzAluCreator creator;
        creator.SetProject(pProject.get());
        if (creator.Run() != CPbzCreator::eRunJobCreated)
            state.SkipWithError("the job made no file");
        state.PauseTiming();
        pProject.reset();
        CPbzCreator::s_vctGeneratedFilenames.clear();
        state.ResumeTiming();
    }
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RunJobDirect(benchmark::State& state)
{
    RunJobs(state, R"("Filterstatus": 0)");
}

// The same jobs through the demo filter 1 (the handle drillings become customer drillings), answered yes.
void BM_RunJobFilter1(benchmark::State& state)
{
    RunJobs(state, R"("Filterstatus": 1, "Filtername": "1")");
}

} // namespace

BENCHMARK(BM_LoadProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunJobDirect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunJobFilter1)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s_pBench.reset();
    return 0;
}
