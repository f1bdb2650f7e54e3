// A killed run's pair is decided as one set: a folder of the set that is away (renamed, a disk not mounted yet,
// another folder in its place) or files of the set that disagree (one its run's, one written since) leave the
// whole set with its old files, named in every folder the next job cleans; once the folder is back the set is
// taken back, and what the clean-up did or left is told. The kills come from the fault shim preloaded into
// the program.

#include "support/Ext4Disk.h"
#include "support/MountNamespace.h"
#include "support/TraceCapture.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A release ("Freigabe" 4) of the pair fixture: the job file into the installation's "ModelItems" folder,
// the side file into the output folder; with an old pair there, as a release of the same job left it.
struct SRelease
{
    // pathOutGiven: the output folder, where it is not "out" in folder (a share mounted elsewhere).
    explicit SRelease(const CTemporaryFolder& folder, const fs::path& pathOutGiven = fs::path())
        : pathInstall(folder.Path() / "install"), pathItems(pathInstall / "ModelItems"), pathOut(pathOutGiven.empty() ? folder.Path() / "out" : pathOutGiven),
          pathSettings(folder.Write("release.json", nlohmann::json{{"Company", {{"PbzAddin", {{"Freigabe", 4}, {"InstallDirectory", pathInstall.string()}}}}}})),
          pathNumbered(folder.Write("numbered.json", std::string("{}")))
    {
        fs::create_directories(pathItems);
        fs::create_directories(pathOut);
        std::ofstream(pathItems / "4711-3.pbz", std::ios::binary) << OldNamedJobBytes();
        std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
    }
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> vctArguments = PairJobArguments(pathOut, pathSettings);
        vctArguments[1] = (fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator" / "Pair.json").string();
        vctArguments.insert(vctArguments.end(), {"--host-data", (PairDemoProject().parent_path() / "HostData.json").string()});
        return vctArguments;
    }
    // A numbered job into the output folder: its clean-up meets the release's side of the set.
    std::vector<std::string> NumberedJob() const { return PairJobArguments(pathOut, pathNumbered); }
    // The release of another job (4712) into the same folder of released jobs, its side file into an output
    // folder of its own: its clean-up meets the release's job side of the set.
    std::vector<std::string> OtherRelease(const CTemporaryFolder& folder) const
    {
        nlohmann::json other = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator" / "Pair.json"));
        other["job"]["id"] = 4712;
        std::vector<std::string> vctOther = Arguments();
        vctOther[1] = folder.Write("other.json", other).string();
        vctOther[3] = (folder.Path() / "other-out").string();
        return vctOther;
    }
    // The release whose journal in the output folder can be neither removed nor emptied: its run marks its set
    // whole and ends.
    SHostProgramRun MarkedWhole(const CTemporaryFolder& folder) const
    {
        return RunHostProgram(Arguments(), folder.Path(),
                              ShimEnvironment({.strCall = "unlink,ftruncate", .strPath = "*/out/4711-3.cmp.tmp-*.pair", .strAction = "fail:EIO",
                                               .lNth = 1, .bAfter = false, .strMark = "", .lCount = 3}));
    }
    // The release killed at its nRename-th rename of the job file in the folder of released jobs (the first
    // puts the old file aside, the second gives the new one its name), before or after the call.
    SHostProgramRun KilledAtJobRename(const CTemporaryFolder& folder, long nRename, bool bAfter) const
    {
        return RunHostProgram(Arguments(), folder.Path(),
                              ShimEnvironment({.strCall = "rename,renameat2", .strPath = "*/ModelItems/4711-3.pbz", .strAction = "kill",
                                               .lNth = nRename, .bAfter = bAfter, .strMark = ""}));
    }
    bool IsOld() const { return ReadBytes(pathOut / "4711-3.cmp") == "old side" && ReadBytes(pathItems / "4711-3.pbz") == OldNamedJobBytes(); }
    // Kills the release once both of its files took their names, then removes its output folder and makes it
    // again, empty, at its place; before gets the folder's status as the killed run left it.
    void KillWholeAndMakeTheOutputFolderAgain(const CTemporaryFolder& folder, struct stat& before) const
    {
        const SHostProgramRun killed = KilledAtJobRename(folder, 2, true);
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_TRUE(IsNew()) << "the killed run's files did not both take their names";
        ASSERT_EQ(::stat(pathOut.c_str(), &before), 0);
        fs::remove_all(pathOut);
        fs::create_directory(pathOut);
    }

    bool IsNew() const
    {
        const std::string strSide = ReadBytes(pathOut / "4711-3.cmp");
        const std::string strJob = ReadBytes(pathItems / "4711-3.pbz");
        return !strSide.empty() && strSide != "old side" && strJob != OldNamedJobBytes() && strJob.ends_with(std::string("\x1a\r\n\0", 4));
    }

