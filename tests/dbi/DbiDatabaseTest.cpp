/*
 * Exercises the layer that maps logical database names to SQLite files, and the builder that makes
 * those files from schema scripts. Most tests start from a CTestRulesDatabase, which supplies a
 * temporary rules directory and puts the previous one back when its scope ends. Rows and query
 * plans are then read through CDirectSQL, by logical name. Connections are shared per database
 * across the process, so what one statement object leaves open is seen by the next. The builder
 * tests write their own scripts below that directory, build into a separate target, and judge
 * refusals by the text of the CEavException.
 */
#include "DbiTestRecordsets.h"

#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DbiDeclaredTables.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Counts through the program's shared connection, so rows of a transaction still open there are
// included. When no row comes back the result is -1, which fails both the exact and the
// greater-than-zero checks of the callers.
long CountRows(const wchar_t* pszDatabase, const wchar_t* pszTable)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(CString(L"SELECT COUNT(*) FROM ") + pszTable);
    return sql.Fetch() ? sql.GetLong(0) : -1;
}

TEST(DbiDatabaseTest, LogicalNamesAreMatchedWithoutRegardToCase)
{
    struct SCase
    {
        const wchar_t* pszGiven;
        const wchar_t* pszCanonical;
    };
    const SCase aCases[] = {
        {L"PBZ", L"PBZ"},           {L"pbz", L"PBZ"},
        {L"PBZUSER1", L"pbzuser1"}, {L"pbzuser2", L"PBZUser2"},
        {L"generalworking", L"GeneralWorking"}, {L"WINDOWSFITTINGS", L"WindowsFittings"},
    };
    // The file name follows the canonical spelling and not the one given: "PBZUSER1" yields
    // "pbzuser1.sqlite", which matters where the file system distinguishes case.
    for (const SCase& c : aCases) {
        EXPECT_EQ(DbiCanonicalDatabaseName(c.pszGiven), CString(c.pszCanonical));
        EXPECT_EQ(DbiGetDatabaseFileName(c.pszGiven), CString(c.pszCanonical) + L".sqlite");
    }
    // Anything else is refused: a logical name never leads to another file.
    for (const wchar_t* psz : {L"", L"PBZ3", L"../PBZ", L"PBZ.sqlite", L"/etc/passwd"}) {
        SCOPED_TRACE(CString(psz).ToUtf8());
        // The query answers with false, while asking for a path throws, so both ways of meeting an
        // unknown name are covered.
        EXPECT_FALSE(DbiIsLogicalDatabase(psz));
        EXPECT_THROW(DbiGetDatabasePath(psz), CEavException);
    }
}

TEST(DbiDatabaseTest, NamesInAnyCaseShareOneConnection)
{
    CTestRulesDatabase db(false);
    CDirectSQL writer;
    writer.Connect(L"PBZUSER1");
    // Outside a transaction, SQLite's SAVEPOINT opens one, which keeps the insert below
    // uncommitted until the release.
    writer.Execute(L"SAVEPOINT shared");
    writer.Execute(L"INSERT INTO MakroNumbersCustomer (MakroNumber) VALUES (?)", CDbiParams{7L});
    // The uncommitted row is visible only on the same connection.
    EXPECT_EQ(CountRows(L"pbzuser1", L"MakroNumbersCustomer"), 1);
    writer.Execute(L"ROLLBACK TO shared");
    // ROLLBACK TO undoes the insert but leaves the savepoint itself open. Without the release, the
    // shared connection would stay inside a transaction.
    writer.Execute(L"RELEASE shared");
    EXPECT_EQ(CountRows(L"PbzUser1", L"MakroNumbersCustomer"), 0);
}

TEST(DbiDatabaseTest, AMissingDatabaseFileIsNamedAndNotCreated)
{
    CTestRulesDatabase db(false);
    // Removed before the recordset opens, so that its first access meets the missing file.
    std::filesystem::remove(db.GetFile(L"GeneralWorking"));
    CTestCleatsSet rs;
    try {
        rs.Open();
        FAIL() << "no error";
    } catch (const CEavException& e) {
        EXPECT_GE(e.GetText().Find(L"GeneralWorking.sqlite"), 0) << e.what();
        EXPECT_GE(e.GetText().Find(L"does not exist"), 0) << e.what();
    }
    // SQLite's default open mode creates a missing file, and an empty database would then hide the
    // loss; the failed open must leave nothing behind.
    EXPECT_FALSE(std::filesystem::exists(db.GetFile(L"GeneralWorking")));
}

