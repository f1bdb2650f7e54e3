#include "JobSummaryLines.h"

#include <sstream>

std::vector<std::string> WorkingLines(const std::string& strErr)
{
    std::vector<std::string> vctLines;
    std::istringstream in(strErr);
    bool bIn = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find("Workings that made no machining macro:") != std::string::npos) {
            bIn = true;
            continue;
        }
        if (bIn && strLine.rfind("tarmex:   ", 0) == 0)
            vctLines.push_back(strLine.substr(std::string("tarmex:   ").size()));
        else
            bIn = false;
    }
    return vctLines;
}
