// Speed of the facade workings. A job of gasket punch marks (working type 228) over generated facade
// bars, four joints each, against a facade rule table of 10,000 rows of which 10 match: the time per
// joint must stay flat from 1,000 to 100,000 bars (the working type's rows are read once a job and
// found by one hash probe), and a job of 1,000 bars must run no more statements than one of 10.
// The facade file: a lookup by type and article over 100,000 rows must cost about what it costs over
// 100 (within 1.5 times), and the member dimensions of a job's joints must grow linearly from 1,000 to
// 100,000 joints (the caches are read once a job).
// The T-cleat drillings: the top drilling, the side drilling (found only on the retry under the bars'
// first alternative system) and the fixing side drilling at every joint: the time per joint must stay
// flat from 1,000 to 100,000 bars, and a job of 1,000 bars must run no more statements than one of 10.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/TarmexGasketPunchMark.h"
#include "workings/facade/TarmexWorkingMembers.h"
#include "working/PbzWorkerTables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

constexpr long s_lJointsPerBar = 4;
constexpr long s_lRows = 10000;
constexpr long s_lMatching = 10;

// A fresh rules directory: macro 712 with one measure and the facade rule rows, lMatching of them under
// the key of the bench's bars (system 41, working type 228, joint type 8, use case 60, "GasketPunchMark",
// "Rectangular"), the others spread over other working types, use cases and names. System 41 is a
// Korsa Plus system.
class CBenchFacadeRules
{
public:
    CBenchFacadeRules(long lRows, long lMatching)
        : m_folder("facade", "{\"Company\": {\"PbzAddin\": {\"YelmPreview\": 0}}}")
    {
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                      L"VALUES ('m', 712, 1, 1)");
        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM FacadeWorking");
        for (long l = 0; l < lRows; ++l) {
            const bool bMatching = l < lMatching;
            sql.Execute(L"INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, "
                        L"MakroNr, Name1, Name2, Name3, Name4, Name5, Name6, ProfileType, ReferencePoint, SystemID, "
                        L"TableNr, WorkID) VALUES (?, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', 712, ?, "
                        L"'Rectangular', '-1', '-1', '-1', '-1', ?, 'AOL', 41, 1, ?)",
                        CDbiParams{l + 1, bMatching ? CString(L"GasketPunchMark") : CString(L"Other") + CString(l % 7 ? L"" : L"x"),
                                   bMatching ? 60L : 60 + l % 40, bMatching ? 228L : (l % 3 ? 228L : 213 + l % 40)});
        }
        transaction.Commit();
        CPamSystemVector vctSystems;
        CPamSystem system(41, L"Korsa Plus", 1);
        system.SetFamilies(CTVector<CString>{L"Facade", L"KorsaPlus"});
        vctSystems.Add(system);
        CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    }
    ~CBenchFacadeRules() { CPamArticleAdmin::GetObjectW()->Reset(); }

private:
    CBenchRulesFolder m_folder;
};

