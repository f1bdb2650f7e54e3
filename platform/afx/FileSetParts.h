#pragma once

// What the journal of a file set (FileSetJournal.cpp: its form, how it is written and read), the clean-up of
// killed runs (FileSetDecision.cpp: how a set is decided; FileSetCleanUp.cpp: how it is taken back, and what
// of ended runs goes) and what the clean-up tells the user (FileSetTelling.cpp) share. Internal to the file
// layer: CFileSetJournal is the interface.

#include "afx/FolderIdentity.h"
#include "afx/NameChange.h"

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
    // 'r': a name whose file the set replaces.
    char chKind = 'n';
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
    eCut,      // cut while written, before any name changed, or emptied by a run whose set stood: only the journal goes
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
// Tells the user, once per process, of a file the clean-up leaves where it is (see FileSetTelling.cpp).
void TellLeftAlone(const std::filesystem::path& path, const char* pszWhy);
// TellLeftAlone for a file of a run that cannot be told ended, as its folder's file system keeps no locks.
void TellNoLocks(const std::filesystem::path& path);

// The journal a set keeps in folder; the folders of a set, the first file's first.
std::filesystem::path JournalIn(const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries);
std::vector<std::filesystem::path> FoldersOf(const std::vector<SJournalEntry>& vctEntries);

bool EndsWith(std::string_view strText, std::string_view strEnd);

// Reads the journal strName in folder, left by process lPid (see FileSetJournal.cpp).
EJournal ReadJournal(const std::filesystem::path& folder, const std::string& strName, long lPid,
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
// The state of a set as its first journal (first, in another folder than the one cleaned) tells it.
EJournal FirstJournalState(const std::filesystem::path& first, const std::vector<SJournalEntry>& vctEntries, long lPid,
                           const std::function<bool(const CString&)>& fnOurs, std::string& strWhy);
// Whether a set is whole by what its files hold, wherever its folders stand.
bool IsWholeByWhatItHolds(const std::filesystem::path& journal, const std::vector<SJournalEntry>& vctEntries, long lPid,
                          const std::function<bool(const CString&)>& fnOurs);
// Why a folder of a set cannot be looked into for it, before it is locked (FolderFault), or, for every folder
// of the set but folder, as the locks hold them (LockedFolderFault); empty when it can.
std::string FolderFault(const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries, long lPid,
                        const std::function<bool(const CString&)>& fnOurs);
std::string LockedFolderFault(const CFolderLocks& locks, const std::filesystem::path& folder, const std::vector<SJournalEntry>& vctEntries,
                              long lPid, const std::function<bool(const CString&)>& fnOurs);

// ---- What the clean-up tells (FileSetTelling.cpp) ----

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
