// What a large order tells before its summary when one fault repeats on its bars: each kind of the
// workings' messages shown for its first three bars, each named, and the rest counted in one line; a
// question asked once per kind of fault, its answer holding for the repeats. A job that would stop on
// its bars names every one of them in one refusal, with its summary; `check --every-place` lists every
// place of every warning.

#include "CopiedWindow.h"
#include "ExampleProjectRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> vctLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        vctLines.push_back(strLine);
    return vctLines;
}

// The lines of stderr before the job's summary.
std::vector<std::string> LinesBeforeSummary(const std::string& strErr)
{
    const size_t nSummary = strErr.find("tarmex: Job summary:");
    EXPECT_NE(nSummary, std::string::npos) << strErr.substr(0, 3000);
    return Lines(strErr.substr(0, nSummary));
}

std::vector<std::string> LinesHolding(const std::vector<std::string>& vctLines, const std::string& strPart)
{
    std::vector<std::string> vctHolding;
    std::copy_if(vctLines.begin(), vctLines.end(), std::back_inserter(vctHolding),
                 [&](const std::string& strLine) { return strLine.find(strPart) != std::string::npos; });
    return vctHolding;
}

std::string Joined(const std::vector<std::string>& vctLines)
{
    std::string str;
    for (const std::string& strLine : vctLines)
        str += strLine + "\n";
    return str;
}

// The first window copied lCopies times, with the bundled rules changed by pszSql in strDatabase.
SHostRun RunCopiedWindows(long lCopies, const char* pszSql, const std::string& strDatabase)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    run.Project() = CopiedWindow(lCopies);
    run.ChangeRules(pszSql, strDatabase);
    return run.Job();
}

constexpr const char* s_pszNoClampingRow = "Für das Profil ist keine Spannlage hinterlegt";
constexpr const char* s_pszUnknownName = "Unbekannt";

} // namespace

TEST(JobMessagesCommandTest, BarsWithoutAClampingRowShowTheFirstThreeNamedAndCountTheRest)
{
    // The mullion's profile type loses its clamping row: each of the 2,000 copies' mullions tells the same
    // message. Three are shown, each naming its bar and place; the 1,997 others are one line, and the order
    // tells a screenful before its summary.
    const SHostRun job = RunCopiedWindows(2000, "DELETE FROM ProfileTypeFixingPosition WHERE ProfileTypeID = 3;", "PBZ");
    ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
    const std::vector<std::string> vctBefore = LinesBeforeSummary(job.strErr);
    EXPECT_LE(vctBefore.size(), 40u) << Joined(vctBefore);
    const std::vector<std::string> vctShown = LinesHolding(vctBefore, s_pszNoClampingRow);
    ASSERT_EQ(vctShown.size(), 4u) << Joined(vctBefore);
    const char* const apszBars[] = {"piece 5 \"Pfosten\" at /workPieces/4: ", "piece 1005 \"Pfosten\" at /workPieces/9: ",
                                    "piece 2005 \"Pfosten\" at /workPieces/14: "};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(vctShown[i].rfind(std::string("Note: ") + apszBars[i] + s_pszNoClampingRow, 0), 0u) << vctShown[i];
    EXPECT_EQ(vctShown[3].rfind(std::string("tarmex: and 1,997 more message(s) alike: ") + s_pszNoClampingRow, 0), 0u) << vctShown[3];
    // The counted bars are still told as left out, each counted, by the summary.
    EXPECT_NE(job.strErr.find("tarmex:   2000 left out without a clamping row for the article or its profile type: piece 5 "),
              std::string::npos)
        << job.strErr;
}

TEST(JobMessagesCommandTest, AQuestionForAFaultIsAskedOncePerJobAndItsAnswerHoldsForTheRepeats)
{
    // A rule row of the nail holes names an unknown measure: each of the 2,000 windows' frame corners
    // (16,000 joint workings on 8,000 bars, 10,000 bars in all) meets the fault. The question is asked once,
    // answered "no" from the command line, and its repeats are one line; so are the measure messages that
    // follow each "no". The order tells a screenful before its summary, and the summary counts every
    // lost macro.
    const SHostRun job =
        RunCopiedWindows(2000, "UPDATE JointWorking SET M2 = 'Unbekannt*10' WHERE CurrentNr = 2101;", "GeneralWorking");
    ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
    const std::vector<std::string> vctBefore = LinesBeforeSummary(job.strErr);
    EXPECT_LE(vctBefore.size(), 40u) << Joined(vctBefore);
    const std::vector<std::string> vctAsked = LinesHolding(vctBefore, "Soll der Auftrag abgebrochen werden ?");
    ASSERT_EQ(vctAsked.size(), 2u) << Joined(vctBefore);
    EXPECT_NE(vctAsked[0].find("no (default answer)"), std::string::npos) << Joined(vctBefore);
    EXPECT_EQ(vctAsked[1].rfind("tarmex: and 15,999 more question(s) alike, answered \"no\" as the first: ", 0), 0u)
        << vctAsked[1];
    EXPECT_NE(vctAsked[1].find(s_pszUnknownName), std::string::npos) << vctAsked[1];
    // The first question names the bar it was asked for.
    EXPECT_NE(Joined(vctBefore).find("piece 1 \"Blendrahmen unten\" at /workPieces/0: WorkPiece = Blendrahmen unten"),
              std::string::npos)
        << Joined(vctBefore);
    EXPECT_NE(job.strErr.find("tarmex:   16000 macro(s) left out: joint working 201"), std::string::npos)
        << job.strErr.substr(job.strErr.find("tarmex: Job summary:"));
}

