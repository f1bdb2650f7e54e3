// Speed of the notch workings through the dispatcher: bars with four notches each (bar-end notches at
// both ends, a brow notch and a door-vent notch), keyed over a joint working table of 10,000 generated
// rows. The time per notch must stay the same from 1,000 to 16,000 bars (the rows of a key are found by
// one hash probe, no SQL runs per working, no walk over other bars), and nearly the same when the table
// holds only 100 rows.

#include "BenchDispatch.h"
#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A fresh rules directory whose table JointWorking holds lRows rows: one for each of the three keys
// the bench's bars compute, the others spread over other working types, joint types and conditions.
class CNotchBenchRules : public CBenchCreatorRules
{
public:
    explicit CNotchBenchRules(long lRows) : CBenchCreatorRules("notch")
    {
        m_folder.AddMachineSettings();
        CDirectSQL maker;
        maker.Connect(L"PBZ");
        for (long lMacroNr : {11L, 12L, 162L}) {
            maker.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                          L"VALUES ('m', ?, 4, 1)",
                          CDbiParams{lMacroNr});
        }

        CDbiTransaction transaction(L"GeneralWorking");
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        auto Insert = [&](long lNr, long lWorkID, long lJointID, const wchar_t* pszName1, const CString& strWert1,
                          const wchar_t* pszName2, const CString& strWert2, const wchar_t* pszName3, const CString& strWert3,
                          const wchar_t* pszName4, const CString& strWert4, long lMacroNr) {
            // The door-vent notch gives its formulas no measures: its rows compute from constants.
            const bool bConstant = lWorkID == 205;
            sql.Execute(L"INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, M4, MacroNr, Name1, Name2, Name3, "
                        L"Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) "
                        L"VALUES (?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, 'AOL', 1, ?, ?, ?, ?, ?)",
                        CDbiParams{lNr, lJointID, bConstant ? L"150" : L"(ConnChamber+Zugabe)*10",
                                   bConstant ? L"600" : L"Width*10", bConstant ? L"280" : L"ProfDe*10", lMacroNr, pszName1,
                                   pszName2, pszName3, pszName4, strWert1, strWert2, strWert3, strWert4, lWorkID});
        };
        // The keys of the bench's bars (system 1, butt joints at the ends, use case 31).
        Insert(1, 200, 1, L"Dummy", L"-1", L"DoorMullion", L"0", L"WeltDe", L"6", L"Welt", L"23", 12);
        Insert(2, 240, 1, L"Dummy", L"-1", L"Dummy", L"-1", L"Dummy", L"-1", L"Dummy", L"-1", 11);
        Insert(3, 205, 1, L"System", L"1", L"ConnProfilePanic", L"0", L"Dummy", L"-1", L"Dummy", L"-1", 162);
        const long aWorkIDs[] = {200, 211, 240, 241, 205, 226, 238, 245};
        for (long l = 3; l < lRows; ++l) {
            Insert(l + 1, aWorkIDs[l % 8], 2 + l % 7, L"System", CString(std::to_wstring(l % 300).c_str()), L"ProfileType",
                   CString(std::to_wstring(l).c_str()), L"Dummy", L"-1", L"Dummy", L"-1", 12);
        }
        transaction.Commit();
        // The creator takes its machine type from the settings of the rules folder: made once that is set.
        MakeCreator();
    }
};

