#include "pbz/PbzMDFRestoreRecord.h"

#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/ThisMachine.h"
#include "afx/TrustedRead.h"
#include "eav/EavException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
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

// A place as PlaceOf writes it: "machine <machine id>\t<folder identity>" (FolderIdentityText).
constexpr std::string_view s_strPlaceHead = "machine ";

std::optional<CPbzMDFRestoreRecord::SRecord> ParseRecord(const std::string& strJournal)
{
    if (strJournal.compare(0, s_strJournalHead.size(), s_strJournalHead) != 0)
        return std::nullopt;
    CPbzMDFRestoreRecord::SRecord journal;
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
    const CDbiCommitMark::SWritten marked = CDbiCommitMark::Write(strMarkDatabase, strCommitId, MarkNoteOf(source), PlaceOf(source));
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
    SRecord read;
    const bool bRead = Read(record, source, read, strWhy) == ERead::eRead;
    CFolderCall::UnlinkHeld(record);
    // The record is settled: its mark has nothing left to tell. Gone only after the record, so that a kill
    // between the two leaves a mark without a record, which misleads nobody.
    if (bRead)
        CDbiCommitMark::Remove(read.pathMarked, read.strCommitId);
}

CPbzMDFRestoreRecord::ERead CPbzMDFRestoreRecord::Read(const std::filesystem::path& record, const std::filesystem::path& source, SRecord& read,
                                                        std::string& strWhy)
{
    strWhy.clear();
    std::string strBytes;
    const STrustedRead trusted = ReadTrustedFile(record, s_nRecordBound, strBytes, source);
    switch (trusted.eAnswer) {
    case ETrustedRead::eRead:
        if (std::optional<SRecord> parsed = ParseRecord(strBytes)) {
            read = std::move(*parsed);
            return ERead::eRead;
        }
        return ERead::eNotWhole;
    case ETrustedRead::eMissing:
        return ERead::eNone;
    case ETrustedRead::eRefused:
        strWhy = trusted.strWhy;
        return ERead::eRefused;
    case ETrustedRead::eCannotTell:
        break;
    }
    if (IsNoRecordThere(trusted.iErr))
        return ERead::eNone;
    strWhy = std::string("cannot be read (") + std::strerror(trusted.iErr) + ")";
    return ERead::eCannotLook;
}

bool CPbzMDFRestoreRecord::IsNoRecordThere(int iErr) { return iErr == ENOENT || iErr == ENOTDIR || iErr == ELOOP || iErr == ENAMETOOLONG; }

std::string CPbzMDFRestoreRecord::PlaceOf(const std::filesystem::path& source)
{
    const std::string& strMachine = CThisMachine::MachineId();
    if (strMachine.empty())
        return std::string();
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(source, ec);
    const int fd = CFolderCall::OpenHeld(whole.parent_path(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    SFolderIdentity folder;
    const bool bKnown = FolderIdentityOf(fd, folder);
    ::close(fd);
    return bKnown ? std::string(s_strPlaceHead) + strMachine + "\t" + FolderIdentityText(folder) : std::string();
}

bool CPbzMDFRestoreRecord::ParsePlace(const std::string& strPlace, SPlace& place)
{
    const size_t nTab = strPlace.find('\t');
    if (strPlace.compare(0, s_strPlaceHead.size(), s_strPlaceHead) != 0 || nTab == std::string::npos)
        return false;
    place.strMachine = strPlace.substr(s_strPlaceHead.size(), nTab - s_strPlaceHead.size());
    return place.strMachine.size() == 32 && place.strMachine.find_first_not_of("0123456789abcdef") == std::string::npos &&
           ParseFolderIdentityText(std::string_view(strPlace).substr(nTab + 1), place.folder);
}

