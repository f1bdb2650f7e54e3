// The lookups of the caches of models, fitting-type models, model measures, fittings, workings and
// model workings: first row in table order, every row in table order, exact keys, and the wildcards of
// the five-key model-working search.

#include "CatalogueTestFixture.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzWorkings.h"
#include "dbi/DbiConnection.h"
#include "eav/EavException.h"

namespace {

using CatalogueCachesITest = CCatalogueTest;

// Model and sub use case are separate keys of the same rows; each lookup goes through the table in
// order and stops at the first match.
TEST_F(CatalogueCachesITest, FittingModelsAnswerByModelAndBySubUseCaseFirstRowFirst)
{
    // Model 5 stands under two sub use cases, so it is found by either of them, while a lookup by
    // model gives only the earlier row.
    Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES "
            L"('first', 5, 31000), ('second', 7, 31000), ('again', 5, 32000)");
    const CPbzFittingModels* pModels = CPbzFittingModels::GetObjectW();
    EXPECT_EQ(pModels->GetModelID(31000), 5);
    EXPECT_EQ(pModels->GetModelID(5), 0) << "compares SubUseCaseID, not ModelID";
    EXPECT_EQ(pModels->GetModelID(32000), 5);
    EXPECT_EQ(pModels->GetData(5).GetDescription(), CString(L"first"));
    EXPECT_EQ(pModels->GetData(7).GetDescription(), CString(L"second"));
    EXPECT_TRUE(pModels->GetData(9).IsAllEqual(CPbzFittingModelsData()));
    ASSERT_EQ(pModels->GetData().size(), 3u);
    // The full list keeps the repeated model, which the lookup by model never reaches.
    EXPECT_EQ(pModels->GetData()[2].GetDescription(), CString(L"again"));
}

// A caption is first turned into a type ID through the window fitting types, and the rows are then
// selected by that ID.
TEST_F(CatalogueCachesITest, FittingTypeModelsAnswerByTypeByCaptionAndByModel)
{
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101), (2, 'K', 102)");
    // Model 20 stands under types 2 and 1, and type 1 has rows that do not follow each other. The
    // row of type 0 shows what an unknown caption leads to.
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES "
            L"(10, 1), (20, 2), (30, 0), (20, 1), (11, 1)");
    const CPbzFittingsTypeModels* pTypeModels = CPbzFittingsTypeModels::GetObjectW();

    EXPECT_EQ(pTypeModels->GetFittingTypeID(20), 2) << "a model under two types gives the earlier row's";
    EXPECT_EQ(pTypeModels->GetFittingTypeID(10), 1);
    EXPECT_EQ(pTypeModels->GetFittingTypeID(99), 0);

    // Reduces the rows to their model IDs, so that one comparison checks both the selection and
    // its order.
    auto models = [](const CTVector<CPbzFittingsTypeModelsData>& vctRows) {
        CTVector<long> vct;
        for (const CPbzFittingsTypeModelsData& row : vctRows)
            vct.Add(row.GetFittingModelID());
        return vct;
    };
    // The first, fourth and fifth row belong to type 1. The order 10, 20, 11 is that of the table;
    // sorting would give 10, 11, 20.
    EXPECT_EQ(models(pTypeModels->GetData(1L)), (CTVector<long>{10, 20, 11}));
    EXPECT_EQ(models(pTypeModels->GetData(CString(L"Dreh-Kipp"))), (CTVector<long>{10, 20, 11}));
    EXPECT_EQ(models(pTypeModels->GetData(CString(L"Kipp"))), (CTVector<long>{20}));
    // No type has this caption in lower case, so the search for the type yields ID 0, and the rows
    // of type 0 are returned: model 30. A caller cannot tell an unknown caption by an empty
    // answer.
    EXPECT_EQ(models(pTypeModels->GetData(CString(L"dreh-kipp"))), (CTVector<long>{30}))
        << "a caption no type has gives the models of type 0";
    EXPECT_EQ(models(pTypeModels->GetData(CString(L"DK"))), (CTVector<long>{30})) << "the Name is no caption";
    // An unknown ID is used as it stands and, unlike an unknown caption, gives an empty list.
    EXPECT_TRUE(pTypeModels->GetData(7L).empty());
    EXPECT_EQ(pTypeModels->GetData().size(), 5u);
}