    fs::path pathInstall;
    fs::path pathItems;
    fs::path pathOut;
    fs::path pathSettings;
    fs::path pathNumbered;
};

} // namespace

// A release killed between its renames whose folder of released jobs is then another disk with the same
// folder number in its place (a fresh disk's root: every tmpfs's root is inode 1, and a freed device number
// is given again). The next job of the output folder takes it for no folder of the set: it leaves the set
// whole with its old files, names it, and makes nothing on that disk. Once the run's own disk is back in its
// place, the next job takes the set back.
TEST(JobPairSetDecidedAsOneTest, AReleaseWhoseOtherFolderIsAnotherDiskOfTheSameNumberIsLeftUntilItsOwnIsBack)
{
    CTemporaryFolder folder;
    const int iExit = RunInOwnMountNamespace([&] {
        const fs::path pathDisk = folder.Path() / "disk";
        const fs::path pathItems = folder.Path() / "install" / "ModelItems";
        fs::create_directories(pathDisk);
        fs::create_directories(pathItems);
        ASSERT_EQ(::mount("none", pathDisk.c_str(), "tmpfs", 0, nullptr), 0);
        ASSERT_EQ(::mount(pathDisk.c_str(), pathItems.c_str(), nullptr, MS_BIND, nullptr), 0);
        const SRelease release(folder);
        const SHostProgramRun killed = release.KilledAtJobRename(folder, 2, false);
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_NE(ReadBytes(release.pathOut / "4711-3.cmp"), "old side") << "the killed run's side file did not take its name";

        // Another disk in its place: its root has the number of the run's.
        ASSERT_EQ(::umount2(pathItems.c_str(), MNT_DETACH), 0);
        ASSERT_EQ(::mount("none", pathItems.c_str(), "tmpfs", 0, nullptr), 0);
        const std::string strSide = ReadBytes(release.pathOut / "4711-3.cmp");
        const SHostProgramRun away = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(away.iExit, 0) << away.strErr;
        EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide) << "a mixed pair";
        EXPECT_EQ(FolderEntryNames(pathItems), std::set<std::string>{}) << "a file made on the disk the job does not write into";
        EXPECT_EQ(CountOf(away.strErr, ".pair is left alone: its folder " + pathItems.string() + " has the number of the one its run "
                                                                                                  "wrote into but lies on another file system"),
                  1u)
            << away.strErr;

        // The run's own disk back: the set is taken back as one.
        ASSERT_EQ(::umount2(pathItems.c_str(), MNT_DETACH), 0);
        ASSERT_EQ(::mount(pathDisk.c_str(), pathItems.c_str(), nullptr, MS_BIND, nullptr), 0);
        const SHostProgramRun back = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(back.iExit, 0) << back.strErr;
        EXPECT_TRUE(release.IsOld()) << back.strErr;
        EXPECT_NE(back.strErr.find("were taken back"), std::string::npos) << back.strErr;
        ::umount2(pathItems.c_str(), MNT_DETACH);
        ::umount2(pathDisk.c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}

// A release whose run marked its set whole (its journal in the output folder could be neither removed nor
// emptied) keeps its files whatever comes after: a machine picks the job file up, and the next job of the
// output folder neither takes the side file back nor puts the old job file back under the name the machine
// watches; a release of another job into the folder of released jobs takes nothing back either.
TEST(JobPairSetDecidedAsOneTest, AReleaseMarkedWholeIsKeptAfterAPickUpAndAReleaseIntoItsOtherFolder)
{
    struct SCase
    {
        const char* pszCase;
        bool bPickedUp;      // the job file taken away by a machine
        bool bOtherRelease;  // the next run is a release of another job into the folder of released jobs
    };
    const SCase aCases[] = {
        {"the job file picked up, then a job of the output folder", true, false},
        {"a release of another job into the folder of released jobs", false, true},
        {"the job file picked up, then a release into the folder of released jobs", true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const SRelease release(folder);
        const SHostProgramRun marked = release.MarkedWhole(folder);
        ASSERT_EQ(marked.iExit, 0) << marked.strErr;
        ASSERT_NE(marked.strErr.find("its files are marked whole"), std::string::npos) << marked.strErr;
        ASSERT_TRUE(release.IsNew());
        const std::string strSide = ReadBytes(release.pathOut / "4711-3.cmp");
        const std::string strJob = ReadBytes(release.pathItems / "4711-3.pbz");
        if (c.bPickedUp)
            fs::remove(release.pathItems / "4711-3.pbz");

        std::vector<std::string> vctNext = release.NumberedJob();
        if (c.bOtherRelease)
            vctNext = release.OtherRelease(folder);
        const SHostProgramRun next = RunHostProgram(vctNext, folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide) << next.strErr;
        if (c.bPickedUp)
            EXPECT_FALSE(fs::exists(release.pathItems / "4711-3.pbz")) << "the old job file put back under the name a machine watches";
        else
            EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), strJob) << next.strErr;
        EXPECT_EQ(next.strErr.find("taken back"), std::string::npos) << next.strErr;

        // A later job of the output folder removes what the mark left, and still keeps the files.
        const SHostProgramRun later = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(later.iExit, 0) << later.strErr;
        // What is told of the set is what stands: a job file picked up is not told as kept.
        const std::string strTold = next.strErr + later.strErr;
        const std::string strSideName = (release.pathOut / "4711-3.cmp").string();
        const std::string strJobName = (release.pathItems / "4711-3.pbz").string();
        EXPECT_NE(strTold.find("were marked whole by it and are kept: " +
                               (c.bPickedUp ? strSideName + " stands as it is now and " + strJobName + " was taken away since"
                                            : strSideName + " and " + strJobName + " stand as they are now")),
                  std::string::npos)
            << strTold;
        EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide) << later.strErr;
        EXPECT_EQ(later.strErr.find("taken back"), std::string::npos) << later.strErr;
        for (const fs::path& pathFolder : {release.pathOut, release.pathItems}) {
            for (const std::string& strName : FolderEntryNames(pathFolder))
                EXPECT_EQ(strName.find(".pair"), std::string::npos) << strName;
        }
    }
}

