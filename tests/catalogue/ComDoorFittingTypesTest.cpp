// The host's fitting-type lists: "not defined" first, one entry per door model with its type's
// installation types, the window types with the sub use cases of their models (each once per type),
// Init appending, the flat list filled once, the fitting type and installation types of an article, and
// the hub's clean-up when an object dies.

#include "CatalogueTestFixture.h"

#include "catalogue/TarmexComDoorFittingTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/Texts.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzWorkFromFitting.h"
#include "rulesdb/TarmexDBHandling.h"

namespace {

// Adds the host's article data and a shared catalogue to the base fixture. Each test calls
// AddCatalogue itself, so a test can also run on empty tables.
class ComDoorFittingTypesTest : public CCatalogueTest
{
protected:
    // The host's fitting data and work-type data sit in process-wide objects that the base
    // clean-up does not name. They are emptied here, otherwise the articles set by one test would
    // still be known in the next.
    void TearDown() override
    {
        CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({});
        CPbzWorkFromFitting::GetObjectW()->SetData({});
        CCatalogueTest::TearDown();
    }

    // Door type 4 (its models take the type's installation types) with models 30437 and 30438 and
    // installation types 501, 502; door type 5 with model 30439 and installation type 503; door type 6
    // without models. Window type 1 (caption 104) with models of sub use cases 105, 105 and 104; window
    // type 2 (caption 105) with a model of sub use case 30437.
    static void AddCatalogue()
    {
        // The third column is the flag that decides where a model's installation types come from:
        // -1 sets it for types 4 and 6, 0 leaves it unset for type 5. The captions 101 to 103
        // belong to the types themselves and never show up in the expected lists, which carry the
        // models' numbers.
        ExecutePbz(L"INSERT INTO FittingTypes (FittingType, FittingTypeID, InstallTypeFromFittingType, TextNumber) "
                   L"VALUES ('Band', 4, -1, 101), ('Schloss', 5, 0, 102), ('Leer', 6, -1, 103)");
        // The rows of type 4 are split by one of type 5, so 501 and 502 have to be gathered by
        // type and not by position. 504 belongs to type 6, which has no model and so no entry to
        // carry it.
        ExecutePbz(L"INSERT INTO InstTypesOfFittingTypes (FittingTypeID, InstallTypeDescription, InstallTypeTextNumber) "
                   L"VALUES (4, 'innen', 501), (5, 'x', 503), (4, 'aussen', 502), (6, 'y', 504)");
        // M1 stands twice with the same number but is expected once in the door part of the list.
        ExecutePbz(L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES "
                   L"(4, 'M1', 30437), (5, 'M3', 30439), (4, 'M2', 30438), (4, 'M1', 30437)");
        Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 104), (2, 'K', 105)");
        // Model 13 has the number of door model M1 as its sub use case, which puts 30437 into the
        // list twice: once as a door model and once below window type 2.
        Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES ('a', 10, 105), "
                L"('b', 11, 105), ('c', 12, 104), ('d', 13, 30437)");
        Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (10, 1), (11, 1), (12, 1), (13, 2)");
        Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    }

    // Builds an expected list from numbers alone. Each caption is looked up through DbiGetText, so
    // the tests spell out only the numbers and their order.
    static CPbzVctPairLongString Captioned(std::initializer_list<long> lstNumbers)
    {
        CPbzVctPairLongString vct;
        for (long lNumber : lstNumbers)
            vct.Add(CPbzPairLongString(lNumber, DbiGetText(lNumber)));
        return vct;
    }
};

TEST_F(ComDoorFittingTypesTest, EmptyTablesGiveOnlyTheUndefinedEntry)
{
    CTarmexComDoorFittingTypes lists;
    // 31111 is the number of the "not defined" entry, which is present even without any rows.
    EXPECT_EQ(lists.GetComFittingTypes(), Captioned({31111}));
    EXPECT_TRUE(lists.GetComInstallTypes(31111).empty());
    EXPECT_TRUE(lists.GetComInstallTypes(30437).empty());
}

