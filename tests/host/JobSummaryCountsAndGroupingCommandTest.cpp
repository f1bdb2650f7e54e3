// What `tarmex job` tells and writes where a job meets many bars alike: every working that missed its
// rule row is told as a missed key however many missed before it, a macro left out for a measure off
// its bar is counted in the summary, identical facade transoms carrying the gasket punch mark stand
// as one bar record with their count, while transoms whose mark differs do not, and a large order of
// identical windows is machined whole: its groups past 999 bars in several records, the side file
// listing each record's bars (and no bar the job left out) and the summary counting the bars the job
// file holds.

#include "CopiedWindow.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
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
    EXPECT_EQ(vctLines[0], "tarmex:   21 x general working 104 \"Befestigungsbearbeitung am Blendrahmen\" (first on piece 13 "
                           "\"Türflügel Bandseite\"); no rule row for "
                           "WorkID=104 AND Type=3 AND UseCaseID=8 AND System=30 AND Name1='TBL' AND Wert1='1' AND "
                           "Name2='ProfileType' AND Wert2='TBL', WorkID=104 AND Type=7 AND UseCaseID=8 AND System=30 AND "
                           "Name1='TBL' AND Wert1='1' AND Name2='ProfileType' AND Wert2='TBL'");
}

TEST(JobSummaryCountsCommandTest, AMacroLeftOutForAMeasureOffItsBarIsCountedWithTheMeasureAndTheBar)
{
    // The parapet's drainage puts a slot 80 mm from each end: on a bar of 70 mm both lie off it. The line
    // names a bar once, with its measures, and the first three bars are three different bars.
    const std::string strParapet = "\"Brüstungsprofil\" (475331, 70 mm long) (2 macros)";
    struct SCase
    {
        const char* pszName;
        long lCopies; // further short parapets, pieces 2070, 2071, ...
        std::string strLine;
    };
    const SCase aCases[] = {
        {"one short parapet", 0,
         "tarmex:   2 macro(s) left out: general working 101 \"Entwässerung\", its measure off the bar: 80 mm and -10 mm on "
         "piece 207 " + strParapet},
        {"four short parapets", 3,
         "tarmex:   8 macro(s) left out: general working 101 \"Entwässerung\", its measure off the bar: 80 mm and -10 mm on "
         "piece 207 " + strParapet + ", 80 mm and -10 mm on piece 2070 " + strParapet + ", 80 mm and -10 mm on piece 2071 " +
             strParapet + ", ..."},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        nlohmann::json demo = ReadData("demo", "DemoProject.json");
        nlohmann::json& parapet = *PieceOf(demo, 207);
        parapet["length"] = 70.0;
        for (long i = 0; i < c.lCopies; ++i) {
            nlohmann::json copy = parapet;
            copy["id"] = 2070 + i;
            copy["optimisationNumbers"] = nlohmann::json::array({2070 + i});
            demo["optimisation"]["articles"].push_back({{"optimNr", 2070 + i}, {"article", "475331"}});
            demo["workPieces"].push_back(copy);
        }
        const SJob job = RunJob(demo, ReadData("demo", "HostData.json"));
        ASSERT_EQ(job.run.iExit, 0) << job.run.strErr;
        const std::vector<std::string> vctLines = LinesStarting(job.run.strErr, "tarmex:   " + std::to_string(2 + 2 * c.lCopies) +
                                                                                    " macro(s) left out: ");
        ASSERT_EQ(vctLines.size(), 1u) << job.run.strErr;
        EXPECT_EQ(vctLines[0], c.strLine);
        // The user's own note per macro stays as it always was.
        EXPECT_NE(job.run.strErr.find("Dieses Makro wird ausgelassen"), std::string::npos) << job.run.strErr;
    }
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

namespace {

// One bar record of a job file: the bar it is (its lines, the head line without its number and
// repetition), its optimisation number and its repetition.
struct SRecord
{
    std::string strBar;
    long lNumber = 0;
    long lRepetition = 0;
};

std::vector<SRecord> Records(const std::string& strJobFile)
{
    std::vector<SRecord> vctRecords;
    std::istringstream in(strJobFile);
    for (std::string strLine; std::getline(in, strLine);) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.size() == 69 && strLine[0] == 'S' && strLine[34] == 'W') {
            std::string strBar = strLine;
            strBar.replace(12, 4, "####").replace(35, 3, "###");
            vctRecords.push_back({strBar, std::stol(strLine.substr(12, 4)), std::stol(strLine.substr(35, 3))});
        } else if (!vctRecords.empty() && strLine.rfind("BS", 0) == 0) {
            vctRecords.back().strBar += "\n" + strLine;
        }
    }
    return vctRecords;
}

