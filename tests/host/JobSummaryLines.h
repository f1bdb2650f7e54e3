#pragma once

// The job summary as a test of the host program reads it from the program's stderr.

#include <string>
#include <vector>

// The lines under "Workings that made no machining macro:" of the summary, without their "tarmex:   "
// lead: one a working type, its count, name and causes.
std::vector<std::string> SummaryWorkingLines(const std::string& strErr);
