#include "pbz/PbzMDFBackupHelper.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/FileException.h"
#include "dbi/DbiConnection.h"
#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/Serialize.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzMDFBackupData.h"
#include "pbz/PbzMDFFabricationData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

static const wchar_t* const s_pszSource = L".\\PbzMDFBackupHelper.cpp";

namespace {

using CJson = nlohmann::ordered_json;

const char* const s_pszVectorName = "PBZMDFDATA";
const char* const s_pszRecords = "fabricationData";

CString Entry(long lProjectType)
{
    return ToString(lProjectType) + L" : " + CPamArticleAdmin::GetObjectW()->GetProjectTypeText(lProjectType);
}

// The project type a choice names: the number before its first ':'.
long ProjectTypeOf(const CString& strChoice)
{
    const int iColon = strChoice.Find(L':');
    CString strKey = iColon < 0 ? strChoice : strChoice.Left(iColon);
    strKey.Trim();
    long lType = 0;
    UtilConvert(strKey, lType);
    if (ToString(lType) != strKey)
        throw CEavException(CEavException::FormatText(L"\"%s\" names no project type of the fabrication data", strChoice));
    return lType;
}

CJson ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CEavException(CEavException::FormatText(L"The host master data file %s cannot be read", CStringFromPath(path)));
    try {
        return CJson::parse(in);
    } catch (const CJson::exception& e) {
        throw CEavException(CEavException::FormatText(L"The host master data file %s is no JSON document: %S",
                                                      CStringFromPath(path), e.what()));
    }
}

// The fabrication-data records of a master data document (empty when it has none).
const CJson& RecordsOf(const CJson& document, const std::filesystem::path& path)
{
    static const CJson s_empty = CJson::array();
    if (!document.is_object())
        throw CEavException(CEavException::FormatText(L"The host master data file %s holds no object", CStringFromPath(path)));
    auto it = document.find(s_pszRecords);
    if (it == document.end())
        return s_empty;
    if (!it->is_array())
        throw CEavException(CEavException::FormatText(L"%s: /%S: expected a list", CStringFromPath(path), s_pszRecords));
    return *it;
}

// The number or project type of a record; a record without a whole number there is no record.
long MemberOf(const CJson& record, const char* pszKey, bool bRequired, const CString& strWhere)
{
    auto it = record.find(pszKey);
    if (it == record.end() && !bRequired)
        return 0;
    if (it == record.end() || !it->is_number_integer())
        throw CEavException(CEavException::FormatText(L"%s: expected a whole number \"%S\"", strWhere, pszKey));
    return it->get<long>();
}

// The bytes of the file; none when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::filesystem::path JournalOf(const std::filesystem::path& source)
{
    std::filesystem::path journal = source;
    journal += ".restore-pending";
    return journal;
}

// The journal of a restore's host data step:
//   "tarmex restore of fabrication data\n"
//   "run <run mark>\n" (whether the restore still runs)
//   "replaces <digest of the old text> brings <digest of the new text>\n"
//   "rules <change counter> <bytes of the path> <path>\n" for each rules file the restore writes
//   "text\n" and the new text.
constexpr std::string_view s_strJournalHead = "tarmex restore of fabrication data\n";

struct SImportJournal
{
    std::string strRun;
    unsigned long long nReplaced = 0;
    unsigned long long nBrought = 0;
    std::vector<std::pair<std::filesystem::path, long long>> vctRules;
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
    for (;;) {
        if (strJournal.compare(nAt, 5, "text\n") == 0) {
            journal.strText = strJournal.substr(nAt + 5);
            break;
        }
        long long llCounter = 0;
        size_t nBytes = 0;
        int iUsed = 0;
        if (std::sscanf(strJournal.c_str() + nAt, "rules %lld %zu %n", &llCounter, &nBytes, &iUsed) != 2 || iUsed <= 0 ||
            nAt + static_cast<size_t>(iUsed) + nBytes >= strJournal.size() || strJournal[nAt + static_cast<size_t>(iUsed) + nBytes] != '\n')
            return std::nullopt;
        journal.vctRules.emplace_back(strJournal.substr(nAt + static_cast<size_t>(iUsed), nBytes), llCounter);
        nAt += static_cast<size_t>(iUsed) + nBytes + 1;
    }
    if (CDigest::Of(journal.strText) != journal.nBrought)
        return std::nullopt;
    return journal;
}

