/*
 * Drives recordsets over the cleat and settings tables of a test database and checks what they
 * read, write, refuse and roll back. A typical test seeds rows through one recordset, acts through
 * a second and reads the table back through a third, so the result comes from the database and not
 * from the set under test. A write is AddNew or Edit, then a change to the bound row m_row, then
 * Update. DeleteAll opens a rewrite that holds the later writes together until it is ended; if it
 * is left or a write in it fails, the old rows return.
 */
#include "DbiTestRecordsets.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiRewrite.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so rows do not carry over from one test to the
// next. Cases looped inside one test share the database, and such a loop has to empty the table
// itself.
class DbiRecordsetTest : public ::testing::Test
{
protected:
    // Adds cleat rows through the recordset (AddNew + Update).
    static void AddCleats(const std::vector<STestCleatRow>& vctRows)
    {
        // The rows enter the table in the order of the vector, and the expected lists of the tests
        // rely on that order.
        CTestCleatsSet rs;
        rs.Open();
        for (const STestCleatRow& row : vctRows) {
            rs.AddNew();
            rs.m_row = row;
            rs.Update();
        }
    }

    // Empties the cleat table, then adds the rows.
    static void ReplaceCleats(const std::vector<STestCleatRow>& vctRows)
    {
        // The table is emptied by direct SQL because a recordset's DeleteAll would open a rewrite,
        // which must be ended before its delete counts.
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM CleatsData");
        AddCleats(vctRows);
    }

    // Every cleat row in table order, as "Article|Parameter|Value".
    static std::vector<CString> ReadCleats()
    {
        std::vector<CString> vct;
        // A new recordset has no filter, sort or earlier snapshot, so it shows the whole table as
        // it is now. On an empty table MoveFirst answers false and the result is an empty vector.
        CTestCleatsSet rs;
        rs.Open();
        for (bool b = rs.MoveFirst(); b; b = rs.MoveNext())
            vct.push_back(rs.m_row.m_strArticle + L"|" + rs.m_row.m_strParameter + L"|" + rs.m_row.m_strValue);
        return vct;
    }

    CTestRulesDatabase m_db{false};
};

using Rows = std::vector<CString>;

TEST_F(DbiRecordsetTest, EveryBinderTypeRoundTrips)
{
    struct SCase
    {
        const wchar_t* pszType;
        long lUserID;
        double dDepth;
        int iCurrent;
        bool bLabel;
    };
    // The texts hold characters that would end or change a statement if they were pasted into it,
    // and one character that needs more than 16 bits. The numbers reach both ends of a long and
    // very large and very small doubles.
    const SCase aCases[] = {
        {L"", 0, 0.0, 0, false},
        {L"O'Brien's PBZ", -1, 0.1, -1, true},
        {L"Typ AND 1=1 -- ", std::numeric_limits<long>::max(), -1e300, 1, false},
        {L"Größe ÄÖÜ € 😀", std::numeric_limits<long>::min(), 123456.789, 7, true},
        {L"\"quoted\" ; DROP TABLE PbzSettings", 42, 1e-300, 0, true},
    };
    {
        // The writing recordset goes out of scope before the check, so the second one has to read
        // the rows from the table.
        CTestSettingsSet rs;
        rs.Open();
        for (const SCase& c : aCases) {
            rs.AddNew();
            rs.m_row = STestSettingsRow{c.pszType, c.lUserID, c.dDepth, c.iCurrent, c.bLabel};
            EXPECT_TRUE(rs.Update());
        }
    }
    CTestSettingsSet rs;
    rs.Open();
    ASSERT_EQ(rs.GetRecordCount(), static_cast<long>(std::size(aCases)));
    size_t i = 0;
    for (bool b = rs.MoveFirst(); b; b = rs.MoveNext(), ++i) {
        const SCase& c = aCases[i];
        SCOPED_TRACE(CString(c.pszType).ToUtf8());
        EXPECT_EQ(rs.m_row.m_strPbzType, CString(c.pszType));
        EXPECT_EQ(rs.m_row.m_lUserID, c.lUserID);
        // Compared exactly rather than nearly: 0.1 and 1e-300 must come back as the very same
        // doubles.
        EXPECT_EQ(rs.m_row.m_dMaxDepthStanding, c.dDepth);
        EXPECT_EQ(rs.m_row.m_bCurrentPbz, c.iCurrent != 0 ? -1 : 0); // yes comes back as the stored -1
        EXPECT_EQ(rs.m_row.m_bLabelPrinting, c.bLabel);
    }
    // The record count alone does not show that the moves reach the rows; the loop must have
    // passed all five.
    EXPECT_EQ(i, std::size(aCases));
}

