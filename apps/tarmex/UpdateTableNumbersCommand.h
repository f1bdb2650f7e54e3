#pragma once

// `tarmex update-table-numbers`: offers the one-time update of the user's rules to three-digit table
// numbers (CTarmexTableNrPerfomUpdate::OfferUpdate), as the host does at its start.

#include "HostCommands.h"
#include "eav/JobInterrupts.h"

namespace CLI {
class App;
}

// Runs the offer: asks (answered on the terminal or by --answer) when the update is pending, and runs it
// on yes. Answers 0 when the update ran or is not pending (a line on stdout says which), 2 when it was
// declined, 1 when it failed (the message on stderr; nothing of it was kept). It holds the rules against
// a restore from its first look at them (CTarmexRulesChangeLock): it waits for a running restore at most
// the bound of every wait (--wait), told after a second, and is refused naming the holder.
int RunUpdateTableNumbersCommand(const CJobOptions& options);

// How a signal ends the update (see CJobInterrupts).
const CJobInterrupts::SWords& UpdateTableNumbersInterruptWords();

// The subcommand on the command line: AddTo declares it with its options; after parsing, Run runs it.
class CUpdateTableNumbersCommandLine
{
public:
    void AddTo(CLI::App& app);
    bool IsParsed() const;
    int Run() const { return RunUpdateTableNumbersCommand(m_options); }

private:
    CLI::App* m_pCommand = nullptr;
    CJobOptions m_options; // --rules, --settings, --answer
};
