// Speed of the window-fittings catalogue: loading its thirteen caches (what the first window fitting
// working of a job does), and the lookups a window fitting working makes on them: an article's model, the
// model workings of five keys, the macro rows of a working and a working type by ID. A load's time per
// row must stay flat from 1,000 to 100,000 rows per table, and each lookup must cost about the same at
// either size (the caches answer through indexes built at load, never by a scan).
//
// Then the window-fittings model's two queries of a window fitting working, GetWorking and GetMeasures,
// 100,000 calls each over 1,000 and 100,000 "ModelWorkings" rows: the time per call must stay flat, and
// the counter "statements" (statements run during the calls) must be 0: every table is read once, at the
// first call.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzVariablen.h"
#include "catalogue/PbzWindowsUseCases.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexWindowsFittingTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Keys the lookups cycle through: spread over the whole table, few enough to be what one job asks.
constexpr long s_lKeys = 64;

// A rules directory whose thirteen catalogue tables hold lRows rows each. Every model has four model
// workings of working type 85 (profile types -1, 1, 2, 3 on systems 0 and 1) and every working two macro
// rows.
class CBenchCatalogue
{
public:
    explicit CBenchCatalogue(long lRows)
        : m_lRows(lRows),
          m_path(std::filesystem::temp_directory_path() /
                 ("tarmex-catalogue-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lRows)))
    {
        TarmexDeclareTables();
        DbiBuildRulesDatabases(BenchDataDirectory(), m_path, false);
        Use();
        CDbiTransaction transaction(L"WindowsFittings");
        CDirectSQL sql;
        sql.Connect(L"WindowsFittings");
        for (long l = 0; l < lRows; ++l) {
            const CString strNr = ToString(l);
            sql.Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES (?, ?, ?)",
                        CDbiParams{L"Modell " + strNr, l, 40000 + l});
            sql.Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES (?, ?)",
                        CDbiParams{L"A-" + strNr, l / 4});
            sql.Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (?, ?)",
                        CDbiParams{l, l % 100});
            sql.Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (?, ?, 0)",
                        CDbiParams{l, L"T" + strNr});
            sql.Execute(L"INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES (?, ?, ?)",
                        CDbiParams{l % 100, l % 3, 80 + l % 20});
            sql.Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES (?, ?)",
                        CDbiParams{L"Beschreibung " + strNr, l});
            sql.Execute(L"INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) "
                        L"VALUES (?, ?, 0, ?, 0)",
                        CDbiParams{l, L"Mass" + strNr, L"V" + strNr});
            sql.Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, DescriptionTextOhneNumber, MeasureID, "
                        L"ModelID, [Value]) VALUES (?, '', ?, ?, 1.5)",
                        CDbiParams{l, l, l / 4});
            sql.Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, "
                        L"PbzUseCaseID) VALUES (?, ?, ?, ?, 85, 0)",
                        CDbiParams{l / 4, l % 2, l % 4 == 0 ? -1L : l % 4, l / 2});
            sql.Execute(L"INSERT INTO Variablen (Description, ID, [Name], TextNumber) VALUES ('v', ?, ?, 0)",
                        CDbiParams{l, L"N" + strNr});
            sql.Execute(L"INSERT INTO PbzUseCases (ID, TextNumber) VALUES (?, 0)", CDbiParams{l});
            sql.Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, "
                        L"TableNumber) VALUES (?, ?, 'X*10', 'VentSize*5', '80', '', '', '', 'AUL', 1)",
                        CDbiParams{l / 2, 500 + l % 2 * 16});
            sql.Execute(L"INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES ('w', ?, 0, 'W')",
                        CDbiParams{l});
        }
        transaction.Commit();
    }
    ~CBenchCatalogue()
    {
        PbzDeleteCatalogueCaches();
        DbiCloseAllDatabases();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CBenchCatalogue(const CBenchCatalogue&) = delete;
    CBenchCatalogue& operator=(const CBenchCatalogue&) = delete;

    // Makes this directory the rules directory, with no cache of another size left.
    void Use() const
    {
        PbzDeleteCatalogueCaches();
        DbiCloseAllDatabases();
        DbiSetRulesDataDirectory(m_path);
    }
    // The i-th of the keys the lookups cycle through, among lCount.
    long Key(long i, long lCount) const { return (i % s_lKeys) * (lCount / s_lKeys); }
    long GetRows() const { return m_lRows; }

private:
    long m_lRows;
    std::filesystem::path m_path;
};