TEST_F(DbiRecordsetTest, YesNoColumnsReadAnyNonZeroValueAsYes)
{
    // What the delivered data and other writers may hold in a yes/no column.
    struct SCase
    {
        CDbiValue stored;
        int iExpectedFlag;
        bool bExpectedBool;
    };
    // A flag that fits an int stays as stored, so 1 and 5 come back unchanged. The last two cases
    // would turn into a no under a plain conversion: 4294967296 is 2 to the power of 32, whose low
    // 32 bits are all zero, and 0.5 is cut to 0. They read as -1 instead.
    const SCase aCases[] = {
        {0L, 0, false}, {-1L, -1, true}, {1L, 1, true}, {5L, 5, true}, {CDbiValue(), 0, false},
        {4294967296L, -1, true}, // beyond an int: still yes, never wrapped to 0
        {0.5, -1, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.stored.ToDisplayText().ToUtf8());
        CDirectSQL sql;
        sql.Connect(L"pbzuser1");
        sql.Execute(L"DELETE FROM PbzSettings");
        // CurrentPbz and LabelPrinting are NOT NULL; a NULL reaches them only through a looser table.
        if (c.stored.IsNull())
            continue;
        // Written by direct SQL, since a recordset stores a yes as -1 and values such as 5 or 0.5
        // could not get into the table through it.
        sql.Execute(L"INSERT INTO PbzSettings (PbzType, CurrentPbz, LabelPrinting) VALUES (?, ?, ?)",
                    CDbiParams{L"x", c.stored, c.stored});
        CTestSettingsSet rs;
        rs.Open();
        ASSERT_TRUE(rs.MoveFirst());
        EXPECT_EQ(rs.m_row.m_bCurrentPbz, c.iExpectedFlag);
        EXPECT_EQ(rs.m_row.m_bLabelPrinting, c.bExpectedBool);
    }
}

TEST_F(DbiRecordsetTest, YesIsStoredAsTheDeliveredMinusOneFromEveryMember)
{
    // An integer flag may hold any yes (1 from a setter, another writer's 5); the table gets -1 alone.
    struct SCase
    {
        int iFlag;
        bool bValue;
        long lStored;
    };
    for (const SCase& c : {SCase{0, false, 0}, SCase{-1, true, -1}, SCase{1, true, -1}, SCase{5, true, -1}}) {
        SCOPED_TRACE(c.iFlag);
        CDirectSQL sql;
        // The name is in capitals here and in lower case in the test above. Both spellings must
        // reach the same database, because the row the recordset adds is read back through this
        // connection.
        sql.Connect(L"PBZUSER1");
        sql.Execute(L"DELETE FROM PbzSettings");
        CTestSettingsSet rs;
        rs.Open();
        rs.AddNew();
        rs.m_row.m_bCurrentPbz = c.iFlag;
        rs.m_row.m_bLabelPrinting = c.bValue;
        rs.Update();
        // Read back as plain numbers: through the recordset's bool member a stored 5 would look
        // the same as a stored -1.
        sql.Execute(L"SELECT CurrentPbz, LabelPrinting FROM PbzSettings");
        ASSERT_TRUE(sql.Fetch());
        EXPECT_EQ(sql.GetLong(0), c.lStored);
        EXPECT_EQ(sql.GetLong(1), c.lStored);
    }
}

TEST_F(DbiRecordsetTest, EditAndUpdateChangeExactlyTheRowFound)
{
    // Three identical rows: only the rowid tells them apart.
    AddCleats({{L"A", L"p", L"1"}, {L"A", L"p", L"1"}, {L"A", L"p", L"1"}, {L"B", L"q", L"2"}});
    CTestCleatsSet rs;
    rs.Open();
    ASSERT_TRUE(rs.MoveFirst());
    ASSERT_TRUE(rs.MoveNext());
    rs.Edit();
    rs.m_row.m_strValue = L"changed";
    rs.Update();
    // The set shows the new value without a requery.
    rs.MoveFirst();
    // Moving away and back loads m_row from the set again. Without the moves the check would see
    // just the value assigned before Update.
    rs.MoveNext();
    EXPECT_EQ(rs.m_row.m_strValue, CString(L"changed"));
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1", L"A|p|changed", L"A|p|1", L"B|q|2"}));
}

TEST_F(DbiRecordsetTest, RowIdsTellTheCurrentAndTheLastAddedRow)
{
    CTestCleatsSet rs;
    // Asking before Open is allowed; 0 stands for no row added yet.
    EXPECT_EQ(rs.GetLastAddedRowId(), 0);
    rs.Open();
    EXPECT_EQ(rs.GetRowId(), 0); // empty table: no current row
    rs.AddNew();
    rs.m_row = {L"A", L"p", L"1"};
    rs.Update();
    const long long llFirst = rs.GetLastAddedRowId();
    rs.AddNew();
    rs.m_row = {L"A", L"p", L"1"};
    rs.Update();
    const long long llSecond = rs.GetLastAddedRowId();
    EXPECT_NE(llFirst, llSecond);

    // The identical rows are told apart by their rowids, also under a sort.
    rs.SetSortExpr(L"Article DESC");
    // Both rows have the Article A, so the sort ends in a tie, and tied rows are expected in the
    // order in which they were added.
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_EQ(rs.GetRowId(), llFirst);
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.GetRowId(), llSecond);
    rs.MoveNext();
    EXPECT_EQ(rs.GetRowId(), 0); // past the last row
}

