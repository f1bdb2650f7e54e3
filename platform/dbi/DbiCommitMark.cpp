#include "dbi/DbiCommitMark.h"

#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiParams.h"
#include "dbi/DbiTransaction.h"
#include "eav/EavException.h"

#include <cstdio>
#include <random>

namespace {

const wchar_t* const s_pszMarks = L"TarmexCommitMark";
const wchar_t* const s_pszOwnId = L"TarmexRulesId";
const wchar_t* const s_pszSettled = L"TarmexSettledMark";

bool HasTable(CDbiConnection& connection, const wchar_t* pszTable)
{
    const CDbiConnection::SResult result = connection.Execute(
        L"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", CDbiParams{CString(pszTable)});
    return !result.vctRows.empty() && result.vctRows.front().front().AsLong() > 0;
}

// The first column of every row of a reading statement, as UTF-8 text.
std::vector<std::string> Texts(CDbiConnection& connection, const CString& strSQL)
{
    std::vector<std::string> vctTexts;
    for (const auto& row : connection.Execute(strSQL).vctRows)
        vctTexts.push_back(row.front().AsText().ToUtf8());
    return vctTexts;
}

bool HasMarksColumn(CDbiConnection& connection, const wchar_t* pszColumn)
{
    const CDbiConnection::SResult result = connection.Execute(
        L"SELECT count(*) FROM pragma_table_info('" + CString(s_pszMarks) + L"') WHERE name = ?", CDbiParams{CString(pszColumn)});
    return !result.vctRows.empty() && result.vctRows.front().front().AsLong() > 0;
}

bool HasStates(CDbiConnection& connection) { return HasMarksColumn(connection, L"State"); }

// The marks' table with its states and places. An earlier version's table has no states: its marks were written
// inside their transaction only, so each that stands was committed; nor places: its marks say where their
// records lie by a path alone.
void MakeMarksTable(CDbiConnection& connection)
{
    connection.ExecuteWrite(L"CREATE TABLE IF NOT EXISTS " + CString(s_pszMarks) +
                            L" (Id TEXT NOT NULL, Note TEXT NOT NULL, State TEXT NOT NULL DEFAULT 'committed', Place TEXT NOT NULL DEFAULT '')");
    if (!HasStates(connection))
        connection.ExecuteWrite(L"ALTER TABLE " + CString(s_pszMarks) + L" ADD COLUMN State TEXT NOT NULL DEFAULT 'committed'");
    if (!HasMarksColumn(connection, L"Place"))
        connection.ExecuteWrite(L"ALTER TABLE " + CString(s_pszMarks) + L" ADD COLUMN Place TEXT NOT NULL DEFAULT ''");
}

std::string OwnIdOf(CDbiConnection& connection)
{
    if (!HasTable(connection, s_pszOwnId))
        return std::string();
    const std::vector<std::string> vctIds = Texts(connection, L"SELECT Id FROM " + CString(s_pszOwnId) + L" ORDER BY rowid LIMIT 1");
    return vctIds.empty() ? std::string() : vctIds.front();
}

// Gives the database an id of its own where it keeps none, in one statement: of two runs that make it at
// once, the second finds the first's row. Answers the id it keeps.
std::string MakeOwnId(CDbiConnection& connection, const std::string& strNew)
{
    connection.ExecuteWrite(L"CREATE TABLE IF NOT EXISTS " + CString(s_pszOwnId) + L" (Id TEXT NOT NULL)");
    connection.ExecuteWrite(L"INSERT INTO " + CString(s_pszOwnId) + L" (Id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM " +
                                CString(s_pszOwnId) + L")",
                            CDbiParams{CString::FromUtf8(strNew)});
    return OwnIdOf(connection);
}

} // namespace

std::string CDbiCommitMark::NewId()
{
    std::random_device device;
    std::string strId;
    for (int i = 0; i < 4; ++i) {
        char szPart[9];
        std::snprintf(szPart, sizeof szPart, "%08x", static_cast<unsigned>(device()));
        strId += szPart;
    }
    return strId;
}

std::string CDbiCommitMark::DatabaseIdOf(const CString& strDatabase)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    if (std::string strId = OwnIdOf(*pConnection); !strId.empty())
        return strId;
    return MakeOwnId(*pConnection, NewId());
}

void CDbiCommitMark::Begin(const CString& strDatabase, const std::string& strId, const std::string& strNote, const std::string& strPlace)
{
    // The database's id, the marks' table and the mark in one commit: a change killed as it writes its first
    // mark leaves all of them or, rolled back by the next opener of the file, none.
    CDbiTransaction transaction(strDatabase);
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    if (OwnIdOf(*pConnection).empty())
        MakeOwnId(*pConnection, NewId());
    MakeMarksTable(*pConnection);
    pConnection->ExecuteWrite(L"INSERT INTO " + CString(s_pszMarks) + L" (Id, Note, State, Place) VALUES (?, ?, 'begun', ?)",
                              CDbiParams{CString::FromUtf8(strId), CString::FromUtf8(strNote), CString::FromUtf8(strPlace)});
    transaction.Commit();
}

CDbiCommitMark::CBegun::CBegun(const CString& strDatabase, const std::string& strNote, const std::string& strPlace)
    : m_strId(NewId()), m_strDatabase(strDatabase)
{
    std::error_code ec;
    m_path = std::filesystem::absolute(DbiGetDatabasePath(strDatabase), ec);
    Begin(strDatabase, m_strId, strNote, strPlace);
}