// A release marked whole (its journal in the output folder could be neither removed nor emptied) whose folder
// of released jobs is its ext4 disk mounted again through another loop device, so under another device
// number. The old files went when the set was marked whole: the next job of the output folder keeps the set
// as it stands, and never tells it as left with its old files.
TEST(JobPairSetDecidedAsOneTest, AReleaseMarkedWholeWhoseOtherFolderComesBackUnderAnotherDeviceIsKept)
{
    CTemporaryFolder folder;
    const int iExit = RunInOwnMountNamespace([&] {
        const fs::path pathItems = folder.Path() / "install" / "ModelItems";
        fs::create_directories(pathItems);
        CExt4Disk disk(32);
        if (!disk.Ready())
            ScenarioLacks("mkfs.ext4 is not available");
        // Each mount goes through a loop device of its own.
        auto mountDisk = [&] {
            if (!disk.Mount(pathItems))
                ScenarioLacks("no loop device can be set up here");
        };
        mountDisk();
        const SRelease release(folder);
        const SHostProgramRun marked = release.MarkedWhole(folder);
        ASSERT_EQ(marked.iExit, 0) << marked.strErr;
        ASSERT_NE(marked.strErr.find("its files are marked whole"), std::string::npos) << marked.strErr;
        const std::string strSide = ReadBytes(release.pathOut / "4711-3.cmp");
        const std::string strJob = ReadBytes(release.pathItems / "4711-3.pbz");
        struct stat before = {};
        ASSERT_EQ(::stat(pathItems.c_str(), &before), 0);

        // The same disk back through another loop device, while the first one is still attached.
        ASSERT_EQ(::umount2(pathItems.c_str(), 0), 0);
        mountDisk();
        struct stat after = {};
        ASSERT_EQ(::stat(pathItems.c_str(), &after), 0);
        ASSERT_NE(after.st_dev, before.st_dev) << "the disk came back under the same device number; the case is not shown";

        const SHostProgramRun next = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide);
        EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), strJob);
        EXPECT_EQ(next.strErr.find("left alone"), std::string::npos) << next.strErr;
        EXPECT_EQ(next.strErr.find("with its old files"), std::string::npos) << next.strErr;
        EXPECT_NE(next.strErr.find("were marked whole by it and are kept: " + release.pathOut.string() + "/4711-3.cmp and " +
                                   release.pathItems.string() + "/4711-3.pbz stand as they are now"),
                  std::string::npos)
            << next.strErr;
        ::umount2(pathItems.c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}

