// The filter, workgroup and macro-number backups: what an export writes and in which order, how a
// restore merges or replaces, the porting of table numbers, and the caches a restore refreshes.

#include "RulesBackupFixture.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexFilterBackup.h"
#include "Backup/TarmexMacroNumbersBackup.h"
#include "Backup/TarmexWorkgroupBackup.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzWorkgroups.h"

namespace {

// Runs three rules tables through export, reading and restore, and compares the rows in the file,
// the rows in the table and the outcome lines. Filters and workgroups are replaced whole when the
// user overwrites and merged line by line when he keeps, while macro numbers are matched by macro
// and table number. Porting is switched on between AnalyseImportFile and DoImport, so those tests
// call the two steps singly. Services that hold a table are fetched before a restore, so that
// their refresh can be seen afterwards. The queries sort by the key, which makes the compared rows
// independent of the order of writing.
const CString s_strFilters = L"SELECT FilterName, LineNr, Pattern FROM PbzFilterData ORDER BY FilterName, LineNr";
const CString s_strGroups = L"SELECT GroupNumber, LineNumber, MakroNumber, TableNumber, Description FROM Workgroups ORDER BY GroupNumber, LineNumber";
const CString s_strMacros = L"SELECT MakroNumber, TableNumber, Description FROM MakroNumbersCustomer ORDER BY MakroNumber, TableNumber";

// Lists the rows held since the last AnalyseImportFile as "name line", unsorted, so that the order
// in the file can be checked.
std::vector<std::string> FilterLinesRead()
{
    std::vector<std::string> vct;
    for (const CPbzFilterData* pLine : CTarmexFilterBackup::GetImportRows())
        vct.push_back(pLine->GetFilterName().ToUtf8() + " " + std::to_string(pLine->GetLineNr()));
    return vct;
}

std::vector<std::string> GroupRowsRead()
{
    std::vector<std::string> vct;
    for (const CPbzWorkgroupsData* pRow : CTarmexWorkgroupBackup::GetImportRows())
        vct.push_back(std::to_string(pRow->GetGroupNumber()) + " " + std::to_string(pRow->GetLineNumber()));
    return vct;
}

class CFilterBackupTest : public CRulesBackupTest
{
protected:
    // The filter table is emptied after the base class has set up, so a test's exports and choices
    // come from its own lines alone.
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
    }
    static void Line(const char* pszName, long lLine, const char* pszPattern, const char* pszDescription = "d")
    {
        // Name, pattern and description go into the SQL text as they are, so a quote in them has
        // to be doubled by the caller. The default description "d" is why the entries below read
        // "F : d".
        Execute(L"pbzuser1", CEavException::FormatText(L"INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) "
                                                       L"VALUES ('%S', '%S', %ld, '%S')",
                                                       pszDescription, pszName, lLine, pszPattern));
    }
};

} // namespace

TEST_F(CFilterBackupTest, ExportsOrderByNameThenLineWhateverTheOrderOfTheChoices)
{
    // Inserted against the expected order in both name and line, so that an export in table order
    // would fail.
    Line("B", 1, "b1", "Filter B");
    Line("B", 0, "b0", "Filter B");
    Line("A", 0, "a0", "Filter A");
    CTarmexFilterBackup filters;
    EXPECT_EQ(filters.GetDetails(), (std::vector<CString>{L"A : Filter A", L"B : Filter B"}));

    m_backup.AnalyseImportFile(Export({L"30434:$COMPLETE$"}));
    EXPECT_EQ(FilterLinesRead(), (std::vector<std::string>{"A 0", "B 0", "B 1"}));
    // The choices are given as B, A and the file still begins with A: the order of choosing has no
    // effect on the file.
    m_backup.AnalyseImportFile(Export({L"30434:B : Filter B", L"30434:A : Filter A"}));
    EXPECT_EQ(FilterLinesRead(), (std::vector<std::string>{"A 0", "B 0", "B 1"}));
    m_backup.AnalyseImportFile(Export({L"30434:B : Filter B"}));
    EXPECT_EQ(FilterLinesRead(), (std::vector<std::string>{"B 0", "B 1"}));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(), (std::vector<CString>{L"Filter : B : Filter B"}));
}

