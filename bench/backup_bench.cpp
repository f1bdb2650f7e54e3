// Backup and restore of the user's macro numbers, workgroups and door-fitting rules of work types 2
// and 10 (A rows with two B rows each) (tarmex backup, then tarmex restore into the emptied tables)
// against a plain SQLite dump and load of the same tables (SELECT every row; DELETE and a prepared
// INSERT per row in one transaction). The restore seeks every row by its key, so its cost per row must
// stay flat from 10,000 to 100,000 rows; the counter "per_row" shows it (rows: the first table's).

#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupFactory.h"
#include "BenchRulesFolder.h"
#include "TarmexLibrary.h"
#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/EavLockClient.h"
#include "eav/Texts.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One table of a benchmark: nPerRow rows for each of the benchmark's rows, the i-th with the values
// pfnValues(i).
struct SPart
{
    const wchar_t* pszTable;
    const wchar_t* pszInsert; // with '?' for the row number's values
    // A plain function pointer suffices because the table's lambdas capture nothing. The row
    // number counts from 0 across the whole part, up to rows times nPerRow, and the values must
    // come in the order of the '?' in pszInsert.
    CDbiParams (*pfnValues)(long lRow);
    long nPerRow;
};

// The parts share one database, since the filling runs them all in one transaction on it. The
// first part gives the benchmark its label.
struct STable
{
    const wchar_t* pszDatabase;
    const char* pszSelection; // the export choice
    std::vector<SPart> vctParts;
};

CString Numbered(const wchar_t* pszText, long lRow) { return CString(pszText) + CString::FromUtf8(std::to_string(lRow)); }

// The position in this array is the first benchmark argument, so the argument lists at the end of
// the file must change with it. The values keep rows apart: in the first table row 1234 gets macro
// number 1012 and table number 34, a pair no other row has. In WorkType10B rows 6 and 7 both get
// work number 3, with macros 4100 and 4101, which makes them the two B rows of A row 3.
const STable s_aTables[] = {
    {L"pbzuser1",
     "30783:$COMPLETE$",
     {{L"MakroNumbersCustomer",
       L"INSERT INTO MakroNumbersCustomer (Description, MakroNumber, QuantityMasses, TableNumber) VALUES ('Kundenmakro', ?, 2, ?)",
       [](long l) { return CDbiParams{1000 + l / 100, l % 100}; }, 1}}},
    {L"pbzuser1",
     "30436:$COMPLETE$",
     {{L"Workgroups",
       L"INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, QuantityMasses, ReferencePoint, "
       L"TableNumber) VALUES ('Gruppe', ?, ?, 4001, 'M,100,200', 2, 'AOL', 1)",
       [](long l) { return CDbiParams{l / 10, l}; }, 1}}},
    {L"PBZUser2",
     "30432:TARMEXWORKTYPE2",
     {{L"WorkType2", L"INSERT INTO WorkType2 (Article, Macro, Mass1, ReferencPoint, TableNumber) VALUES (?, ?, '1050', 'AOL', ?)",
       [](long l) { return CDbiParams{Numbered(L"DG-", l), 1000 + l % 100, l % 100}; }, 1}}},
    {L"PBZUser2",
     "30432:TARMEXWORKTYPE10",
     {{L"WorkType10A", L"INSERT INTO WorkType10A (Article, WorkNumber) VALUES (?, ?)",
       [](long l) { return CDbiParams{Numbered(L"BO-", l), l}; }, 1},
      {L"WorkType10B",
       L"INSERT INTO WorkType10B (InstallationType, Macro, Mass1, ReferencPoint, TableNumber, WorkNumber) VALUES (1, ?, '20', 'AOL', ?, ?)",
       [](long l) { return CDbiParams{4100 + l % 2, l % 100, l / 2}; }, 2}}},
};

