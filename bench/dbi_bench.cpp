// Speed of the database layer on a rule table: reading it whole (what every table cache does once per
// job) and rewriting it whole in one transaction (what saving a catalogue does).

#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiRecordset.h"
#include "dbi/DirectSQL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct SJointRow
{
    long m_lCurrentNr = 0;
    long m_lJointID = 0;
    CString m_strM[12];
    long m_lMacroNr = 0;
    CString m_strName[4];
    CString m_strRefPoint;
    long m_lTableNr = 0;
    CString m_strWert[4];
    long m_lWorkID = 0;
};

class CBenchJointWorkingSet : public CDbiRecordset
{
public:
    CString GetDefaultSql() const override
    {
        return L"SELECT CurrentNr, JointID, M1, M10, M11, M12, M2, M3, M4, M5, M6, M7, M8, M9, MacroNr, Name1, Name2, "
               L"Name3, Name4, RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID FROM JointWorking";
    }
    CString GetDefaultDatabase() const override { return L"GeneralWorking"; }
    int GetFieldCount() const override { return 26; }
    void ExchangeRecord(CDbiExchangeInfo* pInfo) override
    {
        static const wchar_t* const s_apszM[12] = {L"M1", L"M10", L"M11", L"M12", L"M2", L"M3",
                                                   L"M4", L"M5",  L"M6",  L"M7",  L"M8", L"M9"};
        static const wchar_t* const s_apszName[4] = {L"Name1", L"Name2", L"Name3", L"Name4"};
        static const wchar_t* const s_apszWert[4] = {L"Wert1", L"Wert2", L"Wert3", L"Wert4"};
        AFX_Long(pInfo, L"CurrentNr", m_row.m_lCurrentNr, true);
        AFX_Long(pInfo, L"JointID", m_row.m_lJointID, true);
        for (int i = 0; i < 12; ++i)
            AFX_Text(pInfo, s_apszM[i], m_row.m_strM[i], true);
        AFX_Long(pInfo, L"MacroNr", m_row.m_lMacroNr, true);
        for (int i = 0; i < 4; ++i)
            AFX_Text(pInfo, s_apszName[i], m_row.m_strName[i], true);
        AFX_Text(pInfo, L"RefPoint", m_row.m_strRefPoint, true);
        AFX_Long(pInfo, L"TableNr", m_row.m_lTableNr, true);
        for (int i = 0; i < 4; ++i)
            AFX_Text(pInfo, s_apszWert[i], m_row.m_strWert[i], true);
        AFX_Long(pInfo, L"WorkID", m_row.m_lWorkID, true);
    }

    SJointRow m_row;
};

std::filesystem::path DataDirectory()
{
    if (const char* pszDir = std::getenv("TARMEX_DATA_DIR"))
        return pszDir;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

// A fresh rules directory for the whole run.
class CBenchDatabase
{
public:
    CBenchDatabase()
        : m_path(std::filesystem::temp_directory_path() / ("tarmex-dbi-bench-" + std::to_string(::getpid())))
    {
        TarmexDeclareTables();
        DbiBuildRulesDatabases(DataDirectory(), m_path, false);
        DbiSetRulesDataDirectory(m_path);
    }
    ~CBenchDatabase()
    {
        DbiCloseAllDatabases();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};

void Rewrite(long lRows)
{
    CBenchJointWorkingSet rs;
    rs.Open();
    rs.DeleteAll();
    for (long l = 1; l <= lRows; ++l) {
        rs.AddNew();
        rs.m_row.m_lCurrentNr = l;
        rs.m_row.m_lWorkID = 200 + l % 59;
        rs.m_row.m_lJointID = l % 7;
        rs.m_row.m_strM[0] = L"L/2+10";
        rs.m_row.m_strRefPoint = L"AOL";
        rs.Update();
    }
    rs.ExecuteDefault();
}

void BM_ReadWholeTable(benchmark::State& state)
{
    CBenchDatabase db;
    Rewrite(state.range(0));
    for (auto _ : state) {
        CBenchJointWorkingSet rs;
        rs.Open();
        long lSum = 0;
        for (bool b = rs.MoveFirst(); b; b = rs.MoveNext())
            lSum += rs.m_row.m_lCurrentNr;
        benchmark::DoNotOptimize(lSum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWholeTable)->Arg(100)->Arg(10000);

void BM_FilteredRead(benchmark::State& state)
{
    CBenchDatabase db;
    Rewrite(10000);
    CBenchJointWorkingSet rs;
    rs.Open();
    long lWork = 200;
    for (auto _ : state) {
        rs.SetFilterExpr(L"WorkID = ? AND JointID = ?", CDbiParams{lWork, 3L}, true);
        benchmark::DoNotOptimize(rs.GetRecordCount());
        lWork = lWork == 258 ? 200 : lWork + 1;
    }
}
BENCHMARK(BM_FilteredRead);

void BM_RewriteWholeTable(benchmark::State& state)
{
    CBenchDatabase db;
    for (auto _ : state)
        Rewrite(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RewriteWholeTable)->Arg(100)->Arg(10000);

} // namespace
