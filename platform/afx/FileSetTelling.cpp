#include "afx/FileSetParts.h"
#include "afx/FileWriters.h"
#include "afx/ThisMachine.h"
#include "afx/UserNames.h"

#include "afx/String.h"
#include "afx/ToldOnce.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

// What the clean-up of killed runs tells the user, and how it shows names: a set taken back, kept or left,
// each told once per run, on stderr.

namespace FileSetParts
{

namespace fs = std::filesystem;

namespace {

// How many names of one reason get their own lines, how many lines one clean-up tells in full, and how many
// names a line that counts names.
constexpr size_t s_nLinesPerReason = 3;
constexpr size_t s_nLinesInFull = 24;
constexpr size_t s_nNamesShown = 3;

// The names of one reason past its lines, counted.
struct SCounted
{
    std::string strReason;
    ETold eTold = ETold::eLeftAlone;
    std::string strFirstTold; // the name whose line told the reason
    size_t nTold = 0;
    size_t nMore = 0;
    std::vector<std::string> vctNames; // the first few counted, shown
};

// What the scope of a clean-up has told; the keys told or counted, for the whole process, as TellOncePerProcess
// keeps them. Kept for the whole process, never destroyed: a file may be met while the program's objects end.
struct SBounds
{
    bool bActive = false;
    fs::path folder;
    size_t nToldInFull = 0;
    std::vector<SCounted> vctReasons;
    std::map<std::string, size_t> mapReasons; // reason -> its place in vctReasons
    std::set<std::string> setKeys;
};
SBounds& Bounds()
{
    static SBounds& s_bounds = *new SBounds;
    return s_bounds;
}

// The reason of the lines past the whole bound, whatever their own.
const char* s_pszOtherReasons = "\tother";

// A count as a sentence shows it: "1,234".
std::string CountText(size_t nCount)
{
    std::string strCount = std::to_string(nCount);
    for (size_t n = strCount.size(); n > 3; n -= 3)
        strCount.insert(n - 3, ",");
    return strCount;
}

// The first few of names (shown) and how many more there are: "a, b, c and 17 more".
std::string FirstFewOf(const std::vector<std::string>& vctShown, size_t nAll)
{
    std::vector<std::string> vctClauses(vctShown.begin(), vctShown.begin() + static_cast<long>(std::min(vctShown.size(), s_nNamesShown)));
    if (nAll > vctClauses.size())
        vctClauses.push_back(CountText(nAll - vctClauses.size()) + " more");
    return JoinClauses(vctClauses);
}

} // namespace

SToldInBounds::SToldInBounds(const fs::path& folder)
{
    SBounds& bounds = Bounds();
    bounds.bActive = true;
    bounds.folder = folder;
    bounds.nToldInFull = 0;
    bounds.vctReasons.clear();
    bounds.mapReasons.clear();
}

SToldInBounds::~SToldInBounds()
{
    SBounds& bounds = Bounds();
    bounds.bActive = false;
    try {
        for (const SCounted& counted : bounds.vctReasons) {
            if (counted.nMore == 0)
                continue;
            const std::string strMore = CountText(counted.nMore) + " more " + (counted.nMore > 1 ? "names" : "name") + " in " + Shown(bounds.folder);
            const std::string strNames = FirstFewOf(counted.vctNames, counted.nMore);
            std::string strLine;
            if (counted.strReason == s_pszOtherReasons)
                strLine = strMore + (counted.nMore > 1 ? " are" : " is") + " left alone or settled for reasons not told one by one here (" +
                          strNames + "); a later run tells them once fewer are left";
            else if (counted.eTold == ETold::eLeftAlone)
                strLine = strMore + (counted.nMore > 1 ? " are" : " is") + " left alone for the reason told of " + counted.strFirstTold + ": " + strNames;
            else
                strLine = CountText(counted.nMore) + " more " + (counted.nMore > 1 ? "sets" : "set") + " of runs that ended in " +
                          Shown(bounds.folder) + (counted.eTold == ETold::eTakenBack ? " were taken back" : " were kept whole") +
                          " as told of " + counted.strFirstTold + ", by their journals " + strNames;
            TellOncePerProcess(bounds.folder.string() + "\tcounted\t" + counted.strReason, strLine);
        }
    } catch (...) {
        // Out of memory for the words: what was counted is not told, nothing else is lost.
    }
    bounds.vctReasons.clear();
    bounds.mapReasons.clear();
}

void TellBounded(const std::string& strKey, const std::string& strLine, const fs::path& name, const std::string& strReason, ETold eTold)
{
    SBounds& bounds = Bounds();
    if (!bounds.bActive) {
        TellOncePerProcess(strKey, strLine);
        return;
    }
    if (!bounds.setKeys.insert(strKey).second)
        return;
    const bool bPastAll = bounds.nToldInFull >= s_nLinesInFull;
    const std::string& strGroup = bPastAll && bounds.mapReasons.count(strReason) == 0 ? std::string(s_pszOtherReasons) : strReason;
    auto [it, bNew] = bounds.mapReasons.try_emplace(strGroup, bounds.vctReasons.size());
    if (bNew)
        bounds.vctReasons.push_back({strGroup, eTold, Shown(name), 0, 0, {}});
    SCounted& counted = bounds.vctReasons[it->second];
    if (counted.nTold < s_nLinesPerReason && !bPastAll && strGroup != s_pszOtherReasons) {
        if (TellOncePerProcess(strKey, strLine)) {
            ++counted.nTold;
            ++bounds.nToldInFull;
        }
        return;
    }
    ++counted.nMore;
    if (counted.vctNames.size() < s_nNamesShown)
        counted.vctNames.push_back(Shown(name));
}

// Tells the user, once per run, of a file the clean-up leaves where it is although its name is one this
// program makes for a while: it may be a plant, or a set that cannot be sorted out now, and it is up to the
// user to look.
void TellLeftAlone(const fs::path& path, const char* pszWhy, const std::string& strReason)
{
    // Its name is anybody's choice: shown with its controls escaped.
    TellBounded(path.string() + "\tleft", EscapeControlText(path.string()) + " is left alone: " + pszWhy, path,
                strReason.empty() ? std::string(pszWhy) : strReason, ETold::eLeftAlone);
}

// How long ago a file was last written, by this machine's clock: for the user only, never to judge a run.
static std::string AgeText(const struct timespec& written)
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long nSeconds = static_cast<long long>(now.tv_sec) - static_cast<long long>(written.tv_sec);
    const long long nSpan = nSeconds < 0 ? -nSeconds : nSeconds;
    const std::string strSpan = nSpan < 120            ? std::to_string(nSpan) + " seconds"
                                : nSpan < 120 * 60     ? std::to_string(nSpan / 60) + " minutes"
                                : nSpan < 48 * 60 * 60 ? std::to_string(nSpan / 3600) + " hours"
                                                       : std::to_string(nSpan / 86400) + " days";
    return nSeconds < 0 ? "with a time " + strSpan + " ahead of this machine's clock" : strSpan + " ago";
}

