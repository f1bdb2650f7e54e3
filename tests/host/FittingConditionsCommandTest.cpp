// A fitting working or fitting helper that makes no machining macro names, at the end of the job, the
// condition that stopped it: for a door-fitting work type whose rows of the article are all refused, the
// criterion that refused them with its text number, its words and both values, or the missing criteria
// rows of the work type; for a helper, the value of the bar or fitting it would not take. Each case is the
// bundled demo with one change, run by the host program on a copy of the bundled rules.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

nlohmann::json& ById(nlohmann::json& array, long lID)
{
    for (nlohmann::json& item : array) {
        if (item["id"] == lID)
            return item;
    }
    throw std::runtime_error("no item " + std::to_string(lID));
}

// One case: what it changes in the demo project (and in the copy of the rules database "PBZ"), which
// working's line must name which condition.
struct SFittingCase
{
    const char* pszCase;
    std::function<void(nlohmann::json& project)> fnChange;
    const char* pszRulesSql; // run on the copy of PBZ.sqlite; null: the rules as bundled
    const char* pszWorking;  // "<sort> working <type> " as the summary line names the working
    const char* pszCondition;
};

// The demo with the case's change, run as a job; the lines of workings that made nothing.
std::vector<std::string> RunCase(const SFittingCase& fittingCase)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    if (fittingCase.pszRulesSql)
        run.ChangeRules(fittingCase.pszRulesSql);
    fittingCase.fnChange(run.Project());
    const SHostRun job = run.Job();
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    return SummaryWorkingLines(job.strErr);
}

const SFittingCase s_aCases[] = {
    {"a hinge of another installation type than its rule rows",
     [](nlohmann::json& project) { ById(project["fittingParts"], 2)["installType"] = 30373; }, nullptr,
     "door fitting working 1 ",
     "door-fitting work type 1 takes none of the rule rows of HB-100: criterion 30357 \"Einbauart\" is met by none of "
     "them, the working's value is 30373, the first row's 31130"},
    {"a lock whose work type has no criteria rows",
     [](nlohmann::json&) {}, "DELETE FROM WorkTypeFilter WHERE WorkTypeID = 6;", "door fitting working 6 ",
     "door-fitting work type 6 has no criteria rows in the table WorkTypeFilter (rules database PBZ), so none of the "
     "rule rows of ED-2000 is taken"},
    {"a top lock of code 32107 without its install type",
     [](nlohmann::json& project) {
         project["fittingParts"].push_back(
             {{"id", 7}, {"article", "TL-1"}, {"description", 30437}, {"fittingType", 4}, {"code", 32107}, {"installType", 30373}});
         ById(project["fields"], 3)["fittingParts"].push_back(7);
         ById(project["workPieces"], 14)["workings"].push_back({{"sort", 4}, {"type", 22}, {"side", 6}, {"fittingPart", 7}});
     },
     nullptr, "door fitting working 22 ",
     "a top lock of fitting-part code 32107 needs the install type 30353 or 32108; TL-1 has 30373"},
    {"a window corner drive on an opening type that takes none",
     [](nlohmann::json& project) { ById(project["fields"], 1)["openingTypeNr"] = 100; }, nullptr,
     "window fitting working 85 ",
     "the window opening type 100 takes no corner drive (only the opening types 200, 201, 300, 301, 310, 311, 400, 401, "
     "410 and 411 do)"},
    {"a pivot-window fitting on a bar that is no pivot window's centre frame",
     [](nlohmann::json& project) {
         ById(project["workPieces"], 6)["workings"].push_back({{"sort", 3}, {"type", 304}, {"side", 4}, {"fittingPart", 1}});
     },
     nullptr, "window fitting working 304 ",
     "a pivot-window fitting needs a bar of use case 231 (the pivot window's centre frame); the bar's use case is 27"},
};

} // namespace

TEST(FittingConditionsCommandTest, AFittingWorkingOrHelperThatMadeNothingNamesItsCondition)
{
    for (const SFittingCase& fittingCase : s_aCases) {
        SCOPED_TRACE(fittingCase.pszCase);
        const std::vector<std::string> vctLines = RunCase(fittingCase);
        std::string strAll;
        for (const std::string& strLine : vctLines)
            strAll += strLine + "\n";
        bool bFound = false;
        for (const std::string& strLine : vctLines) {
            if (strLine.find(fittingCase.pszWorking) != std::string::npos && strLine.find(fittingCase.pszCondition) != std::string::npos)
                bFound = true;
        }
        EXPECT_TRUE(bFound) << "no line of " << fittingCase.pszWorking << "naming: " << fittingCase.pszCondition << "\nin:\n" << strAll;
        EXPECT_EQ(strAll.find("do not pass the other criteria"), std::string::npos) << strAll;
    }
}

// A rule row of a fitting whose formula cannot be worked out loses its macro while the fitting's other
// rows make theirs: the job still ends well, and its summary counts the lost macro with its bar, rule row
// and fault.
TEST(FittingConditionsCommandTest, AMacroLostInALaterRuleRowOfAFittingIsCountedInTheSummary)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.ChangeRules("UPDATE WorkType6A SET Mass1 = 'Unbekannt * 10' WHERE Article = 'ED-2000' AND Macro = 101;");
    const SHostRun job = run.Job();
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("tarmex:   1 macro(s) left out: door fitting working 6 "), std::string::npos) << job.strErr;
    EXPECT_NE(job.strErr.find("of its key's rule row 2 (macro 101) cannot be worked out: Formula \"Unbekannt * 10\": unknown name "
                              "\"Unbekannt\""),
              std::string::npos)
        << job.strErr;
}
