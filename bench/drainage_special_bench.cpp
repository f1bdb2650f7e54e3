// Speed of the whole-bar drainage layouts: a QV120 sliding frame, a retaining-pin plate and a
// fold-sliding frame, each with N joints on its left face (256 to 8192). The time per joint must stay
// the same: the walks look at each joint a fixed number of times, the rules are read once and found by
// their key, and nothing is asked of the bar per joint that could be asked once.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "workings/general/TarmexDrainage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double s_dPitch = 300.0; // mm between neighbouring joints

// A fresh rules directory with macro 310 and the keys of the three bars among 1,000 other rows.
class CSpecialDrainageRules : public CBenchCreatorRules
{
public:
    CSpecialDrainageRules() : CBenchCreatorRules("drainage-special")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('m', 310, 3, 2)");
        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        auto Row = [&](long lNr, long lType, long lUseCaseID, long lSystem, const wchar_t* pszName1,
                       const wchar_t* pszWert1, const wchar_t* pszName2, const wchar_t* pszWert2) {
            sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, "
                        L"[System], TableNr, [Type], UseCaseID, Wert1, Wert2, WorkID) "
                        L"VALUES (?, '0', '10', '50', 310, ?, ?, 'AUL', ?, 2, ?, ?, ?, ?, 101)",
                        CDbiParams{lNr, CString(pszName1), CString(pszName2), lSystem, lType, lUseCaseID,
                                   CString(pszWert1), CString(pszWert2)});
        };
        Row(1, 17, 8, 105, L"DrainageSort", L"SHFDrainageFixGlasing", L"Dummy", L"-1");
        Row(2, 20, 1, 12, L"Dummy", L"-1", L"Dummy", L"-1");
        Row(3, 1, 8, 111, L"ProfileType", L"Blendrahmen", L"OpeningCode", L"0");
        for (long l = 10; l < 1010; ++l)
            Row(l, 1 + l % 30, 8, 300 + l % 50, L"Dummy", L"-1", L"Dummy", L"-1");
        transaction.Commit();
        // The creator reads its options from the rules databases as it is made.
        MakeCreator();
    }
};

// One bar of lUseCase and lSystem with lJoints default joints on its left face, every two of them the
// uprights of one leaf (position codes 1 and 3) standing in one field of opening code 0.
class CJointedBar
{
public:
    CJointedBar(long lUseCase, long lSystem, long lProfileType, long lJoints, CPbzCreator* pCreator)
        : m_field(1)
    {
        m_field.SetOpeningType(L"Hebe-Schiebe", 300);
        m_pBar = MakeProfile(lUseCase, lSystem);
        m_pBar->SetID(1);
        m_pBar->SetProfileType(lProfileType);
        m_pBar->SetLength(s_dPitch * static_cast<double>(lJoints + 1));
        m_pBar->SetFabricationDataNo(1);
        m_pBar->SetCreator(pCreator);
        for (long l = 0; l < lJoints; ++l) {
            auto pUpright = MakeProfile(200, lSystem);
            pUpright->SetLeafNo(l / 2 + 1);
            pUpright->SetPositionCode(l % 2 == 0 ? 1 : 3);
            pUpright->SetField(&m_field);
            auto pConnection = std::make_unique<CPbzConnection>(l + 1);
            pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(101));
            pConnection->SetPosition(s_dPitch * static_cast<double>(l + 1));
            pConnection->SetAngle(std::numbers::pi / 2.0);
            pConnection->SetConnectedProfile(pUpright.get());
            m_pBar->EnsureConnectionSide(PBZ::eSideLeft).AddConnection(pConnection.get());
            m_vctUprights.push_back(std::move(pUpright));
            m_vctConnections.push_back(std::move(pConnection));
        }
    }
    CPbzWorkPiece* Bar() const { return m_pBar.get(); }

private:
    static std::unique_ptr<CPbzWorkPiece> MakeProfile(long lUseCase, long lSystem)
    {
        auto p = std::make_unique<CPbzWorkPiece>();
        p->SetArticleNo(L"470010");
        p->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        p->SetSystemIDs(lSystem, lSystem, lSystem);
        p->SetChamber(24.0);
        p->SetLength(1000.0);
        return p;
    }

    CPbzField m_field;
    std::unique_ptr<CPbzWorkPiece> m_pBar;
    std::vector<std::unique_ptr<CPbzWorkPiece>> m_vctUprights;
    std::vector<std::unique_ptr<CPbzConnection>> m_vctConnections;
};

void RunBar(benchmark::State& state, long lUseCase, long lSystem, long lProfileType, long lDrainageType)
{
    CSpecialDrainageRules rules;
    const CJointedBar bar(lUseCase, lSystem, lProfileType, state.range(0), &rules.Creator());
    CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
    CEavAttrList info;
    info.AddLong(L"DrainageType", lDrainageType);
    working.SetWorkingInfo(info);
    size_t nMacros = 0;
    for (auto _ : state) {
        CTarmexDrainage drainage(bar.Bar());
        nMacros = drainage.Go(&working).size();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros < static_cast<size_t>(state.range(0) / 2))
        state.SkipWithError("too few macros");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items: joints");
}

void BM_QV120Frame(benchmark::State& state) { RunBar(state, 196, 105, 192, 2); }
void BM_RetainingPinPlate(benchmark::State& state) { RunBar(state, 1, 12, 0, 1); }
void BM_FoldSlidingFrame(benchmark::State& state) { RunBar(state, 8, 111, 0, 1); }

BENCHMARK(BM_QV120Frame)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RetainingPinPlate)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldSlidingFrame)->RangeMultiplier(4)->Range(256, 8192)->Unit(benchmark::kMicrosecond);

} // namespace
