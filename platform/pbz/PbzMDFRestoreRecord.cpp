#include "pbz/PbzMDFRestoreRecord.h"

#include "afx/QuotedText.h"
#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/FileLockWait.h"
#include "afx/TrustedRead.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "dbi/DbiCommitMark.h"
#include "dbi/DbiDatabase.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "pbz/PbzRestoreJudgement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No master data file, and no record of one, comes near it; a record beyond it is none of ours.
constexpr unsigned long long s_nRecordBound = 1ull << 30;

// The bytes of the host master data file; none when it cannot be read whole.
std::optional<std::string> ReadBytes(const std::filesystem::path& path)
{
    std::string strBytes;
    if (CFolderCall::ReadFileHeld(path, s_nRecordBound, strBytes) != 0 || strBytes.size() > s_nRecordBound)
        return std::nullopt;
    return strBytes;
}

// The record of a restore's host data step:
//   "tarmex restore of fabrication data\n"
//   "run <run mark>\n" (whether the restore still runs)
//   "replaces <digest of the old text> brings <digest of the new text>\n"
//   "rules-id <id>\n": the id the rules file keeps of itself (a record of an earlier version has none)
//   "mark begun\n": the mark was committed "begun" before the restore's transaction (an earlier version's
//   record has no such line: its mark was written inside the transaction only)
//   "commit <id> <bytes of the path> <path>\n": the mark the restore's commit makes stand in that rules file
//   "text\n" and the new text.
constexpr std::string_view s_strJournalHead = "tarmex restore of fabrication data\n";

struct SImportJournal
{
    std::string strRun;
    unsigned long long nReplaced = 0;
    unsigned long long nBrought = 0;
    std::string strRulesId;   // the id of the rules file that holds the commit's mark
    bool bBegunFirst = false; // the mark stood "begun" before the restore's transaction
    std::string strCommitId;
    std::filesystem::path pathMarked; // the rules file that holds the commit's mark
    std::string strText;
};

std::optional<SImportJournal> ParseJournal(const std::string& strJournal)
{
    if (strJournal.compare(0, s_strJournalHead.size(), s_strJournalHead) != 0)
        return std::nullopt;
    SImportJournal journal;
    size_t nAt = s_strJournalHead.size();
    auto line = [&](std::string& strLine) {
        const size_t nEnd = strJournal.find('\n', nAt);
        if (nEnd == std::string::npos)
            return false;
        strLine = strJournal.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        return true;
    };
    std::string strLine;
    if (!line(strLine) || strLine.rfind("run ", 0) != 0)
        return std::nullopt;
    journal.strRun = strLine.substr(4);
    if (!line(strLine) || std::sscanf(strLine.c_str(), "replaces %llx brings %llx", &journal.nReplaced, &journal.nBrought) != 2)
        return std::nullopt;
    if (strJournal.compare(nAt, 9, "rules-id ") == 0) {
        if (!line(strLine) || strLine.size() != 9 + 32 || strLine.find_first_not_of("0123456789abcdef", 9) != std::string::npos)
            return std::nullopt;
        journal.strRulesId = strLine.substr(9);
    }
    if (strJournal.compare(nAt, 11, "mark begun\n") == 0) {
        journal.bBegunFirst = true;
        nAt += 11;
    }
    char szId[33] = {};
    size_t nBytes = 0;
    int iUsed = 0;
    if (std::sscanf(strJournal.c_str() + nAt, "commit %32[0-9a-f] %zu %n", szId, &nBytes, &iUsed) != 2 || iUsed <= 0 ||
        std::strlen(szId) != 32 || nBytes > strJournal.size() - nAt - static_cast<size_t>(iUsed) ||
        nAt + static_cast<size_t>(iUsed) + nBytes >= strJournal.size() || strJournal[nAt + static_cast<size_t>(iUsed) + nBytes] != '\n')
        return std::nullopt;
    journal.strCommitId = szId;
    journal.pathMarked = strJournal.substr(nAt + static_cast<size_t>(iUsed), nBytes);
    nAt += static_cast<size_t>(iUsed) + nBytes + 1;
    if (strJournal.compare(nAt, 5, "text\n") != 0)
        return std::nullopt;
    journal.strText = strJournal.substr(nAt + 5);
    if (CDigest::Of(journal.strText) != journal.nBrought)
        return std::nullopt;
    return journal;
}

