// Reading the rule rows of a work type from the user's or the delivered rules, and the bolt and lock
// data of the shared tools built on it.

#include "FittingTestFixture.h"

#include "dbi/DbiConnection.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "host/HostDataFile.h"
#include "support/ScriptedUserInterface.h"
#include "working/TarmexTools.h"

#include <chrono>

namespace {

using Rows = CTVector<CPbzWorkArticleData>;

// "Article:CurrentNumber" of each row.
std::vector<CString> Numbered(const Rows& vctRows)
{
    // Joining article and number lets one comparison check both the row order and the numbering.
    std::vector<CString> vct;
    for (const CPbzWorkArticleData& row : vctRows)
        vct.push_back(CEavException::FormatText(L"%s:%ld", row.GetArticle(), row.GetCurrentNumber()));
    return vct;
}

void AddWorkType2(const wchar_t* pszDatabase, const CString& strArticle, long lSystem, long lMacro)
{
    // The connection names its database itself, so the row lands there wherever the switch of
    // CPbzDataBase stands.
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(L"INSERT INTO WorkType2 (Article, [System], Macro) VALUES (?, ?, ?)",
                CDbiParams().Add(strArticle).Add(lSystem).Add(lMacro));
}

} // namespace

TEST_F(CFittingTest, AWorkTypeWithoutARuleTableReadsNothing)
{
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    for (const long lWorkType : {27L, 63L, 311L}) {
        // The filter is set anew in each pass because the read clears it even when it has no table
        // to query.
        pFitting->SetFilterExpr(L"Article = ?", CDbiParams().Add(CString(L"X")));
        // The counter runs on across tests, so only the difference counts. A difference of 0 shows
        // that the missing table is known before any statement is sent.
        const long long llBefore = CDbiConnection::GetStatementCount();
        EXPECT_TRUE(pFitting->GetWorkArticleDataFromWorkType(lWorkType, 0).empty());
        EXPECT_EQ(0, CDbiConnection::GetStatementCount() - llBefore) << lWorkType;
        EXPECT_TRUE(pFitting->GetFilterExpr().IsEmpty());
    }
}

TEST_F(CFittingTest, AWorkTypeReadsInArticleOrderNumberedOnEveryRead)
{
    // The rows go in out of article order, and A-1 twice with different systems and macros, so
    // that sorting, ties and the system filter can be told apart.
    AddWorkType2(L"PBZ", L"C-3", 7, 1);
    AddWorkType2(L"PBZ", L"A-1", 5, 2);
    AddWorkType2(L"PBZ", L"B-2", 7, 3);
    AddWorkType2(L"PBZ", L"A-1", 7, 4);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();

    // The numbers are positions in the result, counted from 1. The second pass must give 1 to 4
    // again instead of counting on.
    const std::vector<CString> vctAll = {L"A-1:1", L"A-1:2", L"B-2:3", L"C-3:4"};
    for (int iRead = 0; iRead < 2; ++iRead) {
        const long long llBefore = CDbiConnection::GetStatementCount();
        // System 0 sets no condition on the system: rows of systems 5 and 7 both come back.
        const Rows vctRows = pFitting->GetWorkArticleDataFromWorkType(2, 0);
        EXPECT_EQ(vctAll, Numbered(vctRows));
        ASSERT_EQ(4u, vctRows.size());
        EXPECT_EQ(2, vctRows[0].GetMacro()) << "equal articles in table order";
        EXPECT_EQ(4, vctRows[1].GetMacro());
        EXPECT_EQ(CPbzWorkArticleData::eUnchanged, vctRows[0].GetState());
        EXPECT_EQ(1, CDbiConnection::GetStatementCount() - llBefore) << "one query per read";
    }

    // A system replaces the caller's filter; without one the caller's filter narrows the read.
    pFitting->SetFilterExpr(L"Article = ?", CDbiParams().Add(CString(L"A-1")));
    // Had the filter for A-1 been kept, only A-1:1 would come back. The A-1 row of system 5 drops
    // out and the rest are numbered 1 to 3, so a number is valid only for the read that gave it,
    // not for the whole table.
    EXPECT_EQ((std::vector<CString>{L"A-1:1", L"B-2:2", L"C-3:3"}), Numbered(pFitting->GetWorkArticleDataFromWorkType(2, 7)));
    EXPECT_TRUE(pFitting->GetFilterExpr().IsEmpty());
    // The read with a system cleared the filter without using it, so it has to be set again.
    pFitting->SetFilterExpr(L"Article = ?", CDbiParams().Add(CString(L"A-1")));
    EXPECT_EQ((std::vector<CString>{L"A-1:1", L"A-1:2"}), Numbered(pFitting->GetWorkArticleDataFromWorkType(2, 0)));
}

