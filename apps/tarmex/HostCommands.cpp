#include "HostCommands.h"

#include "Backup/TarmexRulesChangeLock.h"
#include "afx/FileWriters.h"
#include "afx/FolderCall.h"

#include "CountedJobMessages.h"
#include "ProjectCheck.h"
#include "StdoutLoss.h"

#include "afx/AtomicFile.h"
#include "afx/FileLockWait.h"
#include "afx/FolderIdentity.h"
#include "afx/HeldFolder.h"
#include "afx/Path.h"
#include "afx/PathWalk.h"
#include "afx/QuotedText.h"
#include "afx/RunMark.h"
#include "dbi/DbiCommitMark.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiReadMoment.h"
#include "eav/Convert.h"
#include "eav/DataDirectory.h"
#include "eav/EavLockClient.h"
#include "eav/EavPathManager.h"
#include "eav/EavSettings.h"
#include "eav/EavUserMessage.h"
#include "eav/JobInterrupts.h"
#include "eav/TerminalUserInterface.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzCreator.h"
#include "host/OptFacade.h"
#include "job/PbzAluCreator.h"
#include "jobfilter/PbzJob.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzInterruptedRuns.h"
#include "pbz/PbzMDFRestoreRecord.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSetFileNames.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

// "" where strName is an existing folder (bFolder) or file, else the words of the command line's refusal.
std::string CheckExisting(const std::string& strName, bool bFolder)
{
    const char* const pszKind = bFolder ? "Directory" : "File";
    const std::string strShown = EscapeControlText(strName);
    std::error_code ec;
    const std::filesystem::file_status status = CFolderCall::StatusNamed(strName, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::string(pszKind) + " does not exist: " + strShown;
    // A name this user may not look at (a folder on its way it may not enter) may well exist: the system's
    // reason, never "does not exist".
    if (ec)
        return std::string(pszKind) + " cannot be looked at: " + strShown + " (" + ec.message() + ")";
    if (std::filesystem::is_directory(status) != bFolder)
        return std::string(pszKind) + (bFolder ? " is actually a file: " : " is actually a directory: ") + strShown;
    return std::string();
}

} // namespace

std::string CheckExistingFile(std::string& strName) { return CheckExisting(strName, false); }

std::string CheckExistingFolder(std::string& strName) { return CheckExisting(strName, true); }

std::string CheckAnswerWord(const std::string& strAnswer)
{
    return strAnswer == "yes" || strAnswer == "no" || strAnswer == "cancel"
               ? std::string()
               : "yes, no or cancel is wanted, not " + QuotedText(CString::FromUtf8(strAnswer)).ToUtf8();
}

int ReportError(const CEavException& e)
{
    const CString strMessage = EavUserMessage(e);
    // A rules file left unread that stopped the command is told here, once, as the error.
    DbiForgetUnreadFilesToldIn(strMessage);
    std::cerr << "tarmex: error: " << TerminalText(strMessage) << std::endl;
    return eExitError;
}

namespace {

void KeepForTheRun(CHeldFolder& held, const CString& strRefusal)
{
    if (!strRefusal.IsEmpty())
        throw CEavException(strRefusal);
    held.KeepUntilProcessEnds();
}

} // namespace

void HoldFolderForTheRun(const std::filesystem::path& folder, const wchar_t* pszWhat, const wchar_t* pszLeft)
{
    CHeldFolder held;
    KeepForTheRun(held, held.Hold(folder, pszWhat, false, pszLeft));
}

void HoldFolderOfFileForTheRun(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft)
{
    CHeldFolder held;
    KeepForTheRun(held, held.HoldFolderOf(path, pszWhat, pszLeft));
}

std::filesystem::path HoldFileNamedForTheRun(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft,
                                             CHeldFolder::EWrite eWrite)
{
    CHeldFolder held;
    std::filesystem::path file;
    KeepForTheRun(held, held.HoldFileNamed(path, pszWhat, pszLeft, eWrite, file));
    return file;
}

