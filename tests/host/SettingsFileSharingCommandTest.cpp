// The settings file of `tarmex job` as users share it, seen from outside the program: a job's exit code
// says whether its files were made, the file keeps the form it was written in and stays within what its
// reader takes, a linked file stays linked (one job counter for all who link to it), its owner stays,
// and a lock that a hung or stopped run holds is waited for only so long, told, and refused by name.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "afx/AtomicFile.h"
#include "afx/String.h"
#include "../support/EndedProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <utility>
#include <future>
#include <thread>
#include <grp.h>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path SharingDemoProjectFile() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::vector<std::string> SharingJobArguments(const fs::path& pathOut, const fs::path& pathSettings,
                                      const std::vector<std::string>& vctMore = {})
{
    std::vector<std::string> vct{"job", SharingDemoProjectFile().string(), "--out", pathOut.string(), "--answer", "no",
                                 "--settings", pathSettings.string()};
    vct.insert(vct.end(), vctMore.begin(), vctMore.end());
    return vct;
}


long LastJobNrOf(const fs::path& pathSettings)
{
    const nlohmann::json settings = nlohmann::json::parse(ReadBytes(pathSettings));
    return settings.at("Company").at("Pbz").at("LastJobNr").get<long>();
}

struct stat SharingStatusOf(const fs::path& path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status;
}