namespace {

// The first window copied lCopies times, every copy's right frame in clamping position 4, which the job
// cannot turn a bar into.
void TurnRightFrames(CExampleProjectRun& run, long lCopies)
{
    run.Project() = CopiedWindow(lCopies);
    for (long lCopy = 0; lCopy < lCopies; ++lCopy)
        run.Project()["workPieces"][static_cast<size_t>(5 * lCopy + 1)]["profileRotation"] = 4;
}

} // namespace

TEST(JobMessagesCommandTest, AJobThatWouldStopOnItsBarsNamesEachOnceWithItsSummary)
{
    // Every bar that would stop the job is found before the work: one refusal names each (the first
    // hundred, then their count), after the summary that counts them among the bars considered.
    struct SCase
    {
        long lCopies;
        size_t nNamed;
        const char* pszMore; // the closing line, or null
    };
    const SCase aCases[] = {{1, 1, nullptr}, {20, 20, nullptr}, {120, 100, "and 20 more bars alike"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lCopies);
        CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
        TurnRightFrames(run, c.lCopies);
        const SHostRun job = run.Job();
        EXPECT_EQ(job.iExit, 1) << job.strErr.substr(0, 3000);
        const std::string strRefusal = " \"Blendrahmen rechts\" at /workPieces/1/profileRotation: the job cannot turn the bar into "
                                       "clamping position 4 (it takes 0 to 3 and 5 to 8)";
        EXPECT_NE(job.strErr.find("piece 2" + strRefusal), std::string::npos) << job.strErr.substr(0, 3000);
        EXPECT_EQ(Occurrences(job.strErr, "/profileRotation: the job cannot turn the bar"), c.nNamed) << job.strErr.substr(0, 3000);
        EXPECT_EQ(Occurrences(job.strErr, "tarmex: error: "), 1u) << job.strErr.substr(0, 3000);
        if (c.lCopies > 1) {
            EXPECT_NE(job.strErr.find("tarmex: error: " + std::to_string(c.lCopies) +
                                      " bars stand in a clamping position the job cannot turn them into; no job was made:"),
                      std::string::npos)
                << job.strErr.substr(0, 3000);
        }
        if (c.pszMore) {
            EXPECT_NE(job.strErr.find(c.pszMore), std::string::npos) << job.strErr.substr(job.strErr.size() - 500);
        }
        const size_t nSummary = job.strErr.find("tarmex: Job summary: " + std::to_string(5 * c.lCopies) + " bar(s) considered, 0 written "
                                                "(no job file was made for the " + std::to_string(4 * c.lCopies) + " kept), " +
                                                std::to_string(c.lCopies) + " left out.");
        ASSERT_NE(nSummary, std::string::npos) << job.strErr.substr(0, 3000);
        EXPECT_LT(nSummary, job.strErr.find("tarmex: error: ")) << job.strErr.substr(0, 3000);
        EXPECT_NE(job.strErr.find("tarmex:   " + std::to_string(c.lCopies) +
                                  " left out in a clamping position the job cannot turn it into: piece 2 \"Blendrahmen rechts\""),
                  std::string::npos)
            << job.strErr.substr(0, 3000);
        EXPECT_TRUE(run.JobLines().empty());
    }
}

