// The door-fitting container with its work-type members, and the fabrication-data backup: its lock, its
// announcements and the host master data file it restores into, kept or given up with the databases.

#include "RulesBackupFixture.h"

#include "BackupTestTypes.h"
#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexDoorFittingBackup.h"
#include "afx/Path.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/EavLockClient.h"
#include "host/HostDataFile.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzLockServer.h"
#include "pbz/PbzMDFBackupHelper.h"
#include "rulesdb/PbzDataBase.h"

// Takes backups through the fixture, changes the databases or the host file, restores, and
// compares what is stored with what the backup held. A choice is written as an ID, a colon and a
// description; 30432 is the door-fitting container, 30784 the fabrication data and 30783 the macro
// numbers. Where a lock or a fault has to act on the import alone, a test calls AnalyseImportFile
// first and DoImport afterwards, with the obstacle held around the second call. A refused lock
// makes DoImport answer false, while a failure on the way throws.
TEST_F(CRulesBackupTest, TheDoorFittingContainerWritesEveryMemberAndKeepsTheSwitch)
{
    CTarmexDoorFittingBackup doorFittings;
    // The members' descriptions in member order: 1, 10, 100, 11, ... 9.
    const std::vector<CString> vctDetails = doorFittings.GetDetails();
    // Asserted, because the checks below reach up to index 35.
    ASSERT_EQ(vctDetails.size(), 36u);
    EXPECT_EQ(vctDetails[0], WorkTypeDescription(1));
    EXPECT_EQ(vctDetails[1], WorkTypeDescription(10));
    EXPECT_EQ(vctDetails[2], WorkTypeDescription(100));
    EXPECT_EQ(vctDetails[35], WorkTypeDescription(9));
    CTVector<CString> vctNames;
    doorFittings.GetNames(vctNames);

    // The switch is set to a known position before the export, so a container that moved it while
    // going through its members would be noticed.
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    const CString strPath = Export({L"30432:$COMPLETE$"});
    const std::string strText = ReadText(File("backup.xml"));
    size_t nLast = 0;
    for (const CString& strName : vctNames) {
        // The text up to \" class=\" ends the element name; without it TARMEXWORKTYPE1 would also
        // match TARMEXWORKTYPE10. Each element must start behind the one before, which proves the
        // order as well as the presence.
        const size_t nAt = strText.find("<" + strName.ToUtf8() + " class=");
        ASSERT_NE(nAt, std::string::npos) << strName.ToUtf8();
        EXPECT_GT(nAt, nLast) << strName.ToUtf8();
        nLast = nAt;
    }
    EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(L"PBZ"));

    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes().size(), 36u);
    EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(L"PBZ")) << "the import leaves the switch as it was";
    // Repeats the restore with the switch in the other position, so an import that merely ended on
    // PBZ each time would fail here.
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(L"PBZUser2"));

    // Two chosen members: two written.
    Export({L"30432:" + WorkTypeDescription(2), L"30432:" + WorkTypeDescription(100)});
    const std::string strTwo = ReadText(File("backup.xml"));
    EXPECT_NE(strTwo.find("<TARMEXWORKTYPE2 class="), std::string::npos);
    EXPECT_NE(strTwo.find("<TARMEXWORKTYPE100 class="), std::string::npos);
    // Work type 100 is in the file and its name begins with the same characters; the space after
    // the 1 keeps it from being taken for work type 1.
    EXPECT_EQ(strTwo.find("<TARMEXWORKTYPE1 class="), std::string::npos);
}

TEST_F(CRulesBackupTest, TheDoorFittingContainerRefusesEntriesThatNameNoMember)
{
    CTarmexDoorFittingBackup doorFittings;
    CTVector<CString> vctEntries{L"Bänder"};
    EXPECT_THROW(doorFittings.Import(vctEntries, true), CEavException);
    // The refusal must not leave the lock checked out, or later imports would find it held.
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TarmexDoorFitting"));

    // A file whose door-fitting object holds an entry no member reads is refused.
    Export({L"30432:$COMPLETE$"});
    std::string strText = ReadText(File("backup.xml"));
    const std::string strOpen = "<TARMEXDOORFITTING class=\"CTarmexDoorFittingBackup\">";
    // Puts the extra element directly behind the opening tag. Its class is the one of work type 2,
    // so only its name is wrong. If the opening tag weren't found, replace would throw and the
    // test would fail.
    strText.replace(strText.find(strOpen), strOpen.size(),
                    strOpen + "<TARMEXWORKTYPE27 class=\"CTarmexWorkType2Backup\" />");
    WriteText(File("backup.xml"), strText);
    m_backup.AnalyseImportFile(Wide(File("backup.xml")));
    // Analysing doesn't throw for this file but collects the fault, and the fault has to name the
    // element.
    ASSERT_EQ(CTarmexBackup::GetImportFaults().size(), 1u);
    EXPECT_NE(CTarmexBackup::GetImportFaults()[0].Find(L"TARMEXWORKTYPE27"), -1) << CTarmexBackup::GetImportFaults()[0];
}

