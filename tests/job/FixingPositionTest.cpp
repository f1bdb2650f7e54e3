// Profile fixing positions (by article, by profile type, through split articles) and flat positions.

#include "ClampingFixture.h"

#include "eav/EavException.h"
#include "eav/Serialize.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"
#include "job/TarmexFixingPosition/TarmexFlatPosData.h"
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionData.h"
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionSet.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPositionData.h"
#include "pam/PamCacheManager.h"
#include "rulesdb/TarmexDBHandling.h"

namespace {

using FixingPositionTest = CClampingTest;

// A lookup tries the article's own row first, then the "standard" row of its profile type, and
// answers -1 when neither exists. An article split from another is cut back to that one before its
// rows are tried.
TEST_F(FixingPositionTest, ArticleRowWinsOverStandardRowAndTheLaterRowOfAKeyCounts)
{
    AddProfile(L"322150", 60, {L"322150-1"});
    AddProfile(L"322160", 60);
    AddProfile(L"470010", 1);
    AddProfile(L"Standard", 1);
    // The numbers are help position, master position and profile type, so this row holds help 3
    // and master 1. Type 60 would give 2 and 0, so a wrong precedence shows in both values.
    StoreFixingPosition(L"322150", 3, 1, 0);       // own row before the type's row
    StoreFixingPosition(L"standard", 2, 0, 60, L"Pfosten");
    StoreFixingPosition(L"470010", 5, 5, 0);
    StoreFixingPosition(L"470010", 6, 7, 0);       // later row of the same article wins
    StoreFixingPosition(L"standard", 1, 2, 1);
    StoreFixingPosition(L"standard", 3, -1, 1);    // later row of the same type wins
    // Article names compare with case. Taken for a type row, this one would belong to type 99, and
    // the article "Standard" of type 1 would answer -1 and 3 instead of 8 and 8.
    StoreFixingPosition(L"Standard", 8, 8, 99);    // an article named "Standard", not a type row

    // Fetched only after the rows are stored, because the instance reads its table once and would
    // not see rows added later.
    const CTarmexProfilesFixingPosition* pPositions = CTarmexDBHandling::GetObjectFixingPositions();
    struct SCase
    {
        const wchar_t* pszArticle;
        long lMaster;
        long lHelp;
    };
    const SCase aCases[] = {
        {L"322150", 1, 3},   // own row
        {L"322150-1", 1, 3}, // split article: cut to 322150, its own row
        {L"322160", 0, 2},   // the standard row of type 60
        {L"470010", 7, 6},
        {L"Standard", 8, 8},
        {L"unknown", -1, -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszArticle).ToUtf8());
        EXPECT_EQ(pPositions->GetMasterFixingPosition(c.pszArticle), c.lMaster);
        EXPECT_EQ(pPositions->GetHelpFixingPosition(c.pszArticle), c.lHelp);
    }
    // -1 stored for type 1 reads like no row; the profile type's name answers nothing.
    AddProfile(L"470020", 1);
    // 470020 joined the profile master after the positions were read and still finds its type's
    // row, so the type is looked up at the request. The help position 3 shows that the later row
    // of type 1 was found and that -1 is its stored master position.
    EXPECT_EQ(pPositions->GetMasterFixingPosition(L"470020"), -1);
    EXPECT_EQ(pPositions->GetHelpFixingPosition(L"470020"), 3);
}