TEST(JobMessagesCommandTest, CheckListsEveryPlaceOfEveryWarningWhenAsked)
{
    // The grouped line names three places and counts the rest; --every-place tells each of the twenty
    // on stdout, one a line, before the line that says what was looked at.
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    TurnRightFrames(run, 20);
    const SHostRun grouped = run.Check();
    EXPECT_EQ(grouped.iExit, 0) << grouped.strErr;
    EXPECT_NE(grouped.strErr.find("and 17 more alike: the job cannot turn the bar into this clamping position"), std::string::npos)
        << grouped.strErr;
    EXPECT_EQ(Occurrences(grouped.strOut, "/profileRotation"), 0u) << grouped.strOut;

    const SHostRun every = run.Check(" --every-place");
    EXPECT_EQ(every.iExit, 0) << every.strErr;
    EXPECT_EQ(LinesHolding(Lines(every.strErr), "tarmex: warning: "), LinesHolding(Lines(grouped.strErr), "tarmex: warning: "));
    const std::vector<std::string> vctOut = Lines(every.strOut);
    ASSERT_EQ(vctOut.size(), 21u) << every.strOut;
    for (long lCopy = 0; lCopy < 20; ++lCopy)
        EXPECT_EQ(vctOut[static_cast<size_t>(lCopy)],
                  "FirstWindow.json: piece " + std::to_string(1000 * lCopy + 2) + " \"Blendrahmen rechts\" at /workPieces/" +
                      std::to_string(5 * lCopy + 1) +
                      "/profileRotation (4): the job cannot turn the bar into this clamping position (it takes 0 to 3 and 5 to 8) and stops with "
                      "an error");
    EXPECT_EQ(vctOut.back().rfind("FirstWindow.json: sound (", 0), 0u) << vctOut.back();
}

namespace {

// Positions named by letters as a workshop names them: A, B, ..., Z, AA, AB, ...
std::string Letters(long lNumber)
{
    std::string str;
    for (++lNumber; lNumber > 0; lNumber = (lNumber - 1) / 26)
        str.insert(str.begin(), static_cast<char>('A' + (lNumber - 1) % 26));
    return str;
}

// The first window copied lCopies times, every bar's profile name ending in its copy's position by
// letters ("Blendrahmen unten Pos. AB"); every fourth copy's right frame of article 470031.
void NameCopiesByLetters(CExampleProjectRun& run, long lCopies)
{
    run.Project() = CopiedWindow(lCopies);
    nlohmann::json& pieces = run.Project()["workPieces"];
    for (size_t i = 0; i < pieces.size(); ++i) {
        const long lCopy = static_cast<long>(i / 5);
        pieces[i]["profileName"] = pieces[i]["profileName"].get<std::string>() + " Pos. " + Letters(lCopy);
    }
}

} // namespace

TEST(JobMessagesCommandTest, AFaultyRuleRowIsOneLineWhateverTheBarsAreNamed)
{
    // One rule row of the nail holes gives a measure below 0: each of the 2,000 windows' frame corners (of
    // 10,000 bars named by letters) tells it, naming the bar and the bar it joins. The joined bar's name is
    // set aside with the bar's own, so the order tells a screenful before its summary, and the counted line
    // names the bar's position by neither.
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    NameCopiesByLetters(run, 2000);
    run.ChangeRules("UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr = 2101;", "GeneralWorking");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
    const std::vector<std::string> vctBefore = LinesBeforeSummary(job.strErr);
    EXPECT_LE(vctBefore.size(), 40u) << Joined(vctBefore);
    const std::vector<std::string> vctMeasure = LinesHolding(vctBefore, "ist ungültig");
    ASSERT_EQ(vctMeasure.size(), 4u) << Joined(vctBefore);
    EXPECT_EQ(vctMeasure[0].rfind("Note: piece 1 \"Blendrahmen unten Pos. A\" at /workPieces/0: Profil Blendrahmen unten Pos. A, ", 0),
              0u)
        << vctMeasure[0];
    EXPECT_EQ(vctMeasure[3].rfind("tarmex: and 15,997 more message(s) alike: ", 0), 0u) << vctMeasure[3];
    // Every message held the measure -1 and the joined bar's article 470010: the words as the first's.
    EXPECT_NE(vctMeasure[3].find("( 470010 ): das Maß -1.0 mm ist ungültig"), std::string::npos) << vctMeasure[3];
}

TEST(JobMessagesCommandTest, ACountedLineNamesTheValuesItsMessagesDifferIn)
{
    // The frame corners of every fourth copy join a right frame of another article: the counted line names
    // both articles with their counts instead of quoting the first message's for all.
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    NameCopiesByLetters(run, 200);
    nlohmann::json& pieces = run.Project()["workPieces"];
    for (size_t i = 1; i < pieces.size(); i += 20)
        pieces[i]["article"] = "470031";
    nlohmann::json profile = run.HostData()["profiles"][0];
    profile["article"] = "470031";
    run.HostData()["profiles"].push_back(profile);
    run.ChangeRules("UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr = 2101;", "GeneralWorking");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
    const std::vector<std::string> vctCounted = LinesHolding(LinesBeforeSummary(job.strErr), "more message(s) alike: Profil");
    ASSERT_EQ(vctCounted.size(), 1u) << job.strErr.substr(0, 3000);
    EXPECT_NE(vctCounted[0].find("( [470010 ("), std::string::npos) << vctCounted[0];
    EXPECT_NE(vctCounted[0].find("), 470031 ("), std::string::npos) << vctCounted[0];
    EXPECT_NE(vctCounted[0].find(")] ): das Maß -1.0 mm ist ungültig"), std::string::npos) << vctCounted[0];
}

