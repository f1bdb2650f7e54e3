// Speed of the nail and adhesive holes at the corners of frames. Every bar of a generated frame has a
// mitred corner at both ends, each held by a corner cleat (connector type 3, so the cleat data is read)
// and worked by a nail and an adhesive hole. The rule table holds 10,000 generated rows, of which only
// the corner keys match. The cost per joint must stay the same from 1,000 to 16,000 bars (the rule rows
// and the cleat data are read once per job and found by key: no SQL, no scan per working), and must not
// grow with the number of cleat articles in the cleat table.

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

constexpr long s_lRuleRows = 10000;

// A fresh rules directory: the machine row, macros 100 and 101, 10,000 joint rows (two of them the
// corner keys of working types 201 and 202, the others spread over other keys and working types) and
// the cleat data of lCleatArticles articles, four parameters each.
class CBenchRules : public CBenchCreatorRules
{
public:
    explicit CBenchRules(long lCleatArticles) : CBenchCreatorRules("joint-holes")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('n', 100, 3, 1), ('k', 101, 3, 1)");

        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        for (long l = 0; l < s_lRuleRows; ++l) {
            // Rows 0 and 1: the corner keys; the rest differ in the profile type or the working type.
            const bool bCorner = l < 2;
            const long lWorkID = bCorner ? (l % 2 == 0 ? 201 : 202) : 201 + l % 40;
            sql.Execute(L"INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, "
                        L"Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) "
                        L"VALUES (?, 2, '(ConnChamber*0.5)*10', '(Welt+Chamber*0.5)*10', 'CleatDistance*10', ?, "
                        L"'System', 'ProfileType', 'CleatType', 'Dummy', 'AOL', 1, '12', ?, '3', '-1', ?)",
                        CDbiParams{l, lWorkID == 201 ? 101L : 100L,
                                   bCorner ? CString(L"L-Profil") : CString(L"Typ ") + CString(std::to_wstring(l).c_str()),
                                   lWorkID});
        }
        for (long l = 0; l < lCleatArticles; ++l) {
            const CString strArticle = ArticleOf(l);
            for (const wchar_t* pszParameter : {L"AxisDistance1", L"DrillingDistance", L"InverseSide", L"CleatWidth"})
                sql.Execute(L"INSERT INTO CleatsData (Article, Parameter, Value) VALUES (?, ?, '12')",
                            CDbiParams{strArticle, CString(pszParameter)});
        }
        transaction.Commit();
        // The creator takes its machine type from the settings row above: made once that is written.
        MakeCreator();
    }

    static CString ArticleOf(long l) { return CString(L"EW-") + CString(std::to_wstring(l).c_str()); }
};

// lBars bars in frames of four; each bar meets the next one of its frame in a mitre at its end and the
// previous one at its start. The corners' cleats are spread over the cleat articles.
std::unique_ptr<CPbzProject> MakeFrames(long lBars, long lCleatArticles, CPbzAluCreator& creator)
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
        pBar->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 23.0, 6.0, 3));
        pBar->SetCreator(&creator);
        vctBars.push_back(pProject->AddWorkPiece(std::move(pBar)));
    }
    const auto Joint = [&](CPbzWorkPiece* pOn, PBZ::EProfileSide eSide, CPbzWorkPiece* pTo, long lCleat) {
        auto pConnection = std::make_unique<CPbzConnection>();
        pConnection->SetConnectionType(CElmJointingType::eGehrung);
        pConnection->SetPosition(eSide == PBZ::eSideStart ? 0.0 : pOn->GetLength());
        pConnection->SetAngle(std::numbers::pi / 2.0);
        pConnection->SetConnectedProfile(pTo);
        pConnection->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
        pConnection->SetConnectors({CPbzConnector(CBenchRules::ArticleOf(lCleat % lCleatArticles), 41)});
        CPbzConnection* p = pProject->AddConnection(std::move(pConnection));
        pOn->EnsureConnectionSide(eSide).AddConnection(p);
        return p;
    };
    for (long l = 0; l < lBars; ++l) {
        CPbzWorkPiece* pBar = vctBars[static_cast<size_t>(l)];
        CPbzWorkPiece* pNext = vctBars[static_cast<size_t>(l - l % 4 + (l + 1) % 4)];
        CPbzConnection* pEnd = Joint(pBar, PBZ::eSideEnd, pNext, l);
        CPbzConnection* pStart = Joint(pNext, PBZ::eSideStart, pBar, l);
        pEnd->SetPartnerConnection(pStart);
        pStart->SetPartnerConnection(pEnd);
    }
    for (CPbzWorkPiece* pBar : vctBars) {
        for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd}) {
            for (long lType : {201L, 202L}) {
                auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(lType), eSide);
                pWorking->SetConnection(pBar->GetConnectionSide(eSide)->GetFirstConnection());
                pBar->AddWorking(std::move(pWorking));
            }
        }
    }
    return pProject;
}

void RunJob(benchmark::State& state, long lBars, long lCleatArticles)
{
    CBenchRules rules(lCleatArticles);
    std::unique_ptr<CPbzProject> pProject = MakeFrames(lBars, lCleatArticles, rules.Creator());
    const size_t nMacros = BenchTimeDispatcher(state, pProject->GetWorkPieces());
    if (nMacros != static_cast<size_t>(4 * lBars))
        state.SkipWithError(("a corner hole found no rule: " + std::to_string(nMacros) + " macros").c_str());
    // Items are joints worked: two corners per bar, two holes each.
    state.SetItemsProcessed(state.iterations() * 4 * lBars);
    state.SetComplexityN(lBars);
}

void BM_JointHolesPerBar(benchmark::State& state)
{
    RunJob(state, state.range(0), 100);
}
BENCHMARK(BM_JointHolesPerBar)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_JointHolesCleatArticles(benchmark::State& state)
{
    RunJob(state, 4000, state.range(0));
}
BENCHMARK(BM_JointHolesCleatArticles)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
