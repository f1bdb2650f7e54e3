#pragma once

// The commands of the command-line host. Each answers the process exit code: 0 success, 1 an error
// (its message, with context, on stderr), 2 the job was cancelled.

#include "afx/HeldFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CEavException;
class CPbzCreator;

// What the command line gave for a job.
struct CJobOptions
{
    std::filesystem::path pathProject;
    std::optional<std::filesystem::path> pathOut;      // --out
    std::optional<std::filesystem::path> pathRules;    // --rules
    std::optional<std::filesystem::path> pathHostData; // --host-data
    std::optional<std::filesystem::path> pathSettings; // --settings
    std::optional<std::string> strAnswer;              // --answer yes|no|cancel
    bool bStrict = false;                              // --strict (check): warnings are errors
    bool bEveryPlace = false;                          // --every-place (check): each warning's place on stdout
    // Makes the job creator that drives the job; empty while the build has none.
    std::function<std::unique_ptr<CPbzCreator>()> fnMakeCreator;
};

enum EExitCode
{
    eExitSuccess = 0,
    eExitError = 1,
    eExitCancelled = 2,
};

// Sets up the host for a command: the settings file (which must exist and be readable), the default
// answer to questions, and the folder of the rules databases, in the order the command line gives
// precedence to them. Throws CEavException.
void SetUpHost(const CJobOptions& options);

// Refuses (CEavException) a name that is not UTF-8 text, saying what it names and why: such a name would
// turn into another one on its way to the file system. SetUpHost refuses the options' names so.
void RefuseNameNotUtf8(const std::filesystem::path& path, const wchar_t* pszWhat);
// Holds, until the process ends, the folder a command reads its own files from or writes into: the folder
// folder (HoldFolderForTheRun) or the folder the file path lies in (HoldFolderOfFileForTheRun), its name
// walked from its first name and every link on the way followed only where its maker may write what it
// leads to (see CHeldFolder). Every later call of the file layer on a path in it works from the folder
// judged. Throws CEavException with the refusal ("The <what> <path> is not used: …; <left>").
void HoldFolderForTheRun(const std::filesystem::path& folder, const wchar_t* pszWhat, const wchar_t* pszLeft);
void HoldFolderOfFileForTheRun(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft);
// The file a name the user gave leads to, for a command that reads or rewrites that file, its folder held for the
// run (CHeldFolder::HoldFileNamed: the one door, whose rule a file of several names meets). Throws CEavException
// with the refusal.
std::filesystem::path HoldFileNamedForTheRun(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft,
                                             CHeldFolder::EWrite eWrite);
// Loads the host master data file path leads to (HoldFileNamedForTheRun), its folder held for the run, after
// finishing a restore cut off between its commit and putting its fabrication data there. Throws CEavException.
void LoadHostDataFile(const std::filesystem::path& path);
// Prints a failure the way the host reports it (EavUserMessage: the cause, then its context lines, on
// stderr) and answers eExitError.
int ReportError(const CEavException& e);

// Checks of the command line that a name is an existing file or folder, for CLI11's check(): "" where it
// is, else CLI11's own words ("File does not exist: …", the name escaped as a path is on
// every line: one line, no control character). They look at the name through the file layer,
// as every look of the program does.
std::string CheckExistingFile(std::string& strName);
std::string CheckExistingFolder(std::string& strName);
// The check of an --answer: "" for yes, no or cancel, else the refusal, the word given quoted.
std::string CheckAnswerWord(const std::string& strAnswer);


// `tarmex job`: sets up the host (settings, rules data, answers), loads the host master data and the
// project, and drives the job with the creator of options.fnMakeCreator: the files it made are listed
// on stdout; a job that makes no file is an error, a cancelled job answers 2. Without a creator it lists
// the planes, pieces and workings and says that no job file can be made yet. The output folder (--out,
// else the one the rules give) is made before the job, and one that cannot be had or written into, or
// that another run holds past the bound, refuses the job with its whole path and the cause. A name of the
// command line that is not UTF-8 is refused, saying why, before anything is read. Before the job it tells
// on stderr the lines `tarmex check` gives for the project's warnings, one per fault (CProjectWarnings),
// lets them go before the work starts, and never refuses for them. A project with faults is refused
// naming every fault it holds (the first hundred, then their count).
int RunJobCommand(const CJobOptions& options);

// `tarmex check`: loads the host master data and the project and reports whether the project is sound,
// then warns on stderr, one line per fault with its first places (bar and JSON path) and the count of the
// others, of what a job could not honour: working sorts
// and types the dispatcher has no class for, opening types and vent-frame lookups the host data lacks,
// optimisation numbers that /optimisation/articles does not list, articles listed there that no bar
// has, produced bars whose article has no clamping row in the rules in use (--rules, else as for a
// job), and values of a produced bar that the job refuses (a clamping position, a length, an
// optimisation number or a cut angle the job file cannot hold, a joint a working walks without the
// piece it meets, a joint working that names no joint or works off its joint's side, a rebate the rule
// formulas read on a face where the bar has none, a mitred bar shorter than its cuts take, a joint on an end
// face away from that end); see ProjectCheck.h. Warnings leave the exit code 0; with options.bStrict they are errors
// (exit 1), closed by their count by kind. With options.bEveryPlace every place of every warning goes to
// stdout as it is found, one a line ("Project.json: piece 2 \"…\" at /workPieces/1/profileRotation (4): <words>"),
// before the lines that group them. The "sound" line says what was looked at: the rule rows are
// not, a job's summary tells what they make.
int RunCheckCommand(const CJobOptions& options);
