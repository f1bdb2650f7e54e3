// Cost of large jobs shaped like real orders: projects of 1,000, 10,000 and 100,000 bars made of copies
// of the demo project's window, door and facade (make_bench_project: every working, joint, field and
// fitting part; each demo bar a group of as many identical bars as there are copies: 250 at 10,000
// bars, 2,500 at 100,000, so the job writes groups past 999 in several records).
//
// - BM_CheckCommand and BM_JobCommand run `tarmex check` and `tarmex job` as a child process on the demo
//   rules: the wall time ("per_bar" in microseconds), the child's peak memory ("peak_MB", from
//   getrusage) and its ratio to the project file's size ("peak_per_file").
// - BM_JobSteps drives the same job in this process and splits its time into the load of the project,
//   the work on the bars (Init to the last WorkOnPlaneParts) and the end of the job that writes the files,
//   and counts the comparisons of identical bars ("summarize_per_bar").
//
// A job that leaves bars out is cheap and measures nothing, so every job is checked against the demo
// project's own job, once copy: the job file must hold copies times its bars (the sum of the head
// lines' repetitions, "written"), in records of at most 999, and the summary must count as many bars
// written. A job that misses fails its benchmark with the figures, and the program exits with 1.
//
// - BM_CheckSlip and BM_JobSlip run them on orders with a slip in every copy: the 100,000-bar order with
//   every cut angle typed in radians, a project of 100 MB of the README's list-heavy shape (2,000 bars,
//   13,000 optimisation numbers each) whose number the optimisation does not list, a warning for every
//   entry of every list, and a project of 100 MB of copies whose texts are long and their copy's own (a
//   bar's profile name, a working's info) with 18 more joints on every bar (WriteLongTextProject). Besides
//   time and peak they count the lines told before the job's summary ("lines"; all of check's), which
//   stay a screenful.
//
// A job's cost grows with its bars: "per_bar" at 100,000 bars should stay within 1.5 times its value at
// 10,000, "summarize_per_bar" flat, and "peak_per_file" below 2 for the orders of copies, whatever their
// slip; the list-heavy project's numbers take twice their text once read, so its peak is the reading's
// (within four times the file) and no warning adds to it. Build it Release and run it from the
// build folder (the demo data is found from there, or through TARMEX_DATA_DIR):
//
//     cd build-rel && bench/large_job_bench --benchmark_counters_tabular=true 2>/dev/null

#include "BenchChildRun.h"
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
#include "job/TarmexHead.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "working/TarmexJobSummary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a job wrote: its head lines' repetitions and the summary's count of bars written.
struct SJobWritten
{
    long lRecords = 0;      // head lines in the job file
    long lBars = 0;         // the sum of their repetitions
    long lLargest = 0;      // the largest repetition
    long lSummaryBars = -1; // "N written" of the summary; -1 when it said nothing
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The head lines of the job files in pathOut (the job writes one), and the summary in pathErr.
SJobWritten ReadJobWritten(const fs::path& pathOut, const fs::path& pathErr)
{
    SJobWritten written;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(pathOut, ec)) {
        if (entry.path().extension() != ".pbz")
            continue;
        std::istringstream in(ReadFile(entry.path()));
        for (std::string strLine; std::getline(in, strLine);) {
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            if (strLine.size() != 69 || strLine[0] != 'S' || strLine[34] != 'W')
                continue;
            const long lRepetition = std::stol(strLine.substr(35, 3));
            ++written.lRecords;
            written.lBars += lRepetition;
            written.lLargest = std::max(written.lLargest, lRepetition);
        }
    }
    if (!pathErr.empty()) {
        static const std::regex s_regex(R"(Job summary: (\d+) bar\(s\) considered, (\d+) written)");
        const std::string strErr = ReadFile(pathErr);
        std::smatch match;
        if (std::regex_search(strErr, match, s_regex))
            written.lSummaryBars = std::stol(match[2]);
    }
    return written;
}

// Set when a job did not write what it should; main then exits with 1.
bool s_bJobMissed = false;

// Fails the benchmark, loudly, when the job did not write copies times the bars of one copy.
bool CheckWritten(benchmark::State& state, const SJobWritten& written, const SJobWritten& perCopy, long lCopies)
{
    std::string strFault;
    if (written.lBars != perCopy.lBars * lCopies)
        strFault = "the job file holds " + std::to_string(written.lBars) + " bars, not " +
                   std::to_string(perCopy.lBars * lCopies);
    else if (written.lLargest > CTarmexHead::s_lMaxRepetition)
        strFault = "a record of the job file repeats " + std::to_string(written.lLargest) + " bars";
    else if (written.lSummaryBars >= 0 && written.lSummaryBars != perCopy.lSummaryBars * lCopies)
        strFault = "the summary counts " + std::to_string(written.lSummaryBars) + " bars written, not " +
                   std::to_string(perCopy.lSummaryBars * lCopies);
    if (strFault.empty())
        return true;
    s_bJobMissed = true;
    std::fprintf(stderr, "large_job_bench: the job of %ld bars: %s\n", static_cast<long>(state.range(0)), strFault.c_str());
    state.SkipWithError(strFault.c_str());
    return false;
}