TEST_F(DbiRecordsetTest, EditReachesTheRowReadUnderAFilterAndSort)
{
    AddCleats({{L"A", L"p", L"3"}, {L"B", L"p", L"1"}, {L"A", L"p", L"2"}, {L"A", L"q", L"1"}});
    CTestCleatsSet rs;
    rs.Open();
    rs.SetFilterExpr(L"Article = ? AND [Parameter] = ?", CDbiParams{L"A", L"p"});
    rs.SetSortExpr(L"[Value]");
    // The filter leaves A|p|3 and A|p|2, and the sort puts the 2 first. The first row of the set
    // is therefore the third of the table, and an Edit that went by position would change the
    // wrong row.
    ASSERT_EQ(rs.GetRecordCount(), 2);
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_EQ(rs.m_row.m_strValue, CString(L"2"));
    rs.Edit();
    rs.m_row.m_strValue = L"x";
    rs.Update();
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|3", L"B|p|1", L"A|p|x", L"A|q|1"}));
}

TEST_F(DbiRecordsetTest, DeleteRemovesExactlyTheCurrentRow)
{
    AddCleats({{L"A", L"p", L"1"}, {L"A", L"p", L"1"}, {L"C", L"r", L"3"}});
    CTestCleatsSet rs;
    rs.Open();
    ASSERT_TRUE(rs.MoveFirst());
    rs.Delete(dbiAffectCurrent);
    // The recordset stands between rows: the next move reaches the row that followed.
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.m_row.m_strValue, CString(L"1"));
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.m_row.m_strArticle, CString(L"C"));
    // Without an argument Delete takes the current row too. This is the last row, so the next move
    // finds nothing and the set stands at its end.
    rs.Delete();
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1"}));
}

TEST_F(DbiRecordsetTest, FilteredDeleteRemovesOnlyTheFilteredRows)
{
    struct SCase
    {
        const char* pszName;
        bool bDeleteAll; // DeleteAll, else Delete(dbiAffectFiltered)
    };
    for (const SCase c : {SCase{"DeleteAll", true}, SCase{"Delete filtered", false}}) {
        SCOPED_TRACE(c.pszName);
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM CleatsData");
        AddCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}, {L"A", L"q", L"3"}});
        CTestCleatsSet rs;
        rs.Open();
        rs.SetFilterExpr(L"Article = ?", CDbiParams{L"A"}, true);
        if (c.bDeleteAll)
            rs.DeleteAll();
        else
            rs.Delete(dbiAffectFiltered);
        EXPECT_TRUE(rs.IsEOF());
        // Under the filter the count would be 0 whether or not row B survived, so the filter has
        // to go before counting.
        rs.ClearFilterExpr(true);
        EXPECT_EQ(rs.GetRecordCount(), 1);
        EXPECT_EQ(ReadCleats(), (Rows{L"B|p|2"}));
    }
}

TEST_F(DbiRecordsetTest, KeysWithApostropheOrAndAreFoundExactly)
{
    // The keys come with near matches: O'Neil with O, and A AND B with A, so a key cut at its
    // apostrophe or at its AND would find the other row. The key with OR, pasted into the
    // statement, would match all six rows instead of one.
    const std::vector<STestCleatRow> vctRows = {
        {L"O'Neil", L"p", L"1"},       {L"O", L"p", L"2"},          {L"A AND B", L"p", L"3"},
        {L"A", L"p", L"4"},            {L"' OR '1'='1", L"p", L"5"}, {L"x", L"p", L"6"},
    };
    AddCleats(vctRows);
    for (const STestCleatRow& key : vctRows) {
        SCOPED_TRACE(key.m_strArticle.ToUtf8());
        CTestCleatsSet rs;
        rs.Open();
        // Find by key through ExecuteSQL, as the tables' FindData do.
        rs.ExecuteSQL(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = ? AND [Parameter] = ?",
                      CDbiParams{key.m_strArticle, key.m_strParameter});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        ASSERT_TRUE(rs.MoveFirst());
        EXPECT_EQ(rs.m_row.m_strValue, key.m_strValue);
        // The same through the filter.
        rs.SetFilterExpr(L"Article = ?", CDbiParams{key.m_strArticle});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        EXPECT_EQ(rs.m_row.m_strValue, key.m_strValue);
    }
}