TEST_F(CFilterBackupTest, WithoutOverwriteStoredLinesStayAndTheFilesOthersAreAdded)
{
    Line("F", 0, "f0");
    Line("F", 1, "f1");
    Line("F", 2, "f2");
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
    Line("F", 0, "stored0");
    Line("F", 1, "stored1");
    ASSERT_TRUE(Restore(strPath, false));
    EXPECT_EQ(Query(L"pbzuser1", s_strFilters), (TableRows{"F|0|stored0", "F|1|stored1", "F|2|f2"}));
}

TEST_F(CFilterBackupTest, OverwriteReplacesEachChosenFilterWholeAndLeavesTheOthers)
{
    Line("F", 0, "f0");
    Line("F", 1, "f1");
    Line("F", 2, "f2");
    Line("G", 0, "g0");
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
    Line("F", 0, "stored0");
    Line("F", 1, "stored1");
    Line("F", 3, "stored3");
    Line("G", 0, "storedG");
    ASSERT_TRUE(Restore(strPath, true, {L"Filter : F : d"}));
    EXPECT_EQ(Query(L"pbzuser1", s_strFilters), (TableRows{"F|0|f0", "F|1|f1", "F|2|f2", "G|0|storedG"}));
}

// A file holding one line of a filter twice (two rows of one name and line number) gives the filter that line
// once: the later row edits the earlier where the user overwrites, and leaves it where he keeps, whether the
// rules held the line before or not; the entry's line counts the line once, against what the rules held before the restore, and tells it held twice with the copy taken.
TEST_F(CFilterBackupTest, ALineTheFileHoldsTwiceIsWrittenOnceAsItsKeyDecides)
{
    struct SCase
    {
        const char* pszName;
        bool bStored; // the rules hold F|1 before the restore
        bool bOverwrite;
        TableRows rows;
        const char* pszLine;
    };
    // F|0 is stored with the file's pattern in all four cases and counts as found equal. In "held,
    // no" nothing is written, so that line opens with "kept" and not "restored". In "held, yes"
    // the change is told as stored1 -> second: the row is compared with what the rules held
    // before, and the step over "first" does not show.
    const SCase aCases[] = {
        {"held, yes", true, true, {"F|0|f0", "F|1|second"},
         "restored: F : d: 1 row replaced (FilterName F, LineNr 1: Pattern stored1 -> second), 1 found equal; the backup "
         "holds 1 key more than once (FilterName F, LineNr 1: 2 copies, the last taken)"},
        {"held, no", true, false, {"F|0|f0", "F|1|stored1"},
         "kept: F : d: 1 row kept as stored (FilterName F, LineNr 1: Pattern stays stored1, the backup has first), 1 found "
         "equal; the backup holds 1 key more than once (FilterName F, LineNr 1: 2 copies, none taken, the stored row kept)"},
        {"lacking, yes", false, true, {"F|0|f0", "F|1|second"},
         "restored: F : d: 1 row added, 1 found equal; the backup holds 1 key more than once (FilterName F, LineNr 1: 2 "
         "copies, the last taken)"},
        {"lacking, no", false, false, {"F|0|f0", "F|1|first"},
         "restored: F : d: 1 row added, 1 found equal; the backup holds 1 key more than once (FilterName F, LineNr 1: 2 "
         "copies, the first taken)"},
    };
    Line("F", 0, "f0");
    // The table accepts two rows of one name and line number, so an ordinary export yields the
    // doubled line and no file has to be built by hand.
    Line("F", 1, "first");
    Line("F", 1, "second");
    const CString strPath = Export({L"30434:F : d"});
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Also clears away the doubled rows that the export was made from, which the first pass
        // would otherwise find.
        Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
        Line("F", 0, "f0");
        if (c.bStored)
            Line("F", 1, "stored1");
        ASSERT_TRUE(Restore(strPath, c.bOverwrite));
        EXPECT_EQ(Query(L"pbzuser1", s_strFilters), c.rows);
        ASSERT_EQ(CTarmexBackup::GetOutcomes().size(), 1u);
        // The text handed to Describe is the entry's name in the line, so it has to match the "F :
        // d" in the expected texts.
        EXPECT_EQ(CTarmexBackup::GetOutcomes()[0].outcome.Describe("F : d"), c.pszLine);
    }
}

