#include "dbi/DbiDatabaseBuilder.h"

#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "eav/CatchChain.h"

#include <fstream>
#include <sstream>

static const wchar_t* const s_pszSource = L".\\DbiDatabaseBuilder.cpp";

namespace {

CString PathText(const std::filesystem::path& path)
{
    return CString::FromUtf8(path.string());
}

std::string ReadScript(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CEavException(CEavException::FormatText(L"Cannot read the SQL file \"%s\"", PathText(path)));
    std::ostringstream stream;
    stream << file.rdbuf();
    std::string strScript = stream.str();
    if (strScript.rfind("\xEF\xBB\xBF", 0) == 0) // an editor's byte-order mark is no SQL
        strScript.erase(0, 3);
    return strScript;
}

void BuildOne(const CString& strName, const std::filesystem::path& pathDataDir, const std::filesystem::path& pathTargetDir,
              bool bWithDemoRows)
{
    const std::filesystem::path pathSchema = pathDataDir / "schema" / (strName.ToUtf8() + ".sql");
    const std::filesystem::path pathDemo = pathDataDir / "demo" / (strName.ToUtf8() + ".sql");
    const std::filesystem::path pathTarget = pathTargetDir / DbiGetDatabaseFileName(strName).ToUtf8();
    std::filesystem::path pathTemp = pathTarget;
    pathTemp += ".tmp";

    std::error_code ec;
    std::filesystem::remove(pathTemp, ec);
    try {
        {
            auto pConnection = CDbiConnection::OpenFile(strName, pathTemp, true);
            // The version mark also makes a database without tables a real SQLite file, not an empty one.
            pConnection->ExecuteScript("PRAGMA user_version = 1;", L"version mark");
            pConnection->ExecuteScript("BEGIN;\n" + ReadScript(pathSchema) + "\n;COMMIT;", PathText(pathSchema));
            if (bWithDemoRows && std::filesystem::exists(pathDemo))
                pConnection->ExecuteScript("BEGIN;\n" + ReadScript(pathDemo) + "\n;COMMIT;", PathText(pathDemo));
        }
        std::filesystem::rename(pathTemp, pathTarget);
    } catch (...) {
        std::filesystem::remove(pathTemp, ec);
        throw;
    }
}

} // namespace

void DbiBuildRulesDatabases(const std::filesystem::path& pathDataDir, const std::filesystem::path& pathTargetDir,
                            bool bWithDemoRows)
{
    EavCatchChain(s_pszSource, __LINE__,
                  [&] { return CEavException::FormatText(L"Building the rules databases in %s", PathText(pathTargetDir)); },
                  [&] {
                      std::filesystem::create_directories(pathTargetDir);
                      for (const CString& strName : DbiGetLogicalDatabaseNames())
                          BuildOne(strName, pathDataDir, pathTargetDir, bWithDemoRows);
                  });
}
