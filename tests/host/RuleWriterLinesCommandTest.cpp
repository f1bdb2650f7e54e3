// What a rule writer reads first in the job's summary says it all: the cause that stopped a working leads
// the keys a later retry missed, a faulty rule row is one cause with each of its values once, a misspelt
// formula name offers the name meant, a window-fittings row is named by its Workings ID, a door-fitting
// work type missing its rows and its criteria names both, and a DIN drainage says whose rows machine it.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The lower transom's fixing side drilling finds its row on system 41, whose Data2 refuses the joint's
// T-cleat type, and then misses its key on the alternative system 127: the refusal stopped it.
TEST(RuleWriterLinesCommandTest, TheCauseThatStoppedAWorkingComesBeforeTheKeyItsRetryMissed)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.ChangeRules("UPDATE FacadeWorking SET Data2 = '97,111' WHERE CurrentNr = 1304;", "GeneralWorking");
    for (nlohmann::json& joint : run.Project()["connections"]) {
        if (joint["id"] == 32)
            joint["tCleatType"] = 115;
    }
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::string strLines = JoinedLines(SummaryWorkingLines(job.strErr));
    EXPECT_NE(strLines.find("1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\" (on piece 18 \"Fassadenriegel "
                            "unten\"); its own conditions did not take the bar: its key found 1 rule row(s) and took none: row "
                            "1304 ("),
              std::string::npos)
        << strLines;
    const size_t nRefused = strLines.find("is refused by its column Data2, '97,111', which does not name the joint's TCleatType 115");
    const size_t nRetry = strLines.find("; no rule row for SystemID=127 AND WorkID=233");
    ASSERT_NE(nRefused, std::string::npos) << strLines;
    ASSERT_NE(nRetry, std::string::npos) << strLines;
    EXPECT_LT(nRefused, nRetry) << strLines;
}

// The notch's row 2101 gives a measure below 0 that differs per bar (each frame's welt): the working
// type's line names the row once, with each value it came out.
TEST(RuleWriterLinesCommandTest, AFaultyRowIsOneCauseWithEachOfItsValuesOnce)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.ChangeRules("UPDATE JointWorking SET M1 = '-(Welt+1)*10' WHERE CurrentNr = 2101;", "GeneralWorking");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::vector<std::string> vctLines = SummaryWorkingLines(job.strErr);
    std::string strNotch;
    for (const std::string& strLine : vctLines) {
        if (strLine.find("x joint working 201 ") != std::string::npos)
            strNotch = strLine;
    }
    EXPECT_EQ(CountOf(strNotch, "rule row 2101"), 1u) << strNotch;
    EXPECT_NE(strNotch.find("); measure 1 of rule row 2101 (macro 101) is out of range: -24 mm and -1 mm"), std::string::npos)
        << strNotch;
}

TEST(RuleWriterLinesCommandTest, ARuleWritersFirstLineSaysItAll)
{
    struct SCase
    {
        const char* pszName;
        const char* pszSql;
        const char* pszDatabase;
        std::function<void(nlohmann::json&)> fnProject;
        const char* pszLine; // a line of stderr holds it
        bool bOnce;          // and no other line does
    };
    const SCase aCases[] = {
        {"a misspelt formula name", "UPDATE JointWorking SET M1 = '(ConnChambr*0.5)*10' WHERE CurrentNr = 2101;",
         "GeneralWorking", [](nlohmann::json&) {},
         "measure 1 of rule row 2101 (macro 101) cannot be worked out: Formula \"(ConnChambr*0.5)*10\": unknown name "
         "\"ConnChambr\" (the nearest name given is \"ConnChamber\")",
         false},
        {"a window-fittings catalogue row", "UPDATE Workings SET Mass1 = 'Unbekannt*10' WHERE Macro = 500;", "WindowsFittings",
         [](nlohmann::json&) {},
         "1 x window fitting working 85 \"Fenstereckumlenkung obere Griffseite-Bearbeitung\" (on piece 6 \"Flügel unten\"); "
         "measure 1 of the window-fittings Workings row of ID 1 (macro 500) cannot be worked out",
         true},
        {"a door-fitting work type without rows and criteria",
         "DELETE FROM WorkTypeFilter WHERE WorkTypeID = 6; DELETE FROM WorkType6A WHERE Article = 'ED-2000';", "PBZ",
         [](nlohmann::json&) {},
         "1 x door fitting working 6 \"Ausfräsung fuer Schloss\" (on piece 14 \"Türflügel Schlossseite\"); no door-fitting "
         "rule row in WorkType6A/WorkType6B for article ED-2000, system 30, and door-fitting work type 6 has no criteria "
         "rows in the table WorkTypeFilter (rules database PBZ) either: it needs both\n",
         true},
        {"a window-fitting working type of the workshop's own, named by its catalogue row",
         "INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES ('Eigene Griffbohrung', 323, 0, '323');",
         "WindowsFittings",
         [](nlohmann::json& project) {
             project["workPieces"][5]["workings"].push_back({{"sort", 3}, {"type", 323}, {"side", 4}, {"fittingPart", 1}});
         },
         "1 x window fitting working 323 \"Eigene Griffbohrung\" (on piece 6 \"Flügel unten\")", true},
        {"a drainage of DrainageType 3", nullptr, nullptr,
         [](nlohmann::json& project) { project["workPieces"][0]["workings"][6]["info"]["DrainageType"] = 3; },
         "tarmex:   note: a drainage of DrainageType 3 (DIN drainage) is machined by the rule rows of Type 1 (the cover "
         "drainage's): DIN moves only the slots, and rows of Type 3 are never read (on piece 1 \"Blendrahmen unten\")\n",
         true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        if (c.pszSql)
            run.ChangeRules(c.pszSql, c.pszDatabase);
        c.fnProject(run.Project());
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        if (c.bOnce)
            EXPECT_EQ(CountOf(job.strErr, c.pszLine), 1u) << c.pszLine << "\n" << job.strErr;
        else
            EXPECT_NE(job.strErr.find(c.pszLine), std::string::npos) << c.pszLine << "\n" << job.strErr;
    }
}

// The note of a DIN drainage tells whose rows machined the bar: a bar the job leaves out (its length no job
// file holds) is machined by none, and no note names it.
TEST(RuleWriterLinesCommandTest, ADinDrainageOfABarLeftOutIsNotNoted)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.Project()["workPieces"][0]["workings"][6]["info"]["DrainageType"] = 3;
    run.Project()["workPieces"][0]["length"] = 18000.0;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("left out whose head or angle line could not be built: piece 1 \"Blendrahmen unten\""),
              std::string::npos)
        << job.strErr;
    EXPECT_EQ(job.strErr.find("DrainageType 3"), std::string::npos) << job.strErr;
}
