/*
 * Feeds changed demo data to the host program and cuts its output into lines to compare. A test
 * alters the JSON from ReadDemo, passes it to RunDemoJob and filters the text of the returned run;
 * nothing here checks the exit code.
 */
#include "JobSummaryLines.h"

#include <fstream>
#include <sstream>

nlohmann::json ReadDemo(const std::string& strName)
{
    // A file that can't be opened shows up as a parse exception, since the stream then yields no
    // JSON.
    std::ifstream in(std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / strName);
    return nlohmann::json::parse(in);
}

std::vector<std::string> SummaryWorkingLines(const std::string& strErr)
{
    const std::string strPrefix = "tarmex:   ";
    std::vector<std::string> vctLines;
    std::istringstream in(strErr);
    bool bIn = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find("Workings that made no machining macro:") != std::string::npos) {
            bIn = true;
            continue;
        }
        // rfind from position 0 matches only at the line's start. The first line without the
        // three-space indent ends the block, so indented lines of later sections stay out.
        if (bIn && strLine.rfind(strPrefix, 0) == 0)
            vctLines.push_back(strLine.substr(strPrefix.size()));
        else
            bIn = false;
    }
    return vctLines;
}

SHostRun RunDemoJob(const CTemporaryFolder& folder, const nlohmann::json& project, const nlohmann::json& hostData)
{
    folder.Write("HostData.json", hostData);
    const std::filesystem::path pathProject = folder.Write("DemoProject.json", project);
    // The settings file is written while the arguments are built, so it exists before the host
    // starts.
    return RunHost(folder, "job " + Quoted(pathProject) + " --answer no --settings " +
                               Quoted(folder.Write("settings.json", std::string("{}"))) + " --out " +
                               Quoted(folder.Path() / "out"));
}

std::vector<std::string> LinesHolding(const std::string& strText, const std::string& strPart)
{
    std::vector<std::string> vctLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);) {
        // An empty strPart matches every line.
        if (strLine.find(strPart) != std::string::npos)
            vctLines.push_back(strLine);
    }
    return vctLines;
}

std::string JoinedLines(const std::vector<std::string>& vctLines)
{
    std::string str;
    for (const std::string& strLine : vctLines)
        str += strLine + "\n";
    return str;
}
