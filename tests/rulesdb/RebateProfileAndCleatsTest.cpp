/*
 * Tests two lookups in the rules: rebate profiles in "PBZ", found by article and opening
 * direction, and cleats in "GeneralWorking", found by article. Each test stores its rows by SQL
 * first and then takes the lookup object, from the hub or from its own GetObjectW. Keys are
 * matched exactly. Rebate measures are stored as text and answered as numbers, with 0 where there
 * is no row or no number, while cleats come back as a list of texts.
 */
#include "RulesDbFixture.h"

#include "eav/EavException.h"
#include "eav/Convert.h"
#include "pam/PamArticleAdmin.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"

namespace {

class RebateProfileAndCleatsTest : public CRulesDbTest
{
protected:
    static void StoreRebate(const wchar_t* pszArticle, const wchar_t* pszDirection, const wchar_t* pszWeltOuter,
                            long lWorking)
    {
        // Each fixed measure has a different value, so a getter that reads a neighbouring column
        // is noticed. The 'x' serves the case of a text that is no number.
        Execute(L"PBZ",
                L"INSERT INTO RebateProfileData (Article, OpeningDirection, WeltOuter, BackWidthVisible, "
                L"FrontWidthVisible, LengthOffset, PBZDepth, PBZWorkDistance, Working) "
                L"VALUES (?, ?, ?, '1.5', '2', '-3', '12.25', 'x', ?)",
                CDbiParams{pszArticle, pszDirection, pszWeltOuter, lWorking});
    }
    static void StoreCleat(const wchar_t* pszArticle, const wchar_t* pszParameter, const wchar_t* pszValue)
    {
        Execute(L"GeneralWorking", L"INSERT INTO CleatsData (Article, [Parameter], [Value]) VALUES (?, ?, ?)",
                CDbiParams{pszArticle, pszParameter, pszValue});
    }
};

TEST_F(RebateProfileAndCleatsTest, RebateRowIsMatchedExactlyAndTheFirstRowAnswers)
{
    StoreRebate(L"R-1", L"1", L"6.5", 0);
    StoreRebate(L"R-1", L"1", L"99", 0); // a second row of the same pair never answers
    StoreRebate(L"R-1", L"-1", L"7", 0);
    StoreRebate(L"R-1", L"02", L"8", 0);
    // An article with a quote and SQL words in it has to be matched as plain text and find just
    // its own row, with 9.
    StoreRebate(L"it's AND 1=1", L"1", L"9", 0);
    CTarmexRebateProfileData* pRebate = CTarmexDBHandling::GetObjectRebateProfileData();
    struct SCase
    {
        const wchar_t* pszArticle;
        long lDirection;
        double dWeltOuter;
    };
    // Upper and lower case and a trailing blank count, so "r-1" and "R-1 " find nothing and give
    // 0.0, just like an unknown article.
    const SCase aCases[] = {
        {L"R-1", 1, 6.5},          {L"R-1", -1, 7.0}, {L"R-1", 2, 0.0}, // "02" is not 2
        {L"r-1", 1, 0.0},          {L"R-1 ", 1, 0.0}, {L"R-2", 1, 0.0},
        {L"it's AND 1=1", 1, 9.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszArticle).ToUtf8() << " / " << c.lDirection);
        EXPECT_EQ(pRebate->GetWeltOuter(c.pszArticle, c.lDirection), c.dWeltOuter);
    }
    EXPECT_EQ(pRebate->GetData(L"R-1", 1).GetWeltOuter(), CString(L"6.5"));
    EXPECT_TRUE(pRebate->GetData(L"R-1", 3).IsAllEqual(CRebateProfileData()));
}

TEST_F(RebateProfileAndCleatsTest, EveryRebateMeasureIsItsColumnAsNumber)
{
    StoreRebate(L"R-1", L"1", L"6.5", 0);
    CTarmexRebateProfileData* pRebate = CTarmexRebateProfileData::GetObjectW();
    EXPECT_EQ(pRebate->GetBackWidthVisible(L"R-1", 1), 1.5);
    EXPECT_EQ(pRebate->GetFrontWidthVisible(L"R-1", 1), 2.0);
    EXPECT_EQ(pRebate->GetLengthOffset(L"R-1", 1), -3.0);
    EXPECT_EQ(pRebate->GetPBZDepth(L"R-1", 1), 12.25);
    EXPECT_EQ(pRebate->GetWeltOuter(L"R-1", 1), 6.5);
    EXPECT_EQ(pRebate->GetPBZWorkDistance(L"R-1", 1), 0.0); // "x" is no number
}