// lBars mullions of 6000 mm, each with four transom joints on side 4 and a gasket punch mark at each.
class CBenchFacade
{
public:
    explicit CBenchFacade(long lBars, std::initializer_list<long> lstTypes = {228})
    {
        auto pTransom = std::make_unique<CPbzWorkPiece>();
        pTransom->SetID(1);
        pTransom->SetArticleNo(L"322160");
        CPbzWorkPiece* pJoined = m_Project.AddWorkPiece(std::move(pTransom));
        long lConnection = 1;
        for (long l = 0; l < lBars; ++l) {
            auto pBar = std::make_unique<CPbzWorkPiece>();
            pBar->SetID(l + 2);
            pBar->SetArticleNo(L"322150");
            pBar->SetProfileName(L"Fassadenpfosten");
            pBar->SetUseCase(static_cast<PamUseCase::EUseCase>(60));
            pBar->SetProfileType(60);
            pBar->SetSystemIDs(41, 0, 0);
            pBar->SetLength(6000.0);
            pBar->SetCreator(&m_creator);
            CPbzWorkPiece* pPiece = m_Project.AddWorkPiece(std::move(pBar));
            for (long j = 0; j < s_lJointsPerBar; ++j) {
                auto pJoint = std::make_unique<CPbzConnection>(lConnection++);
                pJoint->SetConnectionType(static_cast<CElmJointingType::EJointingType>(8));
                pJoint->SetPosition(1000.0 * (j + 1) + l % 100);
                pJoint->SetAngle(std::numbers::pi / 2.0);
                pJoint->SetConnectedProfile(pJoined);
                CPbzConnection* pConnection = m_Project.AddConnection(std::move(pJoint));
                pPiece->EnsureConnectionSide(PBZ::eSideLeft).AddConnection(pConnection);
                for (long lType : lstTypes) {
                    auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(lType),
                                                                  PBZ::eSideLeft);
                    pWorking->SetConnection(pConnection);
                    m_vctWorkings.emplace_back(pPiece, pPiece->AddWorking(std::move(pWorking)));
                }
            }
        }
    }

    // One job: every working once, then the hub's clean-up. Answers the macros made.
    size_t RunJob()
    {
        size_t nMacros = 0;
        for (auto& [pPiece, pWorking] : m_vctWorkings) {
            pWorking->SetExecuted(false);
            CTVector<CTarmexMacro> vctMacros;
            CTarmexGasketPunchMark mark;
            mark.Go(vctMacros, pWorking, pPiece);
            nMacros += vctMacros.size();
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return nMacros;
    }

    // One job through the dispatcher's joint table: every working once by its type's entry, then the
    // hub's clean-up. Answers the macros made.
    size_t RunDispatchedJob()
    {
        size_t nMacros = 0;
        const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
        for (auto& [pPiece, pWorking] : m_vctWorkings) {
            pWorking->SetExecuted(false);
            CTVector<CTarmexMacro> vctMacros;
            if (CPbzWorkerTables::Entry pfnEntry = tables.FindJoint(static_cast<long>(pWorking->GetWorkingType())))
                pfnEntry(pPiece, pWorking, vctMacros);
            nMacros += vctMacros.size();
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return nMacros;
    }

    size_t GetJointCount() const { return m_vctWorkings.size(); }
    const std::vector<std::pair<CPbzWorkPiece*, CPbzWorking*>>& GetWorkings() const { return m_vctWorkings; }

private:
    CPbzCreator m_creator;
    CPbzProject m_Project;
    std::vector<std::pair<CPbzWorkPiece*, CPbzWorking*>> m_vctWorkings;
};

void BM_GasketPunchMarkJob(benchmark::State& state)
{
    CBenchFacadeRules rules(s_lRows, s_lMatching);
    CBenchFacade facade(state.range(0));
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = facade.RunJob();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros != facade.GetJointCount() * s_lMatching)
        state.SkipWithError("wrong number of macros");
    state.SetComplexityN(static_cast<int64_t>(facade.GetJointCount()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(facade.GetJointCount()));
}
// Bars per job; items are joints.
BENCHMARK(BM_GasketPunchMarkJob)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The bottom notch, the long drilling hole, the adhesive hole and the butt working at every joint of
// the bars: the time per bar must stay flat from 1,000 to 100,000 bars.
void BM_NotchDrillingAdhesiveButtJob(benchmark::State& state)
{
    CBenchFacadeRules rules(s_lRows, s_lMatching);
    CBenchFacade facade(state.range(0), {213, 218, 236, 250});
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = facade.RunDispatchedJob();
        benchmark::DoNotOptimize(nMacros);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Bars per job; items are bars.
BENCHMARK(BM_NotchDrillingAdhesiveButtJob)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The statements of one job of 10 bars and of 1,000 bars: equal, or the bench fails.
void BM_StatementsPerJob(benchmark::State& state)
{
    CBenchFacadeRules rules(s_lRows, s_lMatching);
    CBenchFacade small(10);
    CBenchFacade large(1000);
    long long llSmall = 0;
    long long llLarge = 0;
    for (auto _ : state) {
        long long llBefore = CDbiConnection::GetStatementCount();
        small.RunJob();
        llSmall = CDbiConnection::GetStatementCount() - llBefore;
        llBefore = CDbiConnection::GetStatementCount();
        large.RunJob();
        llLarge = CDbiConnection::GetStatementCount() - llBefore;
    }
    state.counters["statements_10_bars"] = static_cast<double>(llSmall);
    state.counters["statements_1000_bars"] = static_cast<double>(llLarge);
    if (llSmall != llLarge)
        state.SkipWithError("a job of 1,000 bars runs more statements than one of 10");
}
BENCHMARK(BM_StatementsPerJob)->Iterations(3)->Unit(benchmark::kMillisecond);

// The maker's facade file with lRows rows: articles "F0000000" upwards, each under three type numbers.
void FillFacadeFile(long lRows)
{
    CDbiTransaction transaction(L"PBZ");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    for (long l = 0; l < lRows; ++l) {
        CString strArticle;
        strArticle.Format(L"F%07ld", l / 3);
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 65, 30, 250, 600, ?, 0, 120, "
                    L"240, 0)",
                    CDbiParams{strArticle, 802517 + l % 3});
    }
    transaction.Commit();
}

// 1,000 lookups by type and article (hits and misses) over a facade file of state.range(0) rows.
void BM_FacadeFileLookup(benchmark::State& state)
{
    CBenchFacadeRules rules(0, 0);
    const long lRows = static_cast<long>(state.range(0));
    FillFacadeFile(lRows);
    const CPbzFacadeFileVelmora& cache = *CPbzFacadeFileVelmora::GetObjectW();
    std::vector<CString> vctArticles;
    for (long l = 0; l < 1000; ++l) {
        CString strArticle;
        strArticle.Format(L"F%07ld", (l * 7919) % (lRows / 3 + 10)); // some beyond the last: misses
        vctArticles.push_back(strArticle);
    }
    for (auto _ : state) {
        long lSum = 0;
        for (size_t i = 0; i < vctArticles.size(); ++i)
            lSum += cache.GetData(802517 + static_cast<long>(i % 3), vctArticles[i]).GetTCleatMass1();
        benchmark::DoNotOptimize(lSum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    CPbzFacadeFileVelmora::DeleteObject();
}
// Rows of the facade file; items are lookups.
BENCHMARK(BM_FacadeFileLookup)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A job's member dimensions: T-cleat measure 1 of every joint of the bars, facade file of 1,000 rows
// (the joints' transom among them), then the hub's clean-up.
void BM_MemberDimensionsJob(benchmark::State& state)
{
    CBenchFacadeRules rules(0, 0);
    FillFacadeFile(1000);
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, TCleatMass1, TVTypeNr) VALUES ('322160', 250, -1)");
    }
    CBenchFacade facade(state.range(0) / s_lJointsPerBar);
    const std::vector<std::pair<CPbzWorkPiece*, CPbzWorking*>>& vctWorkings = facade.GetWorkings();
    double dSum = 0.0;
    for (auto _ : state) {
        dSum = 0.0;
        for (const auto& [pPiece, pWorking] : vctWorkings)
            dSum += CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece);
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        benchmark::DoNotOptimize(dSum);
    }
    if (dSum != 25.0 * static_cast<double>(vctWorkings.size()))
        state.SkipWithError("wrong measures");
    state.SetComplexityN(static_cast<int64_t>(vctWorkings.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vctWorkings.size()));
}
// Joints per job.
BENCHMARK(BM_MemberDimensionsJob)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The T-cleat drillings' rules beside the 10,000 rows of other keys (some of them under the same working
// types): the top drilling 220 and the fixing side drilling 233 under the bars' system 41, the side
// drilling 223 only under their first alternative system 127, keyed by the T-cleat's type number. Both
// systems are Korsa 50 Plus systems. The maker's facade file holds the transom's T-cleat measures, and
// the transom lies a drainage level above the mullion, as the fixing side drilling asks.
class CBenchTCleatRules
{
public:
    CBenchTCleatRules() : m_rules(s_lRows, 0)
    {
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                      L"('top', 640, 2, 1), ('side', 100, 3, 1), ('fixing', 55, 2, 1)");
        maker.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                      L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('322160', 65, 30, 250, 600, "
                      L"802518, 0, 125, 245, 0)");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, M2, M3, "
                    L"MakroNr, Name1, Name2, Name3, Name4, Name5, Name6, ProfileType, ReferencePoint, SystemID, TableNr, "
                    L"WorkID) VALUES "
                    L"(20001, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', '80', '', 640, 'TCleatDrillTop', "
                    L"'Mullion', 'Rectangular', '-1', '-1', '-1', 60, 'AOR', 41, 1, 220), "
                    L"(20002, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', 'TCleatMass1*10', 'TCleatMass2*10', "
                    L"100, 'TCleatDrillSide', 'TVTypeNr802518', '-1', 'Rectangular', '-1', '-1', 60, 'AOR', 127, 1, 223), "
                    L"(20003, '-1', '115,116,117,97', '-1', '-1', '-1', '-1', 8, 'TCleatFix1*10', 'TCleatFix2*10', '', "
                    L"55, 'TCleatFixingDrillSide', 'TCleatType', '-1', 'Rectangular', '-1', '-1', 60, 'AOR', 41, 1, 233)");
        CPamSystemVector vctSystems;
        for (long lSystem : {41L, 127L}) {
            CPamSystem system(lSystem, L"Korsa 50 Plus", 1);
            system.SetFamilies(CTVector<CString>{L"Facade", L"KorsaPlus", L"Korsa50Plus"});
            vctSystems.Add(system);
        }
        CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
        CPbzSystemData::SArticleValues mullion;
        mullion.lDrainageLevel = 1;
        CPbzSystemData::SArticleValues transom;
        transom.lDrainageLevel = 2;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", mullion);
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322160", transom);
    }
    ~CBenchTCleatRules() { CPbzDBHandling::GetObjectW()->GetSystemData()->Reset(); }

