#include "dbi/DbiTransaction.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiRecordset.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\DbiTransaction.cpp";
static const wchar_t* const s_pszOwner = L"the transaction";

CDbiTransaction::CDbiTransaction(const CString& strDatabase)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Transaction on %s", strDatabase); },
                  [&] {
                      m_pConnection = CDbiConnection::Get(strDatabase);
                      Begin(s_pszOwner);
                  });
}

CDbiTransaction::CDbiTransaction(const CDbiRecordset& set)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pConnection = set.m_pConnection;
        if (!m_pConnection)
            throw CEavException(CEavException::FormatText(
                L"A transaction beside a recordset that was never opened: %s", set.GetDefaultSql()));
        Begin(s_pszOwner);
    });
}

CDbiTransaction::CDbiTransaction(std::shared_ptr<CDbiConnection> pConnection, const CString& strOwner)
    : m_pConnection(std::move(pConnection))
{
    Begin(strOwner);
}

void CDbiTransaction::Begin(const CString& strOwner)
{
    m_lSavepoint = m_pConnection->BeginSavepoint(strOwner);
}

CDbiTransaction::~CDbiTransaction()
{
    if (!m_bDone && m_pConnection)
        m_pConnection->AbandonSavepoint(m_lSavepoint);
}

void CDbiTransaction::Commit()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bDone)
            throw CEavException(L"The transaction has already ended");
        if (!m_pConnection->IsSavepointOpen(m_lSavepoint))
            throw CEavException(CEavException::FormatText(
                L"Database \"%s\": the transaction was rolled back (by a refused commit or an enclosing "
                L"transaction); its writes are not kept",
                m_pConnection->GetName()));
        m_pConnection->ReleaseSavepoint(m_lSavepoint);
        m_bDone = true;
    });
}

void CDbiTransaction::Rollback()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bDone)
            return;
        m_pConnection->RollbackSavepoint(m_lSavepoint);
        m_bDone = true;
    });
}

bool CDbiTransaction::IsActive() const
{
    return !m_bDone && m_pConnection && m_pConnection->IsSavepointOpen(m_lSavepoint);
}

const CString& CDbiTransaction::GetDatabaseName() const
{
    return m_pConnection->GetName();
}
