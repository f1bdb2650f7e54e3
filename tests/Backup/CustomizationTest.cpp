// The customization table, the porting rule and the customization rows of a backup file.

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexCustomizationBackup.h"
#include "TarmexLibrary.h"
#include "dbi/DbiConnection.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

namespace {

using ECustomization = CTarmexCustomization::ECustomization;

// Checks the customization settings in three places: the table itself, the rule that moves table
// numbers, and the rows read from a backup document. This function reads the table by SQL, past
// the classes under test, so a test can compare what a class answers with what is stored. The
// documents are built and parsed in memory. The porting option is one shared object and the rows
// read from a document belong to the class, so tests that set them put them back at the end;
// otherwise the next test in the process would start with them.
std::vector<std::string> CustomizationRows()
{
    std::vector<std::string> vct;
    // In rowid order and not sorted by ID, so it shows which of several rows with the same ID
    // comes first. A row with ID 2 and value 3 reads \"2=3\".
    for (const auto& row : CDbiConnection::Get(L"pbzuser1")->Execute(L"SELECT ID, Wert FROM Customization ORDER BY rowid").vctRows)
        vct.push_back(row[0].AsText().ToUtf8() + "=" + row[1].AsText().ToUtf8());
    return vct;
}

// Reads the customization object of a document text into the class-wide rows.
void ReadCustomization(const std::string& strRows)
{
    CEavSerialize reader(false);
    reader.LoadXmlText("<EavSerialize version=\"1\"><C class=\"CTarmexCustomizationBackup\">" + strRows + "</C></EavSerialize>",
                       L"test.xml");
    // The object returned is dropped: what counts are the rows it leaves in the class, which
    // GetValue then answers from.
    reader.ReadObjectAs<CTarmexCustomizationBackup>("C");
}

// Position and ID are separate here: Row(1, 2, 3) is the first element of the list and holds ID 2
// with value 3. That allows two elements for one ID.
std::string Row(long lIndex, long lID, long lWert)
{
    const std::string strIndex = std::to_string(lIndex);
    return "<PBZCUSTOMIZATIONDATA_" + strIndex + " class=\"CTarmexCustomizationData\"><m_lID type=\"long\">" +
           std::to_string(lID) + "</m_lID><m_lWert type=\"long\">" + std::to_string(lWert) + "</m_lWert></PBZCUSTOMIZATIONDATA_" +
           strIndex + ">";
}

} // namespace

TEST(PortingOption, MovesTableNumbers50To99OfMacrosBelow5000By700InModeOneOnly)
{
    struct SCase
    {
        long lMode, lMakroNr, lTableNr, lExpected;
    };
    // The cases sit on both sides of each limit. In mode 1, 50 becomes 750 and 99 becomes 799,
    // while 49 and 100 stay. Macro 5000 is already outside, whereas -1 counts as below 5000, so 60
    // becomes 760. Modes 0 and 2 move nothing.
    const SCase aCases[] = {
        {1, 4999, 50, 750}, {1, 4999, 99, 799}, {1, 4999, 49, 49},  {1, 4999, 100, 100},
        {1, 5000, 60, 60},  {1, -1, 60, 760},   {0, 4999, 60, 60},  {2, 4999, 60, 60},
    };
    CTarmexPortingOption& option = CTarmexPortingOption::GetObjectW();
    for (const SCase& c : aCases) {
        option.SetPortingMode(c.lMode);
        // The number is changed in place, so each case works on a copy.
        long lTableNr = c.lTableNr;
        option.AdjustPortedTableNumber(lTableNr, c.lMakroNr);
        EXPECT_EQ(lTableNr, c.lExpected) << "mode " << c.lMode << ", macro " << c.lMakroNr << ", table " << c.lTableNr;
    }
    // The last case leaves mode 2 in the shared object; Init takes it back to 0.
    option.Init();
    EXPECT_EQ(option.GetPortingMode(), 0);
}

TEST(Customization, EmptyTableAnswersZeroAndSetValueAddsThenEditsTheRow)
{
    TarmexDeclareTables();
    // Without the demo rows, so the table starts empty.
    CTestRulesDatabase db(false);
    CTarmexCustomization& customization = CTarmexCustomization::GetObjectW();
    EXPECT_EQ(customization.GetValue(CTarmexCustomization::ePerformTableNrUpdate), 0);
    EXPECT_EQ(customization.GetValue(CTarmexCustomization::eTableNrRange), 0);

    customization.SetValue(CTarmexCustomization::eTableNrRange, 3);
    EXPECT_EQ(CustomizationRows(), (std::vector<std::string>{"2=3"}));
    EXPECT_EQ(customization.GetValue(CTarmexCustomization::eTableNrRange), 3);
    // A value of 0 is stored like any other and doesn't remove the row. GetValue alone couldn't
    // show this, because it also answers 0 where no row exists.
    customization.SetValue(CTarmexCustomization::eTableNrRange, 0);
    EXPECT_EQ(CustomizationRows(), (std::vector<std::string>{"2=0"}));
}

