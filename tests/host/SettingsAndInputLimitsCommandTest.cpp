// The settings file and the input files of `tarmex` as a user meets them from outside the program: a job
// counter that no job number can follow, a settings file of mode 600 or one marked read-only, a lock file
// the user may only read, and files far larger than any the program reads. Each big file is written
// sparse or streamed, and removed with its folder; the peak memory of each run is logged.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path DemoProjectFile() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::vector<std::string> JobArgumentsWith(const fs::path& pathOut, const fs::path& pathSettings)
{
    return {"job", DemoProjectFile().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

unsigned SettingsModeOf(const fs::path& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void LogPeakMemory(const char* pszWhat, const SHostProgramRun& run)
{
    std::cout << "[ peak RSS ] " << pszWhat << ": " << run.lPeakKilobytes / 1024 << " MB\n";
}

// The address sanitizer's shadow memory and quarantine multiply what a run holds, so a sanitizer build
// logs the peak but does not bound it; the refusal itself is checked in every build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool s_bPeakBounded = false;
#else
constexpr bool s_bPeakBounded = true;
#endif

void ExpectPeakBelow(const SHostProgramRun& run, long lMegabytes)
{
    if (s_bPeakBounded) {
        EXPECT_LT(run.lPeakKilobytes, lMegabytes * 1024);
    }
}

} // namespace

// A counter beyond what a job file name takes, below 0, or no whole number: the job is refused naming
// the settings file and the value, no job file is made and the settings file stays as it was:
// 9223372036854775807 must not wrap into "Job-9223372036854775808.pbz", nor -5 give "Job-0004.pbz".
TEST(SettingsAndInputLimitsCommandTest, AJobCounterNoJobNumberFollowsIsRefusedNamingTheSettingsFile)
{
    struct SCase
    {
        const char* pszCounter; // as the settings file holds it
        const char* pszWhy;     // a part of the message
    };
    const SCase aCases[] = {
        {"9223372036854775807", "is 9223372036854775807, not a job number from 0 to 999999999"},
        {"18446744073709551615", "is not a whole number"},
        {"-5", "is -5, not a job number from 0 to 999999999"},
        {"3.5", "is not a whole number"},
        {"\"seven\"", "is not a whole number"},
        {"999999999", "has reached 999999999, the highest job number"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCounter);
        CTemporaryFolder folder;
        // Every value the job reads is there, so that nothing but the counter could change the file.
        const std::string strSettings = std::string(R"({"Company": {"Pbz": {"LastJobNr": )") + c.pszCounter + "}}}";
        const fs::path pathSettings = folder.Write("settings.json", strSettings);
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(folder.Path() / "out", pathSettings), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() + ": value LastJobNr of key Company\\Pbz"),
                  std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszWhy), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    }
}

// A rewrite of the settings file keeps its mode (a file only its owner may read stays so); one whose
// mode lets nobody write it is refused by name and stays as it was, and no job file is made: neither
// comes back 644, and the read-only file is not replaced.
TEST(SettingsAndInputLimitsCommandTest, TheSettingsFileKeepsItsModeAndAReadOnlyOneIsNotReplaced)
{
    struct SCase
    {
        unsigned uMode;
        int iExit;
    };
    for (const SCase& c : {SCase{0600, 0}, SCase{0640, 0}, SCase{0444, 1}, SCase{0400, 1}}) {
        SCOPED_TRACE(c.uMode);
        CTemporaryFolder folder;
        const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 6}}})";
        const fs::path pathSettings = folder.Write("settings.json", strSettings);
        fs::permissions(pathSettings, static_cast<fs::perms>(c.uMode));
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(folder.Path() / "out", pathSettings), folder.Path());
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr;
        EXPECT_EQ(SettingsModeOf(pathSettings), c.uMode);
        if (c.iExit == 0) {
            EXPECT_TRUE(fs::exists(folder.Path() / "out" / "Job00007.pbz"));
            EXPECT_NE(ReadBytes(pathSettings).find("\"LastJobNr\": 7"), std::string::npos) << ReadBytes(pathSettings);
        } else {
            EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() + " cannot be written: it is read-only"),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(ReadBytes(pathSettings), strSettings);
            EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        }
    }
}