// A fresh rules directory whose table holds lRows rows.
class CBenchRules
{
public:
    // The path depends on the process id alone, so two of these objects must not be alive at the
    // same time in one process.
    CBenchRules(const STable& table, long lRows)
        : m_path(std::filesystem::temp_directory_path() / ("tarmex-backup-bench-" + std::to_string(::getpid())))
    {
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(m_path);
        // The destructor does not run when a constructor throws, so a half-built folder is removed
        // here. The error_code overload keeps a failed removal from replacing the exception that
        // is passed on.
        try {
            Fill(table, lRows);
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
            throw;
        }
    }
    // The databases are closed before the folder with their files is removed. Removal reports into
    // an error code, because an exception leaving a destructor would end the program.
    ~CBenchRules()
    {
        CTarmexBackupFactory::GetObjectW().Clear();
        CTarmexBackupFactory::GetObjectW().Init();
        DbiCloseAllDatabases();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& GetPath() const { return m_path; }

private:
    void Fill(const STable& table, long lRows)
    {
        TarmexDeclareTables();
        TarmexRegisterSerialClasses();
        DbiBuildRulesDatabases(BenchDataDirectory(), m_path, false);
        DbiSetRulesDataDirectory(m_path);
        DbiSetDurableWrites(false);
        // The locks lie below the rules folder and so disappear with it.
        CEavLockClient::SetLockDirectory(CStringFromPath(m_path / "locks"));
        SetTextTableDirectory(CStringFromPath(BenchDataDirectory()));
        CDbiTransaction transaction(table.pszDatabase);
        CDirectSQL sql;
        sql.Connect(table.pszDatabase);
        for (const SPart& part : table.vctParts) {
            // The demo rows out of the way: the table holds exactly the benchmark's rows.
            sql.Execute(CString(L"DELETE FROM ") + part.pszTable);
            // With 10,000 rows WorkType10B gets 20,000, numbered 0 to 19,999; halving that number
            // gives the work numbers 0 to 9,999 of the A rows.
            for (long l = 0; l < lRows * part.nPerRow; ++l)
                sql.Execute(part.pszInsert, part.pfnValues(l));
        }
        // One commit covers the rows of all parts; an exception before it leaves the function
        // without committing.
        transaction.Commit();
    }

    std::filesystem::path m_path;
};

// Only the loop is timed: export, emptying the tables, analysis and import. Building and filling
// the rules folder happens before it and does not count.
void BM_BackupRestore(benchmark::State& state)
{
    const STable& table = s_aTables[state.range(0)];
    const long lRows = state.range(1);
    CBenchRules rules(table, lRows);
    // Inside the rules folder, so the backup file is removed together with it.
    const CString strFile = CStringFromPath(rules.GetPath() / "backup.xml");
    for (auto _ : state) {
        CTarmexBackup backup;
        backup.SetExportFilter({CString::FromUtf8(table.pszSelection)});
        backup.DoExport(strFile);
        CDirectSQL sql;
        sql.Connect(table.pszDatabase);
        // Emptied so that the restore has to bring back every row instead of meeting it already
        // there.
        for (const SPart& part : table.vctParts)
            sql.Execute(CString(L"DELETE FROM ") + part.pszTable);
        // The analysis comes first because the import is given the data types recognized in the
        // file.
        backup.AnalyseImportFile(strFile);
        if (!backup.DoImport(backup.GetRecognizedDataTypes(), true))
            state.SkipWithError("the restore was refused");
    }
    state.SetItemsProcessed(state.iterations() * lRows);
    // A rate that is then inverted gives seconds per row: 10,000 rows in 0.5 s are 20,000 per
    // second, shown as 0.00005 s. For work type 10 the B rows are not counted, so 10,000 stands
    // for 30,000 rows moved.
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * lRows),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(CString(table.vctParts.front().pszTable).ToUtf8());
}

