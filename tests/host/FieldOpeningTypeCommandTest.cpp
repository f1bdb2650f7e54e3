// A field's opening type is held whole from the moment the project is loaded: a field given by its number
// alone is machined as the field that names it too, whatever rule compares the words, and `check` notes
// the name it took; a number the host data lacks keeps its own warning.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The bytes of the demo's job after fnChange changed its project.
std::string DemoJobBytes(const std::function<void(nlohmann::json&)>& fnChange)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    fnChange(run.Project());
    const SHostRun job = run.Job();
    EXPECT_EQ(job.iExit, 0) << job.strErr;
    return ReadBytes(run.Folder().Path() / "out" / "Job00001.pbz");
}

void EraseWords(nlohmann::json& project)
{
    for (nlohmann::json& field : project["fields"])
        field.erase("openingType");
}

} // namespace

// Every field of the demo has a number and words; the words drive the sliding door's drainage rail and
// the fitting conditions, so a demo typed by numbers alone must still make every one of those macros.
TEST(FieldOpeningTypeCommandTest, TheDemoTypedByNumbersAloneMakesTheDemosJob)
{
    const std::string strDemo = DemoJobBytes([](nlohmann::json&) {});
    ASSERT_FALSE(strDemo.empty());
    EXPECT_EQ(DemoJobBytes(EraseWords), strDemo);
    // Words given as empty text are words not given.
    EXPECT_EQ(DemoJobBytes([](nlohmann::json& project) {
                  for (nlohmann::json& field : project["fields"])
                      field["openingType"] = "";
              }),
              strDemo);
}

TEST(FieldOpeningTypeCommandTest, CheckNotesTheNameAFieldGivenByNumberTook)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json&)> fnChange;
        int iStrictExit;
        std::vector<std::string> vctLines; // each a line of stderr
        std::vector<std::string> vctNot;   // texts no line of stderr holds
    };
    const SCase aCases[] = {
        {"every field by number",
         EraseWords,
         0,
         {"tarmex: note: DemoProject.json: /fields/5/openingTypeNr: gives its opening type by number alone (310): the "
          "rules comparing words read it as \"Hebe-Schiebe\", the name the host data gives that number\n",
          "tarmex: note: DemoProject.json: /fields/1/openingTypeNr, /fields/3/openingTypeNr: gives its opening type by "
          "number alone (0): the rules comparing words read it as \"Festverglasung\", the name the host data gives that "
          "number\n"},
         {"warning"}},
        {"a number the host data lacks keeps empty words and its warning",
         [](nlohmann::json& p) {
             p["fields"][5].erase("openingType");
             p["fields"][5]["openingTypeNr"] = 999;
         },
         1,
         {"/fields/5/openingTypeNr: the host data has no opening type 999 (it counts one vent and is in no family)\n"},
         {"by number alone"}},
        {"words and number given: nothing to note", [](nlohmann::json&) {}, 0, {}, {"by number alone", "warning"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        c.fnChange(run.Project());
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, c.iStrictExit) << check.strErr;
        for (const std::string& strLine : c.vctLines)
            EXPECT_NE(check.strErr.find(strLine), std::string::npos) << strLine << "\n" << check.strErr;
        for (const std::string& strNot : c.vctNot)
            EXPECT_EQ(check.strErr.find(strNot), std::string::npos) << strNot << "\n" << check.strErr;
    }
}
