// The window-fittings model: the tree built once from the caches (duplicates kept, links to missing rows
// still followed), the catalogue queries over the caches (wildcards in the rows only, model 0 for an
// unknown article, one macro per "Workings" row), the fitting type of an article and of a text number,
// the measures, and the life of the instance with its caches.

#include "CatalogueTestFixture.h"

#include "catalogue/PbzFittings.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/EavException.h"
#include "support/TraceCapture.h"

namespace {

class WindowsFittingsModelTest : public CCatalogueTest
{
protected:
    void SetUp() override
    {
        CCatalogueTest::SetUp();
        // The macros the tests name, so that no macro is reported as unknown.
        ExecutePbz(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                   L"('a', 500, 3, 1), ('b', 501, 3, 1), ('c', 502, 3, 1), ('d', 503, 3, 2), ('e', 504, 3, 1)");
    }

    static CTarmexWindowsFittings* Model() { return CTarmexWindowsFittings::GetObjectW(); }

    // The macro numbers of GetWorking's answer, in order.
    static CTVector<long> Macros(const CTarmexWindowsFittings::CMacrosWithFormulas& vctMacros)
    {
        CTVector<long> vct;
        for (const auto& entry : vctMacros)
            vct.Add(entry.first.GetMakroNr());
        return vct;
    }
};

TEST_F(WindowsFittingsModelTest, AnEmptyCatalogueGivesEmptyListsAndDefaultNodes)
{
    EXPECT_TRUE(Model()->GetData().empty());
    EXPECT_TRUE(Model()->GetAllFittings().empty());
    const CPbzFittingType type = Model()->GetData(1L);
    EXPECT_EQ(type.GetID(), 0);
    EXPECT_TRUE(type.GetFittingModels().empty());
    EXPECT_TRUE(Model()->GetWorking(L"EG-85", 85, 3, 0, 1).empty());
    EXPECT_TRUE(Model()->GetMeasures(L"EG-85").empty());
    EXPECT_EQ(Model()->GetModel(L"EG-85"), 0);
    EXPECT_EQ(Model()->GetFittingType(CString(L"EG-85")), -1);
}

TEST_F(WindowsFittingsModelTest, TheTreeHoldsEveryTypeModelArticleMeasureAndWorking)
{
    // Type 7 stands twice with different names; model 10 is linked twice to type 7; model 30 is linked
    // but has no "FittingModels" row.
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (7, 'first', 101), (8, 'K', 102), "
            L"(7, 'second', 103)");
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 7), (30, 7), (20, 8), (10, 7)");
    Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES ('DK', 10, 104), ('K', 20, 0)");
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10), ('EG-30', 30), ('EG-86', 10)");
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, MeasureID, ModelID, [Value]) VALUES (0, 1, 30, 4.5)");
    // Working type 85 under use cases 1 and 2; the model's machinings are rows of use cases 1 and 0.
    Execute(L"INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES (7, 1, 85), (7, 2, 85)");
    Execute(L"INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES ('Getriebe', 85, 105, 'G')");
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 3, -1, 1, 85, 1), (10, 4, 2, 2, 85, 0), (10, 3, -1, 1, 86, 0)");
    Execute(L"INSERT INTO Workings (ID, Macro, Mass1, ReferencPoint, TableNumber) VALUES "
            L"(1, 500, 'X', 'AUL', 1), (2, 501, 'Y', 'AOL', 1), (1, 502, 'Z', 'AUR', 1)");

    const CTVector<CPbzFittingType> vctTypes = Model()->GetData();
    ASSERT_EQ(vctTypes.size(), 3u);
    EXPECT_EQ(vctTypes[0].GetData().GetName(), CString(L"first"));
    EXPECT_EQ(vctTypes[2].GetData().GetName(), CString(L"first")) << "a repeated ID gives the first row's node";
    EXPECT_EQ(vctTypes[2].GetFittingModels().size(), 3u);
    EXPECT_EQ(Model()->GetData(7L).GetData().GetTextNumber(), 101);
    EXPECT_EQ(Model()->GetData(8L).GetFittingModels().size(), 1u);

    const CTVector<CPbzFittingModel> vctModels = vctTypes[0].GetFittingModels();
    ASSERT_EQ(vctModels.size(), 3u);
    EXPECT_EQ(vctModels[0].GetData().GetModelID(), 10);
    EXPECT_EQ(vctModels[0].GetArticles(), (CTVector<CString>{L"EG-85", L"EG-86"}));
    EXPECT_EQ(vctModels[2].GetData().GetDescription(), CString(L"DK")) << "a model linked twice gives two nodes";

    // The link to a model without row: a default record, its articles and measures still found.
    EXPECT_EQ(vctModels[1].GetData().GetModelID(), 0);
    EXPECT_EQ(vctModels[1].GetArticles(), (CTVector<CString>{L"EG-30"}));
    ASSERT_EQ(vctModels[1].GetMeasures().size(), 1u);
    EXPECT_EQ(vctModels[1].GetMeasures()[0].GetMeasure().GetValue(), 4.5);
    EXPECT_EQ(vctTypes[0].GetFittingModel(30).GetData().GetModelID(), 0) << "looked up by the record's ModelID";
    EXPECT_EQ(vctTypes[0].GetFittingModel(10).GetArticles().size(), 2u);

    // Two working-type nodes for 85, each with the machinings of both use cases, carrying the rows' keys.
    const CTVector<CPbzFittingWorkingType> vctWorkingTypes = vctModels[0].GetWorkingTypes();
    ASSERT_EQ(vctWorkingTypes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CPbzFittingWorkingType& type = vctWorkingTypes[i];
        EXPECT_EQ(type.GetWorkingTypeData().GetID(), 85);
        EXPECT_EQ(type.GetFittingWorkingTypeData().GetPbzUseCaseID(), long(i + 1));
        const CTVector<std::pair<long, CPbzFittingWorking>> vctWorkings = type.GetWorkings();
        ASSERT_EQ(vctWorkings.size(), 2u);
        EXPECT_EQ(vctWorkings[0].first, -1);
        EXPECT_EQ(vctWorkings[1].first, 2);
        const CPbzFittingWorking& first = vctWorkings[0].second;
        EXPECT_EQ(first.GetWorkingsData().size(), 2u);
        EXPECT_EQ(first.GetWorkingsData()[1].GetMacro(), 502);
        EXPECT_EQ(first.GetWorkingType(), 85);
        EXPECT_EQ(first.GetSystemID(), 3);
        EXPECT_EQ(first.GetProfileType(), -1);
        EXPECT_EQ(first.GetModelID(), 10);
        EXPECT_EQ(first.GetPbzUseCaseID(), 1);
        EXPECT_EQ(vctWorkings[1].second.GetSystemID(), 4);
    }
    // The same row found by the query carries only the asked working type.
    const CTVector<CPbzFittingWorking> vctFound = Model()->GetWorkingFromModel(10, 85, 7, 3, 1);
    ASSERT_EQ(vctFound.size(), 1u);
    EXPECT_EQ(vctFound[0].GetWorkingsData().size(), 2u);
    EXPECT_EQ(vctFound[0].GetWorkingType(), 85);
    EXPECT_EQ(vctFound[0].GetSystemID(), 0);
    EXPECT_EQ(vctFound[0].GetProfileType(), 0);
    EXPECT_EQ(vctFound[0].GetModelID(), 0);
    EXPECT_EQ(vctFound[0].GetPbzUseCaseID(), 0);
}

