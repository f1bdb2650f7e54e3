// Whole backups: the demo rules through `tarmex backup` and `tarmex restore` and back, a backup made
// before the table-number update restored after it, and a small backup byte for byte against
// tests/fixtures/backup/small.xml (TARMEX_UPDATE_GOLDEN=1 writes it anew after a deliberate change),
// and the data types a whole backup is made of.

#include "RulesBackupFixture.h"

#include "Backup/TarmexBackupFactory.h"
#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "eav/EavLockClient.h"
#include "eav/SerialClasses.h"
#include "TarmexLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// The user's tables a backup carries, each as its rows (every column) in a fixed order.
const wchar_t* const s_apszTables[] = {
    L"SELECT * FROM PbzSettings ORDER BY UserID, TextNrPbz",
    L"SELECT * FROM PbzFilterData ORDER BY FilterName, LineNr",
    L"SELECT * FROM Workgroups ORDER BY GroupNumber, LineNumber",
    L"SELECT * FROM MakroNumbersCustomer ORDER BY MakroNumber, TableNumber",
    L"SELECT * FROM PbzFacadeFileCustomer ORDER BY TVTypeNr, ArticleNr",
};

std::vector<TableRows> UserTables()
{
    std::vector<TableRows> vct;
    for (const wchar_t* pszQuery : s_apszTables)
        vct.push_back(CRulesBackupTest::Query(L"pbzuser1", pszQuery));
    return vct;
}

void EmptyUserTables()
{
    for (const wchar_t* pszTable : {L"PbzSettings", L"PbzFilterData", L"Workgroups", L"MakroNumbersCustomer", L"PbzFacadeFileCustomer"})
        CRulesBackupTest::Execute(L"pbzuser1", CString(L"DELETE FROM ") + pszTable);
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The demo rules, the demo host data (user 1 logged on) and the update script in the rules' "bin".
class CRoundTripTest : public CRulesBackupTest
{
protected:
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        std::filesystem::copy_file(TestDataDirectory() / "demo" / "HostData.json", File("HostData.json"));
        std::filesystem::create_directories(File("bin"));
        std::filesystem::copy_file(TestDataDirectory() / "demo" / "TarmexTableNrUpdate.txt", File("bin") / "TarmexTableNrUpdate.txt");
        WriteText(File("settings.json"), "{}");
    }

    // Runs the host; its exit code.
    int Run(const std::string& strArguments) const
    {
        // The user's own rules folder, should a command ever fall back to it, is the test's too.
        const std::string strCommand = "XDG_DATA_HOME=" + Quoted(File("data-home")) + " '" + TARMEX_CLI_PATH + "' " + strArguments +
                                       " --rules " + Quoted(m_pDb->GetDirectory()) + " --settings " + Quoted(File("settings.json")) +
                                       " </dev/null >" + Quoted(File("stdout.txt")) + " 2>" + Quoted(File("stderr.txt"));
        const int iStatus = std::system(strCommand.c_str());
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }
    std::string HostData() const { return " --host-data " + Quoted(File("HostData.json")); }
};

} // namespace

TEST_F(CRoundTripTest, TheDemoRulesComeBackRowForRowThroughTheCommandLine)
{
    // Rows of the logged-on user beside the default rows.
    Execute(L"pbzuser1", L"INSERT INTO PbzSettings SELECT CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, Mullion, "
                         L"OutputDirectory, OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption, SawFile, TextNrPbz, "
                         L"InvalidTablesOption, MissingTVOption, 1 FROM PbzSettings WHERE TextNrPbz IN (30342, 30766)");
    const std::vector<TableRows> vctBefore = UserTables();
    EXPECT_EQ(vctBefore.back().size(), 1u) << "the demo's customer facade-file row";
    ASSERT_EQ(Run("backup " + Quoted(File("demo.xml")) + HostData()), 0) << ReadText(File("stderr.txt"));
    EmptyUserTables();
    ASSERT_EQ(Run("restore " + Quoted(File("demo.xml")) + HostData() + " --answer yes"), 0) << ReadText(File("stderr.txt"));
    const std::vector<TableRows> vctAfter = UserTables();
    for (size_t i = 0; i < vctBefore.size(); ++i)
        EXPECT_EQ(vctAfter[i], vctBefore[i]) << CString(s_apszTables[i]).ToUtf8();
}

