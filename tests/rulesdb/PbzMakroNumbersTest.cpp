/*
 * Tests the two macro-number catalogues, the maker's in "PBZ" and the customer's in "pbzuser1",
 * from the table row to the answer. A test inserts rows by SQL, takes a catalogue with GetObjectW,
 * which loads the table when it creates the object, and then queries it, edits its list or saves
 * it back. The object is shared and counted by reference, so the rows have to be stored before it
 * is created. The last tests go below the catalogue to the record set and check that rewriting a
 * table is all or nothing, even inside another unit of work.
 */
#include "RulesDbFixture.h"

#include "dbi/DbiFaultInjector.h"
#include "dbi/DbiTransaction.h"
#include "eav/EavException.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersCustomerSet.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"
#include "rulesdb/PbzWorkgroupsSet.h"
#include "rulesdb/TarmexDBHandling.h"

#include <functional>

namespace {

// A row of a macro-number table: description, macro number, quantity of masses, table number.
struct SMakroRow
{
    const wchar_t* pszDescription;
    long lMakroNumber;
    long lQuantityMasses;
    long lTableNumber;
};

class PbzMakroNumbersTest : public CRulesDbTest
{
protected:
    static void StoreMaker(std::initializer_list<SMakroRow> rows) { Store(L"PBZ", L"MakroNumbersVelmora", rows); }
    static void StoreCustomer(std::initializer_list<SMakroRow> rows)
    {
        Store(L"pbzuser1", L"MakroNumbersCustomer", rows);
    }
    // The entries as "makro/quantity/table/description", in list order.
    static std::vector<CString> Entries(const CTVector<CPbzMakrosData>& vct)
    {
        std::vector<CString> vctTexts;
        for (const CPbzMakrosData& entry : vct) {
            CString str;
            str.Format(L"%ld/%ld/%ld/%s", entry.GetMakroNumber(), entry.GetQuantityMasses(), entry.GetTableNumber(),
                       entry.GetDescription().GetString());
            vctTexts.push_back(str);
        }
        return vctTexts;
    }

private:
    // Inserts the rows in the order given, so their rowids follow the list, which the queries with
    // ORDER BY rowid rely on. The table name is joined into the text because an SQL parameter can
    // only stand for a value; the values themselves are bound.
    static void Store(const wchar_t* pszDatabase, const CString& strTable, std::initializer_list<SMakroRow> rows)
    {
        for (const SMakroRow& row : rows)
            Execute(pszDatabase,
                    L"INSERT INTO " + strTable + L" (Description, MakroNumber, QuantityMasses, TableNumber) "
                                                 L"VALUES (?, ?, ?, ?)",
                    CDbiParams{row.pszDescription, row.lMakroNumber, row.lQuantityMasses, row.lTableNumber});
    }
};

TEST_F(PbzMakroNumbersTest, LoadSortsByMakroQuantityAndTableAndTheFirstEntryAnswers)
{
    // Macro 100 has two rows whose order by quantity (3, 5) is the opposite of their order by
    // table number (2, 1). That 100/3/2 comes out before 100/5/1 therefore shows that the quantity
    // is compared before the table number.
    StoreMaker({{L"b", 300, 2, 1}, {L"five", 100, 5, 1}, {L"three", 100, 3, 2}, {L"c", 50, 4, 7}});
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();

    EXPECT_EQ(Entries(pMaker->GetData()),
              (std::vector<CString>{L"50/4/7/c", L"100/3/2/three", L"100/5/1/five", L"300/2/1/b"}));
    // Two table numbers with quantities 3 and 5: the sort puts the smaller first, and it answers.
    EXPECT_EQ(pMaker->GetQuantityMasses(100), 3);
    // With a table number given, the pair decides and not the first entry: table 1 gives 5
    // although table 2 is sorted before it. A pair without a row gives 0 and an empty text, not an
    // error.
    EXPECT_EQ(pMaker->MembersCorrect(100, 1), 5);
    EXPECT_EQ(pMaker->MembersCorrect(100, 2), 3);
    EXPECT_EQ(pMaker->GetDescription(100, 1), CString(L"five"));
    EXPECT_EQ(pMaker->MembersCorrect(100, 3), 0);
    EXPECT_EQ(pMaker->GetDescription(100, 3), CString());
    EXPECT_EQ(pMaker->GetQuantityMasses(999), 0);
    EXPECT_TRUE(pMaker->CompareVektorOldWithCurrent());
}

// The macro record asks the maker's catalogue first and the customer's only when the maker's knows
// nothing; both must answer their own table.
TEST_F(PbzMakroNumbersTest, EachCatalogueAnswersItsOwnTable)
{
    // Macro 4711 stands in both tables with different quantities, 4 and 6, so a catalogue that
    // read the other's table would be noticed. Macro 4712 stands only in the customer's, where the
    // maker's has to say 0, and 4713 in neither.
    StoreMaker({{L"maker", 4711, 4, 1}});
    StoreCustomer({{L"customer", 4711, 6, 1}, {L"customer only", 4712, 6, 1}});
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    struct SCase
    {
        long lMakro;
        long lMaker;
        long lCustomer;
    };
    for (const SCase& c : {SCase{4711, 4, 6}, SCase{4712, 0, 6}, SCase{4713, 0, 0}}) {
        SCOPED_TRACE(c.lMakro);
        EXPECT_EQ(pHub->GetObjectMakroNrVelmora()->GetQuantityMasses(c.lMakro), c.lMaker);
        EXPECT_EQ(pHub->GetObjectMakroNrCustomer()->GetQuantityMasses(c.lMakro), c.lCustomer);
    }
    EXPECT_TRUE(pHub->GetObjectMakroNrCustomer()->GetData().front().IsCustomer());
    EXPECT_FALSE(pHub->GetObjectMakroNrVelmora()->GetData().front().IsCustomer());
}

TEST_F(PbzMakroNumbersTest, AnEmptyTableAnswersNothing)
{
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();
    // A current number can be set although no row has it. The list queries then give empty lists
    // and the quantity is 0, so a caller needs no check for an empty table first.
    pMaker->SetCurrentMakroNumber(100);
    EXPECT_TRUE(pMaker->GetAllMakroNumbers().empty());
    EXPECT_TRUE(pMaker->GetAllMakroNumbersAsString().empty());
    EXPECT_TRUE(pMaker->GetAllTableNumbers().empty());
    EXPECT_EQ(pMaker->GetCurrentQuantityMasses(), 0);
    EXPECT_FALSE(pMaker->HasMakroNr());
    EXPECT_EQ(pMaker->GetQuantityMasses(100), 0);
    EXPECT_EQ(pMaker->MembersCorrect(100, 1), 0);
    EXPECT_EQ(pMaker->GetDescription(100, 1), CString());
    EXPECT_TRUE(pMaker->CompareVektorOldWithCurrent());
}

TEST_F(PbzMakroNumbersTest, ListingFollowsTheCurrentMakroNumber)
{
    // One row of macro 100 is stored twice. The macro numbers are listed without repeats, as 100
    // and 200, while the table numbers keep the duplicate and come out sorted as 1, 9, 9.
    StoreMaker({{L"", 200, 2, 4}, {L"", 100, 3, 9}, {L"", 100, 3, 9}, {L"", 100, 3, 1}});
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();
    EXPECT_EQ(pMaker->GetAllMakroNumbers(), (CTVector<long>{100, 200}));
    EXPECT_EQ(pMaker->GetAllMakroNumbersAsString(), (CTVector<CString>{L"100", L"200"}));

    struct SCase
    {
        const wchar_t* pszCurrent; // set as text; the same number is then set as a number
        CTVector<long> vctTables;
        long lQuantity;
    };
    const SCase aCases[] = {
        {L"100", {1, 9, 9}, 3},
        {L"200", {4}, 2},
        {L"300", {}, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszCurrent).ToUtf8());
        pMaker->SetCurrentMakroNumber(CString(c.pszCurrent));
        const long lCurrent = pMaker->GetCurrentMakroNumber();
        EXPECT_EQ(pMaker->GetAllTableNumbers(), c.vctTables);
        EXPECT_EQ(pMaker->GetCurrentQuantityMasses(), c.lQuantity);
        EXPECT_EQ(pMaker->HasMakroNr(), !c.vctTables.empty());
        // Setting the number read back through the other overload has to lead to the same tables,
        // so text and number are two ways into one state.
        pMaker->SetCurrentMakroNumber(lCurrent);
        EXPECT_EQ(pMaker->GetAllTableNumbers(), c.vctTables);
    }
    pMaker->SetCurrentMakroNumber(100L);
    EXPECT_EQ(pMaker->GetAllTableNumbersAsString(), (CTVector<CString>{L"1", L"9", L"9"}));
}

