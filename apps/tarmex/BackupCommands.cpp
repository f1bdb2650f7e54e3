#include "BackupCommands.h"
#include "afx/CodePage.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/UserNames.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexBackupHelper.h"
#include "Backup/TarmexMDFBackup.h"
#include "Backup/TarmexRulesChangeLock.h"
#include "dbi/DbiDatabase.h"
#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/JobInterrupts.h"
#include "eav/UserInterface.h"
#include "pbz/PbzMDFBackupHelper.h"
#include "pbz/PbzMDFFabricationData.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <system_error>
#include <sys/stat.h>

namespace {

// An entry, a fault or an outcome of a backup file on the terminal: the file may come from another
// workshop, so its texts (a row's description, a name) are shown with their control characters escaped.
std::string Shown(const CString& strText)
{
    return EscapeControlTextKeepingBackslashes(strText.ToUtf8());
}

void SetUp(const CBackupOptions& options)
{
    SetUpHost(options.host);
    if (options.host.pathHostData)
        LoadHostDataFile(*options.host.pathHostData);
}

bool Contains(const std::vector<CString>& vct, const CString& str)
{
    return std::find(vct.begin(), vct.end(), str) != vct.end();
}

// Whether a typed entry of the fabrication data names the listed one by its project type: their detail
// names the type only where host master data are loaded, so a line listed without them (or with others)
// still chooses its entry.
bool IsSameFabricationEntry(const CString& strTyped, const CString& strListed)
{
    const CString strGroup = CTarmexMDFBackup().GetBackupDescription();
    if (SelectionGroupOf(strTyped) != strGroup || SelectionGroupOf(strListed) != strGroup)
        return false;
    auto typeOf = [](const CString& strEntry) {
        const CString strRest = strEntry.Mid(strEntry.Find(L':') + 1);
        return strRest.Find(L':') < 0 ? CString() : SelectionGroupOf(strRest);
    };
    return !typeOf(strTyped).IsEmpty() && typeOf(strTyped) == typeOf(strListed);
}

// How a command's list names its entries, for a refusal that tells the user which form to give.
struct SListForm
{
    const char* pszWhat;  // "an entry of the backup file"
    const char* pszTakes; // "restore takes a line restore --list prints (\"<data type> : <entry>\", or a data type alone)"
    const char* pszOther; // the other command's list: "backup --list"
    // This list's text of an entry typed in the other list's form; empty where the text is not of that form.
    CString (*fnFromOther)(const CString& strTyped);
};

// The line of restore --list of a choice backup --list prints ("30434:1 : a" -> "Filter : 1 : a"; a data type chosen
// whole, "30783:$COMPLETE$", is its description alone); empty where strTyped names no data type's ID.
CString RestoreLineOfChoice(const CString& strTyped)
{
    const int iColon = strTyped.Find(L':');
    const CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
    if (iColon < 0)
        return CString();
    const CString strID = strTyped.Left(iColon);
    long lID = 0;
    UtilConvert(strID, lID);
    if (ToString(lID) != strID || factory.GetNameByID(lID).IsEmpty())
        return CString();
    const CString strDescription = factory.GetDescrByName(factory.GetNameByID(lID));
    const CString strDetail = strTyped.Mid(iColon + 1);
    return strDetail == L"$COMPLETE$" ? strDescription : strDescription + L" : " + strDetail;
}

// The choice of backup --list of a line restore --list prints ("Filter : 1 : a" -> "30434:1 : a"; a data type alone,
// "Makronummern", is "30783:$COMPLETE$"); empty where strTyped names no data type's description.
CString ChoiceOfRestoreLine(const CString& strTyped)
{
    CTarmexBackupClass* pBackup = CTarmexBackupFactory::GetObjectW().GetBackupByDescr(SelectionGroupOf(strTyped));
    if (!pBackup)
        return CString();
    const std::vector<CString> vctEntries{strTyped};
    CTVector<CString> vctEntry;
    GetSelectionEntriesFor(vctEntries, SelectionGroupOf(strTyped), vctEntry);
    return ToString(pBackup->GetID()) + L":" + (vctEntry.empty() ? CString(L"$COMPLETE$") : vctEntry.front());
}

const SListForm s_restoreForm{"an entry of the backup file",
                              "restore takes a line that restore --list prints (\"<data type> : <entry>\", or a data type alone)",
                              "backup --list", RestoreLineOfChoice};
const SListForm s_backupForm{"an export choice", "backup takes a line that backup --list prints (\"<ID>:<entry>\")",
                             "restore --list", ChoiceOfRestoreLine};

// A line without the blanks at its end, as a copy from a terminal gives it.
std::string WithoutTrailingBlanks(std::string str)
{
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

// The --select values, each a listed entry: named by its text or by the line --list shows of it (Shown), that line
// without the blanks at its end where it names one entry alone (a terminal's copy drops them), or (fnSame, when
// given) in other words. A value that is none of these is refused, saying which form the command takes and, for a
// line of the other command's list, which line picks its entry here; one that names several entries (the text of one
// reads as the line of another, a control character of it shown escaped) is refused, naming why.
std::vector<CString> CheckedSelection(const CBackupOptions& options, const std::vector<CString>& vctListed, const SListForm& form,
                                      bool (*fnSame)(const CString&, const CString&) = nullptr)
{
    std::vector<std::string> vctShown;
    std::vector<std::string> vctComposed; // the shown lines in Unicode's composed form, as typed lines are compared
    vctShown.reserve(vctListed.size());
    vctComposed.reserve(vctListed.size());
    for (const CString& strListed : vctListed) {
        vctShown.push_back(Shown(strListed));
        vctComposed.push_back(ComposedText(vctShown.back()));
    }
    // A line given as it was listed picks its entry byte for byte; one that a terminal or a tool gave in another
    // Unicode form ("a" and a combining diaeresis for the "ä" listed) picks the entry whose line reads the same.
    auto findListed = [&](const CString& strText, const std::string& strBytes) {
        std::vector<size_t> vctNamed;
        for (size_t n = 0; n < vctListed.size(); ++n) {
            if (vctListed[n] == strText || vctShown[n] == strBytes)
                vctNamed.push_back(n);
        }
        if (vctNamed.empty()) {
            const std::string strComposed = ComposedText(strBytes);
            for (size_t n = 0; n < vctListed.size(); ++n) {
                if (vctComposed[n] == strComposed)
                    vctNamed.push_back(n);
            }
        }
        return vctNamed;
    };
    std::vector<CString> vctSelection;
    for (const std::string& strSelect : options.vctSelect) {
        // Taken byte for byte: a line --list showed, or an entry's own text, bytes that are no UTF-8 included.
        const CString strTyped(FromUtf8KeepingBytes(strSelect));
        std::vector<size_t> vctNamed = findListed(strTyped, strSelect);
        if (vctNamed.empty() && WithoutTrailingBlanks(strSelect) == strSelect) {
            for (size_t n = 0; n < vctListed.size(); ++n) {
                if (vctShown[n] != strSelect && WithoutTrailingBlanks(vctShown[n]) == strSelect)
                    vctNamed.push_back(n);
            }
            if (vctNamed.size() > 1) {
                throw CEavException(CEavException::FormatText(
                    L"%s names %d entries, which --list prints with blanks at the end of the line that a copy dropped: "
                    L"give the line with its blanks (in quotes)",
                    QuotedText(strTyped).GetString(), static_cast<int>(vctNamed.size())));
            }
        }
        if (vctNamed.empty() && fnSame) {
            const auto it = std::find_if(vctListed.begin(), vctListed.end(), [&](const CString& str) { return fnSame(strTyped, str); });
            if (it != vctListed.end())
                vctNamed.push_back(static_cast<size_t>(it - vctListed.begin()));
        }
        if (vctNamed.empty()) {
            CString strText = CEavException::FormatText(L"%s is not %S: %S", QuotedText(strTyped).GetString(), form.pszWhat, form.pszTakes);
            const CString strHere = form.fnFromOther(strTyped);
            if (!strHere.IsEmpty()) {
                const std::vector<size_t> vctHere = findListed(strHere, strHere.ToUtf8());
                strText += vctHere.size() == 1
                               ? CEavException::FormatText(L"; %s is a line of %S, and its entry is %s here",
                                                           QuotedText(strTyped).GetString(), form.pszOther,
                                                           QuotedText(CString::FromUtf8(vctShown[vctHere.front()])).GetString())
                               : CEavException::FormatText(L"; %s is a line of %S, and its entry, %s here, is none of these",
                                                           QuotedText(strTyped).GetString(), form.pszOther, QuotedText(strHere).GetString());
            }
            throw CEavException(strText);
        }
        if (vctNamed.size() > 1) {
            throw CEavException(CEavException::FormatText(
                L"%s names %d entries: the text of one is the line --list shows of another (its control characters "
                L"escaped), so that line chooses none of them alone; the entry's own text, its control characters as "
                L"they are, chooses it; without --select all are taken",
                QuotedText(strTyped).GetString(), static_cast<int>(vctNamed.size())));
        }
        const CString& strChoice = vctListed[vctNamed.front()];
        if (!Contains(vctSelection, strChoice))
            vctSelection.push_back(strChoice);
    }
    return vctSelection;
}

// Whether the selection takes fabrication data: a complete one, or a choice of their data type.
bool SelectsFabricationData(const std::vector<CString>& vctSelection)
{
    const CString strPrefix = ToString(CTarmexMDFBackup().GetID()) + L":";
    return std::any_of(vctSelection.begin(), vctSelection.end(), [&](const CString& strChoice) {
        return strChoice == L"$COMPLETE$" || strChoice.Left(strPrefix.GetLength()) == strPrefix;
    });
}

// The fabrication data live in the host master data file, not in the rules: without that file a backup
// would hold none of them and nobody would know. A choice that names them is refused; a complete backup
// goes on without them. Answers whether the backup goes without them, to be said once it is written.
bool LacksFabricationData(const std::vector<CString>& vctSelection, bool bChosen)
{
    if (!CPbzMDFFabricationData::GetSourceFile().empty() || !SelectsFabricationData(vctSelection))
        return false;
    if (bChosen) {
        throw CEavException(L"the fabrication data come from the host master data file: name it with --host-data "
                            L"(without it there are none to write); nothing was written");
    }
    return true;
}

// The tables no backup holds, as both the backup and the restore name them.
constexpr const char* s_pszTablesNoBackupHolds =
    "no working rules, no clamping rows and no work-type criteria (WorkTypeFilter)";

// The rules folder in use, whole, as the user can copy it, shown on one line.
std::string ShownRulesFolder() { return ShownPath(WholePath(DbiGetRulesDataDirectory())).ToUtf8(); }

// The backup file, whole, shown on one line.
std::string ShownFile(const std::filesystem::path& path) { return ShownPath(WholePath(path)).ToUtf8(); }

// What no backup holds, said once per backup: a restore brings back only what a backup holds, and a
// user who trusts it to restore everything finds the rest missing only at the next job.
void TellWhatABackupLeavesOut()
{
    std::cerr << "tarmex: a backup holds " << s_pszTablesNoBackupHolds << "; to keep them, copy the rules folder "
              << ShownRulesFolder() << std::endl;
}

// The same, said once per restore: "restored" is no promise that the next job has the rules the backup
// was taken from, since the target folder keeps its own rows of those tables.
void TellWhatARestoreLeavesAsItWas()
{
    std::cerr << "tarmex: a backup holds " << s_pszTablesNoBackupHolds << ": the rows of those tables in the rules folder "
              << ShownRulesFolder() << " stay as they are (to have those of the rules folder the backup "
              << "was taken from, copy that folder)" << std::endl;
}

// A rules file of several names (a snapshot made by `cp -al` gives every file a second name) is written in place by
// the restore, as by every change of the rules: the other names, the snapshot's copy of the rules included, show
// the restored rules too. Said before the user is asked how to restore, with the way that keeps the snapshot.
void TellRulesOfSeveralNames(const std::vector<CString>& vctDatabases)
{
    for (const CString& strDatabase : vctDatabases) {
        const std::filesystem::path file = DbiGetDatabasePath(strDatabase);
        struct stat status = {};
        if (CFolderCall::StatHeld(file, status) != 0 || !CHeldFolder::HasSeveralNames(status))
            continue;
        std::filesystem::path copy = file;
        copy += ".new";
        std::cerr << "tarmex: note: the rules file " << ShownFile(file) << " is one file of " << status.st_nlink
                  << " names (a hard link, as a snapshot made by `cp -al` gives every file): the restore writes into it in "
                     "place, so its other names, a snapshot's copy of the rules too, show the restored rules as well; to keep "
                     "the old rules under them, cancel and give this name a copy of its own first, while no run uses the "
                     "rules: cp -p "
                  << PathArgument(file) << ' ' << PathArgument(copy) << " && mv " << PathArgument(copy) << ' ' << PathArgument(file)
                  << std::endl;
    }
}

// What an interrupt leaves of a restore: nothing before its commit; from its commit until the host master
// data file holds its fabrication data it is held off, since a restore ended in between would leave the rules
// restored and the host data old until the next run.
const CJobInterrupts::SWords s_restoreInterrupts{
    " ended the restore before its commit: nothing of it was restored (the rules and the host master data are as they "
    "were; what it left is removed by the next run)\n",
    " held off: the restore is being committed; the run ends once the rules and the host master data hold it\n",
    " held off too: the restore is being committed; the run ends once the rules and the host master data hold it\n",
    " came after the restore stood: the rules and the host master data hold it, and the run ends as a restore that was made\n",
    " again: the restore stands and is kept; the run ends now\n",
    "the restore now stands in the rules and the host master data: the ",
    " held off came after it stood; it is kept, and the run ends as a restore that was made\n",
    // The commit was made, but the host master data file could not take its text (the error follows).
    "the restore stands in the rules only: the ",
    " held off came after their commit, which is kept; the host master data file keeps its old fabrication data "
    "until the next run that loads it puts the restored ones in from the restore's record (the error below says why)\n",
    " came after the restore's commit: the rules hold the restore; the host master data file keeps its old "
    "fabrication data until the next run that loads it puts the restored ones in from the restore's record; the run "
    "ends now\n",
};

// What an interrupt leaves of a backup: the file it replaces is whole until the new one takes its name.
const CJobInterrupts::SWords s_backupInterrupts{
    " ended the backup before its file stood: no backup file was written, and a file of that name is left as it was\n",
    " held off: the backup file is taking its name; the run ends once it stands\n",
    " held off too: the backup file is taking its name; the run ends once it stands\n",
    " came after the backup file stood: it is kept, and the run ends as a backup that was written\n",
    " again: the backup file stands and is kept; the run ends now\n",
    "the backup file now stands: the ",
    " held off came after it stood; it is kept, and the run ends as a backup that was written\n",
};

} // namespace

int RunBackupCommand(const CBackupOptions& options)
{
    if (!options.bList)
        CJobInterrupts::Install(&s_backupInterrupts);
    try {
        SetUp(options);
        if (!options.bList)
            CTarmexRulesChangeLock::TidyEndedChanges();
        CTarmexBackup backup;
        const std::vector<CString> vctChoices = backup.GetAllDataTypes();
        if (options.bList) {
            for (const CString& strChoice : vctChoices)
                std::cout << Shown(strChoice) << '\n';
            return eExitSuccess;
        }
        if (!options.pathFile)
            throw CEavException(L"tarmex backup needs the backup file to write (or --list)");
        RefuseNameNotUtf8(*options.pathFile, L"backup file");
        // The fabrication data are choices only where the host master data are loaded: a choice of theirs
        // without them is refused as what it is, not as no choice at all.
        std::vector<CString> vctTyped;
        for (const std::string& strSelect : options.vctSelect)
            vctTyped.push_back(CString::FromUtf8(strSelect));
        LacksFabricationData(vctTyped, true);
        std::vector<CString> vctSelection = CheckedSelection(options, vctChoices, s_backupForm);
        const bool bChosen = !vctSelection.empty();
        if (vctSelection.empty())
            vctSelection.push_back(L"$COMPLETE$");
        const bool bWithoutFabricationData = LacksFabricationData(vctSelection, bChosen);

        // Written where the name leads (a link stays a link to the new backup), in the folder judged, whatever its
        // name leads to later.
        const std::filesystem::path path = HoldFileNamedForTheRun(WholePath(*options.pathFile), L"backup file", L"nothing was written",
                                                                   CHeldFolder::EWrite::eReplaced);
        struct stat standing = {};
        if (CFolderCall::LStatHeld(path, standing) == 0) {
            const CString strQuestion = CEavException::FormatText(L"The file %s exists. Replace it?", ShownPath(path).GetString());
            if (GetUserInterface().Ask(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                std::cerr << "tarmex: the backup was not written; " << ShownFile(path) << " is left as it was" << std::endl;
                return eExitCancelled;
            }
        }
        backup.SetExportFilter(vctSelection);
        backup.DoExport(CStringFromPath(path));
        if (bWithoutFabricationData) {
            std::cerr << "tarmex: the fabrication data are not in this backup: they come from the host master data "
                         "file, which --host-data names"
                      << std::endl;
        }
        TellWhatABackupLeavesOut();
        // One file a line, whole, as the job lists its files.
        std::cout << EscapeControlText(path.string()) << std::endl;
        return eExitSuccess;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the backup was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}

int RunRestoreCommand(const CBackupOptions& options)
{
    if (!options.bList)
        CJobInterrupts::Install(&s_restoreInterrupts);
    try {
        SetUp(options);
        if (!options.pathFile)
            throw CEavException(L"tarmex restore needs the backup file to read");
        RefuseNameNotUtf8(*options.pathFile, L"backup file");
        const std::filesystem::path path = WholePath(*options.pathFile);
        // Read from the folder judged: a link on the way of a user who may not write what it leads to is not
        // followed.
        HoldFolderOfFileForTheRun(path, L"backup file", L"nothing was restored");
        // From the analysis, which decides from the rules how to take the file's table numbers, to the
        // commit: a table-number update waits for the restore or the restore for it. A list writes nothing.
        std::optional<CTarmexRulesChangeLock> changeLock;
        if (!options.bList)
            changeLock.emplace(L"a restore");
        CTarmexBackup backup;
        backup.AnalyseImportFile(CStringFromPath(path));
        const std::vector<CString> vctRecognized = backup.GetRecognizedDataTypes();
        const std::vector<CString>& vctFaults = CTarmexBackup::GetImportFaults();
        if (options.bList) {
            for (const CString& strEntry : vctRecognized)
                std::cout << Shown(strEntry) << '\n';
            // How the table numbers are taken is no entry: stdout lists only what a --select gives back.
            std::cout.flush();
            std::cerr << (CTarmexPortingOption::GetObjectW().GetPortingMode() == 1
                              ? "tarmex: Table numbers 50 to 99 of macros below 5000 are ported to 750 to 799.\n"
                              : "tarmex: Table numbers are taken as they are.\n");
            // The faults are no entries: stdout lists only what the file holds, so that a script reading it
            // never takes a fault for an entry to select.
            if (!vctFaults.empty()) {
                std::cout.flush();
                std::cerr << "tarmex: error: " << ShownFile(path) << " has faults; a restore of it is refused" << '\n';
                for (const CString& strFault : vctFaults)
                    std::cerr << "  " << Shown(strFault) << '\n';
                std::cerr.flush();
            }
            return vctFaults.empty() ? eExitSuccess : eExitError;
        }
        if (!vctFaults.empty()) {
            std::cerr << "tarmex: error: " << ShownFile(path) << " is not restored: the file has faults, nothing was written" << '\n';
            for (const CString& strFault : vctFaults)
                std::cerr << "  " << Shown(strFault) << '\n';
            return eExitError;
        }
        std::vector<CString> vctSelection = CheckedSelection(options, vctRecognized, s_restoreForm, IsSameFabricationEntry);
        const bool bFull = vctSelection.empty();
        if (bFull)
            vctSelection = vctRecognized;
        // A choice the restore must refuse is refused before the user is asked how to restore it: records of
        // fabrication data (an entry of a project type) without host master data to put them into.
        const CString strFabricationData = CTarmexMDFBackup().GetBackupDescription();
        if (CPbzMDFFabricationData::GetSourceFile().empty() &&
            std::any_of(vctSelection.begin(), vctSelection.end(), [&](const CString& strEntry) {
                return SelectionGroupOf(strEntry) == strFabricationData && strEntry.Find(L':') >= 0;
            }))
            CPbzMDFBackupHelper::RefuseWithoutSource();
        // Their records are written into the file the host data name led to: one of several names is refused before
        // anything is written, as a new file in its place would leave the other names with the old data.
        if (!CPbzMDFFabricationData::GetSourceFile().empty() &&
            std::any_of(vctSelection.begin(), vctSelection.end(),
                        [&](const CString& strEntry) { return SelectionGroupOf(strEntry) == strFabricationData; }))
            HoldFileNamedForTheRun(CPbzMDFFabricationData::GetSourceFile(), L"host master data file", L"nothing was restored",
                                   CHeldFolder::EWrite::eReplaced);
        // The rules files the restore writes are opened before the user is asked how: one that is refused (a
        // link at its name whose maker may not write what it leads to, a file that is no database) refuses the
        // restore before any question.
        for (const CString& strDatabase : CTarmexBackup::GetRestoredDatabases())
            DbiCheckDatabase(strDatabase);
        TellRulesOfSeveralNames(CTarmexBackup::GetRestoredDatabases());
        bool bOverwrite = false;
        switch (GetUserInterface().Ask(L"Overwrite rows that already exist?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: bOverwrite = true; break;
        case IDNO: bOverwrite = false; break;
        default:
            std::cerr << "tarmex: the restore was cancelled; nothing was written" << std::endl;
            return eExitCancelled;
        }
        if (vctSelection.empty()) {
            std::cout << ShownFile(path) << " holds no data to restore" << std::endl;
            return eExitSuccess;
        }
        if (!backup.DoImport(vctSelection, bOverwrite)) {
            std::cerr << "tarmex: error: nothing was restored: another user is importing the same data" << std::endl;
            return eExitError;
        }
        std::vector<CString> vctTold;
        for (const CTarmexBackup::SEntryOutcome& entry : CTarmexBackup::GetOutcomes()) {
            std::cout << EscapeControlTextKeepingBackslashes(entry.outcome.Describe(entry.strEntry.ToUtf8(), entry.bRecords ? "records" : "rows"))
                      << '\n';
            vctTold.push_back(entry.strEntry);
        }
        // A full restore is counted against the file: an entry it passed over would otherwise go unseen.
        std::vector<CString> vctPassedOver;
        for (const CString& strEntry : vctSelection) {
            if (!Contains(vctTold, strEntry))
                vctPassedOver.push_back(strEntry);
        }
        if (bFull)
            std::cout << ShownFile(path) << " holds " << vctRecognized.size() << (vctRecognized.size() == 1 ? " entry" : " entries")
                      << "; " << vctRecognized.size() - vctPassedOver.size() << " restored" << '\n';
        if (const std::filesystem::path rewritten = CPbzMDFBackupHelper::GetObjectW().TakeRewrittenFile(); !rewritten.empty())
            std::cout << "rewritten: " << ShownFile(rewritten) << " (the host master data file, with the restored fabrication data)" << '\n';
        if (!vctPassedOver.empty()) {
            std::cout.flush();
            std::cerr << "tarmex: error: the restore told nothing of " << vctPassedOver.size() << " chosen "
                      << (vctPassedOver.size() == 1 ? "entry" : "entries") << " of " << ShownFile(path) << ":" << '\n';
            for (const CString& strEntry : vctPassedOver)
                std::cerr << "  " << Shown(strEntry) << '\n';
            std::cerr.flush();
            return eExitError;
        }
        std::cout.flush();
        TellWhatARestoreLeavesAsItWas();
        return eExitSuccess;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the restore was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    } catch (const std::bad_alloc&) {
        // A file within its bound may still be more than the machine has free now: named, never a bare
        // bad_alloc. The restore commits as one, so nothing of it was written.
        std::cerr << "tarmex: error: " << (options.pathFile ? ShownFile(*options.pathFile) : std::string())
                  << ": reading the backup needs more memory than the machine has free; nothing was restored" << std::endl;
        return eExitError;
    }
}

void CBackupCommandLine::AddTo(CLI::App& app)
{
    auto addCommon = [](CLI::App* pCommand, CBackupOptions& options) {
        pCommand->add_option("--select", options.vctSelect, "Choose what to take (repeatable; default: everything)");
        pCommand->add_flag("--list", options.bList, "List the choices and stop");
        pCommand->add_option("--host-data", options.host.pathHostData, "Host master data file (the importing user)")
            ->check(CLI::Validator(CheckExistingFile, "FILE"));
        pCommand->add_option("--rules", options.host.pathRules, "Folder of the rules databases (default: your own rules folder)")
            ->check(CLI::Validator(CheckExistingFolder, "DIR"));
        pCommand->add_option("--settings", options.host.pathSettings, "Settings file (JSON)");
        pCommand->add_option("--answer", options.host.strAnswer, "Answer to questions when nobody can type one")
            ->check(CLI::IsMember({"yes", "no", "cancel"}));
    };
    m_pBackup = app.add_subcommand("backup", "Write the user's rule data into a backup file");
    m_pBackup->add_option("FILE", m_backup.pathFile, "The backup file to write");
    addCommon(m_pBackup, m_backup);
    m_pRestore = app.add_subcommand("restore", "Read a backup file back into the user's rule data");
    m_pRestore->add_option("FILE", m_restore.pathFile, "The backup file to read")->required();
    addCommon(m_pRestore, m_restore);
}

bool CBackupCommandLine::IsListing() const
{
    return (m_pBackup->parsed() && m_backup.bList) || (m_pRestore->parsed() && m_restore.bList);
}

const CJobInterrupts::SWords* CBackupCommandLine::InterruptWords() const
{
    if (!IsParsed() || IsListing())
        return nullptr;
    return m_pBackup->parsed() ? &s_backupInterrupts : &s_restoreInterrupts;
}

bool CBackupCommandLine::IsParsed() const
{
    return (m_pBackup && m_pBackup->parsed()) || (m_pRestore && m_pRestore->parsed());
}

int CBackupCommandLine::Run() const
{
    if (m_pBackup && m_pBackup->parsed())
        return RunBackupCommand(m_backup);
    return RunRestoreCommand(m_restore);
}
