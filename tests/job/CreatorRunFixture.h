#pragma once

// The fixture of the job creator's whole runs: the demo rules in a fresh database, the demo host master
// data, an in-memory settings store, a scripted user interface and a temporary folder for the files a
// job writes. Projects come from tests/fixtures/creator/ or from JSON the test writes itself.

#include "job/PbzAluCreator.h"
#include "pbz/PbzProject.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CCreatorRunTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings store: the add-in's and the product's values as JSON members ("\"Freigabe\": 4"),
    // "{tmp}" standing for the temporary folder.
    void SetSettings(const std::string& strAddin, const std::string& strProduct = std::string());
    // The settings row of lMachineType becomes the current one; every row writes to {tmp}/out.
    void UseMachineType(long lMachineType);
    void ExecuteSql(const wchar_t* pszDatabase, const CString& strSQL);

    // A project of tests/fixtures/creator/.
    std::unique_ptr<CPbzProject> LoadFixture(const char* pszName);
    // A project made of the given work pieces (JSON objects) on plane 1, job 4711, item 3, with the
    // optimisation articles given as JSON array elements.
    std::unique_ptr<CPbzProject> LoadPieces(const std::string& strPieces, const std::string& strOptimisation = std::string());

    struct SRun
    {
        CPbzCreator::ERunResult eResult = CPbzCreator::eRunNoJob;
        std::vector<std::string> vctFiles; // recorded during the run, relative to {tmp}
    };
    // Drives one job over the project with a new creator, which stays for inspection in m_pCreator.
    SRun Run(CPbzProject& project);

    std::filesystem::path m_pathTemp;
    CTestRulesDatabase m_db{true};
    CScriptedUserInterfaceScope m_ui;
    std::unique_ptr<CPbzAluCreator> m_pCreator;
};

// The host data folder's demo master data and the creator fixtures' folder.
std::filesystem::path DemoHostDataPath();
std::filesystem::path CreatorFixtureDirectory();