// An exclusive lock of this test process on a file or folder, as a run that hangs holds it.
class CHeldLock
{
public:
    explicit CHeldLock(const fs::path& path)
    {
        m_fd = fs::is_directory(path) ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                      : ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(m_fd, 0) << path;
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~CHeldLock() { ::close(m_fd); }
    CHeldLock(const CHeldLock&) = delete;
    CHeldLock& operator=(const CHeldLock&) = delete;

private:
    int m_fd = -1;
};

// Waits until the file exists, which the fault shim makes when a run reaches its stop; false when the run
// ended first or the file does not come within two minutes (a stop that is never reached).
bool StopReached(const fs::path& pathMark, std::future<SHostProgramRun>& run)
{
    for (int i = 0; i < 12000; ++i) {
        if (fs::exists(pathMark))
            return true;
        if (run.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
            return fs::exists(pathMark);
    }
    return false;
}

// The job file a run names on stdout ("Job00004.pbz"); empty when it names none.
std::string JobFileOf(const SHostProgramRun& run)
{
    const size_t nAt = run.strOut.find(".pbz");
    return nAt == std::string::npos || nAt < 8 ? std::string() : run.strOut.substr(nAt - 8, 12);
}

// Two jobs at once that share a settings file: the first stops inside its save, the settings held; the
// second starts then and asks for the settings lock once before the first goes on. vctLockRule is added to
// both runs' environment (how the fault shim answers locks). Answers both runs; none when a stop was never
// reached (told as a failure).
std::optional<std::pair<SHostProgramRun, SHostProgramRun>> RunTwoJobsTheFirstInItsSave(const CTemporaryFolder& folder,
                                                                                      const std::vector<std::string>& vctFirst,
                                                                                      const std::vector<std::string>& vctSecond,
                                                                                      const std::vector<std::string>& vctLockRule = {})
{
    const fs::path pathGo = folder.Path() / "go";
    const fs::path pathFirstStopped = folder.Path() / "first-stopped";
    const fs::path pathSecondTried = folder.Path() / "second-tried";
    for (const char* pszFolder : {"run-first", "run-second"})
        fs::create_directories(folder.Path() / pszFolder);
    auto environment = [&](const SShimStop& stop) {
        std::vector<std::string> vctEnvironment = ShimEnvironment(stop);
        vctEnvironment.insert(vctEnvironment.end(), vctLockRule.begin(), vctLockRule.end());
        return vctEnvironment;
    };
    std::future<SHostProgramRun> first = std::async(std::launch::async, [&] {
        return RunHostProgram(vctFirst, folder.Path() / "run-first",
                              environment({.strCall = "write", .strPath = "settings.json", .strAction = "wait:" + pathGo.string(),
                                           .strMark = pathFirstStopped.string()}));
    });
    if (!StopReached(pathFirstStopped, first)) {
        ADD_FAILURE() << "the first job never wrote its settings";
        return std::nullopt;
    }
    std::future<SHostProgramRun> second = std::async(std::launch::async, [&] {
        return RunHostProgram(vctSecond, folder.Path() / "run-second",
                              environment({.strCall = "flock", .strPath = "settings.json", .strAction = "sleep:0", .bAfter = true,
                                           .strMark = pathSecondTried.string()}));
    });
    const bool bSecondTried = StopReached(pathSecondTried, second);
    folder.Write("go", std::string());
    if (!bSecondTried)
        ADD_FAILURE() << "the second job never asked for the settings lock";
    std::pair<SHostProgramRun, SHostProgramRun> runs{first.get(), second.get()};
    if (!bSecondTried)
        return std::nullopt;
    return runs;
}

// A settings text of about nBytes, compact: many small values some keys deep, as a settings file that
// keeps the values of many add-ins holds them, with the job counter at lLastJobNr.
std::string LargeCompactSettings(size_t nBytes, long lLastJobNr)
{
    nlohmann::json root = {{"Company", {{"Pbz", {{"LastJobNr", lLastJobNr}}}}}};
    nlohmann::json& extra = root["Company"]["AddinValues"];
    // Measured once a group's size is known, not after every group.
    size_t nGroupBytes = 0;
    for (int i = 0; nGroupBytes == 0 || (i + 1) * nGroupBytes < nBytes; ++i) {
        for (int j = 0; j < 100; ++j)
            extra["a" + std::to_string(i)]["b"]["c"]["d"]["e"]["v" + std::to_string(j)] = j;
        if (i == 0)
            nGroupBytes = extra.dump().size();
    }
    while (root.dump().size() < nBytes)
        extra["z"]["b"]["c"]["d"]["e"]["v" + std::to_string(extra["z"]["b"]["c"]["d"]["e"].size())] = 1;
    return root.dump();
}

// A settings text indented by two blanks, nBytes long: small values, padded by one long text.
std::string IndentedSettingsOf(size_t nBytes)
{
    nlohmann::json root = nlohmann::json::parse(LargeCompactSettings(250 * 1024, 1));
    root["Company"]["Notes"] = "";
    const size_t nBase = root.dump(2).size();
    EXPECT_LT(nBase, nBytes) << "the small values alone fill the file";
    root["Company"]["Notes"] = std::string(nBytes > nBase ? nBytes - nBase : 0, 'n');
    return root.dump(2);
}

// The text of the copy a rewrite in place keeps beside a settings file, headed as a save heads it: its
// length and FNV-1a digest, and the length, digest and page digests of the text it replaces.
std::string RewriteCopyText(const std::string& strText, const std::string& strReplaced)
{
    auto digest = [](std::string_view str) {
        unsigned long long nDigest = 0xcbf29ce484222325ull;
        for (const char ch : str)
            nDigest = (nDigest ^ static_cast<unsigned char>(ch)) * 0x100000001b3ull;
        return nDigest;
    };
    char szHead[128];
    std::snprintf(szHead, sizeof szHead, "tarmex settings rewrite %zu %llx replaces %zu %llx ", strText.size(), digest(strText),
                  strReplaced.size(), digest(strReplaced));
    std::string strHead = szHead;
    for (size_t nAt = 0; nAt < strReplaced.size(); nAt += 4096) {
        std::snprintf(szHead, sizeof szHead, "%s%llx", nAt == 0 ? "" : ",", digest(std::string_view(strReplaced).substr(nAt, 4096)));
        strHead += szHead;
    }
    return strHead + "\n" + strText;
}

} // namespace

// Whatever could refuse the job's record in the settings is looked at before the first job file is
// written: a read-only settings file, or one with no room left for the record, refuses the job with no
// file made and the settings as they were, whether the job file is numbered or named after job and item;
// so does a value where the record's key belongs. A job named after job and item must not write its files
// and then exit 1, again at every rerun.
TEST(SettingsFileSharingCommandTest, ASettingsFileThatCannotTakeTheRecordRefusesTheJobBeforeAnyFile)
{
    struct SCase
    {
        const char* pszName;
        long lJobNameObjectItem;
        bool bReadOnly;
        size_t nFillBytes; // 0: a small file
        const char* pszMessage;
        bool bKeyIsValue = false; // a value stands where the record's key belongs
    };
    const SCase aCases[] = {
        {"named after job and item, read-only", 1, true, 0, " cannot be written: it is read-only"},
        {"numbered, read-only", 0, true, 0, " cannot be written: it is read-only"},
        {"named after job and item, no room left", 1, false, 1048576 - 200,
         "and a settings file may hold 1048576 bytes (1 MB); it stays as it is"},
        {"named after job and item, the record's key a value", 1, false, 0,
         ": Company\\Pbz is a value, not a key, so no job can be recorded under it", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        nlohmann::json settings =
            nlohmann::json::parse(c.nFillBytes ? LargeCompactSettings(c.nFillBytes - 4000, 4) : std::string("{}"));
        settings["Company"]["PbzAddin"]["JobNameObjectItem"] = c.lJobNameObjectItem;
        settings["Company"]["Pbz"]["LastJobNr"] = 4;
        if (c.bKeyIsValue)
            settings["Company"]["Pbz"] = 4;
        std::string strSettings = settings.dump();
        if (c.nFillBytes)
            strSettings += std::string(c.nFillBytes - strSettings.size(), ' ');
        const fs::path pathSettings = folder.Write("settings.json", strSettings);
        if (c.bReadOnly)
            fs::permissions(pathSettings, static_cast<fs::perms>(0444));
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("settings file " + pathSettings.string()), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszMessage), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("; no job was made"), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        EXPECT_TRUE(ReadBytes(pathSettings) == strSettings) << "the settings file was changed";
    }
}

// A save writes the settings in the form they were read in: on one line stays on one line (with or
// without blanks), an indentation by tabs or four blanks is kept. A file that the program accepts stays
// one it accepts: 400 KB on one line stay one line, never grown by indentation past the limit (which would
// refuse every later run); a file near the limit whose indented form would pass it is written on one line
// instead.
TEST(SettingsFileSharingCommandTest, TheSettingsFileKeepsItsFormAndStaysWithinWhatItsReaderTakes)
{
    struct SCase
    {
        const char* pszName;
        std::string strSettings;
        std::function<void(const std::string&)> fnExpect; // the file after the first job
    };
    const auto oneLine = [](const std::string& strText) { return strText.find('\n') == std::string::npos; };
    const std::string strLarge = LargeCompactSettings(400 * 1024, 1);
    // Within what the reader takes, but not once the job's record is added in this form.
    const std::string strNearLimitIndented = IndentedSettingsOf(1048576 - 40);
    const SCase aCases[] = {
        {"compact", R"({"Company":{"Pbz":{"LastJobNr":1}}})",
         [&](const std::string& str) {
             EXPECT_TRUE(oneLine(str));
             EXPECT_NE(str.find(R"("LastJobNr":2})"), std::string::npos) << str;
         }},
        {"one line with blanks and a final line break", "{\"Company\": {\"Pbz\": {\"LastJobNr\": 1}}}\n",
         [&](const std::string& str) {
             EXPECT_TRUE(oneLine(str.substr(0, str.size() - 1)));
             EXPECT_EQ(str.back(), '\n');
             EXPECT_NE(str.find(R"("LastJobNr": 2})"), std::string::npos) << str;
         }},
        {"indented by tabs", "{\n\t\"Company\": {\n\t\t\"Pbz\": {\n\t\t\t\"LastJobNr\": 1\n\t\t}\n\t}\n}",
         [&](const std::string& str) {
             EXPECT_EQ(str.rfind("{\n\t\"Company\": {\n\t\t\"Pbz\": {\n", 0), 0u) << str;
             EXPECT_NE(str.find("\t\t\t\"LastJobNr\": 2"), std::string::npos) << str;
         }},
        {"indented by four blanks", "{\n    \"Company\": {\n        \"Pbz\": {\n            \"LastJobNr\": 1\n        }\n    }\n}\n",
         [&](const std::string& str) {
             EXPECT_NE(str.find("\n            \"LastJobNr\": 2"), std::string::npos) << str;
         }},
        {"400 KB on one line", strLarge,
         [&](const std::string& str) {
             EXPECT_TRUE(oneLine(str));
             EXPECT_LT(str.size(), strLarge.size() + 4096);
         }},
        {"indented near the limit", strNearLimitIndented,
         [&](const std::string& str) { EXPECT_TRUE(oneLine(str)); }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        const fs::path pathSettings = folder.Write("settings.json", c.strSettings);
        const SHostProgramRun first = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        ASSERT_EQ(first.iExit, 0) << first.strErr;
        const std::string strAfter = ReadBytes(pathSettings);
        EXPECT_LE(strAfter.size(), 1048576u);
        c.fnExpect(strAfter);
        const SHostProgramRun second = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        EXPECT_EQ(second.iExit, 0) << second.strErr;
        EXPECT_EQ(LastJobNrOf(pathSettings), 3);
        EXPECT_EQ(FolderEntryNames(folder.Path() / "out").count("Job00003.pbz"), 1u);
    }
}

// A settings file that is a symbolic link is written through the link: the link stays, the file it
// names gets the new counter in its own folder and keeps its mode, and two users who link to one file
// share its job counter, so that no job number repeats. A file that another name shares (a hard link)
// keeps both names on the one file.
TEST(SettingsFileSharingCommandTest, ALinkedSettingsFileStaysLinkedAndItsCounterShared)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "shared");
    fs::create_directories(folder.Path() / "anna");
    fs::create_directories(folder.Path() / "bert");
    const fs::path pathShared = folder.Write("shared/settings.json", std::string("{\"Company\": {\"Pbz\": {\"LastJobNr\": 10}}}\n"));
    fs::permissions(pathShared, static_cast<fs::perms>(0640));
    const fs::path pathAnna = folder.Path() / "anna" / "settings.json";
    const fs::path pathBert = folder.Path() / "bert" / "settings.json";
    fs::create_symlink("../shared/settings.json", pathAnna);
    fs::create_symlink(pathShared, pathBert);
    const fs::path pathHard = folder.Path() / "hard.json";
    fs::create_hard_link(pathShared, pathHard);

