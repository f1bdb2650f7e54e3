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
// played back nor taken away (it may be what another program of that user still uses). Where the rule cannot
// tell (an owner the name service no longer knows, one a user namespace does not map), the file may hold a
// writer's change that was cut off: its words then never say it holds none, nor that taking it away loses
// nothing.
CString NotFromAWriterSideText(const char* pszPath, ESide eSide, const struct stat& made, const std::vector<SRulesFile>& vctServed)
{
    const std::string strWhy = vctServed.empty() ? NotFromAWriterText(made, fs::path(), nullptr)
                                                 : NotFromAWriterText(made, vctServed.front().strPath, &vctServed.front().rights);
    const bool bCannotTell = std::any_of(vctServed.begin(), vctServed.end(), [&made](const SRulesFile& file) {
        return WriterVerdict(made, file.rights) == EWriterVerdict::eCannotTell;
    });
    if (eSide == ESide::eRules) {
        return CEavException::FormatText(bCannotTell ? L"%s is not taken as a rules file: %S; it is neither read nor written, and the rules "
                                                       L"are left as they are"
                                                     : L"%s is not taken as a rules file: %S, so it holds no rules that a user who may put "
                                                       L"them there could have made, and it is neither read nor written; the rules are "
                                                       L"left as they are. Its owner, or the owner of the rules folder, may put the rules "
                                                       L"file there in its place",
                                         ShownPath(pszPath), strWhy.c_str());
    }
    if (eSide == ESide::eIndex) {
        return CEavException::FormatText(L"%s is not taken as the rules' %S: %S; it is neither read nor removed, and the rules are left "
                                         L"as they are. It holds nothing of the rules themselves: its owner, or the owner of the rules "
                                         L"folder, may take it away once no program of its owner has the rules open",
                                         ShownPath(pszPath), SideNoun(eSide), strWhy.c_str());
    }
    if (bCannotTell) {
        return CEavException::FormatText(L"%s is not taken as the rules' %S: %S. It may hold a change of these rules that was cut off, so "
                                         L"it is neither played back nor removed, and the rules are left as they are; every run that "
                                         L"reads them meets it until whether its maker may write them can be told. Removing it instead "
                                         L"would keep such a change half made",
                                         ShownPath(pszPath), SideNoun(eSide), strWhy.c_str());
    }
    return CEavException::FormatText(L"%s is not taken as the rules' %S: %S, so it holds no change of these rules that its maker could "
                                     L"have made, and it is neither played back nor removed; the rules are left as they are. Every run "
                                     L"that reads them meets it until it is gone: where that user could write the rules when the change "
                                     L"was cut off, give that user the right again and run again, which rolls the change back; "
                                     L"otherwise its owner, or the owner of the rules folder, may take it away, which loses nothing of "
                                     L"the rules",
                                     ShownPath(pszPath), SideNoun(eSide), strWhy.c_str());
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
                                     ShownPath(journal), strWhy.c_str(), strOwner.c_str(), ShownPath(served),
                                     WritersText(servedRights).c_str());
}

// A side file of the rules this user cannot read to its end (strWhy: why), which serves its change only where it
// is read: who may take it (its owner, or a user who may write the rules it serves and read it) and what to do;
// for a journal that changed while it was read (bUnderWay), a change still being written, which ends on its own.
// Never "remove it": that keeps a change half made.
std::string UnreadableSideFileText(const fs::path& file, ESide eSide, const std::string& strWhy, bool bUnderWay)
{
    std::string strDatabase = file.string();
    const size_t nSuffix = eSide == ESide::eSuper ? strDatabase.rfind("-mj") : strDatabase.rfind('-');
    if (nSuffix != std::string::npos)
        strDatabase.resize(nSuffix);
    const std::string strFile = EscapeControlText(file.string());
    if (bUnderWay) {
        return strFile + " is the " + SideNoun(eSide) + " of a change of the rules that is being written (" + strWhy +
               "), so what it holds cannot be told yet: run again once the change has ended. Removing it would keep the change half made";
    }
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(file, status) == 0 ? "its owner, " + UserText(status.st_uid) + ", or " : std::string();
    SWriteRights rules;
    const std::string strWriters = WriteRightsOf(strDatabase, rules) ? " (" + WritersText(rules) + ")" : std::string();
    const std::string strWho = strOwner + "a user who may write " + EscapeControlText(strDatabase) + strWriters + " and may read it";
    if (eSide == ESide::eIndex) {
        return strFile + " is the " + SideNoun(eSide) + " of the rules in write-ahead mode, and it cannot be read here (" + strWhy +
               "), so the rules cannot be read through it. It is used by " + strWho + ": run any command once as such a user. It holds "
               "nothing of the rules themselves: once no program of its owner has the rules open, its owner, or the owner of the rules "
               "folder, may take it away";
    }
    const bool bLog = eSide == ESide::eLog;
    return strFile + " is the " + SideNoun(eSide) +
           (bLog ? " of the rules in write-ahead mode, which may hold changes not yet in the rules file"
                 : " of a change of the rules that was cut off or is under way") +
           ", and it cannot be read to its end here (" + strWhy + "), so what it holds cannot be told. " +
           (bLog ? "Its changes are brought into the rules by " : "It is rolled back by ") + strWho + ": run any command once as such a user, which " +
           (bLog ? "brings them in" : "rolls the change back") + ". Removing it instead would " + (bLog ? "lose them" : "keep the change half made");
}

// Why this user cannot read the journal at path (a regular file that stands), for UnreadableSideFileText:
// whose it is and its mode.
std::string WhySideFileUnreadable(const fs::path& journal, int iErr)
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
                                     ShownPath(pszPath));
}

CString OutsideText(const char* pszPath)
{
    return CEavException::FormatText(L"%s is named as the super-journal of a change of the rules, but it lies outside the rules "
                                     L"folder, where no change of the rules ever puts one: it is neither read nor removed, and the "
                                     L"rules are left as they are; remove the journal beside the rules that names it",
                                     ShownPath(pszPath));
}

} // namespace DbiSideFiles
