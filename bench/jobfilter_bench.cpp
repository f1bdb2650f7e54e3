// Speed of the job file model on large jobs: reading a job file and writing it again beside a plain byte
// copy of the same file through the same file layer (so both pay for the atomic replacement), and the
// length split with every bar split. Both must grow linearly with the bars: the time per bar at 100,000
// bars stays that of 10,000.
//
// Counters: bytes_per_second (MB/s of job file), per_bar (seconds per bar), copy_ratio (time of read and
// save over the time of the byte copy; the aim is 3 or less). The length split of a whole file, read,
// split and saved (streamed 0) or a bar at a time (streamed 1), also gives rss_growth_mb: how far one run
// raises the resident memory of a process, which for the bar at a time stays flat as the bars grow.

#include "afx/File.h"
#include "eav/UserInterface.h"
#include "jobfilter/PbzJob.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <string>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The generated job files are large (over 100 MB at 100,000 bars): the folder goes when the run ends.
struct CBenchFolder
{
    fs::path path = fs::temp_directory_path() / ("tarmex-jobfilter-bench-" + std::to_string(::getpid()));
    CBenchFolder() { fs::create_directories(path); }
    ~CBenchFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path BenchDirectory()
{
    static const CBenchFolder s_folder;
    return s_folder.path;
}

// A job file of nBars bars of 8000 tenths, each with ten machining lines, half of them in the end half,
// as the job creator writes it. Made once per size.
const fs::path& JobFile(long nBars)
{
    static std::map<long, fs::path> s_mapFiles;
    auto it = s_mapFiles.find(nBars);
    if (it != s_mapFiles.end())
        return it->second;
    const fs::path path = BenchDirectory() / ("job-" + std::to_string(nBars) + ".pbz");
    std::string bytes = "Tarmex 1, 4711, 1, Velmora PBZ 10\r\n";
    char szLine[128];
    for (long lBar = 0; lBar < nBars; ++lBar) {
        std::snprintf(szLine, sizeof szLine, "S%-6.6s%-5.5s%04ldP%s.%02ld||||0000W001L%05ldS0000%-10.10s%-10.10s\r\n",
                      "4711", "1", lBar % 9999 + 1, "322150", 0L, 8000L, "EV1", "PROFIL");
        bytes += szLine;
        bytes += "* BS9999990104LAOM09000M09000M09000M09000\r\n";
        for (long k = 0; k < 10; ++k) {
            std::snprintf(szLine, sizeof szLine, "BS%06ld%02ld02%sM%05ldM%05ld\r\n", 100 + k, 1L,
                          k % 2 ? "ERO" : "ARO", 500 + 300 * k, 20L);
            bytes += szLine;
        }
    }
    bytes += "\x1a\r\n";
    bytes += '\0';
    FILE* pFile = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
    return s_mapFiles.emplace(nBars, path).first->second;
}

CString Utf8Path(const fs::path& path) { return CString::FromUtf8(path.string()); }

void CopyBytes(const CString& strSource, const CString& strTarget)
{
    CFile in;
    CFile out;
    in.Open(strSource, CFile::modeRead | CFile::typeBinary);
    out.Open(strTarget, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    std::vector<char> buffer(1 << 16);
    while (const unsigned n = in.Read(buffer.data(), static_cast<unsigned>(buffer.size())))
        out.Write(buffer.data(), n);
    out.Close();
}

void BM_ByteCopy(benchmark::State& state)
{
    const fs::path& source = JobFile(state.range(0));
    const CString strSource = Utf8Path(source), strTarget = Utf8Path(BenchDirectory() / "copy.pbz");
    for (auto _ : state)
        CopyBytes(strSource, strTarget);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(source)));
}