TEST_F(PbzMakroNumbersTest, CompareSeesChangedEntriesButNotAnotherOrder)
{
    StoreCustomer({{L"a", 1, 1, 1}, {L"b", 2, 2, 2}, {L"c", 3, 3, 3}});
    CPbzMakroNumbersCustomer* pCustomer = CPbzMakroNumbersCustomer::GetObjectW();
    const CTVector<CPbzMakrosData> vctLoaded = pCustomer->GetData();

    CTVector<CPbzMakrosData> vctReversed(vctLoaded.rbegin(), vctLoaded.rend());
    // The list now runs 3, 2, 1 while the copy from loading runs 1, 2, 3. They still compare as
    // equal because the comparison works on sorted entries, so moving a row alone does not count
    // as an edit.
    pCustomer->ChangeVektorPbzMakroNumbers(vctReversed);
    EXPECT_EQ(Entries(pCustomer->GetData()), Entries(vctReversed)); // kept as given, not sorted
    EXPECT_TRUE(pCustomer->CompareVektorOldWithCurrent());

    CTVector<CPbzMakrosData> vctChanged = vctLoaded;
    // Only the case of the description changes, from "b" to "B". That is enough to count as an
    // edit, so the comparison looks beyond the three numbers and is case-sensitive.
    vctChanged[1].SetDescription(L"B");
    pCustomer->ChangeVektorPbzMakroNumbers(vctChanged);
    EXPECT_FALSE(pCustomer->CompareVektorOldWithCurrent());

    CTVector<CPbzMakrosData> vctShorter = vctLoaded;
    // The two entries left match the first two loaded ones pair by pair, so only the different
    // length tells the lists apart.
    vctShorter.pop_back();
    pCustomer->ChangeVektorPbzMakroNumbers(vctShorter);
    EXPECT_FALSE(pCustomer->CompareVektorOldWithCurrent());
}

