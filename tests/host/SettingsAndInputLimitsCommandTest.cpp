// The settings file and the input files of `tarmex` as a user meets them from outside the program: a job
// counter that no job number can follow, a settings file of mode 600 or one marked read-only, a lock file
// the user may only read, and files far larger than any the program reads. Each big file is written
// sparse or streamed, and removed with its folder; the peak memory of each run is logged.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <thread>
#include <chrono>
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
            EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() +
                                      " cannot be written: it is read-only, and it stays as it is; no job was made"),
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

// Files far larger than any the program reads are refused by name and size before they are read: a
// settings file beyond 1 MB (never read whole nor written again), a backup with one value of 200 MB (no
// std::bad_alloc), a project with one text of 200 MB (refused for its size, not as "not valid JSON"). The
// memory of each run stays far below the file.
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

// An output folder given through a link in a folder that everybody may write (sticky, as /tmp) is not
// followed when the link is another user's, as the system's protected-links rule has it: anybody may plant
// one there, to have the administrator's job file replace a file of the planter's choice. The run is
// refused naming the link, and nothing is written where it points. A link of the run's own user, or of the
// folder's owner, is followed as before.
TEST(SettingsAndInputLimitsCommandTest, AnOutputFolderLinkOfAnotherUserInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant a link as another user";
    struct SCase
    {
        const char* pszCase;
        uid_t uidLink;
        bool bFollowed;
    };
    const SCase aCases[] = {{"a link of another user", s_idNobodyUser, false}, {"a link of the run's own user", 0, true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathShared = folder.Path() / "shared";
        const fs::path pathTarget = folder.Path() / "target";
        fs::create_directories(pathShared);
        fs::create_directories(pathTarget);
        fs::permissions(pathShared, fs::perms::all | fs::perms::sticky_bit);
        const fs::path pathLink = pathShared / "out";
        fs::create_directory_symlink(pathTarget, pathLink);
        ASSERT_EQ(::lchown(pathLink.c_str(), c.uidLink, c.uidLink), 0);
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(pathLink, pathSettings), folder.Path());
        if (c.bFollowed) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_TRUE(fs::exists(pathTarget / "Job00002.pbz")) << run.strErr;
            continue;
        }
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("The output folder " + pathLink.string() + " is not used: " + pathLink.string() +
                                  " is a link that is not followed: it belongs to another user, nobody (user id 65534), who may not write "),
                  std::string::npos)
            << run.strErr;
        EXPECT_EQ(FolderEntryNames(pathTarget), std::set<std::string>());
        EXPECT_EQ(ReadBytes(pathSettings), R"({"Company": {"Pbz": {"LastJobNr": 1}}})");
    }
}