// One catalogue of each kind per size, filled once for every benchmark of that size and made the rules
// directory. The catalogues of a kind are removed by an exit handler registered after the first one was
// built, so that they go before the database layer's own statics do.
template <class TCatalogue>
TCatalogue& CatalogueOfSize(long lRows)
{
    static std::map<long, std::unique_ptr<TCatalogue>>* s_pCatalogues = nullptr;
    if (!s_pCatalogues) {
        s_pCatalogues = new std::map<long, std::unique_ptr<TCatalogue>>();
        std::atexit([] {
            delete s_pCatalogues;
            s_pCatalogues = nullptr;
        });
    }
    std::unique_ptr<TCatalogue>& rpCatalogue = (*s_pCatalogues)[lRows];
    if (!rpCatalogue)
        rpCatalogue = std::make_unique<TCatalogue>(lRows);
    rpCatalogue->Use();
    return *rpCatalogue;
}

CBenchCatalogue& Catalogue(long lRows)
{
    return CatalogueOfSize<CBenchCatalogue>(lRows);
}

void BM_CatalogueLoad(benchmark::State& state)
{
    const long lRows = state.range(0);
    Catalogue(lRows);
    for (auto _ : state) {
        PbzDeleteCatalogueCaches();
        benchmark::DoNotOptimize(CTarmexWindowsFittingTypes::GetObjectW());
        benchmark::DoNotOptimize(CPbzFittingModels::GetObjectW());
        benchmark::DoNotOptimize(CPbzFittingsTypeModels::GetObjectW());
        benchmark::DoNotOptimize(CPbzFittings::GetObjectW());
        benchmark::DoNotOptimize(CPbzFittingWorkingTypes::GetObjectW());
        benchmark::DoNotOptimize(CPbzModelMeasures::GetObjectW()); // with Measures and MeasuresDescription
        benchmark::DoNotOptimize(CPbzModelWorkings::GetObjectW());
        benchmark::DoNotOptimize(CPbzWorkings::GetObjectW());
        benchmark::DoNotOptimize(CPbzWorkingsTypes::GetObjectW());
        benchmark::DoNotOptimize(CPbzWindowsUseCases::GetObjectW());
        benchmark::DoNotOptimize(CPbzVariablen::GetObjectW());
    }
    state.SetItemsProcessed(state.iterations() * lRows * 13);
}
BENCHMARK(BM_CatalogueLoad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LookupByArticle(benchmark::State& state)
{
    const CBenchCatalogue& catalogue = Catalogue(state.range(0));
    const CPbzFittings* pFittings = CPbzFittings::GetObjectW();
    CString astrArticles[s_lKeys];
    for (long i = 0; i < s_lKeys; ++i)
        astrArticles[i] = L"A-" + ToString(catalogue.Key(i, catalogue.GetRows()));
    long i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pFittings->GetModelID(astrArticles[i++ % s_lKeys]));
}
BENCHMARK(BM_LookupByArticle)->Arg(1000)->Arg(100000);

void BM_LookupFiveKeys(benchmark::State& state)
{
    const CBenchCatalogue& catalogue = Catalogue(state.range(0));
    const CPbzModelWorkings* pModelWorkings = CPbzModelWorkings::GetObjectW();
    long i = 0;
    for (auto _ : state) {
        const long lModel = catalogue.Key(i++, catalogue.GetRows() / 4);
        benchmark::DoNotOptimize(pModelWorkings->GetData(lModel, 85, 2, 0, 0)); // the -1 row and the type-2 row
    }
}
BENCHMARK(BM_LookupFiveKeys)->Arg(1000)->Arg(100000);

void BM_LookupWorkingID(benchmark::State& state)
{
    const CBenchCatalogue& catalogue = Catalogue(state.range(0));
    CPbzWorkings* pWorkings = CPbzWorkings::GetObjectW();
    long i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pWorkings->GetData(catalogue.Key(i++, catalogue.GetRows() / 2)));
}
BENCHMARK(BM_LookupWorkingID)->Arg(1000)->Arg(100000);

void BM_LookupWorkingType(benchmark::State& state)
{
    const CBenchCatalogue& catalogue = Catalogue(state.range(0));
    const CPbzWorkingsTypes* pTypes = CPbzWorkingsTypes::GetObjectW();
    long i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pTypes->GetData(catalogue.Key(i++, catalogue.GetRows())));
}
BENCHMARK(BM_LookupWorkingType)->Arg(1000)->Arg(100000);

