#include "pbz/PbzMDFRestoreRecord.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "dbi/DbiCommitMark.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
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
    if (CFolderCall::ReadFile(path, s_nRecordBound, strBytes) != 0 || strBytes.size() > s_nRecordBound)
        return std::nullopt;
    return strBytes;
}

// The record of a restore's host data step:
//   "tarmex restore of fabrication data\n"
//   "run <run mark>\n" (whether the restore still runs)
//   "replaces <digest of the old text> brings <digest of the new text>\n"
//   "commit <id> <bytes of the path> <path>\n": the mark the restore's commit makes stand in that rules file
//   "text\n" and the new text.
constexpr std::string_view s_strJournalHead = "tarmex restore of fabrication data\n";

struct SImportJournal
{
    std::string strRun;
    unsigned long long nReplaced = 0;
    unsigned long long nBrought = 0;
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

// A record that another program may have put there is read only when it is a regular file of this user or
// root, opened without following a link or waiting for a writer (a FIFO), and no larger than the bound. The
// bytes, or nothing with the reason in strWhy ("" when there is no record at all).
std::optional<std::string> ReadRecord(const std::filesystem::path& path, std::string& strWhy)
{
    strWhy.clear();
    const int fd = CFolderCall::Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int iErr = errno;
        if (iErr != ENOENT)
            strWhy = iErr == ELOOP ? "it is a link" : std::string("it cannot be opened (") + std::strerror(iErr) + ")";
        return std::nullopt;
    }
    struct SClose
    {
        int fd;
        ~SClose() { ::close(fd); }
    } close{fd};
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        strWhy = std::string("it cannot be looked at (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        strWhy = "it is no regular file";
        return std::nullopt;
    }
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        strWhy = "it belongs to another user (user id " + std::to_string(status.st_uid) + ")";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(status.st_size) > s_nRecordBound) {
        strWhy = "it is larger (" + std::to_string(status.st_size) + " bytes) than any record a restore writes";
        return std::nullopt;
    }
    std::string strBytes;
    char aBuffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, aBuffer, sizeof aBuffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            strWhy = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (n == 0)
            return strBytes;
        strBytes.append(aBuffer, static_cast<size_t>(n));
        if (strBytes.size() > s_nRecordBound) {
            strWhy = "it grew beyond any record a restore writes while it was read";
            return std::nullopt;
        }
    }
}

// Holds the restore's lock for a look at a record, when nobody else holds it.
class CRestoreLockLook
{
public:
    CRestoreLockLook()
    {
        try {
            m_bHeld = CEavLockClient::GetObjectW()->CheckOut(CPbzMDFRestoreRecord::GetRestoreLockName(),
                                                             L"a look at a restore cut off", &m_strHolder);
            if (!m_bHeld)
                m_strHolder = L"held by " + m_strHolder;
        } catch (CEavException& e) {
            m_strHolder = L"its lock cannot be taken: " + e.GetText();
        }
    }
    ~CRestoreLockLook()
    {
        if (m_bHeld)
            CEavLockClient::GetObjectW()->CheckIn(CPbzMDFRestoreRecord::GetRestoreLockName(), CString());
    }
    CRestoreLockLook(const CRestoreLockLook&) = delete;
    CRestoreLockLook& operator=(const CRestoreLockLook&) = delete;

    bool IsHeld() const { return m_bHeld; }
    // Why the lock was not had, for the user.
    const CString& GetHolder() const { return m_strHolder; }

private:
    bool m_bHeld = false;
    CString m_strHolder;
};

void Tell(const std::string& strLine)
{
    std::fprintf(stderr, "tarmex: %s\n", strLine.c_str());
    std::fflush(stderr);
}

} // namespace

std::filesystem::path CPbzMDFRestoreRecord::Write(const std::filesystem::path& source, const std::string& strText,
                                                   const CString& strMarkDatabase)
{
    // What the record says the restore replaces: the file as it stands now, before the commit.
    const std::optional<std::string> strOld = ReadBytes(source);
    const unsigned long long nReplaced = strOld ? CDigest::Of(*strOld) : 0;
    const std::filesystem::path journal = PathOf(source);
    const std::string strCommitId = CDbiCommitMark::NewId();
    // Inside the restore's transaction: the mark stands exactly when the restore's commit does.
    // Whole names: a later run that finds the mark or the record may start in another folder.
    std::error_code ec;
    const std::filesystem::path pathMarked =
        CDbiCommitMark::Write(strMarkDatabase, strCommitId, std::filesystem::absolute(source, ec).string());
    std::string strJournal(s_strJournalHead);
    strJournal += "run " + CAtomicFile::RunMark() + "\n";
    char szLine[96];
    std::snprintf(szLine, sizeof szLine, "replaces %llx brings %llx\n", nReplaced, CDigest::Of(strText));
    strJournal += szLine;
    const std::string strMarked = pathMarked.string();
    std::snprintf(szLine, sizeof szLine, "%zu ", strMarked.size());
    strJournal += "commit " + strCommitId + " " + szLine + strMarked + "\n";
    strJournal += "text\n" + strText;
    try {
        // Synced under its name before the commit: what the next run finds is whole.
        CAtomicFile file(CStringFromPath(journal));
        file.Write(strJournal.data(), strJournal.size());
        file.Commit();
    } catch (CFileException* pException) {
        const CString strReason = pException->GetMessage();
        pException->Delete();
        throw CEavException(CEavException::FormatText(
            L"The restore cannot keep its fabrication data for the host master data file %s first (%s); nothing was "
            L"restored",
            CStringFromPath(source), strReason));
    }
    return journal;
}

