#include "dbi/DbiTransaction.h"

#include "dbi/DbiConnection.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\DbiTransaction.cpp";

CDbiTransaction::CDbiTransaction(const CString& strDatabase)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Transaction on %s", strDatabase); },
                  [&] {
                      m_pConnection = CDbiConnection::Get(strDatabase);
                      m_lSavepoint = m_pConnection->BeginSavepoint();
                  });
}

CDbiTransaction::~CDbiTransaction()
{
    try {
        Rollback();
    } catch (...) {
        // A destructor must not throw; the savepoint is forgotten by the connection in any case.
    }
}

void CDbiTransaction::Commit()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bDone)
            throw CEavException(L"The transaction has already ended");
        m_bDone = true;
        if (!m_pConnection->IsSavepointOpen(m_lSavepoint))
            throw CEavException(CEavException::FormatText(
                L"Database \"%s\": the transaction was ended by an enclosing one; its writes are not kept",
                m_pConnection->GetName()));
        m_pConnection->ReleaseSavepoint(m_lSavepoint);
    });
}

void CDbiTransaction::Rollback()
{
    if (m_bDone)
        return;
    m_bDone = true;
    EavCatchChain(s_pszSource, __LINE__, [&] { m_pConnection->RollbackSavepoint(m_lSavepoint); });
}

bool CDbiTransaction::IsActive() const
{
    return !m_bDone && m_pConnection && m_pConnection->IsSavepointOpen(m_lSavepoint);
}
