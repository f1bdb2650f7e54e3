#pragma once

// Building the rules-data directory: one SQLite file per logical database, made from the tables that
// record declarations hold (DbiDeclaredTables.h), the schema files <data>/schema/<logical name>.sql
// (indexes, and tables no record declares yet) and, when asked, the demo rows <data>/demo/<logical
// name>.sql.
// The build's database tool and the tests' temporary databases both use this, so the product and the
// tests always run on the same schema.
//
// A schema file may hold lines ".read <file>" (as the sqlite3 shell writes them): the named file beside
// it is read in its place, so tables that two logical databases share are declared once. A name with a
// folder in it, or an included file that reads another, is refused.

#include <filesystem>

// Creates (or replaces) the five database files in pathTargetDir, which is created when missing.
// Each file is built under a temporary name and renamed over the old one only when complete, so a
// failure never leaves a half-built database behind. A missing schema file, or a script that SQLite
// refuses, throws CEavException naming the file; a missing demo file means no demo rows.
void DbiBuildRulesDatabases(const std::filesystem::path& pathDataDir, const std::filesystem::path& pathTargetDir,
                            bool bWithDemoRows);
