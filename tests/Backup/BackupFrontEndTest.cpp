// The backup front end over two test data types: what a backup file holds and in which order, what an
// analysis finds, and that a restore writes everything or nothing.

#include "BackupTestTypes.h"

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupFactory.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/EavLockClient.h"
#include "pam/PamArticleAdmin.h"
#include "support/CrashAtFileChange.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Texts = std::vector<CString>;
using TableRows = std::vector<std::string>;

CString Wide(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }

void SetTableNrRange(long lValue) { CTarmexCustomization::GetObjectW().SetValue(CTarmexCustomization::eTableNrRange, lValue); }

// Writes a backup of everything into path.
void ExportAll(const std::filesystem::path& path)
{
    CTarmexBackup backup;
    // The filter entry $COMPLETE$ stands for every detail of every data type, where other entries
    // name one detail as "ID:detail".
    backup.SetExportFilter({L"$COMPLETE$"});
    backup.DoExport(Wide(path));
}

// The positions of the top-level objects in a written file, -1 for one it lacks.
long PositionOf(const std::string& strText, const std::string& strName)
{
    // The space after the name keeps a longer name that begins alike, and the closing tag, from
    // matching; so an object is found only if its start tag carries attributes.
    const size_t n = strText.find("<" + strName + " ");
    return n == std::string::npos ? -1 : static_cast<long>(n);
}

} // namespace

TEST_F(CBackupTest, FactoryLooksUpExactlyAndKnowsNoCustomization)
{
    const CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
    EXPECT_EQ(factory.GetNames(), (CTVector<CString>{L"TESTBACKUPA", L"TESTBACKUPB"}));
    EXPECT_EQ(factory.GetIDs(), (CTVector<long>{30434, 30436}));
    EXPECT_NE(factory.GetBackup(L"TESTBACKUPA"), nullptr);
    EXPECT_EQ(factory.GetBackup(L"testbackupa"), nullptr);
    // The customization object has a place in the backup file but none in the factory: its name,
    // its ID 31370 and its description "Anpassungen" all find nothing. An unknown key gives null
    // or an empty text, not an exception.
    EXPECT_EQ(factory.GetBackup(L"TARMEXCUSTOMIZATIONBACKUP"), nullptr);
    EXPECT_EQ(factory.GetBackupByID(31370), nullptr);
    EXPECT_EQ(factory.GetNameByID(31370), CString());
    EXPECT_EQ(factory.GetNameByID(30436), CString(L"TESTBACKUPB"));
    EXPECT_EQ(factory.GetDescrByName(L"UNKNOWN"), CString());
    EXPECT_EQ(factory.GetDescrByName(L"TESTBACKUPB"), CString(L"Arbeitsgruppen"));
    EXPECT_EQ(factory.GetBackupByDescr(L"Filter"), factory.GetBackup(L"TESTBACKUPA"));
    EXPECT_EQ(factory.GetBackupByDescr(L"filter"), nullptr);
    EXPECT_EQ(factory.GetBackupByDescr(L"Anpassungen"), nullptr);
}

TEST_F(CBackupTest, ChoicesAreEveryDetailOfEveryDataTypeUncut)
{
    const CString strLong(L"ein Filter mit einem sehr langen Namen, der weit über fünfzig Zeichen hinausgeht");
    // The details are static, so this reaches the object the factory already holds; Reset in the
    // fixture gives the next test A, B and C again.
    CTestBackupB::s_vctDetails = {strLong};
    CTarmexBackup backup;
    EXPECT_EQ(backup.GetAllDataTypes(), (Texts{L"30434:A", L"30434:B", L"30434:C", L"30436:" + strLong}));
    EXPECT_EQ(backup.GetDataTypeText(31370), CString(L"Anpassungen"));

    CPamArticleAdmin::GetObjectW()->SetProjectTypes({{0, L"Fenster"}, {2, L"Fassade"}, {1, L"anders"}});
    // Of the three types set, the one numbered 1 is left out and the others keep their order.
    const CPbzVctPairLongString vctTypes = backup.GetAllProjectTypes();
    ASSERT_EQ(vctTypes.size(), 2u);
    EXPECT_EQ(vctTypes[0], CPbzPairLongString(0, L"Fenster"));
    EXPECT_EQ(vctTypes[1], CPbzPairLongString(2, L"Fassade"));
    CPamArticleAdmin::GetObjectW()->Reset();
}