TEST_F(CatalogueCachesITest, FittingsMatchArticlesExactlyAndListRepeats)
{
    // The article EG-85 stands in three rows, two of them with model 10. The lookups by article
    // must take the first row, and the list of a model must show the article twice.
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES "
            L"('EG-85', 10), ('EG-86', 20), ('EG-85', 30), ('EG-87', 10), ('EG-85', 10)");
    const CPbzFittings* pFittings = CPbzFittings::GetObjectW();
    EXPECT_EQ(pFittings->GetModelID(L"EG-85"), 10);
    EXPECT_EQ(pFittings->GetData(L"EG-85").GetFittingModelID(), 10);
    // Wrong case, a trailing blank, an empty text and a mere beginning of an article: each must
    // miss and give 0 and a default row.
    for (const wchar_t* pszOther : {L"eg-85", L"EG-85 ", L"", L"EG-8"}) {
        SCOPED_TRACE(CString(pszOther).ToUtf8());
        EXPECT_EQ(pFittings->GetModelID(pszOther), 0);
        EXPECT_TRUE(pFittings->GetData(CString(pszOther)).IsAllEqual(CPbzFittingsData()));
    }
    // The first, fourth and fifth row have model 10. Callers that need each article once must
    // remove repeats themselves.
    EXPECT_EQ(pFittings->GetArticles(10), (CTVector<CString>{L"EG-85", L"EG-87", L"EG-85"}));
    EXPECT_EQ(pFittings->GetArticles(30), (CTVector<CString>{L"EG-85"}));
    // 0 is also the answer for an unknown article; passing it on as a model finds nothing here,
    // because no row has it.
    EXPECT_TRUE(pFittings->GetArticles(0).empty());
}

TEST_F(CatalogueCachesITest, WorkingsHoldEveryRowUnderItsIdInTableOrder)
{
    // An ID may stand for several workings. The two rows of ID 3 are separated by another ID and
    // must still come out together, in table order.
    Execute(L"INSERT INTO Workings (ID, Macro, Mass1) VALUES (3, 500, 'first'), (1, 501, 'second'), "
            L"(3, 502, 'third')");
    CPbzWorkings* pWorkings = CPbzWorkings::GetObjectW();
    const CTVector<CPbzWorkingsData> vctThree = pWorkings->GetData(3);
    ASSERT_EQ(vctThree.size(), 2u);
    EXPECT_EQ(vctThree[0].GetMass1(), CString(L"first"));
    EXPECT_EQ(vctThree[1].GetMass1(), CString(L"third"));
    ASSERT_EQ(pWorkings->GetData(1).size(), 1u);
    EXPECT_EQ(pWorkings->GetData(1)[0].GetMacro(), 501);
    EXPECT_TRUE(pWorkings->GetData(2).empty());
    EXPECT_TRUE(pWorkings->GetData(2).empty()) << "the entry an absent ID added stays empty";
}

