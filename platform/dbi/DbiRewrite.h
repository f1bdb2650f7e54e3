#pragma once

// CDbiRewrite: the writes of one recordset that must happen together, above all a whole-table rewrite,
// as one unit of work with an explicit commit:
//
//   CPbzWorkgroupsSet set;
//   set.Open();
//   CDbiRewrite rewrite(set);
//   set.DeleteAll();
//   for (const CPbzWorkgroupsData& row : rows) { set.AddNew(); set.m_data = row; set.Update(); }
//   set.ExecuteDefault();
//   rewrite.Commit();   // without it, leaving the scope rolls the table back to its old rows
//
// While it is open, every write of the recordset belongs to it (and, as in any transaction, so does
// every other write on the same database). A write of the recordset that fails rolls the rewrite back at
// once: the table keeps its old rows, and from then on every write through the recordset and Commit
// throw, so nothing after a failure can reach the table on its own. The same holds when an enclosing
// transaction ends it. Leaving the scope without Commit rolls back too; when no exception is in flight
// that is a forgotten Commit, a programming error, and the tracer says so.
//
// A recordset that runs DeleteAll outside any rewrite begins one of its own, which its ExecuteDefault
// and Close commit and its destructor rolls back (CDbiRecordset::DeleteAll).
// Not copyable. Host thread only.

#include "afx/String.h"
#include "dbi/DbiTransaction.h"

#include <memory>

class CDbiConnection;
class CDbiRecordset;

class CDbiRewrite
{
public:
    // Begins the rewrite on the database set is open on; set's writes belong to it from now on.
    // Throws CEavException when set is not open or already in a rewrite that is still open.
    explicit CDbiRewrite(CDbiRecordset& set);
    // Rolls back unless committed (traced as a programming error when no exception is in flight) and
    // lets the recordset write on its own again. Never throws.
    ~CDbiRewrite();
    CDbiRewrite(const CDbiRewrite&) = delete;
    CDbiRewrite& operator=(const CDbiRewrite&) = delete;

    // Keeps every write of the rewrite; afterwards the recordset writes on its own again.
    // Throws CEavException when the rewrite was rolled back (a failed write, Rollback, an enclosing
    // transaction), when a transaction or rewrite begun inside it is still open (nothing is ended), and
    // when the database refuses the commit (then everything is rolled back before the exception).
    void Commit();
    // Undoes every write of the rewrite. Nothing when it has ended already.
    // Throws CEavException, undoing nothing, while a transaction or rewrite begun inside it is open.
    void Rollback();
    // True until Commit, Rollback, a failed write or an enclosing transaction ended it.
    bool IsActive() const;

    // The table the rewrite is for (the recordset's write table).
    const CString& GetTableName() const { return m_strTable; }

private:
    friend class CDbiRecordset;
    // The connection of set, which must be open and in no open rewrite.
    static std::shared_ptr<CDbiConnection> ConnectionFor(const CDbiRecordset& set);
    // A write of the recordset failed: the rewrite is over. Rolls back now, or, while something begun
    // inside it is still open, leaves the rolling back to the destructor.
    void Abandon() noexcept;
    // Lets the recordset go (its writes are its own again).
    void Detach() noexcept;

    CDbiRecordset* m_pSet = nullptr; // the recordset whose writes belong to the rewrite; null once detached
    CString m_strTable;
    CDbiTransaction m_transaction;
    bool m_bCommitted = false;
    bool m_bAbandoned = false;   // a write failed; the rewrite is over
    int m_iUncaughtAtBegin = 0;  // exceptions in flight when it began: the destructor's normal path
};
