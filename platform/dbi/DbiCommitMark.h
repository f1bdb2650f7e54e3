#pragma once

// CDbiCommitMark: a mark that only one commit can show. A change that spans a rules database and a file
// outside the rules (a restore's fabrication data) writes a fresh id into the database inside its own
// transaction, and keeps the same id in its record of the outside file. Whoever finds that record later asks
// the database whether it holds the id: the change's commit was made exactly when it does, whatever other
// commits came to the file since (a rule edit, an update, another restore). A commit counter would be raised
// by any of those. The mark lies in the table TarmexCommitMark of the database, one row, replaced by the next
// change that writes one. Host thread only.
//
//   const std::string strId = CDbiCommitMark::NewId();
//   CDbiCommitMark::Write(L"pbzuser1", strId, strNote);   // inside the open transaction
//   ... keep strId in the record, commit ...
//   CDbiCommitMark::Look(pathOfThatFile, strId);          // a later run: eHolds after the commit

#include "afx/String.h"

#include <filesystem>
#include <string>

class CDbiCommitMark
{
public:
    // A new id: 128 random bits as 32 hexadecimal digits.
    static std::string NewId();

    // Writes strId with strNote (what the change leaves to finish, for whoever reads the mark) into the
    // mark of strDatabase, inside the transaction open on it, so that it is kept exactly when that
    // transaction commits. Answers the file of strDatabase by its whole name. Throws CEavException when the
    // database refuses.
    // REQUIRES: a transaction is open on strDatabase.
    static std::filesystem::path Write(const CString& strDatabase, const std::string& strId, const std::string& strNote);

    enum class ELook
    {
        eHolds,      // the file's mark is strId: the commit that wrote it was made
        eHoldsNot,   // the file holds another mark or none: that commit was never made
        eCannotTell, // the file cannot be read (missing, no regular file, held past the wait, damaged)
    };
    // Whether the rules database file at path holds strId as its mark. Reading the file first plays back a
    // journal a killed writer left, as every opener of the file does, so writes of a commit that was never
    // made are not taken for it. *pstrWhy, when given, says why a look is eCannotTell.
    static ELook Look(const std::filesystem::path& path, const std::string& strId, CString* pstrWhy = nullptr);

    // The note of the mark in strDatabase as it stands; empty when it has none.
    static std::string ReadNote(const CString& strDatabase);
};
