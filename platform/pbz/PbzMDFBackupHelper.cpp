/*
 * Copies fabrication-data records between the host's JSON master data file and a backup. Storing
 * filters the file's records by project type and serializes them; Loading fills m_vctImport, which
 * GetImportList summarizes and Import merges by number into a parsed copy of the file. Import
 * leaves its result in a temporary file, held as m_pPending with its text in m_strPendingText.
 * From there JournalImport can record that text, and then CommitImport puts the file in place or
 * AbandonImport drops it. The loaded records stay owned here until CleanImportList deletes them.
 */
#include "pbz/PbzMDFBackupHelper.h"

#include "afx/AtomicFile.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/Serialize.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzMDFBackupData.h"
#include "pbz/PbzMDFFabricationData.h"
#include "pbz/PbzInterruptedRuns.h"
#include "pbz/PbzMDFRestoreRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string_view>
#include <map>
#include <tuple>
#include <vector>
#include <set>
#include <sstream>
#include <string>

static const wchar_t* const s_pszSource = L".\\PbzMDFBackupHelper.cpp";

namespace {

using CJson = nlohmann::ordered_json;

const char* const s_pszVectorName = "PBZMDFDATA";
const char* const s_pszRecords = "fabricationData";

// ProjectTypeOf reads the leading number back out of this text, so the number must stay first and
// the colon must follow it.
CString Entry(long lProjectType)
{
    return ToString(lProjectType) + L" : " + CPamArticleAdmin::GetObjectW()->GetProjectTypeText(lProjectType);
}

// The project type a choice names: the number before its first ':'.
long ProjectTypeOf(const CString& strChoice)
{
    // Only the first colon splits, so the type's text may hold colons of its own; a choice without
    // a colon is taken whole as the number.
    const int iColon = strChoice.Find(L':');
    CString strKey = iColon < 0 ? strChoice : strChoice.Left(iColon);
    strKey.Trim();
    long lType = 0;
    UtilConvert(strKey, lType);
    // Converting back and comparing catches what the conversion alone would let through: "2 : x"
    // gives "2" and passes, while "02", "2a" and an empty key do not equal the text of their
    // number and throw.
    if (ToString(lType) != strKey)
        throw CEavException(CEavException::FormatText(L"%s names no project type of the fabrication data", QuotedText(strChoice)));
    return lType;
}

// The leaves in which two records differ, by their path ("drainage.maxSpacing"), with the stored value and the
// backup's as JSON text; a member one of them lacks is told as "none".
void JsonDifferences(const CJson& stored, const CJson& file, const std::string& strPath,
                     std::vector<std::tuple<CString, CString, CString>>& vctDiffering)
{
    // Recursion goes on only while both sides are objects. With 600 stored and 800 in the backup
    // under drainage.maxSpacing, the result is one entry: "drainage.maxSpacing", "600", "800".
    if (stored.is_object() && file.is_object()) {
        for (const auto& [strKey, value] : stored.items()) {
            const std::string strMember = strPath.empty() ? strKey : strPath + "." + strKey;
            // A member the backup lacks is passed as a null value, which the text below shows as
            // "none".
            JsonDifferences(value, file.contains(strKey) ? file[strKey] : CJson(), strMember, vctDiffering);
        }
        // The second pass takes only the members the first could not see, those the backup alone
        // has; shared ones would otherwise be listed twice.
        for (const auto& [strKey, value] : file.items()) {
            if (!stored.contains(strKey))
                JsonDifferences(CJson(), value, strPath.empty() ? strKey : strPath + "." + strKey, vctDiffering);
        }
        return;
    }
    // Lists are compared and told whole, as is an object that faces anything but an object.
    if (stored == file)
        return;
    // dump() keeps the quotes of a string, so a stored text "none" still looks different from an
    // absent member.
    auto text = [](const CJson& value) { return CString::FromUtf8(value.is_null() ? std::string("none") : value.dump()); };
    vctDiffering.emplace_back(CString::FromUtf8(strPath), text(stored), text(file));
}

// No host master data file comes near it.
constexpr size_t s_nHostDataBound = size_t{1} << 30;

CJson ReadJson(const std::filesystem::path& path)
{
    std::string strText;
    if (const int iErr = CFolderCall::ReadFileHeld(path, s_nHostDataBound, strText); iErr != 0) {
        throw CEavException(CEavException::FormatText(L"The host master data file %s cannot be read: %S", ShownPath(path),
                                                      std::strerror(iErr)));
    }
    if (strText.size() > s_nHostDataBound)
        throw CEavException(CEavException::FormatText(L"The host master data file %s is larger than a gigabyte", ShownPath(path)));
    try {
        return CJson::parse(strText);
    } catch (const CJson::exception& e) {
        throw CEavException(CEavException::FormatText(L"The host master data file %s is no JSON document: %S",
                                                      ShownPath(path), e.what()));
    }
}

// The fabrication-data records of a master data document (empty when it has none).
const CJson& RecordsOf(const CJson& document, const std::filesystem::path& path)
{
    // Static because the function returns a reference: a local empty list would be gone before the
    // caller loops over it. The other result points into the document, which must outlive its use.
    static const CJson s_empty = CJson::array();
    if (!document.is_object())
        throw CEavException(CEavException::FormatText(L"The host master data file %s holds no object", ShownPath(path)));
    auto it = document.find(s_pszRecords);
    if (it == document.end())
        return s_empty;
    if (!it->is_array())
        throw CEavException(CEavException::FormatText(L"%s: /%S: expected a list", ShownPath(path), s_pszRecords));
    return *it;
}

// The number or project type of a record; a record without a whole number there is no record.
long MemberOf(const CJson& record, const char* pszKey, bool bRequired, const CString& strWhere)
{
    auto it = record.find(pszKey);
    // An optional member that is absent counts as 0, so a record without projectType belongs to
    // type 0. One that is present must still be a JSON integer: 2.0 or "2" throws.
    if (it == record.end() && !bRequired)
        return 0;
    if (it == record.end() || !it->is_number_integer())
        throw CEavException(CEavException::FormatText(L"%s: expected a whole number \"%S\"", strWhere, pszKey));
    return it->get<long>();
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

void CPbzMDFBackupHelper::GetDetails(std::vector<CString>& vctDetails) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        vctDetails.clear();
        const std::filesystem::path& source = CPbzMDFFabricationData::GetSourceFile();
        if (source.empty())
            return;
        // The map's key order is what makes the choices come out ascending by type.
        std::map<long, long> mapRecords; // records by project type
        const CJson document = ReadJson(source);
        long lIndex = 0;
        for (const CJson& record : RecordsOf(document, source)) {
            // The index counts from 0, so a fault in the third record is reported at
            // /fabricationData/2.
            const CString strWhere = CEavException::FormatText(L"%s: /%S/%ld", CStringFromPath(source), s_pszRecords, lIndex++);
            ++mapRecords[MemberOf(record, "projectType", false, strWhere)];
        }
        for (const auto& [lType, lRecords] : mapRecords)
            vctDetails.push_back(NamedEntry(lType, lRecords));
    });
}