// The repetitions of each bar's records, in file order: a bar's records stand one after the other.
// Counted by the sequences, which a test compares whatever the bars' order.
std::map<std::vector<long>, int> RepetitionsOfEachBar(const std::vector<SRecord>& vctRecords)
{
    std::map<std::string, std::vector<long>> mapOfBar;
    std::string strPrevious;
    for (const SRecord& record : vctRecords) {
        std::vector<long>& vct = mapOfBar[record.strBar];
        EXPECT_TRUE(vct.empty() || record.strBar == strPrevious) << record.strBar << " stands apart";
        vct.push_back(record.lRepetition);
        strPrevious = record.strBar;
    }
    std::map<std::vector<long>, int> mapCounts;
    for (const auto& [strBar, vct] : mapOfBar)
        ++mapCounts[vct];
    return mapCounts;
}

long SumOfRepetitions(const std::vector<SRecord>& vctRecords)
{
    long lSum = 0;
    for (const SRecord& record : vctRecords)
        lSum += record.lRepetition;
    return lSum;
}

// `tarmex job` on a copied window: the job, its records and its side file.
struct SWindowOrder
{
    SJob job;
    std::vector<SRecord> vctRecords;
    std::string strSideFile;
};

// fnChange, when given, changes the copied project first.
SWindowOrder RunWindowOrder(long lCopies, const std::function<void(nlohmann::json&)>& fnChange = {})
{
    CTemporaryFolder folder;
    nlohmann::json project = CopiedWindow(lCopies);
    if (fnChange)
        fnChange(project);
    project["hostData"] = "HostData.json";
    folder.Write("HostData.json", ReadData("examples", "FirstWindowHostData.json"));
    const fs::path path = folder.Write("Project.json", project);
    SWindowOrder order;
    order.job.run = RunHost(folder, "job " + Quoted(path) + " --answer no --settings " +
                                        Quoted(folder.Write("settings.json", std::string("{}"))) + " --out " +
                                        Quoted(folder.Path() / "out"));
    if (fs::exists(folder.Path() / "out")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path() / "out")) {
            if (entry.path().extension() == ".pbz")
                order.job.strJobFile = ReadBytes(entry.path());
            if (entry.path().extension() == ".cmp")
                order.strSideFile = ReadBytes(entry.path());
        }
    }
    order.vctRecords = Records(order.job.strJobFile);
    return order;
}

// The summary's first line for the counts.
std::string SummaryLine(long lConsidered, long lWritten)
{
    return "tarmex: Job summary: " + std::to_string(lConsidered) + " bar(s) considered, " + std::to_string(lWritten) +
           " written, " + std::to_string(lConsidered - lWritten) + " left out.";
}

