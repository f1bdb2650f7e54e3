// `check` notes a facade rule row the job cannot follow as written only on the bars whose key finds it: the
// working builds its key and reads its rows as in a job (its joint type, 3 read as 6, and with the add-in
// value YelmPreview 1 also 12 and 13; its profile type, the bar's use case or its lookup type; its names;
// its filter of the rows' data), so a row written for the transoms is never noted on the mullion, and a
// row whose names the transoms' key does not give is noted nowhere.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every joint of the project of joint type lType.
std::function<void(CExampleProjectRun&)> JointsOfType(long lType, bool bPreview = false)
{
    return [lType, bPreview](CExampleProjectRun& run) {
        for (nlohmann::json& joint : run.Project()["connections"])
            joint["type"] = lType;
        if (bPreview)
            run.Settings()["Company"]["PbzAddin"]["YelmPreview"] = 1;
    };
}

} // namespace

TEST(FacadeRowNotesCommandTest, ARowIsNotedOnlyOnTheBarsItsKeyIsFor)
{
    struct SCase
    {
        const char* pszName;
        const char* pszRow;         // the row copied: 1202 (gasket punch mark of the transoms), 1304 (the lower
                                    // transom's fixing side drilling, whose Name2 is TCleatType), 1401 (the
                                    // transoms' long drilling hole, Name3 Rectangular)
        const char* pszJointID;     // of the copy, which names a macro no macro-number table holds
        const char* pszProfileType;
        const char* pszData2;
        const char* pszName3;
        const char* pszNotedAt;     // the working the note names first; null: noted nowhere
        const char* pszNeverOn;     // a bar no note names
        std::function<void(CExampleProjectRun&)> fnRun = nullptr; // the project, settings or rules changed
    };
    const SCase aCases[] = {
        {"the transoms' row", "1202", "JointID", "ProfileType", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten"},
        {"the mullion's row", "1202", "JointID", "60", "Data2", "Name3",
         "piece 1 \"Pfosten\" at /workPieces/0/workings/4 (working 228)", "Riegel"},
        {"a joint type no joint of the project has", "1202", "6", "ProfileType", "Data2", "Name3", nullptr, nullptr},
        // The joint's T-cleat type is 115, its partner's.
        {"a row naming the joint's T-cleat type", "1304", "JointID", "ProfileType", "'115'", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/2 (working 233)", "Pfosten"},
        {"a row naming other T-cleat types", "1304", "JointID", "ProfileType", "'97,111'", "Name3", nullptr, nullptr},
        // The whole key: the transoms' long drilling hole at their right-angled joints keys Name3 Rectangular.
        {"the long drilling hole's row as the transoms key it", "1401", "JointID", "ProfileType", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/3 (working 218)", "Pfosten"},
        {"a row the transoms' key does not give: Name3 VariableUp", "1401", "JointID", "ProfileType", "Data2",
         "'VariableUp'", nullptr, nullptr},
        // The joint type as the working keys it.
        {"joints of type 3 find a row of type 6", "1202", "6", "ProfileType", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten", JointsOfType(3)},
        {"joints of type 3 never find a row of type 3", "1202", "3", "ProfileType", "Data2", "Name3", nullptr, nullptr,
         JointsOfType(3)},
        {"joints of type 12 find a row of type 6 with the preview", "1202", "6", "ProfileType", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten", JointsOfType(12, true)},
        {"joints of type 12 find a row of type 12 without it", "1202", "12", "ProfileType", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten", JointsOfType(12)},
        // With the preview, the transoms' use case 61 is looked up as its lookup type 161.
        {"the lookup type of the transoms' use case with the preview", "1202", "JointID", "161", "Data2", "Name3",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten",
         [](CExampleProjectRun& run) {
             run.Settings()["Company"]["PbzAddin"]["YelmPreview"] = 1;
             run.ChangeRules("INSERT INTO FacadeLookupType (BrantorUseCase, FacadeLookupType) VALUES (61, 161);",
                             "GeneralWorking");
         }},
        {"the transoms' use case without the preview", "1202", "JointID", "161", "Data2", "Name3", nullptr, nullptr,
         [](CExampleProjectRun& run) {
             run.ChangeRules("INSERT INTO FacadeLookupType (BrantorUseCase, FacadeLookupType) VALUES (61, 161);",
                             "GeneralWorking");
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
        if (c.fnRun)
            c.fnRun(run);
        run.ChangeRules((std::string("INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, "
                                     "JointID, M1, MakroNr, Name1, Name2, Name3, Name4, Name5, Name6, ProfileType, "
                                     "ReferencePoint, SystemID, TableNr, WorkID) SELECT 1498, Data1, ") +
                         c.pszData2 + ", Data3, Data4, Data5, Data6, " + c.pszJointID + ", M1, 4055, Name1, Name2, " +
                         c.pszName3 + ", Name4, Name5, Name6, " + c.pszProfileType +
                         ", ReferencePoint, SystemID, TableNr, WorkID FROM FacadeWorking WHERE CurrentNr = " + c.pszRow + ";")
                            .c_str(),
                        "GeneralWorking");
        const SHostRun check = run.Check(" --strict");
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        const std::vector<std::string> vctNotes = LinesHolding(check.strErr, "facade rule row 1498 (CurrentNr)");
        if (!c.pszNotedAt) {
            EXPECT_TRUE(vctNotes.empty()) << check.strErr;
            continue;
        }
        ASSERT_EQ(vctNotes.size(), 1u) << check.strErr;
        EXPECT_EQ(vctNotes[0].rfind(std::string("tarmex: note: FirstFacade.json: ") + c.pszNotedAt, 0), 0u) << vctNotes[0];
        EXPECT_EQ(vctNotes[0].find(c.pszNeverOn), std::string::npos) << vctNotes[0];
    }
}

// A facade working's key is its joint's type and the profile that joins the bar there. One whose joint names no
// piece it joins, or that names no joint, makes nothing: the job's summary says what the joint lacks in the words
// of every joint working, and `check` warns of the working at its place, which --strict refuses.
TEST(FacadeRowNotesCommandTest, AFacadeWorkingWithoutAProfileAtItsJointIsNamedByTheJobAndWarnedByCheck)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(nlohmann::json&)> fnProject;
        std::string strJobSays;
        std::string strCheckPlace;
        std::string strCheckSays;
    };
    const SCase aCases[] = {
        {"a joint that names no piece it joins",
         [](nlohmann::json& project) {
             // Connection 4 lies on piece 3, its partner 3 on piece 1.
             nlohmann::json& joint = project["connections"][3];
             joint.erase("connectedPiece");
             joint.erase("partner");
             project["connections"][2].erase("partner");
         },
         "the joint 4 at 0 mm names no joined profile (\"connectedPiece\")",
         "piece 3 \"Riegel oben\" at /workPieces/2/workings/1/connection (joint working 228, joint 4)",
         ": the joint of the joint working names no joined profile (\"connectedPiece\"), which the working measures from or "
         "keys its rules by; it makes no macro"},
        {"a working that names no joint", [](nlohmann::json& project) { project["workPieces"][2]["workings"][1].erase("connection"); },
         "it names no joint (its \"connection\") to work at", "piece 3 \"Riegel oben\" at /workPieces/2/workings/1 (joint working 228)",
         ": the joint working names no joint"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
        c.fnProject(run.Project());
        const SHostRun job = run.Job();
        EXPECT_EQ(job.iExit, 0) << job.strErr;
        EXPECT_NE(job.strErr.find(c.strJobSays), std::string::npos) << job.strErr;
        const SHostRun check = run.Check();
        EXPECT_EQ(check.iExit, 0) << check.strErr;
        EXPECT_NE(check.strErr.find(c.strCheckPlace), std::string::npos) << check.strErr;
        EXPECT_NE(check.strErr.find(c.strCheckSays), std::string::npos) << check.strErr;
        const SHostRun strict = run.Check("--strict");
        EXPECT_EQ(strict.iExit, 1) << strict.strErr;
    }
}