TEST_F(PbzMakroNumbersTest, LookupsFollowTheEditedEntries)
{
    StoreCustomer({{L"old", 10, 2, 1}});
    CPbzMakroNumbersCustomer* pCustomer = CPbzMakroNumbersCustomer::GetObjectW();
    // Asking once before the edit lets the test notice an answer kept from the old list, which
    // would be 2 instead of 7 below.
    EXPECT_EQ(pCustomer->GetQuantityMasses(10), 2);
    pCustomer->ChangeVektorPbzMakroNumbers({CPbzMakrosData(10, 7, 1), CPbzMakrosData(11, 3, 1)});
    EXPECT_EQ(pCustomer->GetQuantityMasses(10), 7);
    EXPECT_EQ(pCustomer->MembersCorrect(11, 1), 3);
}

TEST_F(PbzMakroNumbersTest, SaveRewritesTheTableInListOrder)
{
    StoreCustomer({{L"old", 1, 1, 1}});
    CPbzMakroNumbersCustomer* pCustomer = CPbzMakroNumbersCustomer::GetObjectW();
    CPbzMakrosData second(5, 2, 1);
    second.SetDescription(L"second");
    CPbzMakrosData first(9, 4, 3);
    first.SetDescription(L"first");
    // Macro 9 goes before macro 5, against the sort order, so the rowids after the save show that
    // the list is written as it stands. The row of macro 1 has to be gone, because a save replaces
    // the whole table.
    pCustomer->ChangeVektorPbzMakroNumbers({first, second});
    pCustomer->SaveData();

    EXPECT_EQ(QueryRows(L"pbzuser1", L"SELECT Description, MakroNumber, QuantityMasses, TableNumber "
                                     L"FROM MakroNumbersCustomer ORDER BY rowid"),
              (std::vector<CString>{L"first|9|4|3", L"second|5|2|1"}));
    // The comparison copy is the list as saved, unsorted, so the sorted entries differ from it.
    EXPECT_FALSE(pCustomer->CompareVektorOldWithCurrent());
    // The saved copy runs 9, 5 and the sorted entries 5, 9, hence the difference above. Loading
    // sorts the list and takes the copy anew, so that both run 5, 9.
    pCustomer->LoadData();
    EXPECT_TRUE(pCustomer->CompareVektorOldWithCurrent());
}