    struct SCase
    {
        const fs::path& pathSettings;
        long lNumber;
    };
    for (const SCase& c : {SCase{pathAnna, 11}, SCase{pathBert, 12}, SCase{pathHard, 13}, SCase{pathAnna, 14}}) {
        SCOPED_TRACE(c.pathSettings);
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", c.pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        char szName[32];
        std::snprintf(szName, sizeof szName, "Job%05ld.pbz", c.lNumber);
        EXPECT_NE(run.strOut.find(szName), std::string::npos) << run.strOut;
        EXPECT_EQ(LastJobNrOf(pathShared), c.lNumber);
    }
    EXPECT_TRUE(fs::is_symlink(pathAnna));
    EXPECT_EQ(fs::read_symlink(pathAnna), fs::path("../shared/settings.json"));
    EXPECT_TRUE(fs::is_symlink(pathBert));
    EXPECT_EQ(fs::read_symlink(pathBert), pathShared);
    EXPECT_EQ(SharingStatusOf(pathHard).st_ino, SharingStatusOf(pathShared).st_ino);
    EXPECT_EQ(SharingStatusOf(pathShared).st_nlink, 2u);
    EXPECT_EQ(SharingStatusOf(pathShared).st_mode & 07777, 0640u);
    // The lock is the file itself, which every user of it meets by whatever name; nothing else is left.
    EXPECT_EQ(FolderEntryNames(folder.Path() / "shared"), (std::set<std::string>{"settings.json"}));
    EXPECT_EQ(FolderEntryNames(folder.Path() / "anna"), std::set<std::string>{"settings.json"});
}

// A run keeps the settings file's owner and group: the administrator's run writes a user's file as that
// user's, and another user's run writes a shared file it may write without taking it over (in place,
// since a new file of that user's could not be given the owner's name).
TEST(SettingsFileSharingCommandTest, ARunAsAnotherUserKeepsTheSettingsFilesOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator to hand files to other users";
    {
        CTemporaryFolder folder;
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        ASSERT_EQ(::chown(pathSettings.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(LastJobNrOf(pathSettings), 2);
        EXPECT_EQ(SharingStatusOf(pathSettings).st_uid, s_idNobodyUser);
        EXPECT_EQ(SharingStatusOf(pathSettings).st_gid, s_idNobodyUser);
    }
    {
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "shared");
        const fs::path pathSettings = folder.Write("shared/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        const fs::path pathLock = folder.Write("shared/settings.json.lock", std::string());
        const SHostProgramRun run = RunHostProgramAsNobody(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(), [&] {
            // The administrator's shared file, which every user may write, in a folder only it may write.
            for (const fs::path& path : {folder.Path() / "shared", pathSettings, pathLock})
                ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
            fs::permissions(pathSettings, static_cast<fs::perms>(0666));
            fs::permissions(pathLock, static_cast<fs::perms>(0666));
        });
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(LastJobNrOf(pathSettings), 2);
        EXPECT_EQ(SharingStatusOf(pathSettings).st_uid, 0u);
        EXPECT_EQ(SharingStatusOf(pathSettings).st_mode & 07777, 0666u);
    }
}

// A lock that another run holds (one that hangs or was stopped) is waited for at most the bound: 5 s,
// or what --wait gives. A wait past a second is told with the holder's process, and the refusal names
// it; nothing is made and the settings stay as they were. The job never waits silently as long as the
// holder lives, holding the rules' read moment all the while.
TEST(SettingsFileSharingCommandTest, AHeldLockIsWaitedForWithinTheBoundToldAndRefusedNamingItsHolder)
{
    struct SCase
    {
        const char* pszName;
        bool bSettingsLock; // else the output folder's
        std::vector<std::string> vctWait;
        const char* pszBound;
        bool bTold;
    };
    const SCase aCases[] = {
        {"settings lock, default bound", true, {}, "5 s", true},
        {"settings lock, --wait 1.5", true, {"--wait", "1.5"}, "1.5 s", true},
        {"settings lock, --wait 0", true, {"--wait", "0"}, "0 s", false},
        {"output folder, --wait 1.5", false, {"--wait", "1.5"}, "1.5 s", true},
    };
    const std::string strHolder = "process " + std::to_string(::getpid());
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 1}}})";
        const fs::path pathSettings = folder.Write("settings.json", strSettings);
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const CHeldLock held(c.bSettingsLock ? pathSettings : pathOut);
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(pathOut, pathSettings, c.vctWait), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        const std::string strWhat = c.bSettingsLock ? "settings file " + pathSettings.string() : "output folder " + pathOut.string();
        EXPECT_NE(run.strErr.find(strWhat + " is held by " + strHolder + " for longer than " + c.pszBound), std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("tarmex: waiting for the ") != std::string::npos, c.bTold) << run.strErr;
        if (c.bTold) {
            EXPECT_NE(run.strErr.find(", held by " + strHolder + " (at most " + c.pszBound), std::string::npos) << run.strErr;
        }
        EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>()) << "no job file";
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    }
}

// The settings' own faults are told by their real cause: a folder in which the user may make no file is
// "Permission denied" (it was "No such file or directory"), and the temporary file of a run killed while
// it saved goes with the next save once that run has ended (it stayed beside the file for good), and so
// does an old file linked aside under such a name, whichever way that save writes.
TEST(SettingsFileSharingCommandTest, TheSettingsFaultsAreToldByTheirCauseAndAKilledSaveLeavesNothing)
{
    if (::geteuid() == 0) {
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 1}}})";
        const fs::path pathSettings = folder.Write("config/settings.json", strSettings);
        const SHostProgramRun run = RunHostProgramAsNobody(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(), [&] {
            ASSERT_EQ(::chown((folder.Path() / "config").c_str(), 0, 0), 0);
            fs::permissions(folder.Path() / "config", static_cast<fs::perms>(0755));
        });
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() + " cannot be written"), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find("Permission denied"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("No such file or directory"), std::string::npos) << run.strErr;
        EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    }
    {
        CTemporaryFolder folder;
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        // The temporary name a save of this process would take, as an ended process of this machine took it.
        std::string strTemporary = fs::path(CAtomicFile::MakeTemporaryPath(CString::FromUtf8(pathSettings.string())).ToUtf8()).filename().string();
        const std::string strOwnPid = "-" + std::to_string(::getpid()) + ".";
        const size_t nPid = strTemporary.rfind(strOwnPid);
        ASSERT_NE(nPid, std::string::npos) << strTemporary;
        strTemporary.replace(nPid, strOwnPid.size(), "-" + std::to_string(EndedProcess()) + ".");
        folder.Write(strTemporary, std::string("{\"Company\": {\"Pb"));
        // A second name of the settings file under a temporary name of an ended run (a kill inside a save
        // of an earlier version, which linked the old file aside): it goes, so that later saves in place
        // do not keep it.
        std::string strAside = strTemporary;
        strAside.back() = strAside.back() == 'a' ? 'b' : 'a';
        fs::create_hard_link(pathSettings, folder.Path() / strAside);
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(LastJobNrOf(pathSettings), 2);
        EXPECT_FALSE(fs::exists(folder.Path() / strTemporary)) << strTemporary;
        EXPECT_FALSE(fs::exists(folder.Path() / strAside)) << strAside;
        EXPECT_EQ(SharingStatusOf(pathSettings).st_nlink, 1u);
    }
}

