// The life of every catalogue cache (and of the door-fitting-type caches of "PBZ"): read once, shared by every holder, ended by DeleteObject, read
// afresh afterwards, and never kept half-built when its table cannot be read.

#include "CatalogueTestFixture.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzInstallationTypeOfWorkTypes.h"
#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzVariablen.h"
#include "catalogue/PbzWindowsUseCases.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexWindowsFittingTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/EavException.h"

#include <functional>
#include <vector>

namespace {

using CatalogueCacheLifeTest = CCatalogueTest;

// One row of the life test. The check is stored as a function so that caches of unrelated classes
// fit into one array, and it gets its own row passed in because the template knows the cache class
// but not its table, source name or database. A row that leaves out the last member works on
// "WindowsFittings".
struct SCacheCase
{
    const wchar_t* pszTable;
    const wchar_t* pszSource; // the source the catch chain names
    std::function<void(const SCacheCase&)> fnCheck;
    const wchar_t* pszDatabase = L"WindowsFittings"; // the table's logical database
};

// One cache's life on an empty table, and a failed read of its renamed table.
template <class TCache>
void CheckLife(const SCacheCase& c)
{
    // One body runs for every cache, so the table name is added to each failure message.
    // "FittingTypes" comes up twice, once for each of two databases.
    SCOPED_TRACE(CString(c.pszTable).ToUtf8());
    // Reads are proved by counting statements. The cache must not be loaded when the check starts,
    // or the first request would run no statement and the comparison below would fail.
    const long long llBefore = CCatalogueTest::StatementCount();
    TCache* pFirst = TCache::GetObjectW();
    ASSERT_NE(pFirst, nullptr);
    const long long llRead = CCatalogueTest::StatementCount();
    EXPECT_GT(llRead, llBefore);
    EXPECT_EQ(TCache::GetObjectW(), pFirst);
    EXPECT_EQ(CCatalogueTest::StatementCount(), llRead) << "the second holder reads nothing";

    {
        TCache copy(*TCache::GetObjectW()); // a copy is no instance: destroying it ends nothing
    }
    EXPECT_EQ(TCache::GetObjectW(), pFirst);

    // The second call finds no instance left and must do nothing. From here on pFirst points to a
    // destroyed object and must not be used.
    TCache::DeleteObject();
    TCache::DeleteObject();
    TCache::GetObjectW();
    // The counter shows the fresh read; comparing pointers would not, since a new instance may be
    // given the address of the old one.
    EXPECT_GT(CCatalogueTest::StatementCount(), llRead) << "read again after DeleteObject";
    // The cache must be empty before its table is renamed: a loaded instance would answer from
    // memory and never meet the missing table.
    TCache::DeleteObject();

    const CString strTable(c.pszTable);
    // Renaming keeps the table and its columns for the retry below. The database has to be named
    // because the same table name is used in more than one of them.
    CCatalogueTest::Execute(L"ALTER TABLE " + strTable + L" RENAME TO Away", CDbiParams(), c.pszDatabase);
    try {
        TCache::GetObjectW();
        ADD_FAILURE() << "a missing table must fail the read";
    } catch (const CEavException& e) {
        // back() on an empty list would be undefined, so the test stops here if the exception
        // carries no path.
        ASSERT_FALSE(e.GetPaths().empty());
        EXPECT_EQ(e.GetPaths().back().first, CString(c.pszSource));
    }
    CCatalogueTest::Execute(L"ALTER TABLE Away RENAME TO " + strTable, CDbiParams(), c.pszDatabase);
    const long long llRetry = CCatalogueTest::StatementCount();
    EXPECT_NE(TCache::GetObjectW(), nullptr);
    // An instance left over from the failed read would be handed out without a statement, so a
    // rising count shows that the table was read anew.
    EXPECT_GT(CCatalogueTest::StatementCount(), llRetry) << "no instance was kept: the next request reads";
}

// Runs the same life check on sixteen caches, each with its own instantiation of CheckLife.
TEST_F(CatalogueCacheLifeTest, EveryCacheIsReadOnceDeletedHarmlesslyAndRetriedAfterAFailedRead)
{
    // Twelve of the caches report this one source name when their read fails; the others name a
    // source of their own.
    const wchar_t* const pszData = L".\\TarmexWindowsFittingsData.cpp";
    const SCacheCase aCases[] = {
        {L"FittingModels", pszData, CheckLife<CPbzFittingModels>},
        {L"Fittings", pszData, CheckLife<CPbzFittings>},
        {L"FittingTypeModels", pszData, CheckLife<CPbzFittingsTypeModels>},
        {L"FittingTypes", L".\\TarmexWindowsFittingTypes.cpp", CheckLife<CTarmexWindowsFittingTypes>},
        {L"FittingWorkingTypes", pszData, CheckLife<CPbzFittingWorkingTypes>},
        {L"MeasuresDescription", pszData, CheckLife<CPbzMeasuresDescription>},
        {L"Measures", pszData, CheckLife<CPbzMeasures>},
        {L"ModelMeasures", pszData, CheckLife<CPbzModelMeasures>},
        {L"ModelWorkings", pszData, CheckLife<CPbzModelWorkings>},
        {L"Variablen", pszData, CheckLife<CPbzVariablen>},
        {L"PbzUseCases", pszData, CheckLife<CPbzWindowsUseCases>},
        {L"Workings", pszData, CheckLife<CPbzWorkings>},
        {L"WorkingsTypes", pszData, CheckLife<CPbzWorkingsTypes>},
        // The door fitting types and installation types of the delivered rules.
        {L"FittingTypes", L".\\TarmexDoorFittingTypes.cpp", CheckLife<CTarmexDoorFittingTypes>, L"PBZ"},
        {L"InstTypesOfFittingTypes", L".\\TarmexInstallTypes.cpp", CheckLife<CTarmexInstallTypes>, L"PBZ"},
        {L"InstallationTypeOfWorkTypes", L".\\PbzInstallationTypeOfWorkTypes.cpp",
         CheckLife<CPbzInstallationTypeOfWorkTypes>, L"PBZ"},
    };
    for (const SCacheCase& c : aCases)
        c.fnCheck(c);
}

// Uses the measure descriptions because a lookup of an absent number adds an entry there, which
// makes a leftover of the old instance visible.
TEST_F(CatalogueCacheLifeTest, AReloadSeesTheCurrentRowsAndNoneOfTheEntriesLookupsAdded)
{
    Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES ('a', 5)");
    CPbzMeasuresDescription* pDescriptions = CPbzMeasuresDescription::GetObjectW();
    // No row has the number 77, so the lookup itself puts it into the list: 5 from the table, 77
    // from memory.
    pDescriptions->GetData(77);
    EXPECT_EQ(pDescriptions->GetTextNumbers(), (CTVector<long>{5, 77}));
    Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES ('b', 6)");
    EXPECT_EQ(pDescriptions->GetTextNumbers(), (CTVector<long>{5, 77})) << "answers from memory until deleted";

    // Ends the instance behind pDescriptions, so the next check asks for a new one. Its list 5, 6
    // shows both effects: 77 is gone with the old memory and 6 has come from the table.
    PbzDeleteCatalogueCaches();
    EXPECT_EQ(CPbzMeasuresDescription::GetObjectW()->GetTextNumbers(), (CTVector<long>{5, 6}));
}

// Loading the model measures also loads the measures when a row names one. Here the inner read
// fails, and the exception must leave neither the inner nor the outer cache behind.
TEST_F(CatalogueCacheLifeTest, AModelMeasureWhoseMeasuresCannotBeReadKeepsNeitherCache)
{
    // The row names measure 1, which is what makes the load ask for the table "Measures".
    Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, MeasureID, ModelID, [Value]) VALUES (0, 1, 10, 2.5)");
    Execute(L"INSERT INTO Measures (ID, [Name]) VALUES (1, 'Dorn')");
    Execute(L"ALTER TABLE Measures RENAME TO Away");
    EXPECT_THROW(CPbzModelMeasures::GetObjectW(), CEavException);
    Execute(L"ALTER TABLE Away RENAME TO Measures");
    const CTVector<CPbzModelMeasure> vctMeasures = CPbzModelMeasures::GetObjectW()->GetData(10);
    ASSERT_EQ(vctMeasures.size(), 1u);
    // The name can only come from "Measures", so it shows that the inner cache was read after the
    // table got its name back.
    EXPECT_EQ(vctMeasures[0].GetMeasureIDData().GetName(), CString(L"Dorn"));
}

