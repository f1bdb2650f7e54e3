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

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <set>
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

// The names in a folder; none when it is missing.
std::set<std::string> NamesInSharingFolder(const fs::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (fs::directory_iterator it(pathFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        setNames.insert(it->path().filename().string());
    return setNames;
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

} // namespace

// Whatever could refuse the job's record in the settings is looked at before the first job file is
// written: a read-only settings file, or one with no room left for the record, refuses the job with no
// file made and the settings as they were, whether the job file is numbered or named after job and item;
// so does a value where the record's key belongs.
// Before, a job named after job and item wrote its files and then exited 1, and every rerun did again.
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
        EXPECT_EQ(NamesInSharingFolder(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        EXPECT_TRUE(ReadBytes(pathSettings) == strSettings) << "the settings file was changed";
    }
}

// A save writes the settings in the form they were read in: on one line stays on one line (with or
// without blanks), an indentation by tabs or four blanks is kept. A file that the program accepts stays
// one it accepts: 400 KB on one line are no longer rewritten indented at 1.4 MB, after which the run
// exited 1 and every later run was refused; a file near the limit whose indented form would pass it is
// written on one line instead.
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
        EXPECT_EQ(NamesInSharingFolder(folder.Path() / "out").count("Job00003.pbz"), 1u);
    }
}

// A settings file that is a symbolic link is written through the link: the link stays, the file it
// names gets the new counter in its own folder and keeps its mode, and two users who link to one file
// share its job counter (before, each run replaced its link by a private copy, and job numbers
// repeated). A file that another name shares (a hard link) keeps both names on the one file.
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
    // The lock lies beside the file itself, where every user of it meets it; nothing else is left.
    EXPECT_EQ(NamesInSharingFolder(folder.Path() / "shared"), (std::set<std::string>{"settings.json", "settings.json.lock"}));
    EXPECT_EQ(NamesInSharingFolder(folder.Path() / "anna"), std::set<std::string>{"settings.json"});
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
// it; nothing is made and the settings stay as they were. Before, the job waited silently as long as
// the holder lived, holding the rules' read moment all the while.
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
        const CHeldLock held(c.bSettingsLock ? folder.Path() / "settings.json.lock" : pathOut);
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(pathOut, pathSettings, c.vctWait), folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        const std::string strWhat = c.bSettingsLock ? "settings file " + pathSettings.string() : "output folder " + pathOut.string();
        EXPECT_NE(run.strErr.find(strWhat + " is held by " + strHolder + " for longer than " + c.pszBound), std::string::npos)
            << run.strErr;
        EXPECT_EQ(run.strErr.find("tarmex: waiting for the ") != std::string::npos, c.bTold) << run.strErr;
        if (c.bTold) {
            EXPECT_NE(run.strErr.find(", held by " + strHolder + " (at most " + c.pszBound), std::string::npos) << run.strErr;
        }
        EXPECT_EQ(NamesInSharingFolder(pathOut), std::set<std::string>()) << "no job file";
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    }
}

// The settings' own faults are told by their real cause: a folder in which the user may make no file is
// "Permission denied" (it was "No such file or directory"), and the temporary file of a run killed while
// it saved goes with the next save once that run has ended (it stayed beside the file for good).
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
        EXPECT_EQ(NamesInSharingFolder(folder.Path() / "out"), std::set<std::string>()) << "no job file";
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);
    }
    {
        CTemporaryFolder folder;
        const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 1}}})"));
        // The temporary name a save of this process would take, as an ended process of this machine took it.
        std::string strTemporary = fs::path(CAtomicFile::MakeTemporaryPath(CString::FromUtf8(pathSettings.string())).ToUtf8()).filename().string();
        const std::string strOwnPid = "-" + std::to_string(::getpid()) + "-";
        const size_t nPid = strTemporary.rfind(strOwnPid);
        ASSERT_NE(nPid, std::string::npos) << strTemporary;
        strTemporary.replace(nPid, strOwnPid.size(), "-" + std::to_string(EndedProcess()) + "-");
        folder.Write(strTemporary, std::string("{\"Company\": {\"Pb"));
        const SHostProgramRun run = RunHostProgram(SharingJobArguments(folder.Path() / "out", pathSettings), folder.Path());
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(LastJobNrOf(pathSettings), 2);
        EXPECT_FALSE(fs::exists(folder.Path() / strTemporary)) << strTemporary;
    }
}
