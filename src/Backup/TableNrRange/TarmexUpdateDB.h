#pragma once

// CTarmexUpdateDB: runs the table-number update script on the user's databases.
//
// The script ("TarmexTableNrUpdate.txt") is a text file read line by line. An empty line, or one whose
// first character is '#', is a comment. Every other line is "target;statement;stop;": the target is a
// free tag, '_' and the logical database name in capitals ("X_PBZUSER1"; the whole target when it has
// no '_'); the statement is SQL without ';'; the stop value is empty or a whole number. A line of
// another shape is refused, naming the file and the line, before anything runs.
//
// Each database's pass reads the script from its start: the stop value starts at -1; a line with a
// stop value sets it, whatever database it names; a line of the database being updated runs its
// statement while the stop value is -1. So a stop value other than -1 stops every later statement of
// the pass, until a line with -1 lets them run again.
//
// The statements run on the shared connections, so they belong to any transaction the caller holds on
// those databases. A statement that fails throws CEavException naming the file, the line and the
// database's message.

#include "Backup/TableNrRange/TarmexUpdateDBBase.h"

#include <vector>

class CTarmexUpdateDB : public CTarmexUpdateDBBase
{
public:
    CTarmexUpdateDB() = default;
    CTarmexUpdateDB(const CTarmexUpdateDB& other) = default;
    CTarmexUpdateDB& operator=(const CTarmexUpdateDB& other) = default;
    virtual ~CTarmexUpdateDB() = default;

    // Adds a logical database name ("PBZUSER1") to update, after those added before.
    void Add(const CString& strDataBase) { m_vctDataBases.push_back(strDataBase); }
    const std::vector<CString>& GetDataBases() const { return m_vctDataBases; }

    // Reads and checks the whole script, then updates every database in the order added.
    // Throws CEavException: a script that cannot be opened (text 90501 with its path), a line that is
    // no script line, a statement that fails.
    void Update();

private:
    // One statement line of the script.
    struct SScriptLine
    {
        long lLineNr = 0;      // from 1
        CString strDataBase;   // the target's database name
        CString strStatement;
        bool bHasStop = false; // the stop value is not empty
        long lStop = -1;
    };

    void ReadScript();
    void UpdateDatabase(const CString& strDataBase);
    void ExecuteSQLStatement(const CString& strDataBase, const CString& strStatement, long lLineNr);

    std::vector<CString> m_vctDataBases;    // in the order added
    std::vector<SScriptLine> m_vctScript;   // the statement lines, read by Update
};