namespace {

// The host master data file a command loaded, and what it held as the load parsed it: a job finds those very
// bytes again inside its moment of the rules.
struct SHostDataRead
{
    std::filesystem::path path;
    SParsedText parsed;
};

SHostDataRead LoadHostDataFileRead(const std::filesystem::path& pathNamed)
{
    // Read, and rewritten by a restore, where the name leads: a link to the workshop's shared file stays that link.
    const std::filesystem::path path =
        HoldFileNamedForTheRun(pathNamed, L"host master data file", L"nothing was read or written", CHeldFolder::EWrite::eRead);
    HoldFolderOfFileForTheRun(path, L"host master data file", L"nothing was read or written");
    // What runs cut off halfway left beside the file (a set half renamed, a restore between its commit and
    // its fabrication data, a mark no record holds) is settled first, in one order.
    CPbzInterruptedRuns::Settle({.vctHostData = {path}});
    return SHostDataRead{path, CHostDataFile::Load(path)};
}

// A restore whose mark in the rules names a master data file and whose record still stands beside the name it
// gave that file (or cannot be looked at): its fabrication data may not be in the file yet.
struct SPendingRestore
{
    std::filesystem::path source; // as the restore named it
    std::filesystem::path record;
    CString strUntold;            // why it cannot be told to be settled or not the job's file; empty where it is the job's
    bool bToldWhole = false;      // its record or its file could not be looked at: strUntold says so whole, with who can
                                  // finish it
};

// The pending restores of the master data file open as fd. A restore names its file as it was given to it
// ("./x/../HostData.json", a link), so the file is found by what it is, never by the spelling of its path; a
// restore that cannot be told settled, or whose file cannot be told from the job's, counts as pending for the
// job's file, with why: a look that fails is "cannot tell", never "settled" nor "another file".
std::vector<SPendingRestore> PendingRestoresOf(int fd)
{
    std::vector<std::string> vctNamed;
    try {
        vctNamed = CDbiCommitMark::ReadNotes(L"pbzuser1");
    } catch (CEavException&) {
        // pbzuser1 cannot be read: the job's own read of it stops the job, naming the file, as every read of a
        // file the moment left unread does.
        return {};
    }
    SFolderIdentity loaded;
    const bool bLoaded = FolderIdentityOf(fd, loaded);
    const int iLoadedErr = errno;
    std::vector<SPendingRestore> vctPending;
    std::set<std::string> setSeen;
    for (const std::string& strSource : vctNamed) {
        if (strSource.empty() || !setSeen.insert(strSource).second)
            continue;
        SPendingRestore pending{strSource, CPbzMDFRestoreRecord::PathOf(strSource), CString()};
        struct stat status = {};
        if (CFolderCall::LStatHeld(pending.record, status) != 0) {
            const int iRecordErr = errno;
            // Nothing there, or no file can stand there (a folder on its way became a file, a loop of links):
            // settled, its fabrication data are in place, or it never committed.
            if (iRecordErr == ENOENT || iRecordErr == ENOTDIR || iRecordErr == ELOOP || iRecordErr == ENAMETOOLONG)
                continue;
            // A record this user may not look at (a folder on its way it may not enter) may well stand: the job
            // would be made of the restored rules and the old fabrication data.
            pending.strUntold = CEavException::FormatText(
                L"its record %s cannot be looked at (%hs), so whether its fabrication data are in place cannot be told; "
                L"a user who may look at that record (the one who ran the restore, or root) finishes it by loading the host "
                L"master data file %s once (tarmex check or tarmex job with --host-data)",
                ShownPath(pending.record).GetString(), std::strerror(iRecordErr), ShownPath(pending.source).GetString());
            pending.bToldWhole = true;
            vctPending.push_back(std::move(pending));
            continue;
        }
        const int fdNamed = CFolderCall::OpenHeld(pending.source, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fdNamed < 0 && errno == ENOENT)
            continue; // no file there: not the one the job read
        const int iOpenErr = errno;
        SFolderIdentity named;
        const bool bNamed = fdNamed >= 0 && FolderIdentityOf(fdNamed, named);
        const int iNamedErr = fdNamed >= 0 ? errno : iOpenErr;
        if (fdNamed >= 0)
            ::close(fdNamed);
        if (fdNamed < 0) {
            pending.strUntold = CEavException::FormatText(
                L"the file it named, %s, cannot be opened (%hs), so whether that is this file, and whether its fabrication data "
                L"are in place, cannot be told (its record %s stands); a user who may open that file (the one who ran the "
                L"restore, or root) finishes it by loading it once (tarmex check or tarmex job with --host-data)",
                ShownPath(pending.source).GetString(), std::strerror(iOpenErr), ShownPath(pending.record).GetString());
            pending.bToldWhole = true;
        } else if (!bLoaded || !bNamed) {
            pending.strUntold = CEavException::FormatText(L"%s cannot be looked at (%hs)",
                                                          bLoaded ? (L"the file it named, " + ShownPath(pending.source)).GetString()
                                                                  : L"the file the job read",
                                                          std::strerror(bLoaded ? iNamedErr : iLoadedErr));
        } else {
            const SIdentityVerdict verdict = JudgeFolder(loaded, named);
            if (verdict.eAnswer == EIdentity::eAnother)
                continue;
            if (verdict.eAnswer == EIdentity::eCannotTell)
                pending.strUntold = CEavException::FormatText(
                    L"the file it named, %s, has the device and inode number of the file the job read, but the file system "
                    L"gives nothing more that tells two files apart",
                    ShownPath(pending.source).GetString());
        }
        vctPending.push_back(std::move(pending));
    }
    return vctPending;
}

// Why the host master data a job loaded before its moment of the rules do not go with the rules the moment
// reads, in the user's words; empty where they do: the file holds the bytes the load parsed, and no restore
// whose commit the moment sees is still to put its fabrication data into it (its record stands beside the file
// while its mark in the rules names the file). A restore keeps its mark in pbzuser1. *pvctPending gets those
// restores' files, as they named them, for a read anew to finish them first.
// REQUIRES: the moment is held.
CString HostDataOutsideTheMoment(const SHostDataRead& read, std::vector<std::filesystem::path>* pvctPending = nullptr)
{
    const int fd = CFolderCall::OpenHeld(read.path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return CEavException::FormatText(L"it could not be read again, to be compared inside the job's moment of the rules (%hs)",
                                         std::strerror(errno));
    // One open file for the bytes and for what the file is: the file that holds the loaded bytes is the file
    // the restores' marks are compared with.
    const bool bHeld = read.parsed.HeldByOpen(fd);
    const std::vector<SPendingRestore> vctPending = bHeld ? PendingRestoresOf(fd) : std::vector<SPendingRestore>();
    ::close(fd);
    if (!bHeld)
        return L"it was changed after the job read it";
    if (vctPending.empty())
        return CString();
    if (pvctPending) {
        for (const SPendingRestore& pending : vctPending)
            pvctPending->push_back(pending.source);
    }
    const SPendingRestore& pending = vctPending.front();
    if (pending.bToldWhole)
        return L"the rules hold a restore of " + ShownPath(pending.source) + L" and " + pending.strUntold;
    if (!pending.strUntold.IsEmpty())
        return L"the rules hold a restore whose fabrication data are not in its file yet, and whether that is this file cannot be told (" +
               pending.strUntold + L"; its record " + ShownPath(pending.record) + L" stands)";
    // This user's run could not finish it (said above, by the line that found it): who can is what matters now.
    const std::filesystem::path folder = pending.record.parent_path();
    CString strWho = L"why it could not be finished is said above";
    if (CFolderCall::AccessHeld(folder, W_OK) != 0) {
        SWriteRights rights;
        strWho = L"this user may not write " + ShownPath(folder) + L", so only a user who may" +
                 (WriteRightsOf(folder, rights) ? L" (" + CString::FromUtf8(WritersText(rights)) + L")" : CString()) +
                 L" can finish it, by loading it once (tarmex check or tarmex job with --host-data)";
    }
    return L"a restore into it was cut off after its rules were committed, and its fabrication data are not in it yet (its record " +
           ShownPath(pending.record) + L" stands): " + strWho;
}

} // namespace

void LoadHostDataFile(const std::filesystem::path& path)
{
    LoadHostDataFileRead(path);
}

namespace {

// The settings file the command line names. It must be there and readable: a mistyped name must not
// run the job with no settings and then create a file under that name.
void UseSettingsFile(const CJobOptions& options)
{
    if (!options.pathSettings)
        return;
    const std::filesystem::path& path = *options.pathSettings;
    std::error_code ec;
    const std::filesystem::file_status status = CFolderCall::StatusNamed(path, ec);
    CString strCause;
    // A name that cannot be looked at exists all the same, or may: told by its cause, never as missing.
    if (ec == std::errc::too_many_symbolic_link_levels)
        strCause = L"its name is a loop of links (a link that leads back to itself through other links), which leads to no "
                   L"file; give the settings file by its own name";
    else if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        strCause = L"it cannot be looked at (" + CString::FromUtf8(ec.message()) + L")";
    else if (!std::filesystem::exists(status))
        strCause = L"it does not exist";
    else if (std::filesystem::is_directory(status))
        strCause = L"it is a folder";
    else if (!std::filesystem::is_regular_file(status))
        strCause = L"it is no regular file";
    else if (CFolderCall::AccessHeld(path, R_OK) != 0)
        strCause = L"it may not be read";
    if (!strCause.IsEmpty())
        throw CEavException(CEavException::FormatText(L"The settings file %s cannot be read: %s", ShownPath(path), strCause));
    EavSettings::SetSettingsFile(CStringFromPath(path));
    // Read now, so that a broken file ends the run before any work.
    EavSettings settings;
    settings.Open(EavSettings::GetProductPath(), false);
}

// The user's own rules folder, made from the bundled demo rules on first use (and said so). The
// bundled folder is never used itself: a restore or a table-number update would rewrite the rules
// that every later run, and the next build's demo, start from. The copy is made under a name of its
// own beside the target and renamed into place whole, so that a run starting at the same moment never
// sees half a folder.
std::filesystem::path UserRulesFolder()
{
    namespace fs = std::filesystem;
    const fs::path pathBase = GetUserFolder("XDG_DATA_HOME", ".local/share");
    if (pathBase.empty())
        throw CEavException(L"No rules folder is given and there is no home folder for one of your own (HOME is not set): "
                            L"give the rules folder with --rules");
    const fs::path pathRules = pathBase / "rules";
    // Walked and held before anything is looked for, removed, made or copied in it, each folder that is missing
    // made in the folder judged above it: a link a member of a shared folder put in its place (to a private
    // folder of the user's) is refused, naming it and its maker, and nothing of the bundled rules lands there.
    CHeldFolder heldBase;
    if (const CString strRefusal = heldBase.Hold(pathBase, L"folder of your own rules", true, L"nothing was copied into it");
        !strRefusal.IsEmpty())
        throw CEavException(strRefusal);
    std::error_code ec;
    // A first run killed while it copied leaves its half copy; it goes once the lock its run held is free
    // (a home folder may be shared with other machines, whose runs' numbers mean nothing here).
    CRunMark::RemoveAbandonedRunFolders(pathBase, "rules.new-");
    if (struct stat rules = {}; CFolderCall::StatHeld(pathRules, rules) == 0 && S_ISDIR(rules.st_mode))
        return pathRules;
    const fs::path pathBundled = PathFromCString(FindBundledFolder(CString::FromUtf8(TARMEX_BUNDLED_RULES_DIR),
                                                                   CEavPathManager::GetApplicationDirectory(), L"rules"));
    const fs::path pathNew = pathBase / ("rules.new-" + CAtomicFile::RunMark());
    bool bMade = false; // only what this run made is its to remove: a name of its mark may be another's
    auto fail = [&](const std::string& strCause) {
        if (bMade) {
            CFolderCall::RemoveTreeHeld(pathNew, ec);
            CRunMark::EndRunFolder(pathNew);
        }
        throw CEavException(CEavException::FormatText(L"Your rules folder %s cannot be made from the bundled rules %s: %s",
                                                      ShownPath(pathRules), ShownPath(pathBundled),
                                                      CString::FromUtf8(strCause)));
    };
    if (!CFolderCall::IsFolderNamed(pathBundled, ec))
        fail("the bundled rules folder does not exist; give the rules folder with --rules");
    if (const int iErr = CRunMark::MakeRunFolder(pathNew); iErr != 0)
        fail(std::error_code(iErr, std::generic_category()).message());
    bMade = true;
    // The import locks of whoever used the bundled folder stay behind.
    std::vector<std::string> vctBundled;
    if (!CFolderCall::NamesHeld(pathBundled, vctBundled))
        fail(std::error_code(errno, std::generic_category()).message());
    for (const std::string& strName : vctBundled) {
        if (strName == "locks")
            continue;
        if (!CFolderCall::CopyTreeHeld(pathBundled / strName, pathNew / strName, ec))
            fail(ec.message());
    }
    if (CFolderCall::RenameHeld(pathNew, pathRules, 0) != 0) {
        ec = std::error_code(errno, std::generic_category());
        if (struct stat rules = {}; CFolderCall::StatHeld(pathRules, rules) != 0 || !S_ISDIR(rules.st_mode))
            fail(ec.message());
        CFolderCall::RemoveTreeHeld(pathNew, ec); // another run made it first
        CRunMark::EndRunFolder(pathNew);
        return pathRules;
    }
    CRunMark::EndRunFolder(pathNew);
    std::cerr << "tarmex: made your own rules folder " << EscapeControlText(pathRules.string()) << " from the bundled demo rules "
              << "(--rules, the setting RulesDataDirectory or TARMEX_RULES_DIR choose another)" << std::endl;
    return pathRules;
}

// The rules data in the order the command line gives precedence to them: --rules, the settings'
// RulesDataDirectory, TARMEX_RULES_DIR (which the database layer reads itself), the user's own folder.
// The rules folder in use, and the locks beside it: every user of the same rules meets the same locks (a
// restore's among them, by which any command judges a record the restore left), whichever way each of them
// named that folder.
// The folder is held from then on (its name walked from its first name, every link on the way judged by its
// maker), before anything is made in it (its lock folder) or read from it: SQLite's opens through the file
// layer, the lock folder and every rules file work from the folder judged, and a member of a group folder
// who swaps the shared rules folder for a link to other rules while a restore runs leads none of it there.
// Named whole from here on, as every message names a folder.
void UseRulesDataDirectory(const CJobOptions& options)
{
    std::filesystem::path pathRules;
    if (options.pathRules) {
        pathRules = *options.pathRules;
    } else {
        EavSettings settings;
        CString strDirectory;
        if (settings.Open(EavSettings::GetProductPath(), false) && settings.HasValue(g_pszSettingRulesDataDirectory))
            strDirectory = settings.GetValueAsString(g_pszSettingRulesDataDirectory, false, nullptr);
        const char* pszEnvironment = std::getenv("TARMEX_RULES_DIR");
        if (!strDirectory.IsEmpty())
            pathRules = PathFromCString(strDirectory);
        else if (pszEnvironment && *pszEnvironment)
            pathRules = std::filesystem::path(pszEnvironment);
        else
            pathRules = UserRulesFolder();
    }
    // Walked as given, so that a ".." after a link is taken only once the link was judged.
    HoldFolderForTheRun(pathRules, L"rules folder", L"nothing was read or written");
    pathRules = WholePath(pathRules);
    DbiSetRulesDataDirectory(pathRules);
    CEavLockClient::SetLockDirectory(CStringFromPath(pathRules / "locks"));
}

} // namespace

void RefuseNameNotUtf8(const std::filesystem::path& path, const wchar_t* pszWhat)
{
    if (const CString strFault = DescribeNameNotUtf8(path, pszWhat); !strFault.IsEmpty())
        throw CEavException(strFault);
}

namespace {

// The names the command line gives are used as the bytes given, or refused saying why: a name that is not
// UTF-8 (a folder of a share of another system, named in Latin-1) would turn into another name, and the job
// would read or write where the user did not point it.
void RefuseNamesNotUtf8(const CJobOptions& options)
{
    RefuseNameNotUtf8(options.pathProject, L"project file");
    const std::pair<const std::optional<std::filesystem::path>*, const wchar_t*> aNames[] = {
        {&options.pathOut, L"output folder"},
        {&options.pathRules, L"rules folder"},
        {&options.pathHostData, L"host master data file"},
        {&options.pathSettings, L"settings file"},
    };
    for (const auto& [pPath, pszWhat] : aNames)
        if (*pPath)
            RefuseNameNotUtf8(**pPath, pszWhat);
}

} // namespace

// Settings file, answers and rules data with its locks.
void SetUpHost(const CJobOptions& options)
{
    RefuseNamesNotUtf8(options);
    UseSettingsFile(options);
    if (options.strAnswer) {
        const int iAnswer = CTerminalUserInterface::ParseAnswer(CString::FromUtf8(*options.strAnswer));
        CTerminalUserInterface::GetObjectW().SetDefaultAnswer(iAnswer);
    }
    UseRulesDataDirectory(options);
}

namespace {

// The host master data: --host-data, else the file the project names. A project without either
// cannot be checked against the profile master.
// The project file's folder is held first, the file's name walked from its first name as every path the run
// reads as its own: a project reached through a member's link in a group folder to a project in a private folder
// of the user's is refused, naming the link and its maker, before a byte of it is read.
SHostDataRead LoadHostData(const CJobOptions& options)
{
    HoldFolderOfFileForTheRun(options.pathProject, L"project file", L"nothing was read or written");
    std::optional<std::filesystem::path> path = options.pathHostData;
    if (!path)
        path = CHostProjectFile::GetHostDataPath(options.pathProject);
    if (!path)
        throw CEavException(CEavException::FormatText(L"%s: the project names no host master data (\"hostData\"); give it with --host-data",
                                                      ShownPath(options.pathProject.filename()).GetString()));
    std::error_code ec;
    // Looked at in the project's folder as held, as the file is then read.
    if (!options.pathHostData && !std::filesystem::exists(CFolderCall::StatusHeld(*path, ec))) {
        // The name came from the project, not from the user's command: say where it came from and
        // where it was looked for.
        const std::filesystem::path pathFolder = std::filesystem::absolute(*path).lexically_normal().parent_path();
        throw CEavException(CEavException::FormatText(
            L"The host master data file \"%s\" does not exist in the folder %s (the name comes from \"hostData\" of %s; "
            L"--host-data gives another file)",
            ShownPath(path->filename()), ShownPath(pathFolder), ShownPath(options.pathProject.filename())));
    }
    return LoadHostDataFileRead(*path);
}

// Holds the output folder from its check to the job's end, so that the job's files land in the folder that was
// judged: its name walked from its first name, every link on the way followed only where its maker may write
// what it leads to, the folders that are missing made with bMake, each in the folder judged above it (see
// CHeldFolder::Hold); a folder swapped for another since the host's own hold is refused.
void HoldOutputFolder(const std::filesystem::path& path, CHeldFolder& held, bool bMake = false)
{
    if (const CString strRefusal = held.Hold(path, L"output folder", bMake); !strRefusal.IsEmpty())
        throw CEavException(strRefusal);
}

// The folder --out names, made when missing and held; when it cannot be had, the system's reason is told.
void MakeOutputFolder(const std::filesystem::path& path, CHeldFolder& held)
{
    // The system would answer "Invalid argument", which tells the user nothing of what they typed.
    if (path.empty())
        throw CEavException(L"No output folder is set: --out gives an empty name (--out . is the current folder); no job was made");
    HoldOutputFolder(path, held, true);
}

// The output folder as the job will meet it at its end, known before the job: a folder that may not be
// written into (no write access, a read-only file system, no room for a new file) is refused naming the
// folder and the cause, and one that another run holds is waited for within the bound of every lock wait,
// since the job needs its lock to give its files their names. A large order would otherwise run for
// minutes and then fail.
void CheckOutputFolder(const std::filesystem::path& path)
{
    const CString strFolder = ShownPath(WholePath(path));
    if (const int iErr = CAtomicFile::ProbeWritable(CStringFromPath(path)); iErr != 0) {
        const wchar_t* pszCause = iErr == EACCES || iErr == EPERM ? L"this user may not write into it"
                                  : iErr == EROFS                 ? L"its file system is mounted read-only"
                                  : iErr == ENOSPC || iErr == EDQUOT
                                      ? L"its file system (or this user's quota) has no room for a new file"
                                      : L"no file can be made in it";
        throw CEavException(CEavException::FormatText(L"The output folder %s cannot be written: %s (%S); no job was made", strFolder,
                                                      pszCause, std::strerror(iErr)));
    }
    const CString strWhat = L"output folder " + CFileLockWait::DescribeFolder(CStringFromPath(path));
    long lHolder = 0;
    if (!CFileLockWait::ProbeFolder(CStringFromPath(path), strWhat, &lHolder))
        throw CEavException(CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"no file was made"));
}

// The output folder of a job without --out: the setting that names it, as a refusal or a note tells it, with
// the ways to choose another. A user who gave no folder learns where the one used came from.
CString SettingsOutputFolderOrigin(const CPbzAluCreator& creator)
{
    return creator.IsAutomaticTestMode()
               ? CString(L"it comes from MCAutoTestDirectory of the product settings, which the automatic test (MCAutoTest) reads "
                         L"instead of the rules' OutputDirectory: --out DIR gives another folder for this job, that setting of the "
                         L"settings file another for every job")
               : CString(L"it comes from OutputDirectory of the rules' settings row (table PbzSettings of pbzuser1), as no --out "
                         L"was given: --out DIR gives another folder for this job, that column another for every job");
}

// Makes (when missing), holds and looks at the output folder the settings give, as --out's is: a refusal
// names the setting it comes from, and a folder this run made is told.
void HaveSettingsOutputFolder(const CPbzAluCreator& creator, CHeldFolder& heldOutput)
{
    const long lMadeBefore = CPathWalk::FoldersMade();
    try {
        const std::filesystem::path pathOutput = PathFromCString(creator.MakeOutputFolder());
        HoldOutputFolder(pathOutput, heldOutput);
        CheckOutputFolder(pathOutput);
        if (CPathWalk::FoldersMade() != lMadeBefore)
            std::cerr << "tarmex: made the output folder " << EscapeControlText(pathOutput.string()) << ": "
                      << SettingsOutputFolderOrigin(creator).ToUtf8() << std::endl;
    } catch (const CEavException& e) {
        // A refusal that names the setting already (an empty one, a name that is not UTF-8) says it once.
        const CString strText = e.GetText();
        if (strText.Find(L"OutputDirectory") >= 0 || strText.Find(L"MCAutoTestDirectory") >= 0)
            throw;
        throw CEavException(strText + L" (" + SettingsOutputFolderOrigin(creator) + L")");
    }
}

std::string ToStringForList(double dValue)
{
    return ToString(dValue).ToUtf8();
}

void ListProject(const CPbzProject& project)
{
    std::cout << "Job " << project.GetJob()->GetJobID() << " " << QuotedText(project.GetJob()->GetName()).ToUtf8() << ", item "
              << project.GetItem()->GetItemID() << " " << QuotedText(project.GetItem()->GetName()).ToUtf8() << "\n";
    for (const CPbzPlane* pPlane : project.GetPlanes()) {
        std::cout << "Plane " << pPlane->GetPlaneNr() << " " << QuotedText(pPlane->GetName()).ToUtf8() << ": "
                  << pPlane->GetWorkPieceCount() << " work piece(s)\n";
        for (const CPbzWorkPiece* pPiece : pPlane->GetWorkPieces()) {
            std::cout << "  Piece " << pPiece->GetID() << "  " << QuotedText(pPiece->GetArticle()).ToUtf8() << "  "
                      << QuotedText(pPiece->GetProfileName()).ToUtf8() << "  length " << ToStringForList(pPiece->GetLength())
                      << " mm  use case " << pPiece->GetUseCase() << "  system " << pPiece->GetSystem()
                      << "  optimisation";
            if (pPiece->GetOptimNumbers().empty())
                std::cout << " none";
            for (long lNumber : pPiece->GetOptimNumbers())
                std::cout << ' ' << lNumber;
            std::cout << '\n';
            for (const CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
                std::cout << "    Working sort " << pWorking->GetWorkingSort() << " (" << CString(CTarmexJobSummary::GetSortName(pWorking->GetWorkingSort())).ToUtf8()
                          << ")  type " << pWorking->GetWorkingType() << "  side " << pWorking->GetProfileSide();
                if (pWorking->GetConnection())
                    std::cout << "  connection " << pWorking->GetConnection()->GetID();
                if (pWorking->GetFittingPart())
                    std::cout << "  fitting part " << pWorking->GetFittingPart()->GetID() << " "
                              << QuotedText(pWorking->GetFittingPart()->GetArticle()).ToUtf8();
                std::cout << '\n';
            }
        }
    }
}

// The project file's name as the lines of check and job name it: escaped, one line.
std::string ShownFileName(const std::filesystem::path& pathProject)
{
    return EscapeControlText(pathProject.filename().string());
}

// The project's warnings on stderr, each after the project file's name; errors under --strict.
void TellProjectWarnings(const std::string& strFile, const std::vector<std::string>& vctLines, bool bStrict)
{
    for (const std::string& strLine : vctLines)
        std::cerr << "tarmex: " << (bStrict ? "error: " : "warning: ") << TerminalText(strFile + ": " + strLine) << '\n';
    std::cerr.flush();
}

// A command's project stays until the process ends: the model of a large order is millions of small
// blocks, and the system takes the whole process memory back at once where freeing them one by one
// costs a noticeable share of the run. Sanitizer builds free it, so that their leak check reports only
// real leaks.
void KeepUntilProcessEnd(std::unique_ptr<CPbzProject>& pProject)
{
#if defined(__SANITIZE_ADDRESS__)
    pProject.reset();
#else
    static_cast<void>(pProject.release());
#endif
}

// The job, its workings' messages counted by kind: what they passed over is told after the job, before its
// summary, also when the job ends on an error.
CPbzCreator::ERunResult RunCountingMessages(CPbzCreator& creator)
{
    CCountedJobMessages messages(GetUserInterface(), [&](size_t& nIndex) { return creator.GetWalkedWorkPiece(&nIndex); });
    const auto tellRest = [&] {
        for (const std::string& strLine : messages.RestLines())
            std::cerr << "tarmex: " << TerminalText(strLine) << '\n';
        std::cerr.flush();
    };
    CPbzCreator::ERunResult eResult = CPbzCreator::eRunNoJob;
    try {
        CUserInterfaceScope scope(messages);
        eResult = creator.Run();
    } catch (...) {
        tellRest();
        throw;
    }
    tellRest();
    return eResult;
}

// A job file given to check for its project is refused as no JSON; what a filter would tell of its lines is told after
// that (a comment that holds a machining line, lines that are no job lines, a file that is not whole), so that a user
// who checks a job file learns what it holds. A file that is no job file is left to its refusal.
void TellJobFileGivenForProject(const std::filesystem::path& pathFile)
{
    try {
        CPbzJob::TellWhatFileHolds(CStringFromPath(pathFile));
    } catch (const CEavException& e) {
        std::cerr << "tarmex: note: read as a job file, as `tarmex filter` reads it: " << TerminalText(EavUserMessage(e)) << std::endl;
    }
}

} // namespace

