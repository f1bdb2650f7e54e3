// An opening type the host data names by no words (a name is optional in its openingTypes): a field of it
// has no words for the rules that compare them. The job's summary and `check` say so, naming the field, its
// opening type and the words the rule compares, so that no machining is lost in silence; a project whose
// fields all have words sees no such line.

#include "ExampleProjectRun.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every field typed by number alone, as a user typing by number does.
void TypeFieldsByNumber(nlohmann::json& project)
{
    for (nlohmann::json& field : project["fields"])
        field.erase("openingType");
}

void EraseOpeningTypeNames(nlohmann::json& hostData)
{
    for (nlohmann::json& type : hostData["openingTypes"])
        type.erase("name");
}

} // namespace

TEST(OpeningTypeWordsCommandTest, AFieldWithoutWordsIsToldWhereARuleComparesThem)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json&)> fnProject;
        std::function<void(nlohmann::json&)> fnHostData;
        bool bTold;
    };
    const SCase aCases[] = {
        {"opening types without names, fields by number", TypeFieldsByNumber, EraseOpeningTypeNames, true},
        {"named opening types, fields by number", TypeFieldsByNumber, [](nlohmann::json&) {}, false},
        {"the demo as bundled", [](nlohmann::json&) {}, [](nlohmann::json&) {}, false},
    };
    const std::string strJobNote = "tarmex:   note: the field 201 is of opening type 310, which the host data names by no words, "
                                   "and the host data's lookup ventRailNo compares the words \"Hebe-Schiebe\"";
    const std::string strCheckNote =
        "tarmex: note: DemoProject.json: /fields/5/openingTypeNr: opening type 310 has no words in the host data (its "
        "openingTypes give it no name), so the rules that compare an opening type's words pass this field by (the host "
        "data's lookup ventRailNo compares \"Hebe-Schiebe\"; the sliding and fold-sliding fittings compare words of their "
        "own); naming opening type 310 in the host data lets them apply, and the job's summary names each one it meets\n";
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        c.fnProject(run.Project());
        c.fnHostData(run.HostData());
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr; // a note, never a refusal
        if (c.bTold) {
            // Once per kind, however many bars of the field ask the lookup.
            EXPECT_EQ(CountOf(job.strErr, strJobNote), 1u) << job.strErr;
            EXPECT_NE(job.strErr.find("so the rail its vent runs on is not found; naming opening type 310 in the host "
                                      "data's openingTypes lets the row apply where those are its words"),
                      std::string::npos)
                << job.strErr;
            EXPECT_EQ(CountOf(check.strErr, strCheckNote), 1u) << check.strErr;
        } else {
            EXPECT_EQ(job.strErr.find("names by no words"), std::string::npos) << job.strErr;
            EXPECT_EQ(check.strErr.find("has no words in the host data"), std::string::npos) << check.strErr;
        }
    }
}
