// The facade-file backup: the choices and import entries by T-cleat type, the order an export writes,
// how a restore overwrites or keeps rows by article and type and never deletes, the cache it refreshes,
// a key that is no number, and a refused lock.

#include "BackupTestTypes.h"
#include "RulesBackupFixture.h"

#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexFacadeFileBackup.h"
#include "eav/EavLockClient.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

namespace {

// Takes rows of the customer's facade-file table through a whole backup: they are put in by SQL,
// exported or written by hand into a file, read back by AnalyseImportFile and restored over a
// table that has changed meanwhile. The results are read from the rows held after the file was
// read, the table, the outcome lines and the user messages. An export must come before the table
// is emptied, because the file then carries the values the restore is measured by. Caches are
// reached through static calls and would outlast a test, so the fixture drops them on both sides
// of it.
const CString s_strRows = L"SELECT ArticleNr, TVTypeNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TCleatMass3, "
                          L"TCleatFix1, TCleatFix2, TCleatFix3 FROM PbzFacadeFileCustomer ORDER BY TVTypeNr, ArticleNr, HoleMass";

// Gives the rows held since the last AnalyseImportFile as "article type", in the order they are
// held. Nothing is sorted here, so a test sees the order in which the file was written.
std::vector<std::string> RowsRead()
{
    std::vector<std::string> vct;
    for (const CPbzFacadeFileCustomerData* pRow : CTarmexFacadeFileBackup::GetImportRows())
        vct.push_back(pRow->GetArticleNr().ToUtf8() + " " + std::to_string(pRow->GetTVTypeNr()));
    return vct;
}

// A facade-file object that writes the given rows as they are, in their order, as a file from another
// installation may hold them.
class CFacadeFileOfRows : public CTarmexFacadeFileBackup
{
public:
    // The tag has to be the one the import knows for facade-file rows, since the file is read back
    // through the ordinary AnalyseImportFile.
    void SerializeObject(CEavSerialize& ser) override { m_rows.Serialize(ser, "TARMEXFACADEFILEDATA"); }
    CTarmexOwnedRows<CPbzFacadeFileCustomerData> m_rows;
};

// Types 5 and 12 named in this installation's T-cleat types (the demo's texts 90101 and 90102), the
// customer's table empty, no facade-file cache or T-cleat types held from before.
class CFacadeFileBackupTest : public CRulesBackupTest
{
protected:
    // The caches go last: one filled before the two statements would still show the old rows and
    // lack the names of types 5 and 12.
    void SetUp() override
    {
        CRulesBackupTest::SetUp();
        Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
        Execute(L"PBZ", L"INSERT INTO TCleatFacadeFile (TVTextNr, TVType, TVTypeNr) VALUES (90101, 'TV5', 5), (90102, 'TV12', 12)");
        ReleaseCaches();
    }
    // Dropped before the base class tears down, so that the next test does not meet rows of this
    // one.
    void TearDown() override
    {
        ReleaseCaches();
        CRulesBackupTest::TearDown();
    }
    static void ReleaseCaches()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CPbzFacadeFileCustomer::DeleteObject();
        CPbzTCleatFacadeFile::DeleteObject();
    }
    // A row of the customer's table; lMass goes into every measure.
    static void Row(const char* pszArticle, long lType, long lMass)
    {
        // The type is the sixth value, between TCleatMass2 and TCleatMass3, as in the column list.
        // The article goes into the SQL text as it is, so a caller has to double its quotes.
        Execute(L"pbzuser1", CEavException::FormatText(L"INSERT INTO PbzFacadeFileCustomer (ArticleNr, HoleMass, NotchMass, TCleatMass1, "
                                                       L"TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                                                       L"VALUES ('%S', %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld)",
                                                       pszArticle, lMass, lMass, lMass, lMass, lType, lMass, lMass, lMass, lMass));
    }
    // Builds the line that s_strRows yields for a row made by Row: Stored("A", 5, 10) is "A|5|"
    // followed by eight times 10, joined by bars.
    static std::string Stored(const char* pszArticle, long lType, long lMass)
    {
        std::string str = std::string(pszArticle) + "|" + std::to_string(lType);
        // Eight measures: the hole, the notch, three T-cleat masses and three fixes.
        for (int i = 0; i < 8; ++i)
            str += "|" + std::to_string(lMass);
        return str;
    }
};

// An entry is the key, " : " and the type's text. The text comes from the T-cleat types that SetUp
// inserts, so both must change together.
const CString s_strType5 = L"5 : T-Verbinder Standard";
const CString s_strType12 = L"12 : T-Verbinder Brandschutz";

} // namespace