// Whether the restore a journal names committed its rules: every file's counter raised (true), none
// raised (false), or cannot be told (none).
std::optional<bool> WasCommitted(const SImportJournal& journal)
{
    size_t nRaised = 0;
    size_t nKept = 0;
    for (const auto& [path, llBefore] : journal.vctRules) {
        const long long llNow = CDbiConnection::ReadChangeCounter(path);
        if (llBefore < 0 || llNow < 0)
            return std::nullopt;
        ++(llNow == llBefore ? nKept : nRaised);
    }
    if (nKept == 0)
        return true; // also a restore that wrote no rules file: its commit changed nothing
    if (nRaised == 0)
        return false;
    return std::nullopt;
}

void Tell(const std::string& strLine)
{
    std::fprintf(stderr, "tarmex: %s\n", strLine.c_str());
    std::fflush(stderr);
}

} // namespace

CPbzMDFBackupHelper& CPbzMDFBackupHelper::GetObjectW()
{
    static CPbzMDFBackupHelper s_helper;
    return s_helper;
}

CPbzMDFBackupHelper::CPbzMDFBackupHelper() = default;

CPbzMDFBackupHelper::~CPbzMDFBackupHelper()
{
    AbandonImport();
    CleanImportList();
}

void CPbzMDFBackupHelper::GetDetails(const CTVector<long>& vctProjectTypes, std::vector<CString>& vctDetails) const
{
    vctDetails.clear();
    for (long lType : vctProjectTypes)
        vctDetails.push_back(Entry(lType));
}

void CPbzMDFBackupHelper::GetImportList(CTVector<CString>& vctEntries) const
{
    vctEntries.clear();
    std::set<long> setTypes;
    for (const CPbzMDFBackupData* pRecord : m_vctImport) {
        if (pRecord)
            setTypes.insert(pRecord->GetProjectType());
    }
    for (long lType : setTypes)
        vctEntries.push_back(Entry(lType));
}

void CPbzMDFBackupHelper::Storing(const CTVector<CString>& vctExportList, CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const bool bComplete = !vctExportList.empty() && vctExportList.front() == L"$COMPLETE$";
        std::set<long> setTypes;
        if (!bComplete) {
            for (const CString& strChoice : vctExportList)
                setTypes.insert(ProjectTypeOf(strChoice));
        }
        CTVector<CPbzMDFBackupData*> vctRecords;
        struct SOwned
        {
            CTVector<CPbzMDFBackupData*>& vct;
            ~SOwned()
            {
                for (CPbzMDFBackupData* p : vct)
                    delete p;
            }
        } owned{vctRecords};
        const std::filesystem::path& source = CPbzMDFFabricationData::GetSourceFile();
        if (!source.empty()) {
            const CJson document = ReadJson(source);
            long lIndex = 0;
            for (const CJson& record : RecordsOf(document, source)) {
                const CString strWhere = CEavException::FormatText(L"%s: /%S/%ld", CStringFromPath(source), s_pszRecords, lIndex++);
                const long lNumber = MemberOf(record, "number", true, strWhere);
                const long lType = MemberOf(record, "projectType", false, strWhere);
                if (bComplete || setTypes.count(lType))
                    vctRecords.push_back(new CPbzMDFBackupData(lNumber, lType, CString::FromUtf8(record.dump())));
            }
        }
        EavSerializeVector(ser, vctRecords, s_pszVectorName);
    });
}

void CPbzMDFBackupHelper::Loading(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { EavSerializeVector(ser, m_vctImport, s_pszVectorName); });
}

