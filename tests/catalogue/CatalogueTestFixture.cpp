/*
 * Gives each catalogue test its own text table, written as a file into the test database's
 * directory, and afterwards releases the process-wide catalogue objects the test may have created.
 */
#include "CatalogueTestFixture.h"

#include "TarmexLibrary.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzInstallationTypeOfWorkTypes.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "support/ReleaseRuleTables.h"

#include <fstream>

void CCatalogueTest::SetUp()
{
    TarmexRegisterSerialClasses();
    std::ofstream texts(m_db.GetDirectory() / "texts.tsv", std::ios::binary);
    // Each row is a number, a tab and a UTF-8 text; the two escaped bytes in the last one are the
    // letter ü.
    texts << "101\tDreh-Kipp\n102\tKipp\n103\tDreh-Kipp\n104\tFenster\n105\tT\xC3\xBCr\n";
    // Closing writes out buffered rows, so the file is complete before its directory is handed
    // over.
    texts.close();
    SetTextTableDirectory(CString::FromUtf8(m_db.GetDirectory().string().c_str()));
}

void CCatalogueTest::TearDown()
{
    ReleaseRuleTables();
    CTarmexWindowsFittings::DeleteObject();
    CTarmexDoorFittingTypes::DeleteObject();
    CTarmexInstallTypes::DeleteObject();
    CPbzInstallationTypeOfWorkTypes::DeleteObject(); // the host's, never released by the system
    PbzDeleteCatalogueCaches();
    SetTextTableDirectory(CString());
}

void CCatalogueTest::Execute(const CString& strSQL, const CDbiParams& params, const wchar_t* pszDatabase)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(strSQL, params);
}

long long CCatalogueTest::StatementCount()
{
    return CDbiConnection::GetStatementCount();
}