TEST_F(CFacadeFileBackupTest, ChoicesAscendByNumberWhileAChosenExportWritesTwelveFirst)
{
    Row("B", 5, 10);
    Row("A", 12, 10);
    Row("A", 5, 10);
    Row("C", 12, 10);
    Row("A", 7, 10);
    CTarmexFacadeFileBackup facadeFile;
    // Type 7 has rows but no T-cleat type, so it is offered with the text for an unknown one.
    // Sorting by number puts 12 last; as text it would come first.
    EXPECT_EQ(facadeFile.GetDetails(), (std::vector<CString>{s_strType5, L"7 : unbekannter T-Verbinder", s_strType12}));

    // The choices are passed as 5, 12 but the file holds 12 first, as "12" sorts before "5" as
    // text. Within a type the articles ascend, although B was inserted before A. Type 7 was not
    // chosen and is missing.
    m_backup.AnalyseImportFile(Export({L"30509:" + s_strType5, L"30509:" + s_strType12}));
    EXPECT_EQ(RowsRead(), (std::vector<std::string>{"A 12", "C 12", "A 5", "B 5"}));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(),
              (std::vector<CString>{L"Fassadendatei : " + s_strType5, L"Fassadendatei : " + s_strType12}));

    // A complete export goes by the number of the type instead, so 5, 7, 12, and takes type 7
    // along.
    m_backup.AnalyseImportFile(Export({L"30509:$COMPLETE$"}));
    EXPECT_EQ(RowsRead(), (std::vector<std::string>{"A 5", "B 5", "A 7", "A 12", "C 12"}));
}

TEST_F(CFacadeFileBackupTest, AFileOfTypesTwelveFiveTwelveListsFiveThenTwelve)
{
    CFacadeFileOfRows file;
    // The sixth argument is the type, the others after the article are measures, in the same order
    // as the columns in Row.
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"A", 1, 1, 1, 1, 12, 1, 1, 1, 1));
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"B", 1, 1, 1, 1, 5, 1, 1, 1, 1));
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"C", 1, 1, 1, 1, 12, 1, 1, 1, 1));
    WriteBackupOf(file, "types.xml");
    m_backup.AnalyseImportFile(Wide(File("types.xml")));
    EXPECT_TRUE(CTarmexBackup::GetImportFaults().empty());
    EXPECT_EQ(RowsRead(), (std::vector<std::string>{"A 12", "B 5", "C 12"}));
    // Type 12 stands in two separate places of the file and still gives one entry; the entries
    // ascend by number while the rows above keep the file's order.
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(),
              (std::vector<CString>{L"Fassadendatei : " + s_strType5, L"Fassadendatei : " + s_strType12}));
}

TEST_F(CFacadeFileBackupTest, OverwriteChangesTheFilesRowAndLeavesTheOthersAndTheCacheShowsIt)
{
    Row("A", 5, 99);
    Row("C", 5, 99);
    Row("A", 12, 99);
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
    Row("A", 5, 10);
    Row("B", 5, 10);
    Row("A", 12, 10);
    // The cache must be fetched and read before the restore. Otherwise it would load the restored
    // rows at its first use and the check for 99 would prove nothing.
    CPbzFacadeFileCustomer* pCache = CTarmexDBHandling::GetObjectFacadeFileCustomer();
    EXPECT_EQ(pCache->GetData(5, L"A").GetHoleMass(), 10);

    // One type is chosen, so A of type 12 stays at 10 although the file has 99 for it. B of type 5
    // is not in the file and stays too: overwriting works by row, not by whole type.
    ASSERT_TRUE(Restore(strPath, true, {L"Fassadendatei : " + s_strType5}));
    EXPECT_EQ(Query(L"pbzuser1", s_strRows),
              (TableRows{Stored("A", 5, 99), Stored("B", 5, 10), Stored("C", 5, 99), Stored("A", 12, 10)}));
    // Read through the pointer taken before the restore, so the object has to be refreshed in
    // place and not replaced by a new one.
    EXPECT_EQ(pCache->GetData(5, L"A").GetHoleMass(), 99) << "the held cache read the table again";
    EXPECT_EQ(pCache->GetData(5, L"C").GetHoleMass(), 99);
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TarmexFacadeFile"));
}

TEST_F(CFacadeFileBackupTest, WithoutOverwriteStoredRowsStayAndNewOnesAreAdded)
{
    Row("A", 5, 99);
    Row("C", 5, 99);
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
    Row("A", 5, 10);
    Row("B", 5, 10);
    ASSERT_TRUE(Restore(strPath, false));
    // A is in both and keeps its 10, B is in the table alone, and C comes from the file with 99.
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{Stored("A", 5, 10), Stored("B", 5, 10), Stored("C", 5, 99)}));
}

