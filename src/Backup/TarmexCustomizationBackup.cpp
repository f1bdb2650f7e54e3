#include "Backup/TarmexCustomizationBackup.h"

#include "Backup/Customization/TarmexCustomizationSet.h"
#include "eav/CatchChain.h"
#include "eav/Texts.h"

#include <memory>

static const wchar_t* const s_pszSource = L".\\TarmexCustomizationBackup.cpp";

namespace {
const char* const s_pszVectorName = "PBZCUSTOMIZATIONDATA";

// Deletes the rows of a vector when it goes out of scope.
struct COwnedRows
{
    CTVector<CTarmexCustomizationData*> vct;
    ~COwnedRows()
    {
        for (CTarmexCustomizationData* p : vct)
            delete p;
    }
};
} // namespace

CTVector<CTarmexCustomizationData*> CTarmexCustomizationBackup::s_vctImport;

const CString& CTarmexCustomizationBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexCustomizationBackup");
    return s_strName;
}

CEavSerializable* CTarmexCustomizationBackup::CreateNewObject() { return new (std::nothrow) CTarmexCustomizationBackup(); }

CString CTarmexCustomizationBackup::GetBackupDescription() { return DbiGetText(GetID()); }

void CTarmexCustomizationBackup::Import(CTVector<CString>& /*vctEntries*/, bool /*bOverwrite*/) {}

void CTarmexCustomizationBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsStoring()) {
            COwnedRows rows;
            CTarmexCustomizationSet set;
            set.SetSortExpr(L"ID", false);
            set.Open(CString(), true);
            for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
                rows.vct.push_back(new CTarmexCustomizationData(set.m_data));
            set.Close();
            EavSerializeVector(ser, rows.vct, s_pszVectorName);
            return;
        }
        EavSerializeVector(ser, s_vctImport, s_pszVectorName);
    });
}

long CTarmexCustomizationBackup::GetValue(CTarmexCustomization::ECustomization eID)
{
    for (const CTarmexCustomizationData* pRow : s_vctImport) {
        if (pRow && pRow->GetID() == eID)
            return pRow->GetWert();
    }
    return 0;
}

void CTarmexCustomizationBackup::ClearImport()
{
    for (CTarmexCustomizationData* pRow : s_vctImport)
        delete pRow;
    s_vctImport.clear();
}
