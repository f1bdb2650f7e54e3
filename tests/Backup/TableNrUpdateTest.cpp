// The table-number update: the port of a filter pattern's macro parts, the offer and its question,
// the script's lines and stop values, and that a fault keeps nothing and leaves the update pending.

#include "RulesBackupFixture.h"

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/TableNrRange/TarmexTableNrPerfomUpdate.h"
#include "Backup/TableNrRange/TarmexUpdateFilter.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "eav/UserInterface.h"
#include "dbi/DbiDatabase.h"
#include "support/CrashAtFileChange.h"

namespace {

struct SPortCase
{
    const wchar_t* pszPart;
    long lCode;
    const wchar_t* pszPorted; // when lCode is 0
};

} // namespace

TEST(TableNrUpdate, PortBSWidensTheTableNumberAndRefusesWhatItCannotRead)
{
    const SPortCase aCases[] = {
        {L"BS0012345502ALOM00100", 0, L"BS00123475502ALOM00100"},
        {L"BS0050005502ALOM00100", 0, L"BS00500005502ALOM00100"},
        {L"BS0012344902ALOM00100", 0, L"BS00123404902ALOM00100"},
        {L"BS001234??02ALOM00100", 0, L"BS001234???02ALOM00100"},
        {L"BS??????4902???M?????", 0, L"BS??????04902???M?????"},
        {L"BS??????5502???M?????", 1, nullptr},   // whether 55 moves depends on the macro left open
        {L"BS0012345?02ALOM00100", 1, nullptr},   // a table number of one wildcard
        {L"BS0012345502ALO-00100", 1, nullptr},   // a dropped first measure
        {L"BS0012345502AXOM00100", 1, nullptr},   // no side letter
        {L"BS0012345502ALO", 3, nullptr},         // no measure
    };
    const CTarmexUpdateFilter filter;
    for (const SPortCase& test : aCases) {
        CString strPorted;
        EXPECT_EQ(filter.PortBS(test.pszPart, strPorted), test.lCode) << CString(test.pszPart).ToUtf8();
        if (test.lCode == 0) {
            EXPECT_EQ(strPorted, CString(test.pszPorted)) << CString(test.pszPart).ToUtf8();
        }
    }
}

TEST(TableNrUpdate, PortPatternKeepsThePrefixAndPortsBothMacroParts)
{
    const CTarmexUpdateFilter filter;
    CString strPorted;
    EXPECT_EQ(filter.PortPattern(L"*BS0012345502ALOM00100xBS0040016002ALOM00200", strPorted), 0);
    EXPECT_EQ(strPorted, CString(L"*BS00123475502ALOM00100xBS00400176002ALOM00200"));
    EXPECT_EQ(filter.PortPattern(L"&&&322150??&&&$/", strPorted), 0);
    EXPECT_EQ(strPorted, CString(L"&&&322150??&&&$/"));
    EXPECT_EQ(filter.PortPattern(L"BS000101??03???xBS004001??02???M?????", strPorted), 1);
}

namespace {

// The demo rules with the update pending; the machining directory is the test's folder, whose "bin"
// holds the script the test writes.
class CTableNrUpdateTest : public CRulesBackupTest
{
protected:
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        EavSettings::LoadFromJson(R"({"Company": {"Product": {"MachiningDirectory": ")" + m_pDb->GetDirectory().string() + R"("}}})");
        std::filesystem::create_directories(File("bin"));
        Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
    }
    void Script(const std::string& strText) const { WriteText(File("bin") / "TarmexTableNrUpdate.txt", strText); }
    static TableRows Marks() { return Query(L"pbzuser1", L"SELECT ID, Wert FROM Customization ORDER BY ID"); }
    static TableRows Macros() { return Query(L"pbzuser1", L"SELECT MakroNumber, TableNumber FROM MakroNumbersCustomer WHERE MakroNumber = 4002"); }
    static TableRows Groups() { return Query(L"pbzuser1", L"SELECT GroupNumber, TableNumber FROM Workgroups WHERE GroupNumber = 3"); }
    static void Filter(long lLine, const char* pszPattern)
    {
        Execute(L"pbzuser1", CEavException::FormatText(L"INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) "
                                                       L"VALUES ('d', 'F', %ld, '%S')",
                                                       lLine, pszPattern));
    }
    static TableRows Patterns() { return Query(L"pbzuser1", L"SELECT LineNr, Pattern FROM PbzFilterData ORDER BY LineNr"); }
};

