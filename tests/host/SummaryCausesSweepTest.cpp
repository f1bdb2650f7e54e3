// Whatever a user changes of a project, a working that makes nothing says why and on which bar: no line
// of the job summary ends in "did not take the bar" without the condition or leaves out the bar, and no
// warning the job tells leaves out the bar it is about. The sweep runs the demo and every example
// as bundled and with the slips users make, one bar at a time: a joint dropped, a joint moved to the
// opposite face, the rebates removed, and the bar's profile type, use case or system changed to another
// that the host data knows.

#include "HostTestFiles.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SProject
{
    const char* pszFolder;
    const char* pszProject;
    const char* pszHostData;
};

const SProject s_aProjects[] = {
    {"demo", "DemoProject.json", "HostData.json"},
    {"examples", "FirstWindow.json", "FirstWindowHostData.json"},
    {"examples", "FirstDoor.json", "FirstDoorHostData.json"},
    {"examples", "FirstFacade.json", "FirstFacadeHostData.json"},
    {"examples", "FirstSlidingDoor.json", "FirstSlidingDoorHostData.json"},
    {"examples", "FirstDoorCloser.json", "FirstDoorCloserHostData.json"},
};

// The opposite face: start and end, top and bottom, left and right.
long OppositeSide(long lSide)
{
    switch (lSide) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 5;
    case 5: return 3;
    case 4: return 6;
    default: return 4;
    }
}

// The first joint on the piece, null when it has none.
nlohmann::json* FirstJointOf(nlohmann::json& project, const nlohmann::json& piece)
{
    for (nlohmann::json& connection : project["connections"]) {
        if (connection["piece"] == piece["id"])
            return &connection;
    }
    return nullptr;
}

// Drops the joint, the partner's mention of it and the workings that name it: the loader still takes the
// project.
void DropJoint(nlohmann::json& project, long lJoint)
{
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& connection : project["connections"]) {
        if (connection["id"] == lJoint)
            continue;
        if (connection.contains("partner") && connection["partner"] == lJoint)
            connection.erase("partner");
        kept.push_back(connection);
    }
    project["connections"] = kept;
    for (nlohmann::json& piece : project["workPieces"]) {
        nlohmann::json workings = nlohmann::json::array();
        for (const nlohmann::json& working : piece.value("workings", nlohmann::json::array())) {
            const bool bNames = (working.contains("connection") && working["connection"] == lJoint) ||
                                (working.contains("connection2") && working["connection2"] == lJoint);
            if (!bNames)
                workings.push_back(working);
        }
        piece["workings"] = workings;
    }
}

// The next id of the host data's list after lCurrent (the first when lCurrent is the last or unknown).
long NextId(const nlohmann::json& list, long lCurrent)
{
    std::vector<long> vctIDs;
    for (const nlohmann::json& item : list)
        vctIDs.push_back(item["id"].get<long>());
    for (size_t i = 0; i < vctIDs.size(); ++i) {
        if (vctIDs[i] == lCurrent)
            return vctIDs[(i + 1) % vctIDs.size()];
    }
    return vctIDs.empty() ? lCurrent : vctIDs.front();
}

// A project and its host data as a slip changes them.
struct SVariant
{
    nlohmann::json project;
    nlohmann::json hostData;
};

// A slip made on the piece at the index; false when the piece offers nothing to change.
using Slip = std::function<bool(SVariant& variant, size_t nPiece)>;

struct SSlip
{
    const char* pszName;
    Slip fnSlip;
};

const SSlip s_aSlips[] = {
    {"a joint dropped",
     [](SVariant& run, size_t nPiece) {
         nlohmann::json* pJoint = FirstJointOf(run.project, run.project["workPieces"][nPiece]);
         if (!pJoint)
             return false;
         DropJoint(run.project, (*pJoint)["id"].get<long>());
         return true;
     }},
    {"a joint moved to the opposite face",
     [](SVariant& run, size_t nPiece) {
         nlohmann::json* pJoint = FirstJointOf(run.project, run.project["workPieces"][nPiece]);
         if (!pJoint)
             return false;
         (*pJoint)["side"] = OppositeSide((*pJoint)["side"].get<long>());
         return true;
     }},
    {"the rebates removed",
     [](SVariant& run, size_t nPiece) {
         nlohmann::json& piece = run.project["workPieces"][nPiece];
         if (!piece.contains("rebates"))
             return false;
         piece.erase("rebates");
         return true;
     }},
    {"another profile type",
     [](SVariant& run, size_t nPiece) {
         const nlohmann::json& piece = run.project["workPieces"][nPiece];
         for (nlohmann::json& profile : run.hostData["profiles"]) {
             if (profile["article"] == piece["article"]) {
                 profile["profileType"] = profile.value("profileType", 0L) + 1;
                 return true;
             }
         }
         return false;
     }},
    {"another use case",
     [](SVariant& run, size_t nPiece) {
         nlohmann::json& piece = run.project["workPieces"][nPiece];
         const long lUseCase = piece["useCase"].get<long>();
         const long lOther = NextId(run.hostData["useCases"], lUseCase);
         piece["useCase"] = lOther;
         return lOther != lUseCase;
     }},
    {"another system",
     [](SVariant& run, size_t nPiece) {
         nlohmann::json& piece = run.project["workPieces"][nPiece];
         const long lSystem = piece["systems"]["base"].get<long>();
         const long lOther = NextId(run.hostData["systems"], lSystem);
         piece["systems"]["base"] = lOther;
         return lOther != lSystem;
     }},
};

