// The job summary of the host program names, for every general working that made no machining macro,
// the condition that stopped it: the demo project, changed so that one working loses what it needs (a
// joint dropped, a use case, a system or a field's fitting changed), run as a real job.

#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Looks the piece up by its id and not by its place in the array. The reference points into the
// project, so a change through it reaches the JSON the job will run on; it holds only until
// workPieces itself is changed.
nlohmann::json& DemoPiece(nlohmann::json& project, long lPiece)
{
    for (nlohmann::json& piece : project["workPieces"]) {
        if (piece["id"] == lPiece)
            return piece;
    }
    // An exception rather than a null result: a case built on a missing piece should stop at once
    // instead of running an unchanged demo.
    throw std::runtime_error("the demo has no piece " + std::to_string(lPiece));
}

// Drops the joints of the piece on the sides, the partner joints that name them back and the
// workings that name any of them: the project stays one the loader takes.
void DropJoints(nlohmann::json& project, long lPiece, const std::set<long>& setSides)
{
    // Ids of the joints to drop, filled completely in this first pass, because a partner may stand
    // earlier in the list than the joint that names it.
    std::set<long> setGone;
    for (const nlohmann::json& connection : project["connections"]) {
        if (connection["piece"] == lPiece && setSides.count(connection["side"].get<long>())) {
            setGone.insert(connection["id"].get<long>());
            if (connection.contains("partner"))
                setGone.insert(connection["partner"].get<long>());
        }
    }
    // The second pass also leaves out a joint whose partner is gone, which covers a pair where
    // only the other end names the link. The kept joints are copied into a new array, since
    // erasing while walking the list would upset the loop.
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& connection : project["connections"]) {
        if (!setGone.count(connection["id"].get<long>()) &&
            !(connection.contains("partner") && setGone.count(connection["partner"].get<long>())))
            kept.push_back(connection);
    }
    project["connections"] = kept;
    for (nlohmann::json& piece : project["workPieces"]) {
        nlohmann::json workings = nlohmann::json::array();
        // A piece without "workings" is read as having an empty list, and gets one written back
        // below.
        for (const nlohmann::json& working : piece.value("workings", nlohmann::json::array())) {
            // Only a working that names a joint can go. One without "connection" stays, which
            // matters here: the general working under test must still be there to report its
            // condition.
            if (!(working.contains("connection") && setGone.count(working["connection"].get<long>())))
                workings.push_back(working);
        }
        piece["workings"] = workings;
    }
}

// One row of the table: a change that takes away what the working type needs, and the reason the
// summary must then give.
struct SConditionCase
{
    long lType;                                 // the general working type
    const char* pszChange;                      // what the change does to the demo
    std::function<void(nlohmann::json&)> fnChange;
    const char* pszExpected;                    // the words its summary line holds
};

} // namespace