TEST_F(FixingPositionTest, AnArticleTheProfileMasterDoesNotKnowIsLookedUpAsTheArticleItWasSplitFrom)
{
    AddProfile(L"322150", 60, {L"322150-1"});
    StoreFixingPosition(L"322150-1", 4, 4, 0); // never counts: the master does not know 322150-1
    StoreFixingPosition(L"standard", 2, 1, 60);
    StoreFixingPosition(L"X-9", 3, 3, 0);      // unknown and no split article: cutting leaves it unchanged
    const CTarmexProfilesFixingPosition* pPositions = CTarmexProfilesFixingPosition::GetObjectW();
    // 322150 has no row of its own here, so the cut article goes on to the standard row of type 60
    // with master 1 and help 2. A 4 would mean that the row stored under 322150-1 had been used.
    EXPECT_EQ(pPositions->GetMasterFixingPosition(L"322150-1"), 1); // by the type of 322150
    EXPECT_EQ(pPositions->GetHelpFixingPosition(L"322150-1"), 2);
    EXPECT_EQ(pPositions->GetMasterFixingPosition(L"X-9"), 3);
}

TEST_F(FixingPositionTest, TheCacheReadsItsTableOnceUntilTheHubReleasesIt)
{
    AddProfile(L"470010", 1);
    StoreFixingPosition(L"standard", 2, 1, 1);
    CTarmexProfilesFixingPosition* pFirst = CTarmexDBHandling::GetObjectFixingPositions();
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions(), pFirst);
    StoreFixingPosition(L"470010", 3, 3, 0);
    // Still the master position 1 of the type's row. The article's own row with 3 is in the table
    // but not in the instance.
    EXPECT_EQ(pFirst->GetMasterFixingPosition(L"470010"), 1); // not read again while it lives

    // The release ends the life of the instance, so pFirst must not be used from here on.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    // The class and the hub each keep a pointer. Both have to be cleared, or a later request could
    // be answered through the one left over.
    EXPECT_EQ(CTarmexProfilesFixingPosition::s_pObject, nullptr);
    EXPECT_EQ(CTarmexDBHandling::s_pFixingPositions, nullptr);
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(L"470010"), 3);
}

TEST_F(FixingPositionTest, AFailedReadKeepsNoInstanceAndTheNextRequestReadsAgain)
{
    // A renamed table makes the query itself fail, which is a different case from an empty table,
    // where lookups simply find no row.
    Execute(L"PBZ", L"ALTER TABLE ProfileTypeFixingPosition RENAME TO Gone");
    EXPECT_THROW(CTarmexDBHandling::GetObjectFixingPositions(), CEavException);
    // An instance left behind by the failed read would pass for a loaded one, and the next request
    // would not read the table again.
    EXPECT_EQ(CTarmexProfilesFixingPosition::s_pObject, nullptr);
    EXPECT_EQ(CTarmexDBHandling::s_pFixingPositions, nullptr);
    Execute(L"PBZ", L"ALTER TABLE Gone RENAME TO ProfileTypeFixingPosition");
    AddProfile(L"470010", 1);
    StoreFixingPosition(L"standard", 2, 1, 1);
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(L"470010"), 2);
}

TEST_F(FixingPositionTest, FlatPositionsByExactArticleWithDefaultsOneAndThree)
{
    CTarmexFlatPos flatPos;
    // The result is true even without a row, so a caller cannot tell from it whether the article
    // has flat positions of its own or the defaults 1 and 3.
    EXPECT_TRUE(CTarmexFixingPosition::GetObjectW().GetFlatPos(L"322150", flatPos)); // empty table
    EXPECT_EQ(flatPos.GetFlat1(), 1);
    EXPECT_EQ(flatPos.GetFlat2(), 3);

    StoreFlatPos(L"322150", 5, 6);
    StoreFlatPos(L"322150", 7, 8); // later row wins
    StoreFlatPos(L"A-1", 2, 0);
    struct SCase
    {
        const wchar_t* pszArticle;
        long lFlat1;
        long lFlat2;
    };
    // A stored 0 is a value and is not replaced by the default: A-1 answers 2 and 0. The
    // lower-case a-1 matches no row and gets 1 and 3, as does the empty article.
    for (const SCase& c : {SCase{L"322150", 7, 8}, SCase{L"A-1", 2, 0}, SCase{L"a-1", 1, 3}, SCase{L"", 1, 3}}) {
        SCOPED_TRACE(CString(c.pszArticle).ToUtf8());
        // A new object for each case, so that no value of the case before can pass for a result.
        CTarmexFlatPos found;
        EXPECT_TRUE(CTarmexFixingPosition::GetObjectW().GetFlatPos(c.pszArticle, found));
        EXPECT_EQ(found.GetFlat1(), c.lFlat1);
        EXPECT_EQ(found.GetFlat2(), c.lFlat2);
    }
}