TEST(DbiDatabaseTest, ChangingTheDirectoryReachesTheNewFiles)
{
    CTestRulesDatabase withDemo(true);
    EXPECT_GT(CountRows(L"GeneralWorking", L"CleatsData"), 0);
    {
        // Nested on purpose: the same logical name must now lead to a file without demo rows,
        // although the other file was read just before.
        CTestRulesDatabase empty(false);
        EXPECT_EQ(CountRows(L"GeneralWorking", L"CleatsData"), 0);
    }
    // The helper put the previous directory back.
    EXPECT_EQ(DbiGetRulesDataDirectory(), withDemo.GetDirectory());
    // Counts again because the restored directory alone proves little: a connection still held to
    // the empty file would give 0 here.
    EXPECT_GT(CountRows(L"GeneralWorking", L"CleatsData"), 0);
}

TEST(DbiDatabaseTest, TheBuilderMakesEveryDatabaseFromTheSchema)
{
    CTestRulesDatabase db(true);
    for (const CString& strName : DbiGetLogicalDatabaseNames()) {
        SCOPED_TRACE(strName.ToUtf8());
        EXPECT_TRUE(std::filesystem::is_regular_file(db.GetFile(strName)));
        CDirectSQL sql;
        sql.Connect(strName);
        EXPECT_TRUE(sql.Execute(L"PRAGMA integrity_check"));
        ASSERT_TRUE(sql.Fetch());
        EXPECT_EQ(sql.GetText(0), CString(L"ok"));
    }
    // The tables of the core with their demo rows.
    struct SCase
    {
        const wchar_t* pszDatabase;
        const wchar_t* pszTable;
    };
    for (const SCase& c : {SCase{L"pbzuser1", L"PbzSettings"}, SCase{L"pbzuser1", L"MakroNumbersCustomer"},
                           SCase{L"pbzuser1", L"Workgroups"}, SCase{L"PBZ", L"MakroNumbersVelmora"},
                           SCase{L"PBZ", L"RebateProfileData"}, SCase{L"PBZ", L"ProfileTypeFixingPosition"},
                           SCase{L"PBZ", L"TarmexFlatPos"}, SCase{L"GeneralWorking", L"GeneralWorking"},
                           SCase{L"GeneralWorking", L"JointWorking"}, SCase{L"GeneralWorking", L"CleatsData"}}) {
        SCOPED_TRACE(CString(c.pszTable).ToUtf8());
        EXPECT_GT(CountRows(c.pszDatabase, c.pszTable), 0);
    }
}