// The side file's lists: per header line ("Gruppe", text 15461) its optimisation number and the
// numbers of the member lines ("Teil", text 31441) below it.
std::vector<std::pair<long, std::vector<long>>> SideLists(const std::string& strSideFile)
{
    std::vector<std::pair<long, std::vector<long>>> vctLists;
    std::istringstream in(strSideFile);
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream fields(strLine);
        std::string strLabel;
        if (!(fields >> strLabel) || (strLabel != "Gruppe" && strLabel != "Teil"))
            continue;
        // The profile name may hold blanks: the number is the last field.
        const std::string strRest = strLine.substr(0, strLine.find_last_not_of(" \r") + 1);
        const long lNumber = std::stol(strRest.substr(strRest.find_last_of(' ') + 1));
        if (strLabel == "Gruppe")
            vctLists.push_back({lNumber, {}});
        else if (strLabel == "Teil" && !vctLists.empty())
            vctLists.back().second.push_back(lNumber);
    }
    return vctLists;
}

// The side file lists every record of more than one bar under the optimisation number its head line
// carries, with as many bars as the record repeats.
void ExpectSideFileListsEachRecord(const std::string& strSideFile, const std::vector<SRecord>& vctRecords)
{
    std::map<long, long> mapListed; // header -> its members
    const auto vctLists = SideLists(strSideFile);
    for (const auto& [lHeader, vctMembers] : vctLists) {
        EXPECT_FALSE(mapListed.count(lHeader)) << lHeader << " listed twice";
        mapListed[lHeader] = static_cast<long>(vctMembers.size());
    }
    size_t nRepeated = 0;
    for (const SRecord& record : vctRecords) {
        if (record.lRepetition < 2)
            continue;
        ++nRepeated;
        EXPECT_EQ(mapListed[record.lNumber], record.lRepetition) << record.strBar << " " << record.lNumber;
    }
    EXPECT_EQ(vctLists.size(), nRepeated);
}

} // namespace

TEST(JobGroupingCommandTest, AnOrderOfTwoAndAHalfThousandWindowsWritesEveryBarInRecordsOfAtMost999)
{
    // Each of the window's five bars has an optimisation number and machining macros: 12,500 bars. The
    // bottom frame, the top frame and the mullion are groups of 2,500 identical bars; the two side
    // frames are alike, one group of 5,000.
    const SWindowOrder order = RunWindowOrder(2500);
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_EQ(SumOfRepetitions(order.vctRecords), 12500) << order.job.strJobFile.substr(0, 2000);
    EXPECT_EQ(RepetitionsOfEachBar(order.vctRecords),
              (std::map<std::vector<long>, int>{{{999, 999, 502}, 3}, {{999, 999, 999, 999, 999, 5}, 1}}));
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex: Job summary:"),
              std::vector<std::string>{SummaryLine(12500, 12500)})
        << order.job.run.strErr;
    EXPECT_EQ(order.job.run.strErr.find("repetition limit"), std::string::npos) << order.job.run.strErr;
    ExpectSideFileListsEachRecord(order.strSideFile, order.vctRecords);
    // A record's head names its first bar: the first record of a group its first bar, copy 0's.
    std::set<long> setFirstCopy;
    const nlohmann::json window = ReadData("examples", "FirstWindow.json");
    for (const nlohmann::json& piece : window["workPieces"])
        setFirstCopy.insert(piece["optimisationNumbers"][0].get<long>());
    std::set<std::string> setBars;
    for (const SRecord& record : order.vctRecords) {
        if (setBars.insert(record.strBar).second) {
            EXPECT_TRUE(setFirstCopy.count(record.lNumber)) << record.strBar << " " << record.lNumber;
        }
    }
}

TEST(JobGroupingCommandTest, NineHundredNinetyNineIdenticalBarsAreOneRecordAThousandAreTwo)
{
    struct SCase
    {
        long lCopies;
        std::map<std::vector<long>, int> mapRepetitions; // the records of each group of identical bars
    };
    const SCase aCases[] = {
        {999, {{{999}, 3}, {{999, 999}, 1}}},
        {1000, {{{999, 1}, 3}, {{999, 999, 2}, 1}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lCopies);
        const SWindowOrder order = RunWindowOrder(c.lCopies);
        ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
        EXPECT_EQ(RepetitionsOfEachBar(order.vctRecords), c.mapRepetitions);
        EXPECT_EQ(SumOfRepetitions(order.vctRecords), 5 * c.lCopies);
        EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex: Job summary:"),
                  std::vector<std::string>{SummaryLine(5 * c.lCopies, 5 * c.lCopies)})
            << order.job.run.strErr;
        ExpectSideFileListsEachRecord(order.strSideFile, order.vctRecords);
    }
}