TEST_F(CRoundTripTest, ABackupFromBeforeTheUpdateIsPortedWhenRestoredAfterIt)
{
    ASSERT_EQ(Run("backup " + Quoted(File("before.xml")) + HostData()), 0) << ReadText(File("stderr.txt"));
    EXPECT_EQ(Run("update-table-numbers --answer no"), 2);
    ASSERT_EQ(Run("update-table-numbers --answer yes"), 0) << ReadText(File("stderr.txt"));
    EXPECT_EQ(Run("update-table-numbers --answer yes"), 0);
    EXPECT_NE(ReadText(File("stdout.txt")).find("not pending"), std::string::npos);

    EmptyUserTables();
    ASSERT_EQ(Run("restore " + Quoted(File("before.xml")) + HostData() + " --answer yes"), 0) << ReadText(File("stderr.txt"));
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT TableNumber FROM MakroNumbersCustomer WHERE MakroNumber = 4002"), (TableRows{"755"}));
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT TableNumber FROM Workgroups WHERE GroupNumber = 3"), (TableRows{"760"}));

    // A backup made after the update carries the mark, and is not ported again.
    ASSERT_EQ(Run("backup " + Quoted(File("after.xml")) + HostData()), 0) << ReadText(File("stderr.txt"));
    EXPECT_NE(ReadText(File("after.xml")).find("TARMEXCUSTOMIZATIONBACKUP"), std::string::npos);
    EmptyUserTables();
    ASSERT_EQ(Run("restore " + Quoted(File("after.xml")) + HostData() + " --answer yes"), 0) << ReadText(File("stderr.txt"));
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT TableNumber FROM MakroNumbersCustomer WHERE MakroNumber = 4002"), (TableRows{"755"}));
}

TEST_F(CRoundTripTest, TheCommandLineMeetsTheImportLocksOfTheRulesDataItWasGiven)
{
    // Another user of these rules imports workgroups: the lock lies in the rules' own lock folder,
    // the one every user of this data finds, however each names the data.
    ASSERT_EQ(Run("backup " + Quoted(File("demo.xml")) + HostData()), 0) << ReadText(File("stderr.txt"));
    ASSERT_EQ(CEavLockClient::GetLockDirectory(), CStringFromPath(m_pDb->GetDirectory() / "locks"));
    ASSERT_TRUE(CEavLockClient::GetObjectW()->CheckOut(L"Drevo_TarmexWorkgroup", L"Arbeitsgruppen"));
    EXPECT_EQ(Run("restore " + Quoted(File("demo.xml")) + HostData() + " --answer yes"), 1);
    EXPECT_NE(ReadText(File("stderr.txt")).find("another user is importing"), std::string::npos) << ReadText(File("stderr.txt"));
    CEavLockClient::GetObjectW()->CheckIn(L"Drevo_TarmexWorkgroup", CString());
    EXPECT_EQ(Run("restore " + Quoted(File("demo.xml")) + HostData() + " --answer yes"), 0) << ReadText(File("stderr.txt"));
}

