// The one judgement of a folder met again: the same, another, or cannot tell. First by the parts alone, then
// over the replacements a workshop meets (a folder removed and made again on one disk, a tmpfs mounted anew, a
// FUSE share swapped at one place), each made for real in a mount namespace of the test's own.

#include "afx/FileSetParts.h"
#include "afx/FolderIdentity.h"

#include "support/Ext4Disk.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

SFolderIdentity Parts(unsigned long long nDevice, unsigned long long nInode, unsigned long long nSystem)
{
    SFolderIdentity identity;
    identity.nDevice = nDevice;
    identity.nInode = nInode;
    identity.nSystem = nSystem;
    return identity;
}

SFolderIdentity Born(SFolderIdentity identity, long long nSeconds, long nNanoseconds)
{
    identity.bBirth = true;
    identity.nBirthSeconds = nSeconds;
    identity.nBirthNanoseconds = nNanoseconds;
    return identity;
}

SFolderIdentity Generation(SFolderIdentity identity, unsigned nGeneration)
{
    identity.bGeneration = true;
    identity.nGeneration = nGeneration;
    return identity;
}

SFolderIdentity Mounted(SFolderIdentity identity, unsigned long long nMount, bool bUnique = true,
                        const char* pszBoot = "3f1c2a9e-0b7d-4c55-9a61-2d8e4f0c7b12")
{
    identity.nMount = nMount;
    identity.bMountUnique = bUnique;
    identity.strBoot = pszBoot;
    return identity;
}

const char* Name(EIdentity eAnswer)
{
    switch (eAnswer) {
    case EIdentity::eSame: return "the same";
    case EIdentity::eAnother: return "another";
    case EIdentity::eCannotTell: return "cannot tell";
    }
    return "?";
}

} // namespace