// The stop of a run once its job file replaced the old one (a pattern names the final name whole, not the
// temporary names that begin with it): the rename that refuses an existing name fails, and the rename that
// keeps the old file under a second name is the second call.
// A release killed once both of its files took their names, whose folder of released jobs is away at the next
// job of the output folder: renamed, or another folder in its place (a disk not mounted yet leaves its bare
// mount point). That job leaves the set as it is, names it with the folder and makes no file in the folder it
// does not write into; its own pair is made all the same. Once the folder is back, the next job takes the set
// back and says so, and nothing of the killed run stays.
TEST(JobPairSetDecidedAsOneTest, AReleaseWhoseOtherFolderIsAwayIsLeftUntilItIsBack)
{
    struct SCase
    {
        const char* pszCase;
        bool bAnotherFolderInItsPlace;
        const char* pszWhy;
    };
    const SCase aCases[] = {
        {"the folder of released jobs renamed", false, " is missing; the set is left as it is, with its old files, until its folder is back"},
        {"an empty folder in its place", true, " is another folder than the one its run wrote into"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const SRelease release(folder);
        const SHostProgramRun killed = release.KilledAtJobRename(folder, 2, true);
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_TRUE(release.IsNew()) << "the killed run's files did not both take their names";

        const fs::path pathAway = folder.Path() / "away";
        fs::rename(release.pathInstall, pathAway);
        if (c.bAnotherFolderInItsPlace)
            fs::create_directories(release.pathItems);
        const std::set<std::string> setOut = FolderEntryNames(release.pathOut);
        const SHostProgramRun away = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(away.iExit, 0) << away.strErr;
        std::set<std::string> setOutAfter = FolderEntryNames(release.pathOut);
        setOutAfter.erase("Job00001.pbz");
        setOutAfter.erase("Job00001.cmp");
        EXPECT_EQ(setOutAfter, setOut);
        EXPECT_EQ(CountOf(away.strErr, ".pair is left alone: its folder " + release.pathItems.string() + c.pszWhy), 1u) << away.strErr;
        // What the user may do: the killed run's files are named.
        EXPECT_NE(away.strErr.find("\ntarmex:   The files it replaced are kept at " + release.pathOut.string() + "/4711-3.cmp.tmp-"), std::string::npos)
            << away.strErr;
        if (c.bAnotherFolderInItsPlace) {
            EXPECT_EQ(FolderEntryNames(release.pathItems), std::set<std::string>{}) << "a file made in the folder the job does not write into";
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(release.pathItems / ".tarmex-lock")));

        fs::remove_all(release.pathInstall);
        fs::rename(pathAway, release.pathInstall);
        const SHostProgramRun back = RunHostProgram(release.NumberedJob(), folder.Path());
        ASSERT_EQ(back.iExit, 0) << back.strErr;
        EXPECT_TRUE(release.IsOld());
        EXPECT_EQ(FolderEntryNames(release.pathOut),
                  (std::set<std::string>{"4711-3.cmp", "Job00001.cmp", "Job00001.pbz", "Job00002.cmp", "Job00002.pbz"}));
        // The other folder keeps at most the killed run's temporary names, which its own next job removes.
        for (const std::string& strName : FolderEntryNames(release.pathItems))
            EXPECT_TRUE(strName == "4711-3.pbz" || (strName.find(".tmp-") != std::string::npos && !strName.ends_with(".pair"))) << strName;
        EXPECT_EQ(CountOf(back.strErr, "were taken back: " + release.pathOut.string() + "/4711-3.cmp has its old file again and " +
                                              release.pathItems.string() + "/4711-3.pbz has its old file again"),
                  1u)
            << back.strErr;
    }
}

