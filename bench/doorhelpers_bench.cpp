// Speed of the door fitting helpers: door leaves with a handle of the passive leaf (its bolt found by a
// nested lookup), the bolt, a profile cylinder (its lock found by a nested lookup), the lock and a top
// door closer (with its measure rewrite) through the dispatcher. Every nested lookup is answered by the
// work-article cache after the first leaf; the cost per leaf must stay the same from 1,000 to 10,000
// leaves, and 1,000 identical leaves must run as many SQL statements as 10, also with the door closer,
// whose table has no System column (its rows are found in the cache by article alone). The closer's
// statements are shown apart ("closer10", "closer1000").

#include "BenchDispatch.h"
#include "BenchDoorLeaves.h"
#include "BenchRulesFolder.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "job/PbzAluCreator.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A fresh rules directory: the machine row, the macros, the criteria and one rule of each kind: handle
// GR-10 (work type 10), bolt RI-15 (15), cylinder PZ-8 (8), lock ED-2000 (6), door closer TS-21 (21).
class CBenchRules : public CBenchCreatorRules
{
public:
    CBenchRules() : CBenchCreatorRules("doorhelpers")
    {
        m_folder.AddMachineSettings();
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                    L"('Bohrung', 100, 3, 1), ('Schlossfraesung', 516, 4, 1), ('Fraesung', 205, 6, 1)");
        sql.Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 6), (30384, 8), (30384, 10), "
                    L"(30384, 15), (30357, 21)");
        sql.Execute(L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 1), (30357, 2)");
        sql.Execute(L"INSERT INTO WorkType10A (Article, WorkNumber) VALUES ('GR-10', 1)");
        sql.Execute(L"INSERT INTO WorkType10B (InstallationType, LockType, Macro, Mass1, Mass2, Mass3, ReferencPoint, [System], "
                    L"TableNumber, WorkNumber) VALUES (30404, 30404, 100, 'HandlePosInside * 10', 'SideDistance * 10', '8', "
                    L"'ARO', 30, 1, 1)");
        sql.Execute(L"INSERT INTO WorkType15 (Article, HandleOffsetYPassiveLeaf, InstallationType, Macro, Mass1, Mass2, Mass3, "
                    L"PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], TableNumber, [Type]) VALUES "
                    L"('RI-15', 4.5, 30404, 100, 'InstallDistance * 10', '20', '10', 100, 30404, 'ARO', 30, 1, 30437)");
        sql.Execute(L"INSERT INTO WorkType8 (Article, InstallationType, Macro, Mass1, Mass2, Mass3, ProfileFaceFitted, "
                    L"ReferencPoint, [System], TableNumber) VALUES "
                    L"('PZ-8', 0, 100, 'InstallDistance * 10', 'CylinderDistance * 10', '8', 30404, 'ARO', 30, 1)");
        sql.Execute(L"INSERT INTO WorkType6A (Article, Macro, Mass1, Mass2, Mass3, Mass4, PBZUseCaseID, Position, "
                    L"ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber) VALUES "
                    L"('ED-2000', 516, 'InstallDistance * 10', '230', '24', '30', 31, 30351, 30404, 'ARO', 30, 1, 1)");
        sql.Execute(L"INSERT INTO WorkType6B (Type, WorkNumber, XCylinderOffset, YCylinderOffset, LockHandleHeight) "
                    L"VALUES (30440, 1, -3, -92, 1050)");
        sql.Execute(L"INSERT INTO WorkType21A (Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, "
                    L"[Type], WorkNumber) VALUES ('TS-21', 30368, 205, 100, 'AOL', 1, 30438, 1)");
        sql.Execute(L"INSERT INTO WorkType21B (Distance, InstallationType, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, WorkNumber) "
                    L"VALUES ('0', 30368, 'BasicDistance * 10', '2500', '10', '0', '50', '0', 1)");
        MakeCreator();
        CPamSystemVector vctSystems;
        CPamSystem door(30, L"Tuer", 1);
        door.SetHandleDistance(100.0);
        door.SetWorkDistance(20.0);
        door.SetDepth(70.0);
        vctSystems.push_back(door);
        CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    }
    ~CBenchRules()
    {
        CPbzFitting::DeleteObject();
        CPbzWorkArticleDataCache::DeleteObject();
        CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{});
    }
};

