// Saving the rows a rules editor changed: modified, deleted and new rows by their read positions, the
// free numbers of new rows, one transaction, and a vector that no longer matches its table.

#include "FittingTestFixture.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/EavException.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Record = CPbzWorkArticleData;
using Rows = CTVector<CPbzWorkArticleData>;

// Runs SaveAll and SaveArticle through the cycle of an editor: read a work type, mark records as
// modified, deleted or new, save the vector, then compare vector and table. A record finds its
// table row by the position it got when read, so a test reads first and leaves the positions alone
// unless a mismatch is what it wants to show. Read follows the database switch, whereas Numbers
// looks straight into the delivered tables.
class CFittingSaveTest : public CFittingTest
{
protected:
    // Five rows of work type 2 in the delivered rules, read order A-1 ... A-5 (macros 1 ... 5).
    void AddFive()
    {
        // Inserting from 5 down to 1 makes the table order the reverse of the read order. A save
        // that took a read position for a table position would hit the wrong row.
        for (long l = 5; l >= 1; --l)
            Execute(L"PBZ", L"INSERT INTO WorkType2 (Article, Macro) VALUES (?, ?)",
                    CDbiParams().Add(CEavException::FormatText(L"A-%ld", l)).Add(l));
    }

    static Rows Read(long lWorkType) { return CPbzFitting::GetObjectW()->GetWorkArticleDataFromWorkType(lWorkType, 0); }

    // The five rows of work type 2 with one of each edit marked: A-1 modified to macro lMacro, A-3
    // deleted, a new B-1 at the end.
    static Rows MarkedEdits(long lMacro)
    {
        // Needs the rows of AddFive in the table, since the indices 0 and 2 below stand for A-1
        // and A-3.
        Rows vct = Read(2);
        vct[0].SetMacro(lMacro);
        vct[0].SetState(Record::eModified);
        vct[2].SetState(Record::eDeleted);
        // The new record gets no macro, so it shows up as B-1/0 once it is saved.
        Record added;
        added.SetArticle(L"B-1");
        added.SetState(Record::eNew);
        vct.push_back(added);
        return vct;
    }

    // "Article/Macro" of the rows, in order.
    static std::vector<std::wstring> Shown(const Rows& vct)
    {
        std::vector<std::wstring> vctShown;
        for (const Record& r : vct)
            vctShown.push_back(std::wstring(r.GetArticle().GetString()) + L"/" + std::to_wstring(r.GetMacro()));
        return vctShown;
    }

    static void ExpectFresh(const Rows& vct)
    {
        for (size_t i = 0; i < vct.size(); ++i) {
            // Positions count from 1, so index 0 holds number 1. After a save the vector must look
            // as if it had just been read.
            EXPECT_EQ(static_cast<long>(i + 1), vct[i].GetCurrentNumber());
            EXPECT_EQ(Record::eUnchanged, vct[i].GetState());
        }
    }

    static std::vector<long> Numbers(const wchar_t* pszStatement)
    {
        std::vector<long> vct;
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(pszStatement);
        while (sql.Fetch())
            vct.push_back(sql.GetLong(0));
        return vct;
    }
};

} // namespace

TEST_F(CFittingSaveTest, FreeNumbersFillTheFirstGapAboveTheSmallest)
{
    // In {1, 2, 4} the count starts at 1, finds 2 taken and stops at 3. {2, 3} gives 4, not 1,
    // because numbers below the smallest are not considered. An empty set gives 1.
    const struct
    {
        std::set<long> setTaken;
        long lExpected;
    } cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 2, 4}, 3}, {{2, 3}, 4}, {{3, 7}, 4}, {{5}, 6}, {{1, 3, 4, 5}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.lExpected, CPbzFitting::GetFreeNumber(c.setTaken)) << c.setTaken.size();
}

TEST_F(CFittingSaveTest, AVectorWithoutMarksWritesNothingAndIsReadAgain)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = Read(2);
    const std::vector<std::wstring> vctBefore = Shown(vct);
    {
        // Armed for the first write, the injector would fire on any write at all. The block ends
        // its life before the checks that follow.
        CDbiFaultInjector anyWrite(1);
        pFitting->SaveAll(vct, 2);
        EXPECT_FALSE(anyWrite.HasFired()) << "no write at all";
    }
    EXPECT_EQ(vctBefore, Shown(vct));
    ExpectFresh(vct);

    Rows vctNone;
    pFitting->SaveAll(vctNone, 27);
    EXPECT_TRUE(vctNone.empty()) << "a work type without a rule table";
}

