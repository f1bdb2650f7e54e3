#pragma once

// What the journal of a file set (FileSetJournal.cpp: its form, how it is written and read), the clean-up of
// killed runs (FileSetDecision.cpp: how a set is decided; FileSetCleanUp.cpp: how it is taken back, and what
// of ended runs goes) and what the clean-up tells the user (FileSetTelling.cpp) share. Internal to the file
// layer: CFileSetJournal is the interface.

#include "afx/FolderIdentity.h"
#include "afx/NameChange.h"
#include "afx/RunMark.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

class CFolderLocks;
class CString;

namespace FileSetParts
{

// The end of a journal's name: "<temporary name of the first file of the set in its folder>.pair".
constexpr const char* s_pszJournalMark = ".pair";

// What a file holds and when it was written: its size, its modification time to the nanosecond and the digest
// of its bytes. Where the witness cannot tell (a copy of a folder, a file system without links), two names
// of equal identity hold the run's file or a copy of it, which serves the same.
struct SFileIdentity
{
    long long nModifiedSeconds = 0;
    long nModifiedNanoseconds = 0;
    unsigned long long nBytes = 0;
    unsigned long long nDigest = 0; // FNV-1a of the bytes
    bool operator==(const SFileIdentity&) const = default;
};

// The identity of an earlier version's journal entry, and the moment that journal was written.
struct SEarlierIdentity
{
    unsigned long long nInode = 0;
    struct timespec journalWritten = {};
};

// What a name holds, without following a link.
enum class EEntry
{
    eMissing,
    eOurs,       // a regular file of a user who may write its folder (see MayHaveWritten)
    eForeign,    // another user's file, or no regular file
    eCannotTell, // the look failed
};

// A file of a set as its journal names it.
struct SJournalEntry
{
    // 'n': a name that may not be replaced; 'f': a name that may be replaced, free when the set began;
    // 'r': a name whose file the set replaces; 'd': a name whose file the set removes (an earlier side file
    // no file of the set replaces): it waits aside (its staged name is that aside name) until the set is whole,
    // and a set taken back puts it back. 'd' has no new file: no witness, and its identity is the old file's.
    char chKind = 'n';
    bool IsRemoval() const { return chKind == 'd'; }
    std::filesystem::path folder;        // where its names lie
    std::optional<SFolderIdentity> folderIdentity; // the folder when the journal was written, as far as its version
                                                   // recorded it; none in the earliest versions
    bool bWitnessesLastInFirstFolder = false;      // its run removes the witnesses in the set's first folder after all
                                                   // others when it marks the set whole (this version's journals)
    std::optional<CNameChange::SKey> oldKey;    // 'r': the file the target held when the journal was written
    std::string strStaged;  // names in that folder
    std::string strTarget;
    std::string strAside;   // empty for 'n'
    std::string strWitness; // a second name of the new file; empty where the file system has no links
    SFileIdentity identity; // the new file, under its temporary name or its target
    std::optional<SEarlierIdentity> earlier; // instead, in a journal of an earlier version

