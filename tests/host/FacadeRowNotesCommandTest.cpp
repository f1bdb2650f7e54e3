// `check` notes a facade rule row the job cannot follow as written only on the bars whose key finds it: the
// row's joint type and profile type (the use case of the bars it is for) are weighed as the working keys
// them, so a row written for the transoms is never noted on the mullion.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FacadeRowNotesCommandTest, ARowIsNotedOnlyOnTheBarsItsKeyIsFor)
{
    struct SCase
    {
        const char* pszName;
        const char* pszRow;         // the row copied: 1202 (gasket punch mark of the transoms), 1304 (the lower
                                    // transom's fixing side drilling, whose Name2 is TCleatType)
        const char* pszJointID;     // of the copy, which names a macro no macro-number table holds
        const char* pszProfileType;
        const char* pszData2;
        const char* pszNotedAt;     // the working the note names; null: noted nowhere
        const char* pszNeverOn;     // a bar no note names
    };
    const SCase aCases[] = {
        {"the transoms' row", "1202", "JointID", "ProfileType", "Data2",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)", "Pfosten"},
        {"the mullion's row", "1202", "JointID", "60", "Data2", "piece 1 \"Pfosten\" at /workPieces/0/workings/4 (working 228)",
         "Riegel"},
        {"a joint type no joint of the project has", "1202", "6", "ProfileType", "Data2", nullptr, nullptr},
        // The joint's T-cleat type is 115, its partner's.
        {"a row naming the joint's T-cleat type", "1304", "JointID", "ProfileType", "'115'",
         "piece 2 \"Riegel unten\" at /workPieces/1/workings/2 (working 233)", "Pfosten"},
        {"a row naming other T-cleat types", "1304", "JointID", "ProfileType", "'97,111'", nullptr, nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
        run.ChangeRules((std::string("INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, JointID, M1, MakroNr, Name1, Name2, "
                                     "ProfileType, ReferencePoint, SystemID, TableNr, WorkID) SELECT 1498, Data1, ") +
                         c.pszData2 + ", " + c.pszJointID + ", M1, 4055, Name1, Name2, " + c.pszProfileType +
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