TEST_F(CFittingSaveTest, ModifiedAndDeletedRowsAreFoundByTheirPositions)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();

    // Modify 2 and 5; the vector's order does not matter.
    Rows vct = Read(2);
    // After the swap an index no longer tells the position, so the loop picks its records by
    // GetCurrentNumber.
    std::swap(vct[1], vct[4]);
    for (Record& r : vct) {
        if (r.GetCurrentNumber() == 2 || r.GetCurrentNumber() == 5) {
            r.SetMacro(r.GetMacro() * 10);
            r.SetState(Record::eModified);
        }
    }
    pFitting->SaveAll(vct, 2);
    // The vector comes back in read order, which undoes the swap made before the save.
    EXPECT_EQ((std::vector<std::wstring>{L"A-1/1", L"A-2/20", L"A-3/3", L"A-4/4", L"A-5/50"}), Shown(vct));
    ExpectFresh(vct);

    // Delete 4 and 2, listed in that order.
    vct[1].SetState(Record::eDeleted);
    vct[3].SetState(Record::eDeleted);
    // Position 4 now stands before position 2 in the vector. Whichever row is deleted first, the
    // other mark must still mean the row it was read from.
    std::swap(vct[1], vct[3]);
    pFitting->SaveAll(vct, 2);
    EXPECT_EQ((std::vector<std::wstring>{L"A-1/1", L"A-3/3", L"A-5/50"}), Shown(vct));
    ExpectFresh(vct);
}

TEST_F(CFittingSaveTest, AChangedArticleMovesNoOtherRow)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    // Row 1 moves to the end of the order by its new article; row 2 is deleted in the same save.
    Rows vct = Read(2);
    // Both marks refer to the order before the save. If the table were read again after this
    // change, A-1 would have left the front, position 2 would be A-3, and the delete would hit
    // that row instead of A-2.
    vct[0].SetArticle(L"Z-1");
    vct[0].SetState(Record::eModified);
    vct[1].SetState(Record::eDeleted);
    pFitting->SaveAll(vct, 2);
    EXPECT_EQ((std::vector<std::wstring>{L"A-3/3", L"A-4/4", L"A-5/5", L"Z-1/1"}), Shown(vct));
}