// Row and done count as success too, so that the result of sqlite3_step can be passed through here
// as well as that of prepare or exec.
void Check(int iResult, sqlite3* pDb)
{
    if (iResult != SQLITE_OK && iResult != SQLITE_DONE && iResult != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(pDb));
}

// The plain way: every row into memory, the table emptied and filled again in one transaction.
void BM_PlainSqliteDumpLoad(benchmark::State& state)
{
    const STable& table = s_aTables[state.range(0)];
    const long lRows = state.range(1);
    CBenchRules rules(table, lRows);
    // The rules were filled through the Dbi layer; its databases are closed before the plain
    // connection opens the same file.
    DbiCloseAllDatabases();
    sqlite3* pDb = nullptr;
    Check(sqlite3_open(DbiGetDatabasePath(table.pszDatabase).c_str(), &pDb), pDb);
    // This setting belongs to a connection, so the plain one has to be given its own.
    Check(sqlite3_exec(pDb, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), pDb);
    for (auto _ : state) {
        for (const SPart& part : table.vctParts) {
            const std::string strTable = CString(part.pszTable).ToUtf8();
            std::vector<std::vector<std::string>> vctRows;
            sqlite3_stmt* pSelect = nullptr;
            Check(sqlite3_prepare_v2(pDb, ("SELECT * FROM " + strTable).c_str(), -1, &pSelect, nullptr), pDb);
            // The column count also sets the number of placeholders in the insert below: three
            // columns give "VALUES (?, ?, ?)".
            const int nColumns = sqlite3_column_count(pSelect);
            while (sqlite3_step(pSelect) == SQLITE_ROW) {
                std::vector<std::string>& row = vctRows.emplace_back();
                for (int i = 0; i < nColumns; ++i)
                    row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pSelect, i)));
            }
            sqlite3_finalize(pSelect);

            // Without an explicit transaction SQLite would commit after every single insert, and
            // the time would mostly measure commits.
            Check(sqlite3_exec(pDb, "BEGIN", nullptr, nullptr, nullptr), pDb);
            Check(sqlite3_exec(pDb, ("DELETE FROM " + strTable).c_str(), nullptr, nullptr, nullptr), pDb);
            std::string strInsert = "INSERT INTO " + strTable + " VALUES (?";
            for (int i = 1; i < nColumns; ++i)
                strInsert += ", ?";
            sqlite3_stmt* pInsert = nullptr;
            Check(sqlite3_prepare_v2(pDb, (strInsert + ")").c_str(), -1, &pInsert, nullptr), pDb);
            for (const std::vector<std::string>& row : vctRows) {
                // SQLite numbers parameters from 1 while the row's values start at 0.
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
                for (int i = 0; i < nColumns; ++i)
                    sqlite3_bind_text(pInsert, i + 1, row[i].c_str(), -1, SQLITE_TRANSIENT);
                Check(sqlite3_step(pInsert), pDb);
                // A statement that has been stepped must be reset before it can be bound and run
                // again. The old bindings survive the reset, but the next row overwrites all of
                // them.
                sqlite3_reset(pInsert);
            }
            sqlite3_finalize(pInsert);
            Check(sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr), pDb);
        }
    }
    // Both statements of each part are finalized by now, which sqlite3_close requires. The rules
    // folder is removed only afterwards, when the function returns.
    sqlite3_close(pDb);
    state.SetItemsProcessed(state.iterations() * lRows);
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * lRows),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(CString(table.vctParts.front().pszTable).ToUtf8());
}

} // namespace

// Four tables by two row counts give eight cases. Each repetition calls the function anew, so it
// gets a freshly filled folder, and a single iteration is timed in it.
BENCHMARK(BM_BackupRestore)->ArgsProduct({{0, 1, 2, 3}, {10000, 100000}})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// Same arguments as above, so that each case has its plain counterpart to compare with.
BENCHMARK(BM_PlainSqliteDumpLoad)->ArgsProduct({{0, 1, 2, 3}, {10000, 100000}})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
