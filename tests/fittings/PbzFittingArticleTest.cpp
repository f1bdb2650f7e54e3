// Questions about a fitting article answered from the door-fitting rule rows: its fitting type and
// door-handle type, its installation types, and the fitting type of a model.

#include "FittingTestFixture.h"

#include "catalogue/TarmexWindowsFittings.h"
#include "dbi/DbiConnection.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "pbz/PbzAluFittings.h"
#include "pbz/PbzDBHandling.h"

namespace {

// Checks the article queries of CPbzFitting against rule rows that the tests insert themselves.
// SetUp lists the work types 2, 3 and 7 after the base reset, and a test then adds its rows
// through AddType or Execute before it asks the shared fitting object. The queries read the tables
// on demand, so rows may also be added between two questions. Because the fitting object and the
// fittings data outlive a test, both ends of a test clear them.
class CFittingArticleTest : public CFittingTest
{
protected:
    void SetUp() override
    {
        CFittingTest::SetUp();
        // Captions in this order: work type 2 ("Abschluss..."), 3 ("Ausfräsung..."), 7 ("Befestigung...").
        Execute(L"PBZ", L"INSERT INTO DoorFittingsWorkTypes (TextNumber, WorkTypeID) VALUES "
                        L"(32807, 7), (32802, 2), (32803, 3)");
    }
    void TearDown() override
    {
        // The base Reset does not touch the fittings data, so entries set by a test such as
        // InstallationTypesOfAnArticle would otherwise remain for the next one.
        CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({});
        CFittingTest::TearDown();
    }

    static void AddType(const wchar_t* pszDatabase, long lWorkType, const CString& strArticle, long lType)
    {
        // A table name cannot be a bound parameter, so the work type goes into the text (2 gives
        // WorkType2) while article and type are bound.
        Execute(pszDatabase, CEavException::FormatText(L"INSERT INTO WorkType%ld (Article, Type) VALUES (?, ?)", lWorkType),
                CDbiParams().Add(strArticle).Add(lType));
    }
};

} // namespace

TEST_F(CFittingArticleTest, AnArticleWithoutRowsIsNotFound)
{
    // A row of another article makes the -1 below a result of the comparison, not of an empty
    // table.
    AddType(L"PBZ", 2, L"OTHER", 31000);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    EXPECT_EQ(-1, pFitting->GetFittingTypeTextNo(L"NONE"));
    EXPECT_EQ(-1, pFitting->GetDoorHandleTextNo(L"NONE"));
    EXPECT_TRUE(pFitting->GetInstallTypesForArticle(L"NONE").empty());
    EXPECT_EQ(-1, pFitting->GetFittingTypeTextNo(L"other")) << "articles match exactly";
    // The queries share the filter with the row reads, so one left behind would narrow a later
    // read.
    EXPECT_TRUE(pFitting->GetFilterExpr().IsEmpty());
}

TEST_F(CFittingArticleTest, TheFirstPositiveFittingTypeInCaptionOrderWins)
{
    // Rows of work type 2 come first, then 3, then 7.
    AddType(L"PBZ", 2, L"ZERO-FIRST", 0);
    // The 0 of work type 2 does not end the search: it goes on to work type 7 and finds 31007.
    AddType(L"PBZ", 7, L"ZERO-FIRST", 31007);
    AddType(L"PBZ", 3, L"ZERO-ONLY", 0);
    AddType(L"PBZ", 3, L"FIRST-POSITIVE", 31003);
    AddType(L"PBZ", 7, L"FIRST-POSITIVE", 31007);
    AddType(L"PBZ", 2, L"NEGATIVE-LAST", -3);
    // The user's rows of a work type replace the delivered ones.
    AddType(L"PBZ", 2, L"USER", 31002);
    // This 0 hides the delivered 31002 of work type 2, and work type 3 adds another 0, so the
    // answer is 0. Merged rows would give 31002.
    AddType(L"PBZUser2", 2, L"USER", 0);
    AddType(L"PBZ", 3, L"USER", 0);

    // Values that are not positive still come back when nothing positive follows: 0 or -3 here, as
    // against -1 for an article without rows.
    const struct
    {
        const wchar_t* pszArticle;
        long lExpected;
    } cases[] = {{L"ZERO-FIRST", 31007}, {L"ZERO-ONLY", 0},      {L"FIRST-POSITIVE", 31003},
                 {L"NEGATIVE-LAST", -3}, {L"USER", 0}};
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    for (const auto& c : cases)
        EXPECT_EQ(c.lExpected, pFitting->GetFittingTypeTextNo(c.pszArticle)) << CString(c.pszArticle);

    // Nothing is kept: a row added later answers at once.
    AddType(L"PBZ", 7, L"ZERO-ONLY", 31070);
    // The same object answered 0 for this article in the loop above, so a remembered answer would
    // show up here.
    EXPECT_EQ(31070, pFitting->GetFittingTypeTextNo(L"ZERO-ONLY"));
}