CDbiCommitMark::CBegun::~CBegun()
{
    if (m_bKept || m_path.empty())
        return;
    try {
        Remove(m_path, m_strId);
    } catch (...) {
        // The mark stays: a mark no record names misleads nobody.
    }
}

CDbiCommitMark::SWritten CDbiCommitMark::Write(const CString& strDatabase, const std::string& strId, const std::string& strNote,
                                               const std::string& strPlace)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    // The table comes with the first mark: rules files made before it need no other change.
    MakeMarksTable(*pConnection);
    // A database that keeps no id yet gets one with the mark; DatabaseIdOf asked first keeps it even when
    // this transaction rolls back, so that a record of a restore cut off before its commit is settled.
    SWritten written;
    written.strDatabaseId = OwnIdOf(*pConnection);
    if (written.strDatabaseId.empty())
        written.strDatabaseId = MakeOwnId(*pConnection, NewId());
    written.bBegunFirst = pConnection->ExecuteWrite(L"UPDATE " + CString(s_pszMarks) + L" SET State = 'committed', Note = ?, Place = ? WHERE "
                                                    L"Id = ? AND State = 'begun'",
                                                    CDbiParams{CString::FromUtf8(strNote), CString::FromUtf8(strPlace), CString::FromUtf8(strId)}) == 1;
    if (!written.bBegunFirst) {
        pConnection->ExecuteWrite(L"INSERT INTO " + CString(s_pszMarks) + L" (Id, Note, State, Place) VALUES (?, ?, 'committed', ?)",
                                  CDbiParams{CString::FromUtf8(strId), CString::FromUtf8(strNote), CString::FromUtf8(strPlace)});
    }
    std::error_code ec;
    written.path = std::filesystem::absolute(DbiGetDatabasePath(strDatabase), ec);
    return written;
}

CDbiCommitMark::SFound CDbiCommitMark::Look(const std::filesystem::path& path)
{
    SFound found;
    try {
        // Its own connection: the file a record names need not be the rules in use now.
        const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::OpenFile(L"rules", path, false);
        found.database.strId = OwnIdOf(*pConnection);
        if (HasTable(*pConnection, s_pszMarks)) {
            if (!HasStates(*pConnection)) {
                found.marks.vctCommitted = Texts(*pConnection, L"SELECT Id FROM " + CString(s_pszMarks));
            } else {
                found.marks.vctCommitted = Texts(*pConnection, L"SELECT Id FROM " + CString(s_pszMarks) + L" WHERE State = 'committed'");
                found.marks.vctBegun = Texts(*pConnection, L"SELECT Id FROM " + CString(s_pszMarks) + L" WHERE State = 'begun'");
            }
        }
        if (HasTable(*pConnection, s_pszSettled))
            found.marks.vctSettled = Texts(*pConnection, L"SELECT Id FROM " + CString(s_pszSettled));
        found.database.bRead = true;
    } catch (CEavException& e) {
        found.database = SRulesDatabaseLook{false, std::string(), e.GetText()};
        found.marks = SCommitMarks();
    }
    return found;
}

bool CDbiCommitMark::Remove(const std::filesystem::path& path, const std::string& strId, CString* pstrWhy)
{
    try {
        const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::OpenFile(L"rules", path, false);
        if (!HasTable(*pConnection, s_pszMarks))
            return true;
        // Settled first, gone then: a kill between the two leaves a settled mark, which a later run removes again.
        pConnection->ExecuteWrite(L"CREATE TABLE IF NOT EXISTS " + CString(s_pszSettled) + L" (Id TEXT NOT NULL)");
        pConnection->ExecuteWrite(L"INSERT INTO " + CString(s_pszSettled) + L" (Id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM " +
                                      CString(s_pszSettled) + L" WHERE Id = ?)",
                                  CDbiParams{CString::FromUtf8(strId), CString::FromUtf8(strId)});
        pConnection->ExecuteWrite(L"DELETE FROM " + CString(s_pszMarks) + L" WHERE Id = ?", CDbiParams{CString::FromUtf8(strId)});
        return true;
    } catch (CEavException& e) {
        if (pstrWhy)
            *pstrWhy = e.GetText();
        return false;
    }
}

std::vector<std::string> CDbiCommitMark::ReadNotes(const CString& strDatabase)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    if (!HasTable(*pConnection, s_pszMarks))
        return {};
    return Texts(*pConnection, L"SELECT Note FROM " + CString(s_pszMarks) +
                                   (HasStates(*pConnection) ? L" WHERE State = 'committed'" : L"") + L" ORDER BY rowid");
}

std::vector<CDbiCommitMark::SMark> CDbiCommitMark::ReadMarks(const CString& strDatabase)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    if (!HasTable(*pConnection, s_pszMarks))
        return {};
    const bool bStates = HasStates(*pConnection);
    const bool bPlaces = HasMarksColumn(*pConnection, L"Place");
    std::vector<SMark> vctMarks;
    for (const auto& row : pConnection->Execute(L"SELECT Id, Note, " + CString(bStates ? L"State" : L"'committed'") + L", " +
                                                CString(bPlaces ? L"Place" : L"''") + L" FROM " + CString(s_pszMarks) + L" ORDER BY rowid")
                               .vctRows)
        vctMarks.push_back({row[0].AsText().ToUtf8(), row[1].AsText().ToUtf8(), row[2].AsText() == L"committed", row[3].AsText().ToUtf8()});
    return vctMarks;
}
