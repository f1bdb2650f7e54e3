/*
 * Runs the host on an example project and reads back the job file it leaves. The constructor loads
 * the project and host data into memory, and each Job or Check writes them out again with the
 * settings, so a change made between two runs counts from the next one. JobLines and MacroLinesOf
 * read the folder Job names as output, so they need a Job first.
 */
#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

namespace {

nlohmann::json ReadExampleData(const std::string& strFolder, const std::string& strName)
{
    // The last two arguments make malformed JSON throw and let the example files carry comments.
    std::ifstream in(std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / strFolder / strName);
    return nlohmann::json::parse(in, nullptr, true, true);
}

} // namespace

CExampleProjectRun::CExampleProjectRun(const std::string& strFolder, const std::string& strProject, const std::string& strHostData)
    : m_strProject(strProject), m_strHostData(strHostData), m_project(ReadExampleData(strFolder, strProject)),
      m_hostData(ReadExampleData(strFolder, strHostData))
{
}

std::string CExampleProjectRun::Arguments(const char* pszCommand) const
{
    m_folder.Write(m_strHostData, m_hostData);
    return std::string(pszCommand) + " " + Quoted(m_folder.Write(m_strProject, m_project)) + " --settings " +
           Quoted(m_folder.Write("settings.json", m_settings));
}

void CExampleProjectRun::ChangeRules(const char* pszSql, const std::string& strDatabase) const
{
    // The bundled rules are copied only when the folder has none yet, so the bundled ones stay
    // unchanged and several calls add up on one copy.
    const std::filesystem::path pathRules = m_folder.Path() / "data-home" / "tarmex" / "rules";
    if (!std::filesystem::exists(pathRules)) {
        std::filesystem::create_directories(pathRules.parent_path());
        std::filesystem::copy(std::filesystem::path(TARMEX_BUNDLED_RULES_DIR), pathRules, std::filesystem::copy_options::recursive);
    }
    sqlite3* pDb = nullptr;
    EXPECT_EQ(sqlite3_open_v2((pathRules / (strDatabase + ".sqlite")).string().c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(pDb, pszSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
    sqlite3_close_v2(pDb);
}

SHostRun CExampleProjectRun::Job(const char* pszAnswer)
{
    return RunHost(m_folder, Arguments("job") + " --answer " + pszAnswer + " --out " + Quoted(m_folder.Path() / "out"));
}

SHostRun CExampleProjectRun::Check(const std::string& strMore)
{
    return RunHost(m_folder, Arguments("check") + strMore);
}

std::vector<std::string> CExampleProjectRun::JobLines() const
{
    // A file that can't be opened gives an empty list, not an error.
    std::ifstream in(m_folder.Path() / "out" / "Job00001.pbz", std::ios::binary);
    std::vector<std::string> vctLines;
    for (std::string strLine; std::getline(in, strLine);)
        vctLines.push_back(strLine.substr(0, strLine.find('\r')));
    return vctLines;
}

std::vector<std::string> CExampleProjectRun::MacroLinesOf(const std::string& strProfileName) const
{
    std::vector<std::string> vctMacros;
    bool bInBar = false;
    for (const std::string& strLine : JobLines()) {
        // A macro line starts with B, so only a line starting with S switches bars. The name
        // matches anywhere in that line: "Riegel" gathers the macros of every bar whose line
        // contains it, in file order.
        if (strLine.rfind("S", 0) == 0)
            bInBar = strLine.find(strProfileName) != std::string::npos;
        else if (bInBar && strLine.rfind("BS", 0) == 0)
            vctMacros.push_back(strLine);
    }
    return vctMacros;
}
