// What a job tells of its bars is what its job file holds: the written count is the bars of the file, a bar
// the length split leaves out is named with its cause, the same bar the same way whether the job is split or
// not; a text cut to a field of the head line is told with what the file holds of it; a note names a bar only
// where its working took the bar and read the missing value.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobFileHolds {

// The bars a job file holds: the repetitions of its head lines, each bar (job, item, optimisation number and
// article) counted once however many passes it has.
long BarsHeld(const std::vector<std::string>& vctLines)
{
    std::map<std::string, long> mapBars;
    for (const std::string& strLine : vctLines) {
        if (strLine.size() == 69 && strLine[0] == 'S')
            mapBars.emplace(strLine.substr(1, 22), std::stol(strLine.substr(35, 3)));
    }
    long lBars = 0;
    for (const auto& [strBar, lRepetition] : mapBars)
        lBars += lRepetition;
    return lBars;
}

// The count of the summary's "N written" and the words of the one line that starts with strStart after its
// count ("  13 " + strStart), empty when there is none.
struct SSummary
{
    long lWritten = -1;
    std::string strLine;
};
SSummary Summary(const std::string& strErr, const std::string& strStart)
{
    SSummary summary;
    std::smatch match;
    if (std::regex_search(strErr, match, std::regex("Job summary: [0-9]+ bar\\(s\\) considered, ([0-9]+) written")))
        summary.lWritten = std::stol(match[1]);
    for (const std::string& strLine : LinesHolding(strErr, strStart)) {
        const size_t nAt = strLine.find(strStart);
        summary.strLine = strLine.substr(nAt + strStart.size());
    }
    return summary;
}

} // namespace JobFileHolds

// Rules whose reference points and a measure the job writer refuses turn every macro of some bars into the
// fault comment. A job with a bar longer than the standing length goes through the length split, which writes
// no bar without a machining line: those bars are not in its file, and the summary counts what the file holds
// and names each of them with the rule rows whose macros were refused; the side file lists none of them (and is
// not made where it would list nothing). Without
// the split the same bars stand in the file with their comments only, and are named alike as written without
// any machining line.
TEST(JobFileHoldsCommandTest, TheWrittenCountIsWhatTheFileHoldsAndABarNotInItIsNamedSplitOrNot)
{
    const char* pszRefused = "UPDATE GeneralWorking SET RefPoint = 'AULX'; UPDATE JointWorking SET RefPoint = 'AULX';"
                             "UPDATE JointWorking SET M4 = '1000000' WHERE M4 <> '';";
    std::map<bool, JobFileHolds::SSummary> mapNamed;
    for (bool bSplit : {true, false}) {
        SCOPED_TRACE(bSplit ? "split" : "not split");
        CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
        run.ChangeRules(pszRefused, "GeneralWorking");
        // The workgroup of the demo's one group of identical bars too: every macro of those bars is refused.
        run.ChangeRules("UPDATE Workgroups SET ReferencePoint = 'AULX';", "pbzuser1");
        if (!bSplit)
            run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        const std::vector<std::string> vctLines = run.JobLines();
        ASSERT_FALSE(vctLines.empty());
        const JobFileHolds::SSummary leftOut =
            JobFileHolds::Summary(job.strErr, " left out by the length split or the filter, which write no bar without any machining line: ");
        const JobFileHolds::SSummary written =
            JobFileHolds::Summary(job.strErr, " written without any machining line, so the machine machines nothing of them: ");
        EXPECT_EQ(leftOut.lWritten, JobFileHolds::BarsHeld(vctLines)) << job.strErr;
        // The side file lists no bar the job file does not hold: the demo's one group of identical bars is listed
        // where the file holds it, and no side file is made where it does not.
        std::vector<std::string> vctOut;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(run.Folder().Path() / "out"))
            vctOut.push_back(entry.path().filename().string());
        std::sort(vctOut.begin(), vctOut.end());
        const std::vector<std::string> vctExpected = bSplit ? std::vector<std::string>{".tarmex-lock", "Job00001.pbz"}
                                                            : std::vector<std::string>{".tarmex-lock", "Job00001.cmp", "Job00001.pbz"};
        EXPECT_EQ(vctOut, vctExpected);
        EXPECT_EQ((bSplit ? written : leftOut).strLine, "") << job.strErr;
        mapNamed[bSplit] = bSplit ? leftOut : written;
        EXPECT_NE(mapNamed[bSplit].strLine.find("piece 1 \"Blendrahmen unten\" (470010: every macro line of it is a fault comment: "
                                                "rule row 2101 (macro 101: Makro mit ungültigem Referenzpunkt)"),
                  std::string::npos)
            << job.strErr;
    }
    // The same bars the same way.
    EXPECT_EQ(mapNamed[true].strLine, mapNamed[false].strLine);
}

