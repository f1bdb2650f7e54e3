// Speed of the fixing driver. Its cost must grow linearly with what it lays out: a mullion with N joints
// on each long face (every stretch cut again at the opposite face's joints, found by position), an
// upright house-door frame with N door stretches and N hinge areas (every stretch kept clear of the
// hinges, the areas read once per bar), and a job of N outer frames. Time per item at 8192 should stay
// within 1.5 times that at 256.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DirectSQL.h"
#include "eav/AttrList.h"
#include "eav/EavSettings.h"
#include "host/HostDataFile.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "workings/general/TarmexFixing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 12, "name": "W 72", "kind": 2, "welt": 23.0 } ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] }, { "id": 9, "name": "Pfosten" } ],
  "kindFamilies": { "HouseDoor": [7] },
  "openingTypes": [ { "id": 43, "vents": 2 } ],
  "lookups": { "pbzUseCase": [ { "openingType": 43, "result": 2 } ] },
  "fabricationData": [
    { "number": 1, "fixing": { "minLengthTwoFixings": 300, "maxLengthTwoFixings": 1000, "maxFixingDistance": 700 } },
    { "number": 2, "fixing": { "minLengthTwoFixings": 300, "maxLengthTwoFixings": 1000, "maxFixingDistance": 700 },
      "fixingHoleHingeSideAdapt": true }
  ]
})";

// A fresh rules directory with the fixing rule of system 12 (macro 55), the machine's settings row and
// the host data above.
class CFixingBenchRules : public CBenchCreatorRules
{
public:
    CFixingBenchRules() : CBenchCreatorRules("fixing")
    {
        {
            std::ofstream out(m_folder.Path() / "host.json");
            out << s_pszHostData;
        }
        CHostDataFile::Load(m_folder.Path() / "host.json");
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('Befestigungsbohrung', 55, 2, 1)");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, M1, M2, MacroNr, Name1, Name2, RefPoint, [System], "
                    L"TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID) "
                    L"VALUES (1, '0', 'Chamber*10', 55, 'TBL', 'left + right', 'AOL', 12, 1, 2, 8, '0', '1', 104)");
        // The creator reads its settings when it is made: only now that the rules directory is set.
        MakeCreator();
    }
    ~CFixingBenchRules()
    {
        // The creator goes before the host data it was made on.
        DropCreator();
        CHostDataFile::Clear();
    }
};

// A bar of system 12 in its own project, with a fixing working of type 2.
struct SBenchBar
{
    SBenchBar(long lUseCase, double dLength, CPbzAluCreator& creator)
    {
        auto pPiece = std::make_unique<CPbzWorkPiece>();
        pPiece->SetID(1);
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        pPiece->SetLength(dLength);
        pPiece->SetSystemIDs(12, 12, 12);
        pPiece->SetCreator(&creator);
        m_pPiece = m_project.AddWorkPiece(std::move(pPiece));
        auto pJoined = std::make_unique<CPbzWorkPiece>();
        pJoined->SetID(2);
        pJoined->SetUseCase(static_cast<PamUseCase::EUseCase>(9));
        m_pJoined = m_project.AddWorkPiece(std::move(pJoined));
        auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(104),
                                                      PBZ::eSideLeft);
        CEavAttrList info;
        info.AddLong(L"FixingType", 2);
        pWorking->SetWorkingInfo(info);
        m_pWorking = m_pPiece->AddWorking(std::move(pWorking));
    }
    CPbzConnection* Joint(PBZ::EProfileSide eSide, double dPosition, CPbzField* pFieldBefore = nullptr)
    {
        auto pConnection = std::make_unique<CPbzConnection>(++m_lNextID);
        pConnection->SetConnectionType(CElmJointingType::eStumpf);
        pConnection->SetPosition(dPosition);
        pConnection->SetAngle(std::numbers::pi / 2.0);
        pConnection->SetConnectedProfile(m_pJoined);
        pConnection->SetFieldBefore(pFieldBefore);
        CPbzConnection* p = m_project.AddConnection(std::move(pConnection));
        m_pPiece->EnsureConnectionSide(eSide).AddConnection(p);
        return p;
    }
    size_t Run()
    {
        m_pWorking->SetExecuted(false);
        CTarmexFixing fixing(m_pPiece);
        return fixing.Go(m_pWorking).size();
    }

    CPbzProject m_project;
    CPbzWorkPiece* m_pPiece = nullptr;
    CPbzWorkPiece* m_pJoined = nullptr;
    CPbzWorking* m_pWorking = nullptr;
    long m_lNextID = 0;
};

