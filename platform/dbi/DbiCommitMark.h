#pragma once

// CDbiCommitMark: a mark that only one commit can show. A change that spans a rules database and a file
// outside the rules (a restore's fabrication data) writes a fresh id into the database inside its own
// transaction, and keeps the same id in its record of the outside file. The mark is written in two steps:
// "begun" in a commit of its own before the change's transaction, then "committed" inside it. Whoever finds
// that record later asks the database for the id: "committed" means the change's commit was made, whatever
// other commits came to the file since (a rule edit, an update, another restore; a commit counter would be
// raised by any of those); "begun" means it was cut off before its commit; no row at all means the database
// never saw the change (a copy of the rules made before it began, which keeps the same own id). The marks lie
// in the table TarmexCommitMark of the database, one row per record; no change replaces another's mark, and a
// mark goes only when the run that settles its record removes it.
//
// The database keeps an id of its own as well (table TarmexRulesId), made once and never changed, so that a
// record names the database it wrote into by more than its path: another machine's rules folder at the same
// path, or a folder of rules put in place of the old one, is told from it. Host thread only.
//
//   const std::string strId = CDbiCommitMark::NewId();
//   CDbiCommitMark::Begin(L"pbzuser1", strId);            // before the transaction: the id and the mark "begun"
//   CDbiCommitMark::Write(L"pbzuser1", strId, strNote);   // inside the open transaction: "committed"
//   ... keep strId and the database's id in the record, commit ...
//   CDbiCommitMark::Look(pathOfThatFile);                 // a later run: its marks hold strId after the commit

#include "afx/Identity.h"
#include "afx/String.h"

#include <filesystem>
#include <string>
#include <vector>

class CDbiCommitMark
{
public:
    // A new id: 128 random bits as 32 hexadecimal digits.
    static std::string NewId();

    // The id strDatabase keeps of itself; made now, in a commit of its own, when it keeps none. Two runs that
    // make it at once end with one id. Throws CEavException when the database refuses.
    // REQUIRES: no transaction open on strDatabase (the id must not go with a rollback).
    static std::string DatabaseIdOf(const CString& strDatabase);

    // Makes the database's own id as DatabaseIdOf does, and adds the mark strId as "begun", in a commit of its
    // own, so that a later run finds it whether or not the change's transaction commits. Other marks stay.
    // Throws CEavException when the database refuses.
    // REQUIRES: no transaction open on strDatabase.
    static void Begin(const CString& strDatabase, const std::string& strId);

    // What Write kept: the file of the database by its whole name, the id the database keeps of itself
    // (empty when it keeps none: DatabaseIdOf was not asked first), and whether the mark was begun first.
    struct SWritten
    {
        std::filesystem::path path;
        std::string strDatabaseId;
        bool bBegunFirst = false;
    };
    // Turns the mark strId "committed" with strNote (what the change leaves to finish, for whoever reads the
    // mark) in strDatabase, inside the transaction open on it, so that it is committed exactly when that
    // transaction commits; a mark that was not begun is added committed. Other marks stay. Throws
    // CEavException when the database refuses.
    // REQUIRES: a transaction is open on strDatabase.
    static SWritten Write(const CString& strDatabase, const std::string& strId, const std::string& strNote);

    // What the rules database file at path holds now: its own id and its marks. Reading the file first plays
    // back a journal a killed writer left, as every opener of the file does, so writes of a commit that was
    // never made are not taken for it. A file that cannot be read (missing, no regular file, held past the
    // wait, damaged) answers database.bRead false with the reason.
    struct SFound
    {
        SRulesDatabaseLook database;
        SCommitMarks marks; // marks of an earlier version, written inside their transaction, count as committed
    };
    static SFound Look(const std::filesystem::path& path);

    // Removes the mark strId from the rules database file at path, once its record is settled. Answers
    // false, with the reason in *pstrWhy when given, when the file refuses; a mark that stays harms nobody.
    static bool Remove(const std::filesystem::path& path, const std::string& strId, CString* pstrWhy = nullptr);

    // The notes of the committed marks in strDatabase as they stand, oldest first; none when it has none.
    static std::vector<std::string> ReadNotes(const CString& strDatabase);
};
