// Messages of refusals that name what the user must look at: the counter and the file that takes the
// next number, the system's cause of a file that cannot be read, the path as given, element names cut
// to a readable length; a filter run that would write over the job it reads; and the leftovers of a run
// killed while it saved the settings.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "afx/AtomicFile.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path MessagesDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }
fs::path MessagesDemoJob() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz"; }

std::vector<std::string> MessagesJobArguments(const fs::path& pathProject, const fs::path& pathOut, const fs::path& pathSettings)
{
    return {"job", pathProject.string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

} // namespace

// A counter below the end whose next numbers are all taken by files is not "at the end": the message
// gives the counter and the file that takes the next number.
TEST(PlainMessagesCommandTest, ACounterWhoseNextNumbersAreTakenNamesTheCounterAndTheFile)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    std::ofstream(pathOut / "Job999999998.pbz") << "a job";
    std::ofstream(pathOut / "Job999999999.cmp") << "a side file";
    const fs::path pathSettings = folder.Write("settings.json", std::string(R"({"Company": {"Pbz": {"LastJobNr": 999999997}}})"));
    const SHostProgramRun run = RunHostProgram(MessagesJobArguments(MessagesDemoProject(), pathOut, pathSettings), folder.Path());
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    for (const char* pszPart : {"value LastJobNr of key Company\\Pbz is 999999997", "up to 999999999",
                                "the next one by Job999999998.pbz or its side file"})
        EXPECT_NE(run.strErr.find(pszPart), std::string::npos) << pszPart << " in\n" << run.strErr;
    EXPECT_EQ(run.strErr.find("has reached"), std::string::npos) << run.strErr;
    EXPECT_EQ(FolderEntryNames(pathOut), (std::set<std::string>{"Job999999998.pbz", "Job999999999.cmp"}));
}

// A project that cannot be read says why, and one that is no file is named by the path as given.
TEST(PlainMessagesCommandTest, AProjectThatCannotBeReadGivesTheCauseAndThePathAsGiven)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const SHostProgramRun device = RunHostProgram(MessagesJobArguments("/dev/null", folder.Path() / "out", pathSettings), folder.Path());
    EXPECT_EQ(device.iExit, 1) << device.strErr;
    EXPECT_NE(device.strErr.find("/dev/null: /: no regular file"), std::string::npos) << device.strErr;

    // A file its user may not read; an administrator reads every file, so the run is another user's.
    const fs::path pathLocked = folder.Write("Locked.json", std::string("{}"));
    ::chmod(pathLocked.c_str(), 0);
    ::chmod(folder.Path().c_str(), 0755);
    ::chmod(pathSettings.c_str(), 0644);
    std::string strAs;
    if (::geteuid() == 0) {
        if (std::system("setpriv --help >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no setpriv to run as another user";
        strAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const fs::path pathErr = folder.Path() / "locked-stderr.txt";
    const std::string strCommand = strAs + "env XDG_DATA_HOME=" + Quoted(folder.Path() / "data-home") + " " + Quoted(TARMEX_CLI_PATH) +
                                   " check " + Quoted(pathLocked) + " --settings " + Quoted(pathSettings) + " </dev/null >/dev/null 2>" +
                                   Quoted(pathErr);
    const int iStatus = std::system(strCommand.c_str());
    const std::string strErr = ReadBytes(pathErr);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 1) << strErr;
    EXPECT_NE(strErr.find(pathLocked.string() + ": the file cannot be read: access was denied (Permission denied)"), std::string::npos) << strErr;
}

// An element name of a megabyte in a backup is shown cut, with its length: the message stays a message.
TEST(PlainMessagesCommandTest, AnOverlongElementNameOfABackupIsShownCut)
{
    CTemporaryFolder folder;
    for (size_t nName : {size_t{900} * 1024, size_t{1100} * 1024}) {
        SCOPED_TRACE(nName);
        const std::string strName(nName, 'A');
        const fs::path pathBackup =
            folder.Write("backup.xml", "<EavSerialize version=\"1\"><" + strName + ">1</" + strName + "></EavSerialize>");
        const fs::path pathTop = folder.Write("top.xml", "<" + strName + " version=\"1\"/>");
        for (const fs::path& path : {pathBackup, pathTop}) {
            const SHostProgramRun run = RunHostProgram({"restore", path.string(), "--answer", "yes"}, folder.Path());
            EXPECT_EQ(run.iExit, 1) << run.strErr.substr(0, 2000);
            EXPECT_LT(run.strErr.size(), 4000u) << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find("AAAA... (a name of " + std::to_string(nName) + " bytes)"), std::string::npos)
                << run.strErr.substr(0, 2000);
        }
    }
}

// `filter SOURCE TARGET` with a target that is the source under any spelling is refused before any
// work, and the job file stays as it was; the proposal of the source itself still asks first.
TEST(PlainMessagesCommandTest, AFilterTargetThatIsItsSourceIsRefused)
{
    CTemporaryFolder folder;
    const fs::path pathJob = folder.Path() / "Job00001.pbz";
    fs::copy_file(MessagesDemoJob(), pathJob);
    const std::string strBefore = ReadBytes(pathJob);
    fs::create_hard_link(pathJob, folder.Path() / "Second.pbz");
    fs::create_symlink(pathJob, folder.Path() / "Link.pbz");
    fs::create_directories(folder.Path() / "sub");
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    for (const fs::path& pathTarget : {pathJob, folder.Path() / "sub" / ".." / "Job00001.pbz", folder.Path() / "Second.pbz",
                                       folder.Path() / "Link.pbz"}) {
        SCOPED_TRACE(pathTarget);
        const SHostProgramRun run = RunHostProgram(
            {"filter", "--filter", "1", pathJob.string(), pathTarget.string(), "--settings", pathSettings.string()}, folder.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_EQ(run.strOut, "");
        EXPECT_NE(run.strErr.find("is the job file " + pathJob.string() + " itself"), std::string::npos) << run.strErr;
        EXPECT_EQ(ReadBytes(pathJob), strBefore);
    }
}

// A run killed while it saved the settings left the settings file's temporary file; the next run that
// saves the settings removes it, and leaves one of a run that still lives.
TEST(PlainMessagesCommandTest, ASettingsTemporaryFileOfAKilledRunIsRemovedByTheNextSave)
{
    CTemporaryFolder folder;
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const std::string strLive = CAtomicFile::RunMark();
    const std::string strMachine = strLive.substr(0, strLive.rfind('-'));
    const std::string strEnded = "settings.json.tmp-" + strMachine + "-" + EndedRunProcess() + "-00000000abcd";
    const std::string strRunning = "settings.json.tmp-" + strLive + "-00000000abcd";
    folder.Write(strEnded, std::string("{\"half"));
    WriteAsALiveRun(folder.Path() / strRunning, "{\"half");
    const SHostProgramRun run = RunHostProgram(MessagesJobArguments(MessagesDemoProject(), folder.Path() / "out", pathSettings), folder.Path());
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_FALSE(fs::exists(folder.Path() / strEnded));
    EXPECT_TRUE(fs::exists(folder.Path() / strRunning));
}
