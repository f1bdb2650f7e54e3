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
    // Only the lift-and-slide field's vents ask a rule that compares words: the turn-tilt, fixed and house-door
    // fields of the demo, nameless as well, ask none, and are not noted.
    const std::string strCheckNote =
        "tarmex: note: DemoProject.json: /fields/5/openingTypeNr: opening type 310 has no words in the host data (its "
        "openingTypes give it no name), and the host data's lookup ventRailNo compares \"Hebe-Schiebe\" for its sliding "
        "vents, so they pass this field by; naming opening type 310 in the host data's openingTypes lets them apply, or a "
        "row of the lookup without openingType answers any words, and the job's summary names each one it meets\n";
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
                                      "data's openingTypes, or giving the lookup a row without openingType, lets it apply"),
                      std::string::npos)
                << job.strErr;
            EXPECT_EQ(CountOf(check.strErr, strCheckNote), 1u) << check.strErr;
            EXPECT_EQ(CountOf(check.strErr, "has no words in the host data"), 1u) << check.strErr;
        } else {
            EXPECT_EQ(job.strErr.find("names by no words"), std::string::npos) << job.strErr;
            EXPECT_EQ(check.strErr.find("has no words in the host data"), std::string::npos) << check.strErr;
        }
    }
}

// Words the host data does not know: a field naming opening type 310 by words no opening type of the host
// data carries, or a host data whose own lookup compares such words, where the host data names 310
// otherwise. The job's summary tells it where the lookup cannot meet the field (the field, the words the
// host data gives 310, the lookup and its words, the ways out), and `check` notes the lookup's words.
TEST(OpeningTypeWordsCommandTest, WordsTheHostDataDoesNotKnowAreToldWhereTheLookupCannotMeetThem)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json&)> fnField; // field 201, of opening type 310
        const char* pszJobNote;                       // null: none
    };
    const SCase aCases[] = {
        {"the field's words unknown", [](nlohmann::json& field) { field["openingType"] = "HS"; },
         "tarmex:   note: the field 201 names its opening type 310 \"HS\", words no opening type of the host data carries "
         "(the host data names opening type 310 \"HS-T\u00fcr\"), and the host data's lookup ventRailNo compares the words "
         "\"Hebe-Schiebe\", which no opening type of the host data carries, so the rail its vent runs on is not found; "
         "naming the field's opening type by the words the lookup compares (and the host data's opening type 310 so), or "
         "giving the lookup a row for the field's words or without openingType, lets it apply"},
        // The field's words are those the host data names 310: the lookup lacks the row for them.
        {"the field by number, named as the host data names 310", [](nlohmann::json& field) { field.erase("openingType"); },
         "tarmex:   note: the host data's lookup ventRailNo has no row for system 105, openingType \"HS-T\u00fcr\" and "
         "leafNo 1 (a vent of the field 201), so the drainage of the sliding frame takes the stretch under that vent for "
         "fixed glazing (DrainageType kind 17), which the rules give no row either, and leaves it without drainage"},
        // The lookup meets the field's own words: nothing is lost, the job says nothing; `check` still warns
        // of the field's words and notes the lookup's.
        {"the field's words those the lookup compares", [](nlohmann::json&) {}, nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        for (nlohmann::json& type : run.HostData()["openingTypes"]) {
            if (type["id"] == 310)
                type["name"] = "HS-T\u00fcr";
        }
        for (nlohmann::json& field : run.Project()["fields"]) {
            if (field["id"] == 201)
                c.fnField(field);
        }
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        if (c.pszJobNote)
            EXPECT_EQ(CountOf(job.strErr, c.pszJobNote), 1u) << job.strErr;
        else
            EXPECT_EQ(job.strErr.find("ventRailNo"), std::string::npos) << job.strErr;
        const SHostRun check = run.Check();
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_EQ(CountOf(check.strErr, "tarmex: note: DemoProject.json: /hostData (lookup ventRailNo, openingType "
                                        "\"Hebe-Schiebe\"): the host data's lookup ventRailNo compares the words "
                                        "\"Hebe-Schiebe\", which no opening type of the host data carries"),
                  1u)
            << check.strErr;
    }
    // The demo's own host data carries the lookup's words: no note.
    CExampleProjectRun demo("demo", "DemoProject.json", "HostData.json");
    const SHostRun check = demo.Check(" --strict");
    EXPECT_EQ(check.strErr.find("/hostData"), std::string::npos) << check.strErr;
}
