#pragma once

// `tarmex filter`: the file filter command on the command line. SOURCE and TARGET stand for the
// command's open and save dialogs.

#include "HostCommands.h"
#include "eav/JobInterrupts.h"

#include <filesystem>
#include <optional>
#include <string>

// What the command line gave for a filter run.
struct CFilterOptions
{
    std::filesystem::path pathSource;                // the job file to filter
    std::optional<std::filesystem::path> pathTarget; // where the result goes; none: the source, after a question
    std::optional<std::string> strFilterName;        // --filter: the filter of this run instead of "Filtername"
    CJobOptions host;                                // --rules, --settings, --answer, --out (where a released job
                                                     // file's side file lies)
};

// Filters the job file: the rule data is released, the filter (--filter, else the setting "Filtername")
// runs over SOURCE with the work-from-profile flag of the current machine, and the result is written to
// TARGET, replacing it without asking; without TARGET to SOURCE, but only after yes to the question
// whether to replace it. Answers 0 with the written path on stdout, 1 when the file was not filtered
// (no filter chosen, no such filter, no job file, an unreadable source, a failing filter line, an
// unwritable target: the message on stderr), 2 when the replacement was declined.
int RunFilterCommand(const CFilterOptions& options);

// How a signal ends a filter (see CJobInterrupts).
const CJobInterrupts::SWords& FilterInterruptWords();