CString CPbzMDFBackupHelper::NamedEntry(long lType, long lRecords)
{
    // The project type's name comes from the host master data; without it the entry tells what it holds, and
    // where host master data are loaded that name none, says so rather than to name them.
    CString strEntry = Entry(lType);
    // Entry has already put "7 : " in front, so the added words give, for example, "7 : 3 records
    // of project type 7 (...)", which ProjectTypeOf can still read as 7.
    if (CPamArticleAdmin::GetObjectW()->GetProjectTypeText(lType).IsEmpty()) {
        const bool bHostData = !CPbzMDFFabricationData::GetSourceFile().empty();
        strEntry += CEavException::FormatText(bHostData ? L"%ld record%s of project type %ld (the host master data name no such project type)"
                                                        : L"%ld record%s of project type %ld (--host-data names the type)",
                                              lRecords, lRecords == 1 ? L"" : L"s", lType);
    }
    return strEntry;
}

void CPbzMDFBackupHelper::GetImportList(CTVector<CString>& vctEntries) const
{
    vctEntries.clear();
    std::map<long, long> mapRecords; // records by project type
    for (const CPbzMDFBackupData* pRecord : m_vctImport) {
        // A null slot stands for a record that could not be read; it is not counted here and
        // Import skips it as well.
        if (pRecord)
            ++mapRecords[pRecord->GetProjectType()];
    }
    for (const auto& [lType, lRecords] : mapRecords)
        vctEntries.push_back(NamedEntry(lType, lRecords));
}

