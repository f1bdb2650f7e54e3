#pragma once

// CLockedFiles: the files SQLite holds open with its POSIX locks on them (a rules file, a write-ahead log's
// shared-memory index), which no other open of the program may take a descriptor of. Closing any descriptor of
// a file lets go of every POSIX lock the process holds on it: a look of the program at a rules file through a
// descriptor of its own (its ACL, its bytes) would let SQLite's read lock go while a job reads the rules, and a
// colleague's restore could commit in the middle of its reads. So every open of the file layer (CFolderCall) is
// screened here: a descriptor of a file SQLite holds is never handed on, and never closed.

class CLockedFiles
{
public:
    // SQLite opened fd (through the file layer, see DbiFileVfs.cpp) on a file it takes its locks on.
    static void Hold(int fd);
    // SQLite closes fd: its file may be opened beside it again once no descriptor of SQLite's holds it.
    static void LetGo(int fd);
    // The descriptor fd an open of the file layer gave with iFlags (or its -1): answered as it is, or -1 with
    // EBUSY where it is of a file SQLite holds open. Such a descriptor is kept open for the rest of the process
    // (its close would let SQLite's locks go). SQLite's own opens (see CSqliteOpen) pass.
    static int Screen(int fd, int iFlags);

    // While one lives on a thread, the opens of that thread are SQLite's own: a second connection to a rules
    // file may open it beside the first, as SQLite keeps every descriptor of a file open until its last lock
    // on it goes.
    class CSqliteOpen
    {
    public:
        CSqliteOpen();
        ~CSqliteOpen();
        CSqliteOpen(const CSqliteOpen&) = delete;
        CSqliteOpen& operator=(const CSqliteOpen&) = delete;
    };
};
