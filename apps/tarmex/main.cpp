#include "BackupCommands.h"
#include "FilterCommand.h"
#include "HostCommands.h"
#include "StdoutLoss.h"
#include "TarmexLibrary.h"
#include "UpdateTableNumbersCommand.h"
#include "afx/FileLockWait.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiReadMoment.h"
#include "eav/EavException.h"
#include "eav/JobInterrupts.h"
#include "eav/Texts.h"
#include "job/PbzAluCreator.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The parser's refusal as the terminal is given it, on one line. The arguments it did not expect are quoted one
// by one (a pasted text of a megabyte, a line feed or an escape sequence in one of them), and every refusal is
// escaped as a whole: each may repeat what the user typed.
std::string ParserRefusal(const CLI::App* pApp, const CLI::Error& e)
{
    std::string strRefusal = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // The parser keeps them with the command that did not take them.
        std::vector<std::string> vctExtras = pApp->remaining(false);
        for (const CLI::App* pCommand : pApp->get_subcommands()) {
            const std::vector<std::string> vctLeft = pCommand->remaining(false);
            vctExtras.insert(vctExtras.end(), vctLeft.begin(), vctLeft.end());
        }
        if (!vctExtras.empty()) {
            strRefusal = vctExtras.size() > 1 ? "The following arguments were not expected:" : "The following argument was not expected:";
            for (const std::string& strExtra : vctExtras)
                strRefusal += " " + QuotedText(CString::FromUtf8(strExtra)).ToUtf8();
        }
    }
    return EscapeControlTextKeepingBackslashes(strRefusal) + "\nRun with --help for more information.\n";
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"tarmex: turns the profile bars of a project into machining jobs (.pbz)"};
    app.failure_message(ParserRefusal);
    app.set_version_flag("--version", std::string(TARMEX_PRODUCT_NAME) + " build " + TARMEX_BUILD_NO);
    app.require_subcommand(0, 1);
    // The host's own checks of the names given, which look through the file layer.
    const CLI::Validator existingFile(CheckExistingFile, "FILE");
    const CLI::Validator existingFolder(CheckExistingFolder, "DIR");

    CJobOptions job;
    // The library's job creator drives the job; --out replaces its output folder for the run. No
    // filter-choice hook is attached: "no" to the filter question means no filter.
    job.fnMakeCreator = [&job] {
        auto pCreator = std::make_unique<CPbzAluCreator>();
        if (job.pathOut)
            pCreator->SetOutputDirectory(CStringFromPath(*job.pathOut));
        return std::unique_ptr<CPbzCreator>(std::move(pCreator));
    };
    CLI::App* pJob = app.add_subcommand("job", "Load a project and make its job file");
    pJob->add_option("PROJECT", job.pathProject, "The project file (JSON)")->required()->check(existingFile);
    pJob->add_option("--out", job.pathOut, "Folder for the job file");
    pJob->add_option("--rules", job.pathRules, "Folder of the rules databases (default: your own rules folder)")
        ->check(existingFolder);
    pJob->add_option("--host-data", job.pathHostData, "Host master data file (default: the one the project names)")
        ->check(existingFile);
    pJob->add_option("--settings", job.pathSettings, "Settings file (JSON)");
    pJob->add_option("--answer", job.strAnswer, "Answer to questions when nobody can type one")
        ->check(CheckAnswerWord, "{yes,no,cancel}");

    CJobOptions check;
    CLI::App* pCheck = app.add_subcommand("check", "Check a project file");
    pCheck->add_option("PROJECT", check.pathProject, "The project file (JSON)")->required()->check(existingFile);
    pCheck->add_option("--host-data", check.pathHostData, "Host master data file (default: the one the project names)")
        ->check(existingFile);
    pCheck->add_option("--settings", check.pathSettings, "Settings file (JSON)");
    pCheck->add_option("--rules", check.pathRules, "Folder of the rules databases (default: your own rules folder)")
        ->check(existingFolder);
    pCheck->add_flag("--strict", check.bStrict, "Treat the warnings as errors (exit code 1)");
    pCheck->add_flag("--every-place", check.bEveryPlace,
                     "List every place of every warning on stdout, one a line, not only the first three of each");

    CBackupCommandLine backup;
    backup.AddTo(app);
    CFilterOptions filter;
    CLI::App* pFilter = app.add_subcommand("filter", "Run a job filter over a job file (.pbz)");
    pFilter->add_option("SOURCE", filter.pathSource, "The job file to filter")->required();
    pFilter->add_option("TARGET", filter.pathTarget, "Where the filtered job goes (default: SOURCE, after a question)");
    pFilter->add_option("--filter", filter.strFilterName, "The filter to run (default: the setting \"Filtername\")");
    pFilter->add_option("--rules", filter.host.pathRules, "Folder of the rules databases (default: your own rules folder)")
        ->check(existingFolder);
    pFilter->add_option("--settings", filter.host.pathSettings, "Settings file (JSON)");
    pFilter->add_option("--out", filter.host.pathOut,
                        "Output folder where the side file of a released job file lies, as the job's --out (default: the rules' "
                        "output folder)");
    pFilter->add_option("--answer", filter.host.strAnswer, "Answer to questions when nobody can type one")
        ->check(CheckAnswerWord, "{yes,no,cancel}");

    CUpdateTableNumbersCommandLine updateTableNumbers;
    updateTableNumbers.AddTo(app);

    // Every command waits for what another run holds (the settings file, a job folder, the rules while they
    // change) at most this long, so that a run that hangs or was stopped never keeps the others waiting for good.
    for (CLI::App* pCommand : app.get_subcommands([](CLI::App*) { return true; }))
        if (!pCommand->get_option_no_throw("--wait"))
            pCommand
                ->add_option_function<std::string>(
                    "--wait",
                    [](const std::string& strSeconds) {
                        double dSeconds = 0.0;
                        CFileLockWait::ParseBound(strSeconds, dSeconds);
                        CFileLockWait::SetBound(dSeconds);
                    },
                    "Seconds to wait at most for a lock another run holds (default: 5)")
                // Checked as text: "nan" or "inf" would pass a range check of the number, and wait for nothing or for good.
                // The parser puts the option's name before the words ("--wait: a number of seconds ...").
                ->check(
                    [](const std::string& strSeconds) {
                        double dSeconds = 0.0;
                        return CFileLockWait::ParseBound(strSeconds, dSeconds)
                                   ? std::string()
                                   : "a number of seconds from 0 to 86400 is wanted (such as 0, 1 or 2.5), not " +
                                         QuotedText(CString::FromUtf8(strSeconds)).ToUtf8();
                    },
                    "SECONDS");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Usage faults are errors of the call: exit code 1, as every other error.
        const int iExit = app.exit(e);
        return iExit == 0 ? 0 : 1;
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    // A reader of stdout that goes away (`tarmex check … | head -1`) must not end a run in the middle of its
    // work, a restore's commit or a job's renames: the writes fail instead, and what was lost is told.
    ::signal(SIGPIPE, SIG_IGN);
    // A file size limit (a shell's `ulimit -f`) must not kill a run half way through a file with no word: the
    // write that would pass it fails with EFBIG instead, which the writer tells, and its temporary file goes.
    ::signal(SIGXFSZ, SIG_IGN);
    KeepStdoutErrors();
    // A signal that ends a run whose work stands at once lets what the run wrote to stdout out first.
    CJobInterrupts::SendStdoutBeforeEnd(SendStdoutFromSignal);
    // A command that writes says what a signal leaves from its first moment on, also where the signal comes
    // while the program is still starting (its tables and texts loading): nothing of its work then stands.
    if (const CJobInterrupts::SWords* pWords = backup.InterruptWords())
        CJobInterrupts::Install(pWords);
    else if (updateTableNumbers.IsParsed())
        CJobInterrupts::Install(&UpdateTableNumbersInterruptWords());
    else if (pFilter->parsed())
        CJobInterrupts::Install(&FilterInterruptWords());
    const std::string strCommand = app.get_subcommands().front()->get_name();
    // The work stands whatever became of its words, so a command keeps its exit code; a listing, whose
    // words are all it makes, fails when they were lost.
    const auto told = [&strCommand](int iExit, bool bListing = false) {
        const bool bReached = TellStdoutLoss("what `tarmex " + strCommand + "` printed there");
        return !bReached && bListing && iExit == 0 ? 1 : iExit;
    };
    // As the command ends, the rules files it left unread are named (those its error did not name), and the
    // rules' connections close while every object of the program still lives: a close may run SQLite once more
    // (a last checkpoint opens the shared-memory index), through the file layer.
    struct SRulesClosedAtEnd
    {
        ~SRulesClosedAtEnd()
        {
            DbiTellUnreadFiles();
            DbiCloseAllDatabases();
        }
    } const closedAtEnd;
    try {
        TarmexRegisterSerialClasses();
        DbiLoadTextTable();
        if (backup.IsParsed())
            return told(backup.Run(), backup.IsListing());
        if (updateTableNumbers.IsParsed())
            return told(updateTableNumbers.Run());
        if (pJob->parsed())
            return RunJobCommand(job); // tells its own loss, with the files it made
        if (pFilter->parsed())
            return told(RunFilterCommand(filter));
        return told(RunCheckCommand(check));
    } catch (const CEavException& e) {
        return told(ReportError(e));
    } catch (const std::exception& e) {
        std::cerr << "tarmex: error: " << TerminalText(std::string_view(e.what())) << std::endl;
        return told(1);
    }
}