TEST_F(CRulesBackupTest, ASmallBackupIsWrittenByteForByteAndReadsBackRightAfterStartUp)
{
    EmptyUserTables();
    Execute(L"pbzuser1", L"DELETE FROM Customization");
    Execute(L"pbzuser1", L"INSERT INTO PbzSettings (CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, Mullion, "
                         L"OutputDirectory, OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption, SawFile, TextNrPbz, "
                         L"InvalidTablesOption, MissingTVOption, UserID) VALUES "
                         L"(-1, 0, 120, 6500.5, 0, 'Aufträge/Müller', 0, 'Velmora PBZ', -1, 1, 1, 0, 30342, 1, 0, 1)");
    Execute(L"pbzuser1", L"INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES "
                         L"('Griff & Schloss <neu>', 'F1', 0, 'BS000101??03???xBS004001??02???M00100')");
    Execute(L"pbzuser1", L"INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, QuantityMasses, "
                         L"ReferencePoint, TableNumber) VALUES ('Gruppe', 2, 1, 4002, 'M,500,100', 2, 'AOL', 60)");
    Execute(L"pbzuser1", L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                         L"('Kundenbohrung', 4002, 2, 55)");
    Execute(L"pbzuser1", L"INSERT INTO PbzFacadeFileCustomer (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                         L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322150', 70, 35, 255, 610, 802517, 0, 125, 245, 0)");
    // Door-fitting rules of two work types: a single table, and an A row with two B rows.
    for (const wchar_t* pszTable : {L"WorkType2", L"WorkType10A", L"WorkType10B", L"WorkType21A", L"WorkType21B"})
        Execute(L"PBZUser2", CString(L"DELETE FROM ") + pszTable);
    const TableRows vctWorkTypes = {"Griff <rund>|120|60", "Knauf|0|0", "Bolzen|4|1", "4|4999|50", "4|4999|99"};
    Execute(L"PBZUser2", L"INSERT INTO WorkType2 (Article, Macro, TableNumber) VALUES ('Griff <rund>', 120, 60), ('Knauf', 0, 0)");
    Execute(L"PBZUser2", L"INSERT INTO WorkType10A (Article, WorkNumber) VALUES ('Bolzen', 4)");
    Execute(L"PBZUser2", L"INSERT INTO WorkType10B (WorkNumber, Macro, TableNumber) VALUES (4, 4999, 50), (4, 4999, 99)");
    auto workTypeRows = [] {
        TableRows vct = Query(L"PBZUser2", L"SELECT Article, Macro, TableNumber FROM WorkType2");
        const TableRows vctA = Query(L"PBZUser2", L"SELECT Article, WorkNumber, 1 FROM WorkType10A");
        const TableRows vctB = Query(L"PBZUser2", L"SELECT WorkNumber, Macro, TableNumber FROM WorkType10B");
        vct.insert(vct.end(), vctA.begin(), vctA.end());
        vct.insert(vct.end(), vctB.begin(), vctB.end());
        return vct;
    };
    ASSERT_EQ(workTypeRows(), vctWorkTypes);
    LogOn(1);
    Export({L"$COMPLETE$"}, "small.xml");

    const std::filesystem::path golden = std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "backup" / "small.xml";
    if (std::getenv("TARMEX_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        WriteText(golden, ReadText(File("small.xml")));
    }
    EXPECT_EQ(ReadText(File("small.xml")), ReadText(golden));

    // Read by a registry that holds only what the start-up registers.
    CEavSerialClasses::GetObjectW().RemoveAll();
    TarmexRegisterSerialClasses();
    EmptyUserTables();
    for (const wchar_t* pszTable : {L"WorkType2", L"WorkType10A", L"WorkType10B"})
        Execute(L"PBZUser2", CString(L"DELETE FROM ") + pszTable);
    ASSERT_TRUE(Restore(Wide(golden), true));
    // Every work type is in the file (the empty ones too), each an entry of the door-fitting data.
    std::vector<CString> vctExpected;
    for (long lWorkType : {1, 10, 100, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20, 21, 22, 23, 24, 25, 26, 3, 306, 4, 49,
                           5, 50, 51, 52, 53, 56, 6, 7, 75, 8, 84, 9})
        vctExpected.push_back(L"Türbeschläge : " + WorkTypeDescription(lWorkType));
    vctExpected.push_back(L"Fassadendatei : 802517 : T-Verbinder Standard");
    // The file holds no fabrication data (an empty count): they offer no entry.
    for (const wchar_t* pszEntry : {L"Filter : F1 : Griff & Schloss <neu>", L"Makronummern", L"Einstellungen", L"Arbeitsgruppen : 2 : Gruppe"})
        vctExpected.push_back(pszEntry);
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(), vctExpected);
    EXPECT_EQ(workTypeRows(), vctWorkTypes);
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT OutputDirectory, MaxLengthStanding, UserID FROM PbzSettings"), (TableRows{"Aufträge/Müller|6500.5|1"}));
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT TableNumber FROM Workgroups"), (TableRows{"60"}));
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT * FROM PbzFacadeFileCustomer"), (TableRows{"322150|70|35|255|610|802517|0|125|245|0"}));
}

// The data types of a backup, by backup name, each with its ID (the text number of its description): the
// names are written into every backup file, so neither a name nor an ID may change.
TEST_F(CRulesBackupTest, TheFactoryRegistersTheSevenDataTypesByNameWithTheirIDs)
{
    const CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
    const CTVector<CString> vctNames = factory.GetNames();
    const CTVector<long> vctIDs = factory.GetIDs();
    TableRows vctRegistered;
    for (size_t i = 0; i < std::max(vctNames.size(), vctIDs.size()); ++i) {
        vctRegistered.push_back((i < vctNames.size() ? vctNames[i].ToUtf8() : std::string("?")) + "|" +
                                (i < vctIDs.size() ? std::to_string(vctIDs[i]) : std::string("?")));
    }
    EXPECT_EQ(vctRegistered, (TableRows{"TARMEXDOORFITTING|30432", "TARMEXFACADEFILEBACKUP|30509", "TARMEXFILTERBACKUP|30434",
                                        "TARMEXMACRONUMBERSBACKUP|30783", "TARMEXMDFBACKUP|30784", "TARMEXSETTINGSBACKUP|30308",
                                        "TARMEXWORKGROUPBACKUP|30436"}));
}
