#pragma once

// Large projects shaped like real orders: the demo project's planes copied over and over, every bar
// with its workings, joints, fields and fitting parts. Copy k renumbers every id (bars, joints, fields,
// fitting parts) by k times a stride, so the references inside a copy stay inside it, and gives its
// bars optimisation numbers of their own (within the 1 to 9999 the job file can hold; a number stands
// for the same demo bar, and so for the same article, in every copy that uses it). Every copy is the
// same geometry, so each demo bar forms a group of as many identical bars as there are copies: beyond
// 999 in a project of 100,000 bars.
//
// The project file names its host master data "HostData.json", which is copied beside it.

#include <cstdint>
#include <filesystem>

struct SBenchProject
{
    long lCopies = 0;       // copies of the demo project's bars
    long lBars = 0;         // work pieces in the file
    std::uintmax_t nBytes = 0; // size of the project file
};

// A slip that every copy carries, as an order typed in a hurry does.
enum class EBenchSlip
{
    eNone,
    eCutsInRadians, // every cut angle of every bar typed in radians (0.785 for 45 degrees)
};

// Writes pathProject (and HostData.json beside it) with lBars / 40 copies of the demo project's bars
// (at least one), each with the slip. pathDemoFolder holds DemoProject.json and HostData.json. Throws
// std::runtime_error when the demo project cannot be read or the file cannot be written.
SBenchProject WriteCopiedDemoProject(const std::filesystem::path& pathDemoFolder,
                                     const std::filesystem::path& pathProject, long lBars,
                                     EBenchSlip eSlip = EBenchSlip::eNone);

// Writes a project of copies of the demo project's bars (as WriteCopiedDemoProject, HostData.json beside it)
// until the file holds nBytes, shaped as a project whose texts are long and whose bars meet many others:
// every bar's profile name and every working's info carry a text of some 300 characters of their own copy
// (so no copy shares them with another), and every bar has lJointsPerBar more joints on its face 6, spread
// over its length, each naming the copy's next bar. lCopies and lBars of the answer count the copies.
SBenchProject WriteLongTextProject(const std::filesystem::path& pathDemoFolder, const std::filesystem::path& pathProject,
                                   std::uintmax_t nBytes, long lJointsPerBar);

// Writes a project of the README's list-heavy shape to pathProject (and HostData.json beside it): the demo
// project with work pieces like its first bar (without workings) added until the file holds nBytes, each
// listing some 13,000 three-digit optimisation numbers, each list of its own length (2,000 pieces in
// 100 MB). With bListed false their number is not among the optimisation's articles, so that every entry of
// every list is warned of. lCopies of the answer is 0. Throws std::runtime_error as above.
SBenchProject WriteListHeavyProject(const std::filesystem::path& pathDemoFolder, const std::filesystem::path& pathProject,
                                    std::uintmax_t nBytes, bool bListed);
