// `tarmex filter` of a large job file beside a plain copy of the same file: the command-line host run as a
// child (filter "1" of the demo rules, the source to a target of its own), and `cp` of the same file, each its
// own process, so that both pay for starting one.
//
// Counters, of the median iteration so that one slow run on a loaded machine does not move them: copy_ratio (the
// filter's wall time over the copy's; the aim is 10 or less), filter_s and copy_s, peak_per_file (the filter's
// peak resident memory over the job file's size; the aim is 3 or less), peak_MB, file_MB and per_bar
// (microseconds a bar). The job file's lines are read without a system call each: `strace -c -f` of one run
// shows the lseek and read calls of the whole run, which stay a handful and a read per buffer. BM_FilterInstructions
// counts the filter's instructions with callgrind (instr_per_bar) and takes its peak against the bars.

#include "BenchChildRun.h"
#include "BenchRulesFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bench's folder: the demo rules in "rules", the job files and their copies; removed at the end.
const CBenchJobFolder& Folder()
{
    static const CBenchJobFolder s_folder("filter-command");
    return s_folder;
}

// A job file of lBars bars of 8000 tenths, each with ten machining lines (400 bytes a bar), as the job
// creator writes it; with lRejectedBytes, each bar carries besides a line of that many bytes that is no job line
// (a note pasted in), which the filter rejects and keeps in the bar. Made once per shape.
const fs::path& JobFile(long lBars, long lRejectedBytes)
{
    static std::map<std::pair<long, long>, fs::path> s_mapFiles;
    if (const auto it = s_mapFiles.find({lBars, lRejectedBytes}); it != s_mapFiles.end())
        return it->second;
    const fs::path path = Folder().Path() / ("job-" + std::to_string(lBars) + "-" + std::to_string(lRejectedBytes) + ".pbz");
    const std::string strRejected = lRejectedBytes > 0 ? "Notiz " + std::string(static_cast<size_t>(lRejectedBytes) - 6, 'x') + "\r\n"
                                                       : std::string();
    std::string bytes = "Tarmex 1, 4711, 1, Velmora PBZ 10\r\n";
    char szLine[128];
    for (long lBar = 0; lBar < lBars; ++lBar) {
        std::snprintf(szLine, sizeof szLine, "S%-6.6s%-5.5s%04ldP%s.%02ld||||0000W001L%05ldS0000%-10.10s%-10.10s\r\n", "4711", "1",
                      lBar % 9999 + 1, "322150", 0L, 8000L, "EV1", "PROFIL");
        bytes += szLine;
        bytes += "* BS9999990104LAOM09000M09000M09000M09000\r\n";
        bytes += strRejected;
        for (long k = 0; k < 10; ++k) {
            std::snprintf(szLine, sizeof szLine, "BS%06ld%02ld02%sM%05ldM%05ld\r\n", 100 + k, 1L, k % 2 ? "ERO" : "ARO", 500 + 300 * k, 20L);
            bytes += szLine;
        }
    }
    bytes += "\x1a\r\n";
    bytes += '\0';
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return s_mapFiles.emplace(std::make_pair(lBars, lRejectedBytes), path).first->second;
}

// Runs the filter of pathJob into pathTarget: its wall time and its own peak resident memory. The system counts
// into a process's peak the pages of the process it was spawned from (this bench holds the rules and the job
// file's text), so the filter is forked by the small measuring program of the tests, which writes the peak to
// descriptor 3; the shell that opens it adds a millisecond to the time.
std::vector<std::string> FilterArguments(const fs::path& pathJob, const fs::path& pathTarget, const fs::path& pathSettings)
{
    return {TARMEX_CLI_PATH, "filter", "--filter", "1", "--rules", (Folder().Path() / "rules").string(),
            "--settings", pathSettings.string(), pathJob.string(), pathTarget.string()};
}

SChildRun RunFilter(const fs::path& pathJob, const fs::path& pathTarget, const fs::path& pathSettings)
{
    std::vector<std::string> vctFilter = FilterArguments(pathJob, pathTarget, pathSettings);
#ifdef TARMEX_MEASURED_RUN_PATH
    const fs::path pathPeak = Folder().Path() / "peak.txt";
    std::vector<std::string> vctAll = {"sh", "-c", "exec 3>\"$0\" && exec \"$@\"", pathPeak.string(), TARMEX_MEASURED_RUN_PATH, "3", "0"};
    vctAll.insert(vctAll.end(), vctFilter.begin(), vctFilter.end());
    SChildRun run = RunChild(vctAll);
    double dPeakKB = 0;
    std::ifstream(pathPeak) >> dPeakKB;
    run.dPeakMB = dPeakKB / 1024.0;
    return run;
#else
    return RunChild(vctFilter);
#endif
}