TEST_F(CFittingSaveTest, ADeletedPairKeepsTheRowsOfTheOthers)
{
    // Work type 4: A row 1 has two B rows (pairs 1 and 2), A row 2 one (pair 3).
    Execute(L"PBZ", L"INSERT INTO WorkType4A (Article, WorkNumber) VALUES ('P-1', 1), ('P-2', 2)");
    Execute(L"PBZ", L"INSERT INTO WorkType4B (Macro, WorkNumber) VALUES (11, 1), (12, 1), (21, 2)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = Read(4);
    ASSERT_EQ((std::vector<std::wstring>{L"P-1/11", L"P-1/12", L"P-2/21"}), Shown(vct));
    // Pair 1 shares its A row with pair 2, so deleting it may take away only the B row with macro
    // 11. Losing the A row would lose P-1/12 as well.
    vct[0].SetState(Record::eDeleted);
    vct[2].SetState(Record::eDeleted);
    pFitting->SaveAll(vct, 4);
    EXPECT_EQ((std::vector<std::wstring>{L"P-1/12"}), Shown(vct)) << "the second pair of P-1 stays, P-2 goes";
}

TEST_F(CFittingSaveTest, NewRecordsGetFreeNumbersOfTheirOwn)
{
    // Work type 4 holds work numbers 1, 2 and 4; a B row of number 6 lost its A row.
    Execute(L"PBZ", L"INSERT INTO WorkType4A (Article, WorkNumber) VALUES ('N-1', 1), ('N-2', 2), ('N-4', 4)");
    // The B row with number 6 has no A row and so forms no pair: the read below gives three
    // records.
    Execute(L"PBZ", L"INSERT INTO WorkType4B (Macro, WorkNumber) VALUES (1, 1), (2, 2), (4, 4), (6, 6)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = Read(4);
    Record copied = vct[0]; // a copy of a row keeps its work number, yet gets a fresh one
    copied.SetArticle(L"N-new1");
    copied.SetMacro(31);
    copied.SetState(Record::eNew);
    Record fresh;
    fresh.SetArticle(L"N-new2");
    fresh.SetMacro(32);
    fresh.SetState(Record::eNew);
    vct.push_back(copied);
    vct.push_back(fresh);
    pFitting->SaveAll(vct, 4);
    EXPECT_EQ((std::vector<std::wstring>{L"N-1/1", L"N-2/2", L"N-4/4", L"N-new1/31", L"N-new2/32"}), Shown(vct));
    // 1, 2 and 4 are taken, so the first new record fills the gap at 3. That number then counts as
    // taken and the second record gets 5. If both got 3, their A and B rows would pair up
    // crosswise.
    EXPECT_EQ(3, vct[3].GetWorkNumber());
    EXPECT_EQ(5, vct[4].GetWorkNumber()) << "not the orphaned B row's 6";
    // Ordering by rowid shows the rows as they were added: the old ones keep their places and 3
    // and 5 follow.
    EXPECT_EQ((std::vector<long>{1, 2, 4, 3, 5}), Numbers(L"SELECT WorkNumber FROM WorkType4A ORDER BY rowid"))
        << "one A row per new record";
    EXPECT_EQ((std::vector<long>{1, 2, 4, 6, 3, 5}), Numbers(L"SELECT WorkNumber FROM WorkType4B ORDER BY rowid"))
        << "one B row per new record";

    // A running number: a copied row of work type 7 gets a fresh one.
    Execute(L"PBZ", L"INSERT INTO WorkType7 (Article, LfdNr, Macro) VALUES ('L-1', 1, 1), ('L-2', 2, 2)");
    Rows vct7 = Read(7);
    // The copy carries the running number 2 of its source. Saved unchanged, it would make the list
    // below 1, 2, 2.
    Record copy7 = vct7[1];
    copy7.SetState(Record::eNew);
    vct7.push_back(copy7);
    pFitting->SaveAll(vct7, 7);
    EXPECT_EQ((std::vector<long>{1, 2, 3}), Numbers(L"SELECT LfdNr FROM WorkType7 ORDER BY LfdNr"));
}

TEST_F(CFittingSaveTest, AFailedSaveChangesNeitherTableNorVector)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = MarkedEdits(100);
    // SaveAll changes the vector it is given, so a copy is needed to tell whether a failed save
    // left it alone.
    const Rows vctPassed = vct;
    // MarkedEdits marks one modified, one deleted and one new record. Failing the first, second
    // and third write in turn covers a stop before anything is written as well as stops after one
    // or two writes.
    for (long lWrite = 1; lWrite <= 3; ++lWrite) {
        CDbiFaultInjector fault(lWrite);
        EXPECT_THROW(pFitting->SaveAll(vct, 2), CEavException) << lWrite;
        EXPECT_TRUE(fault.HasFired());
        ASSERT_EQ(vctPassed.size(), vct.size());
        for (size_t i = 0; i < vct.size(); ++i) {
            EXPECT_TRUE(vctPassed[i] == vct[i]) << lWrite << "/" << i;
            EXPECT_EQ(vctPassed[i].GetState(), vct[i].GetState());
        }
    }
    // One look at the table after all three failures is enough, as a write that had stayed would
    // still show, for instance as A-1/100.
    EXPECT_EQ((std::vector<std::wstring>{L"A-1/1", L"A-2/2", L"A-3/3", L"A-4/4", L"A-5/5"}), Shown(Read(2)));
    EXPECT_TRUE(pFitting->GetFilterExpr().IsEmpty());
}

TEST_F(CFittingSaveTest, AStaleVectorIsRefused)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    const struct
    {
        const char* pszWhat;
        std::function<void(Rows&)> change;
    } cases[] = {
        {"another writer changed a row",
         [](Rows& v) {
             // The other writer changes A-3 while the mark is on A-1, so a difference in a row
             // that is not to be saved is also a reason to refuse.
             Execute(L"PBZ", L"UPDATE WorkType2 SET Macro = 9 WHERE Article = 'A-3'");
             v[0].SetState(Record::eModified);
         }},
        {"a row deleted since the read",
         [](Rows& v) {
             Execute(L"PBZ", L"DELETE FROM WorkType2 WHERE Article = 'A-5'");
             v[4].SetState(Record::eDeleted);
         }},
        {"a position beyond the table",
         [](Rows& v) {
             // The table has five rows, so position 6 points at none.
             v[4].SetCurrentNumber(6);
             v[4].SetState(Record::eModified);
         }},
        {"one position twice", [](Rows& v) { v[3].SetCurrentNumber(3); }},
        {"a narrowed read",
         [](Rows& v) {
             // Imitates a filtered read: A-1 is missing and A-2 now claims position 1. Deleting by
             // that position in the full table would remove A-1.
             v.erase(v.begin());
             for (size_t i = 0; i < v.size(); ++i)
                 v[i].SetCurrentNumber(static_cast<long>(i + 1));
             v[0].SetState(Record::eDeleted);
         }},
    };
    for (const auto& c : cases) {
        // Some cases change the table itself, so each one starts again from the same five rows.
        Execute(L"PBZ", L"DELETE FROM WorkType2");
        AddFive();
        Rows vct = Read(2);
        c.change(vct);
        const Rows vctPassed = vct;
        // Taken after the change of the case, so that the comparison below shows only what SaveAll
        // did.
        const std::vector<std::wstring> vctTable = Shown(Read(2));
        EXPECT_THROW(pFitting->SaveAll(vct, 2), CEavException) << c.pszWhat;
        EXPECT_EQ(vctTable, Shown(Read(2))) << c.pszWhat;
        EXPECT_EQ(vctPassed.size(), vct.size()) << c.pszWhat;
    }
}