// ModelWorkings rows (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID).
TEST_F(CatalogueCachesITest, FiveKeysMatchSystemExactlyAndTakeTheRowsWildcards)
{
    // The first four columns of numbers are model, system, profile type and working; the working
    // is unique in each row, so it serves as the row's number in the results below.
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 3, 3, 1, 85, 0), "   // row 1: profile type 3, any use case
            L"(10, 3, -1, 2, 85, 0), "  // row 2: any profile type, any use case
            L"(10, 3, 4, 3, 85, 5), "   // row 3: profile type 4, use case 5
            L"(10, 4, -1, 4, 85, 0), "  // row 4: another system
            L"(10, 3, -1, 5, 86, 0), "  // row 5: another working type
            L"(11, 3, -1, 6, 85, 0), "  // row 6: another model
            L"(10, 3, -1, 7, 85, 5)");  // row 7: any profile type, use case 5
    const CPbzModelWorkings* pModelWorkings = CPbzModelWorkings::GetObjectW();
    // Model 10 and working type 85 are fixed here, so rows 5 and 6 can never appear. The lookup
    // takes the profile type before the system, unlike the column order of the insert.
    auto workings = [&](long lProfileType, long lSystem, long lUseCase) {
        CTVector<long> vct;
        for (const CPbzModelWorkingsData& row : pModelWorkings->GetData(10, 85, lProfileType, lSystem, lUseCase))
            vct.Add(row.GetWorkingID());
        return vct;
    };
    // A wildcard counts only where it stands in the row: profile type -1 and use case 0 in a row
    // accept whatever is asked. The same values in the question are ordinary ones, and the system
    // has no wildcard at all.
    struct SCase
    {
        long lProfileType, lSystem, lUseCase;
        CTVector<long> vctExpected;
    };
    // Profile type 3, system 3, use case 5 gives rows 1, 2 and 7: row 1 fits the type, rows 2 and
    // 7 take any type, and row 3 wants type 4. Asking for type -1 with use case 0 gives row 2
    // only, since row 1 wants type 3 and row 7 wants use case 5. System 0 finds nothing.
    const SCase aCases[] = {
        {3, 3, 0, {1, 2}},     {3, 3, 5, {1, 2, 7}},   {4, 3, 5, {2, 3, 7}}, {4, 3, 6, {2}},
        {-1, 3, 0, {2}},       {-1, 3, 5, {2, 7}},     {7, 3, 1, {2}},       {3, 4, 0, {4}},
        {3, 5, 0, {}},         {3, 0, 0, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "profile type " << c.lProfileType << ", system " << c.lSystem
                                        << ", use case " << c.lUseCase);
        EXPECT_EQ(workings(c.lProfileType, c.lSystem, c.lUseCase), c.vctExpected);
    }

    // With two keys the system, profile type and use case are not looked at, so row 4 of the other
    // system joins in; only rows 5 and 6 drop out.
    CTVector<long> vctTwoKeys;
    for (const CPbzModelWorkingsData& row : pModelWorkings->GetData(10, 85))
        vctTwoKeys.Add(row.GetWorkingID());
    EXPECT_EQ(vctTwoKeys, (CTVector<long>{1, 2, 3, 4, 7}));
    EXPECT_TRUE(pModelWorkings->GetData(12, 85).empty());
    EXPECT_TRUE(pModelWorkings->GetData(10, 87, -1, 3, 0).empty());
}

// Each model measure is joined with its measure and its description when it is loaded. A part that
// cannot be found becomes a default and the row itself is kept.
TEST_F(CatalogueCachesITest, ModelMeasuresCompleteEachRowWithItsMeasureAndDescription)
{
    Execute(L"INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) VALUES "
            L"(1, 'Dorn', 11, 'D', 12)");
    Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES ('Zylindermaß', 30346)");
    // The four rows cover a full match, a measure without a row, a description number without a
    // row, and negative numbers. Three belong to model 10 and one to model 20.
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, DescriptionTextOhneNumber, MeasureID, ModelID, [Value]) "
            L"VALUES (30346, 'own', 1, 10, 35.5), (0, '', 9, 10, 1.0), (777, '', 1, 20, 2.0), (-1, '', -3, 10, 4.0)");
    CPbzModelMeasures* pModelMeasures = CPbzModelMeasures::GetObjectW();
    const CTVector<CPbzModelMeasure> vctTen = pModelMeasures->GetData(10);
    ASSERT_EQ(vctTen.size(), 3u);
    EXPECT_EQ(vctTen[0].GetMeasure().GetValue(), 35.5);
    EXPECT_EQ(vctTen[0].GetMeasure().GetDescriptionTextOhneNumber(), CString(L"own"));
    // The 12 comes from the row of measure 1, so the join goes by measure ID.
    EXPECT_EQ(vctTen[0].GetMeasureIDData().GetVariableTextNumber(), 12);
    EXPECT_EQ(vctTen[0].GetDescription().GetText(), CString(L"Zylindermaß"));
    // MeasureID 9: no "Measures" row; no description number: a default description.
    EXPECT_TRUE(vctTen[1].GetMeasureIDData().IsAllEqual(CPbzMeasuresData()));
    EXPECT_TRUE(vctTen[1].GetDescription().IsAllEqual(CPbzMeasuresDescriptionData()));
    // The row keeps the negative ID it was read with, although the measure joined to it is a
    // default.
    EXPECT_EQ(vctTen[2].GetMeasure().GetMeasureID(), -3);
    EXPECT_TRUE(vctTen[2].GetMeasureIDData().IsAllEqual(CPbzMeasuresData()));

    const CTVector<CPbzModelMeasure> vctTwenty = pModelMeasures->GetData(20);
    ASSERT_EQ(vctTwenty.size(), 1u);
    // The default description carries its own number 0, not the 777 asked for; that number remains
    // only in the model measure.
    EXPECT_EQ(vctTwenty[0].GetDescription().GetTextNumber(), 0) << "a description number no row has";
    EXPECT_TRUE(pModelMeasures->GetData(30).empty());
}