// Two hard-linked names of one settings file are one file with one lock: a job through each name at
// once, the first stopped inside its save, take distinct numbers and the counter counts both: the lock is
// the file's, not a name's.
TEST(SettingsFileSharingCommandTest, JobsThroughTwoHardLinkedNamesAtOnceTakeDistinctNumbers)
{
    CTemporaryFolder folder;
    for (const char* pszFolder : {"anna", "bert", "run-first", "run-second"})
        fs::create_directories(folder.Path() / pszFolder);
    const fs::path pathFirst = folder.Write("anna/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 3}}})"));
    const fs::path pathSecond = folder.Path() / "bert" / "settings.json";
    fs::create_hard_link(pathFirst, pathSecond);
    // A first job stores what a job stores once, so that the next job's first save is its number's.
    ASSERT_EQ(RunHostProgram(SharingJobArguments(folder.Path() / "out-warm", pathFirst), folder.Path()).iExit, 0);
    ASSERT_EQ(LastJobNrOf(pathSecond), 4);

    const auto runs = RunTwoJobsTheFirstInItsSave(folder, SharingJobArguments(folder.Path() / "out-first", pathFirst),
                                                  SharingJobArguments(folder.Path() / "out-second", pathSecond, {"--wait", "120"}));
    ASSERT_TRUE(runs);
    const auto& [firstRun, secondRun] = *runs;
    ASSERT_EQ(firstRun.iExit, 0) << firstRun.strErr;
    ASSERT_EQ(secondRun.iExit, 0) << secondRun.strErr;
    EXPECT_NE(JobFileOf(firstRun), JobFileOf(secondRun)) << firstRun.strOut << secondRun.strOut;
    EXPECT_EQ((std::set<std::string>{JobFileOf(firstRun), JobFileOf(secondRun)}), (std::set<std::string>{"Job00005.pbz", "Job00006.pbz"}));
    EXPECT_EQ(LastJobNrOf(pathFirst), 6);
    EXPECT_EQ(SharingStatusOf(pathFirst).st_ino, SharingStatusOf(pathSecond).st_ino);
    EXPECT_EQ(SharingStatusOf(pathFirst).st_nlink, 2u);
}

// A kill at any step of a save leaves a settings file that reads, with the names it had and nothing
// beside it once the next job has saved: a file replaced whole changes by one rename (a killed run's
// temporary file goes with the next save), and a file rewritten in place (it has a second name) holds
// the old or the new text, a shorter one padded with blanks until it is cut. The traps: a kill at the
// replace that leaves the old file linked aside for good (two links, so every later save is in place and
// keeps the temporary names), and a kill between an in-place write and its cut that leaves no JSON.
TEST(SettingsFileSharingCommandTest, AKillAtAnyStepOfASaveLeavesOneReadableFileAndNothingBesideIt)
{
    struct SKind
    {
        const char* pszName;
        bool bSecondName;
    };
    // Blanks after the text: the in-place save writes a shorter text, padded and then cut.
    const std::string strSettings = std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})") + std::string(4096, ' ') + "\n";
    for (const SKind& kind : {SKind{"replaced whole", false}, SKind{"rewritten in place, a second name elsewhere", true}}) {
        int iKills = 0;
        std::set<std::string> setKilledAt;
        for (const char* pszCall : {"open", "write", "fsync", "ftruncate", "rename", "unlink"}) {
            // Every matching call in turn, until a run meets no more of them.
            for (long lNth = 1; lNth <= 16; ++lNth) {
                SCOPED_TRACE(std::string(kind.pszName) + ", killed at " + pszCall + " " + std::to_string(lNth));
                CTemporaryFolder folder;
                fs::create_directories(folder.Path() / "config");
                fs::create_directories(folder.Path() / "elsewhere");
                const fs::path pathSettings = folder.Write("config/settings.json", strSettings);
                if (kind.bSecondName)
                    fs::create_hard_link(pathSettings, folder.Path() / "elsewhere" / "settings.json");
                const SHostProgramRun killed =
                    RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(),
                                   ShimEnvironment({.strCall = pszCall, .strPath = "settings.json", .strAction = "kill", .lNth = lNth, .bAfter = false, .strMark = ""}));
                if (killed.iExit != -1)
                    break; // no such call left: the run went through
                ++iKills;
                setKilledAt.insert(pszCall);
                // A kill after the new text stood whole in the copy beside the file: the next run reads it,
                // and the killed run's number counts as taken.
                const fs::path pathCopy = folder.Path() / "config" / "settings.json.rewriting";
                const std::string strCopy = ReadBytes(pathCopy);
                const long lAfterKill = fs::exists(pathCopy) ? nlohmann::json::parse(strCopy.substr(strCopy.find('\n') + 1))
                                                                   .at("Company").at("Pbz").at("LastJobNr").get<long>()
                                                             : LastJobNrOf(pathSettings);
                for (int iJob = 1; iJob <= 3; ++iJob) {
                    const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
                    ASSERT_EQ(run.iExit, 0) << run.strErr;
                }
                EXPECT_EQ(LastJobNrOf(pathSettings), lAfterKill + 3);
                EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
                EXPECT_EQ(SharingStatusOf(pathSettings).st_nlink, kind.bSecondName ? 2u : 1u);
                if (kind.bSecondName) {
                    EXPECT_EQ(FolderEntryNames(folder.Path() / "elsewhere"), std::set<std::string>{"settings.json"});
                    EXPECT_EQ(SharingStatusOf(folder.Path() / "elsewhere" / "settings.json").st_ino, SharingStatusOf(pathSettings).st_ino);
                }
            }
        }
        // Each way of saving was met at its write, its sync and its rename or cut, not only at a read.
        for (const char* pszStep : {"write", "fsync", kind.bSecondName ? "ftruncate" : "rename"})
            EXPECT_EQ(setKilledAt.count(pszStep), 1u) << kind.pszName << ": never killed at " << pszStep;
        RecordProperty(kind.bSecondName ? "KillsInPlace" : "KillsReplaced", iKills);
    }
}

// Links are resolved as the system resolves them, so a save writes the file a read reads: a folder
// reached through a link, holding a link relative to its own folder, names the real file two folders
// away. Links resolved by their words would make the save write a new folder and file beside the linked
// folder, where the counter never reaches the real file. A link to a file not made yet makes
// it where the link points, and stays a link.
TEST(SettingsFileSharingCommandTest, ASettingsFileReachedThroughLinkedFoldersIsSavedWhereTheSystemFindsIt)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "dot" / "config");
    fs::create_directories(folder.Path() / "dot" / "shared");
    const fs::path pathReal = folder.Write("dot/shared/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 7}}})"));
    fs::create_directory_symlink("dot/config", folder.Path() / "config");
    fs::create_symlink("../shared/settings.json", folder.Path() / "dot" / "config" / "settings.json");
    const SHostProgramRun run =
        RunHostProgram(SharingJobArguments(folder.Path() / "out", folder.Path() / "config" / "settings.json"), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(LastJobNrOf(pathReal), 8);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "shared"))) << "a folder was made beside the linked one";
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "config"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "dot" / "config" / "settings.json"));
    EXPECT_EQ(FolderEntryNames(folder.Path() / "dot" / "shared"), std::set<std::string>{"settings.json"});

    // A link to a settings file not made yet, relative, through the linked folder.
    fs::create_directories(folder.Path() / "dot" / "new");
    fs::create_symlink("../new/settings.json", folder.Path() / "dot" / "config" / "fresh.json");
    const SHostProgramRun fresh = RunHostProgram({"job", SharingDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                                  "--answer", "no"},
                                                 folder.Path(), {"TARMEX_SETTINGS=" + (folder.Path() / "config" / "fresh.json").string()});
    ASSERT_EQ(fresh.iExit, 0) << fresh.strErr;
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "dot" / "config" / "fresh.json"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Path() / "dot" / "new" / "settings.json")));
    EXPECT_GE(LastJobNrOf(folder.Path() / "dot" / "new" / "settings.json"), 1);
}