TEST_F(FixingPositionTest, AFailedFlatPositionReadPassesOnAndKeepsWhatWasRead)
{
    // Flat1 is 2 because the default is 1: only a value other than the default proves below that
    // the row outlived the failed read.
    StoreFlatPos(L"322150", 2, 0);
    Execute(L"PBZ", L"ALTER TABLE TarmexFlatPos RENAME TO Gone");
    EXPECT_THROW(CTarmexFixingPosition::GetObjectW().Reinitialize(), CEavException);
    CTarmexFlatPos flatPos;
    CTarmexFixingPosition::GetObjectW().GetFlatPos(L"322150", flatPos);
    EXPECT_EQ(flatPos.GetFlat1(), 2);
    Execute(L"PBZ", L"ALTER TABLE Gone RENAME TO TarmexFlatPos");
}

TEST_F(FixingPositionTest, RecordsReadTheirColumnsAndCompareAsDeclared)
{
    EXPECT_EQ(CTarmexProfileTypeFixingPositionSet().GetDefaultSql(),
              CString(L"SELECT Article, HelpPosition, MasterPosition, ProfileTypeID, ProfileTypeName "
                      L"FROM ProfileTypeFixingPosition"));
    EXPECT_EQ(CTarmexFlatPosData::GetColumns().GetSelectSql(),
              CString(L"SELECT ArticleNr, Flat1, Flat2 FROM TarmexFlatPos"));

    // Equality covers only the key, article and profile type, so a changed help position leaves
    // the records equal for == and different for IsAllEqual.
    CTarmexProfileTypeFixingPositionData a(L"standard", 60);
    CTarmexProfileTypeFixingPositionData b(a);
    b.SetHelpPosition(2);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsAllEqual(b));
    // The article orders first and the type decides between equal articles: type 1 comes before 60
    // under "standard", while "Standard" comes first in spite of its type 99.
    EXPECT_TRUE(CTarmexProfileTypeFixingPositionData(L"standard", 1) < a);
    EXPECT_TRUE(CTarmexProfileTypeFixingPositionData(L"Standard", 99) < a); // 'S' before 's'

    CTarmexProfilesFixingPositionData c(L"322150");
    c.SetHelpPosition(2.0);
    EXPECT_TRUE(c == CTarmexProfilesFixingPositionData(L"322150"));
    EXPECT_FALSE(c.IsAllEqual(CTarmexProfilesFixingPositionData(L"322150")));
    EXPECT_EQ(CString(c.GetSerialClassName()), CString(L"CTarmexProfilesFixingPositionData"));

    CTarmexFlatPosData d(L"322150");
    // A new record starts at 0, so the 1 and 3 of an article without a row are not a new record's
    // values.
    EXPECT_EQ(d.GetFlat1(), 0);
    EXPECT_TRUE(d < CTarmexFlatPosData(L"322160"));
}

// A backup names each member by its data-member name and re-creates the record by its class name.
template <class TRecord>
void ExpectRoundTrip(TRecord record, std::initializer_list<const char*> lstMembers)
{
    SCOPED_TRACE(record.GetSerialClassName().ToUtf8());
    CEavSerialize writer(true);
    writer.WriteObject("ROW", record);
    const std::string strXml = writer.GetXmlText();
    // Only the start of a tag is matched, so a longer member name beginning with the same letters
    // would also satisfy the check.
    for (const char* pszMember : lstMembers)
        EXPECT_NE(strXml.find(std::string("<") + pszMember), std::string::npos) << pszMember;
    CEavSerialize reader(false);
    reader.LoadXmlText(strXml, L"memory");
    // The name must be the one the record was written under.
    std::unique_ptr<TRecord> pRead = reader.ReadObjectAs<TRecord>("ROW");
    ASSERT_TRUE(pRead);
    // Compared with IsAllEqual because == looks at the key alone and would miss a position lost on
    // the way.
    EXPECT_TRUE(pRead->IsAllEqual(record));
}