// A file from another installation holding one article and type twice restores one row of that key, as a
// job machines one: the later row edits the earlier where the user overwrites and leaves it where he keeps,
// whether the rules held the key before or not; the entry's line counts the key once, against what the rules held before the restore, and tells it held twice with the copy taken.
TEST_F(CFacadeFileBackupTest, AKeyTheFileHoldsTwiceIsWrittenOnce)
{
    struct SCase
    {
        const char* pszName;
        bool bStored; // the rules hold A of type 5 before the restore
        bool bOverwrite;
        TableRows rows;
        const char* pszLine;
    };
    const SCase aCases[] = {
        {"held, yes", true, true, {Stored("A", 5, 30), Stored("B", 5, 1)}, "restored: 5: 1 row replaced, 1 added; the backup holds 1 key more than once (ArticleNr A, TVTypeNr 5: 2 copies, the last taken)"},
        {"held, no", true, false, {Stored("A", 5, 10), Stored("B", 5, 1)}, "restored: 5: 1 row added, 1 kept as stored; the backup holds 1 key more than once (ArticleNr A, TVTypeNr 5: 2 copies, none taken, the stored row kept)"},
        {"lacking, yes", false, true, {Stored("A", 5, 30), Stored("B", 5, 1)}, "restored: 5: 2 rows added; the backup holds 1 key more than once (ArticleNr A, TVTypeNr 5: 2 copies, the last taken)"},
        {"lacking, no", false, false, {Stored("A", 5, 20), Stored("B", 5, 1)}, "restored: 5: 2 rows added; the backup holds 1 key more than once (ArticleNr A, TVTypeNr 5: 2 copies, the first taken)"},
    };
    // The two copies of A carry 20 and 30 and the stored row 10, so the measure tells which one
    // won. B stands between them, so the copies are not neighbours in the file.
    CFacadeFileOfRows file;
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"A", 20, 20, 20, 20, 5, 20, 20, 20, 20));
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"B", 1, 1, 1, 1, 5, 1, 1, 1, 1));
    file.m_rows.Add(CPbzFacadeFileCustomerData(L"A", 30, 30, 30, 30, 5, 30, 30, 30, 30));
    WriteBackupOf(file, "twice.xml");
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The pass before left its rows behind; without this the "lacking" cases would find A
        // stored.
        Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
        if (c.bStored)
            Row("A", 5, 10);
        ASSERT_TRUE(Restore(Wide(File("twice.xml")), c.bOverwrite));
        EXPECT_EQ(Query(L"pbzuser1", s_strRows), c.rows);
        // One type in the file gives one outcome. The count also shows that outcomes of earlier
        // passes are not carried along.
        ASSERT_EQ(CTarmexBackup::GetOutcomes().size(), 1u);
        EXPECT_EQ(CTarmexBackup::GetOutcomes()[0].outcome.Describe("5"), c.pszLine);
    }
}

TEST_F(CFacadeFileBackupTest, ArticlesWithQuotesAreMatchedAsValues)
{
    // The doubled quotes are for the SQL text in Row; the stored articles have single ones, as the
    // expected rows show.
    Row("O''Neil", 5, 99);
    const CString strPath = Export();
    Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
    Row("O''Neil", 5, 10);
    Row("x'' OR ''1''=''1", 5, 10);
    ASSERT_TRUE(Restore(strPath, true));
    // The second article was inserted after the export, so the file has no row for it and it must
    // keep its 10. It would change if its quotes were read as part of a condition.
    EXPECT_EQ(Query(L"pbzuser1", s_strRows), (TableRows{Stored("O'Neil", 5, 99), Stored("x' OR '1'='1", 5, 10)}));
}

TEST_F(CFacadeFileBackupTest, AKeyThatIsNoNumberIsAnErrorNamingIt)
{
    Row("A", 5, 10);
    m_backup.AnalyseImportFile(Export());
    Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
    try {
        // A conversion that stops at the first character that is no digit would take "5x" as 5 and
        // restore the type. The whole key has to be a number.
        m_backup.DoImport({L"Fassadendatei : 5x : T-Verbinder Standard"}, true);
        ADD_FAILURE() << "a key that is no number was taken";
    } catch (CEavException& e) {
        EXPECT_NE(e.GetFullText().Find(L"\"5x\""), -1) << e.GetFullText();
    }
    EXPECT_TRUE(Query(L"pbzuser1", s_strRows).empty());
    // The lock must be free after the exception as well, or the next restore would be refused.
    EXPECT_FALSE(CEavLockClient::GetObjectW()->IsCheckedOut(L"Drevo_TarmexFacadeFile"));
}

TEST_F(CFacadeFileBackupTest, ARefusedLockWritesNothing)
{
    Row("A", 5, 99);
    m_backup.AnalyseImportFile(Export());
    Execute(L"pbzuser1", L"DELETE FROM PbzFacadeFileCustomer");
    CTarmexBackupClass* pFacadeFile = CTarmexBackupFactory::GetObjectW().GetBackupByID(30509);
    ASSERT_NE(pFacadeFile, nullptr);
    {
        // The lock belongs to another holder until the end of this block, so Import runs while it
        // is held and the checks below run after its release.
        CForeignLock held(L"Drevo_TarmexFacadeFile", "Kollegin (process 1): backup import");
        // Import is called on the backup object itself, so the entry lacks the "Fassadendatei : "
        // that DoImport is given.
        CTVector<CString> vctEntries{s_strType5};
        pFacadeFile->Import(vctEntries, true);
    }
    EXPECT_TRUE(Query(L"pbzuser1", s_strRows).empty());
    // Exactly one message is expected, and it has to carry the holder's text so that the user
    // knows whom to ask.
    ASSERT_EQ(m_pUi->Get().GetMessages().size(), 1u);
    EXPECT_NE(m_pUi->Get().GetMessages()[0].strText.Find(L"Kollegin"), -1) << m_pUi->Get().GetMessages()[0].strText;
}
