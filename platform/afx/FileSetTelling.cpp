#include "afx/FileSetParts.h"
#include "afx/UserNames.h"

#include "afx/String.h"
#include "afx/ToldOnce.h"

#include <cctype>
#include <cstring>
#include <unistd.h>

// What the clean-up of killed runs tells the user, and how it shows names: a set taken back, kept or left,
// each told once per run, on stderr.

namespace FileSetParts
{

namespace fs = std::filesystem;

// Tells the user, once per run, of a file the clean-up leaves where it is although its name is one this
// program makes for a while: it may be a plant, or a set that cannot be sorted out now, and it is up to the
// user to look.
void TellLeftAlone(const fs::path& path, const char* pszWhy)
{
    // Its name is anybody's choice: shown with its controls escaped.
    TellOncePerProcess(path.string() + "\tleft", EscapeControlText(path.string()) + " is left alone: " + pszWhy);
}

void TellRunUnknown(const fs::path& path, const CRunMark::SVerdict& verdict, ELeftKind eKind)
{
    std::string strTeller = verdict.strTeller;
    if (!strTeller.empty())
        strTeller[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(strTeller[0])));
    std::string strWhat;
    switch (eKind) {
    case ELeftKind::eFile:
        strWhat = strTeller + " removes it once that run has ended; or remove it yourself once no run " + verdict.strWriters +
                  " writes into this folder";
        break;
    case ELeftKind::eJournal:
        strWhat = strTeller + " takes its set back once that run has ended; or, once no run " + verdict.strWriters +
                  " writes into this folder, settle it by hand: the names it lists are that run's, its new files under temporary "
                  "names and the old files it replaced; keep under each name the file you want, then remove the journal and those names";
        break;
    case ELeftKind::eRunFolder:
        strWhat = strTeller + " removes it once that run has ended; or remove it and its .run file yourself once no run " +
                  verdict.strWriters + " makes your rules folder";
        break;
    }
    TellLeftAlone(path, (verdict.strWhy + ". " + strWhat).c_str());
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

std::string FirstJournalUnlookableText(const fs::path& folder) { return "the journal of its set in " + Shown(folder) + " cannot be looked at now"; }

std::string FirstJournalUntrustedText(const fs::path& folder, const char* pszWhy)
{
    return "the journal of its set in " + Shown(folder) + " is not taken: " + (pszWhy ? pszWhy : "it is no file this run may trust");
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

const char* UnknownSpaceJournalText()
{
    return "the process-number space of the run that wrote it cannot be known (/proc is not mounted where it ran, or here), so it cannot "
           "be told whether that run has ended, and no run takes its set back. Once no run writes into this folder, the names it lists are "
           "that run's: its new files under temporary names, and the old files it replaced; keep under each name the file you want, then "
           "remove the journal and those names";
}

std::string TakenBackText(const std::vector<std::pair<ETakenBack, fs::path>>& vctDone, const std::vector<fs::path>& vctUnfinished,
                          const std::vector<fs::path>& vctNumbered, const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctClauses;
    for (const auto& [eDone, target] : vctDone) {
        switch (eDone) {
        case ETakenBack::eOldAgain: vctClauses.push_back(Shown(target) + " has its old file again"); break;
        case ETakenBack::eRemovedFree: vctClauses.push_back(Shown(target) + " was removed (the name was free before that run)"); break;
        case ETakenBack::eKeepsWrittenSince: vctClauses.push_back(Shown(target) + " keeps the file written there since"); break;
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
    if (!vctNumbered.empty())
        strDone += (strDone.empty() ? "" : "; ") + shown(vctNumbered) +
                   (vctNumbered.size() > 1 ? " were removed, and their number stays unused" : " was removed, and its number stays unused");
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

std::string UnfinishedText(const fs::path& folder, const std::vector<std::string>& vctTargets, const std::vector<std::string>& vctNumbered)
{
    std::string strText = "unfinished files of runs that ended were removed from " + Shown(folder) + ", for " + JoinClauses(vctTargets) +
                          "; none of them had taken its name";
    if (!vctNumbered.empty())
        strText += vctNumbered.size() > 1 ? ", and the numbers of " + JoinClauses(vctNumbered) + " stay unused: the next job takes the next number"
                                          : ", and the number of " + vctNumbered.front() + " stays unused: the next job takes the next number";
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
            if (!path.empty() && LookAt(path) == EEntry::eOurs)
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