TEST_F(CRulesBackupTest, ARefusedDoorFittingLockWritesNothing)
{
    const CString strPath = Export({L"30432:$COMPLETE$", L"30783:$COMPLETE$"});
    // Emptied after the export, so even a single restored macro number would show.
    Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
    m_backup.AnalyseImportFile(strPath);
    {
        // The lock is held only within this block. It concerns the door fittings alone, yet the
        // macro numbers must not be written either: the import goes through as a whole or not at
        // all.
        CForeignLock held(L"Drevo_TarmexDoorFitting", "Kollege (process 1)");
        EXPECT_FALSE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true));
    }
    EXPECT_TRUE(Query(L"pbzuser1", L"SELECT * FROM MakroNumbersCustomer").empty());
    EXPECT_EQ(m_pUi->Get().GetMessages().size(), 1u);
}

namespace {

// A copy of the demo host master data in the test's folder, loaded.
class CMdfBackupTest : public CRulesBackupTest
{
protected:
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        // The umlaut is in the name so that paths beyond ASCII are used throughout these tests.
        m_pathHostData = File("Höst.json");
        std::filesystem::copy_file(TestDataDirectory() / "demo" / "HostData.json", m_pathHostData);
        CHostDataFile::Load(m_pathHostData);
        // Counts the announcements made for the fabrication data. The handler captures this
        // object, so TearDown has to remove it before the fixture goes.
        m_lHandler = CPbzLockServer::AddMessageHandler(L"Drevo_TarmexMDF", [this](const CString&) { ++m_lAnnounced; });
    }
    void TearDown() override
    {
        CPbzLockServer::RemoveMessageHandler(m_lHandler);
        CRulesBackupTest::TearDown();
    }
    // The fixing minimum of fabrication-data record lNumber as the machining base library holds it.
    static long MinLengthTwoFixings(long lNumber)
    {
        long lMin = 0, lMax = 0, lDistance = 0;
        // All three values come back through the parameters and only the minimum is used. The
        // tests expect 0 for a record that the host file doesn't hold.
        CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(lNumber)->GetFixingParameter(lMin, lMax, lDistance);
        return lMin;
    }
    // Replaces the records of the host file by the text of a "fabricationData" list, and reloads.
    void SetRecords(const std::string& strRecords)
    {
        std::string strText = ReadText(m_pathHostData);
        const size_t nStart = strText.find("\"fabricationData\"");
        // The list is taken to end at the first \"],\" after its key, so another entry must follow
        // it and no inner list may end that way. The + 1 takes in the bracket and leaves the
        // comma, which still separates the next entry.
        const size_t nEnd = strText.find("],", nStart) + 1;
        strText.replace(nStart, nEnd - nStart, "\"fabricationData\": " + strRecords);
        WriteText(m_pathHostData, strText);
        CHostDataFile::Load(m_pathHostData);
    }
    std::vector<std::filesystem::path> FilesBesideHostData() const
    {
        std::vector<std::filesystem::path> vct;
        // Compares only the start of the name, so a leftover with something appended to Höst.json
        // is listed too.
        for (const auto& entry : std::filesystem::directory_iterator(m_pathHostData.parent_path()))
            if (entry.path().filename().string().rfind("Höst.json", 0) == 0)
                vct.push_back(entry.path().filename());
        return vct;
    }

    std::filesystem::path m_pathHostData;
    long m_lHandler = 0;
    long m_lAnnounced = 0;
};

} // namespace