TEST_F(CBackupTest, ExportWritesCustomizationFirstThenDataTypesByIdWithTheirDetails)
{
    SetTableNrRange(3);
    CTarmexBackup backup;
    // The entries come in mixed order and 99999 belongs to no data type: the file must still be
    // ordered by ID, and the unknown entry is passed over without an exception.
    backup.SetExportFilter({L"30436:A", L"30434:B", L"30436:C", L"99999:X"});
    backup.DoExport(Wide(File("three.xml")));
    const std::string strText = ReadText(File("three.xml"));
    const long lCustomization = PositionOf(strText, "TARMEXCUSTOMIZATIONBACKUP");
    const long lA = PositionOf(strText, "TESTBACKUPA");
    const long lB = PositionOf(strText, "TESTBACKUPB");
    EXPECT_GE(lCustomization, 0);
    // As the first position is at least 0 and each further one greater, this chain also proves
    // that A and B are present, since a lacking object would give -1.
    EXPECT_LT(lCustomization, lA);
    EXPECT_LT(lA, lB);
    // Each data type gets only its own details, without the ID and in the order of the filter:
    // 30436:A and 30436:C become A and C.
    EXPECT_EQ(CTestBackupA::s_vctLastExportList, (CTVector<CString>{L"B"}));
    EXPECT_EQ(CTestBackupB::s_vctLastExportList, (CTVector<CString>{L"A", L"C"}));

    // Two-digit rules write no customization object; an empty selection writes nothing else either.
    SetTableNrRange(0);
    backup.ClearExportFilter();
    backup.DoExport(Wide(File("empty.xml")));
    const std::string strEmpty = ReadText(File("empty.xml"));
    EXPECT_EQ(PositionOf(strEmpty, "TARMEXCUSTOMIZATIONBACKUP"), -1);
    EXPECT_EQ(PositionOf(strEmpty, "TESTBACKUPA"), -1);
}

TEST_F(CBackupTest, ExportThatCannotWriteADataTypeLeavesTheFileAndNamesIt)
{
    WriteText(File("old.xml"), "the backup of yesterday");
    // B comes after A by ID, so the failure strikes when A has already been written; the old file
    // survives only if nothing replaces it before every data type is done.
    CTestBackupB::s_bFailStoring = true;
    try {
        ExportAll(File("old.xml"));
        FAIL() << "the export did not report the failure";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"TESTBACKUPB: the test data type cannot be written"), -1) << e.GetText();
    }
    EXPECT_EQ(ReadText(File("old.xml")), "the backup of yesterday");
    EXPECT_THROW(ExportAll(File("no such folder") / "b.xml"), CEavException);
}

TEST_F(CBackupTest, PortingOnlyIntoThreeDigitRulesFromAFileWithoutThree)
{
    // The two files differ in the customization object: with range 0 the export leaves it out,
    // with range 3 it writes it.
    SetTableNrRange(0);
    ExportAll(File("two.xml"));
    SetTableNrRange(3);
    ExportAll(File("three.xml"));
    struct SCase
    {
        long lLocal;
        const char* pszFile;
        long lMode;
    };
    // Only the first case ports: the program has range 3 and the file carries no such range. With
    // three.xml both sides have it, and with local range 0 there is nothing to port into.
    const SCase aCases[] = {{3, "two.xml", 1}, {3, "three.xml", 0}, {0, "two.xml", 0}, {0, "three.xml", 0}};
    for (const SCase& c : aCases) {
        SetTableNrRange(c.lLocal);
        // 7 is none of the expected results, so a 0 afterwards shows that the analysis set the
        // mode itself instead of leaving the old one.
        CTarmexPortingOption::GetObjectW().SetPortingMode(7);
        CTarmexBackup().AnalyseImportFile(Wide(File(c.pszFile)));
        EXPECT_EQ(CTarmexPortingOption::GetObjectW().GetPortingMode(), c.lMode) << c.lLocal << " " << c.pszFile;
    }
}

