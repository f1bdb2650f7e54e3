// Cost of large jobs shaped like real orders: projects of 1,000, 10,000 and 100,000 bars made of copies
// of the demo project's bars (make_bench_project: every working, joint, field and fitting part; each demo
// bar a group of as many identical bars as there are copies, beyond 999 at 100,000 bars).
//
// - BM_CheckCommand and BM_JobCommand run `tarmex check` and `tarmex job` as a child process on the demo
//   rules: the wall time ("per_bar" in microseconds), the child's peak memory ("peak_MB", from
//   getrusage) and its ratio to the project file's size ("peak_per_file").
// - BM_JobSteps drives the same job in this process and splits its time into the load of the project,
//   the work on the bars (Init to the last WorkOnPlaneParts) and the end of the job that writes the files,
//   and counts the comparisons of identical bars ("summarize_per_bar").
//
// A job's cost grows with its bars: "per_bar" at 100,000 bars should stay within 1.5 times its value at
// 1,000, and "summarize_per_bar" flat. Build it Release and run it from the build folder (the demo data
// is found from there, or through TARMEX_DATA_DIR):
//
//     cd build-rel && bench/large_job_bench --benchmark_counters_tabular=true 2>/dev/null

#include "BenchProjectGenerator.h"
#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "eav/EavSettings.h"
#include "eav/TerminalUserInterface.h"
#include "eav/UserInterface.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The demo rules in a folder of their own (the child and this process both work on it), the settings
// file of both, the generated projects and the job folders; all removed at the end.
class CLargeJobBench
{
public:
    CLargeJobBench() : m_folder("large-job")
    {
        // No filter: the job file as the job makes it.
        std::string strSettings = R"({"Company": {"PbzAddin": {"InstallDirectory": ")";
        strSettings += Path().string();
        strSettings += R"(", "Filterstatus": 0}}})";
        std::ofstream(Path() / "settings.json") << strSettings;
        EavSettings::LoadFromJson(strSettings);
        CTerminalUserInterface::GetObjectW().SetDefaultAnswer(IDYES);
    }
    const fs::path& Path() const { return m_folder.Path(); }

    // The project of lBars bars (with its host data beside it), written once per size.
    const SBenchProject& Project(long lBars, fs::path& pathProject)
    {
        pathProject = Path() / (std::to_string(lBars) + "bars") / "Project.json";
        auto it = m_mapProjects.find(lBars);
        if (it == m_mapProjects.end())
            it = m_mapProjects.emplace(lBars, WriteCopiedDemoProject(BenchDataDirectory() / "demo", pathProject, lBars)).first;
        return it->second;
    }

private:
    CBenchJobFolder m_folder; // first: made before and removed after everything else
    std::map<long, SBenchProject> m_mapProjects;
};

// Made on first use and removed by main before the process ends: its clean-up needs the settings,
// the tracer and the databases, which static destruction would take down first.
std::unique_ptr<CLargeJobBench> s_pBench;

CLargeJobBench& Bench()
{
    if (!s_pBench)
        s_pBench = std::make_unique<CLargeJobBench>();
    return *s_pBench;
}

struct SChildRun
{
    double dSeconds = 0.0;
    double dPeakMB = 0.0;
    bool bSucceeded = false;
};