// The lines of the run's summary that name no condition, or no bar that carries the working: in an
// order of thousands of copies a line without its bar leaves the user searching.
std::vector<std::string> BareLines(const SHostRun& job)
{
    std::vector<std::string> vctBare;
    for (const std::string& strLine : SummaryWorkingLines(job.strErr)) {
        const bool bNoCondition = strLine.ends_with("did not take the bar") || strLine.find("did not take the bar;") != std::string::npos;
        const bool bNoBar = strLine.find("on piece ") == std::string::npos;
        if (bNoCondition || bNoBar)
            vctBare.push_back(strLine);
    }
    return vctBare;
}

// The warnings the job told before its summary that name neither a bar nor a part of the project that
// is no bar (a field, the optimisation's list).
std::vector<std::string> WarningsWithoutTheirBar(const SHostRun& job)
{
    std::vector<std::string> vctBare;
    std::istringstream in(job.strErr);
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find("tarmex: warning: ") != 0)
            continue;
        const bool bBar = strLine.find(": piece ") != std::string::npos;
        const bool bNoBar = strLine.find(": /fields/") != std::string::npos || strLine.find(": /optimisation/") != std::string::npos;
        if (!bBar && !bNoBar)
            vctBare.push_back(strLine);
    }
    return vctBare;
}

nlohmann::json ReadSweepData(const std::string& strFolder, const std::string& strName)
{
    std::ifstream in(std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / strFolder / strName);
    return nlohmann::json::parse(in, nullptr, true, true);
}

// The variant as a job in the folder, under names of the run's number; every run of the folder shares
// its rules, made once by the first.
SHostRun RunVariant(const CTemporaryFolder& folder, const SVariant& variant, long lRun)
{
    const std::string strRun = std::to_string(lRun);
    nlohmann::json project = variant.project;
    project["hostData"] = "HostData" + strRun + ".json";
    folder.Write("HostData" + strRun + ".json", variant.hostData);
    const std::filesystem::path pathProject = folder.Write("Project" + strRun + ".json", project);
    const std::filesystem::path pathOut = folder.Path() / ("out" + strRun);
    const SHostRun job = RunHost(folder, "job " + Quoted(pathProject) + " --answer no --settings " +
                                             Quoted(folder.Path() / "settings.json") + " --out " + Quoted(pathOut));
    std::filesystem::remove_all(pathOut);
    return job;
}

} // namespace

TEST(SummaryCausesSweepTest, NoWorkingOfTheDemoOrTheExamplesIsLeftWithoutItsConditionWhateverTheSlip)
{
    CTemporaryFolder folder;
    folder.Write("settings.json", std::string("{}"));
    long lRuns = 0;
    for (const SProject& source : s_aProjects) {
        SCOPED_TRACE(source.pszProject);
        const SVariant bundled{ReadSweepData(source.pszFolder, source.pszProject), ReadSweepData(source.pszFolder, source.pszHostData)};
        {
            const SHostRun job = RunVariant(folder, bundled, ++lRuns);
            ASSERT_EQ(job.iExit, 0) << job.strErr;
            EXPECT_EQ(BareLines(job), std::vector<std::string>()) << "as bundled";
            EXPECT_EQ(WarningsWithoutTheirBar(job), std::vector<std::string>()) << "as bundled";
        }
        const nlohmann::json& pieces = bundled.project["workPieces"];
        for (const SSlip& slip : s_aSlips) {
            for (size_t nPiece = 0; nPiece < pieces.size(); ++nPiece) {
                // Only bars with workings can leave a working without its condition.
                SVariant variant = bundled;
                if (pieces[nPiece].value("workings", nlohmann::json::array()).empty() || !slip.fnSlip(variant, nPiece))
                    continue;
                // A slip that leaves every bar out still ends with the summary; one the loader refuses has none.
                const SHostRun job = RunVariant(folder, variant, ++lRuns);
                EXPECT_EQ(BareLines(job), std::vector<std::string>()) << slip.pszName << " on piece " << pieces[nPiece]["id"];
                EXPECT_EQ(WarningsWithoutTheirBar(job), std::vector<std::string>())
                    << slip.pszName << " on piece " << pieces[nPiece]["id"];
            }
        }
    }
    // The slips reach bars of every project: the sweep is not empty.
    EXPECT_GT(lRuns, 100);
}
