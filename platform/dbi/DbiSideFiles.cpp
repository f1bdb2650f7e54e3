#include "dbi/DbiSideFiles.h"

#include "afx/FolderCall.h"
#include "afx/FileWriters.h"
#include "afx/Path.h"
#include "afx/UserNames.h"
#include "eav/EavException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace DbiSideFiles
{

namespace {

// The folders of the rules files opened through the VFS, with those files: the only folders where a side
// file of the rules may lie, and whose files SQLite may delete.
struct SRulesFolder
{
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<SRulesFile> vctFiles;
};
// Kept for the whole process, never destroyed: SQLite may open and delete files as the program's objects end.
struct SRulesFolders
{
    std::mutex mutex;
    std::vector<SRulesFolder> vctFolders;
};
SRulesFolders& RulesFolders()
{
    static SRulesFolders& s_folders = *new SRulesFolders;
    return s_folders;
}

} // namespace

const char* SideNoun(ESide eSide)
{
    switch (eSide) {
    case ESide::eLog: return "write-ahead log";
    case ESide::eSuper: return "super-journal";
    case ESide::eIndex: return "shared-memory index";
    default: return "journal";
    }
}

void RememberRulesFile(const char* pszPath)
{
    SRulesFile file{pszPath, {}};
    struct stat folder = {};
    if (!WriteRightsOf(pszPath, file.rights) || CFolderCall::StatHeld(fs::path(pszPath).parent_path(), folder) != 0)
        return;
    const std::lock_guard<std::mutex> lock(RulesFolders().mutex);
    for (SRulesFolder& known : RulesFolders().vctFolders) {
        if (known.device == folder.st_dev && known.inode == folder.st_ino) {
            auto it = std::find_if(known.vctFiles.begin(), known.vctFiles.end(), [&](const SRulesFile& kept) { return kept.strPath == file.strPath; });
            if (it == known.vctFiles.end())
                known.vctFiles.push_back(file);
            else
                *it = file;
            return;
        }
    }
    RulesFolders().vctFolders.push_back({folder.st_dev, folder.st_ino, {file}});
}

// The rules files in the folder of pszPath, as they stand now; none when that folder holds no rules file opened
// through the VFS (or cannot be looked at).
std::optional<std::vector<SRulesFile>> RulesFilesBeside(const char* pszPath)
{
    struct stat folder = {};
    if (CFolderCall::StatHeld(fs::path(pszPath).parent_path(), folder) != 0)
        return std::nullopt;
    std::vector<SRulesFile> vctFiles;
    {
        const std::lock_guard<std::mutex> lock(RulesFolders().mutex);
        auto it = std::find_if(RulesFolders().vctFolders.begin(), RulesFolders().vctFolders.end(),
                               [&](const SRulesFolder& known) { return known.device == folder.st_dev && known.inode == folder.st_ino; });
        if (it == RulesFolders().vctFolders.end())
            return std::nullopt;
        vctFiles = it->vctFiles;
    }
    // Who may write them is judged by their mode, ACL and owner now, not when they were first opened.
    for (SRulesFile& file : vctFiles)
        WriteRightsOf(file.strPath, file.rights);
    return vctFiles;
}

// The rules file a journal, a log or an index named after it serves (or the folder a rules file lies in), as it
// stands now.
std::vector<SRulesFile> RulesFileOf(const char* pszDatabase)
{
    SRulesFile file{pszDatabase ? pszDatabase : "", {}};
    if (!pszDatabase || !WriteRightsOf(pszDatabase, file.rights))
        return {};
    return {file};
}

// Whether a file whose status is made may have come from a user who may write a rules file it serves.
bool MayHaveWrittenAny(const struct stat& made, const std::vector<SRulesFile>& vctServed)
{
    return IsThisUserOrAdministrator(made.st_uid) ||
           std::any_of(vctServed.begin(), vctServed.end(), [&made](const SRulesFile& file) { return MayHaveWritten(made, &file.rights); });
}

// A file of a user who may not write the rules it serves: no change of theirs can be in it, so it is neither
// played back nor taken away (it may be what another program of that user still uses).
CString NotFromAWriterSideText(const char* pszPath, ESide eSide, const struct stat& made, const std::vector<SRulesFile>& vctServed)
{
    const std::string strWhy = vctServed.empty() ? NotFromAWriterText(made, fs::path(), nullptr)
                                                 : NotFromAWriterText(made, vctServed.front().strPath, &vctServed.front().rights);
    if (eSide == ESide::eRules) {
        return CEavException::FormatText(L"%s is not taken as a rules file: %S, so it holds no rules that a user who may put them "
                                         L"there could have made, and it is neither read nor written; the rules are left as they "
                                         L"are. Its owner, or the owner of the rules folder, may put the rules file there in its "
                                         L"place",
                                         CStringFromPath(pszPath), strWhy.c_str());
    }
    if (eSide == ESide::eIndex) {
        return CEavException::FormatText(L"%s is not taken as the rules' %S: %S; it is neither read nor removed, and the rules are left "
                                         L"as they are. It holds nothing of the rules themselves: its owner, or the owner of the rules "
                                         L"folder, may take it away once no program of its owner has the rules open",
                                         CStringFromPath(pszPath), SideNoun(eSide), strWhy.c_str());
    }
    return CEavException::FormatText(L"%s is not taken as the rules' %S: %S, so it holds no change of these rules that its maker could "
                                     L"have made, and it is neither played back nor removed; the rules are left as they are. Every run "
                                     L"that reads them meets it until it is gone: where that user could write the rules when the change "
                                     L"was cut off, give that user the right again and run again, which rolls the change back; "
                                     L"otherwise its owner, or the owner of the rules folder, may take it away, which loses nothing of "
                                     L"the rules",
                                     CStringFromPath(pszPath), SideNoun(eSide), strWhy.c_str());
}

// A hot journal that cannot be rolled back by this run, why (strWhy), and who can roll it back (a user who
// may write what rolling back writes, whose status is served). Never "remove it": that keeps a change half
// made.
CString CannotRollBackText(const fs::path& journal, const std::string& strWhy, const fs::path& served, const SWriteRights& servedRights)
{
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(journal, status) == 0 ? " (its owner: " + UserText(status.st_uid) + ")" : std::string();
    return CEavException::FormatText(L"%s is the journal of a change of the rules that was cut off, and it cannot be rolled back here: "
                                     L"%S. The journal%S and the rules are left as they are, and no run reads the rules until the "
                                     L"change is rolled back: run any command once as a user who may write %s (%S), which rolls it "
                                     L"back. Removing the journal instead would keep the change half made",
                                     CStringFromPath(journal), strWhy.c_str(), strOwner.c_str(), CStringFromPath(served),
                                     WritersText(servedRights).c_str());
}

// A journal of the rules this user cannot read to its end (strWhy: why), which rolls back only where it is read:
// who may roll it back (its owner, or a user who may write the rules it serves and read it) and what to do.
// Never "remove it": that keeps a change half made.
std::string UnreadableJournalText(const fs::path& journal, const std::string& strWhy)
{
    std::string strDatabase = journal.string();
    strDatabase.resize(strDatabase.size() - std::string_view("-journal").size());
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(journal, status) == 0 ? "its owner, " + UserText(status.st_uid) + ", or " : std::string();
    SWriteRights rules;
    const std::string strWriters = WriteRightsOf(strDatabase, rules) ? " (" + WritersText(rules) + ")" : std::string();
    return EscapeControlText(journal.string()) + " is the journal of a change of the rules that was cut off or is under way, and it cannot " +
           "be read to its end here (" + strWhy + "), so what it holds cannot be told. It is rolled back by " + strOwner +
           "a user who may write " + EscapeControlText(strDatabase) + strWriters +
           " and may read it: run any command once as such a user, which rolls the change back. Removing the journal instead would keep the "
           "change half made";
}

// Why this user cannot read the journal at path (a regular file that stands), for UnreadableJournalText:
// whose it is and its mode.
std::string WhyJournalUnreadable(const fs::path& journal, int iErr)
{
    struct stat status = {};
    if (iErr != EACCES || CFolderCall::LStatHeld(journal, status) != 0)
        return std::strerror(iErr);
    char szMode[8];
    std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return "this user may not read it: " + UserText(status.st_uid) + " owns it, of the group " + GroupText(status.st_gid) + ", mode " + szMode;
}

CString LinkText(const char* pszPath)
{
    return CEavException::FormatText(L"%s is a link: a journal or write-ahead log of the rules is never taken through a link, so it is "
                                     L"not opened and the rules are left as they are; remove the link",
                                     CStringFromPath(pszPath));
}

CString OutsideText(const char* pszPath)
{
    return CEavException::FormatText(L"%s is named as the super-journal of a change of the rules, but it lies outside the rules "
                                     L"folder, where no change of the rules ever puts one: it is neither read nor removed, and the "
                                     L"rules are left as they are; remove the journal beside the rules that names it",
                                     CStringFromPath(pszPath));
}

} // namespace DbiSideFiles
