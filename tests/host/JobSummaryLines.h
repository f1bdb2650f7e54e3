#pragma once

// Jobs of the host program on the bundled demo project, changed by a test, and the lines of the job
// summary they print: what the tests of the summary's causes share.

#include "HostTestFiles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// data/demo/<name> as bundled.
nlohmann::json ReadDemo(const std::string& strName);

// The lines under "Workings that made no machining macro:" of a job's stderr, without the "tarmex:   "
// that starts them.
std::vector<std::string> SummaryWorkingLines(const std::string& strErr);

// `tarmex job` on the project and its host data, written into the folder as DemoProject.json and
// HostData.json (the name the demo project gives), with empty settings and no questions answered yes.
SHostRun RunDemoJob(const CTemporaryFolder& folder, const nlohmann::json& project, const nlohmann::json& hostData);

// The lines of strText that hold strPart, without their line ends.
std::vector<std::string> LinesHolding(const std::string& strText, const std::string& strPart);

// The lines, each ended by a line feed: one text to search or to show in a failure.
std::string JoinedLines(const std::vector<std::string>& vctLines);