// Whether a look at a record's name that failed with iErr tells that no record stands there: nothing under
// the name, or no file can stand under it (a folder on its way that is a file, a loop of links, a name too
// long). A look refused (EACCES) or failed otherwise tells nothing.
bool IsNoRecordThere(int iErr) { return iErr == ENOENT || iErr == ENOTDIR || iErr == ELOOP || iErr == ENAMETOOLONG; }

// A record that another program may have put there is read only when it is a regular file of a user who may
// write the host master data it is to finish (source), opened without following a link or waiting for a
// writer (a FIFO), and no larger than the bound. The bytes, or nothing with the reason in strWhy ("" when
// there is no record at all).
std::optional<std::string> ReadRecord(const std::filesystem::path& path, const std::filesystem::path& source, std::string& strWhy,
                                      bool* pbCannotLook = nullptr)
{
    strWhy.clear();
    std::string strBytes;
    const STrustedRead read = ReadTrustedFile(path, s_nRecordBound, strBytes, source);
    switch (read.eAnswer) {
    case ETrustedRead::eRead:
        return strBytes;
    case ETrustedRead::eMissing:
        return std::nullopt;
    case ETrustedRead::eRefused:
        strWhy = read.strWhy;
        return std::nullopt;
    case ETrustedRead::eCannotTell:
        break;
    }
    if (IsNoRecordThere(read.iErr))
        return std::nullopt;
    strWhy = std::string("it cannot be read (") + std::strerror(read.iErr) + ")";
    if (pbCannotLook)
        *pbCannotLook = true;
    return std::nullopt;
}

// Whether two lock folders are one: by what the system tells of both where both stand, else by their names.
bool IsOneLockFolder(const std::filesystem::path& first, const std::filesystem::path& second)
{
    struct stat statFirst = {};
    struct stat statSecond = {};
    if (CFolderCall::StatHeld(first, statFirst) == 0 && CFolderCall::StatHeld(second, statSecond) == 0)
        return statFirst.st_dev == statSecond.st_dev && statFirst.st_ino == statSecond.st_ino;
    std::error_code ec;
    std::error_code ecSecond;
    return CFolderCall::WeaklyCanonicalNamed(first, ec) == CFolderCall::WeaklyCanonicalNamed(second, ecSecond) && !ec && !ecSecond;
}

// Holds the restore lock of the rules a record names, for a look at the record, when nobody else holds it,
// and says what the look found. A record names the rules its restore wrote into, and that restore holds the
// lock beside those rules: the lock of the rules this run uses tells nothing of it when they are others (a
// copy of the rules at another path, a second installation, another user's rules).
class CRestoreLockLook
{
public:
    explicit CRestoreLockLook(const std::filesystem::path& pathRules)
    {
        const std::filesystem::path folder = pathRules.parent_path() / "locks";
        try {
            if (IsOneLockFolder(folder, PathFromCString(CEavLockClient::GetLockDirectory())))
                LookAtOwn();
            else
                LookAt(folder);
        } catch (CEavException& e) {
            m_eLook = ERestoreLockLook::eNotTaken;
            m_strHolder = e.GetText();
        }
    }
    ~CRestoreLockLook()
    {
        if (m_bHeld)
            CEavLockClient::GetObjectW()->CheckIn(CPbzMDFRestoreRecord::GetRestoreLockName(), CString());
        if (m_fdOther >= 0)
            ::close(m_fdOther); // lets the lock go
    }
    CRestoreLockLook(const CRestoreLockLook&) = delete;
    CRestoreLockLook& operator=(const CRestoreLockLook&) = delete;

    // Whether the restore that wrote a record may still run.
    SRestoreRunVerdict Judge() const { return JudgeRecordsRestoreRunning(m_eLook, m_strHolder); }
    bool IsHeldByAnother() const { return m_eLook == ERestoreLockLook::eHeld; }

private:
    // The rules in use: their lock is the lock service's, which this process may hold already (its own
    // restore, cut off by an error, settles its record).
    void LookAtOwn()
    {
        CEavLockClient* pClient = CEavLockClient::GetObjectW();
        const CString strName = CPbzMDFRestoreRecord::GetRestoreLockName();
        const bool bOurs = pClient->IsCheckedOut(strName);
        m_bHeld = pClient->CheckOut(strName, L"a look at a restore cut off", &m_strHolder);
        if (!m_bHeld)
            m_eLook = ERestoreLockLook::eHeld;
        else if (!pClient->KeepsOthersOut(strName))
            m_eLook = ERestoreLockLook::eNotKept, m_strHolder = L"lock folder " + CEavLockClient::GetLockDirectory();
        else
            m_eLook = bOurs ? ERestoreLockLook::eHeldByUs : ERestoreLockLook::eFree;
    }
    // Other rules: their lock file is taken as the lock service takes one, and held until the look ends.
    void LookAt(const std::filesystem::path& folder)
    {
        const CString strFolder = L"lock folder " + CStringFromPath(folder);
        m_fdOther = CEavLockClient::OpenLockFileOf(folder, CPbzMDFRestoreRecord::GetRestoreLockName());
        const int iLock = CFileLockWait::TryLock(m_fdOther);
        if (iLock == 0) {
            m_eLook = ERestoreLockLook::eFree;
        } else if (iLock == EWOULDBLOCK) {
            m_eLook = ERestoreLockLook::eHeld;
            m_strHolder = CEavLockClient::ReadHolderOf(m_fdOther) + L" (" + strFolder + L")";
        } else {
            m_eLook = ERestoreLockLook::eNotKept;
            m_strHolder = strFolder;
        }
    }

