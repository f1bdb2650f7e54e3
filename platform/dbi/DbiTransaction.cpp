/*
 * Ties an SQLite savepoint on a shared connection to the lifetime of an object. A constructor
 * picks the connection and Begin keeps the savepoint's number; Commit, Rollback or the destructor
 * ends it. The constructor for several databases also attaches the others to the first one's
 * connection and enters that connection under their names in the registry, which Unjoin reverses.
 * m_bDone only tells that this object ended the savepoint; one ended from outside is noticed by
 * asking the connection.
 */
#include "dbi/DbiTransaction.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiRecordset.h"
#include "dbi/DbiRegistry.h"
#include "eav/CatchChain.h"

#include <algorithm>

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

CDbiTransaction::CDbiTransaction(const std::vector<CString>& vctDatabases)
{
    CString strNames;
    for (const CString& strDatabase : vctDatabases)
        strNames += (strNames.IsEmpty() ? L"" : L", ") + strDatabase;
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Transaction on %s", strNames); }, [&] {
        if (vctDatabases.empty())
            throw CEavException(L"A transaction needs at least one database");
        m_pConnection = CDbiConnection::Get(vctDatabases.front());
        try {
            for (const CString& strDatabase : vctDatabases) {
                // Names are compared in canonical spelling, so a database listed twice is attached
                // once. For the list A, B, B the first A is skipped as the host connection's own
                // name, B is attached, and the second B is skipped as already joined.
                const CString strCanonical = DbiCanonicalDatabaseName(strDatabase);
                const bool bJoined = std::any_of(m_vctJoined.begin(), m_vctJoined.end(),
                                                 [&](const SJoined& joined) { return joined.strDatabase == strCanonical; });
                if (strCanonical == m_pConnection->GetName() || bJoined)
                    continue;
                std::shared_ptr<CDbiConnection> pOwn = CDbiRegistry::Find(strCanonical);
                // Its own connection would wait for ours to let the file go, and ours for it.
                if (pOwn && pOwn->HasOpenSavepoints())
                    throw CEavException(CEavException::FormatText(
                        L"Database \"%s\" has a transaction open; a transaction across it cannot begin", strCanonical));
                m_pConnection->AttachDatabase(strCanonical, pOwn.get(), vctDatabases);
                // Noted only after the attach succeeded, so Unjoin does not detach a database that
                // never joined. pOwn may be null; Unjoin then puts null back into the registry.
                m_vctJoined.push_back({strCanonical, pOwn});
                CDbiRegistry::Store(strCanonical, m_pConnection);
            }
            const std::vector<CString> vctWriteLocks = m_pConnection->GetWriteLockStatements();
            Begin(s_pszOwner);
            // A change across files writes every one of them: their write locks are taken before anything is read,
            // so that another program's write transaction is waited for within the bound, never refused at once
            // after the reads.
            try {
                m_pConnection->TakeWriteLocks(vctWriteLocks);
            } catch (...) {
                // The destructor does not run when a constructor throws, so the savepoint is given
                // up here. That has to come before the outer handler's Unjoin, because SQLite
                // refuses to detach a database inside an open transaction.
                m_pConnection->AbandonSavepoint(m_lSavepoint);
                m_bDone = true;
                throw;
            }
        } catch (...) {
            Unjoin();
            throw;
        }
    });
}

// Undoes the joins; it may run only once the savepoint has ended, since the files are detached
// here. Clearing the list makes a second call do nothing, as when the destructor follows Commit,
// and for a transaction on one database the list is empty from the start.
void CDbiTransaction::Unjoin() noexcept
{
    for (const SJoined& joined : m_vctJoined) {
        CDbiRegistry::Store(joined.strDatabase, joined.pOwnConnection);
        m_pConnection->DetachDatabase(joined.strDatabase);
    }
    m_vctJoined.clear();
}

CDbiTransaction::CDbiTransaction(const CDbiRecordset& set)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Takes the connection from the set itself instead of looking it up by name, so the
        // savepoint lies on the connection the set works with even if the registry has another one
        // under that name by now.
        m_pConnection = set.m_pConnection;
        if (!m_pConnection)
            throw CEavException(CEavException::FormatText(
                L"A transaction beside a recordset that was never opened: %s", set.GetDefaultSql()));
        Begin(s_pszOwner);
    });
}

// REQUIRES: pConnection is not null; Begin uses it unchecked.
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
    // m_bDone is still false after a refused commit or a rollback by an enclosing transaction, so
    // AbandonSavepoint can be handed the number of a savepoint that is no longer open.
    if (!m_bDone && m_pConnection)
        m_pConnection->AbandonSavepoint(m_lSavepoint);
    Unjoin();
}

void CDbiTransaction::Commit()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bDone)
            throw CEavException(L"The transaction has already ended");
        // Catches an end that m_bDone does not show. After a refused commit, for example, m_bDone
        // is still false, so a second Commit passes the check above and is stopped here.
        if (!m_pConnection->IsSavepointOpen(m_lSavepoint))
            throw CEavException(CEavException::FormatText(
                L"Database \"%s\": the transaction was rolled back (by a refused commit or an enclosing "
                L"transaction); its writes are not kept",
                m_pConnection->GetName()));
        try {
            m_pConnection->ReleaseSavepoint(m_lSavepoint);
        } catch (...) {
            // A refused commit has rolled back and ended the transaction; one that ended nothing (a
            // transaction inside it is still open) keeps the files joined.
            if (!m_pConnection->IsSavepointOpen(m_lSavepoint))
                Unjoin();
            throw;
        }
        // Reached only when the release did not throw; after a failure the flag stays false and
        // the destructor still gives up whatever is open.
        m_bDone = true;
        Unjoin();
    });
}

void CDbiTransaction::Rollback()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bDone)
            return;
        // If this throws, neither the flag nor the joins change, so Rollback can be called again
        // once the inner transaction has ended, or the destructor cleans up.
        m_pConnection->RollbackSavepoint(m_lSavepoint);
        m_bDone = true;
        Unjoin();
    });
}

bool CDbiTransaction::IsActive() const
{
    return !m_bDone && m_pConnection && m_pConnection->IsSavepointOpen(m_lSavepoint);
}

// For a transaction across several databases this is the first one listed, whose connection the
// others joined.
const CString& CDbiTransaction::GetDatabaseName() const
{
    return m_pConnection->GetName();
}

std::vector<std::pair<std::filesystem::path, long long>> CDbiTransaction::GetWrittenFiles() const
{
    return m_pConnection ? m_pConnection->GetCountersAtLock() : std::vector<std::pair<std::filesystem::path, long long>>();
}