int RunCheckCommand(const CJobOptions& options)
{
    try {
        RefuseNamesNotUtf8(options);
        UseSettingsFile(options);
        UseRulesDataDirectory(options);
        const SHostDataRead hostData = LoadHostData(options);
        // What a job with these host master data would be refused for is no sound project either.
        if (const CString strChange = HostDataOutsideTheMoment(hostData); !strChange.IsEmpty())
            throw CEavException(CEavException::FormatText(
                L"The host master data file %s does not go with the rules: %s; a job with them is refused until the restore is finished",
                ShownPath(hostData.path), strChange));
        CHostProjectFile::SFileOrder order;
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(options.pathProject, &order);
        const std::string strFile = ShownFileName(options.pathProject);
        CProjectWarnings::FnEveryPlace fnEveryPlace;
        if (options.bEveryPlace)
            fnEveryPlace = [&](const SWarningPlace& place, const std::string& strWords) {
                std::cout << TerminalText(strFile + ": " + place.Text() + ": " + strWords) << '\n';
            };
        CProjectWarnings ruleNotes;
        const CProjectWarnings warnings = FindProjectWarnings(*pProject, order, std::move(fnEveryPlace), &ruleNotes);
        std::cout.flush();
        const CProjectWarnings fileNotes = FindProjectNotes(*pProject, order);
        for (const CProjectWarnings* pNotes : {&fileNotes, static_cast<const CProjectWarnings*>(&ruleNotes)})
            for (const std::string& strLine : pNotes->Lines())
                std::cerr << "tarmex: note: " << TerminalText(strFile + ": " + strLine) << '\n';
        TellProjectWarnings(strFile, warnings.Lines(), options.bStrict);
        if (options.bStrict && !warnings.IsEmpty()) {
            // The count by kind: a user fixing one kind sees what is left of the others.
            std::cerr << "tarmex: error: " << strFile << ": " << warnings.ClosingCount() << " ("
                      << warnings.CountByKind() << "); --strict refuses the project" << std::endl;
            return eExitError;
        }
        std::cout << strFile << ": sound (" << pProject->GetPlanes().size() << " plane(s), "
                  << pProject->GetWorkPieces().size() << " work piece(s), " << pProject->GetConnections().size()
                  << " connection(s)";
        if (!warnings.IsEmpty())
            std::cout << ", " << warnings.ClosingCount();
        // Sound is no promise of machining: the rule rows are only read by a job.
        std::cout << "); looked at the project, its host data, the clamping rows of the rules in "
                  << EscapeControlText(WholePath(DbiGetRulesDataDirectory()).string())
                  << " and which rebate the drainage and side-ventilation formulas read, not what the rule rows make "
                     "of it: a job's summary tells that" << std::endl;
        KeepUntilProcessEnd(pProject);
        return eExitSuccess;
    } catch (const CEavException& e) {
        // The project file is read first with the host data it may hold: a job file given for it is refused there.
        const int iExit = ReportError(e);
        TellJobFileGivenForProject(options.pathProject);
        return iExit;
    }
}