const std::string s_strDemoScript = "# demo\n"
                                    "U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = TableNumber + 700 WHERE TableNumber BETWEEN 50 AND 99;;\n"
                                    "U_PBZUSER1;UPDATE Workgroups SET TableNumber = TableNumber + 700 WHERE TableNumber BETWEEN 50 AND 99;;\n"
                                    "U_PBZUSER2;UPDATE WorkType12 SET TableNumber = 0 WHERE 0;;\n";

} // namespace

TEST_F(CTableNrUpdateTest, YesRunsTheScriptPortsTheFiltersAndMarksTheRules)
{
    Script(s_strDemoScript);
    Filter(0, "BS0012345502ALOM00100");
    Filter(1, "BS0012345502ALO-00100");
    Filter(2, "BS0010006002ALOM00100");
    m_pUi->Get().QueueAnswer(IDYES);
    CTarmexTableNrPerfomUpdate update;
    update.OfferUpdate();
    EXPECT_EQ(update.GetPerformUpdate(), 1);
    EXPECT_EQ(Macros(), (TableRows{"4002|755"}));
    EXPECT_EQ(Groups(), (TableRows{"3|760"}));
    EXPECT_EQ(Marks(), (TableRows{"1|0", "2|3"}));
    // The dropped measure stays and is listed; the rows after it are ported all the same.
    EXPECT_EQ(Patterns(), (TableRows{"0|BS00123475502ALOM00100", "1|BS0012345502ALO-00100", "2|BS00100076002ALOM00100"}));
    ASSERT_EQ(m_pUi->Get().GetMessages().size(), 1u);
    EXPECT_NE(m_pUi->Get().GetMessages()[0].strText.Find(L"Filter F, Zeile 1: BS0012345502ALO-00100"), -1)
        << m_pUi->Get().GetMessages()[0].strText;

    // Once run, it is never offered again.
    update.OfferUpdate();
    EXPECT_EQ(m_pUi->Get().GetQuestions().size(), 1u);
    EXPECT_THROW(update.PerformUpdate(), CEavException) << "a second run would port twice";
    EXPECT_EQ(Macros(), (TableRows{"4002|755"}));
}

TEST_F(CTableNrUpdateTest, NoLeavesEverythingAndIsAskedAgain)
{
    Script(s_strDemoScript);
    CTarmexTableNrPerfomUpdate update;
    m_pUi->Get().QueueAnswer(IDNO);
    update.OfferUpdate();
    m_pUi->Get().QueueAnswer(IDNO);
    update.OfferUpdate();
    EXPECT_EQ(m_pUi->Get().GetQuestions().size(), 2u);
    EXPECT_EQ(update.GetPerformUpdate(), 0);
    EXPECT_EQ(Macros(), (TableRows{"4002|55"}));
    EXPECT_EQ(Marks(), (TableRows{"1|1", "2|0"}));
}

TEST_F(CTableNrUpdateTest, APendingUpdateOfRulesWithThreeDigitsAsksNothing)
{
    Execute(L"pbzuser1", L"UPDATE Customization SET Wert = 3 WHERE ID = 2");
    CTarmexTableNrPerfomUpdate update;
    update.OfferUpdate();
    EXPECT_TRUE(m_pUi->Get().GetQuestions().empty());
    EXPECT_EQ(update.GetTableNrRange(), 3);
    EXPECT_EQ(Marks(), (TableRows{"1|1", "2|3"}));
}

TEST_F(CTableNrUpdateTest, StopValuesHoldEveryLaterStatementOfBothPasses)
{
    Script("X_PBZUSER2;SELECT 1;1;\n"
           "X_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1 WHERE MakroNumber = 4002;;\n"
           "X_PBZUSER1;SELECT 1;-1;\n"
           "X_PBZUSER1;UPDATE Workgroups SET TableNumber = 2 WHERE GroupNumber = 3;;\n");
    CTarmexTableNrPerfomUpdate update;
    update.PerformUpdate();
    EXPECT_EQ(Macros(), (TableRows{"4002|55"}));
    EXPECT_EQ(Groups(), (TableRows{"3|2"}));
    EXPECT_EQ(Marks(), (TableRows{"1|1", "2|0"})) << "a run that was not offered marks nothing";
}

