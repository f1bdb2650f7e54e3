// Speed of the window fittings: the dispatcher over N turn-tilt vents (1,000 to 10,000), each with two
// window-fitting workings (the gear of working type 85 and the corner drive of type 94) that the
// window-fittings catalogue machines with two macros each. The time per vent must stay the same: the
// catalogue is read once a job and kept until the hub's clean-up, the keys come from the bar and its
// field, and nothing is scanned per working but the catalogue rows of the article's model. A job of
// 1,000 vents runs as many SQL statements as a job of 10.

#include "BenchDispatch.h"
#include "BenchRulesFolder.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "job/PbzAluCreator.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr long s_lVentUseCase = 27;
constexpr long s_lInward = 21;
constexpr long s_lTurnTilt = 300;

// A fresh rules directory with the machine row, the macros 500 and 516 and a catalogue whose model 10
// (article EG-85) machines working types 85 and 94 on any profile type, and 200 other models.
class CWindowRules : public CBenchCreatorRules
{
public:
    CWindowRules() : CBenchCreatorRules("windowfitting")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"DELETE FROM MakroNumbersVelmora WHERE MakroNumber IN (500, 516)");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('b', 500, 3, 1), ('s', 516, 4, 1)");
        CDbiTransaction transaction(L"WindowsFittings");
        CDirectSQL sql;
        sql.Connect(L"WindowsFittings");
        for (const wchar_t* pszTable : {L"FittingTypes", L"FittingModels", L"FittingTypeModels", L"Fittings",
                                        L"WorkingsTypes", L"FittingWorkingTypes", L"ModelWorkings", L"Workings"})
            sql.Execute(CString(L"DELETE FROM ") + pszTable);
        sql.Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 32601)");
        sql.Execute(L"INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES "
                    L"('Getriebe', 85, 32603, 'G'), ('Eck', 94, 32603, 'E')");
        for (long lModel = 10; lModel <= 210; ++lModel) {
            const CString strArticle = lModel == 10 ? CString(L"EG-85") : CString(L"EG-") + CString(std::to_wstring(lModel).c_str());
            sql.Execute(L"INSERT INTO FittingModels (Description, ModelID, SubUseCaseID) VALUES ('m', ?, 0)", CDbiParams{lModel});
            sql.Execute(L"INSERT INTO FittingTypeModels (FittingModelID, FittingTypeID) VALUES (?, 1)", CDbiParams{lModel});
            sql.Execute(L"INSERT INTO Fittings (Article, FittingModelID) VALUES (?, ?)", CDbiParams{strArticle, lModel});
            for (long lType : {85L, 94L})
                sql.Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, "
                            L"PbzUseCaseID) VALUES (?, 0, -1, ?, ?, 0)",
                            CDbiParams{lModel, lModel, lType});
            sql.Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, "
                        L"TableNumber) VALUES (?, 500, 'X*10', 'VentSize*5', '80', '', '', '', 'AUL', 1), "
                        L"(?, 516, '(Length-X)*10', 'VentSize*5', '120', '400', '', '', 'AOL', 1)",
                        CDbiParams{lModel, lModel});
        }
        sql.Execute(L"INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES (1, 0, 85), (1, 0, 94)");
        transaction.Commit();

        // The host's master data the conditions ask: a vent use case, an inward opening code, a
        // turn-tilt opening type.
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        data.GetOpeningCodeFamilies().Add(L"Inward", s_lInward);
        data.GetOpeningCodeFamilies().Add(L"DIN_Rechts", s_lInward);
        data.AddOpeningType({s_lTurnTilt, L"Dreh-Kipp", {L"TiltWindow"}});
        CPamUseCaseData vent(s_lVentUseCase, L"Fluegel", true);
        vent.SetFamilies({L"Vent"});
        CPamArticleAdmin::GetObjectW()->SetUseCases({vent});

        MakeCreator();
    }
    ~CWindowRules()
    {
        DropCreator();
        CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
        CPamArticleAdmin::GetObjectW()->SetUseCases({});
    }
};

