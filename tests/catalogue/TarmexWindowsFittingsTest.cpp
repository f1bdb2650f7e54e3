// The window-fittings model: the fitting type of an article, and its life under the access hub.

#include "CatalogueTestFixture.h"

#include "catalogue/TarmexWindowsFittings.h"
#include "rulesdb/TarmexDBHandling.h"

namespace {

class CWindowsFittingsTest : public CCatalogueTest
{
protected:
    // The hub lets go of its model first, then the model's own instance is deleted. After a
    // successful clean-up the second call finds nothing left, which DeleteObject accepts.
    void TearDown() override
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexWindowsFittings::DeleteObject();
        CCatalogueTest::TearDown();
    }
};

} // namespace

TEST_F(CWindowsFittingsTest, TheFittingTypeOfAnArticleGoesThroughItsModel)
{
    // EG-85 stands twice, and its first row with model 10 decides. Article names are compared with
    // letter case, so eg-86 is found and EG-86 is not.
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10), ('EG-85', 11), "
            L"('NO-TYPE', 12), ('ZERO-TYPE', 13), ('NO-MODEL', 0), ('NEG-MODEL', -4), ('eg-86', 11)");
    // Models 0 and -4 do have types here, yet their articles are expected to give -1: a model
    // number below 1 is not followed. Type 0 of model 13 counts as no type either.
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1), (11, 2), (13, 0), "
            L"(0, 5), (-4, 6)");
    const CTarmexWindowsFittings* pModel = CTarmexDBHandling::GetObjectWindowsFittings();
    const struct
    {
        const wchar_t* pszArticle;
        long lExpected;
    } cases[] = {{L"EG-85", 1},   {L"eg-86", 2},     {L"EG-86", -1},    {L"NO-TYPE", -1},
                 {L"ZERO-TYPE", -1}, {L"NO-MODEL", -1}, {L"NEG-MODEL", -1}, {L"", -1}};
    // Counting starts after the model has been fetched, so only statements run by the lookups
    // themselves are measured.
    const long long llBefore = StatementCount();
    for (const auto& c : cases)
        EXPECT_EQ(c.lExpected, pModel->GetFittingType(c.pszArticle)) << CString(c.pszArticle);
    EXPECT_LE(StatementCount() - llBefore, 2) << "each table read once";
    const long long llAfter = StatementCount();
    EXPECT_EQ(1, pModel->GetFittingType(L"EG-85"));
    EXPECT_EQ(llAfter, StatementCount()) << "answered from memory";
}

TEST_F(CWindowsFittingsTest, TheHubKeepsTheModelUntilItsCleanUp)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1)");
    CTarmexWindowsFittings* pFirst = CTarmexDBHandling::GetObjectWindowsFittings();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFirst, CTarmexDBHandling::GetObjectWindowsFittings());
    EXPECT_EQ(pFirst, CTarmexDBHandling::s_pWindowsFittings);
    EXPECT_EQ(1, pFirst->GetFittingType(L"EG-85"));

    // The clean-up releases the model and its caches: the next model reads the tables afresh.
    Execute(L"UPDATE FittingTypeModels SET FittingTypeID = 3");
    // pFirst points to a released object from here on and must not be used again; the model has to
    // be fetched anew from the hub.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(nullptr, CTarmexDBHandling::s_pWindowsFittings);
    EXPECT_EQ(nullptr, CTarmexWindowsFittings::s_pObject);
    EXPECT_EQ(3, CTarmexDBHandling::GetObjectWindowsFittings()->GetFittingType(L"EG-85"));

    // A second release finds nothing to do.
    CTarmexWindowsFittings::DeleteObject();
    CTarmexWindowsFittings::DeleteObject();
    EXPECT_EQ(nullptr, CTarmexWindowsFittings::s_pObject);
}