private:
    CBenchFacadeRules m_rules;
};

// lBars mullions (150 mm deep, systems 41 and then 127) with the three T-cleat drillings at each of
// their four transom joints; each joint's T-cleat is of type 97, type number 802518.
class CBenchTCleatFacade : public CBenchFacade
{
public:
    explicit CBenchTCleatFacade(long lBars) : CBenchFacade(lBars, {220, 223, 233})
    {
        for (const auto& [pPiece, pWorking] : GetWorkings()) {
            pPiece->SetSystemIDs(41, 127, 0);
            pPiece->SetDepth(150.0);
            pWorking->GetConnection()->SetTCleatType(97);
            pWorking->GetConnection()->SetTCleatTypeNr(802518);
        }
    }
};

// Macros of one joint: the top drilling, the side drilling, the fixing side drilling and its mirror.
constexpr size_t s_nTCleatMacrosPerJoint = 4;

void BM_TCleatDrillingJob(benchmark::State& state)
{
    CBenchTCleatRules rules;
    CBenchTCleatFacade facade(state.range(0));
    const int64_t llJoints = state.range(0) * s_lJointsPerBar;
    size_t nMacros = 0;
    for (auto _ : state) {
        nMacros = facade.RunDispatchedJob();
        benchmark::DoNotOptimize(nMacros);
    }
    if (nMacros != static_cast<size_t>(llJoints) * s_nTCleatMacrosPerJoint)
        state.SkipWithError("wrong number of macros");
    state.SetComplexityN(llJoints);
    state.SetItemsProcessed(state.iterations() * llJoints);
}
// Bars per job; items are joints.
BENCHMARK(BM_TCleatDrillingJob)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The statements of one T-cleat job of 10 bars and of 1,000 bars: equal, or the bench fails.
void BM_TCleatStatementsPerJob(benchmark::State& state)
{
    CBenchTCleatRules rules;
    CBenchTCleatFacade small(10);
    CBenchTCleatFacade large(1000);
    long long llSmall = 0;
    long long llLarge = 0;
    for (auto _ : state) {
        long long llBefore = CDbiConnection::GetStatementCount();
        if (small.RunDispatchedJob() != 10 * s_lJointsPerBar * s_nTCleatMacrosPerJoint)
            state.SkipWithError("wrong number of macros");
        llSmall = CDbiConnection::GetStatementCount() - llBefore;
        llBefore = CDbiConnection::GetStatementCount();
        large.RunDispatchedJob();
        llLarge = CDbiConnection::GetStatementCount() - llBefore;
    }
    state.counters["statements_10_bars"] = static_cast<double>(llSmall);
    state.counters["statements_1000_bars"] = static_cast<double>(llLarge);
    if (llSmall != llLarge)
        state.SkipWithError("a job of 1,000 bars runs more statements than one of 10");
}
BENCHMARK(BM_TCleatStatementsPerJob)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