// The words of a run whose end cannot be told: whose the file is (strWho), why its process cannot be looked
// at (strNotSeen), where its end can be told (strTeller; empty where no run can) and whose runs may still
// write it (strWriters), as "of the machine werk2".
struct SRunUnknownWords
{
    std::string strWho;
    std::string strNotSeen;
    std::string strTeller;
    std::string strWriters;
    std::string strLockPath; // how a path whose locks do not meet this one's may come about, for a free lock
};

static SRunUnknownWords RunUnknownWords(const CRunMark::SRun& run, CRunMark::EProcess eProcess)
{
    using EProcess = CRunMark::EProcess;
    const std::string strProcess = "process " + std::to_string(run.lPid);
    const std::string strMachine = EscapeControlText(run.strMachine);
    SRunUnknownWords words{strProcess + " of this machine", "", "a later run of this machine", "of this machine", ""};
    switch (eProcess) {
    case EProcess::eAnotherMachine:
        if (run.strMachine == CThisMachine::HostName()) {
            words.strWho = strProcess + " of another machine of this host name, " + strMachine + " (its machine id begins " + run.strMachineId + ")";
            words.strTeller = "a run on that machine in this folder";
            words.strWriters = "of that machine";
        } else {
            words.strWho = strProcess + " of the machine " + strMachine;
            words.strTeller = "a run on the machine " + strMachine + " in this folder";
            words.strWriters = "of the machine " + strMachine;
        }
        words.strNotSeen = "a process of another machine cannot be looked at from here";
        words.strLockPath = " (a share mounted without them)";
        break;
    case EProcess::eNoMachineId:
        words.strWho = strProcess + " of a machine named " + strMachine + ", by a mark that names no machine id (an earlier version's, or a "
                                                                          "run's on a machine without /etc/machine-id)";
        words.strNotSeen = "which machine ran it cannot be told, and a host name is given to other machines too";
        words.strTeller.clear();
        words.strWriters = "of a machine named " + strMachine;
        words.strLockPath = " (a share mounted without them)";
        break;
    case EProcess::eNoMachineIdHere:
        words.strWho = strProcess + " of a machine named " + strMachine;
        words.strNotSeen = "this machine has no machine id (/etc/machine-id is missing or empty), so no run can be told to be one of its own";
        words.strTeller = "a run of this machine once it has a machine id (systemd-machine-id-setup)";
        words.strWriters = "of a machine named " + strMachine;
        words.strLockPath = " (a share mounted without them)";
        break;
    case EProcess::eUnseenSpace:
        words.strWho = strProcess + " of another process-number space of this machine (a container's, space " + std::to_string(run.nSpace) + ")";
        words.strNotSeen = "that space cannot be seen from here, only from the machine's first space";
        words.strTeller = "a run on this machine outside its containers";
        words.strWriters = "of that container";
        words.strLockPath = " (a mount of its own in that container)";
        break;
    case EProcess::eUnknownSpace:
        words.strNotSeen = "the process-number space of its run or of this one cannot be known (/proc is not mounted there)";
        words.strTeller = "a run of this machine where /proc is mounted";
        break;
    case EProcess::eStartsUncounted:
        words.strNotSeen = "the starts of processes cannot be counted here: this run's time namespace's offsets cannot be read";
        words.strTeller = "a run of this machine outside that time namespace";
        break;
    case EProcess::eHidden:
        words.strNotSeen = "a process of that number runs, which this user may not look at";
        words.strTeller = "a run of the administrator or of that process's user";
        break;
    case EProcess::eAlive:
    case EProcess::eGone: break;
    }
    return words;
}