// "ModelWorkings" rows (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID), each
// WorkingID one macro: WorkingID n is macro 500 + n - 1 where it has a row.
TEST_F(WindowsFittingsModelTest, WorkingsMatchTheRowsWildcardsAndTheExactKeys)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 3, 3, 1, 85, 0), (10, 3, -1, 2, 85, 0), (10, 3, 4, 3, 85, 0), (10, 3, -1, 4, 85, 5), "
            L"(10, 4, -1, 5, 85, 0), (10, 3, -1, 5, 86, 0), (0, 3, -1, 5, 85, 0)");
    Execute(L"INSERT INTO Workings (ID, Macro, TableNumber) VALUES (1, 500, 1), (2, 501, 1), (3, 502, 1), (4, 503, 2), "
            L"(5, 504, 1)");
    struct SCase
    {
        const wchar_t* pszArticle;
        long lProfileType, lSystem, lUseCase;
        CTVector<long> vctMacros;
    };
    const SCase aCases[] = {
        {L"EG-85", 3, 3, 1, {500, 501}},       // profile type 3 and the -1 row; use case 0 rows
        {L"EG-85", -1, 3, 1, {501}},           // asking -1 finds only the rows holding -1
        {L"EG-85", 4, 3, 5, {501, 502, 503}},  // the use-case-5 row for use case 5
        {L"EG-85", 4, 3, 0, {501, 502}},       // asking 0 finds only the rows holding 0
        {L"EG-85", 3, 4, 1, {504}},            // another system
        {L"EG-85", 3, 9, 1, {}},
        {L"EG-86", 7, 3, 1, {504}},            // an unknown article is searched as model 0
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszArticle).ToUtf8() << " " << c.lProfileType << " "
                                        << c.lSystem << " " << c.lUseCase);
        EXPECT_EQ(Macros(Model()->GetWorking(c.pszArticle, 85, c.lProfileType, c.lSystem, c.lUseCase)), c.vctMacros);
    }
    EXPECT_EQ(Macros(Model()->GetWorking(L"EG-85", 86, 1, 3, 1)), (CTVector<long>{504}));
    EXPECT_TRUE(Model()->GetWorking(L"EG-85", 87, 1, 3, 1).empty());
}