// A lock only has to be held, never written: the settings file itself is the lock, so a lock file beside
// it that the user may only read stops nothing and stays as it is.
TEST(SettingsAndInputLimitsCommandTest, ALockFileTheUserMayOnlyReadStillHoldsTheSettings)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathLock = folder.Write("settings.json.lock", std::string());
    fs::create_directory(folder.Path() / "out");
    fs::permissions(pathLock, static_cast<fs::perms>(0444));
    const SHostProgramRun run = RunHostProgramAsNobody(JobArgumentsWith(folder.Path() / "out", pathSettings), folder.Path());
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_TRUE(fs::exists(folder.Path() / "out" / "Job00002.pbz")) << run.strErr;
    EXPECT_EQ(SettingsModeOf(pathLock), 0444u);
}

// Files far larger than any the program reads are refused by name and size before they are read:
// a settings file beyond 1 MB (before, 200 MB were read three times and written twice), a backup
// with one value of 200 MB (before, 1.77 GB and std::bad_alloc), a project with one text of 200 MB
// (before, "not valid JSON (Error allocating memory)"). The memory of each run stays far below the file.
TEST(SettingsAndInputLimitsCommandTest, FilesFarLargerThanAnyInputAreRefusedByNameInBoundedMemory)
{
    constexpr std::uint64_t s_nBig = std::uint64_t{200} << 20;
    CTemporaryFolder folder;
    {
        // Sparse: the size is what counts, and nothing of it is read.
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        fs::resize_file(pathSettings, s_nBig);
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(folder.Path() / "out", pathSettings), folder.Path());
        LogPeakMemory("200 MB settings file", run);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() + " holds 209715200 bytes, more than the 1048576 bytes (1 MB)"),
                  std::string::npos)
            << run.strErr;
        ExpectPeakBelow(run, 100);
        EXPECT_EQ(fs::file_size(pathSettings), s_nBig);
        EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>());
        fs::remove(pathSettings);
    }
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    // Streamed, so that the test itself never holds the big value.
    auto writeWithBigText = [&](const fs::path& path, const std::string& strBefore, const std::string& strAfter) {
        std::ofstream out(path, std::ios::binary);
        out << strBefore;
        const std::string strBlock(std::size_t{1} << 20, 'x');
        for (std::uint64_t n = 0; n < s_nBig; n += strBlock.size())
            out << strBlock;
        out << strAfter;
    };
    {
        const fs::path pathBackup = folder.Path() / "backup.xml";
        writeWithBigText(pathBackup,
                         "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\"><TARMEXFILTERBACKUP class=\"CTarmexFilterBackup\">"
                         "<m_strName type=\"string\">",
                         "</m_strName></TARMEXFILTERBACKUP></EavSerialize>\n");
        const SHostProgramRun run = RunHostProgram({"restore", pathBackup.string(), "--list", "--settings", pathSettings.string()},
                                                   folder.Path());
        LogPeakMemory("backup with a value of 200 MB", run);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("entry \"TARMEXFILTERBACKUP/m_strName\" of \"" + pathBackup.string() +
                                  "\": a value of 209715200 bytes, more than the 1048576 bytes (1 MB) one value may hold"),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos);
        ExpectPeakBelow(run, 400);
        fs::remove(pathBackup);
    }
    {
        // A comment is any text the loader passes over: the file is a valid project.
        const std::string strDemo = ReadBytes(DemoProjectFile());
        const fs::path pathProject = folder.Path() / "Big.json";
        fs::copy_file(DemoProjectFile().parent_path() / "HostData.json", folder.Path() / "HostData.json");
        writeWithBigText(pathProject, "{\n  \"_note\": \"", "\"," + strDemo.substr(strDemo.find('{') + 1));
        const SHostProgramRun run = RunHostProgram({"check", pathProject.string(), "--settings", pathSettings.string()}, folder.Path());
        LogPeakMemory("project with a text of 200 MB", run);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("Big.json: line 2, column 12: a text of 209715200 bytes, more than the 1048576 bytes (1 MB)"),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("allocating"), std::string::npos);
        ExpectPeakBelow(run, 400);
        fs::remove(pathProject);
    }
}