TEST_F(PbzMakroNumbersTest, SaveThatFailsHalfwayLeavesTheTableAndTheComparisonCopy)
{
    StoreMaker({{L"a", 1, 1, 1}, {L"b", 2, 2, 2}});
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();
    pMaker->ChangeVektorPbzMakroNumbers({CPbzMakrosData(7, 1, 1), CPbzMakrosData(8, 1, 1), CPbzMakrosData(9, 1, 1)});
    // Saving three entries takes four writes, one delete and three inserts. Failing at 1, 2 or 4
    // stops the save before anything is done, with the table emptied, or with two of the three
    // rows added, and each time the rows a and b have to come back.
    for (long lFailingWrite : {1L, 2L, 4L}) { // the delete, the first added row, the last added row
        SCOPED_TRACE(lFailingWrite);
        CDbiFaultInjector fault(lFailingWrite);
        EXPECT_THROW(pMaker->SaveData(), CEavException);
        EXPECT_TRUE(fault.HasFired());
        EXPECT_EQ(QueryRows(L"PBZ", L"SELECT Description, MakroNumber FROM MakroNumbersVelmora ORDER BY rowid"),
                  (std::vector<CString>{L"a|1", L"b|2"}));
        // The comparison copy may only be replaced once a save has succeeded. Otherwise the edit
        // would count as stored while the table still holds the old rows.
        EXPECT_FALSE(pMaker->CompareVektorOldWithCurrent());
    }
}

TEST_F(PbzMakroNumbersTest, ReferencesKeepTheCatalogueAliveUntilTheLastIsGivenBack)
{
    StoreMaker({{L"a", 1, 1, 1}});
    CPbzMakroNumbersVelmora* pFirst = CPbzMakroNumbersVelmora::GetObjectW();
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetObjectW(), pFirst);
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 2);
    CPbzMakroNumbersVelmora::DeleteObject();
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 1);
    EXPECT_EQ(pFirst->GetQuantityMasses(1), 1); // still alive

    // Row b is stored after the first catalogue was loaded. The quantity 2 answered for macro 2 at
    // the end therefore proves a new load and not a surviving object.
    StoreMaker({{L"b", 2, 2, 2}});
    // pFirst must not be used after this call, because the object it points to is gone with the
    // last reference.
    CPbzMakroNumbersVelmora::DeleteObject(); // the last reference: gone
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 0);
    // Giving back a reference nobody holds does nothing: the next holder's reference still counts.
    CPbzMakroNumbersVelmora::DeleteObject();
    // If the count went down to -1, the next GetObjectW would bring it to 0, and a catalogue in
    // use would look as if nobody held it.
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 0);
    CPbzMakroNumbersVelmora* pSecond = CPbzMakroNumbersVelmora::GetObjectW();
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 1);
    EXPECT_EQ(pSecond->GetQuantityMasses(2), 2); // loaded afresh
}

