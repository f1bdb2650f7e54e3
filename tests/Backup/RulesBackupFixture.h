#pragma once

// CRulesBackupTest: the backup's real data types over a fresh rules database with the demo rows: the
// factory registers exactly its own data types, questions and messages go to a scripted user
// interface, locks to a private folder, and the users 1, 7, 9 and 12 are known (nobody logged on).

#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupClass.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using TableRows = std::vector<std::string>;

class CRulesBackupTest : public ::testing::Test
{
public:
    // The rows of a query, each its columns joined by '|'.
    static TableRows Query(const wchar_t* pszDatabase, const CString& strSQL);
    static void Execute(const wchar_t* pszDatabase, const CString& strSQL);

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a backup of the export selection (default: everything) into File(strName); its path.
    CString Export(const std::vector<CString>& vctSelection = {L"$COMPLETE$"}, const std::string& strName = "backup.xml");
    // Analyses the file with m_backup (it must have no faults) and imports the selection (default:
    // everything it holds).
    bool Restore(const CString& strPath, bool bOverwrite, std::vector<CString> vctSelection = {});

    // The description of the door-fitting member of work type lWorkType (its caption, or its name).
    static CString WorkTypeDescription(long lWorkType);
    // Logs the user on (-1: logs everybody off).
    static void LogOn(long lUserID);

    std::filesystem::path File(const std::string& strName) const { return m_pDb->GetDirectory() / strName; }
    static CString Wide(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }
    // Writes object (rows a test made by hand) as a backup file holding only it, File(strName); its path.
    CString WriteBackupOf(CTarmexBackupClass& object, const std::string& strName) const;
    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, const std::string& strText);

    std::unique_ptr<CTestRulesDatabase> m_pDb;
    std::unique_ptr<CScriptedUserInterfaceScope> m_pUi;
    CTarmexBackup m_backup;
};
