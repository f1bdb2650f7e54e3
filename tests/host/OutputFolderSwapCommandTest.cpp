// The output folder lies in a folder everybody may write (sticky, as /tmp) and belongs to another user,
// who may rename it and put a link to a folder of the administrator's (or another folder) in its place
// while the administrator's job runs. The job then writes into the folder it checked, never into the
// folder the link names, or refuses with nothing written. The fault shim stops the job at one moment; the
// test swaps the folder there and lets the job go on.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every name of a folder, the folder's lock file among them; none when the folder is missing.
std::set<std::string> SwapEveryEntryName(const fs::path& pathFolder)
{
    std::set<std::string> setNames;
    std::error_code ec;
    for (fs::directory_iterator it(pathFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        setNames.insert(it->path().filename().string());
    return setNames;
}

// Waits until the job stands at its stop (the mark file is there) or has ended; answers whether it stands.
bool SwapJobStandsAtItsStop(const fs::path& pathMark, const std::future<SHostProgramRun>& job)
{
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(pathMark))
            return true;
        if (job.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
            break;
    }
    return fs::exists(pathMark);
}

// How the other user swaps the output folder while the job waits.
enum class EFolderSwap
{
    eLinkToVictim, // a link to the administrator's folder, of the other user, where the folder stood
    eOtherFolder,  // another real folder of the other user under the folder's name
};

// What the job must make of it.
enum class EFolderSwapOutcome
{
    eWrittenInHeldFolder, // the pair stands in the folder the job held, now under its new name
    eRefusedPlantedLink,  // refused naming the link; nothing written
    eRefusedOtherFolder,  // refused: another folder took the name; nothing written
};

} // namespace