TEST_F(CBackupTest, AnalysisListsWhatTheFileHoldsAndStartsEmptyEachTime)
{
    Execute(L"pbzuser1", L"INSERT INTO BackupTestA (Name, Value) VALUES ('f1', 1), ('f2', 2)");
    ExportAll(File("a.xml"));
    Execute(L"pbzuser1", L"DELETE FROM BackupTestA");
    Execute(L"PBZUser2", L"INSERT INTO BackupTestB (Name, Value) VALUES ('w1', 1)");
    ExportAll(File("b.xml"));

    CTarmexBackup backup;
    backup.AnalyseImportFile(Wide(File("a.xml")));
    // A row gives an entry "description : name", while a data type present without rows gives its
    // description alone. In a.xml B is empty, in b.xml A is.
    EXPECT_EQ(backup.GetRecognizedDataTypes(), (Texts{L"Filter : f1", L"Filter : f2", L"Arbeitsgruppen"}));
    EXPECT_TRUE(CTarmexBackup::GetImportFaults().empty());
    EXPECT_TRUE(CTarmexBackup::IsImportable());

    backup.AnalyseImportFile(Wide(File("b.xml")));
    EXPECT_EQ(backup.GetRecognizedDataTypes(), (Texts{L"Filter", L"Arbeitsgruppen : w1"}));
    // The store of A is static and held f1 and f2 from a.xml; the second analysis must have
    // emptied it, or old rows could be imported from the new file.
    EXPECT_TRUE(CTestBackupA::s_vctImport.empty());

    // A missing file is an error, and nothing of the file before may be imported after it.
    EXPECT_THROW(backup.AnalyseImportFile(Wide(File("missing.xml"))), CEavException);
    EXPECT_TRUE(backup.GetRecognizedDataTypes().empty());
    EXPECT_TRUE(CTestBackupB::s_vctImport.empty());
    EXPECT_FALSE(CTarmexBackup::IsImportable());
    // The entry was valid for b.xml, yet the failed analysis has made it unusable. The row w1=1 is
    // the one inserted above, and the import count of 0 shows that B's import never got as far as
    // holding its lock.
    EXPECT_THROW(backup.DoImport({L"Arbeitsgruppen : w1"}, true), CEavException);
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=1"}));
    EXPECT_EQ(CTestBackupB::s_lImports, 0);
}