namespace {

// The bottom frame of the window's copy: the first of its five bars.
nlohmann::json& BottomFrameOf(nlohmann::json& project, long lCopy)
{
    return project["workPieces"][static_cast<size_t>(5 * lCopy)];
}

// The lines of the side file's list headed by lNumber, in file order.
std::vector<std::vector<long>> ListsHeadedBy(const std::string& strSideFile, long lNumber)
{
    std::vector<std::vector<long>> vctLists;
    for (const auto& [lHeader, vctMembers] : SideLists(strSideFile)) {
        if (lHeader == lNumber)
            vctLists.push_back(vctMembers);
    }
    return vctLists;
}

} // namespace

TEST(JobGroupingCommandTest, ABarWhoseNumberTheJobFileCannotHoldCostsNoOtherBarOfItsGroup)
{
    // 1,200 identical bottom frames, the 1,000th numbered 12000 (which `check` warns of): the group's
    // second record is headed by the first of its bars whose number fits, so no bar is lost, and its
    // list in the side file holds that record's 201 bars, 12000 among them.
    const SWindowOrder order = RunWindowOrder(1200, [](nlohmann::json& project) {
        BottomFrameOf(project, 999)["optimisationNumbers"] = nlohmann::json::array({12000});
        project["optimisation"]["articles"].push_back({{"optimNr", 12000}, {"article", "470010"}});
    });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_NE(order.job.run.strErr.find("(number 12000): the optimisation number does not fit the job file"), std::string::npos)
        << order.job.run.strErr;
    EXPECT_EQ(SumOfRepetitions(order.vctRecords), 6000);
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex: Job summary:"), std::vector<std::string>{SummaryLine(6000, 6000)})
        << order.job.run.strErr;
    // Copy 1,000's bottom frame (number 1 + 5 x 1000) heads the second record.
    const auto itRecord = std::find_if(order.vctRecords.begin(), order.vctRecords.end(),
                                       [](const SRecord& record) { return record.lRepetition == 201; });
    ASSERT_NE(itRecord, order.vctRecords.end()) << order.job.strJobFile.substr(0, 2000);
    EXPECT_EQ(itRecord->lNumber, 5001);
    const std::vector<std::vector<long>> vctLists = ListsHeadedBy(order.strSideFile, 5001);
    ASSERT_EQ(vctLists.size(), 1u);
    EXPECT_EQ(vctLists[0].size(), 201u);
    EXPECT_NE(std::find(vctLists[0].begin(), vctLists[0].end(), 12000), vctLists[0].end());
    ExpectSideFileListsEachRecord(order.strSideFile, order.vctRecords);
}

TEST(JobGroupingCommandTest, TwoGroupsTheHostGaveOneNumberListEachItsOwnBars)
{
    // Copies 0 and 1 of the bottom frame are one group (numbers 1 and 6); copies 2 and 3, 10 mm longer,
    // another (11 and 16), whose first bar the host numbered 1 as well (which `check` warns of). Each
    // record's list in the side file holds its own two bars.
    const SWindowOrder order = RunWindowOrder(4, [](nlohmann::json& project) {
        for (long lCopy : {2, 3})
            BottomFrameOf(project, lCopy)["length"] = 1240.0;
        BottomFrameOf(project, 2)["optimisationNumbers"] = nlohmann::json::array({1});
    });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_NE(order.job.run.strErr.find("(number 1, first given to piece 1 \"Blendrahmen unten\" at /workPieces/0; length 1240 mm "
                                        "instead of 1230 mm): the optimisation number stands for another bar"),
              std::string::npos)
        << order.job.run.strErr;
    EXPECT_EQ(SumOfRepetitions(order.vctRecords), 20);
    std::vector<std::vector<long>> vctLists = ListsHeadedBy(order.strSideFile, 1);
    std::sort(vctLists.begin(), vctLists.end());
    EXPECT_EQ(vctLists, (std::vector<std::vector<long>>{{1, 6}, {1, 16}})) << order.strSideFile;
}

