// Every line `tarmex filter` prints, and the question of a job whether a filter runs, whatever a stored filter
// (another workshop's backup brings them), an argument, the settings or a file name holds: its control
// characters escaped, one line a message as with a plain text, and every quoted text cut to a readable length.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path LinesDemoJob() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz"; }

// Runs strSQL on the rules file at path, each "?" bound to the next text of vctTexts (taken by its length, a
// NUL included).
void SetFilterRows(const fs::path& path, const std::string& strSQL, const std::vector<std::string>& vctTexts)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &pDb), SQLITE_OK);
    sqlite3_stmt* pStmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(pDb, strSQL.c_str(), -1, &pStmt, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
    for (size_t i = 0; i < vctTexts.size(); ++i)
        sqlite3_bind_text(pStmt, static_cast<int>(i + 1), vctTexts[i].data(), static_cast<int>(vctTexts[i].size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(pStmt), SQLITE_DONE) << sqlite3_errmsg(pDb);
    EXPECT_GT(sqlite3_changes(pDb), 0) << strSQL;
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
}

// A copy of the bundled rules in the folder.
fs::path CopiedRules(const CTemporaryFolder& folder)
{
    const fs::path pathRules = folder.Path() / "rules";
    fs::copy(fs::path(TARMEX_BINARY_DIR) / "rules", pathRules);
    return pathRules;
}

// The settings file of a run: none chosen, or the filter strFilterName chosen by "Filtername".
fs::path SettingsChoosing(const CTemporaryFolder& folder, const std::string* pFilterName)
{
    nlohmann::json settings = nlohmann::json::object();
    if (pFilterName)
        settings["Company"]["PbzAddin"]["Filtername"] = *pFilterName;
    return folder.Write("settings.json", settings.dump());
}

// A filter run in the folder on the rules and the settings given, with no one to answer questions.
SHostProgramRun RunFilterWith(const CTemporaryFolder& folder, const fs::path& pathRules, const fs::path& pathSettings,
                              std::vector<std::string> vctRest)
{
    std::vector<std::string> vctArguments = {"filter", "--rules", pathRules.string(), "--settings", pathSettings.string()};
    vctArguments.insert(vctArguments.end(), vctRest.begin(), vctRest.end());
    return RunHostProgram(vctArguments, folder.Path());
}

std::string LinesDemoJobBytes() { return ReadBytes(LinesDemoJob()); }

using TArguments = std::vector<std::string>;

// A filter run on the job file named "Auftrag <strText>.pbz" that holds strJob, by the arguments fnArguments
// gives for its path.
SHostProgramRun RunOnJobNamed(const CTemporaryFolder& folder, const std::string& strText, const std::string& strJob,
                              const std::function<TArguments(const std::string&)>& fnArguments)
{
    const fs::path pathSource = folder.Write("Auftrag " + strText + ".pbz", strJob);
    return RunFilterWith(folder, CopiedRules(folder), SettingsChoosing(folder, nullptr), fnArguments(pathSource.string()));
}

// A job of the demo project whose settings have it ask whether the filter strFilterName runs; answered no.
SHostProgramRun RunJobAskingForFilter(const CTemporaryFolder& folder, const fs::path& pathRules, const std::string& strFilterName)
{
    nlohmann::json settings;
    settings["Company"]["PbzAddin"]["Filterstatus"] = 1;
    settings["Company"]["PbzAddin"]["Filtername"] = strFilterName;
    const fs::path pathSettings = folder.Write("settings.json", settings.dump());
    return RunHostProgram({"job", (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json").string(), "--out",
                           (folder.Path() / "out").string(), "--answer", "no", "--rules", pathRules.string(), "--settings",
                           pathSettings.string()},
                          folder.Path());
}

// The first control character (C0 but the line feed, DEL, C1 in UTF-8) of a stream, as "0xNN at byte N";
// empty when there is none.
std::string FirstControlByte(const std::string& strText)
{
    for (size_t i = 0; i < strText.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(strText[i]);
        const bool bC1 = c == 0xC2 && i + 1 < strText.size() && static_cast<unsigned char>(strText[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(strText[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\n') || c == 0x7F || bC1) {
            char acByte[8];
            std::snprintf(acByte, sizeof acByte, "0x%02X", c);
            return acByte + std::string(" at byte ") + std::to_string(i);
        }
    }
    return std::string();
}

// A text from outside as hostile sources hold it. bInName: it may stand in a file name and an argument (a
// name holds no NUL and at most 255 bytes; an argument holds no NUL).
struct SFilterHostileText
{
    const char* pszWhat;
    std::string strText;
    bool bInName;
    bool bInArgument;
};

const std::vector<SFilterHostileText>& FilterHostileTexts()
{
    static const std::vector<SFilterHostileText> s_vct = {
        {"an ESC sequence", "Q7\x1b[2J\x1b]0;Titel\x07", true, true},
        {"a line feed", "Q7\nzweite Zeile", true, true},
        {"a carriage return", "Q7\rdarueber", true, true},
        {"a 0x1A", "Q7\x1a" "danach", true, true},
        {"a NUL", std::string("Q7\0danach", 9), false, false},
        {"100,000 characters", "Q7" + std::string(100000, 'x'), false, true},
    };
    return s_vct;
}

// One source of outside text for the filter and the run that shows it: fnRun makes what the case needs in
// the folder and runs the filter with strText in that source.
struct SFilterTextSource
{
    const char* pszWhat;
    bool bNeedsName;     // the text stands in a file name
    bool bNeedsArgument; // the text is an argument
    std::function<SHostProgramRun(const CTemporaryFolder&, const std::string&)> fnRun;
};

std::vector<SFilterTextSource> FilterTextSources()
{
    const auto target = [](const CTemporaryFolder& folder) { return (folder.Path() / "Gefiltert.pbz").string(); };
    return {
        {"a stored pattern that does not parse", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             const fs::path pathRules = CopiedRules(folder);
             SetFilterRows(pathRules / "pbzuser1.sqlite", "UPDATE PbzFilterData SET Pattern = ? WHERE FilterName = '1' AND LineNr = 1",
                         {strText});
             return RunFilterWith(folder, pathRules, SettingsChoosing(folder, nullptr),
                                  {"--filter", "1", LinesDemoJob().string(), target(folder)});
         }},
        {"a stored filter name, listed for a run that chose none", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             const fs::path pathRules = CopiedRules(folder);
             SetFilterRows(pathRules / "pbzuser1.sqlite",
                         "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', ?, 0, '/')", {strText});
             return RunFilterWith(folder, pathRules, SettingsChoosing(folder, nullptr), {LinesDemoJob().string(), target(folder)});
         }},
        {"a stored filter name chosen in the settings, whose line does not parse", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             const fs::path pathRules = CopiedRules(folder);
             SetFilterRows(pathRules / "pbzuser1.sqlite",
                         "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', ?, 0, 'kein Filter')",
                         {strText});
             return RunFilterWith(folder, pathRules, SettingsChoosing(folder, &strText), {LinesDemoJob().string(), target(folder)});
         }},
        {"a filter name chosen in the settings that is not stored", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunFilterWith(folder, CopiedRules(folder), SettingsChoosing(folder, &strText),
                                  {LinesDemoJob().string(), target(folder)});
         }},
        {"the --filter argument, not stored", false, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunFilterWith(folder, CopiedRules(folder), SettingsChoosing(folder, nullptr),
                                  {"--filter", strText, LinesDemoJob().string(), target(folder)});
         }},
        {"a stored filter's description, asked about by a job", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             const fs::path pathRules = CopiedRules(folder);
             SetFilterRows(pathRules / "pbzuser1.sqlite", "UPDATE PbzFilterData SET Description = ? WHERE FilterName = '1'", {strText});
             return RunJobAskingForFilter(folder, pathRules, "1");
         }},
        {"a filter name chosen in the settings, asked about by a job", false, false,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunJobAskingForFilter(folder, CopiedRules(folder), strText);
         }},
        {"the names of the job file and the target, filtered", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, LinesDemoJobBytes(), [&](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", strSource, (folder.Path() / ("Ziel " + strText + ".pbz")).string()};
             });
         }},
        {"the name of the job file, replaced after the question", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, LinesDemoJobBytes(), [](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", "--answer", "yes", strSource};
             });
         }},
        {"the name of the job file, its replacement declined", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, LinesDemoJobBytes(), [](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", "--answer", "no", strSource};
             });
         }},
        {"the name of the job file, also named as the target", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, LinesDemoJobBytes(), [](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", strSource, strSource};
             });
         }},
        {"the name of a job file that is none, not filtered", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, "Tarmex\r\nkein Teilekopf\r\n", [&](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", strSource, target(folder)};
             });
         }},
        {"the name of a job file with a 0x1A within a line", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             std::string strJob = LinesDemoJobBytes();
             strJob.insert(strJob.find("\r\n* ") + 5, 1, '\x1a');
             return RunOnJobNamed(folder, strText, strJob, [&](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", strSource, target(folder)};
             });
         }},
        {"the name of a job file with an overlong line", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             std::string strJob = LinesDemoJobBytes();
             strJob.insert(strJob.find("\r\n* ") + 2, std::string(70000, '*') + "\r\n");
             return RunOnJobNamed(folder, strText, strJob, [&](const std::string& strSource) -> TArguments {
                 return {"--filter", "1", strSource, target(folder)};
             });
         }},
        {"the name of a job file beyond a gigabyte", true, true,
         [=](const CTemporaryFolder& folder, const std::string& strText) {
             return RunOnJobNamed(folder, strText, LinesDemoJobBytes(), [&](const std::string& strSource) -> TArguments {
                 fs::resize_file(strSource, (std::uintmax_t{1} << 30) + 1); // sparse: no disk taken
                 return {"--filter", "1", strSource, target(folder)};
             });
         }},
    };
}

} // namespace