TEST_F(DbiRecordsetTest, RowsFoundByExecuteSqlStayEditable)
{
    AddCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}});
    CTestCleatsSet rs;
    rs.Open();
    rs.ExecuteSQL(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = ?", CDbiParams{L"B"});
    ASSERT_TRUE(rs.MoveFirst());
    // The statement names no rowid, yet the row found can be edited because it is a plain read of
    // one table. A DISTINCT result cannot, as AJoinedResultIsReadOnly shows.
    rs.Edit();
    rs.m_row.m_strValue = L"20";
    rs.Update();
    // Not found: the caller adds the row.
    rs.ExecuteSQL(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = ?", CDbiParams{L"C"});
    EXPECT_FALSE(rs.MoveFirst());
    rs.AddNew();
    rs.m_row = {L"C", L"p", L"3"};
    rs.Update();
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1", L"B|p|20", L"C|p|3"}));
}

TEST_F(DbiRecordsetTest, AFilterAfterAKeyLookupRestrictsTheWholeTable)
{
    using Step = void (*)(CTestCleatsSet&);
    struct SCase
    {
        const char* pszName;
        Step step; // run after a find-by-key that found the row A|q
        long lCount;
        Rows vctTable;
    };
    // The lookup leaves one row in the set, so the counts show whether the next step went back to
    // the whole table. The filter [Value] > 1 finds 2 rows there but would find 1 within A|q|3. In
    // the first case a delete limited to the row found would leave A|p|1 behind.
    const SCase aCases[] = {
        {"filter, then delete the filtered rows",
         [](CTestCleatsSet& rs) { rs.SetFilterExpr(L"Article = ?", CDbiParams{L"A"}, true); rs.DeleteAll(); }, 0,
         Rows{L"B|p|2"}},
        {"filter without placeholders",
         [](CTestCleatsSet& rs) { rs.SetFilterExpr(L"[Value] > 1", true); }, 2, Rows{L"A|p|1", L"B|p|2", L"A|q|3"}},
        {"clearing the filter shows every row", [](CTestCleatsSet& rs) { rs.ClearFilterExpr(true); }, 3,
         Rows{L"A|p|1", L"B|p|2", L"A|q|3"}},
        {"a sort orders every row", [](CTestCleatsSet& rs) { rs.SetSortExpr(L"[Value] DESC", true); }, 3,
         Rows{L"A|p|1", L"B|p|2", L"A|q|3"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM CleatsData");
        AddCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}, {L"A", L"q", L"3"}});
        CTestCleatsSet rs;
        rs.Open(CString(), false);
        rs.ExecuteSQL(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = ? AND [Parameter] = ?",
                      CDbiParams{L"A", L"q"});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        c.step(rs);
        EXPECT_EQ(rs.GetRecordCount(), c.lCount);
        // Close ends the rewrite that the case with DeleteAll began and keeps its delete, so the
        // table is read after the rewrite is over.
        rs.Close();
        EXPECT_EQ(ReadCleats(), c.vctTable);
    }
}