// A release killed once its set was whole (its journal in the output folder removed, the one in the folder of
// released jobs not yet), whose output folder then stands at its place as a new folder (another inode number):
//  - a copy of it (`cp -a`): every name of the set holds what the run wrote, so the set is whole where it
//    stands; the next release into the folder of released jobs removes the journal there and the old job file
//    the run kept, keeps the pair and says so once; the release after it says nothing of the set;
//  - a copy from before the run (its old side file): the names disagree, the set is left and named at every
//    release, with the old job file kept.
TEST(JobPairSetDecidedAsOneTest, AWholeReleaseWhoseOutputFolderIsACopyIsKeptWhereItStandsByWhatItsFilesHold)
{
    struct SCase
    {
        const char* pszCase;
        bool bFromBeforeTheRun; // the copy holds the output folder as it was before the run
        bool bCleared;
    };
    const SCase aCases[] = {
        {"the output folder copied to a new folder at its place", false, true},
        {"the output folder as it was before the run, at its place", true, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const SRelease release(folder);
        const fs::path pathBefore = folder.Path() / "out-before";
        ASSERT_EQ(std::system(("cp -a '" + release.pathOut.string() + "' '" + pathBefore.string() + "'").c_str()), 0);
        const SHostProgramRun killed =
            RunHostProgram(release.Arguments(), folder.Path(),
                           ShimEnvironment({.strCall = "unlink,unlinkat", .strPath = "*/out/4711-3.cmp.tmp-*.pair", .strAction = "kill",
                                            .lNth = 1, .bAfter = true, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        ASSERT_TRUE(release.IsNew()) << "the killed run's files did not both take their names";
        const std::string strSide = ReadBytes(release.pathOut / "4711-3.cmp");
        const std::string strJob = ReadBytes(release.pathItems / "4711-3.pbz");
        bool bJournalLeft = false;
        for (const std::string& strName : FolderEntryNames(release.pathItems))
            bJournalLeft = bJournalLeft || strName.ends_with(".pair");
        ASSERT_TRUE(bJournalLeft) << "the run was not killed with its journal in the folder of released jobs left";

        const fs::path pathCopy = folder.Path() / "out-copy";
        if (c.bFromBeforeTheRun) {
            fs::rename(pathBefore, pathCopy);
        } else {
            ASSERT_EQ(std::system(("cp -a '" + release.pathOut.string() + "' '" + pathCopy.string() + "'").c_str()), 0);
        }
        fs::remove_all(release.pathOut);
        fs::rename(pathCopy, release.pathOut);

        const std::vector<std::string> vctOther = release.OtherRelease(folder);
        const SHostProgramRun next = RunHostProgram(vctOther, folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        const SHostProgramRun later = RunHostProgram(vctOther, folder.Path());
        ASSERT_EQ(later.iExit, 0) << later.strErr;
        std::set<std::string> setItems = FolderEntryNames(release.pathItems);
        setItems.erase("4712-3.pbz");
        const std::string strLeft = ".pair is left alone: its folder " + release.pathOut.string() + " is another folder than the one its run wrote into";
        const std::string strKept = "the files of a run that ended are kept: every name of its set holds what that run wrote (" +
                                    (release.pathOut / "4711-3.cmp").string() + " and " + (release.pathItems / "4711-3.pbz").string() +
                                    "), so the set is whole wherever its folders stand now";
        if (c.bCleared) {
            EXPECT_EQ(setItems, std::set<std::string>{"4711-3.pbz"}) << next.strErr;
            EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide);
            EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), strJob);
            EXPECT_EQ(CountOf(next.strErr, strKept), 1u) << next.strErr;
            EXPECT_EQ(next.strErr.find("left alone"), std::string::npos) << next.strErr;
            EXPECT_EQ(later.strErr.find("4711-3"), std::string::npos) << later.strErr;
        } else {
            EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), "old side");
            EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), strJob);
            bool bOldJobKept = false;
            for (const std::string& strName : setItems)
                bOldJobKept = bOldJobKept || ReadBytes(release.pathItems / strName) == OldNamedJobBytes();
            EXPECT_TRUE(bOldJobKept) << "the old job file the run kept was deleted";
            EXPECT_EQ(next.strErr.find(strKept), std::string::npos) << next.strErr;
            EXPECT_EQ(CountOf(next.strErr, strLeft), 1u) << next.strErr;
            EXPECT_EQ(CountOf(later.strErr, strLeft), 1u) << later.strErr;
        }
    }
}

// The same release with its output folder away, met by the release of another job into the same folder of
// released jobs: the journal there cannot tell whether the set is whole without the output folder's, and
// leaves the set; a missing first folder is no missing first journal.
TEST(JobPairSetDecidedAsOneTest, AReleaseWhoseFirstFolderIsAwayIsNotTakenForWhole)
{
    CTemporaryFolder folder;
    const SRelease release(folder);
    const SHostProgramRun killed = release.KilledAtJobRename(folder, 2, true);
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    const std::set<std::string> setItems = FolderEntryNames(release.pathItems);

    fs::rename(release.pathOut, folder.Path() / "out-away");
    const std::vector<std::string> vctOther = release.OtherRelease(folder);
    const SHostProgramRun away = RunHostProgram(vctOther, folder.Path());
    ASSERT_EQ(away.iExit, 0) << away.strErr;
    std::set<std::string> setItemsAfter = FolderEntryNames(release.pathItems);
    setItemsAfter.erase("4712-3.pbz");
    EXPECT_EQ(setItemsAfter, setItems);
    EXPECT_NE(away.strErr.find(".pair is left alone: its folder " + release.pathOut.string() + " is missing"), std::string::npos) << away.strErr;

    fs::rename(folder.Path() / "out-away", release.pathOut);
    const SHostProgramRun back = RunHostProgram(vctOther, folder.Path());
    ASSERT_EQ(back.iExit, 0) << back.strErr;
    EXPECT_TRUE(release.IsOld());
}

