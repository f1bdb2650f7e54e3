#pragma once

// Two data types of the backup's frame for its tests, standing in for the real ones that later work
// registers: "TESTBACKUPA" (ID 30434, "Filter") over table BackupTestA of "pbzuser1", and "TESTBACKUPB"
// (ID 30436, "Arbeitsgruppen") over table BackupTestB of "PBZUser2". Each writes its table's rows as a
// vector, reads them into a class-wide store, offers the rows' names as import entries and imports as
// every real import does: under its lock, seeking each row past the rows it wrote itself.
// The fixture CBackupTest registers both with the factory in a fresh rules database.

#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupClass.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define BACKUP_TEST_COLUMNS(COLUMN) \
    COLUMN(Text, Name, .Key())      \
    COLUMN(Long, Value, )

class CBackupTestRowA : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CBackupTestRowA)
public:
    CBackupTestRowA() { Init(); }
    CBackupTestRowA(const CString& strName, long lValue) : CBackupTestRowA() { m_strName = strName; m_lValue = lValue; }
    DBI_FIELDS(BACKUP_TEST_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CBackupTestRowA)

class CBackupTestRowB : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CBackupTestRowB)
public:
    CBackupTestRowB() { Init(); }
    CBackupTestRowB(const CString& strName, long lValue) : CBackupTestRowB() { m_strName = strName; m_lValue = lValue; }
    DBI_FIELDS(BACKUP_TEST_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CBackupTestRowB)

// What one test data type is: its row, ID, names and lock.
struct SBackupTestA
{
    using Row = CBackupTestRowA;
    static constexpr long s_lID = 30434;
    static constexpr const wchar_t* s_pszName = L"TESTBACKUPA";
    static constexpr const wchar_t* s_pszClass = L"CTestBackupA";
    static constexpr const wchar_t* s_pszLock = L"Drevo_TestA";
    static constexpr const char* s_pszVector = "ROWSA";
};
struct SBackupTestB
{
    using Row = CBackupTestRowB;
    static constexpr long s_lID = 30436;
    static constexpr const wchar_t* s_pszName = L"TESTBACKUPB";
    static constexpr const wchar_t* s_pszClass = L"CTestBackupB";
    static constexpr const wchar_t* s_pszLock = L"Drevo_TestB";
    static constexpr const char* s_pszVector = "ROWSB";
};

template <class Traits>
class CTestDataType : public CTarmexBackupClass
{
public:
    using Row = typename Traits::Row;

    static const CString& SerialClassName()
    {
        static const CString s_strName(Traits::s_pszClass);
        return s_strName;
    }
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject() { return new CTestDataType(); }

    std::vector<CString> GetDetails() override { return s_vctDetails; }
    long GetID() override { return Traits::s_lID; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return Traits::s_pszName; }
    CString GetLockName() override { return Traits::s_pszLock; }
    void RefreshCaches() override { ++s_lRefreshes; }

    CTVector<CString> GetImportList() override
    {
        CTVector<CString> vct;
        for (const Row* pRow : s_vctImport) {
            if (pRow && !vct.Contains(pRow->GetName()))
                vct.push_back(pRow->GetName());
        }
        return vct;
    }
    void CleanImportList() override { ClearStore(); }
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;
    void SerializeObject(CEavSerialize& ser) override;

    static void ClearStore()
    {
        for (Row* pRow : s_vctImport)
            delete pRow;
        s_vctImport.clear();
    }
    static void Reset()
    {
        ClearStore();
        s_vctDetails = {L"A", L"B", L"C"};
        s_vctLastExportList.clear();
        s_bFailStoring = false;
        s_lImports = 0;
        s_lRefreshes = 0;
    }

    static inline CTVector<Row*> s_vctImport;            // rows of the file read last
    static inline std::vector<CString> s_vctDetails;     // the export details offered
    static inline CTVector<CString> s_vctLastExportList; // the export list of the last write
    static inline bool s_bFailStoring = false;           // the next write throws
    static inline long s_lImports = 0;                   // imports that got their lock
    static inline long s_lRefreshes = 0;                 // RefreshCaches calls
};

using CTestBackupA = CTestDataType<SBackupTestA>;
using CTestBackupB = CTestDataType<SBackupTestB>;

// Another process's hold on a lock: a second open file description of the lock file, locked.
class CForeignLock
{
public:
    CForeignLock(const CString& strName, const std::string& strHolder);
    ~CForeignLock();
    CForeignLock(const CForeignLock&) = delete;
    CForeignLock& operator=(const CForeignLock&) = delete;

private:
    int m_fd = -1;
};

// A fresh rules database (demo rows) with the two test tables, the two test data types registered as
// the factory's only ones, a scripted user interface and a private lock folder.
class CBackupTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the test tables with the rows of the VALUES lists ("('f1', 1), ('f2', 2)"; empty: none),
    // writes a backup of everything, empties both tables and analyses the backup with backup.
    void BackUpAndEmpty(const CString& strValuesA, const CString& strValuesB, CTarmexBackup& backup) const;
    // Rows of a test table as "name=value" in table order.
    static std::vector<std::string> Rows(const wchar_t* pszDatabase, const wchar_t* pszTable);
    // Runs a statement on a logical database.
    static void Execute(const wchar_t* pszDatabase, const CString& strSQL);
    // A file in the test's temporary folder.
    std::filesystem::path File(const std::string& strName) const { return m_pDb->GetDirectory() / strName; }
    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, const std::string& strText);

    std::unique_ptr<CTestRulesDatabase> m_pDb;
    std::unique_ptr<CScriptedUserInterfaceScope> m_pUi;
};
