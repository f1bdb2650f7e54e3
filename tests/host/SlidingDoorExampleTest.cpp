// The lift-and-slide example does what the README promises on the bundled rules: the bottom outer frame
// drains its rail under the sliding leaf, its chamber at both ends and its top rail, the leaf's uprights
// standing on it are not produced, and a strict check calls the project sound.

#include "ExampleProjectRun.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

TEST(SlidingDoorExampleTest, TheLiftAndSlideFrameDrainsItsRailChamberAndTopRail)
{
    CExampleProjectRun run("examples", "FirstSlidingDoor.json", "FirstSlidingDoorHostData.json");
    const SHostRun check = run.Check(" --strict");
    EXPECT_EQ(check.iExit, 0) << check.strErr;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    EXPECT_NE(job.strErr.find("Job summary: 3 bar(s) considered, 1 written, 2 left out."), std::string::npos) << job.strErr;
    EXPECT_NE(job.strErr.find("2 left out without an optimisation number: piece 2 \"Schiebeflügel links\" (475200), piece 3 "
                              "\"Schiebeflügel rechts\" (475200)"),
              std::string::npos)
        << job.strErr;
    EXPECT_EQ(job.strErr.find("Workings that made no machining macro"), std::string::npos) << job.strErr;

    // All with the drainage macro 310 from the frame's ends (A and E): the rail slots of the vent on rail 1
    // (15 mm, spaced by the fabrication data's 1000 mm for use case 196), the chamber slots at its ends
    // (half the 30 mm chamber) and the top-rail slots under the vent (30 mm).
    EXPECT_EQ(run.MacroLinesOf("Schwelle"),
              (std::vector<std::string>{"BS0003100204AULM01950M00150M00060M00050", "BS0003100204AULM10650M00150M00060M00050",
                                        "BS0003100204AULM19350M00150M00060M00050", "BS0003100204EULM01950M00150M00060M00050",
                                        "BS0003100204AULM01200M00150M00080M00050", "BS0003100204EULM01200M00150M00080M00050",
                                        "BS0003100204AULM02200M00300M00060M00050", "BS0003100204EULM02200M00300M00060M00050"}));

    // A leaf that stands on no rail (the ventRailNo lookup gives none) leaves the rail undrained: the chamber
    // and top-rail slots stay, and the summary names the lookup, the values it looked for, the sill and the
    // slots it lost.
    run.HostData()["lookups"]["ventRailNo"] = nlohmann::json::array();
    std::filesystem::remove_all(run.Folder().Path() / "out");
    const SHostRun without = run.Job();
    ASSERT_EQ(without.iExit, 0) << without.strErr;
    EXPECT_EQ(run.MacroLinesOf("Schwelle"),
              (std::vector<std::string>{"BS0003100204AULM01200M00150M00080M00050", "BS0003100204EULM01200M00150M00080M00050",
                                        "BS0003100204AULM02200M00300M00060M00050", "BS0003100204EULM02200M00300M00060M00050"}));
    EXPECT_NE(without.strErr.find("tarmex:   note: the host data's lookup ventRailNo has no row for system 105, openingType "
                                  "\"Hebe-Schiebe\" and leafNo 1 (a vent of the field 1), so the drainage of the sliding "
                                  "frame takes the stretch under that vent for fixed glazing (DrainageType kind 17), which "
                                  "the rules give no row either, and leaves it without drainage (on piece 1 \"Schwelle\")\n"),
              std::string::npos)
        << without.strErr;
    // A row for another opening type answers none of this field's vents either.
    run.HostData()["lookups"]["ventRailNo"] = nlohmann::json::array({{{"openingType", "Schiebe"}, {"leafNo", 1}, {"result", 1}}});
    run.HostData()["openingTypes"].push_back({{"id", 311}, {"name", "Schiebe"}, {"vents", 2}});
    std::filesystem::remove_all(run.Folder().Path() / "out");
    const SHostRun other = run.Job();
    ASSERT_EQ(other.iExit, 0) << other.strErr;
    EXPECT_EQ(CountOf(other.strErr, "lookup ventRailNo has no row for system 105, openingType \"Hebe-Schiebe\""), 1u)
        << other.strErr;
}

// A job that stops on an error in its walk wrote no file: its summary counts no bar as written, and the
// system's text of the error gets one line in the user's words naming the joint, its bar and what it lacks.
TEST(SlidingDoorExampleTest, AJobStoppedByAJointThatJoinsNoBarCountsNoBarWrittenAndNamesTheJoint)
{
    struct SCase
    {
        const char* pszName;
        size_t nJoint; // the sill's joint (index in /connections) that is made to join no bar
        const char* pszLine;
    };
    const SCase aCases[] = {
        {"the joint ending the rail's stretch", 1,
         "  joint 2 on face 4 of piece 1 \"Schwelle\" at 1400 mm joins no bar: the drainage of that bar needs the bar the "
         "joint meets (the joint's connectedPiece in the project file)\n"},
        {"the joint starting the walk", 0,
         "  joint 1 on face 4 of piece 1 \"Schwelle\" at 100 mm joins no bar: the drainage of that bar needs the bar the "
         "joint meets (the joint's connectedPiece in the project file)\n"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstSlidingDoor.json", "FirstSlidingDoorHostData.json");
        nlohmann::json& project = run.Project();
        // A sound copy of the sill goes first, so that the job has a bar it would have written.
        nlohmann::json copy = project["workPieces"][0];
        copy["id"] = 4;
        copy["profileName"] = "Schwelle 2";
        project["workPieces"].insert(project["workPieces"].begin(), copy);
        for (long lID : {3L, 4L}) {
            nlohmann::json joint = project["connections"][static_cast<size_t>(lID - 3)];
            joint["id"] = lID;
            joint["piece"] = 4;
            project["connections"].push_back(joint);
        }
        project["connections"][c.nJoint].erase("connectedPiece");
        const SHostRun job = run.Job();
        EXPECT_EQ(job.iExit, 1) << job.strErr;
        EXPECT_NE(job.strErr.find("tarmex: Job summary: 1 bar(s) considered, 0 written (no job file was made for the 1 "
                                  "kept), 0 left out.\n"),
                  std::string::npos)
            << job.strErr;
        EXPECT_NE(job.strErr.find(std::string("tarmex: error: pConnProf != NULL\n") + c.pszLine +
                                  "  WorkingType = 101, Entw\u00e4sserung, ProfileSide = 4\n"),
                  std::string::npos)
            << job.strErr;
        EXPECT_TRUE(run.JobLines().empty());
    }
}