TEST_F(FixingPositionTest, RecordsRoundTripThroughABackupUnderTheirMemberNames)
{
    CTarmexProfileTypeFixingPositionData typeRow(L"standard", 60);
    typeRow.SetHelpPosition(2);
    typeRow.SetMasterPosition(1);
    // The umlaut checks that text beyond ASCII survives the XML in both directions.
    typeRow.SetProfileTypeName(L"Pfosten ä");
    ExpectRoundTrip(typeRow, {"m_strArticle", "m_lHelpPosition", "m_lMasterPosition", "m_lProfileTypeID",
                              "m_strProfileTypeName"});
    CTarmexProfilesFixingPositionData articleRow(L"322150");
    articleRow.SetHelpPosition(3.0);
    articleRow.SetMasterPosition(1.0);
    ExpectRoundTrip(articleRow, {"m_strArticle", "m_dHelpPosition", "m_dMasterPosition"});
    CTarmexFlatPosData flatRow(L"322150");
    flatRow.SetFlat1(1);
    flatRow.SetFlat2(3);
    ExpectRoundTrip(flatRow, {"m_strArticleNr", "m_lFlat1", "m_lFlat2"});
}

} // namespace

namespace {

// The bundled demo rules: every profile type of a produced demo bar has a master position, and of the
// two facade profiles only the mullion 322150 has a flat-position row.
TEST(FixingPositionDemoRows, DemoBarsHaveMasterPositionsAndTheMullionItsFlatRow)
{
    CTestRulesDatabase db(true);
    // This test has no fixture to prepare the shared caches, so it empties the profile master
    // itself and fills it with just the bars below.
    CPamCacheManager::GetObjectW()->Reset();
    const std::pair<const wchar_t*, long> aProfiles[] = {{L"470010", 1}, {L"470020", 2},  {L"470030", 3},
                                                         {L"480010", 10}, {L"480020", 11}, {L"322150", 60},
                                                         {L"322160", 64}};
    for (const auto& [pszArticle, lType] : aProfiles) {
        CPamProfile profile(pszArticle);
        profile.SetProfileType(lType);
        CPamCacheManager::GetObjectW()->AddProfile(profile);
    }
    for (const auto& [pszArticle, lType] : aProfiles) {
        SCOPED_TRACE(CString(pszArticle).ToUtf8());
        // Position 0 is a real position; a type without a row would answer -1.
        EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(pszArticle), 0);
    }
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(L"470010"), 3); // own row
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(L"470020"), 2);

    // The flat positions live in a shared object that may still hold rows read earlier, so they
    // are read anew from the demo database.
    CTarmexFixingPosition::GetObjectW().Reinitialize();
    CTarmexFlatPos mullion;
    CTarmexFlatPos transom;
    CTarmexFixingPosition::GetObjectW().GetFlatPos(L"322150", mullion);
    CTarmexFixingPosition::GetObjectW().GetFlatPos(L"322160", transom);
    // The mullion's row holds the defaults exchanged, 3 and 1, so it cannot be mistaken for a
    // missing row.
    EXPECT_EQ(mullion.GetFlat1(), 3);
    EXPECT_EQ(mullion.GetFlat2(), 1);
    EXPECT_EQ(transom.GetFlat1(), 1);
    EXPECT_EQ(transom.GetFlat2(), 3);

    // Later tests share these caches and must not find the demo positions and profiles in them.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CPamCacheManager::GetObjectW()->Reset();
}

} // namespace