TEST(CGeneralConditionsCommandTest, EachGeneralWorkingThatMadeNothingNamesItsCondition)
{
    // Types 101, 107, 108, 109 and 112 lose joints on the faces they work along, and the expected
    // texts differ by what each looks for: 107 takes whichever long face has joints, while 109 and
    // 112 report faces 4 and 6 one after the other.
    const std::vector<SConditionCase> vctCases = {
        {101, "the bottom frame's joint on face 4 dropped",
         [](nlohmann::json& p) { DropJoints(p, 1, {4}); },
         "its own conditions did not take the bar: it drains the fields between the joints of face 4; face 4 has "
         "none"},
        {102, "the bottom frame names no working side and has no long-face joints",
         [](nlohmann::json& p) {
             // Both long faces have to be empty: without a WorkingSide the working turns to the
             // face that has joints, so one joint left on face 4 or 6 would give it a place to
             // work.
             DropJoints(p, 1, {4, 6});
             // Removes the whole "info" of the working, and with it any WorkingSide, so that the
             // choice falls to the joints.
             for (nlohmann::json& working : DemoPiece(p, 1)["workings"]) {
                 if (working["type"] == 102)
                     working.erase("info");
             }
         },
         "its own conditions did not take the bar: it names no WorkingSide, so it works on the long face that has "
         "joints; faces 4 and 6 have none"},
        {104, "the right frame's joints at its start and end dropped",
         [](nlohmann::json& p) { DropJoints(p, 2, {1, 2}); },
         "; it fixes the stretches between joined profiles, each closed by a joint on face 6 (else 4) or at the bar's "
         "end (face 2); the bar has no such stretch (joints on faces 1, 6, 4, 2: 0, 0, 0, 0)"},
        {107, "the bottom frame's long-face joints dropped", [](nlohmann::json& p) { DropJoints(p, 1, {4, 6}); },
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none"},
        {108, "the bottom frame's joints on face 6 dropped", [](nlohmann::json& p) { DropJoints(p, 1, {6}); },
         "its own conditions did not take the bar: it works between two default joints (type 101) on face 6 whose "
         "joined profiles are of one leaf; face 6 has no joints"},
        {109, "the bottom frame's long-face joints dropped", [](nlohmann::json& p) { DropJoints(p, 1, {4, 6}); },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; it walks "
         "the joints of face 6; face 6 has none"},
        {111, "the ventilated unitised-facade transom's joints dropped",
         [](nlohmann::json& p) { DropJoints(p, 32, {4}); },
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none"},
        {112, "the bottom frame's long-face joints dropped", [](nlohmann::json& p) { DropJoints(p, 1, {4, 6}); },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; it walks "
         "the joints of face 6; face 6 has none"},
        {113, "the coupling profile made an outer frame (use case 8)",
         [](nlohmann::json& p) { DemoPiece(p, 36)["useCase"] = 8; },
         "its own conditions did not take the bar: it works on the long face that has joints; faces 4 and 6 have "
         "none (use case 8; only use case 300 needs none)"},
        {115, "the anchored field without its fitting parts",
         [](nlohmann::json& p) {
             // Empties the list of field 5 only. The expected line has two parts, face 4 without
             // joints and face 6 whose field has no anchor plate, because the working tries both
             // faces.
             for (nlohmann::json& field : p["fields"]) {
                 if (field["id"] == 5)
                     field["fittingParts"] = nlohmann::json::array();
             }
         },
         "its own conditions did not take the bar: it walks the joints of face 4; face 4 has none; the field "
         "along face 6 has no anchor-plate fitting (fitting type 84, code 31853)"},
        {116, "the glass-support transom moved to system 12",
         [](nlohmann::json& p) { DemoPiece(p, 33)["systems"] = {{"base", 12}}; },
         "its own conditions did not take the bar: it supports the glass of unitised-facade transoms only (system 42, "
         "use case 400); the bar is of system 12, use case 400"},
    };
    // Read once, as the cases change the project only; the project is read afresh in the loop so
    // that no change reaches the next case.
    const nlohmann::json hostData = ReadDemo("HostData.json");
    for (const SConditionCase& c : vctCases) {
        SCOPED_TRACE(std::to_string(c.lType) + ": " + c.pszChange);
        nlohmann::json project = ReadDemo("DemoProject.json");
        c.fnChange(project);
        CTemporaryFolder folder;
        const SHostRun run = RunDemoJob(folder, project, hostData);
        ASSERT_EQ(run.iExit, 0) << run.strErr;
        // The blank at the end closes the number, so that type 101 cannot match a longer number
        // that begins with the same digits.
        const std::string strWorking = "general working " + std::to_string(c.lType) + " ";
        std::string strLine;
        // Keeps the first line of the working type and lets a later one replace it only if that
        // holds the expected words. If none does, the first line is still there for the failure
        // message.
        for (const std::string& strSummary : SummaryWorkingLines(run.strErr)) {
            // A working type stopped by several causes has a line per cause.
            if (strSummary.find(strWorking) != std::string::npos &&
                (strLine.empty() || strSummary.find(c.pszExpected) != std::string::npos))
                strLine = strSummary;
            // Whatever the change, no general working is left without its condition.
            if (strSummary.find("general working") != std::string::npos) {
                // Catches a line that stops at the bare statement. The check below catches one
                // that goes on with a semicolon, where a named condition would follow a colon.
                EXPECT_FALSE(strSummary.ends_with("did not take the bar")) << strSummary;
                EXPECT_EQ(strSummary.find("did not take the bar;"), std::string::npos) << strSummary;
            }
        }
        // If the working type has no line at all, strLine is empty, the search finds nothing and
        // the case fails, with the whole stderr printed to show why.
        EXPECT_NE(strLine.find(c.pszExpected), std::string::npos) << "the line: " << strLine << "\n" << run.strErr;
    }
}