void TellRunUnknown(const fs::path& path, const CRunMark::SVerdict& verdict, ELeftKind eKind)
{
    const SRunUnknownWords words = RunUnknownWords(verdict.run, verdict.eProcess);
    std::string strLock;
    switch (verdict.eLock) {
    case CRunMark::ELock::eNotKept: strLock = "the file system of its folder keeps no locks"; break;
    case CRunMark::ELock::eNoneToRead: strLock = "it cannot be opened for a look at its lock"; break;
    case CRunMark::ELock::eNoLockFile: strLock = "no file beside it holds its run's lock (an earlier version made it)"; break;
    default:
        strLock = "its lock is free here, which it is once that run ended, and also while it runs where it took the lock through another "
                  "path to this folder whose locks do not meet this one's" + words.strLockPath;
        break;
    }
    const std::string strWhy = "it was made by " + words.strWho + ", last written " + AgeText(verdict.written) +
                                ", and whether that run has ended cannot be told here: " + strLock + ", and " + words.strNotSeen;
    std::string strTeller = words.strTeller;
    if (!strTeller.empty())
        strTeller[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(strTeller[0])));
    std::string strWhat;
    switch (eKind) {
    case ELeftKind::eFile:
        strWhat = (strTeller.empty() ? "Remove it yourself" : strTeller + " removes it once that run has ended; or remove it yourself") +
                  " once no run " + words.strWriters + " writes into this folder";
        break;
    case ELeftKind::eJournal:
        strWhat = (strTeller.empty() ? "Once no run " : strTeller + " takes its set back once that run has ended; or, once no run ") +
                  words.strWriters +
                  " writes into this folder, settle it by hand: the names it lists are that run's, its new files under temporary "
                  "names and the old files it replaced; keep under each name the file you want, then remove the journal and those names";
        break;
    case ELeftKind::eRunFolder:
        strWhat = (strTeller.empty() ? "Remove it and its .run file yourself" : strTeller + " removes it once that run has ended; or remove it and its .run file yourself") +
                  " once no run " + words.strWriters + " makes your rules folder";
        break;
    }
    // Runs of one machine or space whose end cannot be told for the same signs are one reason, whatever their
    // process and age.
    const std::string strReason = "\trun\t" + std::to_string(static_cast<int>(eKind)) + "\t" + std::to_string(static_cast<int>(verdict.eProcess)) +
                                  "\t" + std::to_string(static_cast<int>(verdict.eLock)) + "\t" + verdict.run.strMachine + "\t" +
                                  verdict.run.strMachineId + "\t" + std::to_string(verdict.run.nSpace);
    TellLeftAlone(path, (strWhy + ". " + strWhat).c_str(), strReason);
}

