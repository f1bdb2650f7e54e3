#pragma once

// The lines of a job's summary as the host program writes them to stderr, for the tests that read
// what became of the workings.

#include <string>
#include <vector>

// The lines under "Workings that made no machining macro:" of the job's summary, without the
// "tarmex:   " in front.
std::vector<std::string> WorkingLines(const std::string& strErr);
