// What `tarmex job` tells and writes where a job meets many bars alike: every working that missed its
// rule row is told as a missed key however many missed before it, a macro left out for a measure off
// its bar is counted in the summary, and identical facade transoms carrying the gasket punch mark stand
// as one bar record with their count, while transoms whose mark differs do not.

#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadData(const std::string& strFolder, const std::string& strName)
{
    std::ifstream in(fs::path(TARMEX_SOURCE_DIR) / "data" / strFolder / strName);
    return nlohmann::json::parse(in);
}

// The project run as a job in a folder of its own, its host data beside it.
struct SJob
{
    SHostRun run;
    std::string strJobFile; // the bytes of the job file made, empty when none
};

SJob RunJob(const nlohmann::json& project, const nlohmann::json& hostData)
{
    CTemporaryFolder folder;
    nlohmann::json copy = project;
    copy["hostData"] = "HostData.json";
    folder.Write("HostData.json", hostData);
    const fs::path path = folder.Write("Project.json", copy);
    SJob job;
    job.run = RunHost(folder, "job " + Quoted(path) + " --answer no --settings " +
                                  Quoted(folder.Write("settings.json", std::string("{}"))) + " --out " +
                                  Quoted(folder.Path() / "out"));
    if (fs::exists(folder.Path() / "out")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path() / "out")) {
            if (entry.path().extension() == ".pbz")
                job.strJobFile = ReadBytes(entry.path());
        }
    }
    return job;
}

// The lines of stderr that begin with strStart.
std::vector<std::string> LinesStarting(const std::string& strText, const std::string& strStart)
{
    std::vector<std::string> vctLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.rfind(strStart, 0) == 0)
            vctLines.push_back(strLine);
    }
    return vctLines;
}

nlohmann::json* PieceOf(nlohmann::json& project, long lID)
{
    for (nlohmann::json& piece : project["workPieces"]) {
        if (piece["id"] == lID)
            return &piece;
    }
    return nullptr;
}

} // namespace

TEST(JobSummaryCountsCommandTest, EveryFrameFixingThatMissedItsRuleRowIsToldAsAMissedKeyPastSixteenOfThem)
{
    // The demo's left door frame misses its fixing's rule row; twenty frames more like it, each with
    // only that working, of a fixing type the rules lack, the frame's joint at its end (so its fixing
    // asks its rules) and an optimisation number of its own: more missed keys than the summary makes
    // texts of.
    nlohmann::json demo = ReadData("demo", "DemoProject.json");
    const nlohmann::json frame = *PieceOf(demo, 10);
    nlohmann::json joint;
    for (const nlohmann::json& connection : demo["connections"]) {
        if (connection["piece"] == 10)
            joint = connection;
    }
    ASSERT_FALSE(joint.is_null());
    joint.erase("partner");
    for (long i = 0; i < 20; ++i) {
        nlohmann::json copy = frame;
        copy["id"] = 1000 + i;
        copy["optimisationNumbers"] = nlohmann::json::array({1000 + i});
        copy["workings"] = nlohmann::json::array({frame["workings"][2]});
        copy["workings"][0]["info"]["FixingType"] = 7;
        demo["workPieces"].push_back(copy);
        joint["id"] = 5000 + i;
        joint["piece"] = 1000 + i;
        demo["connections"].push_back(joint);
        demo["optimisation"]["articles"].push_back({{"optimNr", 1000 + i}, {"article", "480010"}});
    }
    const SJob job = RunJob(demo, ReadData("demo", "HostData.json"));
    ASSERT_EQ(job.run.iExit, 0) << job.run.strErr;
    const std::vector<std::string> vctLines = LinesStarting(job.run.strErr, "tarmex:   21 x general working 104 ");
    ASSERT_EQ(vctLines.size(), 1u) << job.run.strErr;
    EXPECT_EQ(vctLines[0], "tarmex:   21 x general working 104 \"Befestigungsbearbeitung am Blendrahmen\"; no rule row for "
                           "WorkID=104 AND Type=3 AND UseCaseID=8 AND System=30 AND Name1='TBL' AND Wert1='1' AND "
                           "Name2='ProfileType' AND Wert2='TBL', WorkID=104 AND Type=7 AND UseCaseID=8 AND System=30 AND "
                           "Name1='TBL' AND Wert1='1' AND Name2='ProfileType' AND Wert2='TBL'");
}