TEST_F(ComDoorFittingTypesTest, DoorModelsThenWindowTypesWithTheirSubUseCases)
{
    AddCatalogue();
    CTarmexComDoorFittingTypes lists;
    // Door models come grouped by type, not in row order: 30437 and 30438 of type 4, then 30439 of
    // type 5. Window type 1 follows with its caption 104 and sub use case 105, then window type 2
    // with its caption 105 and sub use case 30437. The two neighbouring 105s therefore have
    // different origins.
    EXPECT_EQ(lists.GetComFittingTypes(),
              Captioned({31111, 30437, 30438, 30439, 104, 105, 105, 30437}))
        << "door type 6 has no model; window type 1 lists 105 once and not its own 104 again";
    // The door model's entry comes before the one of window type 2, which has no installation
    // types; if the later entry answered, the result would be empty.
    EXPECT_EQ(lists.GetComInstallTypes(30437), Captioned({501, 502})) << "the first of two entries";
    EXPECT_EQ(lists.GetComInstallTypes(30438), Captioned({501, 502}));
    EXPECT_EQ(lists.GetComInstallTypes(30439), Captioned({503}));
    EXPECT_TRUE(lists.GetComInstallTypes(104).empty());
    EXPECT_TRUE(lists.GetComInstallTypes(101).empty()) << "a door type's own number has no entry";
}

TEST_F(ComDoorFittingTypesTest, InitAppendsAndTheFlatListIsFilledOnce)
{
    AddCatalogue();
    CTarmexComDoorFittingTypes lists;
    // This first request fills the flat list with 8 entries, and the Init that follows no longer
    // reaches it.
    const CPbzVctPairLongString vctOnce = lists.GetComFittingTypes();
    lists.Init();
    EXPECT_EQ(lists.GetComFittingTypes(), vctOnce) << "taken before the second Init, never refreshed";

    CTarmexComDoorFittingTypes doubled;
    // The constructor has already run Init once, so this is the second round. The flat list is
    // first asked for after both and holds 16 entries.
    doubled.Init();
    EXPECT_EQ(doubled.GetComFittingTypes().size(), 2 * vctOnce.size());

    // With false the constructor leaves the entries out. The order of the next three checks
    // matters: the empty answer does not count as filling the flat list, the installation-type
    // lookup then builds the entries, and only after that does the same request return all 8.
    CTarmexComDoorFittingTypes empty(false);
    EXPECT_TRUE(empty.GetComFittingTypes().empty()) << "no Init of its own";
    EXPECT_EQ(empty.GetComInstallTypes(30439), Captioned({503})) << "builds the entries it lacks";
    EXPECT_EQ(empty.GetComFittingTypes(), vctOnce);

    CTarmexComDoorFittingTypes assigned(false);
    // The source has gone through Init twice but its flat list was taken after the first. The
    // target shows the same 8 entries, where a list filled anew from the doubled entries would
    // have 16.
    assigned = lists;
    EXPECT_EQ(assigned.GetComFittingTypes(), vctOnce);
}

TEST_F(ComDoorFittingTypesTest, TheFittingTypeOfAnArticleComesFromTheHostTheRulesOrTheWindowCatalogue)
{
    AddCatalogue();
    // Each article maps to its fitting type ID and its text number, in that order.
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({{L"DOOR-4", {4, 101}}, {L"TYPE-100", {100, 30437}}});
    CTarmexComDoorFittingTypes lists(false);
    struct SCase
    {
        const wchar_t* pszArticle;
        long lTextNumber, lID;
    };
    // EG-85 is unknown to the host, so it is resolved through the window tables: article to model
    // 10, model 10 to window type 1, whose caption is 104. The ID 1 is thus a window type's, while
    // the 4 of DOOR-4 is a door type's. -1 stands for an article found in neither place.
    const SCase aCases[] = {
        {L"DOOR-4", 101, 4},
        {L"EG-85", 104, 1},  // the caption number of its window fitting type
        {L"unknown", -1, -1},
        {L"", -1, -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszArticle).ToUtf8());
        EXPECT_EQ(lists.GetFittingTypeAsTextNumber(c.pszArticle), c.lTextNumber);
        EXPECT_EQ(lists.GetFittingTypeID(c.pszArticle), c.lID);
    }
    EXPECT_TRUE(lists.GetArticleInstallTypes(L"unknown").empty());
    EXPECT_TRUE(lists.GetArticleInstallTypes(L"").empty());
    // No work-type data is set in this test, so the rules have nothing for type 100.
    EXPECT_EQ(lists.GetArticleInstallTypes(L"TYPE-100"), Captioned({501, 502}))
        << "type 100 without installation types in the rules falls back to its text number's entry";
    EXPECT_TRUE(lists.GetArticleInstallTypes(L"EG-85").empty()) << "the window type's entry has none";
}

