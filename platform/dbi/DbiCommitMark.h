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

#include "afx/String.h"

#include <filesystem>
#include <string>
#include <vector>

// What a look into a rules database found: the id it keeps of itself (made once, never changed, committed
// before any restore writes into it), or why it could not be read.
struct SRulesDatabaseLook
{
    bool bRead = false;     // the database could be opened and read
    std::string strId;      // its own id; empty when it keeps none
    CString strWhyNot;      // why it could not be read
};

// The marks a rules database holds now, by their state: a change that keeps a record writes its mark "begun"
// in a commit of its own before its transaction, and turns it "committed" inside that transaction.
struct SCommitMarks
{
    std::vector<std::string> vctCommitted;
    std::vector<std::string> vctBegun;
    std::vector<std::string> vctSettled; // marks removed once their records were settled
};

class CDbiCommitMark
{
public:
    // A new id: 128 random bits as 32 hexadecimal digits.
    static std::string NewId();

    // The id strDatabase keeps of itself; made now, in a commit of its own, when it keeps none. Two runs that
    // make it at once end with one id. Throws CEavException when the database refuses.
    // REQUIRES: no transaction open on strDatabase (the id must not go with a rollback).
    static std::string DatabaseIdOf(const CString& strDatabase);

    // Makes the database's own id as DatabaseIdOf does, and adds the mark strId as "begun" with strNote (what
    // the change will leave to finish: where its record will lie) and strPlace (what that place is, for a run
    // to tell whether it sees it: the caller's text), in a commit of its own, so that a later run finds it whether
    // or not the change's transaction commits, and can tell by its note whether a record ever came to hold it.
    // Other marks stay. Throws CEavException when the database refuses.
    // REQUIRES: no transaction open on strDatabase.
    static void Begin(const CString& strDatabase, const std::string& strId, const std::string& strNote = std::string(),
                      const std::string& strPlace = std::string());

    // A mark begun for the record a change will keep, owned by that change for the life of the scope. The
    // constructor begins a fresh mark (Begin); Write hands it to the record (Keep once the record stands);
    // leaving the scope without Keep takes it back, since no record would ever settle it. Declare it before
    // the change's transaction, so that the transaction has ended when the mark is taken back. Not copyable.
    //
    //   CDbiCommitMark::CBegun begun(L"pbzuser1");          // before the transaction
    //   CDbiTransaction transaction(...);
    //   ... CDbiCommitMark::Write(begun.GetDatabase(), begun.GetId(), strNote); record written; begun.Keep();
    class CBegun
    {
    public:
        // Begins the mark in strDatabase with strNote and strPlace (see Begin). Throws CEavException when the
        // database refuses (nothing begun). REQUIRES: no transaction open on strDatabase.
        explicit CBegun(const CString& strDatabase, const std::string& strNote = std::string(), const std::string& strPlace = std::string());
        // Takes the mark back unless a record keeps it. Never throws: a mark that stays harms nobody.
        ~CBegun();
        CBegun(const CBegun&) = delete;
        CBegun& operator=(const CBegun&) = delete;

        const std::string& GetId() const { return m_strId; }
        const CString& GetDatabase() const { return m_strDatabase; }
        // A record names the mark now: it stays for whoever settles that record.
        void Keep() { m_bKept = true; }

    private:
        std::string m_strId;
        CString m_strDatabase;
        std::filesystem::path m_path; // the database's file, whole: where the mark is taken back
        bool m_bKept = false;
    };

    // What Write kept: the file of the database by its whole name, the id the database keeps of itself
    // (empty when it keeps none: DatabaseIdOf was not asked first), and whether the mark was begun first.
    struct SWritten
    {
        std::filesystem::path path;
        std::string strDatabaseId;
        bool bBegunFirst = false;
    };
    // Turns the mark strId "committed" with strNote and strPlace (what the change leaves to finish and where, for
    // whoever reads the mark) in strDatabase, inside the transaction open on it, so that it is committed exactly
    // when that transaction commits; a mark that was not begun is added committed. Other marks stay. Throws
    // CEavException when the database refuses.
    // REQUIRES: a transaction is open on strDatabase.
    static SWritten Write(const CString& strDatabase, const std::string& strId, const std::string& strNote,
                          const std::string& strPlace = std::string());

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

    // Removes the mark strId from the rules database file at path, once its record is settled, and keeps its id
    // among the settled ones (table TarmexSettledMark), so that a copy of that record found later (put back from a
    // snapshot of its folder) is known for one of a settled restore. Answers false, with the reason in *pstrWhy
    // when given, when the file refuses; a mark that stays harms nobody.
    static bool Remove(const std::filesystem::path& path, const std::string& strId, CString* pstrWhy = nullptr);

    // The notes of the committed marks in strDatabase as they stand, oldest first; none when it has none.
    static std::vector<std::string> ReadNotes(const CString& strDatabase);

    // A mark as it stands: its id, its note (empty for a mark begun by an earlier version, which named nothing
    // before its commit), whether its commit was made, and its place (empty for a mark of an earlier version).
    struct SMark
    {
        std::string strId;
        std::string strNote;
        bool bCommitted = false;
        std::string strPlace;
    };
    // Every mark in strDatabase, oldest first. Throws CEavException when the database refuses.
    static std::vector<SMark> ReadMarks(const CString& strDatabase);
};
