/*
 * Carries the customer's macro-number rows between their table and the backup file, as one whole
 * without choices. Storing reads the table into a local list and writes that; loading fills the
 * static s_vctImport, from which Import later ports, merges and writes the rows under the lock.
 * Import ends by having a catalogue in use read the table again.
 */
#include "Backup/TarmexMacroNumbersBackup.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "eav/CatchChain.h"
#include "eav/Texts.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersCustomerSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexMacroNumbersBackup.cpp";

// Static, so the rows loaded through one object are there for whichever object of the class
// imports them, until the next load or CleanImportList.
CTarmexOwnedRows<CPbzMakroNumbersCustomerData> CTarmexMacroNumbersBackup::s_vctImport;

namespace {
const char* const s_pszVectorName = "TARMEXMACRONUMBERSDATA";
} // namespace

const CString& CTarmexMacroNumbersBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexMacroNumbersBackup");
    return s_strName;
}

CEavSerializable* CTarmexMacroNumbersBackup::CreateNewObject() { return new (std::nothrow) CTarmexMacroNumbersBackup(); }

CString CTarmexMacroNumbersBackup::GetBackupDescription() { return DbiGetText(GetID()); }

void CTarmexMacroNumbersBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsLoading()) {
            s_vctImport.Serialize(ser, s_pszVectorName);
            return;
        }
        // A list of its own, so an export leaves the rows read last for an import untouched.
        CTarmexOwnedRows<CPbzMakroNumbersCustomerData> rows;
        CPbzMakroNumbersCustomerSet set;
        set.Open();
        rows.AddAll(set);
        set.Close();
        rows.Serialize(ser, s_pszVectorName);
    });
}

void CTarmexMacroNumbersBackup::Import(CTVector<CString>& /*vctEntries*/, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        const CTarmexPortingOption& porting = CTarmexPortingOption::GetObjectW();
        CPbzMakroNumbersCustomerSet set;
        set.Open();
        ClearOutcomes();
        // Sought under the ported key: a row the porting moves meets the row already stored there, and a key the
        // file holds twice is written once, as the catalogue reads one.
        std::vector<CPbzMakroNumbersCustomerData> vctRows;
        for (const CPbzMakroNumbersCustomerData* pRow : s_vctImport) {
            if (!pRow)
                continue;
            // The porting works on a copy: s_vctImport keeps the numbers of the file, and a second
            // import starts from them again instead of porting a ported number.
            CPbzMakroNumbersCustomerData row(*pRow);
            long lTableNumber = row.GetTableNumber();
            porting.AdjustPortedTableNumber(lTableNumber, row.GetMakroNumber());
            row.SetTableNumber(lTableNumber);
            vctRows.push_back(row);
        }
        // With no entries to choose from, the whole import has a single outcome, and the callback
        // below returns it for every row. It is fetched after ClearOutcomes, so it starts afresh.
        CEavRestoreOutcome& outcome = OutcomeOf();
        WriteOncePerKey(set, vctRows, bOverwrite, [&](const CPbzMakroNumbersCustomerData&) { return &outcome; });
        set.Close();
        RefreshCaches();
    });
}

void CTarmexMacroNumbersBackup::RefreshCaches()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A catalogue nobody holds reads the table when it is next made.
        if (CPbzMakroNumbersCustomer::GetReferenceCount() == 0)
            return;
        // GetObjectW counts as one more holder, which DeleteObject takes back; doing that in a
        // destructor keeps the count right even when LoadData throws.
        CPbzMakroNumbersCustomer* pCatalogue = CPbzMakroNumbersCustomer::GetObjectW();
        struct SRelease
        {
            ~SRelease() { CPbzMakroNumbersCustomer::DeleteObject(); }
        } release;
        pCatalogue->LoadData();
    });
}