TEST_F(DbiRecordsetTest, QuotedValuesInFiltersAndStatementsAreRefused)
{
    CTestCleatsSet rs;
    rs.Open();
    // These texts are valid SQL. They are refused because a value is written into them instead of
    // being passed as a parameter, and each way of giving the recordset a text must check for it.
    EXPECT_THROW(rs.SetFilterExpr(L"Article='A'"), CEavException);
    EXPECT_THROW(rs.ExecuteSQL(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = 'A'"),
                 CEavException);
    EXPECT_THROW(rs.Open(L"SELECT Article, [Parameter], [Value] FROM CleatsData WHERE Article = 'A'"), CEavException);
}

TEST_F(DbiRecordsetTest, RowsComeInTableOrderUnlessSorted)
{
    AddCleats({{L"C", L"p", L"1"}, {L"A", L"p", L"2"}, {L"B", L"p", L"3"}});
    EXPECT_EQ(ReadCleats(), (Rows{L"C|p|1", L"A|p|2", L"B|p|3"}));
    CTestCleatsSet rs;
    // The sort is given while the recordset is still closed, and Open has to take it up.
    rs.SetSortExpr(L"Article DESC");
    rs.Open();
    Rows vct;
    for (bool b = rs.MoveFirst(); b; b = rs.MoveNext())
        vct.push_back(rs.m_row.m_strArticle);
    EXPECT_EQ(vct, (Rows{L"C", L"B", L"A"}));
}

// Open, a filter and a sort each prepare the query; the rows are read once, at the first move, and the
// set keeps showing them as they were then.
TEST_F(DbiRecordsetTest, RowsAreReadOnceAtTheFirstMoveAfterFilterAndSort)
{
    AddCleats({{L"C", L"p", L"1"}, {L"A", L"p", L"2"}, {L"B", L"q", L"3"}});
    CTestCleatsSet rs;
    // The counter is static and counts more than this recordset's statements, so the rows are
    // added before it is read and nothing else may run until the checks are done.
    const long long llBefore = CDbiConnection::GetStatementCount();
    rs.Open();
    rs.SetSortExpr(L"Article");
    rs.SetFilterExpr(L"[Parameter] = ?", CDbiParams{L"p"});
    EXPECT_EQ(llBefore, CDbiConnection::GetStatementCount()) << "nothing is read before it is asked for";
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_EQ(llBefore + 1, CDbiConnection::GetStatementCount());
    EXPECT_EQ(CString(L"A"), rs.m_row.m_strArticle);

    AddCleats({{L"0", L"p", L"4"}}); // through another recordset: not part of this snapshot
    Rows vct{rs.m_row.m_strArticle};
    while (rs.MoveNext())
        vct.push_back(rs.m_row.m_strArticle);
    EXPECT_EQ(vct, (Rows{L"A", L"C"}));
    EXPECT_EQ(2, rs.GetRecordCount());
    rs.Requery();
    // Filter and sort stay in force over Requery: of the four rows now in the table, 0, A and C
    // have the parameter p, and 0 sorts first.
    EXPECT_EQ(3, rs.GetRecordCount());
    EXPECT_EQ(CString(L"0"), rs.m_row.m_strArticle);

    // A filter that does not compile fails where it is given, not at the next move.
    EXPECT_THROW(rs.SetFilterExpr(L"NoSuchColumn = ?", CDbiParams{1L}), CEavException);
}

TEST_F(DbiRecordsetTest, MovesAndEndMarks)
{
    CTestCleatsSet rs;
    rs.Open();
    // An empty set stands at both ends at once.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_FALSE(rs.MoveFirst());
    EXPECT_FALSE(rs.MoveNext());
    // Closed before the rows are added, because an open recordset would go on showing the empty
    // table it has read.
    rs.Close();
    AddCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}});
    rs.Open();
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.m_row.m_strArticle, CString(L"A")); // Open stands on the first row
    EXPECT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.m_row.m_strArticle, CString(L"B"));
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.MoveNext());
    // A MoveNext refused at the end does not move any further, so after two of them a single step
    // back still reaches B.
    EXPECT_TRUE(rs.MovePrev());
    EXPECT_EQ(rs.m_row.m_strArticle, CString(L"B"));
    EXPECT_TRUE(rs.MovePrev());
    EXPECT_FALSE(rs.MovePrev());
    EXPECT_TRUE(rs.IsBOF());
}

TEST_F(DbiRecordsetTest, AnInterruptedWholeTableRewriteKeepsTheOldRows)
{
    AddCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}, {L"C", L"p", L"3"}});
    const Rows vctOld = ReadCleats();
    // Fail at every write of the rewrite in turn: the delete, each added row.
    for (long lFailing = 1; lFailing <= 4; ++lFailing) {
        SCOPED_TRACE(lFailing);
        {
            // The rewrite makes four writes: with 1 the delete fails, with 4 the adding of Z. The
            // injector is made after the table was filled, or it would count those writes as well.
            CDbiFaultInjector injector(lFailing);
            CTestCleatsSet rs;
            rs.Open();
            auto rewrite = [&] {
                rs.DeleteAll();
                for (const wchar_t* psz : {L"X", L"Y", L"Z"}) {
                    rs.AddNew();
                    rs.m_row = {psz, L"p", L"9"};
                    rs.Update();
                }
                rs.ExecuteDefault();
            };
            EXPECT_THROW(rewrite(), CEavException);
            // An exception with another cause, thrown before the chosen write, would otherwise
            // pass for the interruption.
            EXPECT_TRUE(injector.HasFired());
        }
        EXPECT_EQ(ReadCleats(), vctOld);
    }
}

