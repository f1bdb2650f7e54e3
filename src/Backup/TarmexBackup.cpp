#include "Backup/TarmexBackup.h"

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexBackupHelper.h"
#include "Backup/TarmexCustomizationBackup.h"
#include "Backup/TarmexRulesChangeLock.h"
#include "afx/AtomicFile.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/RunMark.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiReadMoment.h"
#include "dbi/DbiTransaction.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/EavUserMessage.h"
#include "eav/JobInterrupts.h"
#include "eav/MessageBox.h"
#include "eav/SerialFileStream.h"
#include "eav/Texts.h"
#include "eav/XmlSerialize.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzMDFBackupHelper.h"
#include "pbz/PbzMDFFabricationData.h"
#include "pbz/PbzInterruptedRuns.h"
#include "pbz/PbzMDFRestoreRecord.h"
#include "rulesdb/PbzDataBase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

static const wchar_t* const s_pszSource = L".\\TarmexBackup.cpp";

std::vector<CString> CTarmexBackup::s_vctRecognizedDataTypes;
std::vector<CString> CTarmexBackup::s_vctImportFaults;
std::vector<CTarmexBackup::SEntryOutcome> CTarmexBackup::s_vctOutcomes;
bool CTarmexBackup::s_bAnalysed = false;
long CTarmexBackup::s_lAnalysedTableNrRange = 0;

namespace {

const long s_lTextNoBackupFor = 30803; // "Für den Eintrag %s gibt es keine Datensicherung."

void Trace(const CString& strText, long lLine) { CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine); }

CString JoinLines(const std::vector<CString>& vctLines)
{
    CString str;
    for (const CString& strLine : vctLines)
        str += L"\n" + strLine;
    return str;
}

// The temporary files that killed backups of this machine left in the folder of strPath, for backup
// files of its kind (the same extension; without one, that name only): a backup is written under a
// temporary name and renamed in place, and a kill leaves the temporary file, which only a later backup
// into that folder can tell from a running one. The folder is shared with the user's other files.
void RemoveAbandonedBackups(const CString& strPath)
{
    const std::filesystem::path path = PathFromCString(strPath);
    const std::filesystem::path extension = path.extension();
    const std::filesystem::path name = path.filename();
    CAtomicFile::RemoveAbandoned(CStringFromPath(path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")),
                                 [&](const CString& strName) {
                                     const std::filesystem::path candidate = PathFromCString(strName);
                                     return extension.empty() ? CRunMark::CarriesTarget(candidate.string(), name.string())
                                                              : candidate.extension() == extension;
                                 });
}

// Runs body in the catch chain with the backup file as its context, and names the file once: the readers
// and writers of the file each add it on the way out, so that a message naming it already got it on
// two or three lines more. The other context lines stay; the source places go to the trace.
template <class Body>
decltype(auto) NamingTheFileOnce(long lLine, const CString& strPath, Body&& body)
{
    try {
        return EavCatchChain(s_pszSource, lLine, std::forward<Body>(body));
    } catch (CEavUserAbortException&) {
        throw;
    } catch (CEavException& e) {
        bool bNamed = e.GetText().Find(strPath) >= 0;
        CString strText = e.GetText();
        for (const CString& strMessage : e.GetMessages()) {
            if (strMessage.IsEmpty() || (strMessage == strPath && bNamed))
                continue;
            bNamed = bNamed || strMessage.Find(strPath) >= 0;
            strText += L"\n" + strMessage;
        }
        if (!bNamed)
            strText += L"\n" + strPath;
        CEavCompleteException complete(strText, e.GetLevel());
        for (const auto& [strSource, lSourceLine] : e.GetPaths())
            complete.AddPath(strSource, lSourceLine);
        throw complete;
    }
}

} // namespace

const CString& CTarmexBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexBackup");
    return s_strName;
}

CEavSerializable* CTarmexBackup::CreateNewObject() { return new (std::nothrow) CTarmexBackup(); }

CString CTarmexBackup::GetDataTypeText(long lID) const { return DbiGetText(lID); }

CPbzVctPairLongString CTarmexBackup::GetAllProjectTypes() const
{
    const CPamArticleAdmin* pAdmin = CPamArticleAdmin::GetObjectW();
    CPbzVctPairLongString vct;
    for (long lType : {0L, 2L})
        vct.emplace_back(lType, pAdmin->GetProjectTypeText(lType));
    return vct;
}

