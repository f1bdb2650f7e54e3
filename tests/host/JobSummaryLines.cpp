#include "JobSummaryLines.h"

#include <sstream>

std::vector<std::string> SummaryWorkingLines(const std::string& strErr)
{
    static const std::string s_strLead = "tarmex:   ";
    std::vector<std::string> vctLines;
    std::istringstream in(strErr);
    bool bIn = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find("Workings that made no machining macro:") != std::string::npos) {
            bIn = true;
            continue;
        }
        if (bIn && strLine.rfind(s_strLead, 0) == 0)
            vctLines.push_back(strLine.substr(s_strLead.size()));
        else
            bIn = false;
    }
    return vctLines;
}