// The demo rules in a folder of their own (the child and this process both work on it), the settings
// file of both, the generated projects and the job folders; all removed at the end.
class CLargeJobBench
{
public:
    CLargeJobBench() : m_folder("large-job")
    {
        fs::create_directories(Path() / "out");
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

    // The project with a slip (ESlip), written once.
    const SBenchProject& SlipProject(long lSlip, fs::path& pathProject)
    {
        pathProject = Path() / ("slip" + std::to_string(lSlip)) / "Project.json";
        auto it = m_mapSlipProjects.find(lSlip);
        if (it == m_mapSlipProjects.end()) {
            const fs::path pathDemo = BenchDataDirectory() / "demo";
            constexpr std::uintmax_t nHundredMB = std::uintmax_t{100} << 20;
            it = m_mapSlipProjects
                     .emplace(lSlip, lSlip == s_lRadianOrder
                                         ? WriteCopiedDemoProject(pathDemo, pathProject, 100000, EBenchSlip::eCutsInRadians)
                                     : lSlip == s_lUnlistedLists ? WriteListHeavyProject(pathDemo, pathProject, nHundredMB, false)
                                                                 : WriteLongTextProject(pathDemo, pathProject, nHundredMB, 18))
                     .first;
        }
        return it->second;
    }
    static constexpr long s_lRadianOrder = 0;   // 100,000 bars, every cut in radians
    static constexpr long s_lUnlistedLists = 1; // 100 MB of long lists of an unlisted number
    static constexpr long s_lLongTexts = 2;     // 100 MB of copies with long texts of their own and 20 more joints per bar

    // What the job of one copy of the demo project writes: what every copy adds to a larger job.
    const SJobWritten& PerCopy();

private:
    CBenchJobFolder m_folder; // first: made before and removed after everything else
    std::map<long, SBenchProject> m_mapProjects;
    std::map<long, SBenchProject> m_mapSlipProjects;
    std::unique_ptr<SJobWritten> m_pPerCopy;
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

// Runs the command-line host with the arguments, its output thrown away (stderr into pathErr when
// given); its wall time and peak memory.
SChildRun RunTarmex(const std::vector<std::string>& vctArgs, const fs::path& pathErr = fs::path())
{
    std::vector<std::string> vctAll{TARMEX_CLI_PATH};
    vctAll.insert(vctAll.end(), vctArgs.begin(), vctArgs.end());
    return RunChild(std::move(vctAll), pathErr);
}

// `tarmex job` on the project into the bench's output folder, its stderr into pathErr.
SChildRun RunJob(const fs::path& pathProject, const fs::path& pathErr)
{
    return RunTarmex({"job", pathProject.string(), "--out", (Bench().Path() / "out").string(), "--rules",
                      (Bench().Path() / "rules").string(), "--settings", (Bench().Path() / "settings.json").string(),
                      "--answer", "yes"},
                     pathErr);
}

void EmptyOutputFolder()
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(Bench().Path() / "out", ec))
        fs::remove(entry.path(), ec);
}

const SJobWritten& CLargeJobBench::PerCopy()
{
    if (!m_pPerCopy) {
        fs::path pathProject;
        Project(1, pathProject);
        const fs::path pathErr = Path() / "one-copy.err";
        EmptyOutputFolder();
        if (!RunJob(pathProject, pathErr).bSucceeded)
            throw std::runtime_error("the job of one copy of the demo project failed");
        m_pPerCopy = std::make_unique<SJobWritten>(ReadJobWritten(Path() / "out", pathErr));
        EmptyOutputFolder();
        if (m_pPerCopy->lBars == 0 || m_pPerCopy->lSummaryBars <= 0)
            throw std::runtime_error("the job of one copy of the demo project wrote no bar");
    }
    return *m_pPerCopy;
}

// The lines of stderr before the job's summary (all of them where there is none).
long LinesBeforeSummary(const fs::path& pathErr)
{
    const std::string strErr = ReadFile(pathErr);
    const size_t nSummary = strErr.find("tarmex: Job summary:");
    const std::string strBefore = strErr.substr(0, nSummary);
    return static_cast<long>(std::count(strBefore.begin(), strBefore.end(), '\n'));
}

