#pragma once

// RunCrashingAt: what a process killed at any moment leaves in the database files, tried at every
// moment. A child process runs fnWork with every SQLite file change (a write, a sync, a truncation, a
// deletion of a journal) counted, and ends at once, as a killed process would, right before the
// lChange-th one. The caller then opens the files afresh (SQLite finishes or undoes what the journals
// say) and checks that they hold all or nothing of the work.
//
//   for (long l = 1; RunCrashingAt(l, work) == ECrashRun::eCrashed; ++l)
//       ... restore the files' old state after checking them ...
//
// REQUIRES: the calling process holds no open database connection (the child must open its own: a
// connection may not be used across fork), so close them first (DbiCloseAllDatabases).

#include <functional>

enum class ECrashRun
{
    eCrashed,  // the child ended before the lChange-th file change
    eFinished, // fnWork ran to its end with fewer changes: every moment has been tried
    eFailed,   // fnWork threw, or the child ended in another way
};

ECrashRun RunCrashingAt(long lChange, const std::function<void()>& fnWork);