// The parts decide together: an inode number, a birth time, a generation or a file system that differs makes
// another folder; a birth time or generation that agrees makes the same one on whatever mount; with neither,
// only an unchanged mount makes it the same, a changed place or a record without those parts cannot tell.
TEST(FolderIdentityTest, AFolderIsTheSameOnlyWhereAPartBeyondItsNumberAgrees)
{
    const SFolderIdentity ext4 = Mounted(Generation(Born(Parts(0x700, 12, 0xd04a), 1700000000, 895631606), 3987087086u), 2147483694);
    const SFolderIdentity fuse = Mounted(Parts(41, 2, 0), 2147483697);
    struct SCase
    {
        const char* pszCase;
        SFolderIdentity recorded;
        SFolderIdentity now;
        EIdentity eAnswer;
    };
    const SCase aCases[] = {
        {"ext4, untouched", ext4, ext4, EIdentity::eSame},
        {"ext4, made again: another birth time and generation", ext4,
         Mounted(Generation(Born(Parts(0x700, 12, 0xd04a), 1700000000, 995631606), 3967445098u), 2147483694), EIdentity::eAnother},
        {"ext4, made again within the same nanosecond count: the generation tells", ext4,
         Mounted(Generation(Born(Parts(0x700, 12, 0xd04a), 1700000000, 895631606), 1u), 2147483694), EIdentity::eAnother},
        {"ext4, mounted again under another device and mount", ext4,
         Mounted(Generation(Born(Parts(0x701, 12, 0xd04a), 1700000000, 895631606), 3987087086u), 2147483699), EIdentity::eSame},
        {"tmpfs made again at its place: another birth time, no generation, the same mount", Mounted(Born(Parts(40, 2, 0x1), 1700000000, 5), 9),
         Mounted(Born(Parts(40, 2, 0x1), 1700000000, 6), 9), EIdentity::eAnother},
        {"another inode", ext4, Mounted(Generation(Born(Parts(0x700, 13, 0xd04a), 1700000000, 895631606), 3987087086u), 2147483694),
         EIdentity::eAnother},
        {"another file system at the same device and inode", Born(Parts(40, 1, 0x759c), 1700000000, 63631606),
         Born(Parts(40, 1, 0xcc5d), 1700000000, 63631606), EIdentity::eAnother},
        {"a file system that gives no id now, its birth time agreeing", Born(Parts(40, 1, 0x759c), 1700000000, 1),
         Born(Parts(40, 1, 0), 1700000000, 1), EIdentity::eSame},
        {"a FUSE share, untouched", fuse, fuse, EIdentity::eSame},
        {"a FUSE share swapped: another mount, nothing else differs", fuse, Mounted(Parts(41, 2, 0), 2147483698), EIdentity::eCannotTell},
        {"a FUSE share under another device number", fuse, Mounted(Parts(42, 2, 0), 2147483697), EIdentity::eCannotTell},
        {"mount ids of two kinds say nothing of each other", Mounted(Parts(41, 2, 0), 7, false), fuse, EIdentity::eCannotTell},
        {"a FUSE share after a restart: the same mount id counted anew", Mounted(Parts(41, 2, 0), 2147483697, true, "0d9b8e71-5a2c-4f3e-8b16-7c4a9e2f1d30"),
         fuse, EIdentity::eCannotTell},
        {"a record of an earlier version: device, inode and file system only", Parts(0x700, 12, 0xd04a), ext4, EIdentity::eCannotTell},
        {"a record of an earlier version whose inode differs", Parts(0x700, 13, 0xd04a), ext4, EIdentity::eAnother},
        {"a birth time recorded, none given now, the same mount", Mounted(Born(Parts(41, 2, 0), 1700000000, 5), 9), Mounted(Parts(41, 2, 0), 9),
         EIdentity::eSame},
        // A folder of a file system made from an image reads a birth time and a generation of 0: no part given.
        {"a birth time and a generation of 0 on both sides, on another mount", Mounted(Generation(Born(Parts(0x800, 12, 0x1), 0, 0), 0u), 9),
         Mounted(Generation(Born(Parts(0x800, 12, 0x1), 0, 0), 0u), 10), EIdentity::eCannotTell},
        {"a birth time and a generation of 0 on both sides, nothing else given", Generation(Born(Parts(0x800, 12, 0x1), 0, 0), 0u),
         Generation(Born(Parts(0x800, 12, 0x1), 0, 0), 0u), EIdentity::eCannotTell},
    };
    for (const SCase& c : aCases) {
        const SIdentityVerdict verdict = JudgeFolder(c.recorded, c.now);
        EXPECT_STREQ(Name(verdict.eAnswer), Name(c.eAnswer)) << c.pszCase;
        EXPECT_EQ(verdict.strWhy.IsEmpty(), c.eAnswer == EIdentity::eSame) << c.pszCase << ": " << verdict.strWhy.ToUtf8();
    }
}

namespace {

SFolderIdentity IdentityAt(const fs::path& folder)
{
    SFolderIdentity identity;
    EXPECT_EQ(FileSetParts::FolderIdentityAt(folder, identity), 0) << folder;
    return identity;
}

} // namespace

