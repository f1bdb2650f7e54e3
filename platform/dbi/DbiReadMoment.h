#pragma once

// CDbiReadMoment: several rules files read as one moment. While it lives, every recordset and direct
// statement on its databases reads what the files held at one instant: a writer that commits several
// files at once (a restore, the table-number update) is seen whole or not at all.
//
//   CDbiReadMoment moment(DbiGetLogicalDatabaseNames());
//   ... any reads of those databases ...
//   // leaving the scope ends the moment
//
// It holds a read transaction on the shared connection of each database, begun together: the read lock
// of every file is taken before anything is read, and a writer's commit waits for the moment to end (as
// long as its busy timeout lets it; after that the writer is refused and keeps nothing). When a writer
// holds any file, the moment lets go of all and tries again, so that neither waits for the other for good.
//
// Writes made while it lives are kept only when it ends (its read transaction encloses them). It nests in
// and around other transactions of the same database, but a transaction across several files
// (CDbiTransaction of a list) cannot begin while it lives. Not copyable. Host thread only.

#include "afx/String.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class CDbiConnection;

class CDbiReadMoment
{
public:
    // Begins the moment on each database of vctDatabases whose file exists in the rules folder and reads as
    // a database (a missing or broken file, or one whose side file is not taken, is left to the read that
    // needs it, whose check names it; a run that ends without needing it names it at the moment's end). Waits
    // for a writer that is committing as every lock is waited for (CFileLockWait: at most the bound that
    // --wait gives, told on stderr after a second, naming the file and the writer's process).
    // Throws CEavException, holding nothing, when another program keeps writing one of the files past that
    // bound (the message names the file and the writer).
    explicit CDbiReadMoment(const std::vector<CString>& vctDatabases);
    // Ends the moment, and keeps each file the moment left unread for DbiTellUnreadFiles, unless the run is
    // leaving by an error (which names what stopped it). Never throws.
    ~CDbiReadMoment();
    CDbiReadMoment(const CDbiReadMoment&) = delete;
    CDbiReadMoment& operator=(const CDbiReadMoment&) = delete;

private:
    struct SHeld
    {
        std::shared_ptr<CDbiConnection> pConnection;
        long lSavepoint = 0;
    };
    void EndAll() noexcept;

    std::vector<SHeld> m_vctHeld;       // in the order they were begun
    std::vector<CString> m_vctUnread;   // why each file left unread was left
};

// The files moments of this process left unread are named once each, as a warning on stderr, when the command
// ends, not when the moment ends: a later read that needs such a file stops the command with the same words as
// an error, which names it once. DbiForgetUnreadFilesToldIn takes back those whose words an error told
// (strTold holds them); DbiTellUnreadFiles names the rest (the host calls both as a command ends). Safe from
// several threads; never throw.
void DbiForgetUnreadFilesToldIn(const CString& strTold) noexcept;
void DbiTellUnreadFiles() noexcept;
// A side file beside the rules that a look before the rules were opened could not read (strWhy), named as the
// command ends with the files left unread and followed by strAfter, unless an error or a file left unread told
// it already: a run that then opens the rules it serves and is refused by it names it once.
void DbiKeepUnreadSideFile(const CString& strWhy, const std::string& strAfter) noexcept;