TEST_F(ComDoorFittingTypesTest, AModelsInstallationTypesComeFromItsTypeWhenTheTypeSaysSo)
{
    AddCatalogue();
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({{L"DOOR-4", {4, 101}}, {L"DOOR-5", {5, 102}}});
    CTarmexComDoorFittingTypes lists;
    // No article is needed here: model 30438 belongs to type 4, whose flag is set, so its entry
    // answers directly.
    EXPECT_EQ(lists.GetComArticleInstallTypes(30438, L""), Captioned({501, 502}));
    // The entry of 30439 does hold 503, but the unset flag of type 5 sends the question to the
    // article's rules, and there is no article.
    EXPECT_TRUE(lists.GetComArticleInstallTypes(30439, L"").empty()) << "type 5's models ask the rules";
    // A door model's own type decides, not the article's.
    EXPECT_EQ(lists.GetComArticleInstallTypes(30437, L"DOOR-5"), Captioned({501, 502}));
    // The flag of type 4 does not help here, because the model's own type 5 is found first and the
    // rules hold nothing for DOOR-4 in this test.
    EXPECT_TRUE(lists.GetComArticleInstallTypes(30439, L"DOOR-4").empty());
    // A number of no door model: the article's type decides; a window fitting has no door type.
    EXPECT_TRUE(lists.GetComArticleInstallTypes(104, L"DOOR-5").empty());
    EXPECT_TRUE(lists.GetComArticleInstallTypes(104, L"EG-85").empty());
}

