#pragma once

// CDbiTransaction: a scoped transaction on one logical database. It is a savepoint, so transactions
// nest, and it covers every recordset and direct statement on that database while it is open:
//
//   CDbiTransaction transaction(L"pbzuser1");
//   ... writes through any recordsets of "pbzuser1" ...
//   transaction.Commit();   // without it, leaving the scope rolls every write back
//
// A transaction across several logical databases joins their files to one connection for its time, so
// the commit is one commit of SQLite's across the files: after a failure or a crash, either every file
// holds the writes or none does.
//
//   CDbiTransaction transaction({L"pbzuser1", L"PBZUser2"});
//   ... writes through any recordsets of either database ...
//   transaction.Commit();
//
// Transactions and rewrites (CDbiRewrite) on one database end inside out: a transaction cannot commit
// or roll back while one begun inside it is still open (that throws and ends nothing).
// Not copyable. Host thread only.

#include "afx/String.h"

#include <memory>
#include <filesystem>
#include <utility>
#include <vector>

class CDbiConnection;
class CDbiRecordset;

class CDbiTransaction
{
public:
    // Opens the savepoint on the shared connection of strDatabase (opening the database if needed).
    // Throws CEavException when the database cannot be opened.
    explicit CDbiTransaction(const CString& strDatabase);
    // Opens one transaction across every database of vctDatabases (at least one; the first is the
    // connection the others join). Until it ends, every recordset, transaction and direct statement
    // opened on any of them uses that one connection.
    // REQUIRES: no transaction open on any of them. Throws CEavException, joining nothing, when one is
    // open, when a database cannot be opened, or when two of them hold a table of the same name.
    explicit CDbiTransaction(const std::vector<CString>& vctDatabases);
    // Opens the savepoint on the database set is open on (CDbiRecordset::GetDatabaseName), whatever its
    // GetDefaultDatabase answers now. REQUIRES: set was opened.
    explicit CDbiTransaction(const CDbiRecordset& set);
    // Rolls back unless committed or rolled back already, together with anything begun inside it and
    // still open (whose owners then fail on their next write or commit). Never throws.
    ~CDbiTransaction();
    CDbiTransaction(const CDbiTransaction&) = delete;
    CDbiTransaction& operator=(const CDbiTransaction&) = delete;

    // Keeps the writes (they become final when the outermost transaction commits). Marks the transaction
    // ended only when that succeeded.
    // Throws CEavException when it has ended already (committed, rolled back, or ended by an enclosing
    // one), when a transaction or rewrite begun inside it is still open (nothing is ended: commit or
    // roll that back first), and when the database refuses the commit; in that last case every write
    // of the transaction has been rolled back before the exception, and the transaction has ended.
    void Commit();
    // Undoes every write since the constructor. Nothing when it has ended already.
    // Throws CEavException, undoing nothing, while a transaction or rewrite begun inside it is open.
    void Rollback();
    // True until Commit or Rollback (or an enclosing transaction) ended it.
    bool IsActive() const;

    // The logical database of the transaction (canonical spelling).
    const CString& GetDatabaseName() const;

    // The files the transaction has written so far, each with its change counter from before the
    // transaction's writes (-1 where that is not known): a commit raises each, so a later look tells
    // whether the commit was made. REQUIRES: IsActive().
    std::vector<std::pair<std::filesystem::path, long long>> GetWrittenFiles() const;

private:
    friend class CDbiRewrite;
    // Opens the savepoint on pConnection, named strOwner in messages.
    CDbiTransaction(std::shared_ptr<CDbiConnection> pConnection, const CString& strOwner);
    void Begin(const CString& strOwner);
    // Gives the joined databases their own connections again.
    void Unjoin() noexcept;

    struct SJoined
    {
        CString strDatabase;                         // canonical name
        std::shared_ptr<CDbiConnection> pOwnConnection; // its shared connection before the join, or null
    };

    std::shared_ptr<CDbiConnection> m_pConnection;
    std::vector<SJoined> m_vctJoined; // the databases joined to m_pConnection for this transaction
    long m_lSavepoint = 0;
    bool m_bDone = false; // committed or rolled back by this object
};
