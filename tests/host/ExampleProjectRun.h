#pragma once

// A project of data/examples (or the demo) and its host data, changed by a test and run through the
// command-line host in a folder of its own: settings of its own, the bundled rules copied into the
// folder's user data, the job into "out".

#include "HostTestFiles.h"

#include <string>
#include <vector>

class CExampleProjectRun
{
public:
    // strFolder under data/ ("examples", "demo"), the project's and the host data's file names.
    CExampleProjectRun(const std::string& strFolder, const std::string& strProject, const std::string& strHostData);

    nlohmann::json& Project() { return m_project; }
    nlohmann::json& HostData() { return m_hostData; }
    // The run's settings file (empty: the program's defaults).
    nlohmann::json& Settings() { return m_settings; }
    const CTemporaryFolder& Folder() const { return m_folder; }

    // Makes the run's own rules folder from the bundled rules (once) and runs the SQL on its database
    // strDatabase ("PBZ", "GeneralWorking", ...), as a user changes the rules after the first run. Call it
    // before Job or Check.
    void ChangeRules(const char* pszSql, const std::string& strDatabase = "PBZ") const;

    // `tarmex job` into "out" (questions answered no, or as pszAnswer says) and `tarmex check` with strMore
    // appended.
    SHostRun Job(const char* pszAnswer = "no");
    SHostRun Check(const std::string& strMore = std::string());

    // The lines of the job file Job00001.pbz in "out" (without their CR LF), empty when there is none.
    std::vector<std::string> JobLines() const;
    // The macro lines (BS...) of the bar whose head line holds strProfileName, in the job file's order.
    std::vector<std::string> MacroLinesOf(const std::string& strProfileName) const;

private:
    std::string Arguments(const char* pszCommand) const;

    std::string m_strProject;
    std::string m_strHostData;
    nlohmann::json m_project;
    nlohmann::json m_hostData;
    nlohmann::json m_settings = nlohmann::json::object();
    CTemporaryFolder m_folder;
};
