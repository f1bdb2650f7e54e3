#pragma once

// CDbiTransaction: a scoped transaction on one logical database. It is a savepoint, so transactions
// nest, and it covers every recordset and direct statement on that database while it is open:
//
//   CDbiTransaction transaction(L"pbzuser1");
//   ... writes through any recordsets of "pbzuser1" ...
//   transaction.Commit();   // without it, leaving the scope rolls every write back
//
// Not copyable. Host thread only.

#include "afx/String.h"

#include <memory>

class CDbiConnection;

class CDbiTransaction
{
public:
    // Opens the savepoint on the shared connection of strDatabase (opening the database if needed).
    // Throws CEavException when the database cannot be opened.
    explicit CDbiTransaction(const CString& strDatabase);
    // Rolls back unless committed or rolled back already. Never throws.
    ~CDbiTransaction();
    CDbiTransaction(const CDbiTransaction&) = delete;
    CDbiTransaction& operator=(const CDbiTransaction&) = delete;

    // Keeps the writes (they become final when the outermost transaction commits).
    // REQUIRES: neither Commit nor Rollback was called before. Throws CEavException on a database error.
    void Commit();
    // Undoes every write since the constructor. Further calls do nothing.
    void Rollback();
    // True until Commit or Rollback (or an enclosing transaction) ended it.
    bool IsActive() const;

private:
    std::shared_ptr<CDbiConnection> m_pConnection;
    long m_lSavepoint = 0;
    bool m_bDone = false;
};