// lLeaves door leaves, each in a field of its own with its lock, on one vent bar: a passive-leaf handle
// connected to the bolt, the bolt, a cylinder connected to the lock, the lock and (bCloser) a top door
// closer.
std::unique_ptr<CPbzProject> MakeLeaves(long lLeaves, CPbzAluCreator& creator, bool bCloser = true)
{
    auto pProject = std::make_unique<CPbzProject>();
    long lPartID = 0;
    for (long l = 0; l < lLeaves; ++l) {
        CEavAttrList lock;
        lock.AddDouble(L"HandleOffsetYPassiveLeaf", 7.0);
        const SBenchDoorLeaf leaf = AddBenchDoorLeaf(*pProject, l + 1, lock, creator);
        leaf.pBar->SetWidth(80.0);
        leaf.pBar->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 0.0, 0.0, 3));
        const auto AddFitting = [&](long lFittingType, const wchar_t* pszArticle, long lWorkingType, double dInstall) {
            return AddBenchDoorFitting(*pProject, leaf, ++lPartID, lFittingType, pszArticle, lWorkingType, dInstall);
        };
        CPbzFittingPart* pHandle = AddFitting(7, L"GR-10", 10, 1050.0);
        pHandle->SetInstallType(31094);
        CPbzFittingPart* pBolt = AddFitting(9, L"RI-15", 15, 1900.0);
        CEavAttrList offset;
        offset.AddDouble(L"BoltOffset", 12.0);
        pBolt->SetInfo(offset);
        pHandle->AddConnFittingPart(pBolt);
        CPbzFittingPart* pCylinder = AddFitting(5, L"PZ-8", 8, 1000.0);
        CPbzFittingPart* pLock = AddFitting(4, L"ED-2000", 6, 1050.0);
        pLock->SetFittingPartCode(31058);
        pLock->SetLockNumber(1, true);
        pCylinder->AddConnFittingPart(pLock);
        if (bCloser)
            AddFitting(30, L"TS-21", 21, 0.0)->SetInstallType(30368);
    }
    return pProject;
}

// Makes the leaves as they came from the host again: workings not executed, the install types the
// handle helper replaced, the working infos the cylinder helper grew, no cached depth.
void ResetLeaves(CPbzProject& project)
{
    for (CPbzWorkPiece* pBar : project.GetWorkPieces()) {
        for (CPbzWorking* pWorking : pBar->GetWorkingCollection()) {
            pWorking->SetExecuted(false);
            CPbzFittingPart* pPart = pWorking->GetFittingPart();
            if (pWorking->GetWorkingType() == 10)
                pPart->SetInstallType(31094);
            if (pWorking->GetWorkingType() == 8) {
                CEavAttrList info;
                info.AddDouble(L"InstallDistance", 1000.0);
                pWorking->SetWorkingInfo(info);
            }
        }
        pBar->SetPbzDepth(0.0);
    }
}

constexpr size_t s_nMacrosPerLeaf = 5;

void BM_DoorHelpersPerLeaf(benchmark::State& state)
{
    const long lLeaves = state.range(0);
    CBenchRules rules;
    std::unique_ptr<CPbzProject> pProject = MakeLeaves(lLeaves, rules.Creator());
    const size_t nMacros = BenchTimeDispatcher(state, pProject->GetWorkPieces(), [&] { ResetLeaves(*pProject); });
    if (nMacros != s_nMacrosPerLeaf * static_cast<size_t>(lLeaves))
        state.SkipWithError(("a door fitting found no rule: " + std::to_string(nMacros) + " macros").c_str());
    state.SetItemsProcessed(state.iterations() * lLeaves);
    state.SetComplexityN(lLeaves);
}
BENCHMARK(BM_DoorHelpersPerLeaf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The statements of a first job over 10 and over 1,000 identical leaves, each on fresh rules, without and
// with the door closer: they must be equal.
void BM_DoorHelpersStatements(benchmark::State& state)
{
    long long allStatements[2][2] = {}; // [with closer][10, 1000]
    for (auto _ : state) {
        for (const bool bCloser : {false, true}) {
            for (const long lLeaves : {10L, 1000L}) {
                CBenchRules rules;
                std::unique_ptr<CPbzProject> pProject = MakeLeaves(lLeaves, rules.Creator(), bCloser);
                const long long llBefore = CDbiConnection::GetStatementCount();
                BenchRunDispatcher(pProject->GetWorkPieces());
                allStatements[bCloser][lLeaves == 10 ? 0 : 1] = CDbiConnection::GetStatementCount() - llBefore;
            }
        }
    }
    state.counters["statements10"] = static_cast<double>(allStatements[0][0]);
    state.counters["statements1000"] = static_cast<double>(allStatements[0][1]);
    state.counters["closer10"] = static_cast<double>(allStatements[1][0] - allStatements[0][0]);
    state.counters["closer1000"] = static_cast<double>(allStatements[1][1] - allStatements[0][1]);
    if (allStatements[0][0] != allStatements[0][1] || allStatements[1][0] != allStatements[1][1])
        state.SkipWithError("1,000 leaves ran more statements than 10");
}
BENCHMARK(BM_DoorHelpersStatements)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