std::vector<CString> CTarmexBackup::GetSubDataTypes(long lID) const
{
    CTarmexBackupClass* pBackup = CTarmexBackupFactory::GetObjectW().GetBackupByID(lID);
    return pBackup ? pBackup->GetDetails() : std::vector<CString>();
}

std::vector<CString> CTarmexBackup::GetAllDataTypes() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        std::vector<CString> vctChoices;
        for (long lID : CTarmexBackupFactory::GetObjectW().GetIDs()) {
            const CString strID = ToString(lID);
            for (const CString& strDetail : GetSubDataTypes(lID))
                vctChoices.push_back(strID + L":" + strDetail);
        }
        return vctChoices;
    });
}

// ---- export ----

void CTarmexBackup::DoExport(const CString& strPath)
{
    NamingTheFileOnce(__LINE__, strPath, [&] {
        CEavSerialFileStream stream(true);
        if (!stream.Open(strPath)) {
            throw CEavException(CEavException::FormatText(
                L"The backup file %s cannot be written: its folder does not exist.", ShownPath(strPath).GetString()));
        }
        RemoveAbandonedBackups(strPath);
        // The serializer writes its document when it goes out of scope unless told otherwise: every way out
        // of the export but a finished one must discard it, so that a refused backup (the rules held by
        // another program, a data type that cannot be read) leaves the file that was there as it was,
        // and makes none where there was none.
        CEavXmlSerialize ser(stream, false);
        try {
            // A restore or an update that commits while the backup reads is in it whole or not at all: a
            // backup of rules that never existed together would restore them.
            const CDbiReadMoment moment(DbiGetLogicalDatabaseNames());
            SerializeObject(ser);
        } catch (...) {
            ser.Discard();
            throw;
        }
        // Flush puts the document in place whole (a temporary file renamed over the target) or throws. An
        // interrupt waits for the rename alone, so that the run ends knowing which file stands; one that
        // comes while the file is still being written ends the run, and the old file stays as it was.
        std::optional<CJobInterrupts::CHold> hold;
        ser.Flush([&] { hold.emplace(); });
        CJobInterrupts::FilesStand();
    });
}

void CTarmexBackup::SerializeObject(CEavSerialize& ser)
{
    if (ser.IsLoading())
        return;
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::vector<CString> vctFailed;
        // Writes one data type; a failure is noted and the others are still tried, so that the message
        // names every data type that cannot be written.
        auto writeDataType = [&](const CString& strName, auto&& fnWrite) {
            try {
                EavCatchChain(s_pszSource, __LINE__, [&] { return strName; }, fnWrite);
            } catch (CEavUserAbortException&) {
                throw;
            } catch (CEavException& e) {
                CEavTracer::GetObjectW().Trace(e, true);
                vctFailed.push_back(strName + L": " + EavCauseText(e));
            }
        };

        // The customization rows tell a reader that the table numbers are three-digit already.
        CTarmexCustomizationBackup customization;
        writeDataType(customization.GetBackupName(), [&] {
            if (CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::eTableNrRange) != 3)
                return;
            customization.SetExportList(CTVector<CString>());
            CEavSerializable* pObject = &customization;
            SerializeNamedObject(ser, customization.GetBackupName(), pObject);
        });

        CTVector<long> vctIds;
        CollectExportIds(m_vctExportFilter, vctIds);
        SortUniqueIds(vctIds); // a complete selection comes in the factory's order
        const CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
        for (long lID : vctIds) {
            const CString strName = factory.GetNameByID(lID);
            CTarmexBackupClass* pBackup = factory.GetBackup(strName);
            if (!pBackup)
                continue;
            writeDataType(strName, [&] {
                CTVector<CString> vctDetails;
                GetExportEntriesForId(m_vctExportFilter, lID, vctDetails);
                pBackup->SetExportList(vctDetails);
                CEavSerializable* pObject = pBackup;
                SerializeNamedObject(ser, strName, pObject);
            });
        }
        if (!vctFailed.empty())
            throw CEavException(L"The backup was not written; these data types could not be written:" + JoinLines(vctFailed));
    });
}