// A settings file bound over the name the run is given (a container that mounts the user's settings file,
// the usual way to share one) cannot be replaced by a rename: a save rewrites it in place, as it does a
// file with a second name, and jobs run and count in the user's file, never refused as "the file is in use
// (Device or resource busy)".
TEST(SettingsAndInputLimitsCommandTest, ABindMountedSettingsFileIsRewrittenInPlaceAndJobsCount)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "user");
    fs::create_directories(folder.Path() / "container");
    const fs::path pathUser = folder.Write("user/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathContainer = folder.Write("container/settings.json", std::string("{}"));
    const CTestMount bound("--bind " + Quoted(pathUser), pathContainer);
    if (!bound.Mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    for (const char* pszJob : {"Job00002.pbz", "Job00003.pbz"}) {
        SCOPED_TRACE(pszJob);
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(folder.Path() / "out", pathContainer), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_TRUE(fs::exists(folder.Path() / "out" / pszJob)) << run.strOut;
    }
    EXPECT_NE(ReadBytes(pathUser).find(R"("LastJobNr": 3)"), std::string::npos) << ReadBytes(pathUser);
    EXPECT_EQ(FolderEntryNames(folder.Path() / "container"), std::set<std::string>{"settings.json"});
}

// Jobs one after the other through a bound settings file's own name and the name it is bound onto count
// on one counter: a save through the file's own name rewrites it in place too, since a new file renamed
// over that name would leave the other name with the old file, and the two names would count apart
// (Job00001, Job00001, Job00002, Job00002).
TEST(SettingsAndInputLimitsCommandTest, JobsThroughEitherNameOfABoundSettingsFileCountOnOneCounter)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "user");
    fs::create_directories(folder.Path() / "container");
    const fs::path pathUser = folder.Write("user/settings.json", std::string("{}"));
    const fs::path pathContainer = folder.Write("container/settings.json", std::string("{}"));
    const CTestMount bound("--bind " + Quoted(pathUser), pathContainer);
    if (!bound.Mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    const fs::path pathOut = folder.Path() / "out";
    for (const fs::path& pathSettings : {pathUser, pathContainer, pathUser, pathContainer}) {
        SCOPED_TRACE(pathSettings.string());
        const SHostProgramRun run = RunHostProgram(JobArgumentsWith(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
    }
    EXPECT_EQ(FolderEntryNames(pathOut),
              (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz", "Job00003.cmp", "Job00003.pbz",
                                     "Job00004.cmp", "Job00004.pbz"}));
    EXPECT_EQ(ReadBytes(pathUser), ReadBytes(pathContainer));
}

// A container binds the user's settings file onto its own name in a mount namespace of its own, which runs
// on the host cannot see: a host job's save through the file's own name replaces the file, and the
// container's name holds the old one from then on. The container's next job refuses that file by name
// instead of counting apart (its number would be one the host had already given).
TEST(SettingsAndInputLimitsCommandTest, ABoundSettingsFileReplacedUnderItsOtherNameIsRefusedNotCountedApart)
{
    if (std::system("unshare --mount true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "this system gives the test no mount namespace of its own";
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "user");
    fs::create_directories(folder.Path() / "container");
    const fs::path pathUser = folder.Write("user/settings.json", std::string("{}"));
    const fs::path pathContainer = folder.Write("container/settings.json", std::string("{}"));
    const fs::path pathOut = folder.Path() / "out";
    const std::string strJob = "XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + Quoted(TARMEX_CLI_PATH) + " job " +
                               Quoted(DemoProjectFile()) + " --answer no --out " + Quoted(pathOut) + " --settings ";
    const fs::path pathGo = folder.Path() / "go";
    const fs::path pathFirst = folder.Path() / "first-exit";
    const fs::path pathSecond = folder.Path() / "second-exit";
    const std::string strContainer = "mount --bind " + Quoted(pathUser) + " " + Quoted(pathContainer) + " || exit 9; " + strJob +
                                     Quoted(pathContainer) + " >/dev/null 2>&1; echo $? > " + Quoted(pathFirst) + "; while [ ! -e " +
                                     Quoted(pathGo) + " ]; do sleep 0.05; done; " + strJob + Quoted(pathContainer) + " >/dev/null 2>" +
                                     Quoted(folder.Path() / "second-err") + "; echo $? > " + Quoted(pathSecond);
    ASSERT_EQ(std::system(("unshare --mount --propagation private sh -c " + Quoted(strContainer) + " >/dev/null 2>&1 &").c_str()), 0);
    auto waitFor = [](const fs::path& path) {
        for (int i = 0; i < 600 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadBytes(path);
    };
    ASSERT_EQ(waitFor(pathFirst), "0\n");
    const SHostProgramRun host = RunHostProgram(JobArgumentsWith(pathOut, pathUser), folder.Path());
    EXPECT_EQ(host.iExit, 0) << host.strErr;
    std::ofstream(pathGo) << "";
    EXPECT_EQ(waitFor(pathSecond), "1\n");
    const std::string strErr = ReadBytes(folder.Path() / "second-err");
    EXPECT_NE(strErr.find("settings file " + pathContainer.string() + " cannot be used: the file under this name was replaced under "
                          "another of its names"),
              std::string::npos)
        << strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz"}));
}

// A settings file given as /proc/self/fd/N (a descriptor the shell opened) is resolved once, when the run
// starts: the run's own save replaces the file, after which that name would lead to the old one. Both
// saves of a job (its number, then its folder) reach the file, and the next job counts on.
TEST(SettingsAndInputLimitsCommandTest, ASettingsFileGivenByADescriptorNameIsResolvedOncePerRun)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathOut = folder.Path() / "out";
    for (const char* pszJob : {"Job00002.pbz", "Job00003.pbz"}) {
        SCOPED_TRACE(pszJob);
        CHostProcess process("job " + Quoted(DemoProjectFile()) + " --answer no --out " + Quoted(pathOut) + " --settings /proc/self/fd/3",
                             "exec 3<" + Quoted(pathSettings) + ";");
        const CHostProcess::SResult run = process.Wait();
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_TRUE(fs::exists(pathOut / pszJob)) << run.strOut;
    }
    EXPECT_NE(ReadBytes(pathSettings).find(R"("LastJobNr": 3)"), std::string::npos) << ReadBytes(pathSettings);
    EXPECT_NE(ReadBytes(pathSettings).find("LastJobDirectory"), std::string::npos) << ReadBytes(pathSettings);
}

// A settings file given by a name that leads to no file any more (/proc/self/fd/N of a file that was
// replaced since, as a save replaces it) is told in words a user can act on, naming the name; nothing is
// made, not "Too many levels of symbolic links".
TEST(SettingsAndInputLimitsCommandTest, ASettingsNameThatLeadsToNoFileAnyMoreIsToldInWordsAUserCanActOn)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
    const fs::path pathNewer = folder.Write("newer.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 7}}})"));
    const fs::path pathOut = folder.Path() / "out";
    CHostProcess process("job " + Quoted(DemoProjectFile()) + " --answer no --out " + Quoted(pathOut) + " --settings /proc/self/fd/3",
                         "exec 3<" + Quoted(pathSettings) + "; mv " + Quoted(pathNewer) + " " + Quoted(pathSettings) + ";");
    const CHostProcess::SResult run = process.Wait();
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find("settings file /proc/self/fd/3 cannot be read: the name leads to no file the system can open any more"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find("Too many levels of symbolic links"), std::string::npos) << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());
    EXPECT_EQ(ReadBytes(pathSettings), R"({"Company": {"Pbz": {"LastJobNr": 7}}})");
}

// A full output folder is told with the file that could not be written there, in the folder the user
// named: here the demo job goes through the temporary folder (its bar is split), which has room, and the
// output folder, a small disk of its own, has none. The question about the full disk never names the
// temporary job file in the temporary folder.
TEST(SettingsAndInputLimitsCommandTest, AFullOutputFolderIsToldWithTheFileThatCouldNotBeWrittenThere)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const CTestMount disk("-t tmpfs -o size=16k tmpfs", pathOut);
    if (!disk.Mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    // Filled to the last block.
    (void)!std::system(("dd if=/dev/zero of=" + Quoted(pathOut / "filler") + " bs=4k count=64 2>/dev/null").c_str());
    const fs::path pathSettings =
        folder.Write("settings.json", nlohmann::json{{"Company", {{"PbzAddin", {{"InstallDirectory", (folder.Path() / "install").string()}}}}}});
    const SHostProgramRun run = RunHostProgram(JobArgumentsWith(pathOut, pathSettings), folder.Path());
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find((pathOut / "Job00001.cmp").string()), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.find((folder.Path() / "install").string()), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strOut.find((folder.Path() / "install").string()), std::string::npos) << run.strOut;
    EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>{"filler"});
}