// A path as a message shows it: its bytes are the user's or the share's, its controls escaped.
std::string Shown(const fs::path& path) { return EscapeControlText(path.string()); }

// Clauses as a sentence reads them: "a, b and c".
std::string JoinClauses(const std::vector<std::string>& vctClauses)
{
    std::string strText;
    for (size_t i = 0; i < vctClauses.size(); ++i)
        strText += (i == 0 ? "" : i + 1 == vctClauses.size() ? " and " : ", ") + vctClauses[i];
    return strText;
}

const char* NameUnlookableText() { return "a name of its set cannot be looked at now; it and its run's files stay for a later run"; }

std::string NameUnlookableText(const fs::path& name)
{
    return Shown(name) + ", a name of its set, cannot be looked at now; it and its run's files stay for a later run";
}

const char* FileUnreadableText() { return "a file it names cannot be read whole now, so it cannot be told whether that file is its run's"; }

const char* RunsBytesUnderAnotherTimeText()
{
    return "a file it names holds its run's bytes under another time, and so do the other names of its run (a folder copied without its "
           "times?), so it cannot be told whether that file is its run's";
}

const char* WholeSecondsText()
{
    return "its file system keeps whole seconds, so a file of the same bytes that another run wrote within the same second cannot be "
           "told from its run's";
}

std::string WrittenSinceText(const fs::path& runs, const fs::path& since)
{
    return Shown(runs) + " holds its run's file, but " + Shown(since) +
           " holds a file written since, so its set cannot be taken back as one; every old file of the set is kept";
}

std::string PartnerHoldsNothingText(const fs::path& folder)
{
    return "its folder " + Shown(folder) + " holds neither the journal of its set nor an old file its run kept there (a copy of that folder "
           "put back in its place?), so the set cannot be taken back as one; every old file of the set is kept";
}

std::string MissingInUnknownFolderText(const fs::path& name, const fs::path& folder)
{
    return Shown(name) + " is missing, and its folder " + Shown(folder) +
           " is not known to be the one its run wrote into beyond its number (it may have been removed and made again there), so it cannot "
           "be told whether that file was taken away since; the set is not taken for whole and every old file it kept stays";
}

std::string NoOneRunsPairText(const std::vector<fs::path>& vctRuns, const std::vector<SOtherFile>& vctOthers)
{
    std::vector<std::string> vctRunsShown;
    for (const fs::path& name : vctRuns)
        vctRunsShown.push_back(Shown(name));
    // Whose another file is: any writer of the folder may have put it there, this user or a colleague.
    std::vector<std::string> vctClauses;
    for (const SOtherFile& other : vctOthers) {
        if (!other.strForeign.empty())
            vctClauses.push_back(Shown(other.name) + " (" + other.strForeign + ") is no file its run wrote");
        else if (IsSameKnownUser(other.uidOwner, ::geteuid()))
            vctClauses.push_back(Shown(other.name) + " holds another file of this user (a copy of its folder from before that run put back in its "
                                                     "place?)");
        else
            vctClauses.push_back(Shown(other.name) + " holds another file, of " + UserText(other.uidOwner) +
                                 ", who may write its folder (a copy of its folder from before that run put back in its place, or a file "
                                 "that user's run wrote?)");
    }
    return "its set is no one run's pair: " + JoinClauses(vctRunsShown) + (vctRunsShown.size() > 1 ? " hold" : " holds") +
           " what its run wrote, but " + JoinClauses(vctClauses) + ", so the set is not taken for whole and every old file it kept stays";
}