TEST_F(PbzMakroNumbersTest, AFailedCreationTakesNoReference)
{
    // With the table renamed, the load inside GetObjectW fails. The count has to stay 0, since the
    // caller got no object and so would never give a reference back.
    Execute(L"pbzuser1", L"ALTER TABLE MakroNumbersCustomer RENAME TO Away");
    EXPECT_THROW(CPbzMakroNumbersCustomer::GetObjectW(), CEavException);
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 0);
    Execute(L"pbzuser1", L"ALTER TABLE Away RENAME TO MakroNumbersCustomer");

    // One reference taken, one given back: the catalogue is gone and the next one reads the table anew.
    CPbzMakroNumbersCustomer::GetObjectW();
    CPbzMakroNumbersCustomer::DeleteObject();
    // Had the failed creation left a reference counted, DeleteObject would have brought the count
    // to 1 and not 0. The old, empty list would then still answer, with 0 instead of 3.
    StoreCustomer({{L"new", 3, 3, 3}});
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetObjectW()->GetQuantityMasses(3), 3);
}

TEST_F(PbzMakroNumbersTest, CustomerFindDataSeeksThePair)
{
    // Two rows share the pair 5/2, and the one stored first is found. The searches for 6/2 and 5/4
    // each fit a stored row in one half only, so both numbers have to match.
    StoreCustomer({{L"first", 5, 1, 2}, {L"second", 5, 9, 2}, {L"other", 5, 1, 3}});
    CPbzMakroNumbersCustomerSet set;
    set.Open();
    ASSERT_TRUE(set.FindData(5L, 2L));
    EXPECT_EQ(set.m_data.GetDescription(), CString(L"first"));
    EXPECT_FALSE(set.FindData(6L, 2L));
    EXPECT_FALSE(set.FindData(5L, 4L));
}

// A unit of work on "pbzuser1" that tries to end before the customer table's rewrite inside it must not
// take the customer's macro numbers along: it cannot end (nothing is kept), and the rewrite's failure
// then brings the old rows back.
TEST_F(PbzMakroNumbersTest, CustomerRowsSurviveAnOuterUnitOfWorkThatEndsFirst)
{
    // Deletes the customer rows and fails adding the first new one.
    const auto failingRewrite = [](CPbzMakroNumbersCustomerSet& set) {
        // The injector is made after the caller's DeleteAll, so write 1 is the insert of the new
        // row and not the delete.
        CDbiFaultInjector fault(1);
        set.AddNew();
        set.m_data.SetMakroNumber(9);
        EXPECT_THROW(set.Update(), CEavException);
    };
    struct SCase
    {
        const char* pszName;
        std::function<void()> fnRun;
    };
    const SCase aCases[] = {
        {"a transaction commits while the rewrite inside it is open",
         [&] {
             // The transaction is declared before the set, so the rewrite that DeleteAll begins
             // lies inside it, and the set is destroyed first when the scope ends. Turning the two
             // round would test a different nesting.
             CDbiTransaction transaction(L"pbzuser1");
             CPbzMakroNumbersCustomerSet set;
             set.Open();
             set.DeleteAll();
             EXPECT_THROW(transaction.Commit(), CEavException);
             failingRewrite(set);
         }},
        {"the workgroups' rewrite ends before the customer table's",
         [&] {
             CPbzWorkgroupsSet workgroups;
             workgroups.Open();
             // DeleteAll opens a rewrite that ExecuteDefault ends. With the customer's DeleteAll
             // below, two rewrites are open on the same database, and the outer one can end only
             // after the inner one.
             workgroups.DeleteAll();
             CPbzMakroNumbersCustomerSet set;
             set.Open();
             set.DeleteAll();
             EXPECT_THROW(workgroups.ExecuteDefault(), CEavException);
             failingRewrite(set);
             workgroups.ExecuteDefault(); // the inner rewrite is over: now it can end
         }},
    };
    for (const SCase& testCase : aCases) {
        SCOPED_TRACE(testCase.pszName);
        // Every case has to start from exactly the rows a and b; rows left by the case before
        // would appear twice in the final query.
        Execute(L"pbzuser1", L"DELETE FROM MakroNumbersCustomer");
        StoreCustomer({{L"a", 1, 1, 1}, {L"b", 2, 2, 2}});
        testCase.fnRun();
        EXPECT_EQ(QueryRows(L"pbzuser1", L"SELECT Description, MakroNumber FROM MakroNumbersCustomer ORDER BY rowid"),
                  (std::vector<CString>{L"a|1", L"b|2"}));
    }
}

} // namespace
