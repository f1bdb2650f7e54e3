// The work-article cache: what counts as one row, which rows a search finds and in which order.

#include "FittingTestFixture.h"

#include "rulesdb/TarmexDBHandling.h"

namespace {

// Sets the three members a search goes by: article, work type and system. Macro is 100 in each
// row, so it does not set two rows of these tests apart.
CPbzWorkArticleData Row(const CString& strArticle, long lWorkType, long lSystem)
{
    CPbzWorkArticleData row;
    row.SetArticle(strArticle);
    row.SetWorkTypeID(lWorkType);
    row.SetSystem(lSystem);
    row.SetMacro(100);
    return row;
}

// The tests use Mass3 as a label, so the list of masses shows both which rows a search found and
// their order.
CTVector<CString> Masses(const CTVector<CPbzWorkArticleData>& vctRows)
{
    CTVector<CString> vct;
    for (const CPbzWorkArticleData& row : vctRows)
        vct.push_back(row.GetMass3());
    return vct;
}

} // namespace

TEST_F(CFittingTest, CacheKeepsOneInfoPerDistinctRow)
{
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();
    CPbzWorkArticleData key = Row(L"A-1", 2, 0);
    // A key without rows gives an empty vector, not an error.
    EXPECT_TRUE(pCache->GetData(&key).empty());

    CPbzWorkArticleData row = Row(L"A-1", 2, 0);
    pCache->AddData(&row);
    pCache->AddData(&row);
    // A copy that differs only in two numbers the cache does not keep, so it counts as the row
    // already there.
    CPbzWorkArticleData numbered = row;
    numbered.SetLfdNr(5);
    numbered.SetWorkNumber(8);
    pCache->AddData(&numbered);
    EXPECT_EQ(1u, pCache->GetData(&key).size()) << "LfdNr and WorkNumber make no other row";

    CPbzWorkArticleData other = row;
    other.SetMass3(L"12");
    // Duplicates within one vector are dropped like those from separate calls, so this adds a
    // single row. The first row's Mass3 was never set and reads "0". The extra parentheses in the
    // check keep the macro from splitting its arguments at the comma in the braces.
    pCache->AddData(CTVector<CPbzWorkArticleData>{other, other});
    EXPECT_EQ((CTVector<CString>{L"0", L"12"}), Masses(pCache->GetData(&key)));
}

TEST_F(CFittingTest, CacheSearchesByWorkTypeArticleAndSystemAndKeepsTheOrderAdded)
{
    CPbzWorkArticleDataCache* pCache = CPbzWorkArticleDataCache::GetObjectW();
    // Each of these misses the key below in one criterion: the system, the work type or the upper
    // case of the article.
    const CPbzWorkArticleData aOthers[] = {Row(L"A-1", 2, 5), Row(L"A-1", 3, 0), Row(L"a-1", 2, 0)};
    for (CPbzWorkArticleData row : aOthers)
        pCache->AddData(&row);
    // Added in this order, with keys that the key order would sort otherwise.
    const long aInstallation[] = {3, 1, 2};
    for (const long lInstallation : aInstallation) {
        CPbzWorkArticleData row = Row(L"A-1", 2, 0);
        row.SetInstallationType(lInstallation);
        row.SetMass3(CEavException::FormatText(L"%ld", lInstallation));
        pCache->AddData(&row);
    }

    CPbzWorkArticleData key = Row(L"A-1", 2, 0);
    key.SetInstallationType(99); // not a criterion of the cache
    key.SetTextNumber(7);
    // No row has installation type 99 or text number 7, yet all three come back, in the order 3,
    // 1, 2 in which they were added.
    EXPECT_EQ((CTVector<CString>{L"3", L"1", L"2"}), Masses(pCache->GetData(&key)));
    // From here the criteria are changed in turn, and each of the first three keys finds its one
    // row of aOthers. System 0 is no wildcard: the search above did not return the row of system
    // 5.
    key.SetSystem(5);
    EXPECT_EQ(1u, pCache->GetData(&key).size());
    key.SetSystem(0);
    key.SetWorkTypeID(3);
    EXPECT_EQ(1u, pCache->GetData(&key).size());
    key.SetWorkTypeID(2);
    key.SetArticle(L"a-1");
    EXPECT_EQ(1u, pCache->GetData(&key).size());
    key.SetSystem(7);
    EXPECT_TRUE(pCache->GetData(&key).empty());

    // Copying must bring the order along with the rows.
    CPbzWorkArticleDataCache copy(*pCache);
    key.SetArticle(L"A-1");
    key.SetSystem(0);
    EXPECT_EQ((CTVector<CString>{L"3", L"1", L"2"}), Masses(copy.GetData(&key)));
}