TEST_F(RebateProfileAndCleatsTest, HasWorkingDependsOnTheWorkingCodeAndTheUseCase)
{
    CPamUseCaseData doubleVent(61, L"Stulpflügel", true);
    doubleVent.SetFamilies({L"DoubleVent"});
    CPamArticleAdmin::GetObjectW()->SetUseCases({doubleVent, CPamUseCaseData(2, L"Flügel", true),
                                                 CPamUseCaseData(58, L"Sonderfall", true)});
    // Gives article "R" four rows told apart by their direction, so a case reaches the row with a
    // given code by asking for that direction.
    for (long lWorking : {-1L, 0L, 1L, 2L})
        StoreRebate(L"R", CString(ToString(lWorking)), L"", lWorking);

    struct SCase
    {
        long lWorking; // the row's code, also its opening direction
        long lUseCase;
        bool bExpected;
    };
    // Code 2 is true for each of the three use cases, and codes 0 and -1 are false wherever they
    // are tried. Code 1 depends on the use case: true for 58 and for 61, which has the DoubleVent
    // family, but false for 2.
    const SCase aCases[] = {
        {1, 58, true},  {1, 61, true},  {1, 2, false},  {2, 2, true},   {2, 58, true},
        {2, 61, true},  {0, 58, false}, {0, 2, false},  {-1, 58, false}, {-1, 61, false},
        {-1, 2, false}, {7, 58, false}, // no row
    };
    CTarmexRebateProfileData* pRebate = CTarmexRebateProfileData::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "working " << c.lWorking << ", use case " << c.lUseCase);
        EXPECT_EQ(pRebate->HasWorking(L"R", c.lWorking, static_cast<PamUseCase::EUseCase>(c.lUseCase)), c.bExpected);
    }
}

TEST_F(RebateProfileAndCleatsTest, CleatsGiveTheArticlesParametersAsTextInTableOrder)
{
    // The row of the other article lies between the wanted ones and must be left out without
    // disturbing their order. That order is not alphabetical, so a sorted list would fail.
    StoreCleat(L"841908", L"HoleDistance", L"20");
    StoreCleat(L"other", L"HoleDistance", L"99");
    StoreCleat(L"841908", L"OfProfile", L"");
    StoreCleat(L"841908", L"CleatWidth", L"38.50");
    CTarmexCleatsData* pCleats = CTarmexDBHandling::GetObjectCleatsData();

    const CEavAttrList list = pCleats->GetData(L"841908");
    ASSERT_EQ(list.GetCount(), 3);
    const wchar_t* const apszNames[] = {L"HoleDistance", L"OfProfile", L"CleatWidth"};
    const wchar_t* const apszValues[] = {L"20", L"", L"38.50"};
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetNameAt(i), CString(apszNames[i]));
        EXPECT_EQ(list.GetTypeAt(i), CEavAttrList::eAttrString);
        // The default L"missing" tells a stored empty value from a name that is not there. "38.50"
        // keeps its last zero because the value is never turned into a number.
        EXPECT_EQ(list.GetString(apszNames[i], L"missing"), CString(apszValues[i]));
    }
    EXPECT_TRUE(pCleats->GetData(L"841908 ").IsEmpty());
    EXPECT_TRUE(pCleats->GetData(L"OTHER").IsEmpty());
}

TEST_F(RebateProfileAndCleatsTest, AFailedReadKeepsNoCacheAndTheNextRequestTriesAgain)
{
    Execute(L"GeneralWorking", L"ALTER TABLE CleatsData RENAME TO Away");
    EXPECT_THROW(CTarmexDBHandling::GetObjectCleatsData(), CEavException);
    // A pointer left set after the failure would be handed out on the next request, and the row
    // stored below would not be read.
    EXPECT_EQ(CTarmexDBHandling::s_pCleatsData, nullptr);
    Execute(L"GeneralWorking", L"ALTER TABLE Away RENAME TO CleatsData");
    StoreCleat(L"A", L"P", L"V");
    EXPECT_EQ(CTarmexDBHandling::GetObjectCleatsData()->GetData(L"A").GetString(L"P"), CString(L"V"));
}

} // namespace
