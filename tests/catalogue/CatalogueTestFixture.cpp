#include "CatalogueTestFixture.h"

#include "TarmexLibrary.h"
#include "catalogue/CatalogueTables.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"

#include <fstream>

void CCatalogueTest::SetUp()
{
    TarmexRegisterSerialClasses();
    std::ofstream texts(m_db.GetDirectory() / "texts.tsv", std::ios::binary);
    texts << "101\tDreh-Kipp\n102\tKipp\n103\tDreh-Kipp\n104\tFenster\n105\tT\xC3\xBCr\n";
    texts.close();
    SetTextTableDirectory(CString::FromUtf8(m_db.GetDirectory().string().c_str()));
}

void CCatalogueTest::TearDown()
{
    PbzDeleteCatalogueCaches();
    SetTextTableDirectory(CString());
}

void CCatalogueTest::Execute(const CString& strSQL, const CDbiParams& params)
{
    CDirectSQL sql;
    sql.Connect(L"WindowsFittings");
    sql.Execute(strSQL, params);
}

long long CCatalogueTest::StatementCount()
{
    return CDbiConnection::GetStatementCount();
}