TEST_F(CFittingTest, WorkType21IgnoresTheSystemAndSplitTypesRouteIt)
{
    Execute(L"PBZ", L"INSERT INTO WorkType21A (Article, Macro, WorkNumber) VALUES ('S-1', 10, 1), ('S-2', 11, 2)");
    Execute(L"PBZ", L"INSERT INTO WorkType21B (Distance, WorkNumber) VALUES ('5', 1), ('6', 2)");
    // The System column of a split work type stands in the A half. With system 7 only L-1 remains,
    // and L-2, read by its article, gets number 1 as the first row of its own result.
    Execute(L"PBZ", L"INSERT INTO WorkType6A (Article, Macro, [System], WorkNumber) VALUES ('L-1', 20, 7, 1), ('L-2', 21, 8, 2)");
    Execute(L"PBZ", L"INSERT INTO WorkType6B (XCylinderOffset, WorkNumber) VALUES (1.5, 1), (2.5, 2)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    // System 7 is passed here too, yet both rows come back, since work type 21 takes no condition
    // on it.
    EXPECT_EQ((std::vector<CString>{L"S-1:1", L"S-2:2"}), Numbered(pFitting->GetWorkArticleDataFromWorkType(21, 7)));
    EXPECT_EQ((std::vector<CString>{L"L-1:1"}), Numbered(pFitting->GetWorkArticleDataFromWorkType(6, 7)));
    EXPECT_EQ((std::vector<CString>{L"L-2:1"}), Numbered(pFitting->GetWorkArticleDataFromArticle(L"L-2", 6)));
}

TEST_F(CFittingTest, ArticleReadsPreferTheUsersRowsAndRestoreTheSelector)
{
    AddWorkType2(L"PBZ", L"D-1", 0, 1);
    AddWorkType2(L"PBZ", L"D-1", 0, 2);
    AddWorkType2(L"PBZ", L"d-1", 0, 3);
    // The apostrophe and the words AND and System belong to the article and must not act as parts
    // of the statement. The read further down has to find exactly this row.
    AddWorkType2(L"PBZ", L"O'Neil AND System", 0, 4);
    AddWorkType2(L"PBZUser2", L"D-1", 0, 9);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    CPbzDataBase* pSelector = CPbzDataBase::GetObjectW();

    // The one row with macro 9 from the user's rules hides both delivered rows of D-1. Merging
    // would give three.
    Rows vctRows = pFitting->GetWorkArticleDataFromArticle(L"D-1", 2);
    ASSERT_EQ(1u, vctRows.size()) << "the user's rows win, never merged";
    EXPECT_EQ(9, vctRows[0].GetMacro());
    // Reads by work type follow this switch, so an article read that looked into the user's rules
    // must put it back.
    EXPECT_EQ(CString(L"PBZ"), pSelector->GetPbzDataBase());

    vctRows = pFitting->GetWorkArticleDataFromVelmoraArticle(L"D-1", 2);
    ASSERT_EQ(2u, vctRows.size()) << "the case-different article is not among them";
    EXPECT_EQ(1, vctRows[0].GetMacro());
    EXPECT_EQ(2, vctRows[1].GetMacro());

    EXPECT_EQ(1u, pFitting->GetWorkArticleDataFromArticle(L"O'Neil AND System", 2).size());

    // An editor on the user's rules stays there, whichever article read ran.
    pSelector->SetPbzUserDataBase();
    // Two rows instead of one show that the delivered rules were read although the switch stands
    // on the user's rules.
    EXPECT_EQ(2u, pFitting->GetWorkArticleDataFromVelmoraArticle(L"D-1", 2).size());
    EXPECT_EQ(CString(L"PBZUser2"), pSelector->GetPbzDataBase());
    EXPECT_EQ(1u, pFitting->GetWorkArticleDataFromUserArticle(L"D-1", 2).size());
    EXPECT_EQ(CString(L"PBZUser2"), pSelector->GetPbzDataBase());
}

TEST_F(CFittingTest, AFailingReadRestoresSelectorAndFilter)
{
    // Only the user's table goes, so the read fails while it works on the user's rules, which is
    // when switch and filter most need restoring.
    Execute(L"PBZUser2", L"DROP TABLE WorkType2");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    try {
        pFitting->GetWorkArticleDataFromUserArticle(L"D-1", 2);
        FAIL() << "the read of a missing table must fail";
    } catch (const CEavException& e) {
        // The work type may be named in the main text or in one of the messages, so all of them
        // are joined before the search.
        CString strAll = e.GetText();
        for (const CString& strMessage : e.GetMessages())
            strAll += strMessage;
        // The comma closes the number: without it, a message about work type 21 would match as
        // well.
        EXPECT_NE(-1, strAll.Find(L"WorkTypeID = 2,")) << strAll.ToUtf8();
    }
    // The switch must be back on the delivered rules even though the read left through an
    // exception.
    EXPECT_EQ(CString(L"PBZ"), CPbzDataBase::GetObjectW()->GetPbzDataBase());
    EXPECT_TRUE(pFitting->GetFilterExpr().IsEmpty());
}

TEST_F(CFittingTest, ALongReadShowsItsProgressAfterASecondSteppedPerLaterRow)
{
    for (long l = 1; l <= 6; ++l)
        AddWorkType2(L"PBZ", CEavException::FormatText(L"P-%ld", l), 0, l);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    CScriptedUserInterfaceScope scope;

    // Each look at the clock is half a second after the last: the start, then one look per row.
    auto now = std::chrono::steady_clock::time_point();
    // The clock moves on before it answers: the start sees 0.5 seconds, row 1 sees 1.0, row 2 sees
    // 1.5 and row 3 sees 2.0. Row 2 is exactly one second in, which is not yet enough. The lambda
    // refers to the local variable now, so it must not outlive the test body; Reset in TearDown
    // replaces it.
    CPbzFitting::SetClock([&] { return now += std::chrono::milliseconds(500); });
    EXPECT_EQ(6u, pFitting->GetWorkArticleDataFromWorkType(2, 0).size());
    const auto& vctProgress = scope.Get().GetProgress();
    ASSERT_FALSE(vctProgress.empty());
    EXPECT_EQ(DbiGetText(31461), vctProgress.front().strCaption);
    EXPECT_EQ(0, vctProgress.front().lLower);
    EXPECT_EQ(1000, vctProgress.back().lUpper);
    // Shown after the third row (1.5 seconds in), stepped for rows 4 to 6.
    EXPECT_EQ(3, vctProgress.back().lPos);
    EXPECT_EQ(1, scope.Get().GetProgressEnds());

    // A read within a second shows nothing.
    CPbzFitting::SetClock([&] { return now; });
    // This clock stands still, so no time passes during the read. The count stays at the 1 left by
    // the first read.
    EXPECT_EQ(6u, pFitting->GetWorkArticleDataFromWorkType(2, 0).size());
    EXPECT_EQ(1, scope.Get().GetProgressEnds());
}

TEST_F(CFittingTest, BoltAndLockDataComeFromTheirRules)
{
    // B-1 has two rows, and the bolt data takes its value from the first, 12.5.
    Execute(L"PBZ", L"INSERT INTO WorkType15 (Article, HandleOffsetYPassiveLeaf) VALUES ('B-1', 12.5), ('B-1', 13.5)");
    Execute(L"PBZ", L"INSERT INTO WorkType6A (Article, WorkNumber) VALUES ('ED-2000', 1)");
    // Every offset has a value of its own, so a column mapped to the wrong attribute is noticed.
    Execute(L"PBZ", L"INSERT INTO WorkType6B (EDoorOpenerOffset, LeverDoorHandleOutsideOffset, LockingPlateOffset, "
                    L"XCylinderOffset, YCylinderOffset, HandleOffsetYPassiveLeaf, BoltOffset, TurningHandleOffset, "
                    L"LockBoltDistance, LockHandleHeight, WorkNumber) VALUES (1, 2, 3, 35.5, 5, 6, 7, 8, 9, 10, 1)");

    const CEavAttrList bolt = CTarmexTools::GetBoltData(L"B-1");
    // The count is that of attributes, not of rule rows.
    EXPECT_EQ(1, bolt.GetCount());
    EXPECT_EQ(12.5, bolt.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0));
    EXPECT_EQ(0, CTarmexTools::GetBoltData(L"B-2").GetCount());

    const CEavAttrList lock = CTarmexTools::GetLockData(L"ED-2000");
    // One attribute for each of the ten offset columns; WorkNumber only joins the halves and is
    // not passed on.
    EXPECT_EQ(10, lock.GetCount());
    // The default 0.0 differs from all stored values, so a missing attribute fails the comparison
    // too.
    EXPECT_EQ(1.0, lock.GetDouble(L"XLockEDoorOpenerOffset", 0.0));
    EXPECT_EQ(2.0, lock.GetDouble(L"XLockLeverDoorHandleOutsideOffset", 0.0));
    EXPECT_EQ(3.0, lock.GetDouble(L"XLockLockingPlateOffset", 0.0));
    EXPECT_EQ(35.5, lock.GetDouble(L"XLockCylinderOffset", 0.0));
    EXPECT_EQ(5.0, lock.GetDouble(L"YLockCylinderOffset", 0.0));
    EXPECT_EQ(10.0, lock.GetDouble(L"LockHandleHeight", 0.0));

    // No rule row names ED-2000K. The data is that of ED-2000 without the final K, with the X
    // offset raised from 35.5 to 37.5 and the Y offset left at 5.
    const CEavAttrList extended = CTarmexTools::GetLockData(L"ED-2000K");
    EXPECT_EQ(37.5, extended.GetDouble(L"XLockCylinderOffset", 0.0)) << "the extended cylinder sits 2.0 further out";
    EXPECT_EQ(5.0, extended.GetDouble(L"YLockCylinderOffset", 0.0));
    // Without its K this article is X, which has no rules. The list stays empty and does not hold
    // the added 2.0 on its own.
    EXPECT_EQ(0, CTarmexTools::GetLockData(L"XK").GetCount());
    EXPECT_EQ(0, CTarmexTools::GetLockData(L"").GetCount());
}

