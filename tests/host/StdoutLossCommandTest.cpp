// What a command does when its stdout cannot be written (a reader that went away, `tarmex check … | head`,
// or a full disk under a redirection): it finishes its work, keeps the exit code that work gives, and says
// on stderr what was lost. A job names the files it made there instead.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(StdoutLossCommandTest, ACommandWhoseStdoutIsLostFinishesItsWorkAndSaysWhatWasLost)
{
    struct SOutput
    {
        const char* pszName;
        EStdout eStdout;
        const char* pszWhy;
    };
    const SOutput aOutputs[] = {
        {"a reader that went away", EStdout::eReaderGone, "(its reader is gone)"},
        {"a full disk", EStdout::eFullDisk, "(the disk is full)"},
    };
    for (const SOutput& output : aOutputs) {
        SCOPED_TRACE(output.pszName);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));

        const SHostProgramRun job = RunHostProgramWithStdout(PairJobArguments(pathOut, pathSettings), folder.Path(), output.eStdout);
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), std::set<std::string>{"Job00001"});
        EXPECT_NE(job.strErr.find(std::string("tarmex: warning: stdout could not be written ") + output.pszWhy +
                                  ": the list of the files this job made did not reach it\n"
                                  "tarmex: the job's files stand:\n  "),
                  std::string::npos)
            << job.strErr;
        EXPECT_NE(job.strErr.find((pathOut / "Job00001.pbz").string() + "\n"), std::string::npos) << job.strErr;

        const SHostProgramRun check = RunHostProgramWithStdout({"check", PairDemoProject().string(), "--settings", pathSettings.string()},
                                                               folder.Path(), output.eStdout);
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_NE(check.strErr.find(std::string("tarmex: warning: stdout could not be written ") + output.pszWhy +
                                    ": what `tarmex check` printed there did not reach it"),
                  std::string::npos)
            << check.strErr;

        const fs::path pathBackup = folder.Path() / "rules.xml";
        const SHostProgramRun backup = RunHostProgramWithStdout({"backup", pathBackup.string(), "--settings", pathSettings.string(), "--answer", "yes"},
                                                                folder.Path(), output.eStdout);
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
        EXPECT_TRUE(fs::exists(pathBackup));
        EXPECT_NE(backup.strErr.find("what `tarmex backup` printed there did not reach it"), std::string::npos) << backup.strErr;

        // A listing's words are all it makes: lost, the command fails.
        const SHostProgramRun list = RunHostProgramWithStdout({"backup", "--list", "--settings", pathSettings.string()}, folder.Path(),
                                                              output.eStdout);
        EXPECT_EQ(list.iExit, 1) << list.strErr;
        EXPECT_NE(list.strErr.find("what `tarmex backup` printed there did not reach it"), std::string::npos) << list.strErr;

        const SHostProgramRun restore = RunHostProgramWithStdout({"restore", pathBackup.string(), "--settings", pathSettings.string(), "--answer", "yes"},
                                                                 folder.Path(), output.eStdout);
        EXPECT_EQ(restore.iExit, 0) << restore.strErr;
        EXPECT_NE(restore.strErr.find("what `tarmex restore` printed there did not reach it"), std::string::npos) << restore.strErr;
    }
}

// A second Ctrl-C ends a job whose files stand at once, whatever its stdout does: into a pipe nobody reads
// (full, so that every write waits) the names it printed there go to stderr instead after a bound, and the run
// ends with 0, its files standing. The first signal comes as the settings take the job's record, the second
// half a second later, while the run waits for stdout.
TEST(StdoutLossCommandTest, ASecondSignalEndsAJobWhoseStdoutTakesNothing)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const SShimStop stop{.strCall = "rename", .strPath = "*/settings.json", .strAction = "signal:TERM+INT@500", .lNth = 2, .bAfter = false,
                         .strMark = (folder.Path() / "reached").string()};

    const SHostProgramRun job =
        RunHostProgramWithStdout(PairJobArguments(pathOut, pathSettings), folder.Path(), EStdout::eFullPipe, ShimEnvironment(stop));
    ASSERT_TRUE(fs::exists(stop.strMark)) << "the run never reached the settings' record: " << job.strErr;
    EXPECT_FALSE(job.bOverran) << "the second signal did not end the run within 10 s:\n" << job.strErr;
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), std::set<std::string>{"Job00001"});
    EXPECT_NE(job.strErr.find("tarmex: interrupt (SIGINT) again: the job's files stand and are kept; the run ends now\n"
                              "tarmex: warning: stdout could not take what the run printed there (it took nothing for 2 s); it follows here:\n" +
                              (pathOut / "Job00001").string()),
              std::string::npos)
        << job.strErr;
}

// The same with stderr full too (`2>&1 | less`, nobody reading): the words of each signal wait for stderr for a
// bound, so that the first signal's handler, which holds the others off, never stands in its write and the second
// Ctrl-C still ends the run, with 0 and its files standing.
TEST(StdoutLossCommandTest, ASecondSignalEndsAJobWhoseStdoutAndStderrTakeNothing)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const SShimStop stop{.strCall = "rename", .strPath = "*/settings.json", .strAction = "stderr-full,signal:TERM+INT@500", .lNth = 2,
                         .bAfter = false, .strMark = (folder.Path() / "reached").string()};

    const SHostProgramRun job =
        RunHostProgramWithStdout(PairJobArguments(pathOut, pathSettings), folder.Path(), EStdout::eFullPipe, ShimEnvironment(stop));
    ASSERT_TRUE(fs::exists(stop.strMark)) << "the run never reached the settings' record: " << job.strErr;
    EXPECT_FALSE(job.bOverran) << "the second signal did not end the run within 10 s:\n" << job.strErr;
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), std::set<std::string>{"Job00001"});
}
