// The settings backup: whose rows a restore takes and whom it gives them, the replaced maximum length,
// the machine type's name, and what the overwrite flag does to the restoring user's rows.

#include "RulesBackupFixture.h"

#include "eav/Convert.h"
#include "rulesdb/TarmexSettings.h"

namespace {

// The order is fixed because the expected lists are compared in order; the default rows of user -1
// come first.
const CString s_strRows = L"SELECT UserID, TextNrPbz, CurrentPbz, MaxLengthStanding, PbzType FROM PbzSettings ORDER BY UserID, TextNrPbz";

// A settings row: (user, machine type, current, MaxLengthStanding, PbzType).
CString Insert(long lUser, long lTextNr, int iCurrent, double dMaxLength, const char* pszType)
{
    // The arguments follow the column list, not the parameter list: CurrentPbz comes first and
    // UserID last. pszType is put between the quotes unchanged, so it must not contain a single
    // quote.
    return CEavException::FormatText(L"INSERT INTO PbzSettings (CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, "
                                     L"Mullion, OutputDirectory, OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption, "
                                     L"SawFile, TextNrPbz, InvalidTablesOption, MissingTVOption, UserID) VALUES "
                                     L"(%d, 0, 120, %s, 0, 'out', 0, '%S', 0, 1, 1, 0, %ld, 1, 0, %ld)",
                                     iCurrent, ToString(dMaxLength), pszType, lTextNr, lUser);
}

// Supplies the file most tests here restore, with rows of the exporter, of another user and of
// nobody, so that each kind can be told apart afterwards.
class CSettingsBackupTest : public CRulesBackupTest
{
protected:
    // User 7 exports rows of 7, 9 and the default rows; the table is emptied.
    CString ExportBySeven()
    {
        Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
        // The length 0 and the outdated name are both values a restore replaces, so the row shows
        // both replacements.
        Execute(L"pbzuser1", Insert(7, 30342, -1, 0.0, "alter Name"));
        Execute(L"pbzuser1", Insert(7, 30343, 0, 0.1, "Velmora PBS"));
        // It has the same machine type as a row of user 7 but another length: if it were restored
        // by mistake, 6500 would show up in place of 20000.
        Execute(L"pbzuser1", Insert(9, 30342, -1, 6500, "Velmora PBZ"));
        Execute(L"pbzuser1", Insert(-1, 30344, -1, 6500, "Fremdmaschine PBZ"));
        // The log-on must precede the export, since the file records the logged-on user as the
        // exporter.
        LogOn(7);
        // 30308 is the ID of the settings data type, so the file holds no other data.
        const CString strPath = Export({L"30308:$COMPLETE$"});
        Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
        return strPath;
    }
};

} // namespace

TEST_F(CSettingsBackupTest, TheExportersRowsBecomeTheRestoringUsersAndOtherUsersRowsStayBehind)
{
    const CString strPath = ExportBySeven();
    LogOn(12);
    ASSERT_TRUE(Restore(strPath, true));
    // MaxLengthStanding 0 becomes 20000, 0.1 stays; PbzType is the text of the machine type here.
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{"-1|30344|-1|6500|Fremdmaschine PBZ", "12|30342|-1|20000|Velmora PBZ",
                                                         "12|30343|0|0.1|Velmora PBS"}));
    EXPECT_EQ(CTarmexSettings::GetObjectW()->GetTarmexTextNr(), 30342) << "the settings service reads the table again";
    EXPECT_TRUE(m_pUi->Get().GetMessages().empty());
}