TEST_F(CFittingSaveTest, TheSaveWritesToTheDatabaseTheSwitchNames)
{
    Execute(L"PBZUser2", L"INSERT INTO WorkType2 (Article, Macro) VALUES ('U-1', 1)");
    // The switch decides for both Read and SaveAll, so it has to stand on the user's rules before
    // the first read.
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = Read(2);
    ASSERT_EQ(1u, vct.size());
    vct[0].SetMacro(7);
    vct[0].SetState(Record::eModified);
    pFitting->SaveAll(vct, 2);
    // The save must leave the switch where the caller put it.
    EXPECT_EQ(CPbzDataBase::GetUserDataBaseName(), CPbzDataBase::GetObjectW()->GetPbzDataBase());
    EXPECT_EQ((std::vector<std::wstring>{L"U-1/7"}), Shown(vct));
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    EXPECT_TRUE(Read(2).empty()) << "the delivered rules are untouched";
}

TEST_F(CFittingSaveTest, OneStateAtATimeKeepsTheOthersMarked)
{
    AddFive();
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Rows vct = MarkedEdits(10);

    // Only the delete of A-3 is carried out: six records become five, while A-1 and B-1 keep their
    // marks for the later calls.
    pFitting->SaveArticle(vct, 2, Record::eDeleted);
    ASSERT_EQ(5u, vct.size()) << "the deleted record is out of the vector";
    EXPECT_EQ(Record::eModified, vct[0].GetState());
    EXPECT_EQ(Record::eNew, vct[4].GetState());
    EXPECT_EQ((std::vector<std::wstring>{L"A-1/1", L"A-2/2", L"A-4/4", L"A-5/5"}), Shown(Read(2)));

    // The positions behind the deleted row moved up with the table.
    EXPECT_EQ((std::vector<long>{1, 2, 3, 4}),
              (std::vector<long>{vct[0].GetCurrentNumber(), vct[1].GetCurrentNumber(), vct[2].GetCurrentNumber(),
                                 vct[3].GetCurrentNumber()}));
    // This save relies on the positions checked above. A-5 moved from 5 to 4; with its old number
    // it would point beyond the four rows left in the table.
    pFitting->SaveArticle(vct, 2, Record::eModified);
    EXPECT_EQ(Record::eUnchanged, vct[0].GetState());
    // The new record has waited through two saves and is written only now, after which no mark is
    // left.
    pFitting->SaveArticle(vct, 2, Record::eNew);
    EXPECT_EQ(Record::eUnchanged, vct[4].GetState());
    EXPECT_EQ((std::vector<std::wstring>{L"A-1/10", L"A-2/2", L"A-4/4", L"A-5/5", L"B-1/0"}), Shown(Read(2)));
}