void CPbzMDFBackupHelper::CleanImportList()
{
    for (CPbzMDFBackupData* pRecord : m_vctImport)
        delete pRecord;
    m_vctImport.clear();
}

void CPbzMDFBackupHelper::Import(const CTVector<CString>& vctEntries, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::set<long> setTypes;
        for (const CString& strChoice : vctEntries)
            setTypes.insert(ProjectTypeOf(strChoice));
        std::vector<const CPbzMDFBackupData*> vctChosen;
        for (const CPbzMDFBackupData* pRecord : m_vctImport) {
            if (pRecord && setTypes.count(pRecord->GetProjectType()))
                vctChosen.push_back(pRecord);
        }
        if (vctChosen.empty())
            return;
        const std::filesystem::path& source = CPbzMDFFabricationData::GetSourceFile();
        if (source.empty()) {
            throw CEavException(L"The fabrication data cannot be restored: no host master data are loaded, so there is "
                                L"no file to put them into. Name the host master data file with --host-data, or "
                                L"restore the other entries alone with --select (--list shows them)");
        }

        // On top of an import still pending, so that two imports in a row both count.
        const std::filesystem::path base = m_pPending ? GetPendingFile() : source;
        CJson document = ReadJson(base);
        RecordsOf(document, base); // checks the document
        CJson& records = document[s_pszRecords];
        if (records.is_null())
            records = CJson::array();
        std::map<long, size_t> mapByNumber;
        for (size_t i = 0; i < records.size(); ++i) {
            const CString strWhere = CEavException::FormatText(L"%s: /%S/%ld", CStringFromPath(base), s_pszRecords, static_cast<long>(i));
            mapByNumber.emplace(MemberOf(records[i], "number", true, strWhere), i);
        }
        bool bChanged = false;
        for (const CPbzMDFBackupData* pRecord : vctChosen) {
            const CString strWhere = CEavException::FormatText(L"the fabrication-data record %ld of the backup", pRecord->GetNumber());
            CJson record;
            try {
                record = CJson::parse(pRecord->GetRecord().ToUtf8());
            } catch (const CJson::exception& e) {
                throw CEavException(CEavException::FormatText(L"%s is no JSON object: %S", strWhere, e.what()));
            }
            if (!record.is_object() || MemberOf(record, "number", true, strWhere) != pRecord->GetNumber() ||
                MemberOf(record, "projectType", false, strWhere) != pRecord->GetProjectType()) {
                throw CEavException(CEavException::FormatText(L"%s does not hold its own number and project type", strWhere));
            }
            auto it = mapByNumber.find(pRecord->GetNumber());
            if (it == mapByNumber.end()) {
                mapByNumber.emplace(pRecord->GetNumber(), records.size());
                records.push_back(std::move(record));
                bChanged = true;
            } else if (bOverwrite && records[it->second] != record) {
                records[it->second] = std::move(record);
                bChanged = true;
            }
        }
        // The host's file is left alone when it would come out the same.
        if (!bChanged)
            return;

        const std::string strText = document.dump(2) + "\n";
        // What the journal says the restore replaces: the file as it stands, also under an import pending.
        const std::optional<std::string> strOld = ReadBytes(source);
        auto pFile = std::make_unique<CAtomicFile>(CStringFromPath(source));
        pFile->Write(strText.data(), strText.size());
        pFile->Flush();
        if (m_pPending)
            m_pPending->Discard();
        m_pPending = std::move(pFile);
        m_strPendingText = strText;
        m_nReplacedDigest = strOld ? CDigest::Of(*strOld) : 0;
    });
}

void CPbzMDFBackupHelper::CommitImport()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pPending)
            return;
        std::unique_ptr<CAtomicFile> pFile = std::move(m_pPending);
        m_strPendingText.clear();
        const std::filesystem::path journal = std::move(m_pathJournal);
        m_pathJournal.clear();
        pFile->Commit();
        // A journal that stays names a text the file now holds: the next run only removes it.
        std::error_code ec;
        if (!journal.empty())
            std::filesystem::remove(journal, ec);
    });
}