TEST_F(CFittingTest, ARowFromTheCacheCarriesItsKeyAndInfoAndNothingElse)
{
    // Gives values both to members the cache keeps and to the seven it drops, so that a mistake
    // with either kind shows in the comparison.
    CPbzWorkArticleData row = Row(L"A-1", 2, 4);
    row.SetLfdNr(3);
    row.SetCurrentNumber(4);
    row.SetState(CPbzWorkArticleData::eModified);
    row.SetVisible(true);
    row.SetFittingSubTypeTextNo(31000);
    row.SetWorkNumber(6);
    row.SetTextNumber(30500);
    row.SetLock(L"L-9");
    row.SetRebateProfile(L"R-1");
    row.SetPosition(12);
    row.SetBottomRailDoor(30406);
    row.SetBoltOffset(1.25);
    row.SetReferencPoint(L"ULH");
    row.SetMass12(L"a+1");
    row.SetDistance(L"15");
    row.SetTableNumber(3);
    CPbzWorkArticleDataCache* pCache = CPbzWorkArticleDataCache::GetObjectW();
    pCache->AddData(&row);

    const CTVector<CPbzWorkArticleData> vctRows = pCache->GetData(&row);
    ASSERT_EQ(1u, vctRows.size());
    const CPbzWorkArticleData& cached = vctRows[0];
    const CPbzWorkArticleData fresh;
    EXPECT_EQ(fresh.GetLfdNr(), cached.GetLfdNr());
    EXPECT_EQ(fresh.GetCurrentNumber(), cached.GetCurrentNumber());
    EXPECT_EQ(fresh.GetState(), cached.GetState());
    EXPECT_EQ(fresh.GetVisible(), cached.GetVisible());
    EXPECT_EQ(fresh.GetFittingSubTypeTextNo(), cached.GetFittingSubTypeTextNo());
    EXPECT_EQ(fresh.GetWorkNumber(), cached.GetWorkNumber());
    EXPECT_EQ(fresh.GetTextNumber(), cached.GetTextNumber());
    // Built from the row with the seven dropped members set back to the defaults of a fresh
    // record. Comparing it as a whole shows that no other member which operator== looks at was
    // lost.
    CPbzWorkArticleData expected = row;
    expected.SetLfdNr(fresh.GetLfdNr());
    expected.SetCurrentNumber(fresh.GetCurrentNumber());
    expected.SetState(fresh.GetState());
    expected.SetVisible(fresh.GetVisible());
    expected.SetFittingSubTypeTextNo(fresh.GetFittingSubTypeTextNo());
    expected.SetWorkNumber(fresh.GetWorkNumber());
    expected.SetTextNumber(fresh.GetTextNumber());
    EXPECT_TRUE(expected == cached);
    EXPECT_EQ(CString(L"R-1"), cached.GetRebateProfile());

    CTarmexDBHandling::GetPbzWorkArticleDataCache();
    // Clearing discards the cache, so it has to be fetched again afterwards; pCache is not used
    // past this point.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_TRUE(CTarmexDBHandling::GetPbzWorkArticleDataCache()->GetData(&row).empty()) << "a new, empty cache";
}

