#pragma once

// CFullDisk: a disk of a test's own that runs out of room, for what a full disk does to a writer: a small tmpfs
// mounted at a folder, in a mount namespace of the test's own (RunWithTmpfsOfItsOwn, which a user without root gets
// too, in a user namespace of its own), whose room a nameless
// filler file takes when the test says so. A write that needs more room then fails with ENOSPC, as on any full
// disk, at the write or at the close that flushes it; MakeRoom gives the room back. The filler has no name, so it
// is in no listing of the folder, and the disk goes with the namespace however the test ends.
//
//   RunWithTmpfsOfItsOwn([&] {
//       CFullDisk disk(folder); // ScenarioLacks where no tmpfs can be mounted here
//       ...                     // what must fit
//       disk.Fill();            // nothing more fits
//   });

#include <filesystem>

class CFullDisk
{
public:
    // Mounts an empty tmpfs of nKilobytes at place, which must exist (what it held is hidden until the namespace
    // ends). REQUIRES: in a mount namespace of the test's own (RunWithTmpfsOfItsOwn).
    explicit CFullDisk(const std::filesystem::path& place, unsigned nKilobytes = 1024);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    // Takes the disk's room up to nPagesLeft pages of 4 KiB (a file takes whole pages, and a new file one at its
    // first byte).
    void Fill(unsigned nPagesLeft = 0);
    // Gives the filler's room back.
    void MakeRoom();

private:
    std::filesystem::path m_place;
    int m_fdFiller = -1;
};