void SerializeNamedObject(CEavSerialize& ser, const CString& strName, CEavSerializable*& pObject)
{
    const std::string strEntry = strName.ToUtf8();
    if (ser.IsStoring()) {
        if (pObject)
            ser.WriteObject(strEntry, *pObject);
        return;
    }
    try {
        pObject = ser.ReadObject(strEntry).release();
    } catch (CEavSerializeException&) {
        pObject = nullptr;
    }
}

// ---- import ----

std::vector<CString> CTarmexBackup::GetRestoredDatabases() { return {L"pbzuser1", CPbzDataBase::GetUserDataBaseName()}; }

void CTarmexBackup::AnalyseImportFile(const CString& strPath)
{
    NamingTheFileOnce(__LINE__, strPath, [&] {
        // Nothing of an earlier file may be imported with this one.
        s_vctRecognizedDataTypes.clear();
        s_vctImportFaults.clear();
        s_bAnalysed = false;
        CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
        const CTVector<CString> vctNames = factory.GetNames();
        for (const CString& strName : vctNames)
            factory.GetBackup(strName)->CleanImportList();
        CTarmexCustomizationBackup::ClearImport();

        CEavSerialFileStream stream(false);
        stream.Open(strPath);
        CEavXmlSerialize ser(stream, false); // a file that is no backup document throws here

        std::vector<CString> vctFaults;
        // The object under strName when the file holds it and it is of the class strClass, read whole;
        // null when the file lacks it. An entry that cannot be read is a fault.
        auto readEntry = [&](const CString& strName, const CString& strClass) -> std::unique_ptr<CEavSerializable> {
            ser.ResetExportMaps();
            Trace(L"Look for Datatype : " + strName, __LINE__);
            const std::string strEntry = strName.ToUtf8();
            if (!ser.HasEntry(strEntry))
                return nullptr;
            try {
                std::unique_ptr<CEavSerializable> pObject = ser.ReadObjectChecked(
                    strEntry, [&](const CEavSerializable& object) { return object.GetSerialClassName() == strClass; },
                    strClass.ToUtf8().c_str());
                Trace(L"Found Datatype : " + strName, __LINE__);
                return pObject;
            } catch (CEavUserAbortException&) {
                throw;
            } catch (CEavException& e) {
                Trace(L"exception during Datatype : " + strName, __LINE__);
                vctFaults.push_back(e.GetText());
                return nullptr;
            }
        };

        // The porting mode: a file made before the table-number update is ported into updated rules.
        long lFileRange = 0;
        if (readEntry(CTarmexCustomizationBackup().GetBackupName(), CTarmexCustomizationBackup::SerialClassName()))
            lFileRange = CTarmexCustomizationBackup::GetValue(CTarmexCustomization::eTableNrRange);
        const long lLocalRange = CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::eTableNrRange);
        CTarmexPortingOption::GetObjectW().SetPortingMode(lLocalRange == 3 && lFileRange != 3 ? 1 : 0);
        s_lAnalysedTableNrRange = lLocalRange;

        for (const CString& strName : vctNames) {
            CTarmexBackupClass* pRegistered = factory.GetBackup(strName);
            std::unique_ptr<CEavSerializable> pObject = readEntry(strName, pRegistered->GetSerialClassName());
            if (!pObject)
                continue;
            // The object read its rows into its class's store; it is needed no longer.
            CTVector<CString> vctImportList;
            if (auto* pBackup = dynamic_cast<CEavBackupClass*>(pObject.get()))
                vctImportList = pBackup->GetImportList();
            pObject.reset();
            const CString strDescription = factory.GetDescrByName(strName);
            // A data type listed by its entries that holds none has nothing to restore: offered, it would be a
            // choice that restores nothing.
            if (vctImportList.empty() && pRegistered->ListsEntries())
                continue;
            if (vctImportList.empty()) {
                s_vctRecognizedDataTypes.push_back(strDescription);
            } else {
                CTVector<CString> vctEntries;
                AddRecognizedEntries(vctEntries, vctImportList, strDescription);
                s_vctRecognizedDataTypes.insert(s_vctRecognizedDataTypes.end(), vctEntries.begin(), vctEntries.end());
            }
        }

        // What no data type read would be lost without a word.
        ser.ResetExportMaps();
        std::set<std::string> setKnown{CTarmexCustomizationBackup().GetBackupName().ToUtf8()};
        for (const CString& strName : vctNames)
            setKnown.insert(strName.ToUtf8());
        // A file of many entries given twice would give as many notes: the first hundred say what is
        // wrong, the rest are counted with the entries the reads passed over.
        std::set<std::string> setSeen;
        for (const std::string& strEntry : ser.GetEntryNames()) {
            if (!setSeen.insert(strEntry).second)
                ser.NotePassedOver(ser.DescribeEntry(strEntry) + L": given twice; only the first would be read");
            else if (!setKnown.count(strEntry))
                ser.NotePassedOver(ser.DescribeEntry(strEntry) + L": no data type of this program reads it");
        }
        const std::vector<CString>& vctPassedOver = ser.GetPassedOver();
        vctFaults.insert(vctFaults.end(), vctPassedOver.begin(), vctPassedOver.end());
        for (const CString& strFault : vctFaults)
            Trace(L"Fault : " + strFault, __LINE__);
        s_vctImportFaults = std::move(vctFaults);
        s_bAnalysed = true;
    });
}

