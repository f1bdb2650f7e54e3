#pragma once

// The logical databases of the rules data and where they live.
//
// Each logical database ("PBZ", "pbzuser1", "PBZUser2", "GeneralWorking", "WindowsFittings") is one
// SQLite file in the rules-data directory, named "<canonical name>.sqlite" (for instance
// "PBZUser2.sqlite"). Names are matched without regard to case: "pbzuser1" and "PBZUSER1" are the same
// database. Any other name is refused, so a logical name can never lead to a file elsewhere.
//
// The rules-data directory is a process-wide setting. Until it is set, it is taken from the
// environment variable TARMEX_RULES_DIR. Only the host's calling thread uses these functions.

#include "afx/String.h"

#include <filesystem>
#include <vector>

// The five logical database names, in canonical spelling.
const std::vector<CString>& DbiGetLogicalDatabaseNames();

// The canonical spelling of a logical database name ("pbzuser2" -> "PBZUser2").
// Throws CEavException naming the unknown name when it is none of the five.
CString DbiCanonicalDatabaseName(const CString& strDatabase);

// True when strDatabase names one of the five logical databases (in any case).
bool DbiIsLogicalDatabase(const CString& strDatabase);

// Points the layer at another rules-data directory. Closes every shared connection first, so the
// next use of a database opens the file in the new directory.
void DbiSetRulesDataDirectory(const std::filesystem::path& pathDirectory);

// The current rules-data directory: the last one set, else TARMEX_RULES_DIR, else empty.
std::filesystem::path DbiGetRulesDataDirectory();

// The file of a logical database in the current rules-data directory.
// Throws CEavException when the name is unknown or no directory is set.
std::filesystem::path DbiGetDatabasePath(const CString& strDatabase);

// The file name of a logical database ("PBZ" -> "PBZ.sqlite"). Throws on an unknown name.
CString DbiGetDatabaseFileName(const CString& strDatabase);

// Makes sure the logical database can serve a job: its file exists, is not empty and reads as an SQLite
// database. Throws CEavException naming the file when it is missing, empty (no bytes) or unreadable (not
// a database, damaged). Runs one statement.
void DbiCheckDatabase(const CString& strDatabase);

// Closes every shared connection (recordsets, transactions and direct statements still alive keep
// their own connection until they end). Used by tests, when the directory changes, and by the host as a
// command ends: shared connections are never closed by the program's static objects ending at exit.
void DbiCloseAllDatabases();

// Whether connections opened from now on wait for every commit to reach the disk (the default).
// Tests switch it off for speed: their databases are thrown away, a power cut cannot hurt them.
void DbiSetDurableWrites(bool bDurable);
bool DbiGetDurableWrites();
