// Cost of completing and clamping bars: every bar of a job is completed (optimisation numbers, master
// fixing position and the turns into it) and clamped (the fixing-position adaption with its second pass
// of the bottom workings), each macro asked what clamping position it demands. Run for 1,000 and 10,000
// bars of 10 macros, over a fixing-position table of 10 and of 10,000 rows: the time per bar must not
// grow with the number of bars nor with the rows (the table is read once into maps, no SQL per bar).

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "eav/EavSettings.h"
#include "eav/UserInterface.h"
#include "host/Item.h"
#include "host/Job.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"
#include "job/TarmexJobData.h"
#include "job/TarmexPartData.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Messages of the clamping (a contradicted demand) are answered by nobody.
class CSilentUserInterface : public IUserInterface
{
public:
    void ShowMessage(const CString&, unsigned) override {}
    int Ask(const CString&, unsigned) override { return IDNO; }
    bool EnterValue(const CString&, CString&) override { return false; }
    void ShowProgress(const CString&, const CString&, long, long, long) override {}
    void EndProgress() override {}
};

constexpr long s_lProfiles = 10; // profile articles of the bars, one profile type each

// A rules directory whose fixing-position table holds lRows rows (a standard row for every profile
// type of the bars, the rest article rows), a PBS machine and the macros the bars carry; host master
// data for the bars' profiles; lBars bars of 10 macros each.
class CBenchJob
{
public:
    CBenchJob(long lBars, long lRows) : m_folder("clamping")
    {
        TarmexRegisterSerialClasses();
        Execute(L"pbzuser1",
                L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, MaxDepthStanding, PbzType) "
                L"VALUES (30343, -1, 1, 120, 'Velmora PBS')");
        for (long lMakro : {55L, 100L, 101L, 259L, 404L, 712L})
            Execute(L"PBZ", L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                            L"VALUES ('m', " + ToString(lMakro) + L", 2, 1)");
        {
            CDirectSQL sql;
            sql.Connect(L"PBZ");
            CDbiTransaction transaction(L"PBZ");
            for (long l = 0; l < lRows; ++l) {
                const bool bStandard = l < s_lProfiles;
                sql.Execute(L"INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, "
                            L"ProfileTypeID, ProfileTypeName) VALUES (?, ?, 0, ?, 'Typ')",
                            CDbiParams{bStandard ? CString(L"standard") : L"R-" + ToString(l), 1 + l % 3,
                                       bStandard ? 60 + l : 0L});
            }
            transaction.Commit();
        }
        CPamCacheManager::GetObjectW()->Reset();
        for (long l = 0; l < s_lProfiles; ++l) {
            CPamProfile profile(L"P-" + ToString(l));
            profile.SetProfileType(60 + l);
            CPamCacheManager::GetObjectW()->AddProfile(profile);
        }

        m_pHostJob = std::make_shared<IJob>(4711, L"Bench");
        m_pHostItem = std::make_shared<IItem>(3, 4711, L"Element");
        for (long l = 0; l < lBars; ++l) {
            auto pBar = std::make_unique<CPbzWorkPiece>();
            pBar->SetID(l + 1);
            pBar->SetArticleNo(L"P-" + ToString(l % s_lProfiles));
            pBar->SetProfileName(L"Profil");
            pBar->SetProfileType(60 + l % s_lProfiles);
            pBar->SetLength(3000.0);
            pBar->SetOptimNumbers({l + 1});
            pBar->SetHostObjects(m_pHostJob, m_pHostItem);
            m_vctBars.push_back(std::move(pBar));
        }
        const wchar_t* const apszReferencePoints[] = {L"AOL", L"UAL", L"ROE", L"LUA", L"EOL"};
        for (long l = 0; l < 10; ++l) {
            CTarmexMacro macro;
            const long alMakros[] = {100, 101, 55, 259, 100, 101, 404, 100, 712, 101};
            macro.SetMakroNr(alMakros[l]);
            macro.SetTableNr(1);
            macro.SetReferencePoint(apszReferencePoints[l % 5]);
            macro.SetMasses({{1, 100 * (l + 1)}, {2, 10}});
            m_vctMacros.push_back(macro);
        }

        // The creator takes its machine type from the settings row above: made once that is written.
        m_pCreator = std::make_unique<CPbzAluCreator>();
        m_pCreator->Init();
        CTarmexFixingPosition::GetObjectW().Reinitialize();
        CTarmexDBHandling::GetObjectFixingPositions(); // the job reads the table once
    }
    ~CBenchJob() { CPamCacheManager::GetObjectW()->Reset(); }

    // Completes and clamps every bar; answers the number of second passes.
    long Run()
    {
        CTarmexJobData job;
        job.SetCreator(m_pCreator.get());
        long lSecondPasses = 0;
        CPbzWorking working;
        for (const auto& pBar : m_vctBars) {
            CTarmexPartData part(&job);
            part.SetWorkPiece(pBar.get());
            CTVector<CTarmexMacro> vctMacros = m_vctMacros;
            part.AddMacros(vctMacros, &working);
            if (!part.Complete(*m_pHostItem))
                continue;
            if (!part.AdaptOfFixingPosition().IsEmpty())
                ++lSecondPasses;
        }
        return lSecondPasses;
    }

private:
    static void Execute(const wchar_t* pszDatabase, const CString& strSQL)
    {
        CDirectSQL sql;
        sql.Connect(pszDatabase);
        sql.Execute(strSQL);
    }

    CBenchRulesFolder m_folder; // first: there before the creator is made, gone after it
    CSilentUserInterface m_ui;
    CUserInterfaceScope m_uiScope{m_ui};
    std::shared_ptr<IJob> m_pHostJob;
    std::shared_ptr<IItem> m_pHostItem;
    std::vector<std::unique_ptr<CPbzWorkPiece>> m_vctBars;
    CTVector<CTarmexMacro> m_vctMacros;
    std::unique_ptr<CPbzAluCreator> m_pCreator;
};

void BM_CompleteAndClamp(benchmark::State& state)
{
    const long lBars = state.range(0);
    CBenchJob job(lBars, state.range(1));
    long lSecondPasses = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lSecondPasses = job.Run());
    state.counters["bars"] = static_cast<double>(lBars);
    state.counters["second_passes"] = static_cast<double>(lSecondPasses);
    // Time per bar: the figure that must stay flat over bars and rows.
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(lBars),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompleteAndClamp)->ArgsProduct({{1000, 10000}, {10, 10000}})->Unit(benchmark::kMillisecond);

} // namespace