void CPbzMDFBackupHelper::Storing(const CTVector<CString>& vctExportList, CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The marker counts only in first place. Anywhere else it goes through ProjectTypeOf,
        // which throws because it is no number. An empty list chooses no type, so no records are
        // written.
        const bool bComplete = !vctExportList.empty() && vctExportList.front() == L"$COMPLETE$";
        std::set<long> setTypes;
        if (!bComplete) {
            for (const CString& strChoice : vctExportList)
                setTypes.insert(ProjectTypeOf(strChoice));
        }
        CTVector<CPbzMDFBackupData*> vctRecords;
        // Deletes the records on every way out, also when a later record or the serializing
        // throws. It is declared after vctRecords and so is destroyed before the vector it refers
        // to.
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
                const CString strWhere = CEavException::FormatText(L"%s: /%S/%ld", ShownPath(source), s_pszRecords, lIndex++);
                // Number and type are checked before the filter, so a malformed record stops the
                // backup even when its type was not chosen.
                const long lNumber = MemberOf(record, "number", true, strWhere);
                const long lType = MemberOf(record, "projectType", false, strWhere);
                // The whole record is kept as compact JSON text, so members this code does not
                // know travel along.
                if (bComplete || setTypes.count(lType))
                    vctRecords.push_back(new CPbzMDFBackupData(lNumber, lType, CString::FromUtf8(record.dump())));
            }
        }
        // Reached without a source file too, so the vector is then written with no records rather
        // than left out.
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
    // Without this the vector would keep dangling pointers, and the next call or the destructor
    // would delete them again.
    m_vctImport.clear();
}

void CPbzMDFBackupHelper::RefuseWithoutSource()
{
    throw CEavException(L"The fabrication data cannot be restored: no host master data are loaded, so there is "
                        L"no file to put them into. Name the host master data file with --host-data, or "
                        L"restore the other entries alone with --select (--list shows them)");
}

void CPbzMDFBackupHelper::Import(const CTVector<CString>& vctEntries, bool bOverwrite,
                                 std::map<CString, CEavRestoreOutcome>* pOutcomes)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::set<long> setTypes;
        std::map<long, CEavRestoreOutcome*> mapOutcomes; // by project type, the entry's
        for (const CString& strChoice : vctEntries) {
            setTypes.insert(ProjectTypeOf(strChoice));
            // Looking the choice up creates its outcome, so an entry none of whose records were
            // loaded still gets one. The kept pointer stays valid because std::map does not move
            // its elements on insertion.
            if (pOutcomes)
                mapOutcomes[ProjectTypeOf(strChoice)] = &(*pOutcomes)[strChoice];
        }
        CEavRestoreOutcome untold; // where no outcome is asked for (pOutcomes null)
        auto outcomeOf = [&](long lType) {
            const auto it = mapOutcomes.find(lType);
            return it == mapOutcomes.end() ? &untold : it->second;
        };
        std::vector<const CPbzMDFBackupData*> vctChosen;
        for (const CPbzMDFBackupData* pRecord : m_vctImport) {
            if (pRecord && setTypes.count(pRecord->GetProjectType()))
                vctChosen.push_back(pRecord);
        }
        // Comes before the source check, so a restore that chooses no fabrication data also works
        // without host master data.
        if (vctChosen.empty())
            return;
        const std::filesystem::path& source = CPbzMDFFabricationData::GetSourceFile();
        if (source.empty())
            RefuseWithoutSource();

        // On top of an import still pending, so that two imports in a row both count.
        const std::filesystem::path base = m_pPending ? GetPendingFile() : source;
        CJson document = ReadJson(base);
        RecordsOf(document, base); // checks the document
        // The non-const lookup adds a null member when the document has no such list; the next
        // step turns it into an empty list to append to. From here on the changes touch only this
        // parsed copy.
        CJson& records = document[s_pszRecords];
        if (records.is_null())
            records = CJson::array();
        std::map<long, size_t> mapByNumber;
        for (size_t i = 0; i < records.size(); ++i) {
            const CString strWhere = CEavException::FormatText(L"%s: /%S/%ld", ShownPath(base), s_pszRecords, static_cast<long>(i));
            // emplace keeps the first position when a number occurs twice in the file, so it is
            // the first such record that is compared and replaced.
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
            // The type check matters because records were chosen by the column value: a text
            // naming another type would slip past the choice. is_object comes first, so MemberOf
            // sees only objects.
            if (!record.is_object() || MemberOf(record, "number", true, strWhere) != pRecord->GetNumber() ||
                MemberOf(record, "projectType", false, strWhere) != pRecord->GetProjectType()) {
                throw CEavException(CEavException::FormatText(L"%s does not hold its own number and project type", strWhere));
            }
            CEavRestoreOutcome& outcome = *outcomeOf(pRecord->GetProjectType());
            auto it = mapByNumber.find(pRecord->GetNumber());
            // The outcome is noted before the record is stored, because storing moves the record
            // away and the comparison needs it whole.
            if (it == mapByNumber.end()) {
                outcome.NoteAdded();
            } else if (records[it->second] == record) {
                outcome.NoteEqual();
            } else {
                std::vector<std::tuple<CString, CString, CString>> vctDiffering;
                JsonDifferences(records[it->second], record, std::string(), vctDiffering);
                outcome.NoteDiffering(bOverwrite, CEavRestoreOutcome::DescribeDifference(
                                                      {{L"number", ToString(pRecord->GetNumber())}}, vctDiffering, bOverwrite));
            }
            if (it == mapByNumber.end()) {
                // The size before the append is the new record's index: with 5 records present it
                // is 5. Entering it here makes a later backup record of the same number meet this
                // one instead of being added twice.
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

        // The ordered JSON type keeps the members in the order they were read, so the rewrite does
        // not reshuffle the host's file.
        const std::string strText = document.dump(2) + "\n";
        // The target is the host's file even when the base was an earlier pending one, since the
        // commit has to replace the former.
        auto pFile = std::make_unique<CAtomicFile>(CStringFromPath(source));
        m_accessLost = pFile->KeepTargetAccess();
        pFile->Write(strText.data(), strText.size());
        pFile->Flush();
        // The earlier pending file goes only after the new one is written and flushed; if that
        // throws, the earlier import is still pending.
        if (m_pPending)
            m_pPending->Discard();
        m_pPending = std::move(pFile);
        // JournalImport records this text, so it must be the same bytes as those written to the
        // pending file.
        m_strPendingText = strText;
    });
}

