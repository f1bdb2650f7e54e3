#include "dbi/DbiCommitMark.h"

#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiParams.h"
#include "eav/EavException.h"

#include <cstdio>
#include <random>

namespace {

const wchar_t* const s_pszTable = L"TarmexCommitMark";

bool HasMarkTable(CDbiConnection& connection)
{
    const CDbiConnection::SResult result = connection.Execute(
        L"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", CDbiParams{CString(s_pszTable)});
    return !result.vctRows.empty() && result.vctRows.front().front().AsLong() > 0;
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

std::filesystem::path CDbiCommitMark::Write(const CString& strDatabase, const std::string& strId, const std::string& strNote)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    // The table comes with the first mark: rules files made before it need no other change.
    pConnection->ExecuteWrite(L"CREATE TABLE IF NOT EXISTS " + CString(s_pszTable) + L" (Id TEXT NOT NULL, Note TEXT NOT NULL)");
    pConnection->ExecuteWrite(L"DELETE FROM " + CString(s_pszTable));
    pConnection->ExecuteWrite(L"INSERT INTO " + CString(s_pszTable) + L" (Id, Note) VALUES (?, ?)",
                              CDbiParams{CString::FromUtf8(strId), CString::FromUtf8(strNote)});
    std::error_code ec;
    return std::filesystem::absolute(DbiGetDatabasePath(strDatabase), ec);
}

CDbiCommitMark::ELook CDbiCommitMark::Look(const std::filesystem::path& path, const std::string& strId, CString* pstrWhy)
{
    try {
        // Its own connection: the file a record names need not be the rules in use now.
        const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::OpenFile(L"rules", path, false);
        if (!HasMarkTable(*pConnection))
            return ELook::eHoldsNot;
        const CDbiConnection::SResult result = pConnection->Execute(L"SELECT Id FROM " + CString(s_pszTable));
        for (const auto& row : result.vctRows) {
            if (row.front().AsText() == CString::FromUtf8(strId))
                return ELook::eHolds;
        }
        return ELook::eHoldsNot;
    } catch (CEavException& e) {
        if (pstrWhy)
            *pstrWhy = e.GetText();
        return ELook::eCannotTell;
    }
}

std::string CDbiCommitMark::ReadNote(const CString& strDatabase)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    if (!HasMarkTable(*pConnection))
        return std::string();
    const CDbiConnection::SResult result = pConnection->Execute(L"SELECT Note FROM " + CString(s_pszTable));
    return result.vctRows.empty() ? std::string() : result.vctRows.front().front().AsText().ToUtf8();
}
