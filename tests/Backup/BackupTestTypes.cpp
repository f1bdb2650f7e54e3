/*
 * Implements the two test data types from one template and the fixture that installs them around
 * each test. On export a data type copies its table's rows and hands them to the serializer; on an
 * analysis the same method fills a static store, from which Import later writes the chosen rows
 * under the data type's lock. Because store, switches and counters are static, SetUp and TearDown
 * have to reset them, or one test would see the rows and counts of another. The helpers run SQL
 * past the backup, so tests can check its results independently.
 */
#include "BackupTestTypes.h"

#include "Backup/TarmexBackupFactory.h"
#include "Backup/TarmexBackupHelper.h"
#include "Backup/TarmexBackup.h"
#include "Backup/TarmexCustomizationBackup.h"
#include "Backup/Customization/TarmexPortingOption.h"
#include "TarmexLibrary.h"
#include "dbi/DirectSQL.h"
#include "dbi/DbiConnection.h"
#include "dbi/RecordColumnsBody.h"
#include "eav/EavLockClient.h"
#include "eav/SerialClasses.h"
#include "eav/Texts.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

DBI_DEFINE_COLUMNS(CBackupTestRowA, L"pbzuser1", L"BackupTestA", BACKUP_TEST_COLUMNS)
DBI_RECORD_TEMPLATES(CBackupTestRowA)
DBI_DEFINE_COLUMNS(CBackupTestRowB, L"PBZUser2", L"BackupTestB", BACKUP_TEST_COLUMNS)
DBI_RECORD_TEMPLATES(CBackupTestRowB)

template <class Traits>
CString CTestDataType<Traits>::GetBackupDescription()
{
    // The description comes from the program's texts by the data type's ID, so the test database
    // must hold texts for 30434 and 30436.
    return DbiGetText(Traits::s_lID);
}

template <class Traits>
void CTestDataType<Traits>::Import(CTVector<CString>& vctEntries, bool bOverwrite)
{
    CTarmexImportLock lock(GetLockName(), GetID());
    // A refused lock ends the import uncounted, so s_lImports tells whether rows could have been
    // written.
    if (!lock.IsGranted())
        return;
    ++s_lImports;
    CDbiTableSet<Row> set;
    set.Open();
    // Lives for the whole loop because it remembers the rows written so far: with two rows named
    // f1, the second must not land on the first.
    CTarmexImportedRows written;
    for (const Row* pRow : s_vctImport) {
        // An empty entry list means all rows.
        if (pRow && (vctEntries.empty() || vctEntries.Contains(pRow->GetName())))
            written.Write(set, *pRow, bOverwrite);
    }
}

template <class Traits>
void CTestDataType<Traits>::SerializeObject(CEavSerialize& ser)
{
    if (ser.IsLoading()) {
        EavSerializeVector(ser, s_vctImport, Traits::s_pszVector);
        return;
    }
    s_vctLastExportList = GetExportList();
    if (s_bFailStoring)
        throw CEavException(L"the test data type cannot be written");
    CTVector<Row*> vctRows;
    CDbiTableSet<Row> set;
    set.Open();
    // Each row is copied to the heap, since set.m_data is one buffer that the next MoveNext fills
    // anew; the copies are deleted below.
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        vctRows.push_back(new Row(set.m_data));
    EavSerializeVector(ser, vctRows, Traits::s_pszVector);
    for (Row* pRow : vctRows)
        delete pRow;
}

// The member bodies are not in the header, so both types must be instantiated here or the tests
// would not link.
template class CTestDataType<SBackupTestA>;
template class CTestDataType<SBackupTestB>;

void CBackupTest::SetUp()
{
    // The tables are declared before the database is made, which then contains them.
    DbiDeclareTable<CBackupTestRowA>();
    DbiDeclareTable<CBackupTestRowB>();
    m_pDb = std::make_unique<CTestRulesDatabase>(true);
    m_pUi = std::make_unique<CScriptedUserInterfaceScope>();
    CEavLockClient::SetLockDirectory(CString::FromUtf8((m_pDb->GetDirectory() / "locks").string()));

    TarmexRegisterSerialClasses();
    CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    registry.Register<CBackupTestRowA>();
    registry.Register<CBackupTestRowB>();
    registry.Register<CTestBackupA>();
    registry.Register<CTestBackupB>();

    CTestBackupA::Reset();
    CTestBackupB::Reset();
    CTarmexBackupFactory& factory = CTarmexBackupFactory::GetObjectW();
    // Takes out whatever was registered before, so that the factory knows the test types alone.
    factory.Clear();
    factory.Register(std::make_unique<CTestBackupA>());
    factory.Register(std::make_unique<CTestBackupB>());
    CTarmexPortingOption::GetObjectW().SetPortingMode(0);
    CTarmexBackup().ClearRecognizedDataTypes();
}

void CBackupTest::TearDown()
{
    CTarmexBackupFactory::GetObjectW().Clear();
    CTestBackupA::Reset();
    CTestBackupB::Reset();
    CTarmexCustomizationBackup::ClearImport();
    CEavLockClient::SetLockDirectory(CString());
    m_pUi.reset();
    m_pDb.reset();
}

void CBackupTest::BackUpAndEmpty(const CString& strValuesA, const CString& strValuesB, CTarmexBackup& backup) const
{
    if (!strValuesA.IsEmpty())
        Execute(L"pbzuser1", L"INSERT INTO BackupTestA (Name, Value) VALUES " + strValuesA);
    if (!strValuesB.IsEmpty())
        Execute(L"PBZUser2", L"INSERT INTO BackupTestB (Name, Value) VALUES " + strValuesB);
    const CString strPath = CString::FromUtf8(File("backup.xml").string());
    backup.SetExportFilter({L"$COMPLETE$"});
    backup.DoExport(strPath);
    Execute(L"pbzuser1", L"DELETE FROM BackupTestA");
    Execute(L"PBZUser2", L"DELETE FROM BackupTestB");
    backup.AnalyseImportFile(strPath);
}

std::vector<std::string> CBackupTest::Rows(const wchar_t* pszDatabase, const wchar_t* pszTable)
{
    std::vector<std::string> vct;
    const CDbiConnection::SResult result =
        CDbiConnection::Get(pszDatabase)->Execute(CString(L"SELECT Name, Value FROM ") + pszTable + L" ORDER BY rowid");
    for (const CDbiConnection::Row& row : result.vctRows)
        vct.push_back(row[0].AsText().ToUtf8() + "=" + row[1].AsText().ToUtf8());
    return vct;
}

void CBackupTest::Execute(const wchar_t* pszDatabase, const CString& strSQL)
{
    CDbiConnection::Get(pszDatabase)->Execute(strSQL);
}

std::string CBackupTest::ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

void CBackupTest::WriteText(const std::filesystem::path& path, const std::string& strText)
{
    std::ofstream out(path, std::ios::binary);
    out << strText;
}

CForeignLock::CForeignLock(const CString& strName, const std::string& strHolder)
{
    const std::filesystem::path dir(CEavLockClient::GetLockDirectory().ToUtf8());
    std::filesystem::create_directories(dir);
    m_fd = ::open((dir / (strName.ToUtf8() + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // An flock lock belongs to the open file description, so this one conflicts with the lock
    // client's even within one process, and closing the descriptor releases it.
    EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::pwrite(m_fd, strHolder.data(), strHolder.size(), 0), static_cast<ssize_t>(strHolder.size()));
}

CForeignLock::~CForeignLock() { ::close(m_fd); }