// The filter of the job file of lBars bars (with a rejected line of state.range(1) bytes a bar, where not 0) into a
// target of its own, beside `cp` of the same file, one after the other in each iteration; the time measured is the
// filter's.
void BM_FilterBesideCopy(benchmark::State& state)
{
    const long lBars = state.range(0);
    const fs::path& pathJob = JobFile(lBars, state.range(1));
    const fs::path pathSettings = Folder().Path() / "settings.json";
    std::ofstream(pathSettings) << "{}";
    const double dFileMB = static_cast<double>(fs::file_size(pathJob)) / (1024.0 * 1024.0);
    std::vector<double> vctFilter, vctCopy;
    double dPeak = 0;
    for (auto _ : state) {
        const SChildRun copy = RunChild({"cp", pathJob.string(), (Folder().Path() / "copy.pbz").string()});
        const SChildRun filter = RunFilter(pathJob, Folder().Path() / "filtered.pbz", pathSettings);
        if (!copy.bSucceeded || !filter.bSucceeded) {
            state.SkipWithError("the filter or the copy failed");
            return;
        }
        state.SetIterationTime(filter.dSeconds);
        vctFilter.push_back(filter.dSeconds);
        vctCopy.push_back(copy.dSeconds);
        dPeak = std::max(dPeak, filter.dPeakMB);
    }
    const auto median = [](std::vector<double> vct) {
        std::sort(vct.begin(), vct.end());
        return vct.empty() ? 0.0 : vct[vct.size() / 2];
    };
    const double dFilter = median(vctFilter);
    const double dCopy = median(vctCopy);
    state.counters["copy_ratio"] = dFilter / dCopy;
    state.counters["filter_s"] = dFilter;
    state.counters["copy_s"] = dCopy;
    state.counters["peak_MB"] = dPeak;
    state.counters["file_MB"] = dFileMB;
    state.counters["peak_per_file"] = dPeak / dFileMB;
    state.counters["per_bar"] = dFilter / static_cast<double>(lBars) * 1e6;
}

// The instructions of the filter of the job file of lBars bars, as callgrind counts them (a count that a loaded machine
// does not move, unlike a time), and its peak memory as RunFilter measures it, against the bars: instr_per_bar is
// what a bar costs, peak_MB shows that the filter keeps nothing per bar. The instructions are counted up to 42,000 bars
// (callgrind runs some fifty times slower than the program), and only where valgrind and objcopy are on the machine (0
// otherwise).
void BM_FilterInstructions(benchmark::State& state)
{
    const long lBars = state.range(0);
    const fs::path& pathJob = JobFile(lBars, 0);
    const fs::path pathSettings = Folder().Path() / "settings.json";
    std::ofstream(pathSettings) << "{}";
    // Valgrind cannot read the split debug information of a RelWithDebInfo build: it runs a copy without it.
    const fs::path pathCounted = Folder().Path() / "tarmex-counted";
    const bool bCount = lBars <= 42000 && RunChild({"valgrind", "--version"}).bSucceeded &&
                        RunChild({"objcopy", "--strip-debug", TARMEX_CLI_PATH, pathCounted.string()}).bSucceeded;
    double dInstructions = 0, dPeak = 0;
    for (auto _ : state) {
        const SChildRun filter = RunFilter(pathJob, Folder().Path() / "filtered.pbz", pathSettings);
        if (!filter.bSucceeded) {
            state.SkipWithError("the filter failed");
            return;
        }
        state.SetIterationTime(filter.dSeconds);
        dPeak = filter.dPeakMB;
        if (!bCount)
            continue;
        const fs::path pathCounts = Folder().Path() / "callgrind.out";
        std::vector<std::string> vctAll = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + pathCounts.string()};
        std::vector<std::string> vctFilter = FilterArguments(pathJob, Folder().Path() / "filtered.pbz", pathSettings);
        vctFilter[0] = pathCounted.string();
        vctAll.insert(vctAll.end(), vctFilter.begin(), vctFilter.end());
        if (!RunChild(vctAll).bSucceeded) {
            state.SkipWithError("the filter under callgrind failed");
            return;
        }
        // The total the run's profile closes with: "summary: <instructions>".
        std::ifstream counts(pathCounts);
        for (std::string strLine; std::getline(counts, strLine);)
            if (strLine.starts_with("summary: "))
                dInstructions = std::stod(strLine.substr(9));
    }
    state.counters["instr_M"] = dInstructions / 1e6;
    state.counters["instr_per_bar"] = dInstructions / static_cast<double>(lBars);
    state.counters["peak_MB"] = dPeak;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(pathJob)) / (1024.0 * 1024.0);
}

} // namespace

// 42,000 bars make a job file of about 16.8 MB; 60,000 bars with a rejected line of 1,000 bytes each one of about 84
// MB, whose peak shows that the filter keeps of its rejected lines what its message shows, not every one.
BENCHMARK(BM_FilterBesideCopy)
    ->Args({4200, 0})
    ->Args({42000, 0})
    ->Args({60000, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 4,200, 42,000 and 250,000 bars (1.7, 17 and 100 MB): the instructions a bar and the peak, one run each.
BENCHMARK(BM_FilterInstructions)->Arg(4200)->Arg(42000)->Arg(250000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
