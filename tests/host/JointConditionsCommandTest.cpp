// A joint working that makes nothing names, at the end of the job, the condition of the joints or the
// host data that stopped it: the example window (or facade) with one working of the type on its bottom
// frame, changed the way a user slips, run by the real program.

#include "HostTestFiles.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadExample(const std::string& strName)
{
    std::ifstream in(fs::path(TARMEX_SOURCE_DIR) / "data" / "examples" / strName);
    return nlohmann::json::parse(in);
}

nlohmann::json& Connection(nlohmann::json& project, long lID)
{
    for (nlohmann::json& connection : project["connections"]) {
        if (connection["id"] == lID)
            return connection;
    }
    throw std::runtime_error("no connection " + std::to_string(lID));
}

nlohmann::json& Piece(nlohmann::json& project, long lID)
{
    for (nlohmann::json& piece : project["workPieces"]) {
        if (piece["id"] == lID)
            return piece;
    }
    throw std::runtime_error("no piece " + std::to_string(lID));
}

// The mullion joint 9 (at 615 mm on the bottom frame's face 4) without its partner joint 10.
void DropPartner(nlohmann::json& project)
{
    Connection(project, 9).erase("partner");
    Connection(project, 10).erase("partner");
}

// The mullion joint 9 names neither the mullion nor its joint back.
void DropJoinedProfile(nlohmann::json& project)
{
    DropPartner(project);
    Connection(project, 9).erase("connectedPiece");
}

struct SCase
{
    long lType;                                 // the joint working on the bottom frame
    long lConnection;                           // the joint it names, 0 for none
    const char* pszChange;                      // what the user changed
    std::function<void(nlohmann::json&)> fnChange;
    const char* pszCondition;                   // the words after "did not take the bar: "
};

// The project, written under its name beside its host data, run as a job; the lines of the workings that
// made nothing.
std::vector<std::string> RunJob(const CTemporaryFolder& folder, const std::string& strName, const nlohmann::json& project)
{
    const fs::path path = folder.Write(strName, project);
    const SHostRun run = RunHost(folder, "job " + Quoted(path) + " --answer no --settings " +
                                             Quoted(folder.Write("settings.json", std::string("{}"))) + " --out " +
                                             Quoted(folder.Path() / "out"));
    EXPECT_EQ(run.iExit, 0) << strName << "\n" << run.strErr;
    return SummaryWorkingLines(run.strErr);
}

// The example's workings that make nothing, whatever the bottom frame holds.
std::vector<std::string> RunWindow(const SCase& c, const CTemporaryFolder& folder)
{
    nlohmann::json project = ReadExample("FirstWindow.json");
    nlohmann::json working = {{"sort", 2}, {"type", c.lType}, {"side", 4}};
    if (c.lConnection != 0)
        working["connection"] = c.lConnection;
    Piece(project, 1)["workings"] = nlohmann::json::array({working});
    c.fnChange(project);
    // The use cases a case gives the bars, which the example's host data does not list.
    nlohmann::json hostData = ReadExample("FirstWindowHostData.json");
    hostData["useCases"].push_back({{"id", 30}, {"name", "Tuerrahmen"}, {"addIn", true}, {"families", {"OuterFrame"}}});
    hostData["useCases"].push_back({{"id", 230}, {"name", "Schwingfluegel"}, {"addIn", true}, {"families", {"Vent"}}});
    folder.Write("FirstWindowHostData.json", hostData);
    return RunJob(folder, "FirstWindow.json", project);
}

// The line of joint working lType, and that no line leaves its cause unnamed.
std::string LineOf(const std::vector<std::string>& vctLines, long lType)
{
    const std::string strHead = "joint working " + std::to_string(lType) + " ";
    std::string strFound;
    for (const std::string& strLine : vctLines) {
        EXPECT_FALSE(strLine.ends_with("did not take the bar")) << strLine;
        if (strLine.find(strHead) != std::string::npos)
            strFound = strLine;
    }
    return strFound;
}

} // namespace

