#pragma once

// A small disk with an ext4 file system of a test's own, mounted through loop devices: the one maker of such a
// disk for every test that needs a real disk (a folder made again on its disk, a disk mounted again under
// another device number). Its image has no name (made nameless in the temporary folder) and its loop devices
// let go of it once nothing holds them, so nothing of it stays behind however the test ends, killed included.
// Mounted only in a mount namespace of the test's own (RunInOwnMountNamespace), whose mounts end with it.

#include <filesystem>
#include <string>
#include <vector>

class CExt4Disk
{
public:
    // An image of nMegabytes holding an empty ext4 file system. Ready() is false where none can be made here
    // (no mkfs.ext4, a temporary folder without nameless files).
    explicit CExt4Disk(int nMegabytes = 16);
    // Lets go of the image and of every loop device attached to it; what is still mounted goes with the mount
    // namespace.
    ~CExt4Disk();
    CExt4Disk(const CExt4Disk&) = delete;
    CExt4Disk& operator=(const CExt4Disk&) = delete;

    bool Ready() const { return m_fdImage >= 0; }
    // Mounts the disk at place through a loop device of its own; each mount takes a new one while the earlier
    // ones stay attached, so that the disk's files get another device number, as a share after a reboot or a
    // removable disk in another slot do. False where no loop device can be had or the mount fails.
    // REQUIRES: Ready(), in a mount namespace of the test's own.
    bool Mount(const std::filesystem::path& place);

private:
    int m_fdImage = -1;
    std::vector<int> m_vctLoops; // descriptors of the loop devices attached, which keep them attached
};
