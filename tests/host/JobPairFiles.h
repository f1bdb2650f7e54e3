#pragma once

// The job pairs (job file and side file) of a folder as the host tests judge them after kills and faults:
// what stands on disk, whole or not, whatever the runs answered.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

class CExampleProjectRun;

// The demo project and the arguments of a job of it into pathOut with the settings file pathSettings.
std::filesystem::path PairDemoProject();
std::vector<std::string> PairJobArguments(const std::filesystem::path& pathOut, const std::filesystem::path& pathSettings);

// Every job file of the folder has its side file and the other way round, whole (the job file ends
// with its end bytes), and nothing else lies there; answers the job names.
std::set<std::string> WholePairsOf(const std::filesystem::path& pathOut);

// An old pair "4711-3" as a job named after job and item finds it: "old side" and an old job file.
void WriteOldNamedPair(const std::filesystem::path& pathOut);
std::string OldNamedJobBytes();

// A filter "Ohne310" that removes the macro 310 lines of count 04, which leaves some bars of the demo without any,
// each of them a bar of its own (no side file lists it).
extern const char* const s_pszWithout310;

// Stores filter strName, which removes every machining line of counts 01 to 12 of the bars strHead (a head
// line pattern, empty: every bar) picks: with no head pattern, a filter that leaves no bar.
void AddFilterOfEveryMachiningLine(CExampleProjectRun& run, const std::string& strName, const std::string& strHead);

// The demo's job under a fixed name ("4711-3"), its side file listing the group 0102 ("W002"), with the filters
// "Ohne310" (lone bars only) and "Ohne0102" (every machining line of the group's bar, article 470010 of 1480 mm)
// stored in its rules. The job is not run.
void SetUpGroupedDemoJob(CExampleProjectRun& run);

// Settings of a release ("Freigabe" 4) into the installation folder "install" of the run's folder, whose "ModelItems"
// is made; answers the installation folder. The job is not run.
std::filesystem::path SetUpRelease(CExampleProjectRun& run);