TEST(DbiDatabaseTest, RowsSoughtByKeyAreFoundThroughAnIndex)
{
    // Empty tables are enough, as only the plan is examined and no query is run for its rows.
    CTestRulesDatabase db(false);
    struct SCase
    {
        const wchar_t* pszDatabase;
        const wchar_t* pszQuery; // the WHERE of a find-by-key or a reading filter
    };
    const SCase aCases[] = {
        {L"pbzuser1", L"SELECT UserID FROM PbzSettings WHERE TextNrPbz = ? AND UserID = ?"},
        {L"pbzuser1", L"SELECT Description FROM MakroNumbersCustomer WHERE MakroNumber = ? AND TableNumber = ?"},
        {L"pbzuser1", L"SELECT Description FROM Workgroups WHERE GroupNumber = ?"},
        {L"GeneralWorking", L"SELECT M1 FROM GeneralWorking WHERE WorkID = ? AND [Type] = ? AND UseCaseID = ? AND "
                            L"[System] = ? AND Name1 = ? AND Wert1 = ?"},
        {L"GeneralWorking", L"SELECT M1 FROM JointWorking WHERE WorkID = ? AND JointID = ? AND Name1 = ?"},
        {L"PBZUser2", L"SELECT Macro FROM WorkType1B WHERE WorkNumber = ?"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszQuery).ToUtf8());
        CDirectSQL sql;
        sql.Connect(c.pszDatabase);
        CDbiParams params;
        // Remove works on a temporary copy and returns how many characters it took out, here the
        // number of placeholders. The first query has two, so two values are bound; the values
        // themselves do not matter.
        for (int i = 0; i < CString(c.pszQuery).Remove(L'?'); ++i)
            params.Add(1L);
        ASSERT_TRUE(sql.Execute(CString(L"EXPLAIN QUERY PLAN ") + c.pszQuery, params));
        ASSERT_TRUE(sql.Fetch());
        // The readable description is the last column of a plan row. The first row suffices
        // because each query reads a single table.
        const CString strPlan = sql.GetText(sql.GetColumnCount() - 1);
        // "SEARCH t USING [COVERING] INDEX ..." rather than "SCAN t": the key narrows the read.
        EXPECT_EQ(strPlan.Find(L"SEARCH"), 0) << strPlan.ToUtf8();
        // A lookup by rowid reads "USING INTEGER PRIMARY KEY" and would fail here, so each key
        // needs an index of its own.
        EXPECT_GE(strPlan.Find(L"INDEX"), 0) << strPlan.ToUtf8();
    }
}

TEST(DbiDatabaseTest, ABrokenScriptLeavesNoHalfBuiltDatabase)
{
    CTestRulesDatabase good(false);
    const std::filesystem::path pathData = good.GetDirectory() / "data";
    std::filesystem::create_directories(pathData / "schema");
    // Every database gets a valid script first, which leaves the one overwritten below as the only
    // cause of an error. Each temporary stream closes at the end of its statement, so the builder
    // reads complete files.
    for (const CString& strName : DbiGetLogicalDatabaseNames())
        std::ofstream(pathData / "schema" / (strName.ToUtf8() + ".sql")) << "CREATE TABLE T (a INTEGER);\n";
    // The first statement is valid, so the build fails with a table already made, which is the
    // half-built state to be cleared away.
    std::ofstream(pathData / "schema" / "PBZUser2.sql") << "CREATE TABLE T (a INTEGER);\nCREATE TABL oops;\n";
    const std::filesystem::path pathTarget = good.GetDirectory() / "target";
    try {
        DbiBuildRulesDatabases(pathData, pathTarget, false);
        FAIL() << "no error";
    } catch (const CEavException& e) {
        EXPECT_GE(e.GetText().Find(L"PBZUser2.sql"), 0) << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(pathTarget / "pbzuser1.sqlite")); // built before the broken one
    EXPECT_FALSE(std::filesystem::exists(pathTarget / "PBZUser2.sqlite"));
    // The temporary file must go as well as the final name.
    EXPECT_FALSE(std::filesystem::exists(pathTarget / "PBZUser2.sqlite.tmp"));
    // A missing schema file is named too.
    std::filesystem::remove(pathData / "schema" / "PBZ.sql");
    try {
        DbiBuildRulesDatabases(pathData, pathTarget, false);
        FAIL() << "no error";
    } catch (const CEavException& e) {
        // PBZUser2.sql is still broken at this point, but its name does not contain "PBZ.sql", so
        // only the missing script satisfies this check.
        EXPECT_GE(e.GetText().Find(L"PBZ.sql"), 0) << e.what();
    }
}