TEST(JobSummaryCountsCommandTest, AMacroLeftOutForAMeasureOffItsBarIsCountedWithTheMeasureAndTheBar)
{
    // The parapet's drainage puts a slot 80 mm from each end: on a bar of 70 mm both lie off it.
    nlohmann::json demo = ReadData("demo", "DemoProject.json");
    (*PieceOf(demo, 207))["length"] = 70.0;
    const SJob job = RunJob(demo, ReadData("demo", "HostData.json"));
    ASSERT_EQ(job.run.iExit, 0) << job.run.strErr;
    const std::vector<std::string> vctLines = LinesStarting(job.run.strErr, "tarmex:   2 macro(s) left out: ");
    ASSERT_EQ(vctLines.size(), 1u) << job.run.strErr;
    EXPECT_EQ(vctLines[0], "tarmex:   2 macro(s) left out: general working 101 \"Entwässerung\", its measure off the bar: "
                           "80 mm on piece 207 \"Brüstungsprofil\" (475331, 70 mm long), -10 mm on piece 207 "
                           "\"Brüstungsprofil\" (475331, 70 mm long)");
    // The user's own note per macro stays as it always was.
    EXPECT_NE(job.run.strErr.find("Dieses Makro wird ausgelassen"), std::string::npos) << job.run.strErr;
}

namespace {

// The first facade bay's mullion with a transom joined at each of vctTransoms (the position of the
// transom's own joint along it), each transom carrying only the gasket punch mark at that joint.
nlohmann::json TransomBay(const std::vector<double>& vctTransoms)
{
    nlohmann::json bay = ReadData("examples", "FirstFacade.json");
    nlohmann::json mullion = bay["workPieces"][0];
    const nlohmann::json transom = bay["workPieces"][2];
    const nlohmann::json mullionJoint = bay["connections"][2];
    const nlohmann::json transomJoint = bay["connections"][3];
    mullion["workings"] = nlohmann::json::array();
    bay["workPieces"] = nlohmann::json::array({mullion});
    bay["connections"] = nlohmann::json::array();
    bay["optimisation"]["articles"] = nlohmann::json::array({{{"optimNr", 1}, {"article", "322150"}}});
    long lNumber = 10;
    for (double dPosition : vctTransoms) {
        const long lPiece = lNumber;
        const long lOnMullion = 100 + 2 * lNumber;
        const long lOnTransom = lOnMullion + 1;
        nlohmann::json piece = transom;
        piece["id"] = lPiece;
        piece["optimisationNumbers"] = nlohmann::json::array({lNumber});
        piece["workings"] = nlohmann::json::array(
            {{{"sort", 2}, {"type", 228}, {"side", dPosition > 0.0 ? 2 : 1}, {"connection", lOnTransom}}});
        bay["workPieces"].push_back(piece);
        bay["optimisation"]["articles"].push_back({{"optimNr", lNumber}, {"article", "322160"}});
        nlohmann::json onMullion = mullionJoint;
        onMullion["id"] = lOnMullion;
        onMullion["position"] = 500.0 * static_cast<double>(lNumber - 9);
        onMullion["connectedPiece"] = lPiece;
        onMullion["partner"] = lOnTransom;
        nlohmann::json onTransom = transomJoint;
        onTransom["id"] = lOnTransom;
        onTransom["piece"] = lPiece;
        onTransom["position"] = dPosition;
        onTransom["side"] = dPosition > 0.0 ? 2 : 1; // its start or its end
        onTransom["partner"] = lOnMullion;
        bay["connections"].push_back(onMullion);
        bay["connections"].push_back(onTransom);
        ++lNumber;
    }
    return bay;
}

// The head lines of the transoms (article 322160) in the job file.
std::vector<std::string> TransomHeads(const std::string& strJobFile)
{
    std::vector<std::string> vctHeads;
    for (const std::string& strLine : LinesStarting(strJobFile, "S")) {
        if (strLine.find("P322160") != std::string::npos)
            vctHeads.push_back(strLine);
    }
    return vctHeads;
}

} // namespace

TEST(JobGroupingCommandTest, TransomsWhoseMachiningIsIdenticalStandAsOneRecordAlsoWithTheGasketPunchMark)
{
    struct SCase
    {
        const char* pszName;
        std::vector<double> vctTransoms;
        std::vector<std::string> vctRepetitions; // of the transoms' head lines, in the file's order
    };
    const SCase aCases[] = {
        {"eight transoms marked at their start: one record for eight", {0, 0, 0, 0, 0, 0, 0, 0}, {"W008"}},
        {"two marked at their start, one at 1450 mm: the mark differs, two records", {0, 1450.0, 0}, {"W002", "W001"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const SJob job = RunJob(TransomBay(c.vctTransoms), ReadData("examples", "FirstFacadeHostData.json"));
        ASSERT_EQ(job.run.iExit, 0) << job.run.strErr;
        const std::vector<std::string> vctHeads = TransomHeads(job.strJobFile);
        std::vector<std::string> vctRepetitions;
        for (const std::string& strHead : vctHeads)
            vctRepetitions.push_back(strHead.substr(34, 4));
        EXPECT_EQ(vctRepetitions, c.vctRepetitions) << job.strJobFile;
        // Every transom record carries its punch mark.
        EXPECT_EQ(LinesStarting(job.strJobFile, "BS000712").size(), c.vctRepetitions.size()) << job.strJobFile;
    }
}