// A rules directory for the window-fittings model: lRows "ModelWorkings" rows over lRows / 4 models
// (profile types -1, 1, 2, 3 on systems 0 and 1, working type 85), each model one article "A-<model>"
// and two measures, every working two macro rows; ten fitting types with one model each, so that the
// tree the model builds at its first use stays small and the queries are what is measured. The two
// macros are in the maker's macro-number catalogue.
class CBenchModelCatalogue
{
public:
    explicit CBenchModelCatalogue(long lRows)
        : m_lRows(lRows),
          m_path(std::filesystem::temp_directory_path() /
                 ("tarmex-catalogue-model-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lRows)))
    {
        TarmexDeclareTables();
        DbiBuildRulesDatabases(BenchDataDirectory(), m_path, false);
        Use();
        {
            CDbiTransaction transaction(L"PBZ");
            CDirectSQL sql;
            sql.Connect(L"PBZ");
            sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                        L"VALUES ('Getriebe', 500, 3, 1), ('Getriebe oben', 516, 4, 1)");
            transaction.Commit();
        }
        CDbiTransaction transaction(L"WindowsFittings");
        CDirectSQL sql;
        sql.Connect(L"WindowsFittings");
        for (long l = 0; l < 10; ++l) {
            sql.Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (?, ?, 0)", CDbiParams{l, L"T"});
            sql.Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (?, ?)", CDbiParams{l, l});
            sql.Execute(L"INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES (?, 0, 85)",
                        CDbiParams{l});
        }
        for (long l = 0; l < lRows; ++l) {
            const long lModel = l / 4;
            sql.Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, "
                        L"PbzUseCaseID) VALUES (?, ?, ?, ?, 85, 0)",
                        CDbiParams{lModel, l % 2, l % 4 == 0 ? -1L : l % 4, l});
            sql.Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, "
                        L"TableNumber) VALUES (?, 500, 'X*10', 'VentSize*5', '80', '', '', '', 'AUL', 1), "
                        L"(?, 516, '(Length-X)*10', 'VentSize*5', '120', '400', '', '', 'AOL', 1)",
                        CDbiParams{l, l});
            if (l % 4 != 0)
                continue;
            sql.Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES ('M', ?, 0)",
                        CDbiParams{lModel});
            sql.Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES (?, ?)",
                        CDbiParams{L"A-" + ToString(lModel), lModel});
            sql.Execute(L"INSERT INTO ModelMeasures (DescriptionTextNumber, DescriptionTextOhneNumber, MeasureID, "
                        L"ModelID, [Value]) VALUES (30346, '', 1, ?, 35.0), (0, '', 2, ?, 12.5)",
                        CDbiParams{lModel, lModel});
        }
        sql.Execute(L"INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) VALUES "
                    L"(1, 'Dorn', 0, 'D', 0), (2, 'Hoehe', 0, 'H', 0)");
        sql.Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES ('Zylindermass', 30346)");
        transaction.Commit();
    }
    ~CBenchModelCatalogue()
    {
        Release();
        DbiCloseAllDatabases();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CBenchModelCatalogue(const CBenchModelCatalogue&) = delete;
    CBenchModelCatalogue& operator=(const CBenchModelCatalogue&) = delete;

    // Makes this directory the rules directory, with no model, cache or macro catalogue of another left.
    void Use() const
    {
        Release();
        DbiCloseAllDatabases();
        DbiSetRulesDataDirectory(m_path);
    }
    // The i-th article the calls cycle through, spread over all models.
    CString Article(long i) const { return L"A-" + ToString((i % s_lKeys) * (m_lRows / 4 / s_lKeys)); }

private:
    static void Release()
    {
        CTarmexWindowsFittings::DeleteObject();
        PbzDeleteCatalogueCaches();
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }

    long m_lRows;
    std::filesystem::path m_path;
};

// One window fitting working's questions: its macros (profile type 2 on system 0: the -1 row and the
// type-2 row of its model, two macros each) and its measures.
void BM_ModelGetWorkingAndMeasures(benchmark::State& state)
{
    const CBenchModelCatalogue& catalogue = CatalogueOfSize<CBenchModelCatalogue>(state.range(0));
    CString astrArticles[s_lKeys];
    for (long i = 0; i < s_lKeys; ++i)
        astrArticles[i] = catalogue.Article(i);
    const CTarmexWindowsFittings* pModel = CTarmexDBHandling::GetObjectWindowsFittings();
    pModel->GetWorking(astrArticles[0], 85, 2, 0, 1); // the first call reads the tables
    pModel->GetMeasures(astrArticles[0]);
    const long long llBefore = CDbiConnection::GetStatementCount();
    long i = 0;
    for (auto _ : state) {
        const CString& strArticle = astrArticles[i++ % s_lKeys];
        benchmark::DoNotOptimize(pModel->GetWorking(strArticle, 85, 2, 0, 1));
        benchmark::DoNotOptimize(pModel->GetMeasures(strArticle));
    }
    state.counters["statements"] = static_cast<double>(CDbiConnection::GetStatementCount() - llBefore);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelGetWorkingAndMeasures)->Arg(1000)->Arg(100000)->Iterations(100000);

} // namespace