TEST_F(CBackupTest, FaultsOfSingleEntriesAreListedAndRefuseTheImport)
{
    const std::string strHead = "<EavSerialize version=\"1\">";
    const std::string strRowA = "class=\"CBackupTestRowA\"><m_strName type=\"string\">neu</m_strName><m_lValue type=\"long\">5</m_lValue>";
    struct SCase
    {
        const char* pszWhat;
        std::string strBody;
        const wchar_t* pszFault;
    };
    // The last field is a part of the first fault's text, mostly the path of the element at fault
    // below the root. In the second case the class is registered but is no row, so a check that
    // the class name is known would not be enough.
    const SCase aCases[] = {
        {"unregistered row class",
         "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">2</ROWSA_COUNT><ROWSA_2 class=\"CUnknownRow\"/>"
         "<ROWSA_1 " + strRowA + "</ROWSA_1></TESTBACKUPA>",
         L"\"TESTBACKUPA/ROWSA_2\""},
        {"a backup object as a row",
         "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">1</ROWSA_COUNT><ROWSA_1 class=\"CTestBackupB\">"
         "<ROWSB_COUNT type=\"long\">0</ROWSB_COUNT></ROWSA_1></TESTBACKUPA>",
         L"\"TESTBACKUPA/ROWSA_1\""},
        {"element 2 of 3 missing",
         "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">3</ROWSA_COUNT><ROWSA_3 " + strRowA +
             "</ROWSA_3><ROWSA_1 " + strRowA + "</ROWSA_1></TESTBACKUPA>",
         L"\"TESTBACKUPA/ROWSA_2\""},
        {"missing count", "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_1 " + strRowA + "</ROWSA_1></TESTBACKUPA>",
         L"\"TESTBACKUPA/ROWSA_COUNT\""},
        {"another data type's object under a name",
         "<TESTBACKUPA class=\"CTestBackupB\"><ROWSB_COUNT type=\"long\">0</ROWSB_COUNT></TESTBACKUPA>", L"\"TESTBACKUPA\""},
        {"an entry no data type reads", "<TARMEXMACRONUMBERSBACKUP class=\"CTestBackupA\"/>", L"\"TARMEXMACRONUMBERSBACKUP\""},
        {"an object given twice",
         "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">0</ROWSA_COUNT></TESTBACKUPA>"
         "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">0</ROWSA_COUNT></TESTBACKUPA>",
         L"given twice"},
        {"a value where an object belongs", "<TESTBACKUPA type=\"long\">1</TESTBACKUPA>", L"\"TESTBACKUPA\""},
    };
    for (const SCase& c : aCases) {
        WriteText(File("faulty.xml"), strHead + c.strBody + "</EavSerialize>");
        CTarmexBackup backup;
        backup.AnalyseImportFile(Wide(File("faulty.xml")));
        const std::vector<CString>& vctFaults = CTarmexBackup::GetImportFaults();
        ASSERT_FALSE(vctFaults.empty()) << c.pszWhat;
        EXPECT_NE(vctFaults.front().Find(c.pszFault), -1) << c.pszWhat << ": " << vctFaults.front();
        EXPECT_NE(vctFaults.front().Find(L"faulty.xml"), -1) << c.pszWhat << ": " << vctFaults.front();
        EXPECT_FALSE(CTarmexBackup::IsImportable());
        // "Filter : neu" is the entry the intact rows would give and "Filter" that of a data type
        // without rows; neither gets past the refusal, although overwriting is allowed.
        EXPECT_THROW(backup.DoImport({L"Filter : neu", L"Filter"}, true), CEavException) << c.pszWhat;
        EXPECT_TRUE(Rows(L"pbzuser1", L"BackupTestA").empty()) << c.pszWhat;
    }
}

// A file of thousands of entries given twice or read by no data type is told with the first hundred
// notes and a count of the rest, as the entries a read passes over: never a line per entry.
TEST_F(CBackupTest, ManyFaultyEntriesAreToldByAHundredNotesAndACount)
{
    std::string strBody;
    // Even numbers repeat the same valid object, odd ones make an element with a name of its own.
    // That gives 1500 of each, and of the repeated object the first is good.
    for (int i = 0; i < 3000; ++i)
        strBody += i % 2 == 0 ? "<TESTBACKUPA class=\"CTestBackupA\"><ROWSA_COUNT type=\"long\">0</ROWSA_COUNT></TESTBACKUPA>"
                              : "<UNKNOWNDATATYPE" + std::to_string(i) + " type=\"long\">1</UNKNOWNDATATYPE" + std::to_string(i) + ">";
    WriteText(File("many.xml"), "<EavSerialize version=\"1\">" + strBody + "</EavSerialize>");
    CTarmexBackup backup;
    backup.AnalyseImportFile(Wide(File("many.xml")));
    const std::vector<CString>& vctFaults = CTarmexBackup::GetImportFaults();
    ASSERT_EQ(vctFaults.size(), 101u);
    // The notes follow the file: entry 0 is accepted, entry 1 is unknown and makes note 0, entry 2
    // repeats entry 0 and makes note 1. The 101st line is the count, 2999 - 100 = 2899.
    EXPECT_NE(vctFaults[1].Find(L"given twice"), -1) << vctFaults[1];
    EXPECT_NE(vctFaults[0].Find(L"no data type of this program reads it"), -1) << vctFaults[0];
    // 1499 repeats and 1500 unknown entries, of which 100 are named.
    EXPECT_EQ(vctFaults.back(), CString(L"and 2899 more entries passed over like these"));
    EXPECT_FALSE(CTarmexBackup::IsImportable());
}