TEST_F(CFilterBackupTest, NamesWithQuotesAreMatchedAsValues)
{
    Line("O''Neil", 0, "o0");
    Line("x' OR '1'='1", 0, "x0");
    // The choice is a plain value with a single quote, not SQL text; the backup has to find the
    // filter O'Neil by it.
    const CString strPath = Export({L"30434:O'Neil : d"});
    Execute(L"pbzuser1", L"DELETE FROM PbzFilterData");
    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(Query(L"pbzuser1", s_strFilters), (TableRows{"O'Neil|0|o0"}));
}

namespace {

// A workgroup object that writes the given rows as they are, in their order, as a file from another
// installation may hold them.
class CWorkgroupsOfRows : public CTarmexWorkgroupBackup
{
public:
    // Has to be the tag under which the import looks for workgroup rows, as the file is read in
    // the ordinary way.
    void SerializeObject(CEavSerialize& ser) override { m_rows.Serialize(ser, "PBZWORKGROUPSDATA"); }
    CTarmexOwnedRows<CPbzWorkgroupsData> m_rows;
};

class CWorkgroupBackupTest : public CRulesBackupTest
{
protected:
    // Leaves no groups from the base data, so the choices and the complete exports hold just what
    // a test inserts.
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        Execute(L"pbzuser1", L"DELETE FROM Workgroups");
    }
    static void Row(long lGroup, long lLine, long lMakro, long lTable, const char* pszDescription = "g")
    {
        // Masse, QuantityMasses and ReferencePoint are fixed, so rows of one group, line and
        // description differ in macro and table number alone.
        Execute(L"pbzuser1", CEavException::FormatText(L"INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, "
                                                       L"Masse, QuantityMasses, ReferencePoint, TableNumber) "
                                                       L"VALUES ('%S', %ld, %ld, %ld, 'M,100', 1, 'AOL', %ld)",
                                                       pszDescription, lGroup, lLine, lMakro, lTable));
    }
};

} // namespace

// A file from another installation holding one line of a group twice restores that line once, as the group
// machines it: the later row edits the earlier where the user overwrites and leaves it where he keeps, whether
// the rules held the line before or not; the entry's line counts the key once, against what the rules held before the restore, and tells it held twice with the copy taken.
TEST_F(CWorkgroupBackupTest, ALineTheFileHoldsTwiceIsWrittenOnce)
{
    struct SCase
    {
        const char* pszName;
        bool bStored; // the rules hold line 2 of group 4 before the restore
        bool bOverwrite;
        TableRows rows;
        const char* pszLine;
    };
    const SCase aCases[] = {
        {"held, yes", true, true, {"4|1|100|1|g", "4|2|300|1|g"}, 
         "restored: 4 : g: 1 row replaced (GroupNumber 4, LineNumber 2: MakroNumber 900 -> 300), 1 added; the backup holds 1 "
         "key more than once (GroupNumber 4, LineNumber 2: 2 copies, the last taken)"},
        {"held, no", true, false, {"4|1|100|1|g", "4|2|900|1|g"}, 
         "restored: 4 : g: 1 row added, 1 kept as stored (GroupNumber 4, LineNumber 2: MakroNumber stays 900, the backup has "
         "200); the backup holds 1 key more than once (GroupNumber 4, LineNumber 2: 2 copies, none taken, the stored row kept)"},
        {"lacking, yes", false, true, {"4|1|100|1|g", "4|2|300|1|g"}, 
         "restored: 4 : g: 2 rows added; the backup holds 1 key more than once (GroupNumber 4, LineNumber 2: 2 copies, the "
         "last taken)"},
        {"lacking, no", false, false, {"4|1|100|1|g", "4|2|200|1|g"}, 
         "restored: 4 : g: 2 rows added; the backup holds 1 key more than once (GroupNumber 4, LineNumber 2: 2 copies, the "
         "first taken)"},
    };
    CWorkgroupsOfRows file;
    for (const auto& [lLine, lMakro] : {std::pair<long, long>{1, 100}, {2, 200}, {2, 300}}) {
        CPbzWorkgroupsData row;
        row.SetDescription(L"g");
        row.SetGroupNumber(4);
        row.SetLineNumber(lLine);
        row.SetMakroNumber(lMakro);
        // The fixed columns repeat the values that Row writes. With any other value here the
        // outcome line would name a further difference beside MakroNumber.
        row.SetMasse(L"M,100");
        row.SetQuantityMasses(1);
        row.SetReferencePoint(L"AOL");
        row.SetTableNumber(1);
        file.m_rows.Add(row);
    }
    WriteBackupOf(file, "twice.xml");
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Execute(L"pbzuser1", L"DELETE FROM Workgroups");
        // Macro 900 occurs nowhere in the file, so a surviving stored row cannot be mistaken for a
        // restored one.
        if (c.bStored)
            Row(4, 2, 900, 1);
        ASSERT_TRUE(Restore(Wide(File("twice.xml")), c.bOverwrite));
        EXPECT_EQ(Query(L"pbzuser1", s_strGroups), c.rows);
        ASSERT_EQ(CTarmexBackup::GetOutcomes().size(), 1u);
        EXPECT_EQ(CTarmexBackup::GetOutcomes()[0].outcome.Describe("4 : g"), c.pszLine);
    }
}