TEST_F(CSettingsBackupTest, OverwriteClearsTheUsersCurrentTypeFirstAndReplacesItsRows)
{
    const CString strPath = ExportBySeven();
    // The file has no 30766, so this row keeps its name and length, and only CurrentPbz goes from
    // -1 to 0.
    Execute(L"pbzuser1", Insert(12, 30766, -1, 4000, "Velmora PBC"));
    // The file does have 30343, so this row is replaced whole: 5000 becomes 0.1 and CurrentPbz
    // becomes 0.
    Execute(L"pbzuser1", Insert(12, 30343, -1, 5000, "Velmora PBS"));
    // Still -1 after the restore, which shows that the clearing is confined to the restoring user.
    Execute(L"pbzuser1", Insert(9, 30766, -1, 4000, "Velmora PBC"));
    LogOn(12);
    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(Query(L"pbzuser1", s_strRows),
              (TableRows{"-1|30344|-1|6500|Fremdmaschine PBZ", "9|30766|-1|4000|Velmora PBC", "12|30342|-1|20000|Velmora PBZ",
                         "12|30343|0|0.1|Velmora PBS", "12|30766|0|4000|Velmora PBC"}));
}

TEST_F(CSettingsBackupTest, WithoutOverwriteAStoredRowStaysWhole)
{
    const CString strPath = ExportBySeven();
    // Same user and machine type as a row in the file, yet length, name and CurrentPbz all stay.
    // The file's 30342, which user 12 lacks, is still added.
    Execute(L"pbzuser1", Insert(12, 30343, -1, 5000, "eigener Name"));
    LogOn(12);
    ASSERT_TRUE(Restore(strPath, false));
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{"-1|30344|-1|6500|Fremdmaschine PBZ", "12|30342|-1|20000|Velmora PBZ",
                                                         "12|30343|-1|5000|eigener Name"}));
}

TEST_F(CSettingsBackupTest, WithNobodyLoggedOnOnlyTheDefaultRowsReturnAndTheUserIsTold)
{
    const CString strPath = ExportBySeven();
    LogOn(-1);
    // Leaving out the exporter's rows is no failure: the import still returns true, and the
    // message tells of it.
    ASSERT_TRUE(Restore(strPath, false));
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{"-1|30344|-1|6500|Fremdmaschine PBZ"}));
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(m_pUi->Get().GetMessages().size(), 1u);
    EXPECT_NE(m_pUi->Get().GetMessages()[0].strText.Find(L"Benutzers 7"), -1) << m_pUi->Get().GetMessages()[0].strText;
}

TEST_F(CSettingsBackupTest, AnExportByNobodyCarriesUserMinusOneAndGivesNoUserItsRows)
{
    Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
    Execute(L"pbzuser1", Insert(-1, 30342, -1, 6500, "Velmora PBZ"));
    // Neither the export by nobody nor the later restore by user 12 may bring this row back.
    Execute(L"pbzuser1", Insert(12, 30343, -1, 6500, "Velmora PBS"));
    LogOn(-1);
    const CString strPath = Export();
    EXPECT_NE(ReadText(File("backup.xml")).find("<USERID type=\"long\">-1</USERID>"), std::string::npos);
    Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
    LogOn(12);
    ASSERT_TRUE(Restore(strPath, false));
    // The exporter's ID -1 equals the user of the default rows. They must still return as default
    // rows and not become "12|30342".
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{"-1|30342|-1|6500|Velmora PBZ"}));
}

TEST_F(CSettingsBackupTest, AFileWithoutTheExportersIdIsRefused)
{
    const CString strPath = ExportBySeven();
    std::string strText = ReadText(File("backup.xml"));
    const size_t nAt = strText.find("<USERID");
    // Without this stop, erase would throw on npos.
    ASSERT_NE(nAt, std::string::npos);
    // Cuts from the tag up to the line feed, which stays, so the rest of the file is unchanged.
    strText.erase(nAt, strText.find('\n', nAt) - nAt);
    WriteText(File("backup.xml"), strText);
    LogOn(12);
    // Restore() is not used here because it expects a file without faults.
    m_backup.AnalyseImportFile(strPath);
    ASSERT_EQ(CTarmexBackup::GetImportFaults().size(), 1u);
    EXPECT_NE(CTarmexBackup::GetImportFaults()[0].Find(L"USERID"), -1) << CTarmexBackup::GetImportFaults()[0];
    EXPECT_THROW(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true), CEavException);
    // ExportBySeven left the table empty, so even the default row, which needs no exporter, was
    // not written.
    EXPECT_TRUE(Query(L"pbzuser1", s_strRows).empty());
}