TEST_F(DbiRecordsetTest, ARewriteLeftByAnyExceptionIsRolledBack)
{
    AddCleats({{L"A", L"p", L"1"}});
    try {
        CTestCleatsSet rs;
        rs.Open();
        rs.DeleteAll();
        rs.AddNew();
        rs.m_row = {L"X", L"p", L"9"};
        rs.Update();
        // This is not an error of the database layer, so no write has failed. The rollback comes
        // from unwinding, which destroys rs while its rewrite is still open.
        throw std::runtime_error("the caller failed while building the next row");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1"}));
}

// The trace written while body runs.
std::string TraceOf(const std::function<void()>& body)
{
    // The process id in the name keeps test programs that run at the same time from writing into
    // one file. The remove clears a trace left under the same name, which would be read as part of
    // this one.
    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / ("tarmex-dbi-trace-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(trace);
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(trace.string()));
    body();
    // The old target is put back only if body returns, so a body that provokes an exception has to
    // catch it inside.
    tracer.SetTarget(strOldTarget);
    // If nothing was traced there may be no file; the stream then fails to open and the result is
    // an empty string.
    std::ifstream in(trace);
    std::string strTrace((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::filesystem::remove(trace);
    return strTrace;
}

TEST_F(DbiRecordsetTest, ARewriteIsKeptOnlyWhenItsOwnerEndsIt)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(CTestCleatsSet&, std::unique_ptr<CDbiRewrite>&)> fnEnd; // after the rows are added
        bool bKept;
        bool bTracedAsForgotten;
    };
    // Who began the rewrite decides who can end it. ExecuteDefault and Close keep a rewrite that
    // DeleteAll began itself, but leave the caller's open, which takes Commit or Rollback. A
    // rewrite of either kind that is simply left is rolled back and leaves a line in the trace.
    const SCase aCases[] = {
        {"the caller's rewrite, committed", [](CTestCleatsSet& rs, auto& pRewrite) { rs.ExecuteDefault(); pRewrite->Commit(); },
         true, false},
        {"the caller's rewrite, rolled back", [](CTestCleatsSet&, auto& pRewrite) { pRewrite->Rollback(); }, false, false},
        {"the caller's rewrite, left", [](CTestCleatsSet& rs, auto&) { rs.ExecuteDefault(); rs.Close(); }, false, true},
        {"DeleteAll's own, ended by ExecuteDefault", [](CTestCleatsSet& rs, auto&) { rs.ExecuteDefault(); }, true, false},
        {"DeleteAll's own, ended by Close", [](CTestCleatsSet& rs, auto&) { rs.Close(); }, true, false},
        {"DeleteAll's own, left", [](CTestCleatsSet&, auto&) {}, false, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ReplaceCleats({{L"A", L"p", L"1"}});
        // The owner is read from the case's name, so a new case for a caller's rewrite must have
        // "caller" in its name.
        const bool bCallersRewrite = std::string(c.pszName).find("caller") != std::string::npos;
        const std::string strTrace = TraceOf([&] {
            CTestCleatsSet rs;
            rs.Open();
            // Declared after rs so that it is destroyed first: a rewrite that was left ends while
            // its recordset still exists.
            std::unique_ptr<CDbiRewrite> pRewrite;
            if (bCallersRewrite)
                pRewrite = std::make_unique<CDbiRewrite>(rs);
            rs.DeleteAll();
            for (const wchar_t* psz : {L"X", L"Y"}) {
                rs.AddNew();
                rs.m_row = {psz, L"p", L"9"};
                rs.Update();
            }
            c.fnEnd(rs, pRewrite);
        });
        EXPECT_EQ(ReadCleats(), c.bKept ? (Rows{L"X|p|9", L"Y|p|9"}) : (Rows{L"A|p|1"}));
        // A rollback that was asked for and a forgotten end both leave row A in the table; only
        // the trace tells them apart.
        EXPECT_EQ(strTrace.find("ended without Commit") != std::string::npos, c.bTracedAsForgotten) << strTrace;
    }
}

TEST_F(DbiRecordsetTest, ARewriteLeftByAnExceptionIsRolledBackWithoutATrace)
{
    AddCleats({{L"A", L"p", L"1"}});
    const std::string strTrace = TraceOf([&] {
        try {
            CTestCleatsSet rs;
            rs.Open();
            CDbiRewrite rewrite(rs);
            rs.DeleteAll();
            throw std::runtime_error("the caller failed while building the next row");
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1"}));
    // An exception on its way out accounts for the missing Commit, so it is not reported. The same
    // end without an exception is traced as forgotten.
    EXPECT_EQ(strTrace, "");
}

TEST_F(DbiRecordsetTest, AfterAFailedWriteOfARewriteNoWriteGoesThroughOnItsOwn)
{
    for (const bool bCallersRewrite : {false, true}) {
        SCOPED_TRACE(bCallersRewrite ? "the caller's rewrite" : "DeleteAll's own");
        ReplaceCleats({{L"A", L"p", L"1"}, {L"B", L"p", L"2"}});
        CTestCleatsSet rs;
        rs.Open();
        std::unique_ptr<CDbiRewrite> pRewrite;
        if (bCallersRewrite)
            pRewrite = std::make_unique<CDbiRewrite>(rs);
        rs.DeleteAll();
        {
            // The injector lives for this one Update, so the refusals further down are the
            // recordset's own and not injected faults.
            CDbiFaultInjector injector(1);
            rs.AddNew();
            rs.m_row = {L"X", L"p", L"9"};
            EXPECT_THROW(rs.Update(), CEavException);
        }
        // A caller that goes on after the failure: the row would be written on its own, after the old
        // rows came back. Every further write refuses.
        rs.AddNew();
        rs.m_row = {L"Y", L"p", L"9"};
        EXPECT_THROW(rs.Update(), CEavException);
        EXPECT_THROW(rs.DeleteAll(), CEavException);
        // The call that would normally keep the rewrite must throw too. Otherwise a caller that
        // ignored the failed Update would take the rewrite for done, although the old rows are
        // back.
        if (bCallersRewrite)
            EXPECT_THROW(pRewrite->Commit(), CEavException);
        else
            EXPECT_THROW(rs.ExecuteDefault(), CEavException);
        EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1", L"B|p|2"}));
        // Once the rewrite is over, the recordset writes on its own again.
        pRewrite.reset();
        // With DeleteAll's own rewrite pRewrite is null and the reset does nothing; there, closing
        // and opening is what lets the recordset write again.
        rs.Close();
        rs.Open();
        rs.AddNew();
        rs.m_row = {L"C", L"p", L"3"};
        rs.Update();
        EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1", L"B|p|2", L"C|p|3"}));
    }
}

TEST_F(DbiRecordsetTest, AFilteredDeleteAllIsKeptOrLostWithTheRowsAddedAfterIt)
{
    AddCleats({{L"A", L"p", L"1"}, {L"B", L"q", L"2"}, {L"C", L"p", L"3"}});
    {
        CTestCleatsSet rs;
        rs.SetFilterExpr(L"[Parameter] = ?", CDbiParams{L"p"});
        rs.Open();
        rs.DeleteAll();
        rs.AddNew();
        rs.m_row = {L"X", L"p", L"9"};
        // Made after DeleteAll, so that write number 1 is the added row and not the delete. The
        // delete had succeeded by then, and it must be undone together with the row.
        CDbiFaultInjector injector(1);
        EXPECT_THROW(rs.Update(), CEavException);
    }
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1", L"B|q|2", L"C|p|3"}));
    {
        CTestCleatsSet rs;
        rs.SetFilterExpr(L"[Parameter] = ?", CDbiParams{L"p"});
        rs.Open();
        rs.DeleteAll();
        rs.AddNew();
        rs.m_row = {L"X", L"p", L"9"};
        rs.Update();
        rs.ExecuteDefault();
        // Counted under the filter: X has the parameter p, while B with q lies outside it,
        // although the table holds both.
        EXPECT_EQ(rs.GetRecordCount(), 1);
    }
    EXPECT_EQ(ReadCleats(), (Rows{L"B|q|2", L"X|p|9"}));
}

TEST_F(DbiRecordsetTest, RewritesEndInsideOut)
{
    AddCleats({{L"A", L"p", L"1"}, {L"B", L"q", L"2"}});
    // Two rewrites on one database: the q rows' begun first, the p rows' inside it.
    CTestCleatsSet outer;
    outer.SetFilterExpr(L"[Parameter] = ?", CDbiParams{L"q"});
    outer.Open();
    outer.DeleteAll();
    CTestCleatsSet inner;
    inner.SetFilterExpr(L"[Parameter] = ?", CDbiParams{L"p"});
    inner.Open();
    inner.DeleteAll();
    // Ending the outer one now would keep the inner delete as well: it throws and ends nothing.
    EXPECT_THROW(outer.ExecuteDefault(), CEavException);
    EXPECT_THROW(outer.Close(), CEavException);
    // The two refused attempts must leave the inner rewrite running, because the next step writes
    // in it.
    ASSERT_NE(inner.GetRewrite(), nullptr);
    EXPECT_TRUE(inner.GetRewrite()->IsActive());
    {
        CDbiFaultInjector injector(1);
        inner.AddNew();
        inner.m_row = {L"X", L"p", L"9"};
        EXPECT_THROW(inner.Update(), CEavException);
    }
    // The inner rewrite is over, so the outer one can end now.
    outer.Open();
    // Opening again ended the outer rewrite and kept its delete of B, while the failed inner
    // rewrite gave A back.
    EXPECT_EQ(ReadCleats(), (Rows{L"A|p|1"}));
}

TEST_F(DbiRecordsetTest, OneRewriteAtATimePerRecordset)
{
    CTestCleatsSet rs;
    EXPECT_THROW(CDbiRewrite{rs}, CEavException); // not open
    rs.Open();
    CDbiRewrite rewrite(rs);
    EXPECT_THROW(CDbiRewrite{rs}, CEavException);
    // The refused second rewrite must not have taken the place of the first.
    EXPECT_EQ(rs.GetRewrite(), &rewrite);
    rewrite.Commit();
    // Commit releases the recordset at once, although the rewrite object still exists.
    EXPECT_EQ(rs.GetRewrite(), nullptr);
}

TEST_F(DbiRecordsetTest, GetNextIdIsOneMoreThanTheLargestValue)
{
    CTestSettingsSet rs;
    rs.Open();
    // An empty table has no largest value, and the numbering starts at 1.
    EXPECT_EQ(rs.GetNextID(L"UserID"), 1);
    for (long l : {5L, -3L, 12L}) {
        rs.AddNew();
        rs.m_row.m_lUserID = l;
        rs.Update();
    }
    EXPECT_EQ(rs.GetNextID(L"UserID"), 13);
    // A filter does not narrow it: the number must be free in the whole table.
    rs.SetFilterExpr(L"UserID < ?", CDbiParams{0L});
    // Only the row with -3 passes the filter; a maximum taken under it would give -2, and later
    // numbers counted up from there would run into the 5 that is already used.
    EXPECT_EQ(rs.GetNextID(L"UserID"), 13);
    // SQL has no placeholder for a column name, so the name becomes part of the statement, and a
    // text that would finish the SELECT early has to be refused.
    EXPECT_THROW(rs.GetNextID(L"UserID) FROM PbzSettings; --"), CEavException);
}

TEST_F(DbiRecordsetTest, DatabaseErrorsNameTheDatabaseAndTheStatement)
{
    class CMissingTableSet : public CTestCleatsSet
    {
    public:
        // Open compiles the statement, so the missing table is noticed there and not at the first
        // move.
        CString GetDefaultSql() const override { return L"SELECT Article, [Parameter], [Value] FROM NoSuchTable"; }
    };
    CMissingTableSet rs;
    try {
        rs.Open();
        FAIL() << "no error";
    } catch (const CEavException& e) {
        const CString strText = e.GetText();
        EXPECT_GE(strText.Find(L"GeneralWorking"), 0) << e.what();
        EXPECT_GE(strText.Find(L"FROM NoSuchTable"), 0) << e.what();
        EXPECT_GE(strText.Find(L"no such table"), 0) << e.what();
        EXPECT_FALSE(e.GetPaths().empty()); // it passed the catch chain
    }
    // A failed Open leaves the recordset closed and not half open.
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(DbiRecordsetTest, BindingAndStatementMustAgree)
{
    // Each of the three classes breaks one agreement: a field count of 4 for three columns, a
    // statement with a column more than is bound, and the right number of columns in the wrong
    // order.
    class CShortBindingSet : public CTestCleatsSet
    {
    public:
        int GetFieldCount() const override { return 4; }
    };
    class CWideStatementSet : public CTestCleatsSet
    {
    public:
        CString GetDefaultSql() const override { return L"SELECT Article, [Parameter], [Value], Article FROM CleatsData"; }
    };
    class CSwappedColumnsSet : public CTestCleatsSet
    {
    public:
        // The counts agree here, so the column names have to be compared; otherwise the value
        // would be read into the parameter member unnoticed.
        CString GetDefaultSql() const override { return L"SELECT Article, [Value], [Parameter] FROM CleatsData"; }
    };
    CShortBindingSet rs1;
    EXPECT_THROW(rs1.Open(), CEavException);
    CWideStatementSet rs2;
    EXPECT_THROW(rs2.Open(), CEavException);
    CSwappedColumnsSet rs3;
    try {
        rs3.Open();
        FAIL() << "no error";
    } catch (const CEavException& e) {
        EXPECT_GE(e.GetText().Find(L"column 2 of the statement is \"Value\" but is bound as \"Parameter\""), 0)
            << e.what();
    }
}

TEST_F(DbiRecordsetTest, WritesOutsideTheirOrderFailLoudly)
{
    AddCleats({{L"A", L"p", L"1"}});
    CTestCleatsSet rs;
    EXPECT_THROW(rs.AddNew(), CEavException); // not open
    rs.Open(L"", true);
    EXPECT_THROW(rs.AddNew(), CEavException); // read-only
    EXPECT_THROW(rs.Delete(), CEavException);
    // Opening again without the read-only argument makes the same recordset writable, so the next
    // refusal is about the missing AddNew or Edit.
    rs.Open();
    EXPECT_THROW(rs.Update(), CEavException); // no AddNew or Edit
    rs.MoveNext();
    EXPECT_THROW(rs.Edit(), CEavException); // no current row
    // A row deleted behind the recordset's back is not "updated" silently.
    rs.MoveFirst();
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"DELETE FROM CleatsData");
    // Edit still succeeds, because the row is in the set's snapshot. It is Update that finds no
    // row left to change and must report it.
    rs.Edit();
    rs.m_row.m_strValue = L"2";
    EXPECT_THROW(rs.Update(), CEavException);
}

TEST_F(DbiRecordsetTest, AJoinedResultIsReadOnly)
{
    AddCleats({{L"A", L"p", L"1"}});
    CTestCleatsSet rs;
    rs.Open();
    // DISTINCT is enough to show the rule without a join: one row of the result may stand for
    // several rows of the table, so there is no single row to change or delete.
    rs.ExecuteSQL(L"SELECT DISTINCT Article, [Parameter], [Value] FROM CleatsData");
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_THROW(rs.Edit(), CEavException);
    EXPECT_THROW(rs.Delete(), CEavException);
}

} // namespace