TEST_F(CWorkgroupBackupTest, ChosenGroupsAreWrittenInTheOrderOfTheirKeysAsText)
{
    Row(9, 2, 100, 1, "neun");
    Row(9, 1, 100, 1, "neun");
    Row(10, 3, 100, 1, "zehn");
    CTarmexWorkgroupBackup workgroups;
    // The choices ascend by number, 9 before 10.
    EXPECT_EQ(workgroups.GetDetails(), (std::vector<CString>{L"9 : neun", L"10 : zehn"}));
    m_backup.AnalyseImportFile(Export({L"30436:9 : neun", L"30436:10 : zehn"}));
    EXPECT_EQ(GroupRowsRead(), (std::vector<std::string>{"10 3", "9 1", "9 2"}));
    // The entries follow the text order too, unlike those of the facade file, which ascend by
    // number.
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(), (std::vector<CString>{L"Arbeitsgruppen : 10 : zehn", L"Arbeitsgruppen : 9 : neun"}));
}

TEST_F(CWorkgroupBackupTest, PortingMovesTwoDigitTablesOfSmallMacrosOnly)
{
    // The three rows part the conditions: a small macro with a two-digit table, a large macro with
    // the same table, and the small macro with a three-digit table. The first alone moves, from 55
    // to 755.
    Row(3, 1, 1200, 55);
    Row(3, 2, 6000, 55);
    Row(3, 3, 1200, 120);
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM Workgroups");
    m_backup.AnalyseImportFile(strPath);
    // Set after the file has been read, so the table numbers are changed during DoImport and not
    // while reading.
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);
    ASSERT_TRUE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true));
    EXPECT_EQ(Query(L"pbzuser1", s_strGroups), (TableRows{"3|1|1200|755|g", "3|2|6000|55|g", "3|3|1200|120|g"}));
}

TEST_F(CWorkgroupBackupTest, OverwriteReplacesAGroupWholeAndTheServiceShowsIt)
{
    Row(4, 1, 100, 1, "neu");
    Row(4, 2, 100, 2, "neu");
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM Workgroups");
    Row(4, 1, 200, 1, "alt");
    Row(4, 2, 200, 2, "alt");
    Row(4, 3, 200, 3, "alt");
    // Fetched and read before the restore, so that the service holds the three old lines and a
    // missing refresh would show as 3 below.
    CPbzWorkgroups* pHeld = CPbzWorkgroups::GetObjectW();
    EXPECT_EQ(pHeld->GetDataOfAllGroupNumbers().size(), 3u);
    ASSERT_TRUE(Restore(strPath, true));
    EXPECT_EQ(Query(L"pbzuser1", s_strGroups), (TableRows{"4|1|100|1|neu", "4|2|100|2|neu"}));
    EXPECT_EQ(CPbzWorkgroups::GetObjectW()->GetDataOfAllGroupNumbers().size(), 2u) << "the held service was refreshed";
    // GetObjectW was called twice in this test and each call counts as a reference, so two
    // releases are needed. The count of 0 also shows that the restore gave back any reference it
    // took.
    CPbzWorkgroups::DeleteObject();
    CPbzWorkgroups::DeleteObject();
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 0);
}

