/*
 * Puts the shared services into a known state around each test, and writes the table rows and
 * temporary files the tests work with. SetUp clears what an earlier test may have left in the
 * settings and in the shared objects; TearDown clears these again, together with the rule tables,
 * the articles and the host application. The row helpers all go through Execute, which binds its
 * parameters to the question marks by position.
 */
#include "JobTestFixture.h"

#include "TarmexLibrary.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "host/Brantor2000App.h"
#include "pam/PamArticleAdmin.h"
#include "rulesdb/TarmexSettings.h"
#include "support/ReleaseRuleTables.h"
#include "ups/UpsInfo.h"
#include "working/TarmexAppearOnceMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

void Execute(const wchar_t* pszDatabase, const CString& strSQL, const CDbiParams& params)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL, params);
}

} // namespace

void CJobTest::SetUp()
{
    TarmexRegisterSerialClasses();
    EavSettings::LoadFromJson("{}");
    CUpsInfo::GetObjectW()->Reset();
    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
}

void CJobTest::TearDown()
{
    ReleaseRuleTables();
    CUpsInfo::GetObjectW()->Reset();
    CPamArticleAdmin::GetObjectW()->Reset();
    EavGetComApp()->Reset();
    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    EavSettings::Reset();
}

void CJobTest::AddMakroNumber(long lMakro, long lTable, long lQuantity, const wchar_t* pszDescription, bool bCustomer)
{
    // The values follow the column list, not the argument list: a call with (4711, 3, 2) stores
    // table 3 and two measures, so lQuantity is bound before lTable.
    Execute(bCustomer ? L"pbzuser1" : L"PBZ",
            CString(L"INSERT INTO ") + (bCustomer ? L"MakroNumbersCustomer" : L"MakroNumbersVelmora") +
                L" (Description, MakroNumber, QuantityMasses, TableNumber) VALUES (?, ?, ?, ?)",
            CDbiParams{pszDescription, lMakro, lQuantity, lTable});
}

void CJobTest::SetJobOptions(bool bRepetition, long lRepOption, long lInvalidTablesOption)
{
    CTarmexSettings::DeleteObject(); // the next job reads the row afresh
    // Every row goes, not just that of user -1, so the row inserted next is the one left to be
    // found.
    Execute(L"pbzuser1", L"DELETE FROM PbzSettings", CDbiParams());
    Execute(L"pbzuser1",
            L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, Repetition, RepOption, InvalidTablesOption) "
            L"VALUES (30342, -1, 1, ?, ?, ?)",
            CDbiParams{bRepetition ? 1L : 0L, lRepOption, lInvalidTablesOption});
}

void CJobTest::AddWorkgroupRow(long lGroup, long lLine, const wchar_t* pszDescription, long lMakro, long lTable,
                               const wchar_t* pszReferencePoint, const wchar_t* pszMasse)
{
    // As above, the binding follows the columns: pszMasse comes before pszReferencePoint, and
    // lTable is last.
    Execute(L"pbzuser1",
            L"INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, ReferencePoint, "
            L"TableNumber) VALUES (?, ?, ?, ?, ?, ?, ?)",
            CDbiParams{pszDescription, lGroup, lLine, lMakro, pszMasse, pszReferencePoint, lTable});
}

CTarmexMacro CJobTest::Macro(long lMakro, long lTable, const wchar_t* pszReference, std::map<long, long> mapMasses)
{
    CTarmexMacro macro;
    macro.SetMakroNr(lMakro);
    macro.SetTableNr(lTable);
    macro.SetReferencePoint(pszReference);
    macro.SetMasses(mapMasses);
    return macro;
}

void CJobTest::SetSettings(const char* pszJson) { EavSettings::LoadFromJson(pszJson); }

// The process number in the name keeps test programs running side by side apart. Within one
// process, two objects of the same name share one path, and the first to go deletes the file of
// both.
CTempFile::CTempFile(const char* pszName)
    : m_strPath((std::filesystem::temp_directory_path() / ("tarmex-" + std::to_string(::getpid()) + "-" + pszName)).string())
{
    // Removes a leftover of an earlier run; a file that isn't there is no error. The constructor
    // itself creates nothing.
    std::filesystem::remove(m_strPath);
}

CTempFile::~CTempFile() { std::filesystem::remove(m_strPath); }

CString CTempFile::Path() const { return CString::FromUtf8(m_strPath); }

std::string CTempFile::Bytes() const
{
    // Binary mode keeps line ends and control characters as written. A file that can't be opened
    // gives an empty string.
    std::ifstream in(m_strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