TEST_F(ComDoorFittingTypesTest, TheRulesInstallationTypesOfAnArticleAndWhenTheyCount)
{
    AddCatalogue();
    // A door model numbered 0 of door type 4: an entry that a text number below 1 must never reach.
    ExecutePbz(L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES (4, 'M0', 0)");
    // A door model numbered 1, the lowest number that reaches an entry.
    ExecutePbz(L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES (4, 'M-1', 1)");
    // EG-86 is known to both sides: the host gives it type 7 with text number 0, the window
    // catalogue gives it model 10.
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-86', 10)");
    // The rules give the installation type 30352 to every article of fitting types 4, 5, 100 and 101
    // through work type 8.
    CPbzWorkFromFitting::GetObjectW()->SetData({{4, 0, 8}, {5, 0, 8}, {100, 0, 8}, {101, 0, 8}});
    // TYPE-101 gets a row as well and is still expected to answer from the entry of 30437, so
    // having a row in the rules is not enough by itself.
    for (const wchar_t* pszArticle : {L"DOOR-4", L"DOOR-5", L"TYPE-100", L"TYPE-101"})
        Execute(L"INSERT INTO WorkType8 (Article, InstallationType) VALUES (?, 30352)", CDbiParams().Add(CString(pszArticle)),
                L"PBZ");
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({{L"DOOR-4", {4, 101}},
                                                              {L"DOOR-5", {5, 102}},
                                                              {L"TYPE-100", {100, 30437}},
                                                              {L"TYPE-101", {101, 30437}},
                                                              {L"ZERO", {7, 0}},
                                                              {L"ONE", {7, 1}},
                                                              {L"EG-86", {7, 0}}});
    CTarmexComDoorFittingTypes lists(false);
    struct SCase
    {
        const char* pszName;
        const wchar_t* pszArticle;
        long lTextNumber;
        long lID;
        CPbzVctPairLongString vctInstallTypes;
    };
    const SCase aCases[] = {
        {"type 100: the rules' installation types", L"TYPE-100", 30437, 100, Captioned({30352})},
        {"another type: its text number's entry", L"TYPE-101", 30437, 101, Captioned({501, 502})},
        {"a text number 0 reaches no entry", L"ZERO", 0, 7, {}},
        {"a text number 1 reaches its entry", L"ONE", 1, 7, Captioned({501, 502})},
        {"a host text number 0 asks the window catalogue", L"EG-86", 104, 7, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(lists.GetFittingTypeAsTextNumber(c.pszArticle), c.lTextNumber);
        // The ID and the text number can come from different sources: EG-86 keeps the host's type
        // 7 although its text number 104 is the window type's caption.
        EXPECT_EQ(lists.GetFittingTypeID(c.pszArticle), c.lID);
        EXPECT_EQ(lists.GetArticleInstallTypes(c.pszArticle), c.vctInstallTypes);
    }

    // A model's installation types: its door type's flag decides between the entry and the article's rules.
    struct SModel
    {
        const char* pszName;
        long lModel;
        const wchar_t* pszArticle;
        CPbzVctPairLongString vctExpected;
    };
    // The model's type is looked up first and the article's type only for a number of no door
    // model. With 104 and DOOR-4 the set flag of type 4 selects the entry of 104, which is empty;
    // neither the type's own 501 and 502 nor the rules' 30352 step in.
    const SModel aModels[] = {
        {"a model of type 5: the article's rules", 30439, L"DOOR-4", Captioned({30352})},
        {"a model of type 4: the entry", 30438, L"DOOR-5", Captioned({501, 502})},
        {"no model, an article of type 4: the number's entry", 104, L"DOOR-4", {}},
        {"no model, an article of type 5: the article's rules", 104, L"DOOR-5", Captioned({30352})},
        {"no model, no article", 104, L"", {}},
    };
    for (const SModel& c : aModels) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(lists.GetComArticleInstallTypes(c.lModel, c.pszArticle), c.vctExpected);
    }
}

TEST_F(ComDoorFittingTypesTest, DestroyingAnyObjectReleasesTheRuleTables)
{
    AddCatalogue();
    {
        CTarmexComDoorFittingTypes lists;
        // Building the lists has created the window model and the door-type service; both must
        // exist here for the null checks below to mean anything.
        EXPECT_NE(CTarmexWindowsFittings::s_pObject, nullptr);
        EXPECT_NE(CTarmexDBHandling::s_pTarmexDoorFittingTypes, nullptr);
        { CTarmexComDoorFittingTypes copy(lists); }
        // The rule tables are shared by the whole process and not counted per object, so the end
        // of a copy releases them although the original is still alive.
        EXPECT_EQ(CTarmexWindowsFittings::s_pObject, nullptr) << "the copy's end ran the clean-up";
        EXPECT_EQ(CTarmexDBHandling::s_pTarmexDoorFittingTypes, nullptr);
        EXPECT_EQ(CTarmexDBHandling::s_pTarmexInstallTypes, nullptr);
        EXPECT_EQ(CTarmexDBHandling::s_pObject, nullptr);
        // The answer comes from entries the object holds itself, which is why it survives the
        // release.
        EXPECT_EQ(lists.GetComInstallTypes(30437), Captioned({501, 502})) << "the lists stay";
        // The change is made while the old object still lives. A new object can show 509 only if
        // it reads the table again.
        ExecutePbz(L"UPDATE InstTypesOfFittingTypes SET InstallTypeTextNumber = 509 WHERE InstallTypeTextNumber = 501");
    }
    CTarmexComDoorFittingTypes fresh;
    EXPECT_EQ(fresh.GetComInstallTypes(30437), Captioned({509, 502})) << "read afresh";
}

} // namespace