// A link planted where a settings lock could lie opens, empties and makes nothing: a settings file that
// exists is its own lock, and the lock beside a file not made yet is opened without following a link, so
// the run is refused naming that lock; no saving run makes (empty) the file the link names.
TEST(SettingsFileSharingCommandTest, ALinkPlantedAsTheSettingsLockMakesNothing)
{
    struct SCase
    {
        const char* pszName;
        bool bSettingsExist;
        bool bVictimExists;
    };
    const SCase aCases[] = {
        {"settings file there, the link names a file that is not", true, false},
        {"settings file there, the link names another file", true, true},
        {"settings file not made yet, the link names a file that is not", false, false},
        {"settings file not made yet, the link names another file", false, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        fs::create_directories(folder.Path() / "victim");
        const fs::path pathSettings = folder.Path() / "config" / "settings.json";
        if (c.bSettingsExist)
            folder.Write("config/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        const fs::path pathVictim = folder.Path() / "victim" / "precious.txt";
        const std::string strVictim = "another user's text\n";
        if (c.bVictimExists)
            folder.Write("victim/precious.txt", strVictim);
        fs::create_symlink(pathVictim, folder.Path() / "config" / "settings.json.lock");
        const SHostProgramRun run = RunHostProgram({"job", SharingDemoProjectFile().string(), "--out", (folder.Path() / "out").string(),
                                                    "--answer", "no"},
                                                   folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()});
        if (c.bSettingsExist) {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(LastJobNrOf(pathSettings), 2);
        } else {
            EXPECT_EQ(run.iExit, 1) << run.strErr;
            EXPECT_NE(run.strErr.find("its lock " + (folder.Path() / "config" / "settings.json.lock").string() + " is no regular file"),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        }
        EXPECT_EQ(fs::exists(pathVictim), c.bVictimExists);
        if (c.bVictimExists) {
            EXPECT_EQ(ReadBytes(pathVictim), strVictim);
        }
        EXPECT_TRUE(fs::is_symlink(folder.Path() / "config" / "settings.json.lock"));
    }
}

// On a network file system an exclusive lock holds only on a descriptor open for writing; the fault shim
// answers every other one with EBADF, as such a file system does. Two jobs sharing one settings file and
// one job folder there, the first stopped inside its save with the settings held, still take distinct
// numbers, and both pairs stand whole in the folder; no lock was refused. A settings lock taken on a
// descriptor open only for reading would be refused, taken for a file system without locks, and let the
// second job take the first one's number without a word.
TEST(SettingsFileSharingCommandTest, JobsSharingASettingsFileAndAFolderOnANetworkFileSystemTakeDistinctNumbers)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 3}}})"));
    const fs::path pathOut = folder.Path() / "out";
    // A first job stores what a job stores once, so that the next job's first save is its number's.
    ASSERT_EQ(RunHostProgram(SharingJobArguments(pathOut, pathSettings), folder.Path(), ShimLockEnvironment("network")).iExit, 0);
    ASSERT_EQ(LastJobNrOf(pathSettings), 4);

    const auto runs = RunTwoJobsTheFirstInItsSave(folder, SharingJobArguments(pathOut, pathSettings),
                                                  SharingJobArguments(pathOut, pathSettings, {"--wait", "120"}),
                                                  {"TARMEX_SHIM_LOCKS=network", "TARMEX_SHIM_LOCKS_PATH="});
    ASSERT_TRUE(runs);
    const auto& [firstRun, secondRun] = *runs;
    ASSERT_EQ(firstRun.iExit, 0) << firstRun.strErr;
    ASSERT_EQ(secondRun.iExit, 0) << secondRun.strErr;
    EXPECT_EQ((std::set<std::string>{JobFileOf(firstRun), JobFileOf(secondRun)}), (std::set<std::string>{"Job00005.pbz", "Job00006.pbz"}))
        << firstRun.strOut << secondRun.strOut;
    EXPECT_EQ(LastJobNrOf(pathSettings), 6);
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job00004.cmp", "Job00004.pbz", "Job00005.cmp", "Job00005.pbz",
                                                               "Job00006.cmp", "Job00006.pbz"}));
    for (const SHostProgramRun* pRun : {&firstRun, &secondRun})
        EXPECT_EQ(pRun->strErr.find("refuses the lock"), std::string::npos) << pRun->strErr;
}

namespace {

// Whether a settings file's bytes are a JSON text a reader takes.
bool ReadsAsJson(const fs::path& pathSettings)
{
    return nlohmann::json::accept(ReadBytes(pathSettings));
}

// The job numbers a folder's job files carry.
std::set<std::string> JobFilesIn(const fs::path& pathOut)
{
    std::set<std::string> setJobs;
    for (const std::string& strName : FolderEntryNames(pathOut))
        if (strName.size() == 12 && strName.ends_with(".pbz"))
            setJobs.insert(strName);
    return setJobs;
}

// The settings file "config/settings.json" of folder holding strSettings, with a second name (a hard link) in
// "elsewhere": a save rewrites it in place.
fs::path HardLinkedSettings(const CTemporaryFolder& folder, const std::string& strSettings)
{
    fs::create_directories(folder.Path() / "config");
    fs::create_directories(folder.Path() / "elsewhere");
    const fs::path pathSettings = folder.Write("config/settings.json", strSettings);
    fs::create_hard_link(pathSettings, folder.Path() / "elsewhere" / "settings.json");
    return pathSettings;
}

} // namespace