    bool m_bHeld = false; // the lock service's check-out of the own lock
    int m_fdOther = -1;   // the lock file of other rules, locked when the look took it
    ERestoreLockLook m_eLook = ERestoreLockLook::eNotTaken;
    CString m_strHolder; // the holder, the lock folder or the refusal, for the user
};

// What ended runs left beside the master data file source under temporary names: the new text of the file and
// the record they were writing. One clean-up, told in one line.
void RemoveLeftBeside(const std::filesystem::path& source)
{
    const CString strSource = CStringFromPath(source.filename());
    const CString strRecord = CStringFromPath(CPbzMDFRestoreRecord::PathOf(source).filename());
    CAtomicFile::RemoveAbandoned(CStringFromPath(source.has_parent_path() ? source.parent_path() : std::filesystem::path(".")),
                                 [&](const CString& strOf) { return strOf == strSource || strOf == strRecord; });
}

// The journals of sets still standing beside the master data file source for it or its record.
std::vector<std::filesystem::path> StandingSetsBeside(const std::filesystem::path& source)
{
    const CString strSource = CStringFromPath(source.filename());
    const CString strRecord = CStringFromPath(CPbzMDFRestoreRecord::PathOf(source).filename());
    return CAtomicFile::StandingSets(CStringFromPath(source.has_parent_path() ? source.parent_path() : std::filesystem::path(".")),
                                     [&](const CString& strOf) { return strOf == strSource || strOf == strRecord; });
}

void Tell(const std::string& strLine)
{
    std::fprintf(stderr, "tarmex: %s\n", TerminalText(strLine).c_str());
    std::fflush(stderr);
}

} // namespace

std::filesystem::path CPbzMDFRestoreRecord::Write(const std::filesystem::path& source, const std::string& strText,
                                                   const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun)
{
    // What the record says the restore replaces: the file as it stands now, before the commit.
    const std::optional<std::string> strOld = ReadBytes(source);
    const unsigned long long nReplaced = strOld ? CDigest::Of(*strOld) : 0;
    const std::filesystem::path journal = PathOf(source);
    const bool bBegun = pBegun && pBegun->GetDatabase() == strMarkDatabase;
    const std::string strCommitId = bBegun ? pBegun->GetId() : CDbiCommitMark::NewId();
    // Inside the restore's transaction: the mark stands exactly when the restore's commit does.
    // Whole names: a later run that finds the mark or the record may start in another folder.
    const CDbiCommitMark::SWritten marked = CDbiCommitMark::Write(strMarkDatabase, strCommitId, MarkNoteOf(source));
    const std::filesystem::path& pathMarked = marked.path;
    std::string strJournal(s_strJournalHead);
    strJournal += "run " + CAtomicFile::RunMark() + "\n";
    char szLine[96];
    std::snprintf(szLine, sizeof szLine, "replaces %llx brings %llx\n", nReplaced, CDigest::Of(strText));
    strJournal += szLine;
    if (!marked.strDatabaseId.empty())
        strJournal += "rules-id " + marked.strDatabaseId + "\n";
    if (marked.bBegunFirst)
        strJournal += "mark begun\n";
    const std::string strMarked = pathMarked.string();
    std::snprintf(szLine, sizeof szLine, "%zu ", strMarked.size());
    strJournal += "commit " + strCommitId + " " + szLine + strMarked + "\n";
    strJournal += "text\n" + strText;
    try {
        // Synced under its name before the commit: what the next run finds is whole.
        CAtomicFile file(CStringFromPath(journal));
        file.Write(strJournal.data(), strJournal.size());
        file.Commit();
        if (bBegun)
            pBegun->Keep(); // the record holds the mark now
    } catch (CFileException* pException) {
        const CString strReason = pException->GetMessage();
        pException->Delete();
        // A record that stands all the same names the mark: it stays for whoever settles that record.
        std::error_code ecLook;
        if (bBegun && (std::filesystem::exists(CFolderCall::StatusHeld(journal, ecLook)) || ecLook))
            pBegun->Keep();
        throw CEavException(CEavException::FormatText(
            L"The restore cannot keep its fabrication data for the host master data file %s first (%s); nothing was "
            L"restored",
            ShownPath(source), strReason));
    }
    return journal;
}

