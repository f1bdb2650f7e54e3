// Speed of the database layer on a rule table: reading it whole (what every table cache does once per
// job, each by a recordset of its own, as here), beside the same rows read with plain SQLite calls,
// which is the floor a recordset is measured against, at three sizes so that the time per row shows
// whether anything grows with the table; rewriting it whole in one transaction (what saving a
// catalogue does); and the joined work-type sets: the lookup of one article (what the fitting-rule
// lookup does per fitting) and the whole join, whose time per pair must stay flat as the tables grow.

#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiRecordset.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "worktypes/WorkType1Set.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
        // Every text column filled as rule rows fill them: measure formulas, names and values.
        for (int i = 0; i < 12; ++i)
            rs.m_row.m_strM[i] = L"L/2+" + ToString(10 * i + l % 10);
        for (int i = 0; i < 4; ++i) {
            rs.m_row.m_strName[i] = L"Bohrung " + ToString(i + 1);
            rs.m_row.m_strWert[i] = L"12.5";
        }
        rs.m_row.m_strRefPoint = L"AOL";
        rs.Update();
    }
    rs.ExecuteDefault();
}

void BM_ReadWholeTable(benchmark::State& state)
{
    CBenchRulesFolder db("dbi");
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
BENCHMARK(BM_ReadWholeTable)->Arg(100)->Arg(1000)->Arg(10000);

// The same 26 columns of the same rows, stepped with plain SQLite calls: every value is fetched as its
// type (a text as its UTF-8 bytes), which is what any reader must at least do.
void BM_ReadWholeTablePlainSqlite(benchmark::State& state)
{
    CBenchRulesFolder db("dbi");
    Rewrite(state.range(0));
    DbiCloseAllDatabases();
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(DbiGetDatabasePath(L"GeneralWorking").string().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(pDb);
        return;
    }
    const CString strSQL = CBenchJointWorkingSet().GetDefaultSql();
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb, strSQL.ToUtf8().c_str(), -1, &pStmt, nullptr);
    for (auto _ : state) {
        long lSum = 0;
        size_t nBytes = 0;
        while (sqlite3_step(pStmt) == SQLITE_ROW) {
            lSum += static_cast<long>(sqlite3_column_int64(pStmt, 0));
            for (int i = 1; i < 26; ++i) {
                if (sqlite3_column_type(pStmt, i) == SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_text(pStmt, i));
                    nBytes += static_cast<size_t>(sqlite3_column_bytes(pStmt, i));
                } else {
                    lSum += static_cast<long>(sqlite3_column_int64(pStmt, i));
                }
            }
        }
        sqlite3_reset(pStmt);
        benchmark::DoNotOptimize(lSum);
        benchmark::DoNotOptimize(nBytes);
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWholeTablePlainSqlite)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FilteredRead(benchmark::State& state)
{
    CBenchRulesFolder db("dbi");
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
    CBenchRulesFolder db("dbi");
    for (auto _ : state)
        Rewrite(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RewriteWholeTable)->Arg(100)->Arg(10000);

// Work type 1 with lArticles A rows (article "ART<n>", work number n, in shuffled table order) and ten B
// rows for each, spread over the B table the way an editor's additions leave them.
void FillWorkType1(long lArticles)
{
    CDbiTransaction transaction(L"PBZ");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"DELETE FROM WorkType1A");
    sql.Execute(L"DELETE FROM WorkType1B");
    for (long l = 0; l < lArticles; ++l) {
        const long lWorkNumber = 1 + (l * 7919) % lArticles;
        sql.Execute(L"INSERT INTO WorkType1A (Article, Mass1, Mass2, WorkNumber) VALUES (?, 'L/2', 'B-10', ?)",
                    CDbiParams{L"ART" + ToString(lWorkNumber), lWorkNumber});
    }
    for (long lMacro = 1; lMacro <= 10; ++lMacro) {
        for (long l = 1; l <= lArticles; ++l) {
            sql.Execute(L"INSERT INTO WorkType1B (Macro, Mass3, Mass4, ReferencPoint, TableNumber, WorkNumber) "
                        L"VALUES (?, 'H-20', '12.5', 'AOL', 2, ?)",
                        CDbiParams{lMacro, l});
        }
    }
    transaction.Commit();
}

// The fitting-rule lookup of one article: construct, open, sort, filter, read the pairs, close.
void BM_JoinedLookupOfOneArticle(benchmark::State& state)
{
    CBenchRulesFolder db("dbi");
    FillWorkType1(state.range(0));
    long lArticle = 1;
    for (auto _ : state) {
        CPbzAdaptWorkType1Set set;
        set.Open();
        set.SetSortExpr(L"WorkType1.Article");
        set.SetFilterExpr(L"Article = ?", CDbiParams{L"ART" + ToString(lArticle)});
        long lPairs = 0;
        for (bool b = set.MoveFirst(); b; b = set.MoveNext())
            lPairs += set.m_data.GetMacro();
        set.ClearFilterExpr();
        set.Close();
        benchmark::DoNotOptimize(lPairs);
        lArticle = lArticle % state.range(0) + 1;
    }
}
BENCHMARK(BM_JoinedLookupOfOneArticle)->Arg(500)->Unit(benchmark::kMicrosecond);

// The whole join, sorted by article: ten pairs per A row; the time per pair must not grow with the tables.
void BM_JoinedWholeJoin(benchmark::State& state)
{
    CBenchRulesFolder db("dbi");
    FillWorkType1(state.range(0) / 10);
    for (auto _ : state) {
        CPbzAdaptWorkType1Set set;
        set.Open();
        set.SetSortExpr(L"WorkType1.Article");
        long lPairs = 0;
        for (bool b = set.MoveFirst(); b; b = set.MoveNext())
            ++lPairs;
        set.Close();
        if (lPairs != state.range(0))
            state.SkipWithError("the join lost pairs");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinedWholeJoin)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
