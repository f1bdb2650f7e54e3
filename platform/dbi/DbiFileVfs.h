#pragma once

// The file layer's VFS for SQLite: every file SQLite opens for the rules (a database, its rollback journal,
// its write-ahead log and shared memory, the super-journal of a commit across files, the folder it syncs) is
// opened through the file layer's one open (CFolderCall::OpenHeld), never blocking and never following a link at
// the end, and taken only when it is a regular file or a folder: a FIFO, a device or a socket that another
// user of a shared rules folder planted under such a name is refused, so that SQLite's own open can never
// wait for a writer for good. Each file is seen in its role (SQLite's VFS open, access and delete): a journal,
// a write-ahead log, a super-journal or a shared-memory index is taken only from a user who may write the
// rules file it serves (see MayHaveWritten: a user who may only add names to a shared rules folder must not
// get their own journal played back into the rules, or their file deleted, while a workshop's group rolls
// back each other's cut-off changes); a super-journal, and any file SQLite deletes, only inside the folder of
// a rules file opened through the VFS; a link at a side file's name is told as a link; and a cut-off change
// that cannot be rolled back here (a folder this user may not write, rules this user may only read, a journal
// this user may only read, a read-only mount) is refused before the rules are touched, naming who can roll it
// back. A rules file itself, in a folder others may add names to, is taken only from a user who may add it
// there, and a link SQLite resolves in a rules file's name (which it does itself, before the open) is
// followed only where whoever made it may write what it leads to. A journal of a user who may not write the
// rules that SQLite would not play back (empty, zeroed, or of a commit that took effect) stops nothing: it is
// read past, told once, and removed by the first run that opens the rules for writing. The refusal is kept,
// for the error the user sees to name the file. SQLite's other calls by name (unlink, stat, lstat, access,
// readlink) go through the file layer's calls as well.
// DbiUseFileVfs puts the file layer's open into the system's own "unix" VFS (its table of system calls, which
// every VFS built on it shares) and registers the VFS as SQLite's default, so that every connection of the
// process, and every open SQLite makes on its own later, goes through it.

#include "afx/String.h"

#include <filesystem>
#include <vector>

// Registers the VFS once per process; later calls do nothing. Throws CEavException when SQLite has no
// "unix" VFS to build it on.
void DbiUseFileVfs();

// The name the VFS is registered under.
const char* DbiFileVfsName();

// What the VFS refused last on this thread ("<file> is no regular file (a FIFO)..."), and forgets it; empty
// when it refused nothing since the last call.
CString DbiTakeFileRefusal();
// Whether a write of SQLite's on this thread met the file size limit of the run (`ulimit -f`) or of the file system
// (EFBIG) since the last call, and forgets it: SQLite tells such a write as "disk I/O error" without its cause.
bool DbiTakeFileSizeLimit();
// Whether the VFS refused something on this thread that DbiTakeFileRefusal has not taken yet.
bool DbiHasFileRefusal();
// The rules files whose cut-off change (a journal a run killed in its commit left) SQLite played back and
// removed in this process since the last call, and forgets them: that change was undone without a word of
// SQLite's, and only the program can say that it was.
std::vector<std::filesystem::path> DbiTakeRolledBack();

// Whether a journal stands beside the database file at path that the next opener of the file plays back,
// judged as SQLite judges it: a regular file whose header was not zeroed (the end of a commit in the
// persistent and truncating modes) and that names no super-journal which is gone: SQLite removes the
// super-journal only once every file of a commit across files holds it, and then deletes such a journal
// without playing it. A journal that stands but cannot be read counts as one: what it holds cannot be told.
// Whether a writer still makes that change is not looked at.
bool DbiHasJournalLeft(const std::filesystem::path& path);

// Whether the rules folder holds a super-journal of a commit across the rules files ("pbzuser1.sqlite-mj…").
bool DbiHasSuperJournals(const std::filesystem::path& folder);
// A commit across the rules files takes effect when SQLite removes its super-journal; one left behind (a
// commit killed at the super-journal's own syncs, or rolled back after it was cut off) holds no change once
// no journal names it, and would look like a commit still open. Removes each such super-journal of folder that
// a user who may write the rules made; names once (on stderr) each one it leaves: another user's, one that is
// no regular file, one this user cannot remove. A super-journal a journal names is SQLite's, and is left
// without a word. While any journal of folder cannot be read to its end (another user's closed to this one, a
// read that fails midway, one that changes while it is read), what it names cannot be told: every super-journal
// is left, and that journal is named once with who may roll it back. REQUIRES: the caller holds the rules'
// change lock, so that no change of the rules by this program is under way.
void DbiRemoveEndedSuperJournals(const std::filesystem::path& folder);