std::string CPbzMDFRestoreRecord::MarkNoteOf(const std::filesystem::path& source)
{
    // Whole: a later run that finds the mark may start in another folder.
    std::error_code ec;
    return std::filesystem::absolute(source, ec).string();
}

std::filesystem::path CPbzMDFRestoreRecord::PathOf(const std::filesystem::path& source)
{
    std::filesystem::path record = source;
    record += ".restore-pending";
    return record;
}

void CPbzMDFRestoreRecord::TellAccessLost(const std::filesystem::path& source, const CAtomicFile::SAccessLost& lost)
{
    if (lost.IsEmpty())
        return;
    const std::string strWayBack = lost.strWayBack.empty() ? std::string() : ": " + lost.strWayBack;
    Tell("warning: " + EscapeControlText(source.string()) + " was rewritten by this user and could not keep " + lost.strWhat +
         (lost.bOwner ? ": only the administrator may give a file to another user" : "") +
         ". Where the others who use it may no longer read or write it, its owner or the administrator may give it back" + strWayBack);
}

void CPbzMDFRestoreRecord::Remove(const std::filesystem::path& record) noexcept
{
    std::string strWhy;
    std::filesystem::path source = record;
    source.replace_extension();
    const std::optional<std::string> strBytes = ReadRecord(record, source, strWhy);
    const std::optional<SImportJournal> journal = strBytes ? ParseJournal(*strBytes) : std::nullopt;
    CFolderCall::UnlinkHeld(record);
    // The record is settled: its mark has nothing left to tell. Gone only after the record, so that a kill
    // between the two leaves a mark without a record, which misleads nobody.
    if (journal)
        CDbiCommitMark::Remove(journal->pathMarked, journal->strCommitId);
}