// Each hostile text through each source gives what the plain text "Q7 Muster" gives there: the same exit, the
// same number of lines on stdout and on stderr, no control character, the text quoted once, and at most a
// few hundred bytes more.
TEST(FilterLinesCommandTest, HostileTextsInEverySourceLeaveOneEscapedBoundedLinePerMessage)
{
    for (const SFilterTextSource& source : FilterTextSources()) {
        SCOPED_TRACE(source.pszWhat);
        CTemporaryFolder plainFolder;
        const SHostProgramRun plain = source.fnRun(plainFolder, "Q7 Muster");
        ASSERT_EQ(FirstControlByte(plain.strOut + plain.strErr), "") << plain.strOut << plain.strErr;
        ASSERT_GE(Occurrences(plain.strOut + plain.strErr, "Q7"), 1u) << plain.strOut << plain.strErr;
        for (const SFilterHostileText& hostile : FilterHostileTexts()) {
            if ((source.bNeedsName && !hostile.bInName) || (source.bNeedsArgument && !hostile.bInArgument))
                continue;
            SCOPED_TRACE(hostile.pszWhat);
            CTemporaryFolder folder;
            const SHostProgramRun run = source.fnRun(folder, hostile.strText);
            const std::string strShown = run.strOut.substr(0, 3000) + "\n---\n" + run.strErr.substr(0, 3000);
            EXPECT_EQ(run.iExit, plain.iExit) << strShown;
            EXPECT_EQ(FirstControlByte(run.strOut), "") << strShown;
            EXPECT_EQ(FirstControlByte(run.strErr), "") << strShown;
            EXPECT_EQ(std::count(run.strOut.begin(), run.strOut.end(), '\n'), std::count(plain.strOut.begin(), plain.strOut.end(), '\n'))
                << strShown << "\nplain:\n" << plain.strOut;
            EXPECT_EQ(std::count(run.strErr.begin(), run.strErr.end(), '\n'), std::count(plain.strErr.begin(), plain.strErr.end(), '\n'))
                << strShown << "\nplain:\n" << plain.strErr;
            EXPECT_EQ(Occurrences(run.strOut + run.strErr, "Q7"), Occurrences(plain.strOut + plain.strErr, "Q7")) << strShown;
            EXPECT_LT(run.strOut.size() + run.strErr.size(), plain.strOut.size() + plain.strErr.size() + 1000) << strShown;
        }
    }
}

// The hint of a run that chose no filter names the first hundred stored filters and counts the rest, so that
// rules of thousands of filters give a line one can read.
TEST(FilterLinesCommandTest, TheHintNamesAHundredStoredFiltersAndCountsTheRest)
{
    CTemporaryFolder folder;
    const fs::path pathRules = CopiedRules(folder);
    SetFilterRows(pathRules / "pbzuser1.sqlite",
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) SELECT '', printf('F%03d', i), 0, '/' FROM n",
                {});
    const SHostProgramRun run = RunFilterWith(folder, pathRules, SettingsChoosing(folder, nullptr),
                                              {LinesDemoJob().string(), (folder.Path() / "Gefiltert.pbz").string()});
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    std::string strNames = "\"1\", \"2\"";
    for (int i = 1; i <= 98; ++i) {
        char acName[8];
        std::snprintf(acName, sizeof acName, "F%03d", i);
        strNames += std::string(", \"") + acName + "\"";
    }
    EXPECT_NE(run.strErr.find("tarmex: give the filter with --filter NAME; stored filters: " + strNames + " (and 52 more)\n"),
              std::string::npos)
        << run.strErr;
}