TEST_F(CatalogueCacheLifeTest, ReleasingTheCataloguePassesEveryCacheAndIsHarmlessTwice)
{
    // Three caches are loaded so that the first release has something to end; the second release
    // finds none.
    CPbzFittings::GetObjectW();
    CPbzVariablen::GetObjectW();
    CPbzWindowsUseCases::GetObjectW();
    PbzDeleteCatalogueCaches();
    PbzDeleteCatalogueCaches();
    // Rows inserted after the release are seen only if the caches read again; an instance that had
    // survived would still hold its empty table.
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10)");
    Execute(L"INSERT INTO PbzUseCases (ID, TextNumber) VALUES (3, 104)");
    EXPECT_EQ(CPbzFittings::GetObjectW()->GetModelID(L"EG-85"), 10);
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(L"Fenster"), 3);
}

// The copy must own its rows: the instance it was taken from is destroyed before the copy is asked
// anything.
TEST_F(CatalogueCacheLifeTest, ACopyAnswersLikeTheInstanceAndOutlivesIt)
{
    Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES ('EG-85', 10), ('EG-86', 10)");
    CPbzFittings copy(*CPbzFittings::GetObjectW());
    copy.SetState(eDataUnchanged);
    CPbzFittings::DeleteObject();
    EXPECT_EQ(copy.GetModelID(L"EG-86"), 10);
    EXPECT_EQ(copy.GetArticles(10), (CTVector<CString>{L"EG-85", L"EG-86"}));
    EXPECT_EQ(copy.GetState(), eDataUnchanged);
    copy.Save(); // writes nothing
    EXPECT_EQ(copy.GetData().size(), 2u);
}

} // namespace