void CPbzMDFBackupHelper::CommitImport()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pPending)
            return;
        // Taken out of the member first, so that a failing commit leaves nothing pending.
        std::unique_ptr<CAtomicFile> pFile = std::move(m_pPending);
        m_strPendingText.clear();
        m_pathRewritten = PathFromCString(pFile->GetTarget());
        const std::filesystem::path journal = std::move(m_pathJournal);
        // A moved-from path has no specified content, so it is cleared explicitly. When the commit
        // below throws, AbandonImport then finds no journal to settle and the record stays on
        // disk.
        m_pathJournal.clear();
        // Must come before the record is removed: a kill between the two in the other order would
        // lose the only note of the new text.
        pFile->Commit();
        CPbzMDFRestoreRecord::TellAccessLost(m_pathRewritten, m_accessLost);
        // A record that stays names a text the file now holds: the next run only removes it.
        if (!journal.empty())
            CPbzMDFRestoreRecord::Remove(journal);
    });
}

void CPbzMDFBackupHelper::AbandonImport() noexcept
{
    if (m_pPending)
        m_pPending->Discard();
    m_pPending.reset();
    m_strPendingText.clear();
    // The journal is named after the file with a suffix added, so the stem gives the file back:
    // "host.json.restore-pending" yields "host.json".
    if (!m_pathJournal.empty()) {
        // A commit that answered an error may have been made: the journal goes only when it was not.
        const std::filesystem::path source = m_pathJournal.parent_path() / m_pathJournal.stem();
        m_pathJournal.clear();
        CPbzInterruptedRuns::Settle({.vctHostData = {source}});
    }
}

void CPbzMDFBackupHelper::JournalImport(const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pPending)
            return;
        // Runs after Import and before CommitImport, which clears the text used here. The member
        // is set only when the write succeeds, so a throw leaves no journal path behind.
        m_pathJournal = CPbzMDFRestoreRecord::Write(PathFromCString(m_pPending->GetTarget()), m_strPendingText, strMarkDatabase, pBegun);
    });
}

std::filesystem::path CPbzMDFBackupHelper::GetPendingFile() const
{
    // While an import is pending, both the next Import and InitFabricationData read this path in
    // place of the host's file.
    return m_pPending ? PathFromCString(m_pPending->GetTemporaryPath()) : std::filesystem::path();
}

void CPbzMDFBackupHelper::ImportValue(const CString& strValue)
{
    CEavTracer::GetObjectW().Trace(L"MDF import value passed over: " + strValue, s_pszSource, __LINE__);
}