TEST(PbzFittingDemoTest, TheDemoRulesDescribeTheirWorkTypesAndTheDemoLock)
{
    // This test does not use the fixture, so it loads the demo rules and host data itself.
    CTestRulesDatabase database(true);
    CHostDataFile::Load(TestDataDirectory() / "demo" / "HostData.json");
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    EXPECT_EQ(36u, pFitting->GetWorkTypes().size());
    EXPECT_EQ(CString(L"Ausfräsung fuer Schloss"), pFitting->GetWorkTypeName(6));
    EXPECT_EQ((CTVector<std::pair<long, long>>{{30384, 1}, {30357, 4}}), pFitting->GetWorkTypeFilter(6));
    EXPECT_EQ((CTVector<long>{1}), pFitting->GetAllWorkTypesFromFittingType(19));
    EXPECT_EQ((CTVector<long>{6}), pFitting->GetWorkFromFitting(4, 0));
    EXPECT_EQ(35.0, CTarmexTools::GetLockData(L"ED-2000").GetDouble(L"XLockCylinderOffset", 0.0));
    EXPECT_EQ(2u, pFitting->GetWorkArticleDataFromArticle(L"HB-100", 1).size());
    // Without a fixture nothing else cleans up. The checks above are EXPECT checks, which do not
    // end the test, so these calls are reached even after a failed one.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
    EXPECT_TRUE(CPbzWorkFromFitting::GetObjectW()->GetData().empty());
}