TEST_F(WindowsFittingsModelTest, AWorkingGivesOneMacroPerRowWithAllSixFormulas)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    // Working 7 is matched twice, working 8 has no macro rows, working 9 comes between.
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 0, -1, 7, 85, 0), (10, 0, -1, 8, 85, 0), (10, 0, -1, 9, 85, 0), (10, 0, -1, 7, 85, 0)");
    Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber) VALUES "
            L"(7, 500, 'X*10', '', '', '', '', '', 'AUL', 1), (9, 503, 'a', 'b', 'c', 'd', 'e', 'f', 'EOR', 2), "
            L"(7, 501, '', '', '', '', '', 'Length', 'AOL', 1)");
    CTraceCapture trace;
    const CTarmexWindowsFittings::CMacrosWithFormulas vctMacros = Model()->GetWorking(L"EG-85", 85, 3, 0, 1);
    EXPECT_EQ(Macros(vctMacros), (CTVector<long>{500, 501, 503, 500, 501}));
    EXPECT_EQ(CountOf(trace.Text(), "WindowsFittingsWorkingID: 7"), 4u);
    EXPECT_EQ(CountOf(trace.Text(), "WindowsFittingsWorkingID: 9"), 1u);
    EXPECT_EQ(CountOf(trace.Text(), "WindowsFittingsWorkingID: 8"), 0u) << "a working without rows traces nothing";

    const CTarmexMacro& macro = vctMacros[0].first;
    EXPECT_EQ(macro.GetTableNr(), 1);
    EXPECT_EQ(macro.GetReferencePoint(), CString(L"AUL"));
    EXPECT_TRUE(macro.GetMasses().empty()) << "the caller evaluates the formulas";
    const std::map<long, CString> mapOnlyFirst{{1, L"X*10"}, {2, L""}, {3, L""}, {4, L""}, {5, L""}, {6, L""}};
    EXPECT_EQ(vctMacros[0].second, mapOnlyFirst);
    EXPECT_EQ(vctMacros[1].second.at(6), CString(L"Length"));
    const std::map<long, CString> mapAll{{1, L"a"}, {2, L"b"}, {3, L"c"}, {4, L"d"}, {5, L"e"}, {6, L"f"}};
    EXPECT_EQ(vctMacros[2].second, mapAll);
    EXPECT_EQ(vctMacros[2].first.GetTableNr(), 2);
    EXPECT_EQ(vctMacros[2].first.GetReferencePoint(), CString(L"EOR"));
}

// The macros of a working are made once per instance and handed out as copies: a later call answers
// from them even when the table's cache is gone, and a caller that changes its copy changes nothing
// else. The hub's clean-up (DeleteObject) lets them go with the instance.
TEST_F(WindowsFittingsModelTest, AWorkingsMacrosAreMadeOnceAndLiveAsLongAsTheInstance)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 0, -1, 7, 85, 0), (10, 0, -1, 9, 85, 0)");
    Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber) VALUES "
            L"(7, 500, 'X*10', '', '', '', '', '', 'AUL', 1), (9, 503, 'a', 'b', 'c', 'd', 'e', 'f', 'EOR', 2)");
    CTarmexWindowsFittings::CMacrosWithFormulas vctFirst = Model()->GetWorking(L"EG-85", 85, 3, 0, 1);
    ASSERT_EQ(Macros(vctFirst), (CTVector<long>{500, 503}));

    // Made again, the macros would now come from an empty table.
    Execute(L"DELETE FROM Workings");
    CPbzWorkings::DeleteObject();
    vctFirst[0].first.SetReferencePoint(L"EUR");
    vctFirst[0].second[1] = L"0";
    const CTarmexWindowsFittings::CMacrosWithFormulas vctSecond = Model()->GetWorking(L"EG-85", 85, 3, 0, 1);
    ASSERT_EQ(Macros(vctSecond), (CTVector<long>{500, 503}));
    EXPECT_EQ(vctSecond[0].first.GetReferencePoint(), CString(L"AUL"));
    EXPECT_EQ(vctSecond[0].second.at(1), CString(L"X*10"));
    EXPECT_EQ(vctSecond[1].second.at(6), CString(L"f"));
    // Another model's rows with the same working share its macros.
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-86', 11)");
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(11, 0, -1, 9, 85, 0)");
    CPbzFittings::DeleteObject();
    CPbzModelWorkings::DeleteObject();
    EXPECT_EQ(Macros(Model()->GetWorking(L"EG-86", 85, 3, 0, 1)), (CTVector<long>{503}));

    CTarmexWindowsFittings::DeleteObject();
    EXPECT_TRUE(Model()->GetWorking(L"EG-85", 85, 3, 0, 1).empty());
}