TEST(Customization, TheFirstRowOfAnIdIsReadAndEdited)
{
    CTestRulesDatabase db(true);
    // The demo rules: the update is pending, the table numbers have two digits.
    EXPECT_EQ(CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::ePerformTableNrUpdate), 1);
    // Inserted by SQL because SetValue would edit the existing row with ID 2. The demo row comes
    // first and holds 0, so reading must give 0 and not 7, and the edit must leave the 7 alone.
    CDbiConnection::Get(L"pbzuser1")->Execute(L"INSERT INTO Customization (ID, Wert) VALUES (2, 7)");
    EXPECT_EQ(CTarmexCustomization::GetObjectW().GetValue(CTarmexCustomization::eTableNrRange), 0);
    CTarmexCustomization::GetObjectW().SetValue(CTarmexCustomization::eTableNrRange, 3);
    EXPECT_EQ(CustomizationRows(), (std::vector<std::string>{"1=1", "2=3", "2=7"}));
}

TEST(CustomizationBackup, AnswersTheFirstRowOfEachIdReadFromTheFile)
{
    // The document names its classes as text, so they have to be registered before anything is
    // read.
    TarmexRegisterSerialClasses();
    ReadCustomization("<PBZCUSTOMIZATIONDATA_COUNT type=\"long\">2</PBZCUSTOMIZATIONDATA_COUNT>" + Row(2, 2, 3) + Row(1, 1, 0));
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(CTarmexCustomization::eTableNrRange), 3);
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(CTarmexCustomization::ePerformTableNrUpdate), 0);
    // No row has ID 9, which answers 0 just as in the table.
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(static_cast<ECustomization>(9)), 0);

    // Element 1 is the first row of the list, whatever the order of the elements in the file.
    ReadCustomization("<PBZCUSTOMIZATIONDATA_COUNT type=\"long\">2</PBZCUSTOMIZATIONDATA_COUNT>" + Row(2, 2, 5) + Row(1, 2, 3));
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(CTarmexCustomization::eTableNrRange), 3);

    // Each read starts empty.
    ReadCustomization("");
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(CTarmexCustomization::eTableNrRange), 0);
    CTarmexCustomizationBackup::ClearImport();
}

TEST(CustomizationBackup, WritesTheTableSortedByIdAndItsImportWritesNothing)
{
    TarmexDeclareTables();
    TarmexRegisterSerialClasses();
    CTestRulesDatabase db(false);
    CTarmexCustomizationBackup backup;
    {
        // An empty table still writes its count, as 0, instead of leaving the element out.
        CEavSerialize writer(true);
        writer.WriteObject("C", backup);
        EXPECT_NE(writer.GetXmlText().find("<PBZCUSTOMIZATIONDATA_COUNT type=\"long\">0</PBZCUSTOMIZATIONDATA_COUNT>"),
                  std::string::npos);
    }
    // ID 2 goes in before ID 1. The later comparison in rowid order expects exactly this order, so
    // rows that the import had deleted and written anew by ID would show.
    CDbiConnection::Get(L"pbzuser1")->Execute(L"INSERT INTO Customization (ID, Wert) VALUES (2, 3), (1, 0)");
    CEavSerialize writer(true);
    writer.WriteObject("C", backup);
    CEavSerialize reader(false);
    reader.LoadXmlText(writer.GetXmlText(), L"written.xml");
    reader.ReadObjectAs<CTarmexCustomizationBackup>("C");
    EXPECT_EQ(CTarmexCustomizationBackup::GetValue(CTarmexCustomization::eTableNrRange), 3);

    CTVector<CString> vctEntries{L"Anpassungen", L"2"};
    // The import runs with overwriting allowed, so the unchanged table isn't due to a refused
    // overwrite. The rows from the file are only there to be asked through GetValue.
    backup.Import(vctEntries, true);
    EXPECT_EQ(CustomizationRows(), (std::vector<std::string>{"2=3", "1=0"}));
    EXPECT_EQ(backup.GetDetails(), (std::vector<CString>{L"$COMPLETE$"}));
    EXPECT_TRUE(backup.GetImportList().empty());
    EXPECT_EQ(backup.GetBackupDescription(), CString(L"Anpassungen"));
    CTarmexCustomizationBackup::ClearImport();
}