    std::filesystem::path Staged() const { return folder / strStaged; }
    std::filesystem::path Target() const { return folder / strTarget; }
    std::filesystem::path Aside() const { return strAside.empty() ? std::filesystem::path() : folder / strAside; }
    std::filesystem::path Witness() const { return strWitness.empty() ? std::filesystem::path() : folder / strWitness; }
};

// The identity of the folder at path as the system gives it now (see FolderIdentityOf): 0, or the errno of the
// look; ENOTDIR where it is no folder.
int FolderIdentityAt(const std::filesystem::path& folder, SFolderIdentity& identity);

enum class EJournal
{
    eTakeBack, // read whole: the entries say what to take back
    eCut,      // cut while written, before any name changed (in another folder than the first, the first one never
               // written), or emptied by a run whose set stood: only the journal goes
    eWhole,    // the set is whole (its first journal is gone, or its run marked it whole): only the journal goes
    eLeave,    // not to be trusted, or its set cannot be told now: it and the files of its run stay
};

// The identity of the regular file at path, not followed when it is a link. With pExpected, the digest is
// read only when the size matches it (a file of another size is another file, whatever its time).
// False when it cannot be had.
bool IdentityOf(const std::filesystem::path& path, SFileIdentity& identity, const SFileIdentity* pExpected = nullptr);

// What a name holds, without following a link; ppszWhy gets why a name is eForeign, pStatus what it holds.
EEntry LookAt(const std::filesystem::path& path, const char** ppszWhy = nullptr, struct stat* pStatus = nullptr);
// Removes a name, in a held folder through the hold; what the removal answered is learned by looking where it
// matters.
void Unlink(const std::filesystem::path& path);
// Tells the user, once per process, of a file the clean-up leaves where it is (see FileSetTelling.cpp); strReason,
// where given, is what the lines of one reason share (else pszWhy), for the bounds below.
void TellLeftAlone(const std::filesystem::path& path, const char* pszWhy, const std::string& strReason = std::string());

// What a line of the clean-up tells, for the line that counts the lines past the bounds.
enum class ETold
{
    eLeftAlone, // a name left alone
    eTakenBack, // a set of a run that ended, taken back
    eKeptWhole, // a set of a run that ended, kept whole
};
// For the life of the scope, what the clean-up of folder tells stays within a few dozen lines however many
// names it meets: of each reason (strReason), the first few names get their lines; the others are counted, and
// as the scope ends one line of each reason tells how many more there were, with the first few of them.
// Lines told outside such a scope are told as they come. Not nested; host thread only.
struct SToldInBounds
{
    explicit SToldInBounds(const std::filesystem::path& folder);
    ~SToldInBounds();
    SToldInBounds(const SToldInBounds&) = delete;
    SToldInBounds& operator=(const SToldInBounds&) = delete;
};
// Tells strLine once per process (by strKey), within the bounds of the scope: name is what it is of, strReason
// what it shares with other lines of its kind eTold.
void TellBounded(const std::string& strKey, const std::string& strLine, const std::filesystem::path& name, const std::string& strReason,
                 ETold eTold);
// What a name left alone is, for what the user is told to do with it.
enum class ELeftKind
{
    eFile,      // a temporary name
    eJournal,   // a set's journal: its names are the run's
    eRunFolder, // a half-made folder of the user's own rules and its ".run" file
};
// TellLeftAlone for a name of a run whose end cannot be told (verdict: what RunOf answered), with its age and what
// to do.
void TellRunUnknown(const std::filesystem::path& path, const CRunMark::SVerdict& verdict, ELeftKind eKind);

// The journal a set keeps in folder; the folders of a set, the first file's first.
std::filesystem::path JournalIn(const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries);
std::vector<std::filesystem::path> FoldersOf(const std::vector<SJournalEntry>& vctEntries);

bool EndsWith(std::string_view strText, std::string_view strEnd);

// Reads the journal strName in folder, left by run (see FileSetJournal.cpp).
EJournal ReadJournal(const std::filesystem::path& folder, const std::string& strName, const CRunMark::SRun& run,
                     const std::function<bool(const CString&)>& fnOurs, std::vector<SJournalEntry>& vctEntries, std::string& strWhy);

// ---- How a set is decided (FileSetDecision.cpp) ----

// Whether a final name holds the file its set's run put there.
enum class EHolds
{
    eYes,
    eNotMoved,    // the run's file is still under its temporary name: the final name holds what it held
    eWrittenSince,// the run's file took the name, and something was written there since (into it or in its place)
    eUndecided,   // the names cannot tell: the set is left to the user
};
// Whether the final name of the entry (status: what it holds, a regular file of ours) holds the file the
// entry's run put there, and why not when that cannot be told (*ppszWhy).
EHolds HoldsRunFile(const SJournalEntry& entry, const struct stat& status, const char** ppszWhy);
// Why a set whose process ended cannot be taken back by what its names show, or empty when it can.
std::string FindUndecided(const std::vector<SJournalEntry>& vctEntries);
// Why a set cannot be taken back from folder as one because another of its folders holds nothing of its run,
// or empty when it can.
std::string PartnerFault(const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries);
// Whether the run of a set marked it whole (its journal could be neither removed nor emptied).
bool IsMarkedWhole(const std::vector<SJournalEntry>& vctEntries);
// Whether journal is the first journal of a set marked whole, as its own folder tells it.
bool IsFirstJournalMarkedWhole(const std::filesystem::path& journal, const std::vector<SJournalEntry>& vctEntries);
// The state of a set as its first journal (first, in another folder than the one cleaned) tells it: eCut where
// it was never written and no name of the set changed.
EJournal FirstJournalState(const std::filesystem::path& first, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                           const std::function<bool(const CString&)>& fnOurs, std::string& strWhy);
// Whether a set is whole by what its files hold, wherever its folders stand.
bool IsWholeByWhatItHolds(const std::filesystem::path& journal, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                          const std::function<bool(const CString&)>& fnOurs);
// Why a folder of a set cannot be looked into for it, before it is locked (FolderFault), or, for every folder
// of the set but folder, as the locks hold them (LockedFolderFault); empty when it can.
std::string FolderFault(const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                        const std::function<bool(const CString&)>& fnOurs);
std::string LockedFolderFault(const CFolderLocks& locks, const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries,
                              const CRunMark::SRun& run, const std::function<bool(const CString&)>& fnOurs);

// ---- What the clean-up tells (FileSetTelling.cpp) ----
// The decision above finds why a set is left, or what was done with it; these put it in the user's words. A why
// follows "<journal> is left alone: ".

// A name of the set cannot be looked at now (naming it, where name is given).
const char* NameUnlookableText();
std::string NameUnlookableText(const std::filesystem::path& name);
// A file the set names cannot be read whole now.
const char* FileUnreadableText();
// A final name holds its run's bytes under another time, as every other name of its run does.
const char* RunsBytesUnderAnotherTimeText();
// The file system keeps whole seconds: a same-bytes file written within the second cannot be told apart.
const char* WholeSecondsText();
// One final name (runs) holds its run's file, another (since) a file written since.
std::string WrittenSinceText(const std::filesystem::path& runs, const std::filesystem::path& since);
// Another folder of the set holds neither its journal nor anything of its run.
std::string PartnerHoldsNothingText(const std::filesystem::path& folder);
// A final name is missing in a folder not known to be the run's beyond its number.
std::string MissingInUnknownFolderText(const std::filesystem::path& name, const std::filesystem::path& folder);
// A name of a set whose first journal is gone that holds no file its run wrote: another regular file of a user
// who may write its folder (uidOwner), or, with strForeign, a file this program does not take (why).
struct SOtherFile
{
    std::filesystem::path name;
    uid_t uidOwner = 0;
    std::string strForeign;
};
// The names of such a set mix two runs: vctRuns hold what its run wrote, vctOthers do not.
std::string NoOneRunsPairText(const std::vector<std::filesystem::path>& vctRuns, const std::vector<SOtherFile>& vctOthers);
// A file the clean-up met is no file this run may trust, where nothing more precise was found.
const char* UntrustedText();
// The set's first journal, in folder, cannot be looked at now, or is no file this run may trust (pszWhy).
std::string FirstJournalUnlookableText(const std::filesystem::path& folder);
std::string FirstJournalUntrustedText(const std::filesystem::path& folder, const char* pszWhy);
// A folder of the set is another than its run wrote into, or cannot be told to be that one; strVerdict is the
// identity's words that follow "its folder <folder> ".
std::string AnotherFolderText(const std::filesystem::path& folder, const std::string& strVerdict);
std::string UnknownFolderText(const std::filesystem::path& folder, const std::string& strVerdict);
// The identity's words of a folder a journal of an earlier version names, which recorded nothing of it.
const wchar_t* UnrecordedFolderWords();
// A folder of the set is away now: no folder (bNoFolder), missing, or not to be looked at (iErr).
std::string FolderAwayText(const std::filesystem::path& folder, int iErr, bool bNoFolder);
// A folder of the set could not be opened and locked for the clean-up.
std::string FolderNotLockedText(const std::filesystem::path& folder);
// A journal that is no set this program wrote, or that cannot be read (iErr).
const char* NotASetText();
std::string JournalUnreadableText(int iErr);
// Not every name of a set could be put back now.
const char* NotPutBackText();
// What a clean-up of folder says where this user may not write it (iErr: why the system refused a write there):
// what ended runs left there for vctTargets stays, and who may settle it.
std::string FolderUnwritableText(const std::filesystem::path& folder, const std::vector<std::string>& vctTargets, int iErr);
// A journal of a run whose process-number space cannot be known.
const char* UnknownSpaceJournalText();

// What taking a set back did with a final name, in the set's order.
enum class ETakenBack
{
    eOldAgain,         // the old file is back under it
    eRemovedFree,      // the run's file went: the name was free before that run
    eKeepsWrittenSince, // it keeps a file written there since
    eStaysRemoved       // a file the set removed stays removed: another name of the set keeps a file written since,
                        // which its old file was never written with
};
// A numbered name ("Job00003.pbz") removed with the run that reserved its number, shown, and the owner of that
// run's file. A job's number counts in the settings of the user who runs it: the number stays a gap in this
// user's count only where the file was this user's; another user's run counted it in that user's settings, and
// this user's next job may take that very number.
struct SNumberedName
{
    std::string strShown;
    uid_t uidOwner = 0;
};
// Whether a numbered file of uidOwner was counted in this user's settings.
bool IsThisUsersCount(uid_t uidOwner);
// Where the number of another user's numbered file was counted: "the settings of bob (user id 1002), whose next
// job takes the next number".
std::string CounterText(uid_t uidOwner);
// The line of a set taken back: what was done name by name (vctDone), the unfinished files removed of names
// that never took theirs (vctUnfinished), and the numbered names removed (vctNumbered), whose number stays a gap
// in the count of whoever ran the job; vctTargets are the set's final names, told where none of them had changed.
std::string TakenBackText(const std::vector<std::pair<ETakenBack, std::filesystem::path>>& vctDone,
                          const std::vector<std::filesystem::path>& vctUnfinished, const std::vector<SNumberedName>& vctNumbered,
                          const std::vector<SJournalEntry>& vctEntries);
// The line of a set kept whole because every name holds what its run wrote; its journal in folder goes.
std::string WholeByContentText(const std::vector<SJournalEntry>& vctEntries, const std::filesystem::path& journal,
                               const std::filesystem::path& folder);
// The line of a set its run marked whole, its journal removed now.
std::string MarkedWholeText(const std::vector<SJournalEntry>& vctEntries);
// The line of the temporary files of ended runs removed from folder for the names vctTargets (shown), the
// numbered ones among them (vctNumbered) a gap in the count of whoever ran their job now; the first few of each
// named, the others counted.
std::string UnfinishedText(const std::filesystem::path& folder, const std::vector<std::string>& vctTargets,
                           const std::vector<SNumberedName>& vctNumbered);

// The final names of a set: "a and b".
std::string ListTargets(const std::vector<SJournalEntry>& vctEntries);
// What stands of a set marked whole, name by name: "a stands as it is now, b was taken away since".
std::string DescribeWholeTargets(const std::vector<SJournalEntry>& vctEntries);
// What a user may do with a set that is left; empty for a journal that names nothing this program trusts.
std::string DescribeRunsFiles(const std::vector<SJournalEntry>& vctEntries);

// A path as a message shows it (escaped), and clauses as a sentence reads them: "a, b and c".
std::string Shown(const std::filesystem::path& path);
std::string JoinClauses(const std::vector<std::string>& vctClauses);

} // namespace FileSetParts