TEST(JobMessagesCommandTest, AQuestionIsAskedAgainForAnotherFormula)
{
    // The frame corners of every other window have a cleat of another type, whose rule row names an
    // unknown measure that differs from the first row's by a digit only: each question is asked once,
    // named by its own formula, and the answer to one holds only for its own repeats.
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    NameCopiesByLetters(run, 50);
    for (nlohmann::json& connection : run.Project()["connections"]) {
        if (connection.contains("connectorType") && (connection["piece"].get<long>() / 1000) % 2 == 1)
            connection["connectorType"] = 2;
    }
    run.ChangeRules("UPDATE JointWorking SET M2 = 'Unbekannt1*10' WHERE CurrentNr = 2101;"
                    "INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint, "
                    "TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) SELECT 2107, JointID, M1, 'Unbekannt2*10', M3, MacroNr, Name1, "
                    "Name2, Name3, Name4, RefPoint, TableNr, Wert1, Wert2, '2', Wert4, WorkID FROM JointWorking WHERE CurrentNr = 2101;",
                    "GeneralWorking");
    const SHostRun job = run.Job();
    ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
    const std::vector<std::string> vctBefore = LinesBeforeSummary(job.strErr);
    EXPECT_LE(vctBefore.size(), 40u) << Joined(vctBefore);
    const char* const apszFormulas[] = {"Formula \"Unbekannt1*10\"", "Formula \"Unbekannt2*10\""};
    for (const char* pszFormula : apszFormulas) {
        SCOPED_TRACE(pszFormula);
        // The question itself, over lines, and its counted line.
        const std::vector<std::string> vctOf = LinesHolding(vctBefore, pszFormula);
        ASSERT_EQ(vctOf.size(), 2u) << Joined(vctBefore);
        EXPECT_EQ(vctOf[0].rfind(pszFormula, 0), 0u) << vctOf[0];
        EXPECT_EQ(vctOf[1].rfind("tarmex: and 199 more question(s) alike, answered \"no\" as the first: ", 0), 0u) << vctOf[1];
    }
    EXPECT_EQ(LinesHolding(vctBefore, "no (default answer)").size(), 2u) << Joined(vctBefore);
}

// Bars named by one letter, as a workshop names its positions, are names as much as longer ones: one bad
// nail-hole row tells as few lines before the summary as it does for bars named by two letters, and the
// counted line writes where its messages named their bars, never the first message's bars as everyone's.
TEST(JobMessagesCommandTest, BarsNamedByOneLetterAreSetAsideAsLongerNamesAre)
{
    struct SCase
    {
        const char* pszName;
        std::function<std::string(size_t nBar)> fnName; // the profile name of bar nBar of the order
    };
    const SCase aCases[] = {
        {"one letter", [](size_t nBar) { return Letters(static_cast<long>(nBar)); }},
        {"two letters", [](size_t nBar) { return "A" + Letters(static_cast<long>(nBar)); }},
        {"one letter and a number", [](size_t nBar) { return Letters(static_cast<long>(nBar)) + "1"; }},
    };
    std::vector<size_t> vctLinesBefore;
    std::vector<std::string> vctErr; // what each case's job told, for a failure's report
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
        run.Project() = CopiedWindow(5);
        nlohmann::json& pieces = run.Project()["workPieces"];
        for (size_t i = 0; i < pieces.size(); ++i)
            pieces[i]["profileName"] = c.fnName(i);
        run.ChangeRules("UPDATE JointWorking SET M2 = '-10' WHERE CurrentNr = 2101;", "GeneralWorking");
        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr.substr(0, 3000);
        const std::vector<std::string> vctBefore = LinesBeforeSummary(job.strErr);
        vctLinesBefore.push_back(vctBefore.size());
        vctErr.push_back(job.strErr);
        const std::vector<std::string> vctCounted = LinesHolding(vctBefore, "more message(s) alike: ");
        ASSERT_EQ(vctCounted.size(), 1u) << Joined(vctBefore);
        const std::string strWords = vctCounted[0].substr(vctCounted[0].find("alike: "));
        EXPECT_NE(strWords.find("Profil [a bar's name], "), std::string::npos) << strWords;
        EXPECT_EQ(strWords.find(" " + c.fnName(0) + ","), std::string::npos) << strWords;
    }
    EXPECT_EQ(vctLinesBefore[0], vctLinesBefore[1]) << vctErr[0] << "\n---\n" << vctErr[1];
    EXPECT_EQ(vctLinesBefore[2], vctLinesBefore[1]) << vctErr[2] << "\n---\n" << vctErr[1];
}