// A mullion with N joints on each long face, offset against each other: N stretches per face, each cut
// once at the opposite face.
void BM_MullionJoints(benchmark::State& state)
{
    const long n = state.range(0);
    CFixingBenchRules rules;
    SBenchBar bar(9, static_cast<double>(n) * 1000.0 + 2000.0, rules.Creator());
    bar.m_pPiece->SetFabricationDataNo(1);
    for (long i = 0; i < n; ++i) {
        bar.Joint(PBZ::eSideRight, 500.0 + 1000.0 * static_cast<double>(i));
        bar.Joint(PBZ::eSideLeft, 1000.0 + 1000.0 * static_cast<double>(i));
    }
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = bar.Run();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros == 0)
        state.SkipWithError("no fixings");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MullionJoints)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMillisecond);

// An upright house-door frame of N door stretches of 1000 mm, a hinge in each: five fixings per stretch
// kept clear of the hinges.
void BM_HouseDoorHingeAreas(benchmark::State& state)
{
    const long n = state.range(0);
    CFixingBenchRules rules;
    SBenchBar bar(8, static_cast<double>(n) * 1000.0 + 1000.0, rules.Creator());
    bar.m_pPiece->SetPositionCode(1);
    bar.m_pPiece->SetFabricationDataNo(2);
    auto pField = std::make_unique<CPbzField>(1);
    pField->SetOpeningType(L"Haustür", 43);
    pField->SetOpeningKind(7);
    CPbzField* pDoor = bar.m_project.AddField(std::move(pField));
    bar.Joint(PBZ::eSideStart, 0.0);
    for (long i = 1; i <= n; ++i) {
        bar.Joint(PBZ::eSideRight, 1000.0 * static_cast<double>(i), pDoor);
        auto pHinge = std::make_unique<CPbzWorking>(PBZ::EWorkingSort(4), static_cast<PBZ::EWorkingType>(1),
                                                    PBZ::eSideLeft);
        CEavAttrList info;
        info.AddDouble(L"InstallDistance", 1000.0 * static_cast<double>(i) - 270.0);
        pHinge->SetWorkingInfo(info);
        bar.m_pPiece->AddWorking(std::move(pHinge));
    }
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = bar.Run();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros == 0)
        state.SkipWithError("no fixings");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HouseDoorHingeAreas)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMillisecond);

// A job of N outer frames, each with its fixing working.
void BM_FrameJob(benchmark::State& state)
{
    const long n = state.range(0);
    CFixingBenchRules rules;
    std::vector<std::unique_ptr<SBenchBar>> vctBars;
    for (long i = 0; i < n; ++i) {
        auto pBar = std::make_unique<SBenchBar>(8, 1000.0 + static_cast<double>(i % 1000), rules.Creator());
        pBar->m_pPiece->SetFabricationDataNo(1);
        pBar->Joint(PBZ::eSideStart, 0.0);
        pBar->Joint(PBZ::eSideEnd, pBar->m_pPiece->GetLength());
        vctBars.push_back(std::move(pBar));
    }
    size_t nMacros = 0;
    for (auto _ : state) {
        for (auto& pBar : vctBars)
            nMacros += pBar->Run();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros == 0)
        state.SkipWithError("no fixings");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameJob)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMillisecond);

} // namespace