// A settings file rewritten in place (it has a second name) over more than one page, killed at every step
// of its save: before and after each write (the file goes out a page at a time, so each page boundary is
// met), each sync, the copy's rename and its removal. A kill between pages leaves a new head over the old
// tail, no JSON; the next job reads the file as its old or its new self from the copy kept beside it, takes
// a number no job had, mends the file and leaves nothing beside it. The trap: a torn file refused as "not
// valid JSON", its job counter to be mended by hand.
TEST(SettingsFileSharingCommandTest, ASettingsFileRewrittenInPlaceAndKilledAtAnyPageReadsAsItsOldOrNewSelf)
{
    // The counter first and about to take one more digit, so that the new text stands one byte further on
    // than the old from there: a new head over the old tail reads as no JSON.
    nlohmann::json settings = nlohmann::json::parse(LargeCompactSettings(14 * 1024, 9));
    settings["Company"]["ZValues"] = settings["Company"]["AddinValues"];
    settings["Company"].erase("AddinValues");
    const std::string strSettings = settings.dump(1);
    int iTorn = 0;
    std::set<std::string> setKilledAt;
    for (const char* pszCall : {"write", "fsync", "rename", "unlink"}) {
        for (const bool bAfter : {false, true}) {
            for (long lNth = 1; lNth <= 24; ++lNth) {
                const std::string strStep = std::string(bAfter ? "after " : "before ") + pszCall + " " + std::to_string(lNth);
                SCOPED_TRACE("killed " + strStep);
                CTemporaryFolder folder;
                const fs::path pathSettings = HardLinkedSettings(folder, strSettings);
                const fs::path pathOut = folder.Path() / "out";
                const SHostProgramRun killed =
                    RunHostProgram(SharingJobArguments(pathOut, pathSettings), folder.Path(),
                                   ShimEnvironment({.strCall = pszCall, .strPath = "config/settings.json", .strAction = "kill", .lNth = lNth,
                                                    .bAfter = bAfter, .strMark = ""}));
                if (killed.iExit != -1)
                    break; // no such call left: the run went through
                setKilledAt.insert(pszCall);
                iTorn += ReadsAsJson(pathSettings) ? 0 : 1;
                const std::set<std::string> setBefore = JobFilesIn(pathOut);
                const SHostProgramRun next = RunHostProgram(SharingJobArguments(pathOut, pathSettings), folder.Path());
                ASSERT_EQ(next.iExit, 0) << next.strErr;
                const std::string strJob = JobFileOf(next);
                EXPECT_EQ(setBefore.count(strJob), 0u) << strJob << " was given twice";
                ASSERT_TRUE(ReadsAsJson(pathSettings)) << ReadBytes(pathSettings).substr(0, 200);
                EXPECT_EQ(LastJobNrOf(pathSettings), std::stol(strJob.substr(3, 5)));
                // The killed run took number 10 or never had it; nothing of the old counter comes back.
                EXPECT_TRUE(strJob == "Job00010.pbz" || strJob == "Job00011.pbz") << strJob;
                EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
                EXPECT_EQ(SharingStatusOf(pathSettings).st_nlink, 2u);
                EXPECT_EQ(ReadBytes(folder.Path() / "elsewhere" / "settings.json"), ReadBytes(pathSettings));
            }
        }
    }
    for (const char* pszStep : {"write", "fsync", "rename", "unlink"})
        EXPECT_EQ(setKilledAt.count(pszStep), 1u) << "never killed at " << pszStep;
    // The kills met the file torn, not only before or after its rewrite.
    EXPECT_GT(iTorn, 0);
    RecordProperty("TornKills", iTorn);
}

// What a run finds beside a settings file that a crash (not only a kill) left: a copy whose text is whole
// says the file may be torn, and the file is mended from it while it holds the text the copy was made over,
// the copy's, or a mix of their pages; a file changed since (by hand, or through another name of it whose
// counter went on) keeps its text, and the copy goes, named. A copy cut short or whose bytes differ from its
// head was not finished before the file was touched, so the file's own text holds and the copy goes; a copy
// made by a user who could not have written the file is no copy of a save: never read and never removed,
// named, and the file read as it stands (a torn file is refused as torn, never as one only that user mends).
TEST(SettingsFileSharingCommandTest, ACopyBesideASettingsFileIsReadOnlyWhenItIsWholeAndThisProgramsOwn)
{
    const auto copyOf = RewriteCopyText;
    const std::string strOld = nlohmann::json::parse(LargeCompactSettings(10 * 1024, 4)).dump(1);
    nlohmann::json next = nlohmann::json::parse(strOld);
    next["Company"]["Pbz"]["LastJobNr"] = 7;
    next["Company"]["Added"] = "a value the cut-off save added";
    const std::string strNew = next.dump(1);
    const std::string strTorn = strNew.substr(0, 4096) + strOld.substr(4096);
    ASSERT_FALSE(nlohmann::json::accept(strTorn)) << "the torn fixture reads";
    nlohmann::json edited = nlohmann::json::parse(strOld);
    edited["Company"]["Pbz"]["LastJobNr"] = 9;
    edited["Company"]["Edited"] = "a value set since";
    const std::string strEdited = edited.dump(1);
    const std::string strCopy = copyOf(strNew, strOld);
    const std::string strTornOther = strEdited.substr(0, 5000); // cut short, by no rewrite of the copy's
    ASSERT_FALSE(nlohmann::json::accept(strTornOther)) << "the torn fixture reads";
    ASSERT_GT(strNew.size(), strOld.size());
    // The room for the longer text taken before a byte of it was written: the old text, zeros after it.
    const std::string strRoomTaken = strOld + std::string(strNew.size() - strOld.size(), '\0');
    struct SCase
    {
        const char* pszName;
        std::string strFile;
        std::string strCopy;
        bool bOtherUsers;
        const char* pszJob;     // null: the run is refused
        bool bCopyStays;
        const char* pszTold;    // a line of stderr, or null
    };
    const SCase vctCases[] = {
        {"a whole copy beside a torn file", strTorn, strCopy, false, "Job00008.pbz", false, nullptr},
        {"a whole copy beside a file not touched yet", strOld, strCopy, false, "Job00008.pbz", false, nullptr},
        {"a whole copy beside a file rewritten whole", strNew, strCopy, false, "Job00008.pbz", false, nullptr},
        {"a whole copy beside a file changed since", strEdited, strCopy, false, "Job00010.pbz", false,
         "holds another text than the one the copy"},
        {"a whole copy beside a torn file of another text", strTornOther, strCopy, false, nullptr, true,
         "before its document closes: the file is torn, cut short, not read. To mend it,"},
        {"a whole copy beside the old text and the room taken for the new", strRoomTaken, strCopy, false, "Job00008.pbz", false, nullptr},
        {"NUL bytes after the text, no copy", strRoomTaken, "", false, nullptr, false, "a NUL byte"},
        {"a NUL byte inside the text, no copy", std::string(strOld).replace(100, 1, std::string(1, '\0')), "", false, nullptr, false,
         "a NUL byte (byte 101 of"},
        {"text after the document, no copy", strOld + "\n{}", "", false, nullptr, false,
         "more text follows the end of its document: the file is torn, not read. To mend it,"},
        {"a copy cut short", strOld, strCopy.substr(0, 5000), false, "Job00005.pbz", false, nullptr},
        {"a copy without its head", strOld, strNew, false, "Job00005.pbz", false, nullptr},
        {"a copy whose bytes differ from its head", strOld, std::string(strCopy).replace(3000, 1, "7"), false, "Job00005.pbz", false, nullptr},
        {"a whole copy of another user", strOld, strCopy, true, "Job00005.pbz", true, nullptr},
        {"a torn file beside a whole copy of another user", strTorn, strCopy, true, nullptr, true, "is no copy of a save of it"},
        {"a whole copy beside no file (the file removed since)", "", strCopy, false, "Job00001.pbz", false, nullptr},
    };
    for (const SCase& test : vctCases) {
        SCOPED_TRACE(test.pszName);
        if (test.bOtherUsers && ::geteuid() != 0) {
            std::cout << "[ SKIPPED ] " << test.pszName << ": only an administrator may give a file to another user\n";
            continue;
        }
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        const fs::path pathSettings = folder.Path() / "config" / "settings.json";
        if (!test.strFile.empty())
            folder.Write("config/settings.json", test.strFile);
        const fs::path pathCopy = folder.Path() / "config" / "settings.json.rewriting";
        if (!test.strCopy.empty())
            folder.Write("config/settings.json.rewriting", test.strCopy);
        if (test.bOtherUsers) {
            ASSERT_EQ(::chown(pathCopy.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        }
        // A settings file named on the command line must exist; the one of TARMEX_SETTINGS is made.
        const SHostProgramRun run =
            test.strFile.empty()
                ? RunHostProgram({"job", SharingDemoProjectFile().string(), "--out", (folder.Path() / "out").string(), "--answer", "no"},
                                 folder.Path(), {"TARMEX_SETTINGS=" + pathSettings.string()})
                : RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        if (test.pszTold) {
            EXPECT_NE(run.strErr.find(test.pszTold), std::string::npos) << run.strErr;
            EXPECT_NE(run.strErr.find(pathSettings.string()), std::string::npos) << run.strErr;
        }
        EXPECT_EQ(FolderEntryNames(folder.Path() / "config").count("settings.json.rewriting"), test.bCopyStays ? 1u : 0u);
        if (!test.pszJob) {
            EXPECT_NE(run.iExit, 0) << run.strErr;
            EXPECT_EQ(ReadBytes(pathSettings), test.strFile);
            // A copy that stays because this user cannot trust it is named with the file it would mend.
            if (test.bOtherUsers) {
                EXPECT_NE(run.strErr.find(pathCopy.string()), std::string::npos) << run.strErr;
            }
            continue;
        }
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(JobFileOf(run), test.pszJob) << run.strOut;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(pathSettings));
        EXPECT_EQ(saved["Company"].contains("Added"), std::string(test.pszJob) == "Job00008.pbz");
        EXPECT_EQ(saved["Company"].contains("Edited"), std::string(test.pszJob) == "Job00010.pbz");
        if (!test.strFile.empty() && !test.bCopyStays) {
            EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
        }
    }

    // The copy beside no file is gone before the save that makes the file: a run killed right after that
    // save leaves nothing whose older text the next run would take over the new file.
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "config");
    const fs::path pathCopy = folder.Write("config/settings.json.rewriting", copyOf(strNew, strOld));
    std::vector<std::string> vctEnvironment = ShimEnvironment(
        {.strCall = "rename", .strPath = "*/config/settings.json", .strAction = "kill", .lNth = 1, .bAfter = true, .strMark = ""});
    vctEnvironment.push_back("TARMEX_SETTINGS=" + (folder.Path() / "config" / "settings.json").string());
    const SHostProgramRun killed = RunHostProgram(
        {"job", SharingDemoProjectFile().string(), "--out", (folder.Path() / "out").string(), "--answer", "no"}, folder.Path(), vctEnvironment);
    EXPECT_EQ(killed.iExit, -1) << killed.strErr;
    EXPECT_TRUE(fs::exists(folder.Path() / "config" / "settings.json"));
    EXPECT_FALSE(fs::exists(pathCopy));
}

