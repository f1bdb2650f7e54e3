/*
 * Writes the customization table into a backup file and, on loading, keeps the file's rows in one
 * class-wide store that GetValue searches and ClearImport empties. Storing collects the table in a
 * local list, so the rows of the file read last stay as they were. Because the store is static,
 * GetValue needs no object, but it finds rows only after SerializeObject has loaded a file.
 */
#include "Backup/TarmexCustomizationBackup.h"

#include "Backup/Customization/TarmexCustomizationSet.h"
#include "eav/CatchChain.h"
#include "eav/Texts.h"

static const wchar_t* const s_pszSource = L".\\TarmexCustomizationBackup.cpp";

namespace {
const char* const s_pszVectorName = "PBZCUSTOMIZATIONDATA";
} // namespace

CTarmexOwnedRows<CTarmexCustomizationData> CTarmexCustomizationBackup::s_vctImport;

const CString& CTarmexCustomizationBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexCustomizationBackup");
    return s_strName;
}

// When memory for the object runs out, the result is null instead of an exception.
CEavSerializable* CTarmexCustomizationBackup::CreateNewObject() { return new (std::nothrow) CTarmexCustomizationBackup(); }

CString CTarmexCustomizationBackup::GetBackupDescription() { return DbiGetText(GetID()); }

void CTarmexCustomizationBackup::Import(CTVector<CString>& /*vctEntries*/, bool /*bOverwrite*/) {}

void CTarmexCustomizationBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsStoring()) {
            CTarmexOwnedRows<CTarmexCustomizationData> rows;
            CTarmexCustomizationSet set;
            set.SetSortExpr(L"ID", false);
            set.Open(CString(), true);
            rows.AddAll(set);
            set.Close();
            rows.Serialize(ser, s_pszVectorName);
            return;
        }
        s_vctImport.Serialize(ser, s_pszVectorName);
    });
}

// A row whose Wert is 0 and a missing row give the same result, so callers cannot tell the two
// apart.
long CTarmexCustomizationBackup::GetValue(CTarmexCustomization::ECustomization eID)
{
    for (const CTarmexCustomizationData* pRow : s_vctImport) {
        if (pRow && pRow->GetID() == eID)
            return pRow->GetWert();
    }
    return 0;
}

void CTarmexCustomizationBackup::ClearImport() { s_vctImport.Clear(); }
