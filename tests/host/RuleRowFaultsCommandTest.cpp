// A rule row a workshop wrote that the job cannot follow as written (a macro no macro-number table
// holds, a measure beyond its macro's count, a measure out of range) is told by the job's summary with
// the row's number (its CurrentNr, as the rules table and `check` show it), its macro and its bars, in
// every rule table alike; `check` notes the rows it reads, without refusing the project under --strict
// for a row the bar may never read.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

} // namespace

TEST(RuleRowFaultsCommandTest, ARowTheMachineCannotFollowAsWrittenIsToldWithItsNumberMacroAndBars)
{
    struct SCase
    {
        const char* pszName;
        const char* pszProject; // of data/examples
        const char* pszHostData;
        const char* pszSql;     // on the bundled GeneralWorking rules
        std::string strSummary; // the summary's line, whole
        std::vector<std::string> vctJobLines; // further texts stderr of the job holds
        std::string strJobFileLine; // a line the job file holds; empty: none looked for
        std::string strCheckNote;   // the words of `check`'s note; empty: none
        const char* pszUserSql = nullptr; // on the bundled pbzuser1 rules (the settings rows)
    };
    const SCase aCases[] = {
        {"a drainage row of a macro no table holds", "FirstWindow.json", "FirstWindowHostData.json",
         "UPDATE GeneralWorking SET MacroNr = 4055 WHERE CurrentNr = 101;",
         "tarmex:   2 macro(s) written without measures: general working 101 \"Entw\u00e4sserung\": its rule row 101 names "
         "macro 4055 (table 2), which neither macro-number table holds, so the machine gets it without measures (first on "
         "piece 1 \"Blendrahmen unten\"): give the macro its row in the customer's macro-number table, or the rule row a "
         "macro the tables hold",
         {"Note: piece 1 \"Blendrahmen unten\" at /workPieces/0: Die Makronummer steht in keinem Makronummernkatalog "
          "[ 4055, 2 ] (rule row 101)\n"},
         "BS0040550200AUL",
         ": rule row 101 (CurrentNr) of general working 101 names macro 4055 (table 2), which neither macro-number table "
         "holds: where the working's key finds the row, the job writes the macro without measures"},
        // The settings ask for a message at every line of an unknown macro written: it names the line's bar.
        {"a drainage row of a macro no table holds, told at every line written", "FirstWindow.json",
         "FirstWindowHostData.json", "UPDATE GeneralWorking SET MacroNr = 4055 WHERE CurrentNr = 101;",
         "tarmex:   2 macro(s) written without measures: general working 101 \"Entw\u00e4sserung\": its rule row 101 names "
         "macro 4055 (table 2)",
         {"\nNote: Die Makronummer steht in keinem Makronummernkatalog [ 4055, 2 ] (piece 1, rule row 101)\n"},
         "BS0040550200AUL", "names macro 4055 (table 2)", "UPDATE PbzSettings SET InvalidTablesOption = 2;"},
        {"a facade row's measure beyond its macro's count", "FirstFacade.json", "FirstFacadeHostData.json",
         "UPDATE FacadeWorking SET M3 = '15' WHERE CurrentNr = 1402;",
         "tarmex:   2 measure(s) left out: joint working 250 \"",
         {"\": its rule row 1402 gives macro 770 measure 3 (\"15\"), but the macro takes 2 measure(s) (QuantityMasses of "
          "the macro-number tables), so it is made without it (first on piece "},
         "", "facade rule row 1402 (CurrentNr) of joint working 250 gives macro 770 measure 3 (\"15\"), but the macro "
             "takes 2 measure(s) (QuantityMasses of the macro-number tables): where the working's key finds the row, the "
             "job makes the macro without it"},
        {"a facade row of a macro no table holds", "FirstFacade.json", "FirstFacadeHostData.json",
         "UPDATE FacadeWorking SET MakroNr = 4055 WHERE CurrentNr = 1402;",
         "tarmex:   2 macro(s) written without measures: joint working 250 \"",
         {"\": its rule row 1402 names macro 4055 (table 1), which neither macro-number table holds, so the machine gets it "
          "without measures (first on piece 2 \"Riegel unten\", piece 3 \"Riegel oben\")",
          "Note: piece 2 \"Riegel unten\" at /workPieces/1: Die Makronummer steht in keinem Makronummernkatalog [ 4055, 1 ] "
          "(rule row 1402)\n"},
         "", "facade rule row 1402 (CurrentNr) of joint working 250 names macro 4055 (table 1), which neither macro-number "
             "table holds: where the working's key finds the row, the job writes the macro without measures"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", c.pszProject, c.pszHostData);
        run.ChangeRules(c.pszSql, "GeneralWorking");
        if (c.pszUserSql)
            run.ChangeRules(c.pszUserSql, "pbzuser1");
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_NE(job.strErr.find(c.strSummary), std::string::npos) << job.strErr;
        for (const std::string& strText : c.vctJobLines)
            EXPECT_NE(job.strErr.find(strText), std::string::npos) << strText << "\n" << job.strErr;
        if (!c.strJobFileLine.empty()) {
            const std::vector<std::string> vctLines = run.JobLines();
            EXPECT_NE(std::find(vctLines.begin(), vctLines.end(), c.strJobFileLine), vctLines.end());
        }
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        const std::vector<std::string> vctNotes = LinesHolding(check.strErr, "tarmex: note: ");
        if (c.strCheckNote.empty()) {
            EXPECT_TRUE(vctNotes.empty()) << check.strErr;
            continue;
        }
        ASSERT_EQ(vctNotes.size(), 1u) << check.strErr;
        EXPECT_NE(vctNotes[0].find(c.strCheckNote), std::string::npos) << vctNotes[0];
    }
}

// A faulty rule row is named by its number wherever the job tells it; the rows its fault kept from the bar
// are named too, several faulty rows of one working type are each named, and the bars a line names are so
// many different bars.
TEST(RuleRowFaultsCommandTest, AFaultyRowAndTheRowsItSkippedAreNamedByTheirNumbers)
{
    // A copy of nail-hole row 2101 under another number, and with the cleat type pszCleatType.
    const auto copyOf2101 = [](const char* pszNumber, const char* pszCleatType) {
        return std::string("INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, "
                           "RefPoint, TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) SELECT ") +
               pszNumber + ", JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint, TableNr, Wert1, Wert2, '" +
               pszCleatType + "', Wert4, WorkID FROM JointWorking WHERE CurrentNr = 2101;";
    };
    const std::string strBar1 = "piece 1 \"Blendrahmen unten\" (470010): ";
    const std::string strBar2 = "piece 2 \"Blendrahmen rechts\" (470010): ";
    const std::string strBar3 = "piece 3 \"Blendrahmen oben\" (470010): ";
    const std::string strFault = "measure 2 of rule row 2101 (macro 101) is out of range: -1 mm";
    struct SCase
    {
        const char* pszName;
        std::string strSql; // on the bundled GeneralWorking rules
        bool bSecondCleatType; // the joints of the first two bars hold cleats of type 2
        std::string strEntries; // what the summary's line names after "a fault of its rule rows: "
    };
    const SCase aCases[] = {
        {"one faulty row on every frame corner: three different bars named", "UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr = 2101;",
         false, strBar1 + strFault + "; " + strBar2 + strFault + "; " + strBar3 + strFault + "; ..."},
        {"the rows of the key after the faulty one are named",
         copyOf2101("2111", "1") + copyOf2101("2112", "1") + "UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr = 2101;", false,
         strBar1 + strFault + ", the rule rows after it (2111, 2112) skipped (3 macros); " + strBar2 + strFault +
             ", the rule rows after it (2111, 2112) skipped (3 macros); " + strBar3 + strFault +
             ", the rule rows after it (2111, 2112) skipped (3 macros); ..."},
        {"two faulty rows of one working type: each named",
         copyOf2101("2111", "2") + "UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr IN (2101, 2111);", true,
         "; 2 rule rows at fault: 2101 and 2111"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
        if (c.bSecondCleatType) {
            for (nlohmann::json& connection : run.Project()["connections"]) {
                if (connection.contains("connectorType") && connection["piece"].get<long>() <= 2)
                    connection["connectorType"] = 2;
            }
        }
        run.ChangeRules(c.strSql.c_str(), "GeneralWorking");
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        const std::vector<std::string> vctLines = LinesHolding(job.strErr, "a fault of its rule rows: ");
        ASSERT_EQ(vctLines.size(), 1u) << job.strErr;
        EXPECT_NE(vctLines[0].find(c.strEntries), std::string::npos) << c.strEntries << "\n" << vctLines[0];
        EXPECT_EQ(vctLines[0].find("rule row 1 "), std::string::npos) << vctLines[0];
    }
}

// `check --strict` refuses only what the job will meet: a drainage row of a drainage type the window's
// bars do not have, whose measure the macro cannot take, is a note, and the job never tells it.
TEST(RuleRowFaultsCommandTest, CheckStrictAcceptsARowOfAnotherDrainageTypeThanTheBarsHave)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    run.ChangeRules("INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, M5, MacroNr, Name1, Name2, RefPoint, System, "
                    "TableNr, Type, UseCaseID, Wert1, Wert2, WorkID) SELECT 3102, M1, M2, M3, M4, 'Chamber*10', MacroNr, "
                    "Name1, Name2, RefPoint, System, TableNr, 6, UseCaseID, Wert1, Wert2, WorkID FROM GeneralWorking "
                    "WHERE CurrentNr = 101;",
                    "GeneralWorking");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    EXPECT_NE(check.strErr.find("tarmex: note: FirstWindow.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/"),
              std::string::npos)
        << check.strErr;
    EXPECT_NE(check.strErr.find("rule row 3102 (CurrentNr) of general working 101 gives macro 310 measure 5"), std::string::npos)
        << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_EQ(job.strErr.find("measure(s) left out"), std::string::npos) << job.strErr;
    EXPECT_EQ(job.strErr.find("3102"), std::string::npos) << job.strErr;
}

// `check` notes a facade row giving its macro a measure beyond its count where a facade working of a bar
// reads it as the job does: the free working at a butt joint keys any system (-1) and finds row 1402 there,
// so it never asks the bars' own system (41) nor retries under their alternative one (127); a row of a
// system no bar has is never read either. Only the copy of any system is noted.
TEST(RuleRowFaultsCommandTest, CheckNotesAFacadeRowWhereABarsSystemMayReadIt)
{
    struct SCase
    {
        const char* pszSystem; // of the copy of facade row 1402 giving macro 770 a third measure
        bool bNoted;
    };
    const SCase aCases[] = {
        {"-1", true},
        {"41", false},
        {"127", false},
        {"999", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszSystem);
        CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
        run.ChangeRules((std::string("INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, "
                                     "JointID, M1, M2, M3, MakroNr, Name1, Name2, Name3, Name4, Name5, Name6, ProfileType, "
                                     "ReferencePoint, SystemID, TableNr, WorkID) SELECT 1499, Data1, Data2, Data3, Data4, "
                                     "Data5, Data6, JointID, M1, M2, '15', MakroNr, Name1, Name2, Name3, Name4, Name5, "
                                     "Name6, ProfileType, ReferencePoint, ") +
                         c.pszSystem + ", TableNr, WorkID FROM FacadeWorking WHERE CurrentNr = 1402;")
                            .c_str(),
                        "GeneralWorking");
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        const std::vector<std::string> vctNotes = LinesHolding(check.strErr, "facade rule row 1499 (CurrentNr)");
        if (!c.bNoted) {
            EXPECT_TRUE(vctNotes.empty()) << check.strErr;
            continue;
        }
        ASSERT_EQ(vctNotes.size(), 1u) << check.strErr;
        EXPECT_EQ(vctNotes[0].rfind("tarmex: note: FirstFacade.json: piece 2 \"Riegel unten\" at /workPieces/1/workings/4 "
                                    "(working 250)",
                                    0),
                  0u)
            << vctNotes[0];
    }
}