void CPbzMDFBackupHelper::AbandonImport() noexcept
{
    if (m_pPending)
        m_pPending->Discard();
    m_pPending.reset();
    m_strPendingText.clear();
    if (!m_pathJournal.empty()) {
        // A commit that answered an error may have been made: the journal goes only when it was not.
        const std::filesystem::path source = m_pathJournal.parent_path() / m_pathJournal.stem();
        m_pathJournal.clear();
        FinishCutImport(source);
    }
}

void CPbzMDFBackupHelper::JournalImport(const std::vector<std::pair<std::filesystem::path, long long>>& vctWritten)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pPending)
            return;
        const std::filesystem::path journal = JournalOf(PathFromCString(m_pPending->GetTarget()));
        std::string strJournal(s_strJournalHead);
        strJournal += "run " + CAtomicFile::RunMark() + "\n";
        char szLine[96];
        std::snprintf(szLine, sizeof szLine, "replaces %llx brings %llx\n", m_nReplacedDigest, CDigest::Of(m_strPendingText));
        strJournal += szLine;
        for (const auto& [path, llCounter] : vctWritten) {
            const std::string strPath = path.string();
            std::snprintf(szLine, sizeof szLine, "rules %lld %zu ", llCounter, strPath.size());
            strJournal += szLine + strPath + "\n";
        }
        strJournal += "text\n" + m_strPendingText;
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
                m_pPending->GetTarget(), strReason));
        }
        m_pathJournal = journal;
    });
}

void CPbzMDFBackupHelper::FinishCutImport(const std::filesystem::path& source) noexcept
{
    try {
        const std::filesystem::path pathJournal = JournalOf(source);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(pathJournal, ec)))
            return;
        const std::string strJournal = pathJournal.string();
        const std::string strSource = source.string();
        const std::string strAgain = "restore the backup again to finish it, or remove " + strJournal + " to keep the host master data as they are";
        const std::optional<std::string> strBytes = ReadBytes(pathJournal);
        const std::optional<SImportJournal> journal = strBytes ? ParseJournal(*strBytes) : std::nullopt;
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
        const std::optional<bool> bCommitted = WasCommitted(*journal);
        if (bCommitted && !*bCommitted) {
            std::filesystem::remove(pathJournal, ec);
            Tell("a restore cut off before its commit left " + strJournal + "; the rules and " + strSource +
                 " are as they were before it, and the record was removed");
            return;
        }
        if (!bCommitted) {
            Tell("warning: the last restore is half done: it was cut off after its rules were written, and whether they were "
                 "committed cannot be told, so its fabrication data (kept in " + strJournal + ") were not put into " + strSource + "; " +
                 strAgain);
            return;
        }
        const std::optional<std::string> strNow = ReadBytes(source);
        const unsigned long long nNow = strNow ? CDigest::Of(*strNow) : 0;
        if (strNow && nNow == journal->nBrought) {
            std::filesystem::remove(pathJournal, ec);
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
        std::filesystem::remove(pathJournal, ec);
        Tell("the last restore was cut off after its rules were committed; its fabrication data are now put into " + strSource);
    } catch (CFileException* pException) {
        Tell("warning: the last restore is half done: its fabrication data could not be put into " + source.string() + " (" +
             pException->GetMessage().ToUtf8() + "); restore the backup again to finish it");
        pException->Delete();
    } catch (const std::exception& e) {
        Tell(std::string("warning: the last restore into ") + source.string() + " cannot be told done or not: " + e.what());
    }
}

std::filesystem::path CPbzMDFBackupHelper::GetPendingFile() const
{
    return m_pPending ? PathFromCString(m_pPending->GetTemporaryPath()) : std::filesystem::path();
}

void CPbzMDFBackupHelper::ImportValue(const CString& strValue)
{
    CEavTracer::GetObjectW().Trace(L"MDF import value passed over: " + strValue, s_pszSource, __LINE__);
}