TEST_F(CWorkgroupBackupTest, WithoutOverwriteAStoredRowStaysUnported)
{
    Row(4, 1, 1200, 55, "neu");
    Row(4, 2, 1200, 56, "neu");
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM Workgroups");
    Row(4, 1, 1200, 55, "alt");
    m_backup.AnalyseImportFile(strPath);
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);
    ASSERT_TRUE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), false));
    EXPECT_EQ(Query(L"pbzuser1", s_strGroups), (TableRows{"4|1|1200|55|alt", "4|2|1200|756|neu"}));
}

TEST_F(CWorkgroupBackupTest, AKeyThatIsNoNumberIsAnErrorNamingIt)
{
    Row(4, 1, 100, 1);
    m_backup.AnalyseImportFile(Export());
    try {
        // Overwriting would delete the stored group before writing the new one, so the key must be
        // refused before that happens.
        m_backup.DoImport({L"Arbeitsgruppen : 4x : g"}, true);
        ADD_FAILURE() << "a key that is no number was taken";
    } catch (CEavException& e) {
        EXPECT_NE(e.GetFullText().Find(L"\"4x\""), -1) << e.GetFullText();
    }
    // Group 4 is still there: "4x" was not taken as 4, and nothing was deleted ahead of the error.
    EXPECT_EQ(Query(L"pbzuser1", s_strGroups), (TableRows{"4|1|100|1|g"}));
}

TEST_F(CRulesBackupTest, MacroNumbersArePortedBeforeTheyAreSoughtAndAHeldCatalogueIsReloaded)
{
    Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
    Execute(L"pbzuser1", L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                         L"('neu', 1200, 2, 55), ('gross', 6000, 2, 55), ('hundert', 1200, 2, 100)");
    const CString strPath = Export({L"30783:$COMPLETE$"});
    Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
    // Stored under 755, the number that the file's table 55 gets by porting for macro 1200.
    Execute(L"pbzuser1", L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                         L"('gespeichert', 1200, 3, 755)");
    // Held over both imports below; it has read its single row before the first one starts.
    CPbzMakroNumbersCustomer* pHeld = CPbzMakroNumbersCustomer::GetObjectW();
    EXPECT_EQ(pHeld->GetData().size(), 1u);

    m_backup.AnalyseImportFile(strPath);
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);
    ASSERT_TRUE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), false));
    // The file's 1200/55 becomes 1200/755 first, is then found stored and is left alone. Sought as
    // 55 it would be missed and added as a second row for 1200/755. Table 100 has three digits and
    // macro 6000 is too large, so both are added unchanged.
    EXPECT_EQ(Query(L"pbzuser1", s_strMacros), (TableRows{"1200|100|hundert", "1200|755|gespeichert", "6000|55|gross"}));
    EXPECT_EQ(pHeld->GetData().size(), 3u) << "the held catalogue was reloaded";

    // Imports again without reading the file anew, so the rows read before must still be usable
    // after an import. With overwrite the same ported key now replaces the stored description by
    // "neu".
    ASSERT_TRUE(m_backup.DoImport(m_backup.GetRecognizedDataTypes(), true));
    EXPECT_EQ(Query(L"pbzuser1", s_strMacros), (TableRows{"1200|100|hundert", "1200|755|neu", "6000|55|gross"}));
    CPbzMakroNumbersCustomer::DeleteObject();
}

// A backup holding one macro and table number twice restores one catalogue row of it, as the catalogue reads
// one: the later row with overwrite, the earlier without.
TEST_F(CRulesBackupTest, AMacroNumberTheFileHoldsTwiceIsWrittenOnce)
{
    Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
    // The catalogue table takes both rows of one key, so the export itself gives a file with the
    // key held twice.
    Execute(L"pbzuser1", L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                         L"('erst', 1200, 2, 100), ('zweit', 1200, 2, 100)");
    const CString strPath = Export({L"30783:$COMPLETE$"});
    for (bool bOverwrite : {true, false}) {
        SCOPED_TRACE(bOverwrite ? "yes" : "no");
        // Without this the second pass would find the row of the first and keep "zweit" instead of
        // taking the earlier copy.
        Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
        ASSERT_TRUE(Restore(strPath, bOverwrite));
        // The key is not stored, so the flag just decides between the copies: "zweit" edits "erst"
        // with overwrite, and "erst" stays without it.
        EXPECT_EQ(Query(L"pbzuser1", s_strMacros), (TableRows{bOverwrite ? "1200|100|zweit" : "1200|100|erst"}));
    }
    CPbzMakroNumbersCustomer::DeleteObject();
}
