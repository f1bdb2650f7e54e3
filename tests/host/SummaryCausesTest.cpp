// The end of a job names the cause of every working that made no machining macro: on the bundled demo,
// on a variant of it whose vent is of a profile type the fitting rules do not take and whose facade
// systems are of the family "Facade" alone, and on one whose facade joints name a T-cleat type number
// the facade file has no rows for.

#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The demo project and its host data, changed by fnChange (and the project by fnChangeProject), run as
// a job; the lines of workings that made nothing.
template <class ChangeFn, class ProjectFn = void (*)(nlohmann::json&)>
std::vector<std::string> RunDemo(ChangeFn&& fnChange, ProjectFn&& fnChangeProject = [](nlohmann::json&) {})
{
    CTemporaryFolder folder;
    nlohmann::json hostData = ReadDemo("HostData.json");
    fnChange(hostData);
    nlohmann::json demo = ReadDemo("DemoProject.json");
    fnChangeProject(demo);
    const SHostRun run = RunDemoJob(folder, demo, hostData);
    EXPECT_EQ(run.iExit, 0) << run.strErr;
    return SummaryWorkingLines(run.strErr);
}

struct SExpected
{
    const char* pszWorking;      // the line's start: count, sort, type and name
    const char* pszCause;        // what follows "; "
    const char* pszBar = nullptr; // the bar between them ("on piece 3 \"Blendrahmen oben\""); null: any bar
};

// The line without the bar it names (" (on piece 3 \"Blendrahmen oben\")" or " (first on piece ...)").
std::string WithoutItsBar(const std::string& strLine)
{
    size_t nStart = strLine.find(" (on piece ");
    if (nStart == std::string::npos)
        nStart = strLine.find(" (first on piece ");
    const size_t nEnd = nStart == std::string::npos ? std::string::npos : strLine.find("\")", nStart);
    return nEnd == std::string::npos ? strLine : strLine.substr(0, nStart) + strLine.substr(nEnd + 2);
}

void ExpectCauses(const std::vector<std::string>& vctLines, const std::vector<SExpected>& vctExpected)
{
    std::string strAll, strAllWithoutBars;
    for (const std::string& strLine : vctLines) {
        strAll += strLine + "\n";
        strAllWithoutBars += WithoutItsBar(strLine) + "\n";
    }
    for (const std::string& strLine : vctLines) {
        EXPECT_NE(strLine.find("; "), std::string::npos) << "a working without its cause: " << strLine;
        EXPECT_NE(strLine.find("on piece "), std::string::npos) << "a working without its bar: " << strLine;
    }
    for (const SExpected& expected : vctExpected) {
        if (expected.pszBar) {
            const std::string strLine =
                std::string(expected.pszWorking) + " (" + expected.pszBar + "); " + expected.pszCause;
            EXPECT_NE(strAll.find(strLine + "\n"), std::string::npos) << "missing: " << strLine << "\nin:\n" << strAll;
            continue;
        }
        const std::string strLine = std::string(expected.pszWorking) + "; " + expected.pszCause;
        EXPECT_NE(strAllWithoutBars.find(strLine + "\n"), std::string::npos) << "missing: " << strLine << "\nin:\n" << strAll;
    }
    EXPECT_EQ(vctLines.size(), vctExpected.size()) << strAll;
}

// The demo's own workings that make nothing, whatever a variant changes of its facade or its vent.
const SExpected s_frontChamber103 = {"1 x general working 103 \"Vorkammerbelüftung am Blendrahmen bei Flügeleinsatz\"",
                                     "its own conditions did not take the bar: no joint on the bar's face 6, where the "
                                     "ventilated fields meet it",
                                     "on piece 3 \"Blendrahmen oben\""};
const SExpected s_fixing104 = {"1 x general working 104 \"Befestigungsbearbeitung am Blendrahmen\"",
                               "no rule row for WorkID=104 AND Type=3 AND UseCaseID=8 AND System=30 AND Name1='TBL' AND "
                               "Wert1='1' AND Name2='ProfileType' AND Wert2='TBL'",
                               "on piece 13 \"Türflügel Bandseite\""};
const SExpected s_rollerHinge24 = {"2 x door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"",
                                   "its own conditions did not take the bar: the rebate profile 480010 has no rebate-profile "
                                   "row for opening direction 0 and use case 8",
                                   "first on piece 10 \"Türrahmen links\""};

} // namespace

TEST(CSummaryCausesTest, TheDemoNamesTheCauseOfEveryWorkingThatMadeNothing)
{
    ExpectCauses(RunDemo([](nlohmann::json&) {}),
                 {
                     s_frontChamber103,
                     s_fixing104,
                     s_rollerHinge24,
                 });
}

