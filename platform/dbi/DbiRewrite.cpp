/*
 * Ties a recordset's writes to one database transaction for as long as a rewrite object lives. The
 * constructor checks the recordset, begins the transaction and attaches itself; Commit keeps the
 * writes and detaches. After a failed write, Abandon marks the rewrite as over, so IsActive turns
 * false and Commit throws. The destructor detaches whatever is still attached and leaves any open
 * transaction to its member.
 */
#include "dbi/DbiRewrite.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiRecordset.h"
#include "eav/CatchChain.h"
#include "eav/EavTracer.h"

#include <exception>

static const wchar_t* const s_pszSource = L".\\DbiRewrite.cpp";

CDbiRewrite::CDbiRewrite(CDbiRecordset& set)
    : m_pSet(&set), m_strTable(set.GetWriteTableName()),
      m_transaction(ConnectionFor(set), L"the rewrite of table " + m_strTable),
      m_iUncaughtAtBegin(std::uncaught_exceptions())
{
    // Comes last: if a check or the begin throws, the recordset never holds a pointer to a
    // half-built rewrite.
    set.AttachRewrite(this);
}

std::shared_ptr<CDbiConnection> CDbiRewrite::ConnectionFor(const CDbiRecordset& set)
{
    if (!set.IsOpen() || !set.m_pConnection)
        throw CEavException(CEavException::FormatText(L"A rewrite needs an open recordset: %s", set.GetDefaultSql()),
                            s_pszSource, __LINE__);
    // A rewrite that has ended but is still attached does not block a new one.
    if (set.m_pRewrite && set.m_pRewrite->IsActive())
        throw CEavException(CEavException::FormatText(L"The recordset on table %s is already in a rewrite",
                                                      set.GetWriteTableName()),
                            s_pszSource, __LINE__);
    return set.m_pConnection;
}

CDbiRewrite::~CDbiRewrite()
{
    // Counts are compared, not tested for zero: a rewrite begun during unwinding starts at 1, so
    // leaving at 1 is traced, while a new exception makes it 2 and is not.
    if (!m_bCommitted && !m_bAbandoned && m_transaction.IsActive() && std::uncaught_exceptions() <= m_iUncaughtAtBegin) {
        CEavTracer::GetObjectW().Trace(
            CEavException::FormatText(L"Programming error: the rewrite of table %s in \"%s\" ended without Commit; "
                                      L"its writes were rolled back [%s]",
                                      m_strTable, m_transaction.GetDatabaseName(), CString(s_pszSource)),
            true);
    }
    Detach();
    // m_transaction rolls back whatever is still open.
}

void CDbiRewrite::Commit()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Rewrite of table %s", m_strTable); },
                  [&] {
                      // Abandon may have left the transaction open, so without this test a partial
                      // rewrite could be committed.
                      if (m_bAbandoned)
                          throw CEavException(CEavException::FormatText(
                              L"Database \"%s\": the rewrite of table %s was rolled back after a failed write; "
                              L"nothing of it was kept",
                              m_transaction.GetDatabaseName(), m_strTable));
                      m_transaction.Commit();
                      m_bCommitted = true;
                      Detach();
                  });
}

void CDbiRewrite::Rollback()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Rewrite of table %s", m_strTable); },
                  [&] { m_transaction.Rollback(); });
}

bool CDbiRewrite::IsActive() const
{
    return !m_bAbandoned && m_transaction.IsActive();
}

void CDbiRewrite::Abandon() noexcept
{
    // Set before the rollback, so the rewrite counts as over even if that throws.
    m_bAbandoned = true;
    try {
        m_transaction.Rollback();
    } catch (...) {
        // Something begun inside the rewrite is still open; the destructor rolls back both.
    }
}

void CDbiRewrite::Detach() noexcept
{
    // Commit has already detached when the destructor calls this again.
    if (m_pSet)
        m_pSet->DetachRewrite(this);
    m_pSet = nullptr;
}