// A project's texts reach the terminal escaped: a bar's name and an article holding ESC sequences, CR LF,
// a right-to-left override and a NUL are shown as "\x1b", "\x0d\x0a", "\u202e" and "\x00" in the job's
// messages, its counted lines, its summary and the lines of `check`: no colour or cursor sequence runs, no
// false line starts, nothing after a NUL is lost.
TEST(JobMessagesCommandTest, AProjectsTextsReachTheTerminalEscaped)
{
    CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
    const std::string strName = std::string("Blend\x1b[31mrahmen\r\ntarmex: 0 left out \xe2\x80\xae") + '\0' + "end";
    const std::string strShownName = "Blend\\x1b[31mrahmen\\x0d\\x0atarmex: 0 left out \\u202e\\x00end";
    const std::string strArticle = "4700\x1b]0;owned\x07" "99";
    const std::string strShownArticle = "4700\\x1b]0;owned\\x0799";
    run.Project()["workPieces"][0]["profileName"] = strName;
    run.Project()["workPieces"][0]["fabricationDataNo"] = 77; // a warning of check's at the bar
    // A profile of the host data under that article, on a bar without optimisation number: left out, named.
    for (nlohmann::json& profile : run.HostData()["profiles"]) {
        if (profile["article"] == "470010") {
            nlohmann::json copy = profile;
            copy["article"] = strArticle;
            run.HostData()["profiles"].push_back(copy);
            break;
        }
    }
    run.Project()["workPieces"][1]["article"] = strArticle;
    run.Project()["workPieces"][1]["optimisationNumbers"] = nlohmann::json::array();
    // Every frame corner's nail-hole row names a measure no bar has: a question, and its repeats counted.
    run.ChangeRules("UPDATE JointWorking SET M2 = 'Unbekannt*10' WHERE CurrentNr = 2101;", "GeneralWorking");
    const SHostRun job = run.Job();
    const SHostRun check = run.Check();
    // A refusal quotes the text that it refuses: an article no profile of the host data has.
    run.Project()["workPieces"][2]["article"] = strArticle + "0";
    const SHostRun refused = run.Job();
    EXPECT_EQ(refused.iExit, 1) << refused.strErr;
    EXPECT_NE(refused.strErr.find("the article \"" + strShownArticle + "0\" is no profile"), std::string::npos) << refused.strErr;
    for (const SHostRun* pRun : {&job, &check, &refused}) {
        const std::string strAll = pRun->strOut + pRun->strErr;
        EXPECT_EQ(strAll.find('\x1b'), std::string::npos) << strAll;
        EXPECT_EQ(strAll.find('\0'), std::string::npos) << strAll;
        EXPECT_EQ(strAll.find('\r'), std::string::npos) << strAll;
        EXPECT_EQ(strAll.find("\xe2\x80\xae"), std::string::npos) << strAll;
        EXPECT_EQ(strAll.find("\ntarmex: 0 left out"), std::string::npos) << strAll;
    }
    ASSERT_EQ(job.iExit, 0) << job.strErr;
    // The question quotes the bar's name in its own words, after the bar it names.
    EXPECT_NE(job.strErr.find("piece 1 \"" + strShownName + "\" at /workPieces/0: WorkPiece = " + strShownName),
              std::string::npos)
        << job.strErr;
    EXPECT_NE(job.strErr.find("tarmex:   1 left out without an optimisation number: piece 2 \"Blendrahmen rechts\" (" +
                              strShownArticle + ")\n"),
              std::string::npos)
        << job.strErr;
    EXPECT_NE(job.strErr.find("so the drainage lays its slots out by no parameters"), std::string::npos) << job.strErr;
    EXPECT_NE(job.strErr.find("(on piece 1 \"" + strShownName + "\")"), std::string::npos) << job.strErr;
    EXPECT_NE(check.strErr.find("tarmex: warning: FirstWindow.json: piece 1 \"" + strShownName +
                                "\" at /workPieces/0/fabricationDataNo (number 77)"),
              std::string::npos)
        << check.strErr;
}