const char* UntrustedText() { return "it is no file this run may trust"; }

std::string FirstJournalUnlookableText(const fs::path& folder) { return "the journal of its set in " + Shown(folder) + " cannot be looked at now"; }

std::string FirstJournalUntrustedText(const fs::path& folder, const char* pszWhy)
{
    return "the journal of its set in " + Shown(folder) + " is not taken: " + (pszWhy ? pszWhy : UntrustedText());
}

std::string AnotherFolderText(const fs::path& folder, const std::string& strVerdict)
{
    return "its folder " + Shown(folder) + " " + strVerdict +
           "; the set is left as it is, with its old files: should the run's folder come back there, a later run takes the set back, else "
           "settle it by hand";
}

std::string UnknownFolderText(const fs::path& folder, const std::string& strVerdict)
{
    return "its folder " + Shown(folder) + " " + strVerdict +
           ", and the set's journal and files are not in it. It cannot be told whether that folder is the one its run wrote into, so nothing "
           "of the set is taken back or removed; once you know, settle the set by hand";
}

const wchar_t* UnrecordedFolderWords() { return L"is named by a journal of an earlier version, which recorded nothing of the folder"; }

std::string FolderAwayText(const fs::path& folder, int iErr, bool bNoFolder)
{
    const std::string strState = bNoFolder                        ? "is no folder now"
                                 : CNameChange::IsNameMissing(iErr) ? "is missing"
                                                                    : "cannot be looked at (" + std::string(std::strerror(iErr)) + ")";
    return "its folder " + Shown(folder) + " " + strState + "; the set is left as it is, with its old files, until its folder is back";
}

std::string FolderNotLockedText(const fs::path& folder)
{
    return "its folder " + Shown(folder) + " could not be opened and locked for this clean-up; it and its run's files stay for a later run";
}

const char* NotASetText() { return "it is no file set this program can take back"; }

std::string JournalUnreadableText(int iErr)
{
    return "it cannot be read (" + std::string(std::strerror(iErr)) + "); it and its run's files stay for a later run";
}

const char* NotPutBackText() { return "not every name of its set could be put back now; it and its run's files stay for a later run"; }

std::string FolderUnwritableText(const fs::path& folder, const std::vector<std::string>& vctTargets, int iErr)
{
    std::vector<std::string> vctShown;
    for (const std::string& strTarget : vctTargets)
        vctShown.push_back(EscapeControlText(strTarget));
    std::string strText = Shown(folder) + " holds what runs that ended left there for " + FirstFewOf(vctShown, vctShown.size()) +
                          " (a set of files half renamed, or files under temporary names), and ";
    if (iErr == EROFS)
        return strText + "it lies on a file system mounted read-only, so none of it was put back or removed; the next run once it is mounted "
                         "for writing settles it";
    SWriteRights rights;
    return strText + "this user may not write that folder, so none of it was put back or removed; a user who may write " + Shown(folder) +
           (WriteRightsOf(folder, rights) ? " (" + WritersText(rights) + ")" : std::string()) +
           " settles it with the next run that writes into that folder or reads a file of it";
}

const char* UnknownSpaceJournalText()
{
    return "the process-number space of the run that wrote it cannot be known (/proc is not mounted where it ran, or here), so it cannot "
           "be told whether that run has ended, and no run takes its set back. Once no run writes into this folder, the names it lists are "
           "that run's: its new files under temporary names, and the old files it replaced; keep under each name the file you want, then "
           "remove the journal and those names";
}