// A save that makes the settings text shorter, cut off after its first page, leaves a file that still reads
// as JSON: the new head over the old tail. The next run never takes it for settings while a copy of that save
// stands: the run of the copy's maker, and of anybody beside that user (the file's owner, the administrator)
// when the maker could have written the file, mends it from the copy, says so by the file's name, and counts on
// from the new text. A copy
// whose maker could not have written the file is no copy of that save: it is named and left, and the file is
// read as it stands.
TEST(SettingsFileSharingCommandTest, AShortenedTextTornAfterAPageIsNeverReadAsGood)
{
    const std::string strPad(8000, 'p');
    const std::string strOld = R"({"Company": {"Pbz": {"LastJobNr": 12}, "Removed": "a value the save took out", "Pad": ")" + strPad + R"("}})";
    const std::string strNew = R"({"Company": {"Pbz": {"LastJobNr": 13}, "Pad": ")" + strPad + R"("}})";
    const std::string strTorn = strNew.substr(0, 4096) + strOld.substr(4096);
    ASSERT_LT(strNew.size(), strOld.size());
    ASSERT_TRUE(nlohmann::json::accept(strTorn)) << "the torn fixture must read as JSON";
    struct SCase
    {
        const char* pszCase;
        bool bOtherUsersCopy;
        mode_t modeSettings;
        bool bMended; // false: the copy is named and left, the file read as it stands
    };
    const SCase aCases[] = {
        {"the copy's maker runs next", false, 0644, true},
        {"the administrator runs next, the copy's maker could write the file", true, 0666, true},
        {"the administrator runs next, the copy's maker could not write the file", true, 0644, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if (c.bOtherUsersCopy && ::geteuid() != 0) {
            std::cout << "[ SKIPPED ] " << c.pszCase << ": only an administrator may give a file to another user\n";
            continue;
        }
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        const fs::path pathSettings = folder.Write("config/settings.json", strTorn);
        ASSERT_EQ(::chmod(pathSettings.c_str(), c.modeSettings), 0);
        const fs::path pathCopy = folder.Write("config/settings.json.rewriting", RewriteCopyText(strNew, strOld));
        if (c.bOtherUsersCopy) {
            ASSERT_EQ(::chown(pathCopy.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        }
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(JobFileOf(run), "Job00014.pbz") << run.strOut;
        const nlohmann::json saved = nlohmann::json::parse(ReadBytes(pathSettings));
        // Read as it stands, the torn text keeps the old tail of its padding.
        EXPECT_EQ(saved["Company"]["Pad"] == strPad, c.bMended);
        EXPECT_FALSE(saved["Company"].contains("Removed"));
        if (c.bMended) {
            EXPECT_FALSE(fs::exists(pathCopy));
            EXPECT_NE(run.strErr.find("settings file " + pathSettings.string() + " was put right from the copy " + pathCopy.string()),
                      std::string::npos)
                << run.strErr;
        } else {
            EXPECT_NE(run.strErr.find(pathCopy.string() + " beside settings file " + pathSettings.string() + " is no copy of a save of it "
                                      "(it belongs to another user, nobody (user id 65534), who may not write " + pathSettings.string() +
                                      " (its owner root (user id 0) alone may))"),
                      std::string::npos)
                << run.strErr;
        }
    }
}

// A shared settings file torn by one user's save, with that user's whole copy beside it: the file's owner and
// the administrator each mend it from the copy, since its maker could write the file; no run is sent to
// another user who would be refused the same way.
TEST(SettingsFileSharingCommandTest, AFileTornByAnotherUsersSaveIsMendedByItsOwnerAndTheAdministrator)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only an administrator may give files to other users";
    const std::string strOld = nlohmann::json::parse(LargeCompactSettings(10 * 1024, 4)).dump(1);
    nlohmann::json next = nlohmann::json::parse(strOld);
    next["Company"]["Pbz"]["LastJobNr"] = 7;
    next["Company"]["Added"] = "a value the torn save added";
    const std::string strNew = next.dump(1);
    const std::string strTorn = strNew.substr(0, 4096) + strOld.substr(4096);
    ASSERT_FALSE(nlohmann::json::accept(strTorn)) << "the torn fixture reads";
    constexpr uid_t idSaver = 4242; // the user whose save tore the file, who may write it as all may
    for (const bool bAsOwner : {true, false}) {
        SCOPED_TRACE(bAsOwner ? "the file's owner runs next" : "the administrator runs next");
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        const fs::path pathSettings = folder.Write("config/settings.json", strTorn);
        const fs::path pathCopy = folder.Write("config/settings.json.rewriting", RewriteCopyText(strNew, strOld));
        auto handOver = [&] {
            ASSERT_EQ(::chown(pathSettings.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
            ASSERT_EQ(::chmod(pathSettings.c_str(), 0666), 0);
            ASSERT_EQ(::chown(pathCopy.c_str(), idSaver, idSaver), 0);
        };
        SHostProgramRun run;
        if (bAsOwner) {
            run = RunHostProgramAsNobody(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(), handOver);
        } else {
            handOver();
            run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        }
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(JobFileOf(run), "Job00008.pbz") << run.strOut;
        EXPECT_EQ(LastJobNrOf(pathSettings), 8);
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(pathSettings))["Company"]["Added"], "a value the torn save added");
        EXPECT_FALSE(fs::exists(pathCopy)) << run.strErr;
        EXPECT_EQ(SharingStatusOf(pathSettings).st_uid, s_idNobodyUser);
    }
}

// A dangling link or a FIFO under the copy's name never turns a save in place into one without its copy: the
// save replaces it with its copy, so that a save killed after its first page still leaves a file the next
// run reads as its old or its new self.
TEST(SettingsFileSharingCommandTest, WhatIsNoCopyUnderTheCopysNameNeverLetsASaveInPlaceGoWithoutOne)
{
    const std::string strSettings = nlohmann::json::parse(LargeCompactSettings(14 * 1024, 9)).dump(1);
    struct SCase
    {
        const char* pszCase;
        bool bFifo;
    };
    const SCase aCases[] = {{"a dangling link", false}, {"a FIFO", true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "config");
        fs::create_directories(folder.Path() / "elsewhere");
        const fs::path pathSettings = folder.Write("config/settings.json", strSettings);
        fs::create_hard_link(pathSettings, folder.Path() / "elsewhere" / "settings.json");
        const fs::path pathCopy = folder.Path() / "config" / "settings.json.rewriting";
        if (c.bFifo)
            ASSERT_EQ(::mkfifo(pathCopy.c_str(), 0644), 0);
        else
            fs::create_symlink(folder.Path() / "nowhere", pathCopy);
        const fs::path pathOut = folder.Path() / "out";
        const fs::path pathReached = folder.Path() / "reached";
        const SHostProgramRun killed =
            RunHostProgram(SharingJobArguments(pathOut, pathSettings), folder.Path(),
                           ShimEnvironment({.strCall = "write", .strPath = "*/config/settings.json", .strAction = "kill", .lNth = 2,
                                            .bAfter = false, .strMark = pathReached.string()}));
        ASSERT_TRUE(fs::exists(pathReached)) << "the save never wrote its second page: " << killed.strErr;
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
        const SHostProgramRun next = RunHostProgram(SharingJobArguments(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        ASSERT_TRUE(ReadsAsJson(pathSettings)) << ReadBytes(pathSettings).substr(0, 200);
        const std::string strJob = JobFileOf(next);
        EXPECT_TRUE(strJob == "Job00010.pbz" || strJob == "Job00011.pbz") << strJob;
        EXPECT_EQ(LastJobNrOf(pathSettings), std::stol(strJob.substr(3, 5)));
        EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
    }
}

// A full disk while a settings file shared by a second name is rewritten in place: the save fails before
// the file is touched, and the message names the settings file and the cause, not the copy the save keeps
// beside it first.
TEST(SettingsFileSharingCommandTest, AFullDiskDuringARewriteInPlaceNamesTheSettingsFile)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "config");
    fs::create_directories(folder.Path() / "elsewhere");
    const std::string strSettings = R"({"Company": {"Pbz": {"LastJobNr": 4}}})";
    const fs::path pathSettings = folder.Write("config/settings.json", strSettings);
    fs::create_hard_link(pathSettings, folder.Path() / "elsewhere" / "settings.json");
    const SHostProgramRun run = RunHostProgram(
        SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(),
        ShimEnvironment({.strCall = "write", .strPath = "*/settings.json.rewriting.tmp-*", .strAction = "fail:ENOSPC", .lNth = 1, .bAfter = false, .strMark = ""}));
    EXPECT_NE(run.iExit, 0) << run.strErr;
    EXPECT_NE(run.strErr.find("settings file cannot be written: " + pathSettings.string() + ": No space left on device"), std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find(".rewriting.tmp-"), std::string::npos) << run.strErr;
    EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
}

// The settings file under two names (a hard link), a rewrite through the first killed before it ended:
// the copy it left stands beside the first name only. A job through the second name goes on counting; a
// job through the first then finds the copy made over a text the file no longer holds, drops it and says
// so, and counts on: no job number twice (the copy written back would have wound the counter back).
TEST(SettingsFileSharingCommandTest, AStaleCopyBesideOneOfTwoNamesNeverWindsTheCounterBack)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "config");
    fs::create_directories(folder.Path() / "elsewhere");
    const fs::path pathFirst = folder.Write("config/settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 3}}})"));
    const fs::path pathSecond = folder.Path() / "elsewhere" / "settings.json";
    fs::create_hard_link(pathFirst, pathSecond);
    const SHostProgramRun killed = RunHostProgram(
        SharingJobArguments(folder.Path() / "out", pathFirst), folder.Path(),
        ShimEnvironment({.strCall = "fsync", .strPath = "*/config/settings.json", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_TRUE(fs::exists(folder.Path() / "config" / "settings.json.rewriting"));

    // Each name's jobs in a folder of their own, as two users' are: only the counter keeps their numbers apart.
    const SHostProgramRun second = RunHostProgram(SharingJobArguments(folder.Path() / "out-second", pathSecond), folder.Path());
    ASSERT_EQ(second.iExit, 0) << second.strErr;
    const SHostProgramRun first = RunHostProgram(SharingJobArguments(folder.Path() / "out-first", pathFirst), folder.Path());
    ASSERT_EQ(first.iExit, 0) << first.strErr;
    EXPECT_NE(JobFileOf(first), JobFileOf(second));
    EXPECT_EQ(LastJobNrOf(pathFirst), LastJobNrOf(pathSecond));
    EXPECT_GT(LastJobNrOf(pathFirst), 5);
    EXPECT_NE(first.strErr.find("settings.json.rewriting of a save cut off earlier was made over"), std::string::npos) << first.strErr;
    EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
}

// A settings file of two names (a hard link) killed during its rewrite in place, before the rewrite cut its
// padded text: the next run puts it right from the copy its save kept beside it, and says which file it put
// right; the run after it has nothing to put right and says nothing of it.
TEST(SettingsFileSharingCommandTest, ASettingsFilePutRightFromItsCopyIsToldByName)
{
    const std::string strSettings = std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})") + std::string(4096, ' ') + "\n";
    CTemporaryFolder folder;
    const fs::path pathSettings = HardLinkedSettings(folder, strSettings);
    const fs::path pathReached = folder.Path() / "reached";
    const SHostProgramRun killed =
        RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path(),
                       ShimEnvironment({.strCall = "ftruncate", .strPath = pathSettings.string(), .strAction = "kill", .lNth = 1, .bAfter = false,
                                        .strMark = pathReached.string()}));
    ASSERT_TRUE(fs::exists(pathReached)) << "the save never reached its cut: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    ASSERT_TRUE(fs::exists(folder.Path() / "config" / "settings.json.rewriting"));
    ASSERT_NE(ReadBytes(pathSettings), strSettings) << "the kill came before the rewrite began";

    const SHostProgramRun next = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_NE(next.strErr.find("settings file " + pathSettings.string() + " was put right from the copy " + pathSettings.string() + ".rewriting"),
              std::string::npos)
        << next.strErr;
    EXPECT_EQ(FolderEntryNames(folder.Path() / "config"), std::set<std::string>{"settings.json"});
    const SHostProgramRun after = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
    ASSERT_EQ(after.iExit, 0) << after.strErr;
    EXPECT_EQ(after.strErr.find("was put right"), std::string::npos) << after.strErr;
}