TEST_F(CMdfBackupTest, ChoicesAreTheProjectTypesAndARestorePutsRecordsBackByNumber)
{
    EXPECT_EQ(CTarmexBackupFactory::GetObjectW().GetBackupByID(30784)->GetDetails(),
              (std::vector<CString>{L"0 : Fenster und Türen", L"2 : Fassaden"}));
    // Exported while record 2 still has a minimum of 400. The host file is then given a 1, so a
    // 400 seen later can only come from the backup.
    const CString strPath = Export({L"30784:2 : Fassaden"});
    SetRecords(R"([ { "number": 1 }, { "number": 2, "projectType": 2, "fixing": { "minLengthTwoFixings": 1 } } ])");
    EXPECT_EQ(MinLengthTwoFixings(2), 1);

    // Without overwrite the stored record 2 stays; nothing changes, so the file is left alone.
    const std::string strBefore = ReadText(m_pathHostData);
    ASSERT_TRUE(Restore(strPath, false));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(), (std::vector<CString>{L"Fertigungsdaten : 2 : Fassaden"}));
    EXPECT_EQ(ReadText(m_pathHostData), strBefore);
    // The announcement is made even though this restore changed nothing.
    EXPECT_EQ(m_lAnnounced, 1);
    EXPECT_EQ(CPbzLockServer::GetMessageCount(L"Drevo_TarmexMDF"), 1);

    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(MinLengthTwoFixings(2), 400) << "the fabrication data were read again";
    // Loads the file from disk again: the check before it could be met by data in memory alone.
    CHostDataFile::Load(m_pathHostData);
    EXPECT_EQ(MinLengthTwoFixings(2), 400) << "the host file holds the record";
    EXPECT_EQ(FilesBesideHostData(), (std::vector<std::filesystem::path>{"Höst.json"})) << "no temporary file is left";

    // A record the file lacks is added.
    SetRecords(R"([ { "number": 1 } ])");
    // Overwriting is off, but that protects only records that exist; a missing one is still put
    // back.
    ASSERT_TRUE(Restore(strPath, false));
    EXPECT_EQ(MinLengthTwoFixings(2), 400);
}

TEST_F(CMdfBackupTest, ARefusedLockCallsNothingAtAll)
{
    const CString strPath = Export({L"30784:2 : Fassaden"});
    // Record 2 is taken out, so a restore in spite of the lock would bring its 400 back instead of
    // the 0 expected below.
    SetRecords(R"([ { "number": 1 } ])");
    const std::string strBefore = ReadText(m_pathHostData);
    m_backup.AnalyseImportFile(strPath);
    {
        CForeignLock held(L"Drevo_TarmexMDF", "Kollege (process 1)");
        EXPECT_FALSE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true));
    }
    EXPECT_EQ(m_lAnnounced, 0);
    EXPECT_EQ(CPbzLockServer::GetMessageCount(L"Drevo_TarmexMDF"), 0);
    EXPECT_EQ(ReadText(m_pathHostData), strBefore);
    // No new version of the host file may be waiting to be put in place.
    EXPECT_EQ(CPbzMDFBackupHelper::GetObjectW().GetPendingFile(), std::filesystem::path());
    EXPECT_EQ(MinLengthTwoFixings(2), 0);
}

TEST_F(CMdfBackupTest, ARestoreThatFailsLaterLeavesTheHostFileAsItWas)
{
    const CString strPath = Export({L"30784:2 : Fassaden", L"30783:$COMPLETE$"});
    SetRecords(R"([ { "number": 1 } ])");
    const std::string strBefore = ReadText(m_pathHostData);
    m_backup.AnalyseImportFile(strPath);
    {
        // Macro numbers ("Makronummern") come after the fabrication data ("Fertigungsdaten"): their
        // first write fails.
        CDbiFaultInjector fault(1);
        EXPECT_THROW(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true), CEavException);
        // Shows that the exception came from the injected fault, which hits a database write, and
        // not from some earlier step.
        EXPECT_TRUE(fault.HasFired());
    }
    // The fabrication data had their turn before the failure, so their new host file must be given
    // up together with the database changes.
    EXPECT_EQ(ReadText(m_pathHostData), strBefore);
    EXPECT_EQ(FilesBesideHostData(), (std::vector<std::filesystem::path>{"Höst.json"}));
    EXPECT_EQ(MinLengthTwoFixings(2), 0) << "the fabrication data were read again from the file as it stands";
}

TEST_F(CMdfBackupTest, WithoutHostDataChosenRecordsAreRefused)
{
    const CString strPath = Export({L"30784:$COMPLETE$"});
    // Cleared after the export: the backup holds records, but there is no host file to put them
    // into. That is an error and throws, instead of being passed over.
    CHostDataFile::Clear();
    m_backup.AnalyseImportFile(strPath);
    EXPECT_THROW(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true), CEavException);

    // A backup made without host data holds no records: it offers no entry of them, which would restore nothing.
    const CString strEmpty = Export({L"30784:$COMPLETE$"}, "empty.xml");
    // Exported with the host data still cleared. The restore succeeds although there is nothing in
    // it to choose.
    ASSERT_TRUE(Restore(strEmpty, true));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(), (std::vector<CString>{}));
}
