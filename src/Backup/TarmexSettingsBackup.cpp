#include "Backup/TarmexSettingsBackup.h"

#include "eav/CatchChain.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexSettings.h"
#include "rulesdb/TarmexSettingsSet.h"
#include "ups/UpsInfo.h"

#include <optional>

static const wchar_t* const s_pszSource = L".\\TarmexSettingsBackup.cpp";

CTarmexOwnedRows<CTarmexSettingsData> CTarmexSettingsBackup::s_vctImport;
long CTarmexSettingsBackup::s_lFileUserID = -1;

namespace {
const char* const s_pszUserID = "USERID";
const char* const s_pszVectorName = "TARMEXSETTINGSDATA";
// A row that cannot stand a bar (no maximum standing length) would split every bar of a job.
const double s_dSmallestMaxLength = 0.1;
const double s_dReplacedMaxLength = 20000.0;
// "Nobody is logged on: the settings of user %ld in the backup were not taken, only the default settings."
const long s_lTextExporterRowsSkipped = 90500;
} // namespace

const CString& CTarmexSettingsBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexSettingsBackup");
    return s_strName;
}

CEavSerializable* CTarmexSettingsBackup::CreateNewObject() { return new (std::nothrow) CTarmexSettingsBackup(); }

CString CTarmexSettingsBackup::GetBackupDescription() { return DbiGetText(GetID()); }

void CTarmexSettingsBackup::CleanImportList()
{
    s_vctImport.Clear();
    s_lFileUserID = -1;
}

void CTarmexSettingsBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsStoring()) {
            long lUserID = CUpsInfo::GetObjectW()->GetCurrentUserID();
            ser.SerializeLong(s_pszUserID, lUserID);
            CTarmexOwnedRows<CTarmexSettingsData> rows;
            CTarmexSettingsSet set;
            set.Open();
            rows.AddAll(set);
            set.Close();
            rows.Serialize(ser, s_pszVectorName);
            return;
        }
        long lUserID = 0;
        if (!ser.SerializeLong(s_pszUserID, lUserID)) {
            // Whose rows would be whose is unknown: the restore must not guess.
            ser.NotePassedOver(ser.DescribeEntry(s_pszUserID) + L": missing; the settings rows cannot be given to their user");
        }
        s_lFileUserID = lUserID;
        s_vctImport.Serialize(ser, s_pszVectorName);
    });
}

void CTarmexSettingsBackup::Import(CTVector<CString>& /*vctEntries*/, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        const long lUserID = CUpsInfo::GetObjectW()->GetCurrentUserID();
        ClearOutcomes();

        // The row of the file as it is written: the exporter's rows become the current user's; none for a row of
        // another user of the exporting installation, or of the exporter while nobody is logged on here.
        bool bExporterRowsSkipped = false;
        auto prepared = [&](const CTarmexSettingsData& file) -> std::optional<CTarmexSettingsData> {
            const long lRowUser = file.GetUserID();
            if (lRowUser != -1 && lRowUser != s_lFileUserID)
                return std::nullopt;
            CTarmexSettingsData row(file);
            if (lRowUser != -1) {
                // With nobody logged on the exporter's rows would become default rows of every user.
                if (lUserID == -1) {
                    bExporterRowsSkipped = true;
                    return std::nullopt;
                }
                row.SetUserID(lUserID);
            }
            if (row.GetMaxLengthStanding() < s_dSmallestMaxLength)
                row.SetMaxLengthStanding(s_dReplacedMaxLength);
            row.SetPbzType(DbiGetText(row.GetTextNrPbz()));
            return row;
        };

        if (bOverwrite) {
            // Told against the rows as they stand before the user's current machine type is cleared.
            CTarmexSettingsSet set;
            set.Open();
            for (const CTarmexSettingsData* pRow : s_vctImport) {
                if (const std::optional<CTarmexSettingsData> row = pRow ? prepared(*pRow) : std::nullopt)
                    NoteRow(OutcomeOf(), set.FindData(*row) ? &set.m_data : nullptr, *row, true);
            }
            set.Close();
            // The user has no current machine type until an imported row brings one.
            CTarmexSettingsSet clear;
            clear.Open();
            clear.SetFilterExpr(L"UserID = ?", CDbiParams{lUserID});
            for (bool bRow = clear.MoveFirst(); bRow; bRow = clear.MoveNext()) {
                clear.Edit();
                clear.m_data.SetCurrentPbz(false);
                clear.Update();
            }
            clear.Close();
        }

        CTarmexSettingsSet set;
        set.Open();
        CTarmexImportedRows written;
        for (const CTarmexSettingsData* pRow : s_vctImport) {
            if (const std::optional<CTarmexSettingsData> row = pRow ? prepared(*pRow) : std::nullopt)
                written.Write(set, *row, bOverwrite, bOverwrite ? nullptr : &OutcomeOf());
        }
        set.Close();
        CTarmexSettings::GetObjectW()->ReLoad();
        if (bExporterRowsSkipped) {
            DbiMessageBox(CEavException::FormatText(DbiGetText(s_lTextExporterRowsSkipped).GetString(), s_lFileUserID),
                          MB_ICONINFORMATION);
        }
    });
}

void CTarmexSettingsBackup::RefreshCaches()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { CTarmexSettings::GetObjectW()->ReLoad(); });
}