TEST_F(CBackupTest, RestoreIntoEmptyTablesGivesBackEveryRowAndKeepsStoredRowsWithoutOverwrite)
{
    CTarmexBackup backup;
    // f1 stands twice, with different values, though Name is the key column, so a seek by name
    // alone cannot tell the two rows apart.
    BackUpAndEmpty(L"('f1', 1), ('f1', 2), ('f2', 3)", L"('w1', 4)", backup);
    ASSERT_TRUE(backup.DoImport(backup.GetRecognizedDataTypes(), false));
    // Both rows of f1 come back, though the second one's seek finds the first.
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=1", "f1=2", "f2=3"}));
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=4"}));

    Execute(L"pbzuser1", L"UPDATE BackupTestA SET Value = Value + 10");
    ASSERT_TRUE(backup.DoImport({L"Filter : f1"}, false));
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=11", "f1=12", "f2=13"}));
    // With overwriting, each row of f1 gets its own value back, 11 to 1 and 12 to 2. f2 stays 13,
    // as it was not among the entries, and the same analysis serves for all three imports.
    ASSERT_TRUE(backup.DoImport({L"Filter : f1"}, true));
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=1", "f1=2", "f2=13"}));
    EXPECT_TRUE(m_pUi->Get().GetMessages().empty());
}

TEST_F(CBackupTest, AnEntryWithoutADataTypeIsReportedOnceAndTheOthersImported)
{
    CTarmexBackup backup;
    BackUpAndEmpty(L"('f1', 1)", L"", backup);
    // Two entries share the unknown description, which is the part before " : ", and together they
    // give one message. The import still counts as successful and the known entry between them is
    // restored.
    ASSERT_TRUE(backup.DoImport({L"Unbekannt : x", L"Filter : f1", L"Unbekannt : y"}, false));
    ASSERT_EQ(m_pUi->Get().GetMessages().size(), 1u);
    EXPECT_EQ(m_pUi->Get().GetMessages()[0].strText, CString(L"Für den Eintrag \"Unbekannt\" gibt es keine Datensicherung."));
    EXPECT_EQ(m_pUi->Get().GetMessages()[0].nType, 64u);
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=1"}));
}

TEST_F(CBackupTest, ARefusedLockWritesNothingAndNamesTheHolder)
{
    CTarmexBackup backup;
    BackUpAndEmpty(L"('f1', 1)", L"('w1', 4)", backup);
    {
        CForeignLock held(L"Drevo_TestB", "Kollegin (process 1): backup import");
        // A refused lock is reported by false and a message, not by an exception. The braces let
        // go of the foreign lock before the second attempt.
        EXPECT_FALSE(backup.DoImport(backup.GetRecognizedDataTypes(), true));
    }
    EXPECT_TRUE(Rows(L"pbzuser1", L"BackupTestA").empty());
    EXPECT_TRUE(Rows(L"PBZUser2", L"BackupTestB").empty());
    // A's lock is free and A comes first, yet its import was not started: the locks of all chosen
    // data types have to be held before the first row is written.
    EXPECT_EQ(CTestBackupA::s_lImports, 0);
    ASSERT_EQ(m_pUi->Get().GetMessages().size(), 1u);
    EXPECT_NE(m_pUi->Get().GetMessages()[0].strText.Find(L"Arbeitsgruppen"), -1) << m_pUi->Get().GetMessages()[0].strText;
    EXPECT_NE(m_pUi->Get().GetMessages()[0].strText.Find(L"Kollegin"), -1) << m_pUi->Get().GetMessages()[0].strText;
    // A's lock must be given back when B's is refused, or it would block other users after an
    // import that did nothing.
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TestA"));

    // Once the other user is done, the same analysis imports.
    EXPECT_TRUE(backup.DoImport(backup.GetRecognizedDataTypes(), true));
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=4"}));
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TestB"));
}

