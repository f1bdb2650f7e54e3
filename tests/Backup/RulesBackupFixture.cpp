/*
 * Puts the process-wide objects behind a backup into a known state for each test and gives the
 * tests short ways to export, restore and look at the result. SetUp ties these objects to a fresh
 * database directory, and TearDown resets them before that directory's owner goes. Export works on
 * a backup object of its own, while Restore works on m_backup, so what a test reads from m_backup
 * afterwards describes the restored file. Query and Execute bypass the backup and go straight to
 * the database connection.
 */
#include "RulesBackupFixture.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexCustomizationBackup.h"
#include "TarmexLibrary.h"
#include "dbi/DbiConnection.h"
#include "eav/Convert.h"
#include "eav/EavBackupClass.h"
#include "eav/SerialClasses.h"
#include "eav/SerialFileStream.h"
#include "eav/XmlSerialize.h"
#include "eav/EavLockClient.h"
#include "eav/EavSettings.h"
#include "host/HostDataFile.h"
#include "rulesdb/PbzDataBase.h"
#include "rulesdb/TarmexSettings.h"
#include "ups/UpsInfo.h"

#include <fstream>
#include <sstream>

void CRulesBackupTest::SetUp()
{
    // The database comes first because the lock folder below and every File() path lie in its
    // directory.
    m_pDb = std::make_unique<CTestRulesDatabase>(true);
    m_pUi = std::make_unique<CScriptedUserInterfaceScope>();
    CEavLockClient::SetLockDirectory(Wide(m_pDb->GetDirectory() / "locks"));
    EavSettings::LoadFromJson("{}");
    TarmexRegisterSerialClasses();
    CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
    // The factory is one object for the whole process, so registrations left in it are dropped
    // before Init adds its own.
    factory.Clear();
    factory.Init();
    CTarmexPortingOption::GetObjectW().SetPortingMode(0);
    m_backup.ClearRecognizedDataTypes();
    CUpsInfo::GetObjectW()->SetUsers(
        {CUpsUserData(1, L"werkstatt", L"Werkstatt"), CUpsUserData(7, L"sieben", L"Sieben"), CUpsUserData(9, L"neun", L"Neun"),
         CUpsUserData(12, L"zwoelf", L"Zwölf")});
}

void CRulesBackupTest::TearDown()
{
    CTarmexBackupFactory::GetObjectW().Clear();
    CTarmexCustomizationBackup::ClearImport();
    CTarmexSettings::DeleteObject();
    CPbzDataBase::Delete();
    CHostDataFile::Clear();
    CEavLockClient::SetLockDirectory(CString());
    EavSettings::Reset();
    m_pUi.reset();
    m_pDb.reset();
}

CString CRulesBackupTest::Export(const std::vector<CString>& vctSelection, const std::string& strName)
{
    const CString strPath = Wide(File(strName));
    CTarmexBackup backup;
    backup.SetExportFilter(vctSelection);
    backup.DoExport(strPath);
    return strPath;
}

bool CRulesBackupTest::Restore(const CString& strPath, bool bOverwrite, std::vector<CString> vctSelection)
{
    m_backup.ClearRecognizedDataTypes();
    m_backup.AnalyseImportFile(strPath);
    // This does not stop the restore: the import below still runs after a failure. front() is
    // evaluated only when the list is not empty.
    EXPECT_TRUE(CTarmexBackup::GetImportFaults().empty()) << CTarmexBackup::GetImportFaults().front().ToUtf8();
    // An empty selection stands for everything recognized, so a test cannot ask for an import of
    // nothing this way.
    if (vctSelection.empty())
        vctSelection = m_backup.GetRecognizedDataTypes();
    return m_backup.DoImport(vctSelection, bOverwrite);
}

TableRows CRulesBackupTest::Query(const wchar_t* pszDatabase, const CString& strSQL)
{
    TableRows vct;
    // Rows keep the order the database delivers, and TableRows compare in order, so a query for
    // several rows needs an ORDER BY.
    for (const CDbiConnection::Row& row : CDbiConnection::Get(pszDatabase)->Execute(strSQL).vctRows) {
        std::string strRow;
        for (size_t i = 0; i < row.size(); ++i)
            strRow += (i ? "|" : "") + row[i].AsText().ToUtf8();
        vct.push_back(strRow);
    }
    return vct;
}

void CRulesBackupTest::Execute(const wchar_t* pszDatabase, const CString& strSQL) { CDbiConnection::Get(pszDatabase)->Execute(strSQL); }

void CRulesBackupTest::LogOn(long lUserID)
{
    // A failed ASSERT_TRUE leaves only LogOn; the calling test goes on.
    if (lUserID == -1)
        CUpsInfo::GetObjectW()->LogOff();
    else
        ASSERT_TRUE(CUpsInfo::GetObjectW()->SetCurrentUser(lUserID));
}

std::string CRulesBackupTest::ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, which byte-for-byte comparisons need. A file that
    // cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

void CRulesBackupTest::WriteText(const std::filesystem::path& path, const std::string& strText)
{
    std::ofstream out(path, std::ios::binary);
    out << strText;
}

CString CRulesBackupTest::WorkTypeDescription(long lWorkType)
{
    // The class is found by its name, for 10 "CTarmexWorkType10Backup", so the serial classes must
    // be registered and lWorkType must have one.
    std::unique_ptr<CEavSerializable> pObject =
        CEavSerialClasses::GetObjectW().CreateObject(L"CTarmexWorkType" + ToString(lWorkType) + L"Backup");
    return dynamic_cast<CEavBackupClass&>(*pObject).GetBackupDescription();
}

CString CRulesBackupTest::WriteBackupOf(CTarmexBackupClass& object, const std::string& strName) const
{
    const CString strPath = Wide(File(strName));
    CEavSerialFileStream stream(true);
    stream.Open(strPath);
    CEavXmlSerialize ser(stream);
    CEavSerializable* pObject = &object;
    SerializeNamedObject(ser, object.GetBackupName(), pObject);
    ser.Flush();
    return strPath;
}