TEST(JobGroupingCommandTest, ABarLeftOutWithoutMacrosIsListedInNoGroup)
{
    // Copy 0's mullion, of numbers 5 and 9000, loses its workings: no macro, so it is left out. The
    // other mullions (10 and 15) stand as one record, the 14 other bars in four. The side file lists no bar of the left-out
    // mullion, also where the host gave its number 5 to copy 1's mullion (which `check` warns of).
    struct SCase
    {
        const char* pszName;
        bool bNumberGivenTwice;
        std::vector<std::pair<long, std::vector<long>>> vctLists;
    };
    const SCase aCases[] = {
        {"numbers of its own", false, {{1, {1, 6, 11}}, {2, {2, 4, 7, 9, 12, 14}}, {3, {3, 8, 13}}, {10, {10, 15}}}},
        {"its first number given to another mullion", true,
         {{1, {1, 6, 11}}, {2, {2, 4, 7, 9, 12, 14}}, {3, {3, 8, 13}}, {5, {5, 15}}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const SWindowOrder order = RunWindowOrder(3, [&](nlohmann::json& project) {
            nlohmann::json& mullion = project["workPieces"][4];
            mullion["workings"] = nlohmann::json::array();
            mullion["optimisationNumbers"] = nlohmann::json::array({5, 9000});
            project["optimisation"]["articles"].push_back({{"optimNr", 9000}, {"article", mullion["article"]}});
            if (c.bNumberGivenTwice)
                project["workPieces"][9]["optimisationNumbers"] = nlohmann::json::array({5});
        });
        ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
        EXPECT_EQ(SumOfRepetitions(order.vctRecords), 14) << order.job.strJobFile;
        EXPECT_EQ(SideLists(order.strSideFile), c.vctLists) << order.strSideFile;
        ExpectSideFileListsEachRecord(order.strSideFile, order.vctRecords);
    }
}

TEST(JobGroupingCommandTest, ARecordLeftOutAtWritingIsListedInNoGroup)
{
    // The bottom frames of the three copies are 10,000 mm long, a length no head line holds: the job file
    // leaves their record out, and the side file lists none of their bars, also where the host gave copy
    // 0's frame the number that heads the side frames' record (which `check` warns of).
    struct SCase
    {
        const char* pszName;
        bool bNumberOfAnotherRecord;
    };
    const SCase aCases[] = {{"numbers of their own", false}, {"its number heading another record", true}};
    const std::vector<std::pair<long, std::vector<long>>> vctLists = {{2, {2, 4, 7, 9, 12, 14}}, {3, {3, 8, 13}}, {5, {5, 10, 15}}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const SWindowOrder order = RunWindowOrder(3, [&](nlohmann::json& project) {
            for (long lCopy : {0, 1, 2})
                BottomFrameOf(project, lCopy)["length"] = 10000.0;
            if (c.bNumberOfAnotherRecord)
                BottomFrameOf(project, 0)["optimisationNumbers"] = nlohmann::json::array({2});
        });
        ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
        EXPECT_EQ(SumOfRepetitions(order.vctRecords), 12) << order.job.strJobFile;
        EXPECT_EQ(SideLists(order.strSideFile), vctLists) << order.strSideFile;
        ExpectSideFileListsEachRecord(order.strSideFile, order.vctRecords);
    }
}

TEST(JobWarningsCommandTest, AThousandBarsWithTheirCutsInRadiansTellOneLineNamingTheFirstBars)
{
    // 200 windows, every cut angle typed in radians (0.785 and 1.571): 2,000 warnings of one fault, whatever
    // the value. The job and `check` tell it in one line with its count and its first places; --strict
    // counts every warning.
    const auto inRadians = [](nlohmann::json& project) {
        for (nlohmann::json& piece : project["workPieces"]) {
            for (nlohmann::json& angle : piece["angles"]) {
                if (angle.get<double>() != 0.0)
                    angle = std::round(angle.get<double>() * 3.141592653589793 / 180.0 * 1000.0) / 1000.0;
            }
        }
    };
    const std::string strLine = "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/0 (0.785 degrees), piece 1 \"Blendrahmen "
                                "unten\" at /workPieces/0/angles/1 (0.785 degrees), piece 2 \"Blendrahmen rechts\" at "
                                "/workPieces/1/angles/0 (0.785 degrees), and 1,997 more alike: the cut angle is no cut a saw "
                                "makes: an end is uncut (0) or cut at 10 to 170 degrees; angles are given in degrees, not radians";
    const SWindowOrder order = RunWindowOrder(200, inRadians);
    const std::string& strErr = order.job.run.strErr;
    const size_t nSummary = strErr.find("tarmex: Job summary:");
    ASSERT_NE(nSummary, std::string::npos) << strErr.substr(0, 3000);
    const std::string strBefore = strErr.substr(0, nSummary);
    EXPECT_LE(std::count(strBefore.begin(), strBefore.end(), '\n'), 24) << strBefore.substr(0, 3000);
    EXPECT_EQ(LinesStarting(strBefore, "tarmex: warning: Project.json: "),
              std::vector<std::string>{"tarmex: warning: Project.json: " + strLine})
        << strBefore;

    CTemporaryFolder folder;
    nlohmann::json project = CopiedWindow(200);
    inRadians(project);
    project["hostData"] = "HostData.json";
    folder.Write("HostData.json", ReadData("examples", "FirstWindowHostData.json"));
    const fs::path path = folder.Write("Project.json", project);
    const SHostRun check = RunHost(folder, "check " + Quoted(path) + " --strict");
    EXPECT_EQ(check.iExit, 1);
    EXPECT_EQ(LinesStarting(check.strErr, "tarmex: error: Project.json: "),
              (std::vector<std::string>{"tarmex: error: Project.json: " + strLine,
                                        "tarmex: error: Project.json: 1 warning(s) at 2,000 place(s) (2,000 cut(s)); --strict refuses the project"}))
        << check.strErr.substr(0, 3000);
}

TEST(JobWarningsCommandTest, OneSlipInAnOrderOfTwoHundredWindowsNamesItsBarById)
{
    // Copy 137's bottom frame has a drainage of a type no class machines: the warning and the summary's
    // line of the working name that bar, not only its place in the file.
    const SWindowOrder order = RunWindowOrder(200, [](nlohmann::json& project) {
        BottomFrameOf(project, 137)["workings"][2]["type"] = 199;
    });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex: warning: Project.json: "),
              std::vector<std::string>{"tarmex: warning: Project.json: piece 137001 \"Blendrahmen unten\" at "
                                       "/workPieces/685/workings/2/type: no machining class for sort 1 and type 199; the "
                                       "working makes no macro"});
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex:   1 x general working 199"),
              std::vector<std::string>{"tarmex:   1 x general working 199 (on piece 137001 \"Blendrahmen unten\"): no machining "
                                       "class for this sort and type"});
}