// Runs the command-line host with the arguments, its output thrown away; its wall time and peak memory.
SChildRun RunTarmex(const std::vector<std::string>& vctArgs)
{
    std::vector<std::string> vctAll{TARMEX_CLI_PATH};
    vctAll.insert(vctAll.end(), vctArgs.begin(), vctArgs.end());
    std::vector<char*> vctArgv;
    for (std::string& str : vctAll)
        vctArgv.push_back(str.data());
    vctArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    SChildRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int iSpawned = posix_spawn(&pid, vctArgv[0], &actions, nullptr, vctArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (iSpawned != 0)
        return run;
    int iStatus = 0;
    rusage usage{};
    if (::wait4(pid, &iStatus, 0, &usage) != pid)
        return run;
    run.dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.dPeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.bSucceeded = WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
    return run;
}

void RunCommand(benchmark::State& state, bool bJob)
{
    fs::path pathProject;
    const SBenchProject& project = Bench().Project(state.range(0), pathProject);
    const fs::path pathSettings = Bench().Path() / "settings.json";
    const fs::path pathOut = Bench().Path() / "out";
    double dPeakMB = 0.0, dSeconds = 0.0;
    for (auto _ : state) {
        const SChildRun run =
            bJob ? RunTarmex({"job", pathProject.string(), "--out", pathOut.string(), "--rules",
                              (Bench().Path() / "rules").string(), "--settings", pathSettings.string(), "--answer", "yes"})
                 : RunTarmex({"check", pathProject.string(), "--rules", (Bench().Path() / "rules").string(), "--settings",
                              pathSettings.string()});
        if (!run.bSucceeded) {
            state.SkipWithError("tarmex failed");
            return;
        }
        state.SetIterationTime(run.dSeconds);
        dSeconds += run.dSeconds;
        dPeakMB = std::max(dPeakMB, run.dPeakMB);
        state.PauseTiming();
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(pathOut, ec))
            fs::remove(entry.path(), ec);
        state.ResumeTiming();
    }
    const double dBars = static_cast<double>(project.lBars);
    state.counters["bars"] = dBars;
    // Microseconds; the rate counters would divide by this process's CPU time, not the child's.
    state.counters["per_bar"] = dSeconds / static_cast<double>(state.iterations()) / dBars * 1e6;
    state.counters["peak_MB"] = dPeakMB;
    state.counters["file_MB"] = static_cast<double>(project.nBytes) / (1024.0 * 1024.0);
    state.counters["peak_per_file"] = dPeakMB * 1024.0 * 1024.0 / static_cast<double>(project.nBytes);
}

void BM_CheckCommand(benchmark::State& state) { RunCommand(state, false); }
void BM_JobCommand(benchmark::State& state) { RunCommand(state, true); }

// The job in this process, step by step in the host's order, with the time of each kind of step.
void BM_JobSteps(benchmark::State& state)
{
    fs::path pathProject;
    const SBenchProject& project = Bench().Project(state.range(0), pathProject);
    CHostDataFile::Load(pathProject.parent_path() / "HostData.json");
    double dLoad = 0.0, dWork = 0.0, dWrite = 0.0;
    long long llSummarize = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathProject);
        const Clock::time_point loaded = Clock::now();
        const long long llBefore = CTarmexPartData::GetSummarizeCalls();
        {
            CPbzAluCreator creator;
            creator.SetProject(pProject.get());
            creator.Init();
            creator.StartJob();
            for (CPbzPlane* pPlane : creator.GetPlanes()) {
                creator.SetCurrentPlaneNr(pPlane->GetPlaneNr());
                creator.PartsAnalyse();
                creator.WorkOnPlaneParts();
            }
            const Clock::time_point worked = Clock::now();
            llSummarize += CTarmexPartData::GetSummarizeCalls() - llBefore;
            if (!creator.EndJob())
                state.SkipWithError("the job made no file");
            creator.ClearDBHandling();
            creator.EndProgressDlg();
            const Clock::time_point written = Clock::now();
            dLoad += std::chrono::duration<double>(loaded - start).count();
            dWork += std::chrono::duration<double>(worked - loaded).count();
            dWrite += std::chrono::duration<double>(written - worked).count();
            state.SetIterationTime(std::chrono::duration<double>(written - start).count());
        }
        state.PauseTiming();
        pProject.reset();
        CPbzCreator::s_vctGeneratedFilenames.clear();
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(Bench().Path() / "out", ec))
            fs::remove(entry.path(), ec);
        state.ResumeTiming();
    }
    const double dBars = static_cast<double>(project.lBars);
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["bars"] = dBars;
    state.counters["per_bar"] = (dLoad + dWork + dWrite) / dRuns / dBars * 1e6;
    state.counters["load_s"] = dLoad / dRuns;
    state.counters["work_s"] = dWork / dRuns;
    state.counters["write_s"] = dWrite / dRuns;
    state.counters["summarize_per_bar"] = static_cast<double>(llSummarize) / dRuns / dBars;
    CHostDataFile::Clear();
}

} // namespace

// Fewer runs of the larger projects: a 100,000-bar job takes seconds.
BENCHMARK(BM_CheckCommand)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCommand)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCommand)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobCommand)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobCommand)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobCommand)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobSteps)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobSteps)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobSteps)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