// Each replacement made for real: the folder recorded before, judged after. A folder removed and made again on
// one ext4 disk keeps its device, inode number and file-system id, and a bindfs share swapped for another at
// one place keeps its anonymous device, its root's inode and its id of 0; neither may be taken for the folder
// recorded. The folder left untouched stays "the same" on every file system, so a normal run is never refused.
TEST(FolderIdentityTest, AFolderReplacedAtItsPlaceIsNeverTakenForTheOneRecorded)
{
    enum class EReplace
    {
        eUntouched,      // the same folder, looked at again
        eMadeAgain,      // removed and made again under the same name
        eMountedAgain,   // its disk unmounted and mounted again at the same place
        eSwapped,        // another file system (another share) mounted at its place
    };
    enum class EDisk
    {
        eExt4Loop,
        eTmpfs,
        eBindfs,
    };
    struct SCase
    {
        const char* pszCase;
        EDisk eDisk;
        EReplace eReplace;
        EIdentity eAnswer;
    };
    const SCase aCases[] = {
        {"ext4, untouched", EDisk::eExt4Loop, EReplace::eUntouched, EIdentity::eSame},
        {"ext4, the folder removed and made again", EDisk::eExt4Loop, EReplace::eMadeAgain, EIdentity::eAnother},
        {"ext4, the disk mounted again", EDisk::eExt4Loop, EReplace::eMountedAgain, EIdentity::eSame},
        {"tmpfs, untouched", EDisk::eTmpfs, EReplace::eUntouched, EIdentity::eSame},
        {"tmpfs, mounted anew", EDisk::eTmpfs, EReplace::eSwapped, EIdentity::eAnother},
        {"bindfs, untouched", EDisk::eBindfs, EReplace::eUntouched, EIdentity::eSame},
        {"bindfs, swapped for another share", EDisk::eBindfs, EReplace::eSwapped, EIdentity::eCannotTell},
    };
    const fs::path base = fs::temp_directory_path() / ("tarmex-identity-" + std::to_string(::getpid()));
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(base);
        fs::create_directories(base);
        const int iExit = RunInOwnMountNamespace([&] {
            const fs::path place = base / "place";
            fs::create_directories(place);
            std::optional<CExt4Disk> disk;
            // The folder judged: for ext4 a folder on the disk (the case of an output folder made again), else the
            // mount's root, which every share or tmpfs at that place numbers alike.
            fs::path folder = place;
            auto mountDisk = [&] {
                switch (c.eDisk) {
                case EDisk::eExt4Loop:
                    if (!disk->Mount(place))
                        ScenarioLacks("no loop device can be set up here");
                    break;
                case EDisk::eTmpfs:
                    if (::mount("none", place.c_str(), "tmpfs", 0, nullptr) != 0)
                        ScenarioLacks("tmpfs cannot be mounted here");
                    break;
                case EDisk::eBindfs:
                    if (!MountFuseShare(base / "share", place))
                        ScenarioLacks("bindfs is not installed (scripts/setup.sh installs it) or FUSE is not available");
                    break;
                }
            };
            auto unmountDisk = [&] {
                if (c.eDisk == EDisk::eBindfs)
                    UnmountFuseShare(place);
                else
                    ::umount2(place.c_str(), MNT_DETACH);
            };
            if (c.eDisk == EDisk::eExt4Loop) {
                disk.emplace();
                if (!disk->Ready())
                    ScenarioLacks("mkfs.ext4 is not available");
                folder = place / "out";
            }
            if (c.eDisk == EDisk::eBindfs) {
                // Two shares whose roots bindfs numbers alike: each the root of an ext4 disk of its own would be
                // inode 2; two folders of one disk made in turn give the same number where the first is gone.
                fs::create_directories(base / "share");
            }
            mountDisk();
            fs::create_directories(folder);
            const SFolderIdentity recorded = IdentityAt(folder);
            switch (c.eReplace) {
            case EReplace::eUntouched: break;
            case EReplace::eMadeAgain:
                fs::remove(folder);
                fs::create_directory(folder);
                break;
            case EReplace::eMountedAgain:
                unmountDisk();
                mountDisk();
                break;
            case EReplace::eSwapped:
                unmountDisk();
                if (c.eDisk == EDisk::eBindfs) {
                    // Another share at the same place: a folder made anew where the first share's folder was, so
                    // that the inode bindfs gives its root is the same.
                    fs::remove(base / "share");
                    fs::create_directory(base / "share");
                }
                mountDisk();
                break;
            }
            const SFolderIdentity now = IdentityAt(folder);
            if (c.eReplace == EReplace::eMadeAgain || (c.eReplace == EReplace::eSwapped && c.eDisk == EDisk::eBindfs)) {
                // The case holds only where the number alone cannot tell the two apart.
                if (now.nDevice != recorded.nDevice || now.nInode != recorded.nInode || now.nSystem != recorded.nSystem)
                    ScenarioLacks("the file system gave the new folder another number, so the case cannot be shown here");
            }
            const SIdentityVerdict verdict = JudgeFolder(recorded, now);
            EXPECT_STREQ(Name(verdict.eAnswer), Name(c.eAnswer)) << verdict.strWhy.ToUtf8();
            unmountDisk();
        });
        if (iExit == s_iScenarioLacks)
            std::printf("  (%s: skipped, see above)\n", c.pszCase);
        else
            EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
    }
    fs::remove_all(base);
}