TEST(JobSummaryCountsCommandTest, ABarLongerThanTheStandingLengthInOnePassAndANameThatLosesLettersAreToldOnce)
{
    // The bottom frame 7000 mm long (the standing length is 6500 mm) with only the nail hole at its start:
    // every macro lies in its first half, so the length split leaves it one pass. Its name holds a letter
    // Windows-1252 lacks.
    const SWindowOrder order = RunWindowOrder(2, [](nlohmann::json& project) {
        for (long lCopy : {0, 1}) {
            nlohmann::json& frame = BottomFrameOf(project, lCopy);
            frame["length"] = 7000.0;
            frame["workings"] = nlohmann::json::array({frame["workings"][0]});
            frame["profileName"] = "Rahmen Ω unten";
        }
    });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex:   2 bar(s) longer than the standing length"),
              std::vector<std::string>{"tarmex:   2 bar(s) longer than the standing length of 6500 mm went out in one pass, not "
                                       "split: every macro of theirs lies in the bar's first half"})
        << order.job.run.strErr;
    // Told as the job file holds it: the head line's field of ten characters.
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex:   1 name(s) hold letters"),
              std::vector<std::string>{"tarmex:   1 name(s) hold letters that the job file's code page (Windows-1252) lacks, "
                                       "or control characters, and are written with \"?\" in their place: \"Rahmen Ω unten\" as "
                                       "\"Rahmen ? u\""})
        << order.job.run.strErr;
    EXPECT_NE(order.job.strJobFile.find("Rahmen ? "), std::string::npos);
}

