#pragma once

// The commands `tarmex backup` and `tarmex restore`: the rules database's backup file written and read
// back through the backup front end (CTarmexBackup). Exit codes as every command: 0 success, 1 an
// error (the message on stderr; a backup file is then left as it was, no table is touched), 2 the user
// declined or cancelled.

#include "HostCommands.h"
#include "eav/JobInterrupts.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// What the command line gave for `backup` or `restore`.
struct CBackupOptions
{
    std::optional<std::filesystem::path> pathFile; // the backup file (not needed with --list of backup)
    std::vector<std::string> vctSelect;            // --select, in command-line order
    bool bList = false;                            // --list
    CJobOptions host;                              // --rules, --host-data, --settings, --answer
};

// `tarmex backup FILE [--select CHOICE]... [--list]`: --list prints the export choices, one a line.
// Without --select everything is written ("$COMPLETE$"); a choice that is not listed is an error. An
// existing FILE is replaced only when the user answers yes (no: exit 2), and only by a whole backup: a
// backup that fails leaves it as it was. The fabrication data come from the host master data file: a
// choice of them without --host-data is an error; a complete backup without it goes on without them and
// says so on stderr. Every backup written says once on stderr what no backup holds (the working rules,
// the clamping rows, the work-type criteria) and that the rules folder keeps them.
int RunBackupCommand(const CBackupOptions& options);

// `tarmex restore FILE [--select ENTRY]... [--list]`: reads FILE whole; --list prints what it holds
// (its recognised entries), whether its table numbers are ported, and its faults. A file with faults, or
// a --select that is no recognised entry, is an error and nothing is written. Without --select every
// entry is restored. Then asks "Overwrite rows that already exist?": yes overwrites, no keeps the stored
// rows, cancel exits 2. --host-data names the importing user. From the analysis to the commit the
// restore holds the rules against the table-number update (CTarmexRulesChangeLock): it waits for a
// running update at most that lock's time, told after a second, and is refused naming the holder.
int RunRestoreCommand(const CBackupOptions& options);

// The two subcommands on the command line: AddTo declares them with their options; after parsing, Run
// runs the one given.
class CBackupCommandLine
{
public:
    void AddTo(CLI::App& app);
    // Whether one of the two commands was given.
    bool IsParsed() const;
    // Runs the command that was given.
    int Run() const;
    // Whether the command given only lists (--list): its stdout is all it makes.
    bool IsListing() const;
    // How a signal ends the command given (see CJobInterrupts); null for a listing, which ends as any program.
    const CJobInterrupts::SWords* InterruptWords() const;

private:
    CLI::App* m_pBackup = nullptr;
    CLI::App* m_pRestore = nullptr;
    CBackupOptions m_backup;
    CBackupOptions m_restore;
};