namespace {

// One catalogue cache: its name, whether its GetObjectW read the table just now (it was not loaded),
// and whether the model's Save takes it.
struct SCatalogueCache
{
    const char* pszName;
    std::function<void()> fnGet;
    // True for nine of the thirteen caches; false for the fitting types, the variables, the use
    // cases and the working types.
    bool bSaved;
};

// Whether fnGet read its table: true when the cache was not loaded.
bool Reads(const std::function<void()>& fnGet)
{
    // Asking loads the cache as a side effect, so a second call straight after the first gives
    // false. Callers must release the cache before they ask again.
    const long long llBefore = CCatalogueTest::StatementCount();
    fnGet();
    return CCatalogueTest::StatementCount() > llBefore;
}

// The table shared by the two model tests below. It is built at the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<SCatalogueCache>& CatalogueCaches()
{
    static const std::vector<SCatalogueCache> s_vct = {
        {"Measures", [] { CPbzMeasures::GetObjectW(); }, true},
        {"MeasuresDescription", [] { CPbzMeasuresDescription::GetObjectW(); }, true},
        {"ModelMeasures", [] { CPbzModelMeasures::GetObjectW(); }, true},
        {"Workings", [] { CPbzWorkings::GetObjectW(); }, true},
        {"ModelWorkings", [] { CPbzModelWorkings::GetObjectW(); }, true},
        {"FittingWorkingTypes", [] { CPbzFittingWorkingTypes::GetObjectW(); }, true},
        {"Fittings", [] { CPbzFittings::GetObjectW(); }, true},
        {"FittingTypes", [] { CTarmexWindowsFittingTypes::GetObjectW(); }, false},
        {"FittingModels", [] { CPbzFittingModels::GetObjectW(); }, true},
        {"FittingTypeModels", [] { CPbzFittingsTypeModels::GetObjectW(); }, true},
        {"Variablen", [] { CPbzVariablen::GetObjectW(); }, false},
        {"PbzUseCases", [] { CPbzWindowsUseCases::GetObjectW(); }, false},
        {"WorkingsTypes", [] { CPbzWorkingsTypes::GetObjectW(); }, false},
    };
    return s_vct;
}

} // namespace

TEST_F(CatalogueCacheLifeTest, TheModelsReleaseEndsAllThirteenCaches)
{
    for (const SCatalogueCache& cache : CatalogueCaches()) {
        SCOPED_TRACE(cache.pszName);
        cache.fnGet();
        // The model is requested after the cache is loaded, so the next check shows that creating
        // it does not drop a cache that is already there.
        CTarmexWindowsFittings::GetObjectW();
        EXPECT_FALSE(Reads(cache.fnGet)) << "still loaded while the model lives";
        CTarmexWindowsFittings::DeleteObject();
        // This check loads the cache again, and it stays loaded into the next pass, where the
        // model's next DeleteObject comes after it.
        EXPECT_TRUE(Reads(cache.fnGet)) << "released with the model";
    }
}

TEST_F(CatalogueCacheLifeTest, TheModelsSaveTakesTheNineCachesWithADataState)
{
    CTarmexWindowsFittings::GetObjectW();
    for (const SCatalogueCache& cache : CatalogueCaches()) {
        SCOPED_TRACE(cache.pszName);
        // Needed in every pass, because the Reads call at the end of a pass loads a cache that
        // Save may have left alone, which would spoil the next count.
        PbzDeleteCatalogueCaches(); // the model stays
        const long long llBefore = StatementCount();
        CTarmexWindowsFittings::Save();
        EXPECT_GT(StatementCount(), llBefore) << "Save loads the caches it takes";
        // A cache that Save took is already loaded, so asking for it reads nothing: for "Measures"
        // bSaved is true and Reads gives false. For "Variablen" it is the other way round.
        EXPECT_EQ(Reads(cache.fnGet), !cache.bSaved);
    }
}