TEST_F(CFittingTest, CacheTellsWhetherItHoldsRowsAndWhichReadsFoundNothing)
{
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();
    CPbzWorkArticleData row = Row(L"A-1", 2, 5);
    pCache->AddData(&row);
    const struct
    {
        CPbzWorkArticleData key;
        bool bHas;
        bool bHasArticle;
    } cases[] = {
        {Row(L"A-1", 2, 5), true, true}, {Row(L"A-1", 2, 0), false, true}, {Row(L"a-1", 2, 5), false, false},
        {Row(L"A-1", 3, 5), false, false},
    };
    // HasData goes by work type, article and system, while HasArticleData leaves the system out:
    // the key with system 0 finds no row of system 5 but does find the article. Both must agree
    // with what the matching getter returns.
    for (const auto& c : cases) {
        EXPECT_EQ(c.bHas, pCache->HasData(&c.key)) << CString(c.key.GetArticle()) << c.key.GetWorkTypeID();
        EXPECT_EQ(c.bHas, !pCache->GetData(&c.key).empty());
        EXPECT_EQ(c.bHasArticle, pCache->HasArticleData(c.key.GetWorkTypeID(), c.key.GetArticle()));
        EXPECT_EQ(c.bHasArticle, !pCache->GetArticleData(c.key.GetWorkTypeID(), c.key.GetArticle()).empty());
    }

    // An empty read is known by its rules, work type, article (exact) and bound system, nothing else.
    pCache->AddEmptyRead(true, 2, L"A-1", 30);
    EXPECT_TRUE(pCache->IsEmptyRead(true, 2, L"A-1", 30));
    EXPECT_FALSE(pCache->IsEmptyRead(false, 2, L"A-1", 30));
    EXPECT_FALSE(pCache->IsEmptyRead(true, 3, L"A-1", 30));
    EXPECT_FALSE(pCache->IsEmptyRead(true, 2, L"a-1", 30));
    EXPECT_FALSE(pCache->IsEmptyRead(true, 2, L"A-1", 0));
    // The recorded misses travel with a copy, and the clearing below drops them.
    const CPbzWorkArticleDataCache copy(*pCache);
    EXPECT_TRUE(copy.IsEmptyRead(true, 2, L"A-1", 30));

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_FALSE(CTarmexDBHandling::GetPbzWorkArticleDataCache()->IsEmptyRead(true, 2, L"A-1", 30));
}

TEST_F(CFittingTest, ForgettingAWorkTypeDropsItsRowsAndMissesAndEveryArticleAnswer)
{
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();
    // Rows of work types 2 and 3 interleaved, so the kept rows must keep their order around the gaps.
    const std::pair<long, const wchar_t*> aRows[] = {{3, L"3-0"}, {2, L"2-0"}, {3, L"3-1"}, {2, L"2-1"}};
    for (const auto& [lWorkType, pszMass] : aRows) {
        CPbzWorkArticleData row = Row(L"A-1", lWorkType, 0);
        row.SetMass3(pszMass);
        pCache->AddData(&row);
    }
    // Misses are recorded under both flags, because forgetting work type 2 has to remove its
    // misses under either one.
    for (const bool bUser : {true, false}) {
        pCache->AddEmptyRead(bUser, 2, L"B-1", 0);
        pCache->AddEmptyRead(bUser, 3, L"B-1", 0);
    }
    // An answer is stored under its kind and article, with no work type, so it cannot be traced to
    // one. ForgetWorkType therefore drops the answers of both kinds.
    pCache->AddArticleAnswer(CPbzWorkArticleDataCache::eFittingTypeTextNo, L"A-1", 31);
    pCache->AddArticleAnswer(CPbzWorkArticleDataCache::eDoorHandleTextNo, L"A-1", 32);

    pCache->ForgetWorkType(2);

    const CPbzWorkArticleData key2 = Row(L"A-1", 2, 0);
    const CPbzWorkArticleData key3 = Row(L"A-1", 3, 0);
    EXPECT_FALSE(pCache->HasData(&key2));
    EXPECT_FALSE(pCache->HasArticleData(2, L"A-1"));
    // The two rows of work type 3 must still be found by both searches, in their old order, once
    // the rows between them are gone.
    EXPECT_EQ((CTVector<CString>{L"3-0", L"3-1"}), Masses(pCache->GetData(&key3)));
    EXPECT_EQ((CTVector<CString>{L"3-0", L"3-1"}), Masses(pCache->GetArticleData(3, L"A-1")));
    for (const bool bUser : {true, false}) {
        EXPECT_FALSE(pCache->IsEmptyRead(bUser, 2, L"B-1", 0));
        EXPECT_TRUE(pCache->IsEmptyRead(bUser, 3, L"B-1", 0));
    }
    long lAnswer = 0;
    EXPECT_FALSE(pCache->FindArticleAnswer(CPbzWorkArticleDataCache::eFittingTypeTextNo, L"A-1", lAnswer));
    EXPECT_FALSE(pCache->FindArticleAnswer(CPbzWorkArticleDataCache::eDoorHandleTextNo, L"A-1", lAnswer));

    // What stays is a working cache: a copy carries it, and a row of the forgotten type can come back.
    CPbzWorkArticleData again = Row(L"A-1", 2, 0);
    // Forgetting does not bar the work type: a row added afterwards is found again, and the copy
    // holds it beside the two rows of work type 3.
    pCache->AddData(&again);
    const CPbzWorkArticleDataCache copy(*pCache);
    EXPECT_EQ(1u, copy.GetData(&key2).size());
    EXPECT_EQ(2u, copy.GetData(&key3).size());
}
