#pragma once

// CPbzInterruptedRuns: the one door through which a command settles what runs cut off halfway left beside the
// host master data and in the rules, before it reads the files those traces guard, and before a change of the
// rules writes. Every command that loads host master data (a job, check, backup, restore) passes it with the
// file it loads; a restore and the table-number update pass it again under the restore lock, before they write,
// for every record the rules' marks name, so that their commit never hides a committed restore that is not
// finished; a restore whose own commit answered an error, and a job that finds a restore committed while it
// read, pass it for those files. What one command settled is not settled again by a later pass of the same
// command: a folder is scanned once (and again only where a record stands), a line is told once.
//
// The kinds of traces it settles are ETrace's, in that order: the file sets first (so that a file read next
// holds what stands, never a new text a moment before its set is taken back), then each record against what
// stands, then the marks no record holds. The settings file's own rewrite journal ("<settings>.rewriting",
// eav/SettingsRewrite.h) is settled by the settings' read, before every command and before this door: no trace
// here can be found without the settings.
//
// A trace is judged under the lock its writer holds, taken before the look: a record under the restore lock of
// the rules it names, the marks under the restore lock of the rules that keep them. A mark is removed only
// where this run sees the place its record lies (the machine that restored, and the record's folder as the
// restore met it, not only a path) and finds no record there; elsewhere it is left and named once, for the run
// that sees it. Each outcome is told on stderr by the name of the file it concerns, with who can finish what
// this run cannot. Host thread only.

#include "afx/String.h"

#include <filesystem>
#include <vector>

class CPbzInterruptedRuns
{
public:
    // The kinds of traces the door settles, in the order it settles them.
    enum class ETrace
    {
        eRulesJournal,   // a change of the rules cut off in its commit: SQLite rolls it back as the rules are first
                         // read (often before the door), without a word; the door tells it
        eFileSetJournal, // a set half renamed beside a host master data file (afx/FileSetJournal.h), and what
                         // ended runs left there under temporary names: taken back, kept whole, or left and named
        eRestoreRecord,  // a restore's record beside it (pbz/PbzMDFRestoreRecord.h): finished, dropped or left
        eCommitMark,     // a restore's mark in the rules (dbi/DbiCommitMark.h) that no record holds any more
    };

    // What a command is about to read or change.
    struct SReading
    {
        // The host master data files it reads or writes, each named as the file it leads to.
        std::vector<std::filesystem::path> vctHostData;
        // Whether it is a change of the rules about to write: then every record a mark of the rules names is
        // settled too, whatever host master data file it is for.
        bool bEveryMarkedRecord = false;
    };
    // Settles what cut-off runs left for reading, in ETrace's order, with the restores' marks in the rules
    // database strMarkDatabase. Never throws: what cannot be settled is left and named.
    static void Settle(const SReading& reading, const CString& strMarkDatabase = L"pbzuser1") noexcept;
};