namespace {

// The numbered names removed, grouped by the user whose job counted their number (the owner of its files),
// this user's first, each group in the order given.
std::vector<std::pair<uid_t, std::vector<std::string>>> NumberedByCounter(const std::vector<SNumberedName>& vctNumbered)
{
    std::vector<std::pair<uid_t, std::vector<std::string>>> vctGroups;
    for (const SNumberedName& numbered : vctNumbered) {
        auto it = std::find_if(vctGroups.begin(), vctGroups.end(), [&](const auto& group) { return group.first == numbered.uidOwner; });
        if (it == vctGroups.end())
            it = vctGroups.insert(vctGroups.end(), {numbered.uidOwner, {}});
        it->second.push_back(numbered.strShown);
    }
    std::stable_partition(vctGroups.begin(), vctGroups.end(), [](const auto& group) { return IsThisUsersCount(group.first); });
    return vctGroups;
}

} // namespace

bool IsThisUsersCount(uid_t uidOwner) { return IsSameKnownUser(uidOwner, ::geteuid()); }

std::string CounterText(uid_t uidOwner) { return "the settings of " + UserText(uidOwner) + ", whose next job takes the next number"; }

std::string TakenBackText(const std::vector<std::pair<ETakenBack, fs::path>>& vctDone, const std::vector<fs::path>& vctUnfinished,
                          const std::vector<SNumberedName>& vctNumbered, const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctClauses;
    for (const auto& [eDone, target] : vctDone) {
        switch (eDone) {
        case ETakenBack::eOldAgain: vctClauses.push_back(Shown(target) + " has its old file again"); break;
        case ETakenBack::eRemovedFree: vctClauses.push_back(Shown(target) + " was removed (the name was free before that run)"); break;
        case ETakenBack::eKeepsWrittenSince: vctClauses.push_back(Shown(target) + " keeps the file written there since"); break;
        case ETakenBack::eStaysRemoved:
            vctClauses.push_back(Shown(target) + " stays removed, as that run removed it: its old file was removed too, since it would "
                                                 "stand beside a file written since that it does not belong with");
            break;
        }
    }
    auto shown = [](const std::vector<fs::path>& vctPaths) {
        std::vector<std::string> vctShown;
        for (const fs::path& path : vctPaths)
            vctShown.push_back(Shown(path));
        return JoinClauses(vctShown);
    };
    std::string strDone = JoinClauses(vctClauses);
    // No name had changed: what was left of the set is named, so that nobody looks for those files.
    if (vctDone.empty() && vctNumbered.empty())
        strDone = "none of them had taken its name; " +
                  (vctUnfinished.empty() ? "nothing of them was left, for " + ListTargets(vctEntries)
                                         : "the unfinished " + std::string(vctUnfinished.size() > 1 ? "files" : "file") + " for " +
                                               shown(vctUnfinished) + (vctUnfinished.size() > 1 ? " were" : " was") + " removed");
    for (const auto& [uidOwner, vctNames] : NumberedByCounter(vctNumbered)) {
        const bool bPlural = vctNames.size() > 1;
        strDone += (strDone.empty() ? "" : "; ") + JoinClauses(vctNames) + (bPlural ? " were removed" : " was removed") +
                   (IsThisUsersCount(uidOwner) ? (bPlural ? ", and their number stays unused" : ", and its number stays unused")
                                               : std::string(bPlural ? "; their number was counted in " : "; its number was counted in ") +
                                                     CounterText(uidOwner));
    }
    return "the files of a run that ended before they were all in place were taken back: " + strDone;
}

std::string WholeByContentText(const std::vector<SJournalEntry>& vctEntries, const fs::path& journal, const fs::path& folder)
{
    return "the files of a run that ended are kept: every name of its set holds what that run wrote (" + ListTargets(vctEntries) +
           "), so the set is whole wherever its folders stand now; its journal " + Shown(journal) + " and the old files it kept in " +
           Shown(folder) + " are removed now";
}