void BM_LoadAndSave(benchmark::State& state)
{
    CSilentUserInterface ui;
    CUserInterfaceScope scope(ui);
    const long nBars = state.range(0);
    const fs::path& source = JobFile(nBars);
    const CString strSource = Utf8Path(source), strTarget = Utf8Path(BenchDirectory() / "saved.pbz");

    // The copy, timed apart, as the yardstick of copy_ratio.
    auto tStart = std::chrono::steady_clock::now();
    const int nCopies = 3;
    for (int i = 0; i < nCopies; ++i)
        CopyBytes(strSource, strTarget);
    const double dCopySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count() / nCopies;

    double dSeconds = 0;
    for (auto _ : state) {
        tStart = std::chrono::steady_clock::now();
        CPbzJob job;
        job.LoadFromFile(strSource);
        job.Save(strTarget, true);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    }
    const double dPerRun = dSeconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(source)));
    state.counters["per_bar"] = dPerRun / static_cast<double>(nBars);
    state.counters["copy_ratio"] = dPerRun / dCopySeconds;
}

void BM_SplitForMaxLength(benchmark::State& state)
{
    CSilentUserInterface ui;
    CUserInterfaceScope scope(ui);
    const long nBars = state.range(0);
    CPbzJob loaded;
    loaded.LoadFromFile(Utf8Path(JobFile(nBars)));
    double dSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CPbzJob job = loaded;
        state.ResumeTiming();
        const auto tStart = std::chrono::steady_clock::now();
        job.SplitForMaxLength(600.0, 0, false); // every bar of 800 mm is split
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        benchmark::DoNotOptimize(job);
    }
    state.counters["per_bar"] = dSeconds / static_cast<double>(state.iterations()) / static_cast<double>(nBars);
}

// The length split of source into target, whole or a bar at a time.
void SplitFileWith(bool bStreamed, const CString& strSource, const CString& strTarget)
{
    if (bStreamed) {
        CPbzJob::SplitFile(strSource, strTarget, 600.0, 0, false, true);
        return;
    }
    CPbzJob job;
    job.LoadFromFile(strSource);
    job.SplitForMaxLength(600.0, 0, false);
    job.Save(strTarget, true);
}

// A "VmRSS:" or "VmHWM:" figure of this process, in kilobytes.
long StatusKB(const char* pszKey)
{
    std::ifstream status("/proc/self/status");
    std::string strKey;
    long nKB = 0;
    while (status >> strKey) {
        if (strKey == pszKey && status >> nKB)
            return nKB;
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// Megabytes by which fnRun raises the resident memory. It runs in a child process, so that nothing a
// run before it left resident (freed heap this process keeps) hides the growth: the child gives back
// the free heap, resets its peak and reads it after the run. Negative when that failed.
template <class Run>
double RssGrowthMB(Run fnRun)
{
    int aPipe[2];
    if (::pipe(aPipe) != 0)
        return -1.0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(aPipe[0]);
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from what is resident now
        const long nBefore = StatusKB("VmRSS:");
        fnRun();
        const double dGrowth = nBefore < 0 ? -1.0 : static_cast<double>(StatusKB("VmHWM:") - nBefore) / 1024.0;
        const bool bSent = ::write(aPipe[1], &dGrowth, sizeof dGrowth) == static_cast<ssize_t>(sizeof dGrowth);
        ::_exit(bSent ? 0 : 1); // no destructors: the bench folder belongs to the parent
    }
    ::close(aPipe[1]);
    double dGrowth = -1.0;
    if (pid < 0 || ::read(aPipe[0], &dGrowth, sizeof dGrowth) != static_cast<ssize_t>(sizeof dGrowth))
        dGrowth = -1.0;
    ::close(aPipe[0]);
    int iStatus = 0;
    if (pid > 0)
        ::waitpid(pid, &iStatus, 0);
    return dGrowth;
}

void BM_SplitFile(benchmark::State& state)
{
    CSilentUserInterface ui;
    CUserInterfaceScope scope(ui);
    const long nBars = state.range(0);
    const bool bStreamed = state.range(1) != 0;
    const CString strSource = Utf8Path(JobFile(nBars)), strTarget = Utf8Path(BenchDirectory() / "split.pbz");
    for (auto _ : state)
        SplitFileWith(bStreamed, strSource, strTarget);
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(nBars),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_growth_mb"] = RssGrowthMB([&] { SplitFileWith(bStreamed, strSource, strTarget); });
}

} // namespace

BENCHMARK(BM_ByteCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitForMaxLength)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFile)->ArgsProduct({{10000, 100000}, {0, 1}})->ArgNames({"bars", "streamed"})->Unit(benchmark::kMillisecond);
