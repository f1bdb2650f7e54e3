#pragma once

// The tables that record declarations hold: the CREATE TABLE of each, by logical database. The library
// declares its tables once at start-up (TarmexDeclareTables, one line per table); the builder of the
// rules databases creates them before it runs a database's schema file, which then holds only what no
// declaration does (indexes, tables whose records do not exist yet). Safe from several threads.

#include "afx/String.h"

#include <vector>

// Declares table strTable of logical database strDatabase (any case) with its CREATE TABLE statement.
// Declaring the same table of the same database again replaces the statement.
void DbiDeclareTable(const CString& strDatabase, const CString& strTable, const CString& strCreateSql);

// The CREATE TABLE statements of the tables declared in strDatabase (any case), in the order of their
// first declaration.
std::vector<CString> DbiGetDeclaredTables(const CString& strDatabase);