TEST_F(CTableNrUpdateTest, FaultsKeepNothingAndLeaveTheUpdatePending)
{
    struct SCase
    {
        const char* pszScript; // null: no script
        const wchar_t* pszMessage;
    };
    const SCase aCases[] = {
        {nullptr, L"Datei konnte nicht geöffnet werden: "},
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1;;\nU_PBZUSER1;UPDATE NoSuchTable SET X = 1;;\n", L"line 2"},
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1;;\nU_PBZUSER1;UPDATE Workgroups SET TableNumber = 1\n", L"line 2"},
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1;x;\n", L"stop value"},
        // A statement that holds its own ';' puts its rest where the stop value stands.
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1; UPDATE Workgroups SET TableNumber = 1;\n",
         L"line 1: not three fields each closed by ';'"},
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1;VACUUM;\n", L"line 1: not three fields each closed by ';'"},
        // A fourth ';' is refused by the count of fields itself, before the stop value is read.
        {"U_PBZUSER1;UPDATE MakroNumbersCustomer SET TableNumber = 1;b;5;\n",
         L"line 1: not three fields each closed by ';'; a script line"},
    };
    for (const SCase& test : aCases) {
        std::filesystem::remove(File("bin") / "TarmexTableNrUpdate.txt");
        if (test.pszScript)
            Script(test.pszScript);
        m_pUi->Get().QueueAnswer(IDYES);
        CTarmexTableNrPerfomUpdate update;
        try {
            update.OfferUpdate();
            ADD_FAILURE() << "no fault for " << (test.pszScript ? test.pszScript : "a missing script");
        } catch (CEavException& e) {
            EXPECT_NE(e.GetFullText().Find(test.pszMessage), -1) << e.GetFullText();
        }
        EXPECT_EQ(Macros(), (TableRows{"4002|55"}));
        EXPECT_EQ(Marks(), (TableRows{"1|1", "2|0"}));
    }
}

// Every line the port accepts is written back, a pattern without macro part too; a line it refuses is
// not written. A trigger on the table records each row written.
TEST_F(CTableNrUpdateTest, EveryPortedFilterLineIsWrittenBackEvenUnchanged)
{
    Script(s_strDemoScript);
    Filter(0, "BS0012345502ALOM00100");
    Filter(1, "&&&322150??&&&$/");      // a split rule: no macro part, stays as it is
    Filter(2, "BS0012345502ALO-00100"); // a dropped measure: refused
    Filter(3, "*BS001000??02???M?????");
    Execute(L"pbzuser1", L"CREATE TABLE WrittenLines (LineNr INTEGER, Pattern TEXT)");
    Execute(L"pbzuser1", L"CREATE TRIGGER PbzFilterData_Written AFTER UPDATE ON PbzFilterData "
                         L"BEGIN INSERT INTO WrittenLines VALUES (NEW.LineNr, NEW.Pattern); END");
    m_pUi->Get().QueueAnswer(IDYES);
    CTarmexTableNrPerfomUpdate().OfferUpdate();
    EXPECT_EQ(Query(L"pbzuser1", L"SELECT LineNr, Pattern FROM WrittenLines ORDER BY rowid"),
              (TableRows{"0|BS00123475502ALOM00100", "1|&&&322150??&&&$/", "3|*BS001000???02???M?????"}));
    EXPECT_EQ(Patterns(), (TableRows{"0|BS00123475502ALOM00100", "1|&&&322150??&&&$/", "2|BS0012345502ALO-00100",
                                     "3|*BS001000???02???M?????"}));
}

