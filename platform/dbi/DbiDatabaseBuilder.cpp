/*
 * Builds each logical database from nothing in a temporary file: version mark, declared tables,
 * schema script, then demo rows if asked, and last the rename to the final name.
 * DbiBuildRulesDatabases makes the target folder and calls BuildOne for one name after another.
 * The first failure ends that loop, so databases finished before it are already replaced while the
 * later ones keep their old files.
 */
#include "dbi/DbiDatabaseBuilder.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDeclaredTables.h"
#include "eav/CatchChain.h"

#include <cstring>
#include <sstream>

static const wchar_t* const s_pszSource = L".\\DbiDatabaseBuilder.cpp";

namespace {

CString PathText(const std::filesystem::path& path)
{
    return CStringFromPath(path);
}

std::string ReadScript(const std::filesystem::path& path)
{
    // A rules script is some megabytes at most.
    std::string strScript;
    if (CFolderCall::ReadFileHeld(path, std::size_t{1} << 30, strScript) != 0)
        throw CEavException(CEavException::FormatText(L"Cannot read the SQL file \"%s\"", PathText(path)));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (strScript.rfind("\xEF\xBB\xBF", 0) == 0) // an editor's byte-order mark is no SQL
        strScript.erase(0, 3);
    return strScript;
}

// A script with its ".read FILE" lines replaced by that file's text. Tables that several logical
// databases share (the user's copy of the work-type rules) are written once that way. Only a plain
// file name beside the script is accepted, and an included file includes nothing further.
std::string ReadScriptWithIncludes(const std::filesystem::path& path)
{
    std::istringstream lines(ReadScript(path));
    std::string strScript;
    for (std::string strLine; std::getline(lines, strLine);) {
        // The directive counts only at the first column and in this exact spelling; an indented
        // one is passed on as SQL text.
        if (strLine.rfind(".read ", 0) != 0) {
            strScript += strLine;
            strScript += '\n';
            continue;
        }
        // Skips the six characters of ".read ". The loop then strips what a CRLF file or stray
        // blanks leave at the end: "a.sql \r" becomes "a.sql".
        std::string strFile = strLine.substr(6);
        while (!strFile.empty() && (strFile.back() == '\r' || strFile.back() == ' '))
            strFile.pop_back();
        const std::filesystem::path pathFile(strFile);
        // A path that differs from its own last part holds a folder: "sub/a.sql" against "a.sql".
        // The names "." and ".." equal their last part, so they need tests of their own.
        if (strFile.empty() || pathFile != pathFile.filename() || strFile == "." || strFile == "..")
            throw CEavException(CEavException::FormatText(
                L"The SQL file \"%s\" reads \"%s\": only a file beside it can be read", PathText(path),
                CString::FromUtf8(strFile)));
        const std::string strIncluded = ReadScript(path.parent_path() / pathFile);
        // The first search finds a directive after a line break, the second one on the opening
        // line, which has no break before it.
        if (strIncluded.find("\n.read ") != std::string::npos || strIncluded.rfind(".read ", 0) == 0)
            throw CEavException(CEavException::FormatText(
                L"The SQL file \"%s\" is read by \"%s\" and may not read further files",
                PathText(path.parent_path() / pathFile), PathText(path)));
        strScript += strIncluded;
        // Keeps the script's next line apart from an included file that ends without a line break.
        strScript += '\n';
    }
    return strScript;
}

void BuildOne(const CString& strName, const std::filesystem::path& pathDataDir, const std::filesystem::path& pathTargetDir,
              bool bWithDemoRows)
{
    // The script names take strName as it is spelled in the list of logical names, so on a
    // case-sensitive file system the files must match that spelling.
    const std::filesystem::path pathSchema = pathDataDir / "schema" / (strName.ToUtf8() + ".sql");
    const std::filesystem::path pathDemo = pathDataDir / "demo" / (strName.ToUtf8() + ".sql");
    const std::filesystem::path pathTarget = pathTargetDir / DbiGetDatabaseFileName(strName).ToUtf8();
    std::filesystem::path pathTemp = pathTarget;
    pathTemp += ".tmp";

    // A leftover from an interrupted build would already hold tables, and creating them again
    // would fail.
    CFolderCall::UnlinkHeld(pathTemp);
    try {
        {
            // The inner block ends pConnection's life before the file is renamed, or deleted by
            // the handler below.
            auto pConnection = CDbiConnection::OpenFile(strName, pathTemp, true);
            // The version mark also makes a database without tables a real SQLite file, not an empty one.
            pConnection->ExecuteScript("PRAGMA user_version = 1;", L"version mark");
            // The declared tables first: the schema file indexes them.
            std::string strTables;
            for (const CString& strCreate : DbiGetDeclaredTables(strName))
                strTables += strCreate.ToUtf8() + "\n";
            // This transaction stays open across two calls: the COMMIT comes at the end of the
            // schema script. A schema script with a BEGIN or COMMIT of its own would break the
            // pairing.
            pConnection->ExecuteScript("BEGIN;\n" + strTables, L"declared tables of " + strName);
            // The line break ends a trailing "--" comment and the semicolon ends a last statement
            // written without one, so COMMIT is still seen as a statement.
            pConnection->ExecuteScript(ReadScriptWithIncludes(pathSchema) + "\n;COMMIT;", PathText(pathSchema));
            // Demo rows get their own transaction, after the tables are committed. Their script is
            // read without expanding ".read" lines.
            if (std::error_code ec; bWithDemoRows && CFolderCall::ExistsNamed(pathDemo, ec))
                pConnection->ExecuteScript("BEGIN;\n" + ReadScript(pathDemo) + "\n;COMMIT;", PathText(pathDemo));
        }
        if (CFolderCall::RenameHeld(pathTemp, pathTarget, 0) != 0)
            throw CEavException(CEavException::FormatText(L"The rules database %s cannot take its name: %S", PathText(pathTarget),
                                                          std::strerror(errno)));
    } catch (...) {
        CFolderCall::UnlinkHeld(pathTemp);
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
                      if (std::error_code ec; !CFolderCall::MakeFoldersHeld(pathTargetDir, ec))
                          throw CEavException(CEavException::FormatText(L"The folder %s cannot be made: %S", PathText(pathTargetDir),
                                                                        ec.message().c_str()));
                      for (const CString& strName : DbiGetLogicalDatabaseNames())
                          BuildOne(strName, pathDataDir, pathTargetDir, bWithDemoRows);
                  });
}
