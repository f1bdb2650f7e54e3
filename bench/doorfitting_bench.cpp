// Speed of the door road: door leaves with two hinges (work type 1, the hinge helper) and a lock (work
// type 6, the lock helper) through the dispatcher. The rule rows of a hinge or lock article are read
// once per job and then answered by the work-article cache; the door measures come from memory. The
// cost per leaf must stay the same from 1,000 to 10,000 leaves, and 1,000 identical leaves must run as
// many SQL statements as 10.

#include "BenchDispatch.h"
#include "BenchDoorLeaves.h"
#include "BenchRulesFolder.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A fresh rules directory: the machine row, the hinge's and the lock's macros, their criteria and one
// rule of each (hinge HB-100 under the install type 31130, lock ED-2000).
class CBenchRules : public CBenchCreatorRules
{
public:
    CBenchRules() : CBenchCreatorRules("doorfitting")
    {
        m_folder.AddMachineSettings();
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                    L"VALUES ('Bandbohrung', 500, 3, 1), ('Bandaufnahme', 205, 5, 1), ('Schlossfraesung', 516, 4, 1)");
        sql.Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 1), (30357, 1), (30384, 6)");
        sql.Execute(L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 1), (30357, 2)");
        sql.Execute(L"INSERT INTO WorkType1A (Article, Mass1, Mass2, OpeningDirection, [System], [Type], Type2, WorkNumber) "
                    L"VALUES ('HB-100', 'InstallDistance * 10', 'DistBl * 10', 30404, 30, 30501, '', 1)");
        sql.Execute(L"INSERT INTO WorkType1B (Description, I_Side, InstallationType, Macro, Mass3, Mass4, Mass5, "
                    L"Profil_PBZ, ReferencPoint, TableNumber, WorkNumber) VALUES "
                    L"('Bandbohrung', 30404, 31130, 500, '8', '', '', 30404, 'ALO', 1, 1), "
                    L"('Bandaufnahme', 30404, 31130, 205, '40', '16', '5', 30404, 'ALO', 1, 1)");
        sql.Execute(L"INSERT INTO WorkType6A (Article, Macro, Mass1, Mass2, Mass3, Mass4, PBZUseCaseID, Position, "
                    L"ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber) VALUES "
                    L"('ED-2000', 516, 'LockHandleHeight * 10', '(SideDistance + 100) * 10', 'CylinderDistance * 10', "
                    L"'SystemWorkDistance * 10', 31, 30351, 30404, 'ARO', 30, 1, 1)");
        sql.Execute(L"INSERT INTO WorkType6B (Type, WorkNumber, XCylinderOffset, YCylinderOffset, LockHandleHeight) "
                    L"VALUES (30440, 1, 35, -92, 1050)");
        MakeCreator();
    }
    ~CBenchRules()
    {
        CPbzFitting::DeleteObject();
        CPbzWorkArticleDataCache::DeleteObject();
    }
};

// lLeaves door leaves, each in a field of its own with its lock, two hinges and a lock on one bar.
std::unique_ptr<CPbzProject> MakeLeaves(long lLeaves, CPbzAluCreator& creator)
{
    auto pProject = std::make_unique<CPbzProject>();
    long lPartID = 0;
    for (long l = 0; l < lLeaves; ++l) {
        CEavAttrList lock;
        lock.AddDouble(L"LockHandleHeight", 1050.0);
        lock.AddDouble(L"YLockCylinderOffset", -92.0);
        lock.AddDouble(L"XLockCylinderOffset", 35.0);
        const SBenchDoorLeaf leaf = AddBenchDoorLeaf(*pProject, l + 1, lock, creator);
        const auto AddFitting = [&](long lFittingType, const wchar_t* pszArticle, long lWorkingType, double dInstall) {
            return AddBenchDoorFitting(*pProject, leaf, ++lPartID, lFittingType, pszArticle, lWorkingType, dInstall);
        };
        AddFitting(19, L"HB-100", 1, 250.0);
        AddFitting(19, L"HB-100", 1, 1950.0);
        AddFitting(4, L"ED-2000", 6, 1050.0);
    }
    return pProject;
}

void ResetExecuted(CPbzProject& project)
{
    for (CPbzWorkPiece* pBar : project.GetWorkPieces()) {
        for (CPbzWorking* pWorking : pBar->GetWorkingCollection())
            pWorking->SetExecuted(false);
        pBar->SetPbzDepth(0.0);
    }
}

void BM_DoorFittingPerLeaf(benchmark::State& state)
{
    const long lLeaves = state.range(0);
    CBenchRules rules;
    std::unique_ptr<CPbzProject> pProject = MakeLeaves(lLeaves, rules.Creator());
    const size_t nMacros = BenchTimeDispatcher(state, pProject->GetWorkPieces(), [&] { ResetExecuted(*pProject); });
    if (nMacros != static_cast<size_t>(5 * lLeaves))
        state.SkipWithError(("a door fitting found no rule: " + std::to_string(nMacros) + " macros").c_str());
    state.SetItemsProcessed(state.iterations() * lLeaves);
    state.SetComplexityN(lLeaves);
}
BENCHMARK(BM_DoorFittingPerLeaf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The statements of a first job over 10 and over 1,000 identical leaves, each on fresh rules.
void BM_DoorFittingStatements(benchmark::State& state)
{
    long long llStatements10 = 0;
    long long llStatements1000 = 0;
    for (auto _ : state) {
        for (long lLeaves : {10L, 1000L}) {
            CBenchRules rules;
            std::unique_ptr<CPbzProject> pProject = MakeLeaves(lLeaves, rules.Creator());
            const long long llBefore = CDbiConnection::GetStatementCount();
            BenchRunDispatcher(pProject->GetWorkPieces());
            (lLeaves == 10 ? llStatements10 : llStatements1000) = CDbiConnection::GetStatementCount() - llBefore;
        }
    }
    state.counters["statements10"] = static_cast<double>(llStatements10);
    state.counters["statements1000"] = static_cast<double>(llStatements1000);
    if (llStatements10 != llStatements1000)
        state.SkipWithError("1,000 leaves ran more statements than 10");
}
BENCHMARK(BM_DoorFittingStatements)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