void CPbzMDFRestoreRecord::Finish(const std::filesystem::path& source) noexcept
{
    try {
        const std::filesystem::path pathJournal = PathOf(source);
        const std::string strJournal = pathJournal.string();
        const std::string strSource = source.string();
        const std::string strAgain = "restore the backup again to finish it, or remove " + strJournal + " to keep the host master data as they are";
        std::string strWhy;
        bool bCannotLook = false;
        const std::optional<std::string> strBytes = ReadRecord(pathJournal, source, strWhy, &bCannotLook);
        if (!strBytes) {
            if (bCannotLook) {
                // Nothing was read: whether a record stands there at all is not known, so none is named as left.
                Tell("warning: whether a restore into " + strSource + " is still to be finished cannot be told, as " + strJournal +
                     ", where its record would lie, " + strWhy.substr(3) + "; a user who may look there (the one who ran the restore, or root) settles it by " +
                     "loading " + strSource + " once (tarmex check or tarmex job with --host-data)");
            } else if (!strWhy.empty()) {
                Tell("warning: " + strJournal + " was left as it is and not read: " + strWhy + ", so it is no record of a restore " +
                     "of a user who may write the host master data; if it is, whether the last restore into " + strSource + " was done cannot be told: " + strAgain);
            } else {
                // No record: a restore cut off before its record took its name wrote nothing of the file, but the
                // new text it was making, and the record it was writing, may stand beside it under temporary
                // names, which its ended run leaves to this one.
                std::error_code ec;
                RemoveLeftBeside(std::filesystem::absolute(source, ec));
            }
            return;
        }
        const std::optional<SImportJournal> journal = ParseJournal(*strBytes);
        if (!journal) {
            Tell("warning: " + strJournal + " is no whole record of a restore of fabrication data, so the last restore into " + strSource +
                 " cannot be told done or not; " + strAgain);
            return;
        }
        // Any restore, of any machine or container sharing these rules, holds the lock until its file is in
        // place, and the system lets it go when the restore ends however it ends: while somebody else holds
        // it, the record may be that restore's, going on. A process number would tell nothing: it is given
        // again to a new process, and means nothing on another machine.
        const CRestoreLockLook lock(journal->pathMarked);
        if (const SRestoreRunVerdict running = lock.Judge(); running.eRun != CRunMark::ERun::eEnded) {
            if (lock.IsHeldByAnother())
                Tell("note: " + strJournal + " is left as it is: " + running.strWhy.ToUtf8() + "; the next run looks at it again");
            else
                Tell("warning: " + strJournal + " is left as it is: " + running.strWhy.ToUtf8() + "; once no restore runs on any "
                     "machine sharing these rules, " + strAgain);
            return;
        }
        const CDbiCommitMark::SFound found = CDbiCommitMark::Look(journal->pathMarked);
        const std::string strMarked = journal->pathMarked.string();
        // The record left as it is, its commit not to be judged by the rules at the recorded path, with the step
        // that finishes it.
        auto tellUnjudged = [&](const CString& strWhy, const std::string& strStep) {
            Tell("warning: the last restore into " + strSource + " is left as it is: it was cut off after it kept its fabrication data "
                 "(in " + strJournal + "), and whether its rules were committed cannot be told (" + strMarked + ": " + strWhy.ToUtf8() +
                 "), so its fabrication data were not put into " + strSource + "; " + strStep);
        };
        // Where the rules it wrote into are back at their path (on the machine or in the container that restored,
        // or put back in place of a copy), the next run there judges it.
        const std::string strPutBack = "a run that finds the rules it was restored into at " + strMarked +
                                       " (on the machine or in the container that restored it, or those rules put back there) finishes it, or " +
                                       strAgain;
        if (const SIdentityVerdict rules = JudgeRulesDatabase(journal->strRulesId, found.database); rules.eAnswer != EIdentity::eSame) {
            if (journal->strRulesId.empty()) // no run can tell it: the record names no rules
                tellUnjudged(rules.strWhy, strAgain);
            else if (!found.database.bRead)
                tellUnjudged(rules.strWhy, "once " + strMarked + " can be read, the next run finishes it, or " + strAgain);
            else
                tellUnjudged(rules.strWhy, strPutBack);
            return;
        }
        // What the killed restore left beside the file on its way to put it in place (its temporary files, the
        // set it was renaming the file with) is settled before anything reads the file: a set cut off half
        // renamed is taken back to the file it replaced, or left, and only then does the file hold what stands.
        // Judged the other way round, the record would be settled by the new text a moment before the set's
        // clean-up puts the old one back. Its run ended, as the free lock tells: its process number may be
        // another process's now. The record holds all of its text, so nothing of the restore is lost.
        {
            const CRunMark::CEndedRun ended(journal->strRun);
            RemoveLeftBeside(source);
        }
        if (const std::vector<std::filesystem::path> vctStanding = StandingSetsBeside(source); !vctStanding.empty()) {
            Tell("warning: the last restore into " + strSource + " is left as it is: the set its file was being put in place with (" +
                 vctStanding.front().string() + ") could not be settled, as said above, so what " + strSource +
                 " holds now cannot be judged; its record " + strJournal + " stays, and once that set is settled, the next run "
                 "finishes the restore, or " + strAgain);
            return;
        }
        // A record settled: the record first, then its mark (see Remove); a kill between the two leaves a mark
        // without a record, which the next run removes (RemoveMarksWithoutRecord).
        auto settle = [&] {
            CFolderCall::UnlinkHeld(pathJournal);
            CDbiCommitMark::Remove(journal->pathMarked, journal->strCommitId);
        };
        const SIdentityVerdict committed = JudgeRestoreCommit(journal->strCommitId, journal->bBegunFirst, found.marks);
        if (committed.eAnswer == EIdentity::eAnother) {
            settle();
            Tell("a restore cut off before its commit left " + strJournal + "; the rules and " + strSource +
                 " are as they were before it, and the record was removed");
            return;
        }
        if (committed.eAnswer == EIdentity::eCannotTell) {
            tellUnjudged(committed.strWhy, journal->strCommitId.empty() ? strAgain : strPutBack);
            return;
        }
        const std::optional<std::string> strNow = ReadBytes(source);
        const unsigned long long nNow = strNow ? CDigest::Of(*strNow) : 0;
        if (strNow && nNow == journal->nBrought) {
            // Killed after its file took its name, before it removed its record: its work stands whole.
            settle();
            Tell("the last restore was cut off after its work stood whole: its rules were committed and " + strSource +
                 " holds its fabrication data, so it took effect; its record " + strJournal + " was removed");
            return;
        }
        if (!strNow || nNow != journal->nReplaced) {
            Tell("warning: the last restore is half done: its rules were committed, but " + strSource +
                 " was changed since it was cut off, so its fabrication data (kept in " + strJournal + ") were not put into it; " + strAgain);
            return;
        }
        CAtomicFile file(CStringFromPath(source));
        const CAtomicFile::SAccessLost lost = file.KeepTargetAccess();
        file.Write(journal->strText.data(), journal->strText.size());
        file.Commit();
        TellAccessLost(source, lost);
        settle();
        Tell("the last restore was cut off after its rules were committed; its fabrication data are now put into " + strSource);
    } catch (CFileException* pException) {
        Tell("warning: the last restore is half done: its fabrication data could not be put into " + source.string() + " (" +
             pException->GetMessage().ToUtf8() + "); restore the backup again to finish it");
        pException->Delete();
    } catch (CEavException& e) {
        Tell("warning: the last restore into " + source.string() + " cannot be told done or not: " + e.GetText().ToUtf8());
    } catch (const std::exception& e) {
        Tell(std::string("warning: the last restore into ") + source.string() + " cannot be told done or not: " + e.what());
    }
}