// lBars door-leaf bars of 2,000 mm, each butt-jointed at both ends to a frame bar whose rebate at the
// joint has welt 23 and welt depth 6, with four notches: 200 at either end, 240 at the start and 205
// at the end.
std::unique_ptr<CPbzProject> MakeBars(long lBars, CPbzCreator& creator)
{
    auto pProject = std::make_unique<CPbzProject>();
    long lNextID = 1;
    auto NewPiece = [&](long lUseCase, double dLength) {
        auto pPiece = std::make_unique<CPbzWorkPiece>();
        pPiece->SetID(lNextID++);
        pPiece->SetArticleNo(L"480020");
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        pPiece->SetLength(dLength);
        pPiece->SetWidth(110.0);
        pPiece->SetDepth(75.0);
        pPiece->SetChamber(28.0);
        pPiece->SetSystemIDs(1, 1, 0);
        pPiece->SetCreator(&creator);
        return pProject->AddWorkPiece(std::move(pPiece));
    };
    for (long l = 0; l < lBars; ++l) {
        CPbzWorkPiece* pBar = NewPiece(31, 2000.0);
        CPbzConnection* apJoints[2] = {};
        for (int iEnd = 0; iEnd < 2; ++iEnd) {
            CPbzWorkPiece* pFrame = NewPiece(30, 1200.0);
            pFrame->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 23.0, 6.0, 3));
            auto pJoint = std::make_unique<CPbzConnection>(pProject->GetConnections().size() + 1);
            pJoint->SetConnectionType(CElmJointingType::eStumpf);
            pJoint->SetPosition(iEnd == 0 ? 0.0 : 2000.0);
            pJoint->SetAngle(1.5707963267948966);
            pJoint->SetConnectedProfile(pFrame);
            auto pPartner = std::make_unique<CPbzConnection>(pProject->GetConnections().size() + 2);
            pPartner->SetConnectionType(CElmJointingType::eStumpf);
            pPartner->SetPosition(600.0);
            pPartner->SetAngle(1.5707963267948966);
            pPartner->SetConnectedProfile(pBar);
            CPbzConnection* pOn = pProject->AddConnection(std::move(pJoint));
            CPbzConnection* pOther = pProject->AddConnection(std::move(pPartner));
            pOn->SetPartnerConnection(pOther);
            pOther->SetPartnerConnection(pOn);
            pBar->EnsureConnectionSide(iEnd == 0 ? PBZ::eSideStart : PBZ::eSideEnd).AddConnection(pOn);
            pFrame->EnsureConnectionSide(PBZ::eSideLeft).AddConnection(pOther);
            apJoints[iEnd] = pOn;
        }
        const struct
        {
            long lType;
            int iEnd;
        } aNotches[] = {{200, 0}, {200, 1}, {240, 0}, {205, 1}};
        for (const auto& notch : aNotches) {
            auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(notch.lType),
                                                          notch.iEnd == 0 ? PBZ::eSideStart : PBZ::eSideEnd);
            pWorking->SetConnection(apJoints[notch.iEnd]);
            pBar->AddWorking(std::move(pWorking));
        }
    }
    return pProject;
}

void RunNotches(benchmark::State& state, long lBars, long lRows)
{
    CNotchBenchRules rules(lRows);
    std::unique_ptr<CPbzProject> pProject = MakeBars(lBars, rules.Creator());
    std::vector<CPbzWorkPiece*> vctBars;
    for (CPbzWorkPiece* pPiece : pProject->GetWorkPieces()) {
        if (pPiece->GetUseCase() == 31)
            vctBars.push_back(pPiece);
    }
    const size_t nMacros = BenchTimeDispatcher(state, vctBars);
    if (nMacros != static_cast<size_t>(4 * lBars))
        state.SkipWithError("not every notch found its rule row");
    state.SetItemsProcessed(state.iterations() * 4 * lBars);
    state.SetComplexityN(lBars);
}

// Bars, at 10,000 rows: the time per notch stays the same as the bars grow.
void BM_NotchesByBars(benchmark::State& state)
{
    RunNotches(state, state.range(0), 10000);
}
BENCHMARK(BM_NotchesByBars)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 1,000 bars over a table of 100 or 10,000 rows: the same time per notch.
void BM_NotchesByRows(benchmark::State& state)
{
    RunNotches(state, 1000, state.range(0));
}
BENCHMARK(BM_NotchesByRows)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