// The tables records declare are created before the schema file runs, so that it can index them; a
// schema file that creates such a table again is refused, naming the file: a column has one place.
TEST(DbiDatabaseTest, DeclaredTablesComeFirstAndCannotBeCreatedAgain)
{
    CTestRulesDatabase scratch(false);
    // Asked in upper case, so the lookup of declared tables has to disregard case too.
    ASSERT_FALSE(DbiGetDeclaredTables(L"PBZUSER1").empty()) << "the library declares the settings tables";
    const std::filesystem::path pathData = scratch.GetDirectory() / "data";
    std::filesystem::create_directories(pathData / "schema");
    for (const CString& strName : DbiGetLogicalDatabaseNames())
        std::ofstream(pathData / "schema" / (strName.ToUtf8() + ".sql")) << "\n";
    std::ofstream(pathData / "schema" / "pbzuser1.sql") << "CREATE INDEX Settings_User ON PbzSettings (UserID);\n";
    const std::filesystem::path pathTarget = scratch.GetDirectory() / "target";
    // Finishing without an exception is the check: the script only creates an index, which SQLite
    // refuses unless PbzSettings already exists.
    DbiBuildRulesDatabases(pathData, pathTarget, false);

    std::ofstream(pathData / "schema" / "pbzuser1.sql") << "CREATE TABLE PbzSettings (UserID INTEGER);\n";
    try {
        DbiBuildRulesDatabases(pathData, pathTarget, false);
        FAIL() << "no error";
    } catch (const CEavException& e) {
        EXPECT_GE(e.GetText().Find(L"pbzuser1.sql"), 0) << e.what();
        EXPECT_GE(e.GetText().Find(L"already exists"), 0) << e.what();
    }
}

// Tables two databases share are declared once and read by both schema files; the read may only reach
// a file beside the schema, and only one level deep.
TEST(DbiDatabaseTest, SchemaFilesReadSharedFilesBesideThem)
{
    CTestRulesDatabase scratch(false);
    const std::filesystem::path pathData = scratch.GetDirectory() / "data";
    const std::filesystem::path pathSchema = pathData / "schema";
    std::filesystem::create_directories(pathSchema);
    std::ofstream(pathSchema / "Shared.sql") << "CREATE TABLE Shared (a INTEGER);\n";
    std::ofstream(pathSchema / "Nested.sql") << ".read Shared.sql\n";
    std::ofstream(scratch.GetDirectory() / "Outside.sql") << "CREATE TABLE Outside (a INTEGER);\n";
    // Rewrites every script on each call, so a case inherits nothing from the one before. Only the
    // text for PBZUser2 varies.
    auto writeSchemas = [&](const std::string& strUser2) {
        for (const CString& strName : DbiGetLogicalDatabaseNames())
            std::ofstream(pathSchema / (strName.ToUtf8() + ".sql")) << "CREATE TABLE T (a INTEGER);\n";
        // The read line ends in CR LF, so the carriage return must not become part of the file
        // name.
        std::ofstream(pathSchema / "PBZ.sql") << "CREATE TABLE T (a INTEGER);\n.read Shared.sql\r\n";
        std::ofstream(pathSchema / "PBZUser2.sql") << strUser2;
    };
    const std::filesystem::path pathTarget = scratch.GetDirectory() / "target";

    writeSchemas(".read Shared.sql\n");
    DbiBuildRulesDatabases(pathData, pathTarget, false);
    DbiSetRulesDataDirectory(pathTarget);
    for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
        CDirectSQL sql;
        sql.Connect(pszDatabase);
        // Success of the statement is what counts, since it fails if the table is absent; the
        // number of rows is not looked at.
        EXPECT_TRUE(sql.Execute(L"SELECT COUNT(*) FROM Shared")) << CString(pszDatabase).ToUtf8();
    }
    // Closes the connections into the target before the directory changes back and the loop below
    // builds there again.
    DbiCloseAllDatabases();
    DbiSetRulesDataDirectory(scratch.GetDirectory());

    const struct { const char* pszUser2; const wchar_t* pszExpected; } aRefused[] = {
        {".read ../Outside.sql\n", L"only a file beside it"},
        {".read /etc/passwd\n", L"only a file beside it"},
        {".read Nested.sql\n", L"may not read further files"},
        {".read Missing.sql\n", L"Missing.sql"},
    };
    for (const auto& c : aRefused) {
        writeSchemas(c.pszUser2);
        try {
            DbiBuildRulesDatabases(pathData, pathTarget, false);
            // Records the failure without leaving the test, unlike FAIL, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error for " << c.pszUser2;
        } catch (const CEavException& e) {
            EXPECT_GE(e.GetText().Find(c.pszExpected), 0) << e.what();
        }
    }
}

} // namespace