std::filesystem::path CPbzMDFRestoreRecord::PathOf(const std::filesystem::path& source)
{
    std::filesystem::path record = source;
    record += ".restore-pending";
    return record;
}

void CPbzMDFRestoreRecord::Remove(const std::filesystem::path& record) noexcept { CFolderCall::Unlink(record); }

void CPbzMDFRestoreRecord::Finish(const std::filesystem::path& source) noexcept
{
    try {
        const std::filesystem::path pathJournal = PathOf(source);
        const std::string strJournal = pathJournal.string();
        const std::string strSource = source.string();
        const std::string strAgain = "restore the backup again to finish it, or remove " + strJournal + " to keep the host master data as they are";
        std::string strWhy;
        const std::optional<std::string> strBytes = ReadRecord(pathJournal, strWhy);
        if (!strBytes) {
            if (!strWhy.empty()) {
                Tell("warning: " + strJournal + " was left as it is and not read: " + strWhy + ", so it is no record of a restore " +
                     "of this user; if it is, whether the last restore into " + strSource + " was done cannot be told: " + strAgain);
            }
            return;
        }
        const std::optional<SImportJournal> journal = ParseJournal(*strBytes);
        if (!journal) {
            Tell("warning: " + strJournal + " is no whole record of a restore of fabrication data, so the last restore into " + strSource +
                 " cannot be told done or not; " + strAgain);
            return;
        }
        // A restore of this machine that still runs has not come to its commit's end yet: its record is its own.
        const std::string strOwnMark = CAtomicFile::RunMark();
        const std::string strMachine = strOwnMark.substr(0, strOwnMark.rfind('-') + 1);
        if (journal->strRun.rfind(strMachine, 0) == 0 && journal->strRun != strOwnMark &&
            !CAtomicFile::IsAbandonedRunName("run " + journal->strRun, "run "))
            return;
        // Any restore, of any machine or container sharing these rules, holds the lock until its file is in
        // place: while somebody else holds it, the record may be that restore's, going on.
        const CRestoreLockLook lock;
        if (!lock.IsHeld()) {
            Tell("note: " + strJournal + " is left as it is: it may belong to a restore that still runs, as the rules' restore lock is " +
                 lock.GetHolder().ToUtf8() + "; the next run looks at it again");
            return;
        }
        CString strCannot;
        const CDbiCommitMark::ELook eLook = CDbiCommitMark::Look(journal->pathMarked, journal->strCommitId, &strCannot);
        if (eLook == CDbiCommitMark::ELook::eHoldsNot) {
            CFolderCall::Unlink(pathJournal);
            Tell("a restore cut off before its commit left " + strJournal + "; the rules and " + strSource +
                 " are as they were before it, and the record was removed");
            return;
        }
        if (eLook == CDbiCommitMark::ELook::eCannotTell) {
            Tell("warning: the last restore is half done: it was cut off after it kept its fabrication data, and whether its rules "
                 "were committed cannot be told (" + journal->pathMarked.string() + ": " + strCannot.ToUtf8() +
                 "), so its fabrication data (kept in " + strJournal + ") were not put into " + strSource + "; " + strAgain);
            return;
        }
        const std::optional<std::string> strNow = ReadBytes(source);
        const unsigned long long nNow = strNow ? CDigest::Of(*strNow) : 0;
        if (strNow && nNow == journal->nBrought) {
            CFolderCall::Unlink(pathJournal);
            return;
        }
        if (!strNow || nNow != journal->nReplaced) {
            Tell("warning: the last restore is half done: its rules were committed, but " + strSource +
                 " was changed since it was cut off, so its fabrication data (kept in " + strJournal + ") were not put into it; " + strAgain);
            return;
        }
        CAtomicFile file(CStringFromPath(source));
        file.Write(journal->strText.data(), journal->strText.size());
        file.Commit();
        CFolderCall::Unlink(pathJournal);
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
    std::string strSource;
    try {
        strSource = CDbiCommitMark::ReadNote(strMarkDatabase);
    } catch (CEavException& e) {
        Tell("warning: whether a restore was cut off cannot be told: the rules' restore mark cannot be read (" + e.GetText().ToUtf8() + ")");
        return;
    }
    if (!strSource.empty())
        Finish(strSource);
}