// A name holding a line break or the file's end mark (0x1A) would start a false line the machine reads, or end
// the job file for it: in the job file's head line and the side file's lines each is a "?", told as a letter the
// code page lacks is; the terminal shows the name escaped.
TEST(JobSummaryCountsCommandTest, ANameHoldingControlCharactersStartsNoLineOfTheJobOrSideFile)
{
    const SWindowOrder order = RunWindowOrder(2, [](nlohmann::json& project) {
        for (long lCopy : {0, 1})
            BottomFrameOf(project, lCopy)["profileName"] = "Ra\r\nBS01\x1a";
    });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_NE(order.job.strJobFile.find("Ra??BS01? \r\n"), std::string::npos) << order.job.strJobFile;
    EXPECT_EQ(order.job.strJobFile.find("\nBS01"), std::string::npos) << order.job.strJobFile;
    EXPECT_EQ(order.job.strJobFile.find('\x1a'), order.job.strJobFile.size() - 4) << "the end mark stands only at the file's end";
    EXPECT_NE(order.strSideFile.find("Ra??BS01?"), std::string::npos) << order.strSideFile;
    EXPECT_EQ(order.strSideFile.find("\nBS01"), std::string::npos) << order.strSideFile;
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex:   1 name(s) hold letters"),
              std::vector<std::string>{"tarmex:   1 name(s) hold letters that the job file's code page (Windows-1252) lacks, "
                                       "or control characters, and are written with \"?\" in their place: \"Ra\\x0d\\x0aBS01\\x1a\" as "
                                       "\"Ra??BS01?\""})
        << order.job.run.strErr;
}

// A group's bars are named in the side file, each by its own name, while the job file's head line names the
// bar its record stands under: a name that the side file alone writes with "?" is told as well.
TEST(JobSummaryCountsCommandTest, ANameWrittenWithQuestionMarksInTheSideFileAloneIsTold)
{
    const SWindowOrder order = RunWindowOrder(2, [](nlohmann::json& project) { BottomFrameOf(project, 1)["profileName"] = "Ra\x1aX"; });
    ASSERT_EQ(order.job.run.iExit, 0) << order.job.run.strErr;
    EXPECT_EQ(order.job.strJobFile.find("Ra?X"), std::string::npos) << "the record stands under the first copy's name";
    EXPECT_NE(order.strSideFile.find("Ra?X"), std::string::npos) << order.strSideFile;
    EXPECT_EQ(LinesStarting(order.job.run.strErr, "tarmex:   1 name(s) hold letters"),
              std::vector<std::string>{"tarmex:   1 name(s) hold letters that the job file's code page (Windows-1252) lacks, "
                                       "or control characters, and are written with \"?\" in their place: \"Ra\\x1aX\" as \"Ra?X\""})
        << order.job.run.strErr;
}