int RunJobCommand(const CJobOptions& options)
{
    // A job whose files stand is not ended as a failure by an interrupt; one before they stand ends as ever.
    CJobInterrupts::Install();
    try {
        SetUpHost(options);
        CTarmexRulesChangeLock::TidyEndedChanges();
        SHostDataRead hostData = LoadHostData(options);
        CHostProjectFile::SFileOrder order;
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(options.pathProject, &order);
        // Made only for a project that was accepted: a refused one leaves no empty folder behind.
        CHeldFolder heldOutput;
        if (options.pathOut)
            MakeOutputFolder(*options.pathOut, heldOutput);
        if (!options.fnMakeCreator) {
            ListProject(*pProject);
            std::cout << "No job file can be made yet: the job creator is not part of this build." << std::endl;
            return eExitSuccess;
        }
        // What the job's end needs of others is had before the job takes its moment of the rules: a
        // settings file that would refuse the job's record, or a lock that a hung run keeps, refuses the
        // job here, before it makes a file, and never while it keeps a restore or an update waiting.
        try {
            CPbzSetFileNames().CheckRecordable();
        } catch (const CEavUserAbortException&) {
            throw;
        } catch (const CEavException& e) {
            // Said as every refusal before the job's first file says it: the user must not look for one.
            if (dynamic_cast<const CEavCompleteException*>(&e))
                throw CEavCompleteException(e.GetText() + L"; no job was made", e.GetLevel());
            CEavException refused(e.GetText() + L"; no job was made", e.GetLevel());
            for (const auto& [strPath, lLine] : e.GetPaths())
                refused.AddPath(strPath, lLine);
            for (const CString& strMessage : e.GetMessages())
                refused.AddMessage(strMessage);
            throw refused;
        }
        if (options.pathOut)
            CheckOutputFolder(*options.pathOut);
        // One moment of the rules from the job's first read of them to its job file: the project's look at its
        // rule rows, the creator's settings row and the output folder it names, and the job itself read what
        // the rules held at one instant, so a restore or an update that commits meanwhile waits for the job (or
        // is refused by name), never slipping in between two of its reads.
        std::optional<CDbiReadMoment> rulesMoment;
        rulesMoment.emplace(DbiGetLogicalDatabaseNames());
        // The host master data go with the rules too (a restore brings both), but were loaded before the moment,
        // as the project needs them: found unchanged inside it, or read again, with the project, while no
        // restore can commit, and the moment taken anew.
        std::vector<std::filesystem::path> vctPendingRestores;
        if (const CString strChange = HostDataOutsideTheMoment(hostData, &vctPendingRestores); !strChange.IsEmpty()) {
            rulesMoment.reset();
            {
                const CTarmexRulesChangeLock changeLock(L"a job that reads the host master data again");
                // A restore that named the file otherwise (a link, "..") keeps its record beside that name.
                CPbzInterruptedRuns::Settle({.vctHostData = vctPendingRestores});
                hostData = LoadHostData(options);
                order = CHostProjectFile::SFileOrder();
                pProject = CHostProjectFile::Load(options.pathProject, &order);
                rulesMoment.emplace(DbiGetLogicalDatabaseNames());
            }
            if (const CString strStill = HostDataOutsideTheMoment(hostData); !strStill.IsEmpty())
                throw CEavException(CEavException::FormatText(
                    L"The host master data file %s does not go with the rules the job reads: %s; no job was made, as it would "
                    L"be of neither state. Run the job again once the restore is finished",
                    ShownPath(hostData.path), strStill));
        }
        std::vector<std::string> vctWarningLines = FindProjectWarnings(*pProject, order).Lines();
        std::unique_ptr<CPbzCreator> pCreator = options.fnMakeCreator();
        // The folder the settings give is had and looked at before the job, as --out's is: a job that
        // could make no file must not run and then count its bars as written.
        if (!options.pathOut) {
            if (const auto* pAluCreator = dynamic_cast<const CPbzAluCreator*>(pCreator.get()))
                HaveSettingsOutputFolder(*pAluCreator, heldOutput);
        }
        // What `check` warns of is told, never refused: `check --strict` is the gate. A user who runs
        // only the job learns of it all the same, a line per fault, and the lines go before the work
        // starts: the job's peak is its own.
        TellProjectWarnings(ShownFileName(options.pathProject), vctWarningLines, false);
        std::vector<std::string>().swap(vctWarningLines);
        pCreator->SetProject(pProject.get());
        const size_t nFilesBefore = CPbzCreator::s_vctGeneratedFilenames.size();
        const CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        const auto tellSummary = [&] {
            for (const CString& strLine : summary.GetLines())
                std::cerr << "tarmex: " << TerminalText(strLine) << '\n';
            std::cerr.flush();
        };
        CPbzCreator::ERunResult eResult = CPbzCreator::eRunNoJob;
        try {
            eResult = RunCountingMessages(*pCreator);
            rulesMoment.reset();
        } catch (const CEavException&) {
            // A job that stops on its bars tells what it found of them, as every job does; the project
            // still lives here, which the summary's names need. It wrote no file, so no bar is written.
            CTarmexJobSummary::GetObjectW().JobFileNotMade();
            if (summary.GetBarsConsidered() > 0)
                tellSummary();
            throw;
        }
        if (eResult == CPbzCreator::eRunCancelled) {
            std::cerr << "tarmex: the job was cancelled" << std::endl;
            return eExitCancelled;
        }
        tellSummary();
        if (eResult == CPbzCreator::eRunNoJob) {
            if (summary.GetBarsKept() == 0)
                std::cerr << "tarmex: error: no job file was made: " << TerminalText(summary.GetEmptyJobCause()) << std::endl;
            else
                std::cerr << "tarmex: error: no job file was made: the job file could not be written, filtered or split "
                          << "(see the message above)"
                          << std::endl;
            return eExitError;
        }
        std::vector<std::string> vctMade;
        for (size_t i = nFilesBefore; i < CPbzCreator::s_vctGeneratedFilenames.size(); ++i)
            // One file a line: a line break in a name would make two files of it, so controls are escaped.
            vctMade.push_back(EscapeControlText(WholePath(PathFromCString(CPbzCreator::s_vctGeneratedFilenames[i])).string()));
        for (const std::string& strMade : vctMade)
            std::cout << strMade << '\n';
        // The files stand whatever became of the list: a caller that lost it reads them here instead.
        if (!TellStdoutLoss("the list of the files this job made")) {
            std::cerr << "tarmex: the job's files stand:" << std::endl;
            for (const std::string& strMade : vctMade)
                std::cerr << "  " << strMade << std::endl;
        }
        // The creator goes first (it may still reach into the project as it ends).
        pCreator.reset();
        KeepUntilProcessEnd(pProject);
        return eExitSuccess;
    } catch (const CPbzCancelException&) {
        std::cerr << "tarmex: the job was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the job was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}