void CTarmexBackup::MDFImportValue(const CString& strValue) { CPbzMDFBackupHelper::GetObjectW().ImportValue(strValue); }

bool CTarmexBackup::DoImport(std::vector<CString> vctSelection, bool bOverwrite)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!s_bAnalysed)
            throw CEavException(L"No backup file was read completely; nothing is imported.");
        if (!s_vctImportFaults.empty())
            throw CEavException(L"The backup file has faults; nothing is imported:" + JoinLines(s_vctImportFaults));

        // The chosen data types in ascending order of description.
        const CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
        CTVector<CString> vctGroups;
        GetSelectionGroups(vctGroups, vctSelection);
        std::vector<std::pair<CString, CTarmexBackupClass*>> vctChosen;
        for (const CString& strGroup : vctGroups) {
            if (CTarmexBackupClass* pBackup = factory.GetBackupByDescr(strGroup)) {
                vctChosen.emplace_back(strGroup, pBackup);
                continue;
            }
            CString strMessage;
            strMessage.Format(DbiGetText(s_lTextNoBackupFor), QuotedText(strGroup).GetString());
            DbiMessageBox(strMessage, MB_ICONINFORMATION, nullptr, false);
        }

        s_vctOutcomes.clear();
        if (vctChosen.empty())
            return true;

        // The porting mode was decided from the rules' table-number mark as the analysis found it; a
        // table-number update since then would get two-digit numbers written into three-digit rules.
        // Under the lock no update can come between this look and the commit.
        const CTarmexRulesChangeLock changeLock(L"a restore");
        // A restore cut off after its commit is finished before this one writes, and what earlier restores left
        // settled, under the lock they all write under.
        CPbzInterruptedRuns::Settle({.vctHostData = {}, .bEveryMarkedRecord = true});
        if (CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::eTableNrRange) != s_lAnalysedTableNrRange) {
            throw CEavException(L"The rules' table numbers were updated after the backup file was read, so its table "
                                L"numbers would be taken the wrong way; nothing is imported. Read the file again.");
        }

        // Every lock first: a refusal leaves all tables untouched. The imports' own check-outs nest in
        // these, so every lock is held until the last transaction has ended.
        std::vector<std::unique_ptr<CTarmexImportLock>> vctLocks;
        for (const auto& [strGroup, pBackup] : vctChosen) {
            vctLocks.push_back(std::make_unique<CTarmexImportLock>(pBackup->GetLockName(), pBackup->GetID()));
            if (!vctLocks.back()->IsGranted())
                return false;
        }

        // A restore that keeps a record of what follows its commit names the rules by the id they keep of
        // themselves, and its commit by a mark: both made now, on their own, the mark "begun", so that a
        // record of a restore cut off before its commit still finds its rules and its mark (the restore's
        // rollback keeps them), and a copy of the rules made before it finds neither mark.
        const bool bKeepsRecord = !CPbzMDFFabricationData::GetSourceFile().empty() &&
                                  std::any_of(vctChosen.begin(), vctChosen.end(),
                                              [](const auto& chosen) { return chosen.second->KeepsRecord(); });
        // A mark that no record came to hold is taken back however the restore ends (a rollback, or nothing of
        // the fabrication data to keep): declared before the transaction, which ends first.
        std::optional<CDbiCommitMark::CBegun> begun;
        if (bKeepsRecord)
            begun.emplace(L"pbzuser1", CPbzMDFRestoreRecord::MarkNoteOf(CPbzMDFFabricationData::GetSourceFile()),
                          CPbzMDFRestoreRecord::PlaceOf(CPbzMDFFabricationData::GetSourceFile()));

        // One transaction across every rules file the imports write, committed once: a failure or a
        // crash leaves all of them as they were, or all restored.
        std::optional<CDbiTransaction> transaction(std::in_place, GetRestoredDatabases());
        std::vector<CTarmexBackupClass*> vctRun;
        std::optional<CJobInterrupts::CHold> hold;
        bool bCommitAsked = false;
        try {
            for (const auto& [strGroup, pBackup] : vctChosen) {
                CTVector<CString> vctEntries;
                GetSelectionEntriesFor(vctSelection, strGroup, vctEntries);
                vctRun.push_back(pBackup);
                pBackup->Import(vctEntries, bOverwrite);
            }
            // What follows the databases is kept where the next run finds it before they commit, tied to
            // this commit by a mark in the first database of the transaction.
            for (CTarmexBackupClass* pBackup : vctRun)
                pBackup->JournalCompletion(L"pbzuser1", begun ? &*begun : nullptr);
            hold.emplace(); // an interrupt waits until the rules and the host master data both hold the restore
            bCommitAsked = true;
            transaction->Commit();
        } catch (...) {
            transaction.reset(); // rolls back what is not committed
            // A cache an import refreshed holds rows that are gone again.
            for (CTarmexBackupClass* pBackup : vctRun) {
                EavTraceChain(s_pszSource, __LINE__, [&] { EavCatchChain(s_pszSource, __LINE__, [&] { pBackup->RefreshCaches(); }); });
            }
            // A write the rules refused (a full disk, a file taken away) before the commit was asked: what the
            // restore wrote was rolled back with its transaction. The commit's own failure says what stands.
            if (!bCommitAsked) {
                try {
                    throw;
                } catch (const CEavCompleteException& e) {
                    CString strText = e.GetText();
                    if (!strText.IsEmpty() && strText.Right(1) != L".")
                        strText += L".";
                    throw CEavCompleteException(strText + L" The restore did nothing: what it had written was rolled back, and the rules "
                                                          L"are as they were");
                }
            }
            throw;
        }
        // What lies outside the databases follows them only now that they are kept. Its new version is
        // written and synced already; only its name changes here, and a failure of that is told as what
        // it leaves: the databases restored, the file as it was.
        for (const auto& [strGroup, pBackup] : vctChosen) {
            CTVector<CString> vctEntries;
            GetSelectionEntriesFor(vctSelection, strGroup, vctEntries);
            const std::map<CString, CEavRestoreOutcome>& mapOutcomes = pBackup->GetOutcomes();
            const auto outcomeOf = [&](const CString& strEntry) {
                const auto it = mapOutcomes.find(strEntry);
                return it != mapOutcomes.end() ? it->second : CEavRestoreOutcome();
            };
            const bool bRecords = pBackup->KeepsRecord();
            if (vctEntries.empty() || (vctEntries.size() == 1 && vctEntries.front().IsEmpty())) {
                s_vctOutcomes.push_back({strGroup, outcomeOf(CString()), bRecords});
                continue;
            }
            for (const CString& strEntry : vctEntries)
                s_vctOutcomes.push_back({strGroup + L" : " + strEntry, outcomeOf(strEntry), bRecords});
        }
        for (CTarmexBackupClass* pBackup : vctRun) {
            try {
                pBackup->CompleteImport();
            } catch (CEavException& e) {
                // The rules stand, the file does not: a signal held off no longer ends the run as if nothing stood.
                CJobInterrupts::PartStands();
                const std::filesystem::path record = CPbzMDFRestoreRecord::PathOf(CPbzMDFFabricationData::GetSourceFile());
                throw CEavException(CEavException::FormatText(
                    L"The rules databases hold the restore: their commit was made. The host master data file could not "
                    L"take the restored fabrication data and keeps its old ones: %s; the restored ones stay in the "
                    L"restore's record %s: the next run that loads the file (a job, check, backup or restore naming it) "
                    L"puts them in, as does the next restore or table-number update.",
                    EavCauseText(e).GetString(), ShownPath(record).GetString()));
            }
        }
        CJobInterrupts::FilesStand();
        return true;
    });
}
