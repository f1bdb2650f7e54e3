#pragma once

// What the file layer tells the user on stderr without failing ("tarmex: <line>"): a file left alone, a set
// taken back, a lock the file system refuses. Each is told once per process, however often a run meets it:
// a clean-up runs once per folder a job writes into, and a job may write into one folder several times.

#include <string>

// Writes "tarmex: <strLine>" and a line break to stderr, unless a line of the same strKey was told before in
// this process; answers whether it was told now. strLine is shown as given: a name in it is escaped by the
// caller (EscapeControlText). Safe from several threads.
bool TellOncePerProcess(const std::string& strKey, const std::string& strLine);
