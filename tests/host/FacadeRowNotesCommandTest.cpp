// `check` notes a facade rule row the job cannot follow as written only on the bars whose key finds it: the
// row's joint type and profile type (the use case of the bars it is for) are weighed as the working keys
// them, so a row written for the transoms is never noted on the mullion.

#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesHolding(const std::string& strText, const std::string& strPart)
{
    std::vector<std::string> vctLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find(strPart) != std::string::npos)
            vctLines.push_back(strLine);
    }
    return vctLines;
}

} // namespace

TEST(FacadeRowNotesCommandTest, ARowIsNotedOnlyOnTheBarsItsKeyIsFor)
{
    struct SCase
    {
        const char* pszName;
        const char* pszJointID;     // of the copy of gasket punch mark row 1202 (the transoms' row)
        const char* pszProfileType;
        const char* pszNotedAt;     // the working the note names; null: noted nowhere
    };
    const SCase aCases[] = {
        {"the transoms' row", "JointID", "ProfileType", "piece 2 \"Riegel unten\" at /workPieces/1/workings/1 (working 228)"},
        {"the mullion's row", "JointID", "60", "piece 1 \"Pfosten\" at /workPieces/0/workings/4 (working 228)"},
        {"a joint type no joint of the project has", "6", "ProfileType", nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstFacade.json", "FirstFacadeHostData.json");
        run.ChangeRules((std::string("INSERT INTO FacadeWorking (CurrentNr, Data1, JointID, M1, MakroNr, Name1, ProfileType, "
                                     "ReferencePoint, SystemID, TableNr, WorkID) SELECT 1498, Data1, ") +
                         c.pszJointID + ", M1, 4055, Name1, " + c.pszProfileType +
                         ", ReferencePoint, SystemID, TableNr, WorkID FROM FacadeWorking WHERE CurrentNr = 1202;")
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
        // The bars of the other use case never read the row.
        const char* pszOther = std::string(c.pszProfileType) == "60" ? "Riegel" : "Pfosten";
        EXPECT_EQ(vctNotes[0].find(pszOther), std::string::npos) << vctNotes[0];
    }
}