TEST_F(CBackupTest, AFailureInTheSecondDataTypeLeavesBothTablesAsTheyWere)
{
    Execute(L"pbzuser1", L"INSERT INTO BackupTestA (Name, Value) VALUES ('f1', 1), ('f2', 2)");
    Execute(L"PBZUser2", L"INSERT INTO BackupTestB (Name, Value) VALUES ('w1', 4), ('w2', 5)");
    ExportAll(File("all.xml"));
    Execute(L"pbzuser1", L"UPDATE BackupTestA SET Value = 0");
    // With w2 gone, B's restore has to change w1 and then add w2, and the write that fails is the
    // adding.
    Execute(L"PBZUser2", L"DELETE FROM BackupTestB WHERE Name = 'w2'");
    CTarmexBackup backup;
    backup.AnalyseImportFile(Wide(File("all.xml")));
    {
        // A writes two rows, B's first write goes through, its second fails.
        CDbiFaultInjector fault(4);
        EXPECT_THROW(backup.DoImport(backup.GetRecognizedDataTypes(), true), CEavException);
        EXPECT_TRUE(fault.HasFired());
    }
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=0", "f2=0"}));
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=4"}));
    // Caches are refreshed once per data type after a failed restore too, so that none keeps rows
    // which have been taken back.
    EXPECT_EQ(CTestBackupA::s_lRefreshes, 1);
    EXPECT_EQ(CTestBackupB::s_lRefreshes, 1);
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TestA"));
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TestB"));

    // Nothing was left open: the next restore is kept.
    ASSERT_TRUE(backup.DoImport(backup.GetRecognizedDataTypes(), true));
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=1", "f2=2"}));
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=4", "w2=5"}));
}

TEST_F(CBackupTest, ARestoreCommitsItsFilesOnceSoAFailedCommitLeavesBoth)
{
    Execute(L"pbzuser1", L"INSERT INTO BackupTestA (Name, Value) VALUES ('f1', 1)");
    Execute(L"PBZUser2", L"INSERT INTO BackupTestB (Name, Value) VALUES ('w1', 4)");
    ExportAll(File("all.xml"));
    Execute(L"pbzuser1", L"UPDATE BackupTestA SET Value = 0");
    Execute(L"PBZUser2", L"UPDATE BackupTestB SET Value = 0");
    CTarmexBackup backup;
    backup.AnalyseImportFile(Wide(File("all.xml")));
    // Every commit of the restore fails in turn; none may keep one file and lose the other.
    long lCommit = 1;
    // Round 1 fails the first commit and must find the old rows. Round 2 waits for a second commit
    // that does not come, so the fault stays unfired, the restore is kept and the loop ends with
    // lCommit raised to 3.
    for (bool bFired = true; bFired; ++lCommit) {
        CDbiFaultInjector fault(lCommit, CDbiFaultInjector::EFault::eCommit);
        try {
            backup.DoImport(backup.GetRecognizedDataTypes(), true);
        } catch (const CEavException& e) {
            EXPECT_NE(e.GetFullText().Find(L"Injected fault"), -1) << e.GetFullText();
        }
        bFired = fault.HasFired();
        if (bFired) {
            EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=0"})) << "commit " << lCommit;
            EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=0"})) << "commit " << lCommit;
        }
    }
    EXPECT_EQ(lCommit, 3); // the one commit failed, then the restore went through
    EXPECT_EQ(Rows(L"pbzuser1", L"BackupTestA"), (TableRows{"f1=1"}));
    EXPECT_EQ(Rows(L"PBZUser2", L"BackupTestB"), (TableRows{"w1=4"}));
}

