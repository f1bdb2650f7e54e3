/*
 * Runs the one-time table-number update as a subcommand and turns its outcome into a message and
 * an exit code. Parsing fills the options that AddTo bound, and main asks IsParsed before it calls
 * Run, which hands them to the run function. There the host is set up first, then the rules lock
 * is taken and cut-off runs are settled, and only then are the rules' values read and the offer
 * made.
 */
#include "UpdateTableNumbersCommand.h"
#include "HostCommands.h"

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/TableNrRange/TarmexTableNrPerfomUpdate.h"
#include "Backup/TarmexRulesChangeLock.h"
#include "eav/EavException.h"
#include "eav/JobInterrupts.h"
#include "pbz/PbzInterruptedRuns.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

// What an interrupt leaves of the update: nothing before its commit, which it waits for.
const CJobInterrupts::SWords s_updateInterrupts{
    " ended the table-number update before its commit: the rules are as they were, and the update stays pending\n",
    " held off: the table-number update is being committed; the run ends once it stands\n",
    " held off too: the table-number update is being committed; the run ends once it stands\n",
    " came after the table-number update stood: the rules use three-digit table numbers, and the run ends as an update that was made\n",
    " again: the table-number update stands; the run ends now\n",
    "the table-number update now stands: the ",
    " held off came after it stood; it is kept, and the run ends as an update that was made\n",
};

} // namespace

const CJobInterrupts::SWords& UpdateTableNumbersInterruptWords() { return s_updateInterrupts; }

int RunUpdateTableNumbersCommand(const CJobOptions& options)
{
    // Stays ahead of the host setup, so that a signal during it already finds the update's words.
    CJobInterrupts::Install(&s_updateInterrupts);
    try {
        SetUpHost(options);
        // The look at whether the update is pending belongs to the update: a restore must not come between.
        const CTarmexRulesChangeLock changeLock(L"the table-number update");
        // A restore cut off after its commit is finished before the rules change again.
        CPbzInterruptedRuns::Settle({.vctHostData = {}, .bEveryMarkedRecord = true});
        CTarmexCustomization& customization = CTarmexCustomization::GetObjectW();
        // Read before the offer, so that it tells the state the offer met. Both values count: 1
        // with range 0 is pending, 1 with any other range is not.
        const bool bPending = customization.GetValue(CTarmexCustomization::ePerformTableNrUpdate) == 1 &&
                              customization.GetValue(CTarmexCustomization::eTableNrRange) == 0;
        CTarmexTableNrPerfomUpdate update;
        // Called even when nothing is pending; the outcome then rests on bPending alone.
        update.OfferUpdate();
        if (!bPending) {
            std::cout << "The table-number update is not pending; nothing was changed." << std::endl;
            return eExitSuccess;
        }
        // Any answer but 1 counts as declined.
        if (update.GetPerformUpdate() != 1) {
            std::cerr << "tarmex: the table-number update was declined; it is offered again next time" << std::endl;
            return eExitCancelled;
        }
        std::cout << "The rules use three-digit table numbers now." << std::endl;
        return eExitSuccess;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the table-number update was cancelled; nothing was changed" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}

void CUpdateTableNumbersCommandLine::AddTo(CLI::App& app)
{
    // The app owns the subcommand, and the options write into m_options while parsing, so this
    // object must neither move nor die before then.
    m_pCommand = app.add_subcommand("update-table-numbers", "Update the user's rules to three-digit table numbers (once)");
    m_pCommand->add_option("--rules", m_options.pathRules, "Folder of the rules databases (default: your own rules folder)")
        ->check(CLI::Validator(CheckExistingFolder, "DIR"));
    m_pCommand->add_option("--settings", m_options.pathSettings, "Settings file (JSON)");
    m_pCommand->add_option("--answer", m_options.strAnswer, "Answer to the question when nobody can type one")
        ->check(CheckAnswerWord, "{yes,no,cancel}");
}

// False too before AddTo, while the pointer is still null.
bool CUpdateTableNumbersCommandLine::IsParsed() const { return m_pCommand && m_pCommand->parsed(); }
