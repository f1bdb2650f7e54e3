#pragma once

// CTarmexRulesChangeLock: keeps the two changes of the rules that decide from the rules themselves how
// to write them, a restore and the table-number update, apart over the whole of their work. A restore
// decides from the rules' table-number mark whether to port the file's table numbers; the update ports
// every table number it finds and sets that mark. Run side by side, a restore that read the mark before
// the update committed would write two-digit numbers into updated rules. Under this lock the second to
// come waits for the first, so the rules always end as one order of the two.
//
//   CTarmexRulesChangeLock lock(L"a restore");   // waits, or throws naming the holder
//   ... read the mark, decide, write, commit ...
//   // leaving the scope gives the lock back
//
// The lock is a named lock of the lock service (CEavLockClient): held by a process, let go when it ends
// however it ends, and nesting within one process. Not copyable. Host thread only.

#include "afx/String.h"
#include "pbz/PbzMDFRestoreRecord.h"

class CTarmexRulesChangeLock
{
public:
    // Takes the lock for strWhat (what this process is doing, told to whoever finds it taken). When
    // another process holds it, waits for it as every lock is waited for (CFileLockWait: at most the bound
    // that --wait gives, told after a second with the holder and what it does). Throws CEavException,
    // holding nothing, when it is still held at the bound (the message names the rules folder, the holder
    // and what it does) or when the lock service cannot keep it.
    explicit CTarmexRulesChangeLock(const CString& strWhat);
    // Gives the lock back. Never throws.
    ~CTarmexRulesChangeLock();
    CTarmexRulesChangeLock(const CTarmexRulesChangeLock&) = delete;
    CTarmexRulesChangeLock& operator=(const CTarmexRulesChangeLock&) = delete;

    // Removes what ended changes of the rules left that no SQLite open takes away (a super-journal no journal
    // names: see DbiRemoveEndedSuperJournals), under this lock where it is free at once; where another run
    // holds it (a change that may still be under way) or this user cannot take it, leaves everything. A
    // backup, a restore and a job call it before they read the rules. Never throws.
    static void TidyEndedChanges() noexcept;

    // The name of the lock in the lock folder; a restore's record of its fabrication data is judged by it.
    static const wchar_t* GetLockName() { return CPbzMDFRestoreRecord::GetRestoreLockName(); }
};