// A row per moment of the job: before its first file and before its temporary job file are made, before
// the rename that publishes its pair, between the host's look at the output folder and the job creator's,
// and before the missing folder is made (--out's, and the rules' folder made by the creator). Root's job
// wrote its pair and its lock file into the folder the link named and ended with exit 0.
TEST(OutputFolderSwapCommandTest, AnOutputFolderSwappedForAnotherUsersLinkMidJobIsNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant a link and a folder as another user";
    struct SCase
    {
        const char* pszMoment;
        std::string strCall; // the stop, before that call
        std::string strPath;
        bool bOutAtStart;    // false: the job makes the output folder
        bool bRulesFolder;   // the rules' folder "output" in the folder the job starts from, not --out's "out"
        EFolderSwap eSwap;
        EFolderSwapOutcome eOutcome;
    };
    // The first open of the rules the job works with (the copy in its per-user data folder) comes after
    // the host's look at the output folder and long before the creator's look at the job's end.
    const std::string strRulesOpen = "*/data-home/tarmex/rules/PBZ.sqlite";
    const SCase aCases[] = {
        {"before the job's first file is made", "create", "*/out/Job*.tmp-*", true, false, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eWrittenInHeldFolder},
        {"before the temporary job file is made", "create", "*/out/Job*.pbz.tmp-*", true, false, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eWrittenInHeldFolder},
        // The rename onto the final name of the side file or the job file, whichever goes first.
        {"before the rename that publishes the pair", "renameat2", "*/out/Job00001.[cp][mb][pz]", true, false, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eWrittenInHeldFolder},
        {"between the host's check and the creator's", "open,openat", strRulesOpen, true, false, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eRefusedPlantedLink},
        {"before the missing folder is made", "mkdir,mkdirat", "*/shared/out", false, false, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eRefusedPlantedLink},
        {"before the rules' missing folder is made", "mkdir,mkdirat", "*/shared/output", false, true, EFolderSwap::eLinkToVictim,
         EFolderSwapOutcome::eRefusedPlantedLink},
        {"between the host's check and the creator's, another folder", "open,openat", strRulesOpen, true, false, EFolderSwap::eOtherFolder,
         EFolderSwapOutcome::eRefusedOtherFolder},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszMoment);
        CTemporaryFolder folder;
        // As the system names the held folder: the stderr line compares with it.
        const fs::path pathRoot = fs::canonical(folder.Path());
        const fs::path pathShared = pathRoot / "shared";
        const fs::path pathOut = pathShared / (c.bRulesFolder ? "output" : "out");
        const fs::path pathMoved = pathOut.string() + ".moved";
        const fs::path pathVictim = pathRoot / "victim";
        fs::create_directories(pathShared);
        fs::permissions(pathShared, fs::perms::all | fs::perms::sticky_bit);
        fs::create_directories(pathVictim);
        fs::permissions(pathVictim, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        if (c.bOutAtStart) {
            fs::create_directories(pathOut);
            ASSERT_EQ(::chown(pathOut.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
        }
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const std::vector<std::string> vctArguments =
            c.bRulesFolder ? std::vector<std::string>{"job", PairDemoProject().string(), "--answer", "no", "--settings", pathSettings.string()}
                           : PairJobArguments(pathOut, pathSettings);
        // The job starts from the shared folder, as a user starts it from theirs: the rules' folder is made there.
        const CCurrentFolder current(pathShared);
        const fs::path pathStopped = pathRoot / "stopped";
        const fs::path pathGo = pathRoot / "go";
        const SShimStop stop{.strCall = c.strCall, .strPath = c.strPath, .strAction = "wait:" + pathGo.string(), .strMark = pathStopped.string()};
        std::future<SHostProgramRun> job =
            std::async(std::launch::async, [&] { return RunHostProgram(vctArguments, pathRoot, ShimEnvironment(stop)); });
        // The other user's swap, while the job stands at the stop.
        const bool bStopped = SwapJobStandsAtItsStop(pathStopped, job);
        if (bStopped) {
            if (c.bOutAtStart)
                fs::rename(pathOut, pathMoved);
            if (c.eSwap == EFolderSwap::eLinkToVictim) {
                fs::create_directory_symlink(pathVictim, pathOut);
                EXPECT_EQ(::lchown(pathOut.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
            } else {
                fs::create_directory(pathOut);
                EXPECT_EQ(::chown(pathOut.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
            }
        }
        std::ofstream(pathGo) << "go";
        const SHostProgramRun run = job.get();
        ASSERT_TRUE(bStopped) << "the job never reached the stop: " << run.strErr;

        // Nothing of the job where the link leads, its lock file neither, and nothing new beside the folder.
        EXPECT_EQ(SwapEveryEntryName(pathVictim), std::set<std::string>());
        std::set<std::string> setShared{pathOut.filename().string()};
        if (c.bOutAtStart)
            setShared.insert(pathMoved.filename().string());
        EXPECT_EQ(SwapEveryEntryName(pathShared), setShared);
        switch (c.eOutcome) {
        case EFolderSwapOutcome::eWrittenInHeldFolder: {
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            // The whole pair, and no temporary file or journal left.
            EXPECT_EQ(FolderEntryNames(pathMoved), (std::set<std::string>{"Job00001.cmp", "Job00001.pbz"}));
            EXPECT_EQ(WholePairsOf(pathMoved), std::set<std::string>{"Job00001"});
            // Told once, and the files named where they stand.
            const std::string strLine = "Warning: the output folder " + pathOut.string() +
                                        " was replaced while the job was written: its files stand in the folder now named " +
                                        pathMoved.string() + "\n";
            const size_t nAt = run.strErr.find(strLine);
            EXPECT_NE(nAt, std::string::npos) << run.strErr;
            EXPECT_EQ(run.strErr.find("was replaced", nAt + strLine.size()), std::string::npos) << run.strErr;
            EXPECT_EQ(run.strOut, (pathMoved / "Job00001.cmp").string() + "\n" + (pathMoved / "Job00001.pbz").string() + "\n");
            break;
        }
        case EFolderSwapOutcome::eRefusedPlantedLink:
            EXPECT_NE(run.iExit, 0) << run.strErr;
            EXPECT_NE(run.strErr.find("The output folder " + pathOut.string() + " is not used: " + pathOut.string() +
                                      " is a link that is not followed: it belongs to another user, nobody (user id 65534), who may not write "),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(FolderEntryNames(pathMoved), std::set<std::string>());
            EXPECT_EQ(run.strOut, "");
            break;
        case EFolderSwapOutcome::eRefusedOtherFolder:
            EXPECT_NE(run.iExit, 0) << run.strErr;
            EXPECT_NE(run.strErr.find("The output folder " + pathOut.string() +
                                      " is not used: another folder took its name while the job was made; no job was made"),
                      std::string::npos)
                << run.strErr;
            EXPECT_EQ(FolderEntryNames(pathOut), std::set<std::string>());
            EXPECT_EQ(FolderEntryNames(pathMoved), std::set<std::string>());
            EXPECT_EQ(run.strOut, "");
            break;
        }
    }
}

// The same swap where /proc is not mounted (a chroot, a container without it): the job holds the folder by
// its descriptor all the same, so its files land in the folder it checked and nothing of it (not its lock
// file either) where the link leads; it says that the folder was replaced and where its files stand, and the
// list of files made names them there.
TEST(OutputFolderSwapCommandTest, WithoutProcTheSwappedFolderGetsNothingOfTheJob)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can plant a link as another user";
    CTemporaryFolder folder;
    const fs::path pathRoot = fs::canonical(folder.Path());
    const fs::path pathShared = pathRoot / "shared";
    const fs::path pathOut = pathShared / "out";
    const fs::path pathMoved = pathShared / "out.moved";
    const fs::path pathVictim = pathRoot / "victim";
    fs::create_directories(pathOut);
    fs::permissions(pathShared, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(::chown(pathOut.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
    fs::create_directories(pathVictim);
    const fs::path pathStopped = pathRoot / "stopped";
    const fs::path pathGo = pathRoot / "go";
    // Without /proc the stop cannot name the held folder: the temporary job file is found by its name alone.
    const SShimStop stop{.strCall = "create", .strPath = "*Job00001.pbz.tmp-*", .strAction = "wait:" + pathGo.string(), .strMark = pathStopped.string()};
    std::future<SHostProgramRun> job = std::async(std::launch::async, [&] {
        return RunHostProgramWithoutProc(PairJobArguments(pathOut, folder.Write("settings.json", std::string("{}"))), pathRoot,
                                         ShimEnvironment(stop));
    });
    const bool bStopped = SwapJobStandsAtItsStop(pathStopped, job);
    if (bStopped) {
        fs::rename(pathOut, pathMoved);
        fs::create_directory_symlink(pathVictim, pathOut);
        EXPECT_EQ(::lchown(pathOut.c_str(), s_idNobodyUser, s_idNobodyUser), 0);
    }
    std::ofstream(pathGo) << "go";
    const SHostProgramRun run = job.get();
    if (run.iExit == s_iNoMountNamespace)
        GTEST_SKIP() << "this system gives the test no mount namespace of its own, or the program cannot start without /proc";
    ASSERT_TRUE(bStopped) << "the job never reached the stop: " << run.strErr;
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(SwapEveryEntryName(pathVictim), std::set<std::string>());
    EXPECT_EQ(WholePairsOf(pathMoved), std::set<std::string>{"Job00001"});
    EXPECT_NE(run.strErr.find("the output folder " + pathOut.string() + " was replaced while the job was written: its files stand in the "
                              "folder now named " + pathMoved.string()),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strOut, (pathMoved / "Job00001.cmp").string() + "\n" + (pathMoved / "Job00001.pbz").string() + "\n");
}

// An output folder given as "lnk/../out" is the folder that name led to when the job checked it: the job makes
// its paths from that folder's whole name once, so a link changed while the job runs sends none of its files
// (its lock file, a temporary job file, the pair) into the folder the name leads to now. A row per moment
// of the change.
TEST(OutputFolderSwapCommandTest, AFolderNamedThroughALinkAndDotDotIsTakenOnceWhateverTheLinkBecomes)
{
    struct SCase
    {
        const char* pszMoment;
        std::string strCall;
        std::string strPath;
    };
    const SCase aCases[] = {
        {"before the job's first file is made", "create", "*/out/Job*.tmp-*"},
        {"before the temporary job file is made", "create", "*/out/Job*.pbz.tmp-*"},
        {"before the rename that publishes the pair", "renameat2", "*/out/Job00001.[cp][mb][pz]"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszMoment);
        CTemporaryFolder folder;
        const fs::path pathRoot = fs::canonical(folder.Path());
        // lnk leads to deep/x, so "lnk/../out" is deep/out; changed to other/y, the same name is other/out.
        fs::create_directories(pathRoot / "deep" / "x");
        fs::create_directories(pathRoot / "deep" / "out");
        fs::create_directories(pathRoot / "other" / "y");
        fs::create_directories(pathRoot / "other" / "out");
        fs::create_directory_symlink(pathRoot / "deep" / "x", pathRoot / "lnk");
        const fs::path pathGiven = pathRoot / "lnk" / ".." / "out";
        const fs::path pathStopped = pathRoot / "stopped";
        const fs::path pathGo = pathRoot / "go";
        const SShimStop stop{.strCall = c.strCall, .strPath = c.strPath, .strAction = "wait:" + pathGo.string(), .strMark = pathStopped.string()};
        std::future<SHostProgramRun> job = std::async(std::launch::async, [&] {
            return RunHostProgram(PairJobArguments(pathGiven, folder.Write("settings.json", std::string("{}"))), pathRoot, ShimEnvironment(stop));
        });
        const bool bStopped = SwapJobStandsAtItsStop(pathStopped, job);
        if (bStopped) {
            fs::remove(pathRoot / "lnk");
            fs::create_directory_symlink(pathRoot / "other" / "y", pathRoot / "lnk");
        }
        std::ofstream(pathGo) << "go";
        const SHostProgramRun run = job.get();
        ASSERT_TRUE(bStopped) << "the job never reached the stop: " << run.strErr;
        EXPECT_EQ(run.iExit, 0) << run.strErr;
        EXPECT_EQ(SwapEveryEntryName(pathRoot / "other" / "out"), std::set<std::string>()) << run.strErr;
        EXPECT_EQ(WholePairsOf(pathRoot / "deep" / "out"), std::set<std::string>{"Job00001"});
    }
}

// Without /proc, an output folder removed while the job runs (after the job held it, before its files were
// made): the job cannot tell where its files stand, and says so; it never names the folder by another name
// (a temporary name its files took on the way, a folder that took the removed one's inode), neither on
// stderr nor in the list of files it made.
TEST(OutputFolderSwapCommandTest, WithoutProcAFolderRemovedMidJobIsNamedByNoOtherName)
{
    CTemporaryFolder folder;
    const fs::path pathRoot = fs::canonical(folder.Path());
    const fs::path pathOut = pathRoot / "out";
    fs::create_directories(pathOut);
    const fs::path pathStopped = pathRoot / "stopped";
    const fs::path pathGo = pathRoot / "go";
    struct SCase
    {
        const char* pszMoment;
        std::string strCall;
        std::string strPath;
        bool bAfter;
    };
    const SCase aCases[] = {
        {"before the temporary job file is made", "create", "*Job00001.pbz.tmp-*", false},
        {"after the pair took its names", "unlink,unlinkat", "*Job00001.cmp.tmp-*.pair", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszMoment);
        fs::remove_all(pathOut);
        fs::create_directories(pathOut);
        fs::remove(pathStopped);
        fs::remove(pathGo);
        const SShimStop stop{.strCall = c.strCall, .strPath = c.strPath, .strAction = "wait:" + pathGo.string(), .bAfter = c.bAfter,
                             .strMark = pathStopped.string()};
        std::future<SHostProgramRun> job = std::async(std::launch::async, [&] {
            return RunHostProgramWithoutProc(PairJobArguments(pathOut, folder.Write("settings.json", std::string("{}"))), pathRoot,
                                             ShimEnvironment(stop));
        });
        const bool bStopped = SwapJobStandsAtItsStop(pathStopped, job);
        if (bStopped)
            fs::remove_all(pathOut);
        std::ofstream(pathGo) << "go";
        const SHostProgramRun run = job.get();
        if (run.iExit == s_iNoMountNamespace)
            GTEST_SKIP() << "this system gives the test no mount namespace of its own, or the program cannot start without /proc";
        ASSERT_TRUE(bStopped) << "the job never reached the stop: " << run.strErr;
        EXPECT_EQ(run.strErr.find("now named"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut.find(".tmp-"), std::string::npos) << run.strOut;
        // A file of the run is named by the name it becomes, never by its temporary name.
        EXPECT_EQ(run.strErr.find((pathOut / "Job00001.pbz.tmp-").string()), std::string::npos) << run.strErr;
        if (run.iExit == 0) {
            EXPECT_NE(run.strErr.find("the output folder " + pathOut.string() + " was replaced while the job was written: where its files stand "
                                      "cannot be told"),
                      std::string::npos)
                << run.strErr;
        }
    }
}