// A filter that removes every machining line of some bars leaves them out of the file it writes, and the
// length split after it reads that file: the summary counts what the final file holds and names each bar the
// filter left without a machining line, and the filter names them by their head lines as it writes.
TEST(JobFileHoldsCommandTest, ABarAFilterLeavesWithoutMachiningLinesIsNamedAndNotCounted)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.ChangeRules("INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', 'Ohne310', 0, 'BS000310??04???" "-');",
                    "pbzuser1");
    run.Settings()["Company"]["PbzAddin"]["Filterstatus"] = 1;
    run.Settings()["Company"]["PbzAddin"]["Filtername"] = "Ohne310";
    const SHostRun job = run.Job("yes");
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const JobFileHolds::SSummary leftOut =
        JobFileHolds::Summary(job.strErr, " left out by the length split or the filter, which write no bar without any machining line: ");
    EXPECT_EQ(leftOut.lWritten, JobFileHolds::BarsHeld(run.JobLines())) << job.strErr;
    EXPECT_EQ(leftOut.strLine, "piece 201 \"QV120 Blendrahmen unten\" (475192: the filter left its block no machining line), piece 204 "
                               "\"Halteplatte\" (475001: the filter left its block no machining line), piece 207 \"Brüstungsprofil\" "
                               "(475331: the filter left its block no machining line), ...")
        << job.strErr;
    EXPECT_NE(job.strErr.find("Bars of the job file without any machining line, which the file written leaves out, as the machine "
                              "takes only bars it machines (the line of each bar's head) (4):"),
              std::string::npos)
        << job.strErr;
}

// A text longer than its field of the head line stands in the job file cut: a long article and another one
// that begins alike are both written as a third bar's article. `check` warns of each with what the file
// holds, and the job's summary counts them with their bars; a name whose "?" fell past the field is quoted as
// the field holds it.
TEST(JobFileHoldsCommandTest, ATextCutToItsFieldIsToldWithWhatTheFileHolds)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    // The optimisation gives the articles that head the bars' records.
    const std::string strLong = "470030-Pfostenprofil" + std::string(480, 'x');
    for (nlohmann::json& article : run.Project()["optimisation"]["articles"]) {
        if (article["optimNr"] == 101)
            article["article"] = "470030-XL";
        if (article["optimNr"] == 105)
            article["article"] = strLong;
    }
    run.Project()["workPieces"][0]["profileName"] = "Blendrahmen unten\xce\xa9";
    run.Project()["job"]["id"] = 1234567;

    const SHostRun check = run.Check();
    // A long text is quoted by its first 80 characters and the count of the rest.
    const std::string strShortLong = "\"" + strLong.substr(0, 80) + "...\" (and 420 more characters)";
    const std::vector<std::string> vctWarned = LinesHolding(check.strErr, "the article is longer than the 6 characters");
    ASSERT_EQ(vctWarned.size(), 1u) << check.strErr;
    EXPECT_EQ(LinesHolding(check.strErr, "the job id is longer").size(), 1u) << check.strErr;
    EXPECT_NE(check.strErr.find("DemoProject.json: /job/id (\"1234567\" written as \"123456\"): the job id is longer than the 6 characters the job "
                                "file's head line holds of it: every bar is written for another job"),
              std::string::npos)
        << check.strErr;
    for (const std::string& strPlace :
         {std::string("piece 1 \"Blendrahmen unten\xce\xa9\" at /workPieces/0/optimisationNumbers/0 (\"470030-XL\" written as \"470030\")"),
          "piece 5 \"Pfosten\" at /workPieces/4/optimisationNumbers/0 (" + strShortLong + " written as \"470030\")"}) {
        EXPECT_NE(vctWarned[0].find(strPlace), std::string::npos) << check.strErr;
    }

    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    size_t nCut = 0;
    for (const std::string& strLine : run.JobLines())
        nCut += strLine.size() == 69 && strLine[0] == 'S' && strLine.substr(17, 6) == "470030";
    EXPECT_EQ(nCut, 2u);
    EXPECT_EQ(LinesHolding(job.strErr, "article(s) are longer"),
              std::vector<std::string>{"tarmex:   2 article(s) are longer than the 6 characters the job file's head line holds of "
                                       "them and stand in it cut: \"470030-XL\" as \"470030\" (piece 1 \"Blendrahmen unten\xce\xa9\"), " +
                                       strShortLong + " as \"470030\" (piece 5 \"Pfosten\")"})
        << job.strErr;
    EXPECT_EQ(LinesHolding(job.strErr, "job id(s) are longer"),
              std::vector<std::string>{"tarmex:   1 job id(s) are longer than the 6 characters the job file's head line holds of them "
                                       "and stand in it cut: \"1234567\" as \"123456\""})
        << job.strErr;
    // The letter the code page lacks stands past the field: the head line holds no "?" of it.
    EXPECT_EQ(LinesHolding(job.strErr, "name(s) hold letters"), std::vector<std::string>{}) << job.strErr;
    EXPECT_NE(job.strErr.find("\"Blendrahmen unten\xce\xa9\" as \"Blendrahme\""), std::string::npos) << job.strErr;
}