TEST_F(CBackupTest, ARestoreKilledAtAnyMomentLeavesBothFilesOldOrBothRestored)
{
    Execute(L"pbzuser1", L"INSERT INTO BackupTestA (Name, Value) VALUES ('f1', 1), ('f2', 2)");
    Execute(L"PBZUser2", L"INSERT INTO BackupTestB (Name, Value) VALUES ('w1', 4)");
    ExportAll(File("all.xml"));
    Execute(L"pbzuser1", L"UPDATE BackupTestA SET Value = 0");
    Execute(L"PBZUser2", L"UPDATE BackupTestB SET Value = 0");
    CTarmexBackup backup;
    backup.AnalyseImportFile(Wide(File("all.xml")));
    const TableRows vctOldA{"f1=0", "f2=0"}, vctOldB{"w1=0"}, vctNewA{"f1=1", "f2=2"}, vctNewB{"w1=4"};

    const std::filesystem::path pristine = File("pristine");
    std::filesystem::create_directory(pristine);
    // Closing first makes SQLite finish its work on the files, so that the copies are complete
    // without journal files beside them.
    DbiCloseAllDatabases();
    for (const wchar_t* pszDatabase : {L"pbzuser1", L"PBZUser2"})
        std::filesystem::copy_file(m_pDb->GetFile(pszDatabase), pristine / m_pDb->GetFile(pszDatabase).filename());
    long lChange = 1;
    bool bRestoredSeen = false;
    // Each round kills the restore one file change later than the round before, until one runs to
    // its end. The bound of 2000 keeps a restore that never gets through from looping forever.
    for (ECrashRun eRun = ECrashRun::eCrashed; eRun == ECrashRun::eCrashed && lChange < 2000; ++lChange) {
        eRun = RunCrashingAt(lChange, [&] { backup.DoImport(backup.GetRecognizedDataTypes(), true); });
        ASSERT_NE(eRun, ECrashRun::eFailed) << "at change " << lChange;
        // Reading makes SQLite recover from a journal the killed run left, so the rows seen are
        // those the next start of the program would find.
        const TableRows vctA = Rows(L"pbzuser1", L"BackupTestA");
        const TableRows vctB = Rows(L"PBZUser2", L"BackupTestB");
        DbiCloseAllDatabases();
        const bool bOld = vctA == vctOldA && vctB == vctOldB;
        const bool bNew = vctA == vctNewA && vctB == vctNewB;
        EXPECT_TRUE(bOld || bNew) << "killed before file change " << lChange << ": " << ::testing::PrintToString(vctA)
                                  << " " << ::testing::PrintToString(vctB);
        // Without this a restore that never wrote anything would pass, as the old rows are allowed
        // in every round.
        bRestoredSeen = bRestoredSeen || bNew;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_pDb->GetDirectory())) {
            const std::string strName = entry.path().filename().string();
            // The match is by the beginning of the name, so SQLite's side files go too; a journal
            // left over could otherwise be applied to the fresh copy.
            if (entry.is_regular_file() && (strName.rfind("pbzuser1.sqlite", 0) == 0 || strName.rfind("PBZUser2.sqlite", 0) == 0))
                std::filesystem::remove(entry.path());
        }
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(pristine))
            std::filesystem::copy_file(entry.path(), m_pDb->GetDirectory() / entry.path().filename());
    }
    EXPECT_TRUE(bRestoredSeen);
}

TEST_F(CBackupTest, ACommitRefusedByAnotherConnectionsReaderIsReportedAndLeavesNothingOpen)
{
    CTarmexBackup backup;
    BackUpAndEmpty(L"('f1', 1)", L"", backup);

    // The commit waits this many milliseconds for the reader before it gives up, so a short wait
    // keeps the test quick.
    CDbiConnection::Get(L"pbzuser1")->SetBusyTimeout(50);
    sqlite3* pReader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_pDb->GetFile(L"pbzuser1").string().c_str(), &pReader, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN alone takes no lock; the SELECT does, and the open transaction keeps it until the
    // COMMIT below.
    ASSERT_EQ(sqlite3_exec(pReader, "BEGIN; SELECT COUNT(*) FROM BackupTestA;", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        backup.DoImport(backup.GetRecognizedDataTypes(), true);
        ADD_FAILURE() << "the refused commit was not reported";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetFullText().Find(L"locked"), -1) << e.GetFullText();
    }
    ASSERT_EQ(sqlite3_exec(pReader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(Rows(L"pbzuser1", L"BackupTestA").empty());
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TestA"));

    // No transaction was left open on the connection: the next restore reaches the file.
    ASSERT_TRUE(backup.DoImport(backup.GetRecognizedDataTypes(), true));
    sqlite3_stmt* pStmt = nullptr;
    // The count is read through the second connection, which sees only committed rows. The
    // restoring connection would also see its own rows of a transaction left open.
    sqlite3_prepare_v2(pReader, "SELECT COUNT(*) FROM BackupTestA", -1, &pStmt, nullptr);
    ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(pStmt, 0), 1);
    sqlite3_finalize(pStmt);
    sqlite3_close_v2(pReader);
    CDbiConnection::Get(L"pbzuser1")->SetBusyTimeout(5000);
}