TEST_F(WindowsFittingsModelTest, ProfileTypesAndSystemsComeOnceInOrderOfFirstAppearance)
{
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 5, 2, 1, 85, 0), (10, 0, -1, 1, 85, 3), (10, 5, 2, 1, 85, 0), (10, 7, 3, 1, 85, 0), "
            L"(10, 9, 8, 1, 86, 0), (11, 9, 8, 1, 85, 0)");
    EXPECT_EQ(Model()->GetPrTypes(10, 85), (CTVector<long>{2, -1, 3}));
    EXPECT_EQ(Model()->GetSystems(10, 85), (CTVector<long>{5, 0, 7}));
    EXPECT_EQ(Model()->GetPrTypes(10, 86), (CTVector<long>{8}));
    EXPECT_TRUE(Model()->GetSystems(12, 85).empty());
}

TEST_F(WindowsFittingsModelTest, TheFittingTypeOfAnArticleAndOfATextNumber)
{
    // Type 3 has caption 0 and type 4 caption -5: asking the text table for 0 or -5 would find them.
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101), (2, 'K', 102), (3, 'x', 0), "
            L"(4, 'y', -5), (5, 'DK2', 103)");
    Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES ('a', 10, 104), ('b', 20, 105), "
            L"('c', 30, 0), ('d', 40, -5)");
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 2), (30, 1), (40, 1), (50, 0)");
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-10', 10), ('EG-20', 20), ('EG-50', 50), "
            L"('EG-0', 0), ('EG-30', 30)");
    struct SArticle
    {
        const wchar_t* pszArticle;
        long lModel, lType;
    };
    const SArticle aArticles[] = {
        {L"EG-10", 10, 2}, {L"EG-20", 20, -1}, // a model without "FittingTypeModels" row
        {L"EG-50", 50, -1},                   // linked to type 0
        {L"EG-0", 0, -1},  {L"EG-30", 30, 1},  {L"eg-10", 0, -1}, {L"", 0, -1},
    };
    for (const SArticle& a : aArticles) {
        SCOPED_TRACE(CString(a.pszArticle).ToUtf8());
        EXPECT_EQ(Model()->GetModel(a.pszArticle), a.lModel);
        EXPECT_EQ(Model()->GetFittingType(CString(a.pszArticle)), a.lType);
    }
    struct SText
    {
        long lTextNumber, lType;
    };
    const SText aTexts[] = {
        {101, 1}, {102, 2},
        {103, 1},            // its text is 101's: the earlier type with that caption
        {104, 2},            // no caption: model 10's sub use case, model 10 is of type 2
        {105, -1},           // model 20 has no "FittingTypeModels" row
        {0, -1}, {-5, -1},   // never asked of the text table, nor of the models
        {999, -1},
    };
    for (const SText& t : aTexts) {
        SCOPED_TRACE(t.lTextNumber);
        EXPECT_EQ(Model()->GetFittingType(t.lTextNumber), t.lType);
    }
}

TEST_F(WindowsFittingsModelTest, MeasuresGiveTheVariableCaptionOrTheDescriptionNumber)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) VALUES "
            L"(1, 'Dorn', 101, 'D', 104), (2, 'Höhe', 102, 'H', 105)");
    Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES ('Zylindermaß', 30346)");
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, MeasureID, ModelID, [Value]) VALUES "
            L"(30346, 1, 10, 35.0), (0, 2, 10, 7.5), (777, 1, 10, 12.0), (30346, 2, 11, 1.0)");
    const CTVector<std::pair<CString, double>> vctMeasures = Model()->GetMeasures(L"EG-85");
    const CTVector<std::pair<CString, double>> vctExpected{{L"Fenster", 35.0}, {L"Tür", 7.5}, {L"Fenster", 12.0}};
    EXPECT_EQ(vctMeasures, vctExpected);
    const CTVector<std::pair<double, double>> vctWithDesc = Model()->GetMeasuresWithDesc(L"EG-85");
    const CTVector<std::pair<double, double>> vctExpectedDesc{{30346.0, 35.0}, {0.0, 7.5}, {0.0, 12.0}};
    EXPECT_EQ(vctWithDesc, vctExpectedDesc) << "no description, or one the table lacks: 0.0";
    EXPECT_TRUE(Model()->GetMeasuresWithDesc(L"EG-99").empty());
}

