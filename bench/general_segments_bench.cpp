// Speed of the general workings that walk a bar's joints and lay out positions per segment: the
// front-chamber ventilation (103), glazing clips (109), unitised-facade side ventilation (111),
// half-shell holders (112), anchor plates (115) and unitised-facade glass supports (116), each over one
// bar with N joints on both long faces. The time per joint must stay the same from 256 to 8,192 joints:
// the walks touch each joint once, the rules are read once per job and found by their key.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "working/PbzWorkerTables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A fresh rules directory with one rule row for each working type on the bench bar (system 42, use
// case 400, profile type 64), and the master data the walks ask: window kind 1, fixed glazing type 0.
class CSegmentRules : public CBenchCreatorRules
{
public:
    CSegmentRules() : CBenchCreatorRules("segments")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('m', 405, 3, 2)");
        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        long lCurrentNr = 0;
        auto Row = [&](long lWorkID, long lType, long lUseCase, const wchar_t* pszName1, const wchar_t* pszWert1,
                       const wchar_t* pszName2, const wchar_t* pszWert2) {
            sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, "
                        L"[System], TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID) "
                        L"VALUES (?, '0', '200', '50', 405, ?, ?, 'AOR', 42, 2, ?, ?, ?, ?, ?)",
                        CDbiParams{++lCurrentNr, pszName1, pszName2, lType, lUseCase, pszWert1, pszWert2, lWorkID});
        };
        Row(103, 0, 8, L"Dummy", L"-1", L"Dummy", L"-1");
        Row(109, 0, 0, L"Dummy", L"-1", L"Dummy", L"-1");
        for (long lType = 1; lType <= 8; ++lType)
            Row(111, lType, 400, L"Dummy", L"-1", L"Dummy", L"-1");
        Row(112, 0, 0, L"Dummy", L"-1", L"Dummy", L"-1");
        Row(115, 0, 400, L"Dummy", L"-1", L"Dummy", L"-1");
        Row(116, 0, 400, L"PrType64", L"0", L"IsolatorSize0", L"0");
        transaction.Commit();
        CPbzSystemData* pData = CPbzDBHandling::GetObjectW()->GetSystemData();
        pData->SetKindFamily(L"Window", {1});
        pData->AddOpeningType({0, L"Festverglasung", {L"FixingGlass"}});
        // The creator reads the settings when it is made: only once the rules folder is set.
        MakeCreator();
    }
    ~CSegmentRules()
    {
        // The creator goes before the master data it was made on.
        DropCreator();
        CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    }

};

// A unitised-facade transom with lJoints joints 400 mm apart on each long face, every segment a fixed
// glazing of a window kind that carries the anchor fitting and has a vent.
class CJointedBar
{
public:
    CJointedBar(long lJoints, CPbzCreator* pCreator) : m_field(1), m_anchor(1)
    {
        m_anchor.SetFittingType(static_cast<PBZ::EPbzFittingType>(84));
        m_anchor.SetFittingPartCode(31853);
        m_field.SetOpeningType(L"Festverglasung", 0);
        m_field.SetOpeningKind(1);
        m_field.AddFitting(&m_anchor);
        m_pJoined = MakeProfile(60);
        m_pJoined->SetChamber(20.0);
        m_field.AddVentProfile(m_pJoined.get(), 1, 4);
        m_pBar = MakeProfile(400);
        m_pBar->SetLength(400.0 * static_cast<double>(lJoints - 1));
        m_pBar->SetChamber(24.0);
        m_pBar->SetCreator(pCreator);
        for (PBZ::EProfileSide eSide : {PBZ::eSideLeft, PBZ::eSideRight}) {
            for (long i = 0; i < lJoints; ++i) {
                auto pConnection = std::make_unique<CPbzConnection>(static_cast<long>(m_vctConnections.size()) + 1);
                pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(8));
                pConnection->SetPosition(400.0 * static_cast<double>(i));
                pConnection->SetAngle(std::numbers::pi / 2.0);
                pConnection->SetConnectedProfile(m_pJoined.get());
                pConnection->SetFieldBefore(i > 0 ? &m_field : nullptr);
                pConnection->SetFieldAfter(i + 1 < lJoints ? &m_field : nullptr);
                m_pBar->EnsureConnectionSide(eSide).AddConnection(pConnection.get());
                m_vctConnections.push_back(std::move(pConnection));
            }
        }
    }
    CPbzWorkPiece* Bar() const { return m_pBar.get(); }

private:
    static std::unique_ptr<CPbzWorkPiece> MakeProfile(long lUseCase)
    {
        auto p = std::make_unique<CPbzWorkPiece>();
        p->SetArticleNo(L"530010");
        p->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        p->SetSystemIDs(42, 42, 42);
        p->SetProfileType(64);
        p->SetLength(1000.0);
        return p;
    }

    CPbzField m_field;
    CPbzFittingPart m_anchor;
    std::unique_ptr<CPbzWorkPiece> m_pJoined;
    std::unique_ptr<CPbzWorkPiece> m_pBar;
    std::vector<std::unique_ptr<CPbzConnection>> m_vctConnections;
};

void BM_SegmentWorkingsOfOneBar(benchmark::State& state)
{
    CSegmentRules rules;
    const CJointedBar bar(state.range(0), &rules.Creator());
    const std::vector<long> vctTypes = {103, 109, 111, 112, 115, 116};
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = 0;
        for (long lType : vctTypes) {
            CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
            CTVector<CTarmexMacro> vctMacros;
            CPbzWorkerTables::GetProduct().FindGeneral(lType)(bar.Bar(), &working, vctMacros);
            nMacros += vctMacros.size();
        }
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros < static_cast<size_t>(state.range(0)))
        state.SkipWithError("too few macros: a working laid nothing out");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items: joints per face");
}
BENCHMARK(BM_SegmentWorkingsOfOneBar)->Arg(256)->Arg(1024)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

} // namespace