// Each database's pass shows its own progress: from 0 to 100 in steps of 10 per line of that database,
// a pass of more than ten lines on a range wide enough to end full.
TEST_F(CTableNrUpdateTest, EachPassStepsItsProgressByTenPerOwnLine)
{
    std::string strScript;
    for (int i = 0; i < 12; ++i)
        strScript += "U_PBZUSER2;SELECT 2;;\n";
    Script("U_PBZUSER1;SELECT 1;;\nU_PBZUSER2;SELECT 2;;\nU_PBZUSER1;SELECT 1;;\n" + strScript);
    CTarmexTableNrPerfomUpdate().PerformUpdate();
    std::vector<std::string> vctShown;
    for (const CScriptedUserInterface::SProgress& progress : m_pUi->Get().GetProgress()) {
        EXPECT_EQ(progress.strCaption, DbiGetText(18456));
        vctShown.push_back(std::to_string(progress.lPos) + "/" + std::to_string(progress.lLower) + "-" +
                           std::to_string(progress.lUpper));
    }
    std::vector<std::string> vctExpected = {"0/0-100", "10/0-100", "20/0-100", "0/0-100", "0/0-130"};
    for (int iPos = 10; iPos <= 130; iPos += 10)
        vctExpected.push_back(std::to_string(iPos) + "/0-130");
    EXPECT_EQ(vctShown, vctExpected);
    EXPECT_EQ(m_pUi->Get().GetProgressEnds(), 2);
}

// Committed one file after the other, a kill between the two would keep PBZUser2 ported while the update
// stayed pending, and the next run would port it a second time.
TEST_F(CTableNrUpdateTest, AnUpdateKilledAtAnyMomentLeavesBothFilesOldOrBothUpdated)
{
    Script(s_strDemoScript + "U_PBZUSER2;UPDATE WorkType12 SET TableNumber = TableNumber + 700 WHERE TableNumber BETWEEN 50 AND 99;;\n");
    Execute(L"PBZUser2", L"INSERT INTO WorkType12 (Macro, TableNumber) VALUES (100, 60)");
    auto workTypes = [] { return Query(L"PBZUser2", L"SELECT Macro, TableNumber FROM WorkType12"); };
    const TableRows vctOld1 = Macros(), vctOld2 = workTypes(), vctOldMarks = Marks();
    const TableRows vctNew1{"4002|755"}, vctNew2{"100|760"}, vctNewMarks{"1|0", "2|3"};

    const std::filesystem::path pristine = File("pristine");
    std::filesystem::create_directory(pristine);
    DbiCloseAllDatabases();
    const char* const apszFiles[] = {"pbzuser1.sqlite", "PBZUser2.sqlite"};
    for (const char* pszFile : apszFiles)
        std::filesystem::copy_file(m_pDb->GetDirectory() / pszFile, pristine / pszFile);
    m_pUi->Get().QueueAnswer(IDYES); // each killed run answers from its own copy
    bool bUpdatedSeen = false;
    ECrashRun eRun = ECrashRun::eCrashed;
    for (long lChange = 1; eRun == ECrashRun::eCrashed && lChange < 2000; ++lChange) {
        eRun = RunCrashingAt(lChange, [] { CTarmexTableNrPerfomUpdate().OfferUpdate(); });
        ASSERT_NE(eRun, ECrashRun::eFailed) << "at change " << lChange;
        const TableRows vct1 = Macros(), vct2 = workTypes(), vctMarks = Marks();
        DbiCloseAllDatabases();
        const bool bOld = vct1 == vctOld1 && vct2 == vctOld2 && vctMarks == vctOldMarks;
        const bool bNew = vct1 == vctNew1 && vct2 == vctNew2 && vctMarks == vctNewMarks;
        EXPECT_TRUE(bOld || bNew) << "killed before file change " << lChange << ": " << ::testing::PrintToString(vct1) << " "
                                  << ::testing::PrintToString(vct2) << " " << ::testing::PrintToString(vctMarks);
        bUpdatedSeen = bUpdatedSeen || bNew;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_pDb->GetDirectory())) {
            const std::string strName = entry.path().filename().string();
            if (entry.is_regular_file() && (strName.rfind(apszFiles[0], 0) == 0 || strName.rfind(apszFiles[1], 0) == 0))
                std::filesystem::remove(entry.path());
        }
        for (const char* pszFile : apszFiles)
            std::filesystem::copy_file(pristine / pszFile, m_pDb->GetDirectory() / pszFile);
    }
    EXPECT_EQ(eRun, ECrashRun::eFinished);
    EXPECT_TRUE(bUpdatedSeen);
}