// Runs `tarmex check` or `tarmex job` on the project; with pPerCopy, a job must write copies times what
// one copy writes.
void MeasureCommand(benchmark::State& state, bool bJob, const fs::path& pathProject, const SBenchProject& project,
                    const SJobWritten* pPerCopy)
{
    const fs::path pathSettings = Bench().Path() / "settings.json";
    const fs::path pathErr = Bench().Path() / "job.err";
    double dPeakMB = 0.0, dSeconds = 0.0;
    long lLines = 0;
    SJobWritten written;
    for (auto _ : state) {
        const SChildRun run =
            bJob ? RunJob(pathProject, pathErr)
                 : RunTarmex({"check", pathProject.string(), "--rules", (Bench().Path() / "rules").string(), "--settings",
                              pathSettings.string()},
                             pathErr);
        if (!run.bSucceeded) {
            if (bJob)
                s_bJobMissed = true;
            state.SkipWithError("tarmex failed");
            return;
        }
        state.SetIterationTime(run.dSeconds);
        dSeconds += run.dSeconds;
        dPeakMB = std::max(dPeakMB, run.dPeakMB);
        state.PauseTiming();
        lLines = LinesBeforeSummary(pathErr);
        bool bWritten = true;
        if (bJob) {
            written = ReadJobWritten(Bench().Path() / "out", pathErr);
            if (pPerCopy)
                bWritten = CheckWritten(state, written, *pPerCopy, project.lCopies);
        }
        EmptyOutputFolder();
        state.ResumeTiming();
        if (!bWritten)
            return;
    }
    const double dBars = static_cast<double>(project.lBars);
    if (bJob) {
        state.counters["written"] = static_cast<double>(written.lBars);
        state.counters["records"] = static_cast<double>(written.lRecords);
    }
    state.counters["bars"] = dBars;
    // Microseconds; the rate counters would divide by this process's CPU time, not the child's.
    state.counters["per_bar"] = dSeconds / static_cast<double>(state.iterations()) / dBars * 1e6;
    state.counters["peak_MB"] = dPeakMB;
    state.counters["file_MB"] = static_cast<double>(project.nBytes) / (1024.0 * 1024.0);
    state.counters["peak_per_file"] = dPeakMB * 1024.0 * 1024.0 / static_cast<double>(project.nBytes);
    state.counters["lines"] = static_cast<double>(lLines);
}

void RunCommand(benchmark::State& state, bool bJob)
{
    fs::path pathProject;
    const SBenchProject& project = Bench().Project(state.range(0), pathProject);
    MeasureCommand(state, bJob, pathProject, project, bJob ? &Bench().PerCopy() : nullptr);
}

void RunSlipCommand(benchmark::State& state, bool bJob)
{
    fs::path pathProject;
    const SBenchProject& project = Bench().SlipProject(state.range(0), pathProject);
    // A slip may leave bars out (a cut no saw makes): what is written is not weighed, only that the job
    // makes its file.
    MeasureCommand(state, bJob, pathProject, project, nullptr);
}

void BM_CheckCommand(benchmark::State& state) { RunCommand(state, false); }
void BM_JobCommand(benchmark::State& state) { RunCommand(state, true); }
void BM_CheckSlip(benchmark::State& state) { RunSlipCommand(state, false); }
void BM_JobSlip(benchmark::State& state) { RunSlipCommand(state, true); }

// The job in this process, step by step in the host's order, with the time of each kind of step.
void BM_JobSteps(benchmark::State& state)
{
    fs::path pathProject;
    const SBenchProject& project = Bench().Project(state.range(0), pathProject);
    const SJobWritten& perCopy = Bench().PerCopy();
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
            const Clock::time_point done = Clock::now();
            dLoad += std::chrono::duration<double>(loaded - start).count();
            dWork += std::chrono::duration<double>(worked - loaded).count();
            dWrite += std::chrono::duration<double>(done - worked).count();
            state.SetIterationTime(std::chrono::duration<double>(done - start).count());
        }
        state.PauseTiming();
        SJobWritten written = ReadJobWritten(Bench().Path() / "out", fs::path());
        written.lSummaryBars = CTarmexJobSummary::GetObjectW().GetBarsWritten();
        const bool bWritten = CheckWritten(state, written, perCopy, project.lCopies);
        pProject.reset();
        CPbzCreator::s_vctGeneratedFilenames.clear();
        EmptyOutputFolder();
        state.ResumeTiming();
        if (!bWritten)
            return;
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
BENCHMARK(BM_CheckSlip)->Arg(CLargeJobBench::s_lRadianOrder)->Arg(CLargeJobBench::s_lUnlistedLists)->Arg(CLargeJobBench::s_lLongTexts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobSlip)->Arg(CLargeJobBench::s_lRadianOrder)->Arg(CLargeJobBench::s_lUnlistedLists)->Arg(CLargeJobBench::s_lLongTexts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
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
    if (s_bJobMissed) {
        std::fprintf(stderr, "large_job_bench: a job did not write every bar it should (see above)\n");
        return 1;
    }
    return 0;
}