TEST(CJointConditionsCommandTest, EachJointWorkingNamesTheConditionThatStoppedIt)
{
    const std::vector<SCase> vctCases = {
        {200, 9, "joint without its partner", DropPartner,
         "the joint 9 at 615 mm names no partner joint on the joined profile 470030 (\"partner\"), whose side gives "
         "the joined profile's rebate that the notch is keyed and measured by"},
        {201, 9, "joint without the joined profile", DropJoinedProfile,
         "the joint 9 at 615 mm names no joined profile (\"connectedPiece\")"},
        {202, 9, "joint without its partner", DropPartner,
         "the joint 9 at 615 mm names no partner joint on the joined profile 470030 (\"partner\"), whose side gives "
         "the joined profile's rebate that the holes are keyed and measured by"},
        {203, 9, "T-cleat joint on a face of rebate type 8",
         [](nlohmann::json& project) {
             Connection(project, 9)["type"] = 6;
             Connection(project, 10)["type"] = 6;
             Piece(project, 1)["rebates"][0]["type"] = 8;
         },
         "the joint 9 at 615 mm is a T-cleat joint on the bar's face 4, whose rebate of type 8 (100 or 8) takes no "
         "screw hole"},
        {204, 9, "bar with an inside reinforcement",
         [](nlohmann::json& project) { Piece(project, 1)["innerReinforcement"] = 12.5; },
         "it cuts back only a bar without an inside reinforcement; the bar's is 12.5 mm"},
        {205, 1, "mitre against a door frame",
         [](nlohmann::json& project) { Piece(project, 2)["useCase"] = 30; },
         "the joint 1 at 1230 mm is a mitre against the door frame 470010 (use case 30), which is notched on the frame "
         "instead"},
        {206, 9, "butt joint where a T-cleat joint belongs", [](nlohmann::json&) {},
         "the joint 9 at 615 mm is of type 1; it works only at the T-cleat joints of types 3, 5 and 6"},
        {207, 0, "working that names no joint", [](nlohmann::json&) {},
         "it names no joint (its \"connection\") to work at"},
        {210, 9, "joint at 75 degrees",
         [](nlohmann::json& project) {
             Connection(project, 9)["angle"] = 1.3089969389957472;
             Connection(project, 10)["angle"] = 1.3089969389957472;
         },
         "the joint 9 at 615 mm meets the bar at 75 degrees; it works only within 0.1 rad (5.7 degrees) of a right "
         "angle"},
        {232, 9, "joint without the joined profile", DropJoinedProfile,
         "the joint 9 at 615 mm names no joined profile (\"connectedPiece\")"},
        {240, 0, "working that names no joint", [](nlohmann::json&) {},
         "it names no joint (its \"connection\") to work at"},
        {241, 9, "joint without the joined profile", DropJoinedProfile,
         "the joint 9 at 615 mm names no joined profile (\"connectedPiece\")"},
        {244, 9, "joint without its partner", DropPartner,
         "the joint 9 at 615 mm names no partner joint on the joined profile 470030 (\"partner\"), whose side gives "
         "the joined profile's rebate that the holes are keyed and measured by"},
        {257, 9, "pivot-window bar in a fixed field",
         [](nlohmann::json& project) { Piece(project, 1)["useCase"] = 230; },
         "the bar of use case 230 is notched only in the field of a pivot window; its field 1 is of opening type 0"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(std::to_string(c.lType) + ": " + c.pszChange);
        CTemporaryFolder folder;
        const std::string strLine = LineOf(RunWindow(c, folder), c.lType);
        const std::string strWords = std::string("its own conditions did not take the bar: ") + c.pszCondition;
        EXPECT_NE(strLine.find(strWords), std::string::npos) << "line: " << strLine << "\nexpected: " << strWords;
    }
}

TEST(CJointConditionsCommandTest, TheSideDrillingOfAMullionWithoutItsTechnicalValueNamesThatAndNoFamily)
{
    CTemporaryFolder folder;
    nlohmann::json project = ReadExample("FirstFacade.json");
    Piece(project, 1).erase("techId");
    folder.Write("FirstFacadeHostData.json", ReadExample("FirstFacadeHostData.json"));
    const std::string strLine = LineOf(RunJob(folder, "FirstFacade.json", project), 223);
    EXPECT_NE(strLine.find("2 x joint working 223 "), std::string::npos) << strLine;
    EXPECT_NE(strLine.find("its own conditions did not take the bar: the T-cleat type 115 is drilled from the side "
                           "only where the bar's technical value of kind 7 is 1; the bar names no technical value "
                           "(its \"techId\")"),
              std::string::npos)
        << strLine;
    EXPECT_EQ(strLine.find("family"), std::string::npos) << strLine;
}