// lVents bottom vent bars, each in a turn-tilt field of its own with the gear part EG-85 and its two
// window-fitting workings.
std::unique_ptr<CPbzProject> MakeVents(long lVents, CPbzAluCreator& creator)
{
    auto pProject = std::make_unique<CPbzProject>();
    for (long l = 0; l < lVents; ++l) {
        CPbzField* pField = pProject->AddField(std::make_unique<CPbzField>(l + 1));
        pField->SetOpeningType(L"Dreh-Kipp", s_lTurnTilt);
        pField->SetOpeningCode(s_lInward);
        pField->SetOpeningKind(1);
        pField->SetLeafCount(1);
        CPbzFittingPart* pPart = pProject->AddFittingPart(std::make_unique<CPbzFittingPart>(l + 1));
        pPart->SetArticle(L"EG-85");
        pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(1));
        pPart->SetField(pField);
        pField->AddFitting(pPart);

        auto pBar = std::make_unique<CPbzWorkPiece>();
        pBar->SetID(l + 1);
        pBar->SetArticleNo(L"470020");
        pBar->SetProfileName(L"Fluegel unten");
        pBar->SetProfileType(235);
        pBar->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
        pBar->SetSystemIDs(12, 0, 0);
        pBar->SetPositionCode(4);
        pBar->SetLength(560.0 + 10.0 * (l % 50));
        pBar->SetChamber(24.0);
        pBar->SetField(pField);
        pBar->SetCreator(&creator);
        CPbzWorkPiece* p = pProject->AddWorkPiece(std::move(pBar));
        pField->AddVentProfile(p, 1, 4);
        for (long lType : {85L, 94L}) {
            auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortWindowFitting, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
            pWorking->SetFittingPart(pPart);
            pPart->AddWorking(p->AddWorking(std::move(pWorking)));
        }
    }
    return pProject;
}

// Dispatches every bar once, its workings marked not executed first (timed with it); answers the
// macros made.
size_t RunJob(const CPbzProject& project)
{
    BenchResetExecuted(project.GetWorkPieces());
    return BenchRunDispatcher(project.GetWorkPieces());
}

void BM_WindowFittingPerVent(benchmark::State& state)
{
    CWindowRules rules;
    const long lVents = state.range(0);
    std::unique_ptr<CPbzProject> pProject = MakeVents(lVents, rules.Creator());
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = RunJob(*pProject);
        benchmark::DoNotOptimize(nMacros);
    }
    // Two macros for each of the two workings of a vent.
    if (nMacros < static_cast<size_t>(4 * lVents))
        state.SkipWithError(("a window working found no macros: " + std::to_string(nMacros) + " macros").c_str());
    state.SetItemsProcessed(state.iterations() * lVents);
    state.SetLabel("items: vents");
    state.SetComplexityN(lVents);
}
BENCHMARK(BM_WindowFittingPerVent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The statements of a job of 10 vents and of one of 1,000, each after a fresh clean-up of the hub (so
// that each job reads the catalogue once), as counters: they must be equal.
void BM_WindowFittingStatements(benchmark::State& state)
{
    CWindowRules rules;
    std::unique_ptr<CPbzProject> pSmall = MakeVents(10, rules.Creator());
    std::unique_ptr<CPbzProject> pLarge = MakeVents(1000, rules.Creator());
    long long llSmall = 0;
    long long llLarge = 0;
    for (auto _ : state) {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        long long llBefore = CDbiConnection::GetStatementCount();
        RunJob(*pSmall);
        llSmall = CDbiConnection::GetStatementCount() - llBefore;
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        llBefore = CDbiConnection::GetStatementCount();
        RunJob(*pLarge);
        llLarge = CDbiConnection::GetStatementCount() - llBefore;
    }
    state.counters["statements_10"] = static_cast<double>(llSmall);
    state.counters["statements_1000"] = static_cast<double>(llLarge);
    if (llSmall != llLarge)
        state.SkipWithError("1,000 vents ran more statements than 10");
}
BENCHMARK(BM_WindowFittingStatements)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