std::string MarkedWholeText(const std::vector<SJournalEntry>& vctEntries)
{
    return "the files of a run that ended were marked whole by it and are kept: " + DescribeWholeTargets(vctEntries) +
           "; the journal it could not remove is removed now";
}

std::string UnfinishedText(const fs::path& folder, const std::vector<std::string>& vctTargets, const std::vector<SNumberedName>& vctNumbered)
{
    std::string strText = "unfinished files of runs that ended were removed from " + Shown(folder) + ", for " +
                          FirstFewOf(vctTargets, vctTargets.size()) + "; none of them had taken its name";
    for (const auto& [uidOwner, vctNames] : NumberedByCounter(vctNumbered)) {
        const bool bPlural = vctNames.size() > 1;
        strText += std::string(bPlural ? ", and the numbers of " : ", and the number of ") + FirstFewOf(vctNames, vctNames.size()) +
                   (IsThisUsersCount(uidOwner) ? (bPlural ? " stay unused: the next job takes the next number" : " stays unused: the next job takes the next number")
                                               : std::string(bPlural ? " were counted in " : " was counted in ") + CounterText(uidOwner));
    }
    return strText;
}

// The final names of a set: "a and b".
std::string ListTargets(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctTargets;
    for (const SJournalEntry& entry : vctEntries)
        vctTargets.push_back(Shown(entry.Target()));
    return JoinClauses(vctTargets);
}

// What stands of a set marked whole, name by name: "a stands as it is now, b was taken away since". A name is
// looked at now, never judged: a file taken away (a machine picked the job up) is not told as kept.
std::string DescribeWholeTargets(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctStand;
    std::vector<std::string> vctGone;
    std::vector<std::string> vctUnseen;
    for (const SJournalEntry& entry : vctEntries) {
        switch (LookAt(entry.Target())) {
        case EEntry::eMissing: vctGone.push_back(Shown(entry.Target())); break;
        case EEntry::eCannotTell: vctUnseen.push_back(Shown(entry.Target())); break;
        default: vctStand.push_back(Shown(entry.Target())); break;
        }
    }
    std::vector<std::string> vctClauses;
    if (!vctStand.empty())
        vctClauses.push_back(JoinClauses(vctStand) + (vctStand.size() > 1 ? " stand as they are now" : " stands as it is now"));
    if (!vctGone.empty())
        vctClauses.push_back(JoinClauses(vctGone) + (vctGone.size() > 1 ? " were taken away since" : " was taken away since"));
    if (!vctUnseen.empty())
        vctClauses.push_back(JoinClauses(vctUnseen) + " cannot be looked at now");
    return JoinClauses(vctClauses);
}

// What a user may do with a set that is left: which of the names there are its run's, and that they may go.
// Empty for a journal that was not read (it names nothing this program trusts).
std::string DescribeRunsFiles(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctNew;
    std::vector<std::string> vctOld;
    for (const SJournalEntry& entry : vctEntries) {
        for (const fs::path& path : {entry.Staged(), entry.Witness()}) {
            if (!path.empty() && !entry.IsRemoval() && LookAt(path) == EEntry::eOurs)
                vctNew.push_back(Shown(path));
        }
        if (!entry.Aside().empty() && LookAt(entry.Aside()) == EEntry::eOurs)
            vctOld.push_back(Shown(entry.Aside()) + " (the old file of " + Shown(entry.Target()) + ")");
    }
    if (vctNew.empty() && vctOld.empty())
        return std::string();
    // A line each: the set, its files and what to do, so that a set of long names stays readable.
    const std::string strNext = "\ntarmex:   ";
    std::string strText = strNext + "The run that wrote " + ListTargets(vctEntries) + " ended before they were all in place.";
    if (!vctNew.empty())
        strText += strNext + "Its new files (copies of what it put under those names) are also at " + JoinClauses(vctNew) + ".";
    if (!vctOld.empty())
        strText += strNext + "The files it replaced are kept at " + JoinClauses(vctOld) + ".";
    return strText + strNext + "To settle the set by hand, keep under each name the file you want (an old file renamed back to its name), "
                               "then remove the journal and these names.";
}

} // namespace FileSetParts