// The demo with fabrication data the host data lack on a window's frame bar and the house door's jambs (pieces 2, 10
// and 11): the jambs (system 30) are fixed at their own distances, which no parameter moves, so the fixing's note
// names only the window's bar, whose layout read the parameters: it counted the door jambs too.
TEST(JobFileHoldsCommandTest, TheFixingsNoteCountsOnlyTheBarsWhoseLayoutReadTheParameters)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    for (nlohmann::json& piece : run.Project()["workPieces"])
        if (piece["id"] == 2 || piece["id"] == 10 || piece["id"] == 11)
            piece["fabricationDataNo"] = 99;
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::vector<std::string> vctNotes = LinesHolding(job.strErr, "so the fixing lays its holes out by no parameters");
    ASSERT_EQ(vctNotes.size(), 1u) << job.strErr;
    EXPECT_EQ(vctNotes.front(), "tarmex:   note: the host data's fabricationData have no entry of number 99, the bar's fabricationDataNo, so "
                                "the fixing lays its holes out by no parameters (lengths for two fixings and the fixing distance 0) "
                                "(on piece 2 \"Blendrahmen rechts\")")
        << job.strErr;
}

// Frame bars without joints that name fabrication data the host data lack stand before FirstWindow's bars,
// which name the missing number 2. The drainage and the fixing of a bar without joints lay out nothing, so
// they read no parameter: no note names those bars, and the notes of number 2 name the bars whose drainage
// and fixing laid out by it, in front of any counted rest.
TEST(JobFileHoldsCommandTest, ANoteNamesOnlyTheBarsWhoseWorkingReadTheMissingValue)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    nlohmann::json& pieces = run.Project()["workPieces"];
    nlohmann::json vctJointless = nlohmann::json::array();
    for (long k = 0; k < 6; ++k) {
        nlohmann::json bar = pieces[0];
        bar["id"] = 100 + k;
        bar["fabricationDataNo"] = 900 + k;
        bar["optimisationNumbers"] = nlohmann::json::array({50 + k});
        nlohmann::json workings = nlohmann::json::array();
        for (const nlohmann::json& working : bar["workings"])
            if (working["sort"] == 1)
                workings.push_back(working);
        bar["workings"] = workings;
        vctJointless.push_back(bar);
    }
    for (nlohmann::json& piece : pieces) {
        piece["fabricationDataNo"] = 2;
        vctJointless.push_back(piece);
    }
    pieces = vctJointless;

    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    const std::vector<std::string> vctNotes = LinesHolding(job.strErr, "  note: ");
    EXPECT_EQ(vctNotes,
              (std::vector<std::string>{
                  "tarmex:   note: the host data's fabricationData have no entry of number 2, the bar's fabricationDataNo, so the "
                  "drainage lays its slots out by no parameters (minimum length, middle-slot length and spacing 0) (on piece 1 "
                  "\"Blendrahmen unten\")",
                  "tarmex:   note: the host data's fabricationData have no entry of number 2, the bar's fabricationDataNo, so the "
                  "fixing lays its holes out by no parameters (lengths for two fixings and the fixing distance 0) (on 4 bars, "
                  "first on piece 1 \"Blendrahmen unten\")"}))
        << job.strErr;
}