TEST_F(WindowsFittingsModelTest, AllFittingsAreSortedByCodeUnitsWithEveryOccurrence)
{
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101), (2, 'K', 102)");
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1), (20, 2), (10, 2)");
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('b', 10), ('A10', 20), ('a', 10), ('A9', 20), "
            L"('c', 30)");
    EXPECT_EQ(Model()->GetAllFittings(), (CTVector<CString>{L"A10", L"A9", L"a", L"a", L"b", L"b"}));
}

TEST_F(WindowsFittingsModelTest, TheInstanceIsBuiltOnceAndReleasedWithItsCachesOnly)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101)");

    // Without a model, DeleteObject leaves the caches that others loaded.
    const CPbzFittings* pFittings = CPbzFittings::GetObjectW();
    const long long llLoaded = StatementCount();
    CTarmexWindowsFittings::DeleteObject();
    CTarmexWindowsFittings::Save();
    EXPECT_EQ(CPbzFittings::GetObjectW(), pFittings);
    EXPECT_EQ(StatementCount(), llLoaded) << "nothing released, nothing loaded";

    CTarmexWindowsFittings* pModel = Model();
    EXPECT_EQ(Model(), pModel);
    const long long llBuilt = StatementCount();
    EXPECT_EQ(Model()->GetData().size(), 1u);
    EXPECT_EQ(StatementCount(), llBuilt) << "the tree answers from memory";
    CTarmexWindowsFittings::Save();
    EXPECT_EQ(Model()->GetModel(L"EG-85"), 10);

    // A copy is no instance.
    {
        CTarmexWindowsFittings copy(*pModel);
        EXPECT_EQ(copy.GetData().size(), 1u);
    }
    EXPECT_EQ(Model(), pModel);

    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (2, 'K', 102)");
    Execute(L"UPDATE Fittings SET FittingModelID = 11");
    EXPECT_EQ(Model()->GetData().size(), 1u);
    CTarmexWindowsFittings::DeleteObject();
    EXPECT_EQ(Model()->GetData().size(), 2u) << "built again from the tables' current rows";
    EXPECT_EQ(Model()->GetModel(L"EG-85"), 11) << "the caches were released with the model";
}

TEST_F(WindowsFittingsModelTest, AFailedBuildKeepsNoModelAndTheNextRequestBuildsAgain)
{
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101)");
    Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1)");
    Execute(L"ALTER TABLE Fittings RENAME TO Away");
    try {
        Model();
        ADD_FAILURE() << "a missing table must fail the build";
    } catch (const CEavException& e) {
        ASSERT_FALSE(e.GetPaths().empty());
        EXPECT_EQ(e.GetPaths().back().first, CString(L".\\TarmexWindowsFittings.cpp"));
    }
    Execute(L"ALTER TABLE Away RENAME TO Fittings");
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    ASSERT_EQ(Model()->GetData().size(), 1u);
    EXPECT_EQ(Model()->GetData()[0].GetFittingModels()[0].GetArticles(), (CTVector<CString>{L"EG-85"}));
}

TEST_F(WindowsFittingsModelTest, QueriesReadTheTablesOnceWhateverTheNumberOfWorkings)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) VALUES "
            L"(10, 0, -1, 1, 85, 0)");
    Execute(L"INSERT INTO Workings (ID, Macro, TableNumber) VALUES (1, 500, 1)");
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, MeasureID, ModelID, [Value]) VALUES (0, 1, 10, 2.0)");
    Model()->GetWorking(L"EG-85", 85, 1, 0, 1);
    Model()->GetMeasures(L"EG-85");
    const long long llFirst = StatementCount();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Model()->GetWorking(L"EG-85", 85, i % 7, 0, i % 3).size(), 1u);
        ASSERT_EQ(Model()->GetMeasures(L"EG-85").size(), 1u);
    }
    EXPECT_EQ(StatementCount(), llFirst);
}

} // namespace
