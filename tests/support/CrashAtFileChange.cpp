/*
 * Runs a piece of work in a forked child whose default SQLite VFS hands calls on to the real one,
 * but counts writes, truncations, syncs and deletions and exits at the chosen one. The child sets
 * the counters and installs the VFS before the work starts, so connections opened by the work get
 * their files from Open. Counters and the saved real VFS are globals changed in the child alone,
 * and the result comes back as its exit code.
 */
#include "support/CrashAtFileChange.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const int s_iCrashExit = 77;
const int s_iFinishedExit = 0;
const int s_iFailedExit = 3;

sqlite3_vfs* s_pRealVfs = nullptr;
long s_lChanges = 0;
long s_lCrashAt = 0;

void CountChange()
{
    // With s_lCrashAt at 3, two changes reach the real file and the third does not; at 0 no change
    // matches. _exit runs no destructors or exit handlers, so SQLite gets no chance to roll back
    // or tidy up.
    if (++s_lChanges == s_lCrashAt)
        ::_exit(s_iCrashExit);
}

// A file of the counting VFS: the real file follows it in the same allocation.
struct SCountingFile
{
    // Must stay first: SQLite knows the file by this address, and Real casts it back.
    sqlite3_file base;
    sqlite3_file* pReal;
};

sqlite3_file* Real(sqlite3_file* pFile) { return reinterpret_cast<SCountingFile*>(pFile)->pReal; }

int Close(sqlite3_file* p) { return Real(p)->pMethods->xClose(Real(p)); }
int Read(sqlite3_file* p, void* pBuf, int n, sqlite3_int64 off) { return Real(p)->pMethods->xRead(Real(p), pBuf, n, off); }
int Write(sqlite3_file* p, const void* pBuf, int n, sqlite3_int64 off)
{
    CountChange();
    return Real(p)->pMethods->xWrite(Real(p), pBuf, n, off);
}
int Truncate(sqlite3_file* p, sqlite3_int64 size)
{
    CountChange();
    return Real(p)->pMethods->xTruncate(Real(p), size);
}
int Sync(sqlite3_file* p, int flags)
{
    CountChange();
    return Real(p)->pMethods->xSync(Real(p), flags);
}
int FileSize(sqlite3_file* p, sqlite3_int64* pSize) { return Real(p)->pMethods->xFileSize(Real(p), pSize); }
int Lock(sqlite3_file* p, int i) { return Real(p)->pMethods->xLock(Real(p), i); }
int Unlock(sqlite3_file* p, int i) { return Real(p)->pMethods->xUnlock(Real(p), i); }
int CheckReservedLock(sqlite3_file* p, int* pResOut) { return Real(p)->pMethods->xCheckReservedLock(Real(p), pResOut); }
int FileControl(sqlite3_file* p, int op, void* pArg) { return Real(p)->pMethods->xFileControl(Real(p), op, pArg); }
int SectorSize(sqlite3_file* p) { return Real(p)->pMethods->xSectorSize(Real(p)); }
int DeviceCharacteristics(sqlite3_file* p) { return Real(p)->pMethods->xDeviceCharacteristics(Real(p)); }

// Version 1: no shared memory and no memory mapping, which a rollback journal does not use.
const sqlite3_io_methods s_methods = {1,        Close, Read,      Write,       Truncate,
                                      Sync,     FileSize, Lock,  Unlock,      CheckReservedLock,
                                      FileControl, SectorSize, DeviceCharacteristics, nullptr, nullptr,
                                      nullptr,  nullptr, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pFile, int flags, int* pOutFlags)
{
    auto* pCounting = reinterpret_cast<SCountingFile*>(pFile);
    pCounting->pReal = reinterpret_cast<sqlite3_file*>(pCounting + 1);
    const int iResult = s_pRealVfs->xOpen(s_pRealVfs, zName, pCounting->pReal, flags, pOutFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so it is set only where the
    // real file has methods to close with.
    pCounting->base.pMethods = pCounting->pReal->pMethods ? &s_methods : nullptr;
    return iResult;
}

int Delete(sqlite3_vfs*, const char* zName, int syncDir)
{
    // Deleting the rollback journal is what commits a transaction in that mode, so the moment
    // before it counts too.
    CountChange();
    return s_pRealVfs->xDelete(s_pRealVfs, zName, syncDir);
}

void InstallCountingVfs()
{
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs s_vfs;
    s_pRealVfs = sqlite3_vfs_find(nullptr);
    s_vfs = *s_pRealVfs;
    s_vfs.iVersion = 1; // no system-call overrides: they would reach the real VFS's own table
    // Room for both files in SQLite's one allocation, as Open lays them out.
    s_vfs.szOsFile = static_cast<int>(sizeof(SCountingFile)) + s_pRealVfs->szOsFile;
    s_vfs.pNext = nullptr;
    s_vfs.zName = "crash-at-file-change";
    s_vfs.xOpen = Open;
    s_vfs.xDelete = Delete;
    sqlite3_vfs_register(&s_vfs, 1);
}

} // namespace

ECrashRun RunCrashingAt(long lChange, const std::function<void()>& fnWork)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        s_lChanges = 0;
        s_lCrashAt = lChange;
        InstallCountingVfs();
        try {
            // An exception must not leave the child, which would otherwise carry on as a second
            // copy of the caller.
            fnWork();
        } catch (...) {
            ::_exit(s_iFailedExit);
        }
        ::_exit(s_iFinishedExit);
    }
    int iStatus = 0;
    if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus))
        return ECrashRun::eFailed;
    switch (WEXITSTATUS(iStatus)) {
    case s_iCrashExit: return ECrashRun::eCrashed;
    case s_iFinishedExit: return ECrashRun::eFinished;
    default: return ECrashRun::eFailed;
    }
}