TEST_F(CFittingArticleTest, DoorHandleTypesComeFromWorkTypes10And11Only)
{
    // Work type 11: its A row holds the type; work type 10 has the fixed type 30440; 12 is never read.
    Execute(L"PBZ", L"INSERT INTO WorkType11A (Article, Type, WorkNumber) VALUES ('H-11', 31100, 1), ('H-11', 31101, 2)");
    // The A and B halves of a split work type pair up by WorkNumber, so each A row gets its B row
    // here.
    Execute(L"PBZ", L"INSERT INTO WorkType11B (WorkNumber) VALUES (1), (2)");
    Execute(L"PBZ", L"INSERT INTO WorkType10A (Article, WorkNumber) VALUES ('H-10', 1)");
    Execute(L"PBZ", L"INSERT INTO WorkType10B (WorkNumber) VALUES (1)");
    Execute(L"PBZ", L"INSERT INTO WorkType12 (Article) VALUES ('H-12')");
    Execute(L"PBZ", L"INSERT INTO WorkType12 (Article) VALUES ('H-11')");

    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    EXPECT_EQ(31100, pFitting->GetDoorHandleTextNo(L"H-11")) << "the first row of work type 11";
    EXPECT_EQ(30440, pFitting->GetDoorHandleTextNo(L"H-10"));
    EXPECT_EQ(-1, pFitting->GetDoorHandleTextNo(L"H-12"));
    // SetUp lists only 2, 3 and 7 in DoorFittingsWorkTypes, which keeps the rows of H-11 out of
    // this query.
    EXPECT_EQ(-1, pFitting->GetFittingTypeTextNo(L"H-11")) << "work type 11 is no door-fitting work type here";
}

TEST_F(CFittingArticleTest, InstallationTypesOfAnArticle)
{
    // Fitting type 19 has work types 8 (InstallationType), 6 (Position only) and 12.
    CPbzWorkFromFitting::GetObjectW()->SetData({{19, 0, 8}, {19, 0, 6}, {19, 1, 12}, {19, 2, 8}, {4, 0, 2}});
    // All three articles have fitting type 19, so the different answers below come from the rule
    // rows and the window catalogue alone.
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData(
        {{L"HB-100", {19, 30632}}, {L"EG-85", {19, 0}}, {L"NO-RULES", {19, 0}}});
    for (const wchar_t* pszArticle : {L"HB-100", L"EG-85"}) {
        Execute(L"PBZ", L"INSERT INTO WorkType8 (Article, InstallationType) VALUES (?, 30352), (?, 0)",
                CDbiParams().Add(CString(pszArticle)).Add(CString(pszArticle)));
        Execute(L"PBZ", L"INSERT INTO WorkType6A (Article, Position, WorkNumber) VALUES (?, 30351, 1), (?, 0, 2)",
                CDbiParams().Add(CString(pszArticle)).Add(CString(pszArticle)));
        Execute(L"PBZ", L"INSERT INTO WorkType12 (Article, InstallationType) VALUES (?, 30352)",
                CDbiParams().Add(CString(pszArticle)));
    }
    Execute(L"PBZ", L"INSERT INTO WorkType6B (WorkNumber) VALUES (1), (2)");
    // EG-85 is a window fitting of the catalogue.
    Execute(L"WindowsFittings", L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"WindowsFittings", L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1)");

    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    // Each text number appears once although 30352 stands in WorkType8 and WorkType12, and the
    // rows with 0 add no entry. 30352 precedes 30351, as work type 8 precedes 6 in the data set
    // above.
    const CTVector<std::pair<long, CString>> vctExpected = {{30352, DbiGetText(30352)}, {30351, DbiGetText(30351)}};
    EXPECT_EQ(vctExpected, pFitting->GetInstallTypesForArticle(L"HB-100"));
    // EG-85 has the same rule rows as HB-100, so only its catalogue entry can empty the list.
    EXPECT_TRUE(pFitting->GetInstallTypesForArticle(L"EG-85").empty()) << "a window fitting";
    EXPECT_TRUE(pFitting->GetInstallTypesForArticle(L"NO-RULES").empty());
    EXPECT_TRUE(pFitting->GetInstallTypesForArticle(L"UNKNOWN").empty()) << "fitting type 0 has no work types";
}

TEST_F(CFittingArticleTest, TheFittingTypeOfAModel)
{
    Execute(L"PBZ", L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES "
                    L"(4, 'A', 31200), (5, 'B', 31200), (6, 'C', 0), (7, 'D', 31201)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    // 31200 stands in two rows and the first, fitting type 4, is expected. 0 is looked up like any
    // other number and finds 6, while a miss gives 0, not -1.
    const std::pair<long, long> cases[] = {{31200, 4}, {31201, 7}, {0, 6}, {31999, 0}, {-1, 0}};
    for (const auto& [lTextNo, lExpected] : cases)
        EXPECT_EQ(lExpected, pFitting->GetFittingTypeIDFromModelTypeTextNo(lTextNo)) << lTextNo;
}