void CPbzMDFRestoreRecord::FinishOf(const CString& strMarkDatabase) noexcept
{
    std::vector<std::string> vctSources;
    try {
        vctSources = CDbiCommitMark::ReadNotes(strMarkDatabase);
    } catch (CEavException& e) {
        Tell("warning: whether a restore was cut off cannot be told: the rules' restore marks cannot be read (" + e.GetText().ToUtf8() + ")");
        return;
    }
    // Every record that a mark stands for: a record that could not be settled keeps its mark, and the
    // restores after it add their own beside it.
    std::set<std::string> setDone;
    for (const std::string& strSource : vctSources) {
        if (!strSource.empty() && setDone.insert(strSource).second)
            Finish(strSource);
    }
    // A later change of the rules ends the marks whose restores are over and whose records are gone, also those
    // of restores cut off before they wrote a record, which no record will ever settle.
    RemoveMarksWithoutRecord(strMarkDatabase);
}

void CPbzMDFRestoreRecord::RemoveMarksWithoutRecord(const CString& strMarkDatabase) noexcept
{
    try {
        std::vector<CDbiCommitMark::SMark> vctGone;
        for (CDbiCommitMark::SMark& mark : CDbiCommitMark::ReadMarks(strMarkDatabase)) {
            // A mark of an earlier version names no record before its commit: whether one holds it cannot be told.
            if (mark.strNote.empty())
                continue;
            struct stat status = {};
            if (CFolderCall::LStatHeld(PathOf(mark.strNote), status) == 0)
                continue;
            if (const int iErr = errno; IsNoRecordThere(iErr))
                vctGone.push_back(std::move(mark));
        }
        if (vctGone.empty())
            return;
        // A restore writes its record before its commit and removes it before its mark: a mark without a record
        // is a settled restore's or one cut off before its record, once no restore runs on these rules.
        std::error_code ec;
        const std::filesystem::path rules = std::filesystem::absolute(DbiGetDatabasePath(strMarkDatabase), ec);
        const CRestoreLockLook lock(rules);
        if (lock.Judge().eRun != CRunMark::ERun::eEnded)
            return;
        for (const CDbiCommitMark::SMark& mark : vctGone) {
            CString strWhy;
            if (!CDbiCommitMark::Remove(rules, mark.strId, &strWhy)) {
                Tell("note: the mark of an ended restore into " + mark.strNote + " could not be removed from " + rules.string() + " (" +
                     strWhy.ToUtf8() + "); it misleads nobody, as its record is gone, and the next run of a user who may write the rules "
                     "removes it");
                continue;
            }
            Tell(mark.bCommitted ? "the mark of an ended restore into " + mark.strNote + " was removed from the rules: its record " +
                                       PathOf(mark.strNote).string() + " was settled already"
                                 : "the mark of a restore into " + mark.strNote + " that was cut off before it wrote its record " +
                                       "was removed from the rules; the rules and that file are as they were before it");
        }
    } catch (CEavException&) {
        // Rules that cannot be read keep their marks: the command's own read of them stops it and names why, once.
    } catch (const std::exception&) {
    }
}
