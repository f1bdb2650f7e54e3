/*
 * Turns a logical database name into the path of its SQLite file and keeps two process-wide
 * settings, the rules-data directory and the durable-writes flag. A path request passes through
 * the canonical spelling, the file name and then the directory, each step in its own function.
 * Setting another directory first drops the shared connections, which still point at the old
 * files. DbiCheckDatabase works on the shared connection and rewords a read failure so that it
 * names the database and its file.
 */
#include "dbi/DbiDatabase.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiRegistry.h"
#include "eav/EavException.h"
#include "eav/EavUserMessage.h"

#include <cstdlib>
#include <optional>

namespace {

// No value means that no directory was ever set. That differs from a directory set to an empty
// path, which still hides the environment variable.
std::optional<std::filesystem::path>& DirectorySetting()
{
    static std::optional<std::filesystem::path> s_path;
    return s_path;
}

bool& DurableSetting()
{
    static bool s_bDurable = true;
    return s_bDurable;
}

} // namespace

void DbiSetDurableWrites(bool bDurable)
{
    DurableSetting() = bDurable;
}

bool DbiGetDurableWrites()
{
    return DurableSetting();
}

const std::vector<CString>& DbiGetLogicalDatabaseNames()
{
    static const std::vector<CString> s_vctNames = {L"PBZ", L"pbzuser1", L"PBZUser2", L"GeneralWorking",
                                                    L"WindowsFittings"};
    return s_vctNames;
}

bool DbiIsLogicalDatabase(const CString& strDatabase)
{
    for (const CString& strName : DbiGetLogicalDatabaseNames()) {
        if (strName.CompareNoCase(strDatabase) == 0)
            return true;
    }
    return false;
}

CString DbiCanonicalDatabaseName(const CString& strDatabase)
{
    for (const CString& strName : DbiGetLogicalDatabaseNames()) {
        if (strName.CompareNoCase(strDatabase) == 0)
            return strName;
    }
    // The names in this message are typed out apart from the list above, so a change to the list
    // needs one here too.
    throw CEavException(CEavException::FormatText(
        L"Unknown logical database \"%s\" (known: PBZ, pbzuser1, PBZUser2, GeneralWorking, WindowsFittings)",
        strDatabase));
}

void DbiSetRulesDataDirectory(const std::filesystem::path& pathDirectory)
{
    DbiCloseAllDatabases();
    DirectorySetting() = pathDirectory;
}

std::filesystem::path DbiGetRulesDataDirectory()
{
    if (DirectorySetting())
        return *DirectorySetting();
    // A variable that is set but empty gives an empty path, which DbiGetDatabasePath treats as no
    // directory.
    if (const char* pszEnv = std::getenv("TARMEX_RULES_DIR"))
        return std::filesystem::path(pszEnv);
    return std::filesystem::path();
}

CString DbiGetDatabaseFileName(const CString& strDatabase)
{
    return DbiCanonicalDatabaseName(strDatabase) + L".sqlite";
}

std::filesystem::path DbiGetDatabasePath(const CString& strDatabase)
{
    // Built before the directory is looked at, so an unknown name is reported as such even when no
    // directory is set.
    const CString strFile = DbiGetDatabaseFileName(strDatabase);
    const std::filesystem::path pathDirectory = DbiGetRulesDataDirectory();
    if (pathDirectory.empty()) {
        throw CEavException(CEavException::FormatText(
            L"Database \"%s\": no rules-data directory is set (set TARMEX_RULES_DIR or the host's rules "
            L"directory option)",
            DbiCanonicalDatabaseName(strDatabase)));
    }
    return pathDirectory / PathFromCString(strFile);
}

void DbiCloseAllDatabases()
{
    CDbiRegistry::CloseAll();
}

void DbiCheckDatabase(const CString& strDatabase)
{
    const std::shared_ptr<CDbiConnection> pConnection = CDbiConnection::Get(strDatabase);
    // SQLite takes a file of no bytes for a new database; for the rules it is a file that was never built.
    std::error_code ec;
    // A size of 0 counts only without an error code, since a failed query proves nothing about the
    // file.
    if (CFolderCall::FileSizeHeld(pConnection->GetPath(), ec) == 0 && !ec)
        throw CEavException(CEavException::FormatText(L"Database \"%s\": the file \"%s\" is empty", pConnection->GetName(),
                                                      ShownPath(pConnection->GetPath())));
    try {
        // SQLite reads a file lazily, so opening it proves little; counting the schema table
        // forces a real read.
        pConnection->Execute(L"SELECT count(*) FROM sqlite_master");
    } catch (CEavCompleteException&) {
        throw; // a held file or a read the system refused says nothing about what the file holds
    } catch (CEavException& e) {
        throw CEavException(CEavException::FormatText(L"Database \"%s\": the file \"%s\" cannot be read as a rules database: %s",
                                                      pConnection->GetName(), ShownPath(pConnection->GetPath()),
                                                      e.GetText()));
    }
}
