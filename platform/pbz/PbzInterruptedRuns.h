#pragma once

// CPbzInterruptedRuns: the one door through which a command settles what runs cut off halfway left, before it
// reads the files those traces guard. A run that ends halfway may leave four kinds of traces, each of which
// alone would judge in an order nobody chose:
//   - a file set's journal beside files that take their names together (afx/FileSetJournal.h), taken back,
//     kept whole or left and named by the clean-up of the folder;
//   - a restore's record beside the host master data file (PbzMDFRestoreRecord.h), finished or dropped
//     against what stands;
//   - a commit mark in the rules (dbi/DbiCommitMark.h), which goes once no record holds it and its run is over;
//   - the settings file's rewrite journal ("<settings>.rewriting", eav/SettingsRewrite.h), which the settings'
//     read settles, and tells, before any command runs: no other trace can be judged without the settings.
// The door settles the first three in one fixed order: the file sets first (so that a file read next holds
// what stands, never a new text a moment before its set is taken back), then each record against what stands,
// then the marks no record holds. Each outcome is told on stderr by the name of the file it concerns.
// Host thread only.

#include "afx/String.h"

#include <filesystem>

class CPbzInterruptedRuns
{
public:
    // The kinds of traces a run cut off halfway leaves, in the order they are settled.
    enum class ETrace
    {
        eSettingsRewriteJournal, // settled as the settings are read, before every command
        eFileSetJournal,
        eRestoreRecord,
        eCommitMark,
    };

    // Settles what cut-off runs left beside the host master data file hostData and in the rules database
    // strMarkDatabase that keeps the restores' marks, in the order above. Never throws: what cannot be settled
    // is left and named.
    // REQUIRES: hostData names the file as it is read (the name resolved to the file it leads to).
    static void SettleBeforeReading(const std::filesystem::path& hostData, const CString& strMarkDatabase) noexcept;
};
