/*
 * Gives each creator test its own temporary directory and a reset set of process-wide singletons,
 * then runs a creator on a project loaded from JSON. Setup makes the directory before it writes
 * settings or database rows, because both can carry its path. Tests may then adjust settings, SQL
 * rows or the machine type, load a project and run it. Teardown drops the creator first, then
 * resets the shared state so that nothing leaks into the next test.
 */
#include "CreatorRunFixture.h"

#include "TarmexLibrary.h"
#include "afx/Path.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "host/Brantor2000App.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/TarmexExecuteFilter.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "support/ReleaseRuleTables.h"
#include "ups/UpsInfo.h"
#include "working/TarmexAppearOnceMessages.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path DemoHostDataPath()
{
    return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json";
}

fs::path CreatorFixtureDirectory()
{
    return fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator";
}

namespace {

std::string ReplaceAll(std::string str, const std::string& strFrom, const std::string& strTo)
{
    // The search resumes behind the inserted text, so a replacement that itself contains strFrom
    // is not replaced again; strFrom must not be empty.
    for (size_t n = str.find(strFrom); n != std::string::npos; n = str.find(strFrom, n + strTo.size()))
        str.replace(n, strFrom.size(), strTo);
    return str;
}

} // namespace

void CCreatorRunTest::SetUp()
{
    static std::atomic<int> s_iRun{0};
    // The process id separates test programs running at the same time, the counter separates the
    // tests within one process.
    m_pathTemp = fs::temp_directory_path() / ("tarmex-creator-" + std::to_string(::getpid()) + "-" + std::to_string(++s_iRun));
    fs::remove_all(m_pathTemp);
    fs::create_directories(m_pathTemp);
    TarmexRegisterSerialClasses();
    CUpsInfo::GetObjectW()->Reset();
    SetSettings(std::string());
    UseMachineType(30342);
    CHostDataFile::Load(DemoHostDataPath());
}

void CCreatorRunTest::TearDown()
{
    m_pCreator.reset();
    CTarmexExecuteFilter::Detach();
    ReleaseRuleTables();
    CHostDataFile::Clear();
    CUpsInfo::GetObjectW()->Reset();
    CPamArticleAdmin::GetObjectW()->Reset();
    EavGetComApp()->Reset();
    CPbzDBHandling::GetObjectW()->Clear();
    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    EavSettings::Reset();
    std::error_code ec;
    // With the error code, a directory that cannot be removed does not throw out of the teardown.
    fs::remove_all(m_pathTemp, ec);
}

// Both arguments are bare JSON members without their outer braces; an empty string gives an empty
// object. "{tmp}" in either becomes the test's directory.
void CCreatorRunTest::SetSettings(const std::string& strAddin, const std::string& strProduct)
{
    const std::string strJson = "{\"Company\": {\"PbzAddin\": {" + strAddin + "}, \"Product\": {" + strProduct + "}}}";
    EavSettings::LoadFromJson(ReplaceAll(strJson, "{tmp}", m_pathTemp.string()));
}

void CCreatorRunTest::ExecuteSql(const wchar_t* pszDatabase, const CString& strSQL)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL);
}

void CCreatorRunTest::UseMachineType(long lMachineType)
{
    CTarmexSettings::DeleteObject(); // the next creator reads the rows afresh
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    // Rows of other machine types get 0, so an earlier choice does not linger; the output
    // directory goes into every row.
    sql.Execute(L"UPDATE PbzSettings SET CurrentPbz = CASE WHEN TextNrPbz = ? THEN -1 ELSE 0 END, OutputDirectory = ?",
                CDbiParams{lMachineType, CStringFromPath(m_pathTemp / "out")});
}

std::unique_ptr<CPbzProject> CCreatorRunTest::LoadFixture(const char* pszName)
{
    return CHostProjectFile::Load(CreatorFixtureDirectory() / pszName);
}

std::unique_ptr<CPbzProject> CCreatorRunTest::LoadPieces(const std::string& strPieces, const std::string& strOptimisation)
{
    const fs::path path = m_pathTemp / "Project.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(path) << "{\"format\": \"tarmex-project\", \"version\": 1, \"job\": {\"id\": 4711}, \"item\": {\"id\": 3},"
                        << " \"optimisation\": {\"articles\": [" << strOptimisation << "]},"
                        << " \"planes\": [{\"number\": 1}], \"workPieces\": [" << strPieces << "]}";
    return CHostProjectFile::Load(path);
}

CCreatorRunTest::SRun CCreatorRunTest::Run(CPbzProject& project)
{
    // The creator stays in m_pCreator for later checks and is handed the project's address, so the
    // caller keeps the project alive meanwhile.
    m_pCreator = std::make_unique<CPbzAluCreator>();
    m_pCreator->SetProject(&project);
    // The list of file names is static and outlives a run; only entries beyond this size belong to
    // this one.
    const size_t nBefore = CPbzCreator::s_vctGeneratedFilenames.size();
    SRun run;
    run.eResult = m_pCreator->Run();
    for (size_t i = nBefore; i < CPbzCreator::s_vctGeneratedFilenames.size(); ++i)
        run.vctFiles.push_back(PathFromCString(CPbzCreator::s_vctGeneratedFilenames[i]).lexically_relative(m_pathTemp).string());
    return run;
}