// The lower transom's fixing side drilling at a T-cleat of a type it does not drill names the type and
// the types it takes, from the project file through the job's summary.
TEST(CSummaryCausesTest, AFixingSideDrillingAtATCleatTypeItDoesNotDrillNamesTheTypeAndTheTypesItTakes)
{
    for (long lTCleatType : {111L, 118L, 119L}) {
        SCOPED_TRACE(lTCleatType);
        const std::string strCause = "its own conditions did not take the bar: the joint's T-cleat type " +
                                     std::to_string(lTCleatType) +
                                     " takes no fixing holes from the side: only the types 97 and 117 do, 115 where the "
                                     "bar's technical value of kind 4 is below 4 and 116 where its kind 5 is below 4";
        ExpectCauses(RunDemo([](nlohmann::json&) {},
                             [&](nlohmann::json& project) {
                                 // The transom's own joint at the mullion: its type goes before its partner's.
                                 for (nlohmann::json& connection : project["connections"]) {
                                     if (connection["id"] == 32)
                                         connection["tCleatType"] = lTCleatType;
                                 }
                             }),
                     {
                         s_frontChamber103,
                         s_fixing104,
                         {"1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\"", strCause.c_str(),
                          "on piece 18 \"Fassadenriegel unten\""},
                         s_rollerHinge24,
                     });
    }
}

TEST(CSummaryCausesTest, AVentTypeTheFittingRulesDoNotTakeAndFacadeSystemsOfNoSubfamilyAreNamed)
{
    const std::vector<std::string> vctLines = RunDemo([](nlohmann::json& hostData) {
        for (nlohmann::json& system : hostData["systems"]) {
            const nlohmann::json families = system.value("families", nlohmann::json::array());
            if (std::find(families.begin(), families.end(), "Facade") != families.end())
                system["families"] = nlohmann::json::array({"Facade"});
        }
        for (nlohmann::json& profile : hostData["profiles"]) {
            if (profile["article"] == "470020")
                profile["profileType"] = 2;
        }
    });
    ExpectCauses(vctLines,
                 {
                     s_frontChamber103,
                     s_fixing104,
                     {"4 x joint working 220 \"T-Verbinderbohrung von oben Ri/Pf ohne Ausklinkung\"",
                      "its own conditions did not take the bar: the system 41 is not of the family KorsaPlus or Nerva60V; "
                      "the system 127 is not of the family KorsaPlus or Nerva60V"},
                     {"4 x joint working 228 \"Markierung für Schneidvorrichtung\"",
                      "its own conditions did not take the bar: the system 41 is not of the family Tolvo50, Korsa50PlusS or KorsaPlus; "
                      "the system 127 is not of the family Tolvo50, Korsa50PlusS or KorsaPlus"},
                     {"1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\"",
                      "its own conditions did not take the bar: the system 41 is not of the family Korsa50Plus or Korsa60Plus; "
                      "the system 127 is not of the family Korsa50Plus or Korsa60Plus"},
                     {"1 x window fitting working 85 \"Fenstereckumlenkung obere Griffseite-Bearbeitung\"",
                      "its own conditions did not take the bar: the vent profile type 2 is not one its rules take: an "
                      "inward-opening vent takes the profile types 15, 235, 236, 251, 271, 290, 333, 440, 507, 563 and 631 (an "
                      "outward-opening vent takes any)"},
                     s_rollerHinge24,
                 });
}

TEST(CSummaryCausesTest, FacadeJointsOfATypeNumberTheFacadeFileLacksNameTheRowToAdd)
{
    const std::vector<std::string> vctLines = RunDemo([](nlohmann::json&) {},
                                                      [](nlohmann::json& project) {
                                                          for (nlohmann::json& connection : project["connections"]) {
                                                              if (connection.contains("tCleatTypeNr"))
                                                                  connection["tCleatTypeNr"] = 999999;
                                                          }
                                                      });
    ExpectCauses(vctLines,
                 {
                     s_frontChamber103,
                     s_fixing104,
                     // The missing facade file row stopped it; the key it then missed comes after.
                     {"2 x joint working 223 \"T-Verbinderbohrung Seite\"",
                      "the facade file has no row for article 322160 and T-cleat type number 999999; no rule row for "
                      "SystemID=127 AND WorkID=223 AND JointID=8 AND ProfileType=60 AND Name1='TCleatDrillSide' AND "
                      "Name2='TVTypeNr999999' AND Name3='-1' AND Name4='Rectangular' AND Name5='-1' AND Name6='-1'"},
                     {"1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\"",
                      "the facade file has no row for article 322150 and T-cleat type number 999999; its own conditions did "
                      "not take the bar: it keeps a macro only where its measure 2 is above 0; that of its 2 macro(s) came "
                      "out 0 or below at the joint 32"},
                     s_rollerHinge24,
                 });
}