TEST_F(CatalogueCachesITest, AModelMeasureWithoutMeasureNeverAsksTheMeasures)
{
    // With the tables of measures and descriptions missing, rows naming neither still load.
    Execute(L"ALTER TABLE Measures RENAME TO Away1");
    // With both tables renamed, a read of either would fail and throw, so a load that succeeds
    // shows that neither was asked.
    Execute(L"ALTER TABLE MeasuresDescription RENAME TO Away2");
    // Both rows name a measure and a description only by zero or a negative number, which the load
    // takes as none.
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, MeasureID, ModelID, [Value]) VALUES "
            L"(0, 0, 10, 1.0), (-5, -1, 10, 2.0)");
    const CTVector<CPbzModelMeasure> vctMeasures = CPbzModelMeasures::GetObjectW()->GetData(10);
    ASSERT_EQ(vctMeasures.size(), 2u);
    EXPECT_TRUE(vctMeasures[0].GetMeasureIDData().IsAllEqual(CPbzMeasuresData()));
    EXPECT_EQ(vctMeasures[1].GetMeasure().GetValue(), 2.0);
    // Ends the instance that was loaded while the two tables were away, before they get their
    // names back.
    CPbzModelMeasures::DeleteObject();
    Execute(L"ALTER TABLE Away1 RENAME TO Measures");
    Execute(L"ALTER TABLE Away2 RENAME TO MeasuresDescription");
}

TEST_F(CatalogueCachesITest, AModelMeasureCopiesItsSubtree)
{
    // A new object already holds default parts, so its getters can be called before anything is
    // set.
    CPbzModelMeasure measure;
    EXPECT_TRUE(measure.GetMeasure().IsAllEqual(CPbzModelMeasuresData()));
    measure.SetMeasure(CPbzModelMeasuresData(1, 10));
    measure.SetMeasureIDData(CPbzMeasuresData(1));
    measure.SetDescription(CPbzMeasuresDescriptionData(30346));
    CPbzModelMeasure copy = measure;
    // Changing the original after the copy was made shows that the copy holds its own measure: it
    // still has ID 1 while the original has 2.
    measure.SetMeasure(CPbzModelMeasuresData(2, 10));
    EXPECT_EQ(copy.GetMeasure().GetMeasureID(), 1);
    EXPECT_EQ(copy.GetMeasureIDData().GetID(), 1);
    EXPECT_EQ(copy.GetDescription().GetTextNumber(), 30346);
}

} // namespace

// Repeats are dropped wherever they stand, not only next to each other, and the result is not
// sorted.
TEST(CatalogueDistinctTest, KeepsEachValueOnceInOrderOfFirstAppearance)
{
    // 5 and 3 are kept at their first places, the second 5 is dropped, 1 is new, and the last two
    // 3s are dropped, which leaves 5, 3, 1.
    EXPECT_EQ(CatalogueDistinct(CTVector<long>{5, 3, 5, 1, 3, 3}), (CTVector<long>{5, 3, 1}));
    EXPECT_TRUE(CatalogueDistinct(CTVector<long>{}).empty());
    using Pairs = CTVector<std::pair<long, long>>;
    // Pairs are compared as a whole: 30388 stays twice because its second numbers 2 and 1 differ,
    // while the repeated pairs are dropped, so five become three.
    EXPECT_EQ(CatalogueDistinct(Pairs{{30388, 2}, {30384, 1}, {30388, 2}, {30388, 1}, {30384, 1}}),
              (Pairs{{30388, 2}, {30384, 1}, {30388, 1}}));
}
