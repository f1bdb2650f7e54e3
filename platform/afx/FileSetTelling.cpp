#include "afx/FileSetParts.h"

#include "afx/String.h"
#include "afx/ToldOnce.h"

#include <cctype>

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
