// Speed of the T-cleat holes and markings at through joints. Every generated bar meets its neighbour in
// a through joint on its side 4, held by a T-cleat whose cleat data name the profile it belongs to, and
// is worked by a T-cleat hole (207) and a T-cleat marking (206) there. The rule table holds 10,000 (or
// 100) generated rows, of which only the two T-cleat keys match. The cost per joint must stay the same
// from 1,000 to 16,000 bars (the rule rows and the cleat data are read once per job and found by key: no
// SQL, no scan per working) and must not grow with the number of rule rows.

#include "BenchDispatch.h"
#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

// A fresh rules directory: the machine row, macros 100 and 712, lRuleRows joint rows (two of them the
// T-cleat keys of working types 207 and 206, the others spread over other keys and working types) and
// the cleat data of the T-cleat.
class CBenchRules : public CBenchCreatorRules
{
public:
    explicit CBenchRules(long lRuleRows) : CBenchCreatorRules("joint-tcleat")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('h', 100, 3, 1), ('m', 712, 1, 1)");

        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, "
                    L"RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES "
                    L"(0, 6, '(M1-20)*10', 'Chamber*5', '42', 100, 'DoubleHole', 'ConnectorOfProfile', 'CleatType', "
                    L"'Dummy', 'AOL', 1, '0', '480020', '0', '-1', 207), "
                    L"(1, 6, 'M1*10', '', '', 712, 'Dummy', 'Dummy', 'CleatType', 'Dummy', 'AOL', 1, '-1', '-1', '1', "
                    L"'-1', 206)");
        for (long l = 2; l < lRuleRows; ++l) {
            sql.Execute(L"INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, "
                        L"Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) "
                        L"VALUES (?, 6, 'M1*10', '1', '2', 100, 'DoubleHole', 'ConnectorOfProfile', 'CleatType', "
                        L"'Dummy', 'AOL', 1, '0', ?, '0', '-1', ?)",
                        CDbiParams{l, CString(L"Typ ") + CString(std::to_wstring(l).c_str()), 201 + l % 60});
        }
        sql.Execute(L"INSERT INTO CleatsData (Article, Parameter, Value) VALUES ('T-72', 'OfProfile', '480020'), "
                    L"('T-72', 'HoleDistance', '20')");
        transaction.Commit();
        // The job creator reads its options from the rules databases as it is made: not before they exist.
        MakeCreator();
    }
};

// lBars bars in pairs; each bar meets the other of its pair in a through joint on its side 4 (the
// partner lies on the other bar's start), worked by a T-cleat hole and a T-cleat marking.
std::unique_ptr<CPbzProject> MakeTJoints(long lBars, CPbzAluCreator& creator)
{
    auto pProject = std::make_unique<CPbzProject>();
    std::vector<CPbzWorkPiece*> vctBars;
    for (long l = 0; l < lBars; ++l) {
        auto pBar = std::make_unique<CPbzWorkPiece>();
        pBar->SetID(l + 1);
        pBar->SetArticleNo(L"470010");
        pBar->SetProfileName(L"Blendrahmen");
        pBar->SetProfileType(1);
        pBar->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
        pBar->SetSystemIDs(12, 12, 12);
        pBar->SetLength(800.0 + 10.0 * (l % 50));
        pBar->SetChamber(24.0);
        pBar->SetCreator(&creator);
        vctBars.push_back(pProject->AddWorkPiece(std::move(pBar)));
    }
    const auto Joint = [&](CPbzWorkPiece* pOn, PBZ::EProfileSide eSide, double dPosition, CPbzWorkPiece* pTo) {
        auto pConnection = std::make_unique<CPbzConnection>();
        pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(6));
        pConnection->SetPosition(dPosition);
        pConnection->SetAngle(std::numbers::pi / 2.0);
        pConnection->SetConnectedProfile(pTo);
        pConnection->SetConnectors({CPbzConnector(L"T-72", 0, 82, 1)});
        CPbzConnection* p = pProject->AddConnection(std::move(pConnection));
        pOn->EnsureConnectionSide(eSide).AddConnection(p);
        return p;
    };
    for (long l = 0; l < lBars; ++l) {
        CPbzWorkPiece* pBar = vctBars[static_cast<size_t>(l)];
        CPbzWorkPiece* pOther = vctBars[static_cast<size_t>(l ^ 1)];
        CPbzConnection* pJoint = Joint(pBar, PBZ::eSideLeft, 400.0, pOther);
        CPbzConnection* pPartner = Joint(pOther, PBZ::eSideStart, 0.0, pBar);
        pJoint->SetPartnerConnection(pPartner);
        pPartner->SetPartnerConnection(pJoint);
        for (long lType : {207L, 206L}) {
            auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
            pWorking->SetConnection(pJoint);
            pBar->AddWorking(std::move(pWorking));
        }
    }
    return pProject;
}

void RunJob(benchmark::State& state, long lBars, long lRuleRows)
{
    CBenchRules rules(lRuleRows);
    std::unique_ptr<CPbzProject> pProject = MakeTJoints(lBars, rules.Creator());
    const size_t nMacros = BenchTimeDispatcher(state, pProject->GetWorkPieces());
    // A hole and a marking per bar (the marking may bring its comment along).
    if (nMacros < static_cast<size_t>(2 * lBars))
        state.SkipWithError(("a T-cleat working found no rule: " + std::to_string(nMacros) + " macros").c_str());
    // Items are workings done: a hole and a marking per joint.
    state.SetItemsProcessed(state.iterations() * 2 * lBars);
    state.SetComplexityN(lBars);
}

void BM_TCleatPerBar(benchmark::State& state)
{
    RunJob(state, state.range(0), 10000);
}
BENCHMARK(BM_TCleatPerBar)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_TCleatRuleRows(benchmark::State& state)
{
    RunJob(state, 4000, state.range(0));
}
BENCHMARK(BM_TCleatRuleRows)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