// A release killed once both of its files took their names, whose output folder is then removed and made again
// on the same ext4 disk (the same device, inode number and file-system id), holding the old side file as it
// was restored. The release of another job into the folder of released jobs meets the set: the output folder
// is told from the one the run wrote into by its birth time, so its missing journal does not settle the set.
// The set is left and named; the old job file, which the run did not make, is not deleted.
TEST(JobPairSetDecidedAsOneTest, AReleaseWhoseOutputFolderWasMadeAgainOnItsDiskIsLeftNamed)
{
    CTemporaryFolder folder;
    const int iExit = RunInOwnMountNamespace([&] {
        CExt4Disk disk(32);
        if (!disk.Ready())
            ScenarioLacks("mkfs.ext4 is not available");
        if (!disk.Mount(folder.Path()))
            ScenarioLacks("no loop device can be set up here");
        const SRelease release(folder);
        struct stat before = {};
        ASSERT_NO_FATAL_FAILURE(release.KillWholeAndMakeTheOutputFolderAgain(folder, before));
        std::ofstream(release.pathOut / "4711-3.cmp", std::ios::binary) << "old side";
        struct stat after = {};
        ASSERT_EQ(::stat(release.pathOut.c_str(), &after), 0);
        ASSERT_EQ(std::make_pair(after.st_dev, after.st_ino), std::make_pair(before.st_dev, before.st_ino))
            << "the disk gave the folder made again another number; the case is not shown";
        const std::set<std::string> setItems = FolderEntryNames(release.pathItems);

        const std::vector<std::string> vctOther = release.OtherRelease(folder);
        const SHostProgramRun next = RunHostProgram(vctOther, folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        std::set<std::string> setItemsAfter = FolderEntryNames(release.pathItems);
        setItemsAfter.erase("4712-3.pbz");
        EXPECT_EQ(setItemsAfter, setItems) << "a file of the set removed: " << next.strErr;
        bool bOldJobKept = false;
        for (const std::string& strName : setItemsAfter)
            bOldJobKept = bOldJobKept || ReadBytes(release.pathItems / strName) == OldNamedJobBytes();
        EXPECT_TRUE(bOldJobKept) << "the old job file, which the run did not make, was deleted";
        EXPECT_EQ(CountOf(next.strErr, ".pair is left alone: its folder " + release.pathOut.string() +
                                              " was made again since its run wrote into it (its birth time differs)"),
                  1u)
            << next.strErr;
        EXPECT_NE(next.strErr.find("\ntarmex:   The files it replaced are kept at " + release.pathItems.string() + "/4711-3.pbz.tmp-"),
                  std::string::npos)
            << next.strErr;
        ::umount2(folder.Path().c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}

// The same release with its output folder on a FUSE share (bindfs of a folder of an ext4 disk), removed and
// made again there, empty (the same device, inode number, file-system id and mount). The share gives nothing
// that tells the folder made again from the old one (no birth time, no generation), so its missing side file
// does not tell that the file was taken away since: the set is left and named, and the old job file, which
// the run did not make, is kept.
TEST(JobPairSetDecidedAsOneTest, AReleaseWhoseOutputFolderWasMadeAgainOnAFuseShareKeepsItsOldFiles)
{
    CTemporaryFolder folder;
    const fs::path pathDisk = folder.Path() / "disk";
    const fs::path pathShare = folder.Path() / "share";
    fs::create_directories(pathDisk);
    fs::create_directories(pathShare);
    const int iExit = RunInOwnMountNamespace([&] {
        CExt4Disk disk(32);
        if (!disk.Ready())
            ScenarioLacks("mkfs.ext4 is not available");
        if (!disk.Mount(pathDisk))
            ScenarioLacks("no loop device can be set up here");
        fs::create_directories(pathDisk / "jobs");
        if (!MountFuseShare(pathDisk / "jobs", pathShare))
            ScenarioLacks("bindfs is not installed (scripts/setup.sh installs it) or FUSE is not available");
        fs::create_directories(pathShare / "out");
        const SRelease release(folder, pathShare / "out");
        struct stat before = {};
        ASSERT_NO_FATAL_FAILURE(release.KillWholeAndMakeTheOutputFolderAgain(folder, before));
        struct stat after = {};
        ASSERT_EQ(::stat(release.pathOut.c_str(), &after), 0);
        if (std::make_pair(after.st_dev, after.st_ino) != std::make_pair(before.st_dev, before.st_ino))
            ScenarioLacks("the share gave the folder made again another number, so the case cannot be shown here");
        const std::set<std::string> setItems = FolderEntryNames(release.pathItems);

        const SHostProgramRun next = RunHostProgram(release.OtherRelease(folder), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        std::set<std::string> setItemsAfter = FolderEntryNames(release.pathItems);
        setItemsAfter.erase("4712-3.pbz");
        EXPECT_EQ(setItemsAfter, setItems) << "a file of the set removed: " << next.strErr;
        bool bOldJobKept = false;
        for (const std::string& strName : setItemsAfter)
            bOldJobKept = bOldJobKept || ReadBytes(release.pathItems / strName) == OldNamedJobBytes();
        EXPECT_TRUE(bOldJobKept) << "the old job file, which the run did not make, was deleted";
        EXPECT_EQ(CountOf(next.strErr, ".pair is left alone: "), 1u) << next.strErr;
        EXPECT_NE(next.strErr.find("\ntarmex:   The files it replaced are kept at " + release.pathItems.string() + "/4711-3.pbz.tmp-"),
                  std::string::npos)
            << next.strErr;
        UnmountFuseShare(pathShare);
        ::umount2(pathDisk.c_str(), MNT_DETACH);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
}

// A pair killed between its renames, one of whose final names was written since: the side file that took its
// name touched (written into) or replaced by a newer file, while the job file still holds the old one, or both
// in place and the job file written since. The next job leaves the whole set with its old files and names it;
// it never takes the partner back alone.
TEST(JobPairSetDecidedAsOneTest, AKilledPairWithOneFileWrittenSinceIsLeftWhole)
{
    struct SCase
    {
        const char* pszCase;
        bool bBothMoved;      // killed once both files took their names
        const char* pszSince; // the file written since
        bool bInPlace;        // written into its inode, else a new file renamed over it
    };
    const SCase aCases[] = {
        {"both in place, the job file written into", true, "4711-3.pbz", true},
        {"both in place, the side file replaced", true, "4711-3.cmp", false},
        // The job file never took its name, and another run's file took it since: the old job file, kept aside
        // by the killed run, is then its only copy.
        {"the side file in place, the job file replaced before it took its name", false, "4711-3.pbz", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        WriteOldNamedPair(pathOut);
        const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
        const SHostProgramRun killed = RunHostProgram(
            PairJobArguments(pathOut, pathNamed), folder.Path(),
            ShimEnvironment({.strCall = "rename,renameat2", .strPath = "*/out/4711-3.pbz", .strAction = "kill", .lNth = 2,
                             .bAfter = c.bBothMoved, .strMark = ""}));
        ASSERT_EQ(killed.iExit, -1) << killed.strErr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string strOther = c.pszSince == std::string("4711-3.pbz") ? "4711-3.cmp" : "4711-3.pbz";
        const std::string strOtherBytes = ReadBytes(pathOut / strOther);
        if (c.bInPlace) {
            std::ofstream(pathOut / c.pszSince, std::ios::binary | std::ios::app) << "written since";
        } else {
            std::ofstream(pathOut / "newer", std::ios::binary) << "written since";
            fs::rename(pathOut / "newer", pathOut / c.pszSince);
        }
        const std::string strSince = ReadBytes(pathOut / c.pszSince);
        const std::set<std::string> setBefore = FolderEntryNames(pathOut);

        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        std::set<std::string> setAfter = FolderEntryNames(pathOut);
        setAfter.erase("Job00001.pbz");
        setAfter.erase("Job00001.cmp");
        EXPECT_EQ(setAfter, setBefore);
        EXPECT_EQ(ReadBytes(pathOut / c.pszSince), strSince);
        EXPECT_EQ(ReadBytes(pathOut / strOther), strOtherBytes);
        EXPECT_EQ(CountOf(next.strErr, "holds its run's file, but " + (pathOut / c.pszSince).string() + " holds a file written since"), 1u)
            << next.strErr;
    }
}

// Without /proc a run cannot read its process-number space, so it cannot tell whether the run that left a
// journal has ended: a pair killed between its renames is never taken back there. The next job says so,
// naming the journal and what the user may do, and deletes nothing of the killed run's files.
TEST(JobPairSetDecidedAsOneTest, AKilledPairIsNamedWhereTheProcessNumberSpaceCannotBeKnown)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    WriteOldNamedPair(pathOut);
    const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
    const SHostProgramRun killed = RunHostProgramWithoutProc(
        PairJobArguments(pathOut, pathNamed), folder.Path(),
        ShimEnvironment({.strCall = "renameat2", .strPath = "*.pbz", .strAction = "kill", .lNth = 1, .bAfter = false, .strMark = ""}));
    if (killed.iExit == s_iNoMountNamespace)
        GTEST_SKIP() << "this system gives the test no mount namespace of its own, or the program cannot start without /proc";
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    const std::set<std::string> setLeft = FolderEntryNames(pathOut);
    ASSERT_NE(ReadBytes(pathOut / "4711-3.cmp"), "old side") << "the killed run's side file did not take its name";

    const SHostProgramRun next = RunHostProgramWithoutProc(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
    ASSERT_EQ(next.iExit, 0) << next.strErr;
    std::set<std::string> setAfter = FolderEntryNames(pathOut);
    setAfter.erase("Job00001.pbz");
    setAfter.erase("Job00001.cmp");
    EXPECT_EQ(setAfter, setLeft);
    EXPECT_EQ(CountOf(next.strErr, ".pair is left alone: the process-number space of the run that wrote it cannot be known"), 1u)
        << next.strErr;
}

// A numbered job killed or interrupted (Ctrl-C: exit 130) once both of its files were complete under
// temporary names, before they took their names: the next job removes them, says which names they were for
// and that their number stays unused, and gives none of them to its own pair.
TEST(JobPairSetDecidedAsOneTest, UnfinishedFilesOfAKilledRunAreToldWhenRemoved)
{
    // Each run ends by its signal (a shell shows 130 for an interrupt and 143 for a termination).
    struct SCase
    {
        const char* pszCase;
        const char* pszAction;
    };
    const SCase aCases[] = {
        {"killed", "kill"},
        {"interrupted", "signal:INT"},
        {"terminated", "signal:TERM"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTemporaryFolder folder;
        const fs::path pathOut = folder.Path() / "out";
        fs::create_directories(pathOut);
        const fs::path pathSettings = folder.Write("numbered.json", std::string("{}"));
        const SHostProgramRun stopped = RunHostProgram(
            PairJobArguments(pathOut, pathSettings), folder.Path(),
            ShimEnvironment({.strCall = "fsync", .strPath = "*/out/Job*.pbz.tmp-*", .strAction = c.pszAction, .lNth = 1, .bAfter = true, .strMark = ""}));
        ASSERT_EQ(stopped.iExit, -1) << stopped.strErr;
        const SHostProgramRun next = RunHostProgram(PairJobArguments(pathOut, pathSettings), folder.Path());
        ASSERT_EQ(next.iExit, 0) << next.strErr;
        EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00002"}));
        EXPECT_EQ(CountOf(next.strErr, "unfinished files of runs that ended were removed from " + pathOut.string() +
                                              ", for Job00001.cmp and Job00001.pbz; none of them had taken its name, and the numbers of "
                                              "Job00001.cmp and Job00001.pbz stay unused: the next job takes the next number"),
                  1u)
            << next.strErr;
    }
}

// A release run again where only the job file changes (its side file of the same bytes as the one that stands),
// killed between writing its set's journal in the folder of released jobs and the one in the output folder: no
// name of the set changed. The next release settles it as such: nothing of the killed run stays in either
// folder, no run names the set as left, and the release's own pair stands.
TEST(JobPairSetDecidedAsOneTest, AReleaseKilledBetweenItsJournalsIsSettledByTheNextRelease)
{
    CTemporaryFolder folder;
    const SRelease release(folder);
    const SHostProgramRun first = RunHostProgram(release.Arguments(), folder.Path());
    ASSERT_EQ(first.iExit, 0) << first.strErr;
    ASSERT_TRUE(release.IsNew()) << first.strErr;
    const std::string strSide = ReadBytes(release.pathOut / "4711-3.cmp");
    const std::string strJob = ReadBytes(release.pathItems / "4711-3.pbz");
    // The job file as an earlier release wrote it; the side file as this one writes it again.
    std::ofstream(release.pathItems / "4711-3.pbz", std::ios::binary | std::ios::trunc) << OldNamedJobBytes();

    const fs::path pathReached = folder.Path() / "reached";
    const SHostProgramRun killed =
        RunHostProgram(release.Arguments(), folder.Path(),
                       ShimEnvironment({.strCall = "create", .strPath = (release.pathOut / "4711-3.cmp.tmp-*.pair").string(), .strAction = "kill",
                                        .lNth = 1, .bAfter = false, .strMark = pathReached.string()}));
    ASSERT_TRUE(fs::exists(pathReached)) << "the release never came to its journal in the output folder: " << killed.strErr;
    ASSERT_EQ(killed.iExit, -1) << killed.strErr;
    bool bJournalInItems = false;
    for (const std::string& strName : FolderEntryNames(release.pathItems))
        bJournalInItems = bJournalInItems || strName.ends_with(".pair");
    ASSERT_TRUE(bJournalInItems) << "the release wrote no journal in the folder of released jobs before the kill";
    EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide);
    EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), OldNamedJobBytes());

    const SHostProgramRun next = RunHostProgram(release.Arguments(), folder.Path());
    EXPECT_EQ(next.iExit, 0) << next.strErr;
    EXPECT_EQ(next.strErr.find("is left alone"), std::string::npos) << next.strErr;
    EXPECT_EQ(FolderEntryNames(release.pathItems), std::set<std::string>{"4711-3.pbz"}) << next.strErr;
    EXPECT_EQ(FolderEntryNames(release.pathOut), std::set<std::string>{"4711-3.cmp"}) << next.strErr;
    EXPECT_EQ(ReadBytes(release.pathItems / "4711-3.pbz"), strJob);
    EXPECT_EQ(ReadBytes(release.pathOut / "4711-3.cmp"), strSide);

    // A numbered job into the output folder after it finds nothing of the set either.
    const SHostProgramRun after = RunHostProgram(release.NumberedJob(), folder.Path());
    EXPECT_EQ(after.iExit, 0) << after.strErr;
    EXPECT_EQ(after.strErr.find("is left alone"), std::string::npos) << after.strErr;
}
