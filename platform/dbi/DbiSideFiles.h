#pragma once

// What the file layer's VFS for SQLite (DbiFileVfs.cpp: SQLite's opens, look-ups and deletes in their roles)
// shares with the judgement of the files beside the rules (DbiSideFiles.cpp: the rules files opened so far and
// who may write them, and the words that name a side file not taken; DbiJournals.cpp: what a journal left
// beside the rules holds, and the super-journals and journals that hold no change any more). Internal to the
// dbi layer: DbiFileVfs.h is the interface.

#include "afx/FileWriters.h"
#include "afx/String.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

struct sqlite3_file;

namespace DbiSideFiles
{

// What a file SQLite opens is to the rules, for the judgement of its maker and the words that name it.
enum class ESide
{
    eNone,
    eRules,   // a rules file itself: judged by who may add names to its folder
    eJournal,
    eLog,     // the write-ahead log
    eSuper,   // the super-journal of a commit across files
    eIndex,   // the write-ahead log's shared-memory index ("-shm")
};

// "journal", "write-ahead log", ...
const char* SideNoun(ESide eSide);

// A rules file opened through the VFS (or the folder of one), and who may write it, as when last looked at.
struct SRulesFile
{
    std::string strPath;
    SWriteRights rights;
};

// Keeps the rules file at pszPath, opened through the VFS, among the files of its folder.
void RememberRulesFile(const char* pszPath);
// The rules files in the folder of pszPath, as they stand now; none when that folder holds no rules file opened
// through the VFS (or cannot be looked at).
std::optional<std::vector<SRulesFile>> RulesFilesBeside(const char* pszPath);
// The rules file a journal, a log or an index named after it serves (or the folder a rules file lies in), as it
// stands now; none where it cannot be looked at.
std::vector<SRulesFile> RulesFileOf(const char* pszDatabase);
// Whether a file whose status is made may have come from a user who may write a rules file it serves.
bool MayHaveWrittenAny(const struct stat& made, const std::vector<SRulesFile>& vctServed);

// The words for a side file (or a rules file) of a user who may not write the rules it serves.
CString NotFromAWriterSideText(const char* pszPath, ESide eSide, const struct stat& made, const std::vector<SRulesFile>& vctServed);
// The words for a hot journal that cannot be rolled back by this run, why (strWhy), and who can roll it back (a
// user who may write served).
CString CannotRollBackText(const std::filesystem::path& journal, const std::string& strWhy, const std::filesystem::path& served,
                           const SWriteRights& servedRights);
// The words for a side file of the rules (a journal, a write-ahead log, its index, a super-journal) this user
// cannot read to its end (strWhy: why), with who may take it; bUnderWay: a journal that changed while it was read.
std::string UnreadableSideFileText(const std::filesystem::path& file, ESide eSide, const std::string& strWhy, bool bUnderWay = false);
// Why this user cannot read the side file at path (a regular file that stands): whose it is and its mode.
std::string WhySideFileUnreadable(const std::filesystem::path& journal, int iErr);
// The words for a journal or log of the rules that is a link.
CString LinkText(const char* pszPath);
// The words for a super-journal named outside the rules folder.
CString OutsideText(const char* pszPath);

// Reads the journal at path to its end: false (strWhy: why; bUnderWay: it changed while it was read) where it
// cannot be, so that what it names cannot be told. True with the super-journal it names (empty for none) where it was read, or is gone or no regular file.
bool ReadJournalToItsEnd(const std::filesystem::path& journal, std::string& strSuper, std::string& strWhy, bool* pbUnderWay = nullptr);
// The super-journals beside journal that list it among the journals of their commit.
std::vector<std::string> SuperJournalsListing(const std::filesystem::path& journal);
// Removes the super-journals in folder (all of them, or only vctOnly) that no journal names: none while any
// journal beside them cannot be read to its end, which is named with who may roll it back.
void RemoveEndedSuperJournals(const std::filesystem::path& folder, const std::vector<std::string>* pvctOnly);

// The journals SQLite opened as they stood (to play a cut-off change back), each with the super-journals that
// listed it then: once it removes such a journal, the change is rolled back, and a super-journal of that commit
// that no journal names any more is removed by the same run, not left for a later one. Kept for the whole
// process, never destroyed: SQLite may delete a journal as the program's objects end.
struct SPlayedJournals
{
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> mapSupers;
};
SPlayedJournals& PlayedJournals();

// Removes the journal beside the rules file open as pFile at pszName where it holds no change SQLite plays back
// and stands in the way of the next change, holding the file's reserved lock meanwhile.
void RemoveColdJournal(sqlite3_file* pFile, const char* pszName);
// Whether pszName is the journal of a rules file that a user who may not write the rules made and that SQLite
// would not play back: the rules are read as they stand without it, and it is told once.
bool IsJournalNoneMayTake(const char* pszName);

} // namespace DbiSideFiles
