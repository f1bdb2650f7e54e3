// Every line the program writes for a terminal holds what a project, a file name, the environment or the command
// line gave it only quoted or escaped: no control character, no line or paragraph separator and no bidirectional
// mark reaches stdout or stderr raw, a text from outside never makes two lines of one, and a text of a megabyte
// is cut to its first characters with the count of what was left out.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace TerminalLines {

// The first byte sequence of the output that a terminal takes for a command or a line end of its own, other than
// the line feeds that end the lines, with its place; empty when there is none. A control character (C0, DEL, C1 as
// UTF-8), U+2028 and U+2029, and the bidirectional marks.
std::string RawControl(const std::string& strBytes)
{
    for (size_t i = 0; i < strBytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(strBytes[i]);
        const unsigned char c1 = i + 1 < strBytes.size() ? static_cast<unsigned char>(strBytes[i + 1]) : 0;
        const unsigned char c2 = i + 2 < strBytes.size() ? static_cast<unsigned char>(strBytes[i + 2]) : 0;
        const bool bC0 = (c < 0x20 && c != '\n') || c == 0x7F;
        const bool bC1 = c == 0xC2 && c1 >= 0x80 && c1 <= 0x9F;
        const bool bMark = c == 0xE2 && ((c1 == 0x80 && (c2 == 0x8E || c2 == 0x8F || (c2 >= 0xA8 && c2 <= 0xAE))) ||
                                         (c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9));
        if (bC0 || bC1 || bMark) {
            char sz[64];
            std::snprintf(sz, sizeof sz, "byte %zu: %02x %02x %02x", i, c, c1, c2);
            return sz;
        }
    }
    return std::string();
}

size_t Lines(const std::string& strText)
{
    return static_cast<size_t>(std::count(strText.begin(), strText.end(), '\n'));
}

// The texts from outside that a terminal would run, break or turn, and one of a megabyte's order; bFileName: those
// a file's name can hold (no NUL, at most 255 bytes).
struct SHostileText
{
    const char* pszWhat;
    std::string strText;
    bool bFileName;
};

std::vector<SHostileText> HostileTexts()
{
    return {
        {"an escape sequence that clears the screen", "Blend\x1b[2J\x1b]0;owned\x07rahmen", true},
        {"a line feed", "Blend\nrahmen", true},
        {"a carriage return", "Blendrahmen\rrechts", true},
        {"the end mark 0x1A", "Blend\x1arahmen", true},
        {"a NUL", std::string("Blend\0rahmen", 12), false},
        {"a DEL and a C1 control", "Blend\x7f\xc2\x9brahmen", true},
        {"a line separator", "Blend\xe2\x80\xa8rahmen", true},
        {"a paragraph separator", "Blend\xe2\x80\xa9rahmen", true},
        {"a bidirectional mark", "Blend\xe2\x80\xaerahmen", true},
        {"100,000 characters", std::string(100000, 'B'), false},
    };
}

// What a run wrote for the terminal holds no raw control, has as many lines as the run with the plain text, and is
// not much longer: a quoted text shows at most 80 characters, each escaped in at most six.
void ExpectLikePlain(const SHostRun& run, const SHostRun& plain)
{
    const std::string strOut = run.strOut.substr(0, 3000);
    const std::string strErr = run.strErr.substr(0, 3000);
    EXPECT_EQ(run.iExit, plain.iExit) << strErr;
    EXPECT_EQ(RawControl(run.strOut), "") << strOut;
    EXPECT_EQ(RawControl(run.strErr), "") << strErr;
    EXPECT_EQ(Lines(run.strOut), Lines(plain.strOut)) << strOut << "\nwhere the plain text gives\n" << plain.strOut;
    EXPECT_EQ(Lines(run.strErr), Lines(plain.strErr)) << strErr << "\nwhere the plain text gives\n" << plain.strErr;
    EXPECT_LT(run.strOut.size(), plain.strOut.size() + 2000) << strOut;
    EXPECT_LT(run.strErr.size(), plain.strErr.size() + 2000) << strErr;
}

SHostRun AsHostRun(const SHostProgramRun& run)
{
    return SHostRun{run.iExit, run.strOut, run.strErr};
}

} // namespace TerminalLines

// A text of the project that an error quotes: the clamping refusal and the project reader's refusals name the bar,
// its article, a misspelt key.
TEST(TerminalLinesCommandTest, AnErrorQuotesEveryTextOfTheProjectEscapedOnItsLineAndBounded)
{
    struct SSource
    {
        const char* pszWhat;
        const char* pszCommand;
        std::function<void(nlohmann::json&, const std::string&)> fnChange;
    };
    const SSource aSources[] = {
        {"the name of a bar the job cannot clamp", "job",
         [](nlohmann::json& project, const std::string& strText) {
             project["workPieces"][1]["profileRotation"] = 4;
             project["workPieces"][1]["profileName"] = strText;
         }},
        {"the name of a bar whose article is no profile", "check",
         [](nlohmann::json& project, const std::string& strText) {
             project["workPieces"][1]["article"] = "999999";
             project["workPieces"][1]["profileName"] = strText;
         }},
        {"an article that is no profile", "check",
         [](nlohmann::json& project, const std::string& strText) { project["workPieces"][1]["article"] = "999999" + strText; }},
        {"a key the project file does not know", "check",
         [](nlohmann::json& project, const std::string& strText) { project["workPieces"][1]["bogus" + strText] = 1; }},
    };
    for (const SSource& source : aSources) {
        SCOPED_TRACE(source.pszWhat);
        const auto runWith = [&](const std::string& strText) {
            CExampleProjectRun run("examples", "FirstWindow.json", "FirstWindowHostData.json");
            source.fnChange(run.Project(), strText);
            return std::string(source.pszCommand) == "job" ? run.Job() : run.Check();
        };
        const SHostRun plain = runWith("Blendrahmen");
        ASSERT_EQ(plain.iExit, 1) << plain.strErr;
        ASSERT_NE(plain.strErr.find("tarmex: error: "), std::string::npos) << plain.strErr;
        for (const TerminalLines::SHostileText& hostile : TerminalLines::HostileTexts()) {
            SCOPED_TRACE(hostile.pszWhat);
            TerminalLines::ExpectLikePlain(runWith(hostile.strText), plain);
        }
    }
}

// The project file's name in check's sound line on stdout and in an error on stderr: one file, one line.
TEST(TerminalLinesCommandTest, TheProjectFileNameIsEscapedInTheSoundLineAndInAnError)
{
    for (const bool bBroken : {false, true}) {
        SCOPED_TRACE(bBroken ? "an error" : "the sound line");
        const auto runWith = [&](const std::string& strName) {
            CExampleProjectRun example("examples", "FirstWindow.json", "FirstWindowHostData.json");
            if (bBroken)
                example.Project()["bogus"] = 1;
            const CTemporaryFolder& folder = example.Folder();
            folder.Write("FirstWindowHostData.json", example.HostData());
            const std::filesystem::path project = folder.Write(strName + ".json", example.Project());
            const std::filesystem::path settings = folder.Write("settings.json", std::string("{}"));
            return TerminalLines::AsHostRun(RunHostProgram({"check", project.string(), "--settings", settings.string()}, folder.Path()));
        };
        const SHostRun plain = runWith("FirstWindow");
        ASSERT_EQ(plain.iExit, bBroken ? 1 : 0) << plain.strErr;
        for (const TerminalLines::SHostileText& hostile : TerminalLines::HostileTexts()) {
            if (!hostile.bFileName)
                continue;
            SCOPED_TRACE(hostile.pszWhat);
            TerminalLines::ExpectLikePlain(runWith(hostile.strText), plain);
        }
    }
}

// The user's data folder from the environment: the first run's message of the rules folder it made, and the sound
// line that names the rules it looked at.
TEST(TerminalLinesCommandTest, TheRulesFolderFromTheEnvironmentIsEscapedInTheFirstRunMessageAndTheSoundLine)
{
    const auto runWith = [&](const std::string& strName) {
        CExampleProjectRun example("examples", "FirstWindow.json", "FirstWindowHostData.json");
        const CTemporaryFolder& folder = example.Folder();
        folder.Write("FirstWindowHostData.json", example.HostData());
        const std::filesystem::path project = folder.Write("FirstWindow.json", example.Project());
        const std::filesystem::path settings = folder.Write("settings.json", std::string("{}"));
        const SHostProgramRun run = RunHostProgram({"check", project.string(), "--settings", settings.string()}, folder.Path(),
                                                   {"XDG_DATA_HOME=" + (folder.Path() / strName).string()});
        return TerminalLines::AsHostRun(run);
    };
    const SHostRun plain = runWith("data-home");
    ASSERT_EQ(plain.iExit, 0) << plain.strErr;
    ASSERT_NE(plain.strErr.find("made your own rules folder"), std::string::npos) << plain.strErr;
    for (const TerminalLines::SHostileText& hostile : TerminalLines::HostileTexts()) {
        if (!hostile.bFileName)
            continue;
        SCOPED_TRACE(hostile.pszWhat);
        TerminalLines::ExpectLikePlain(runWith(hostile.strText), plain);
    }
}

// The command line's refusals repeat what was typed (or pasted): an argument it did not expect, an option it does
// not know, an answer or a wait it does not take, a file that does not exist.
TEST(TerminalLinesCommandTest, TheCommandLinesRefusalQuotesWhatWasGivenEscapedAndBounded)
{
    CTemporaryFolder folder;
    const std::filesystem::path project = FixturePath("Minimal.json");
    struct SSource
    {
        const char* pszWhat;
        std::function<std::vector<std::string>(const std::string&)> fnArguments;
        bool bFileName = false; // the text is a file's name, shown whole
    };
    const SSource aSources[] = {
        {"an argument not expected", [&](const std::string& strText) { return std::vector<std::string>{"check", project.string(), strText}; }},
        {"an option not known", [&](const std::string& strText) { return std::vector<std::string>{"check", project.string(), "--" + strText}; }},
        {"a command not known", [&](const std::string& strText) { return std::vector<std::string>{strText}; }},
        {"an answer not taken",
         [&](const std::string& strText) { return std::vector<std::string>{"job", project.string(), "--answer", strText}; }},
        {"a wait not taken", [&](const std::string& strText) { return std::vector<std::string>{"check", project.string(), "--wait", strText}; }},
        {"a project file that does not exist",
         [&](const std::string& strText) { return std::vector<std::string>{"check", (folder.Path() / strText).string()}; }, true},
    };
    for (const SSource& source : aSources) {
        SCOPED_TRACE(source.pszWhat);
        const SHostRun plain = TerminalLines::AsHostRun(RunHostProgram(source.fnArguments("Blendrahmen"), folder.Path()));
        ASSERT_EQ(plain.iExit, 1) << plain.strErr;
        for (const TerminalLines::SHostileText& hostile : TerminalLines::HostileTexts()) {
            // An argument holds no NUL.
            if (hostile.strText.find('\0') != std::string::npos || (source.bFileName && !hostile.bFileName))
                continue;
            SCOPED_TRACE(hostile.pszWhat);
            TerminalLines::ExpectLikePlain(TerminalLines::AsHostRun(RunHostProgram(source.fnArguments(hostile.strText), folder.Path())), plain);
        }
    }
}

// The job's summary shows what a working could not find by the texts it looked with: a fitting part's article from
// the project, a value of the host data's lookups that a rule key was built of. Each stays on its line and is cut as
// every quoted text is.
TEST(TerminalLinesCommandTest, TheJobsSummaryShowsTheTextsAWorkingLookedWithEscapedAndBounded)
{
    struct SSource
    {
        const char* pszWhat;
        std::function<void(CExampleProjectRun&, const std::string&)> fnChange;
    };
    const SSource aSources[] = {
        {"the article of a fitting part without a catalogue row",
         [](CExampleProjectRun& run, const std::string& strText) { run.Project()["fittingParts"][0]["article"] = "X" + strText; }},
        {"a lookup's result a rule key was built of",
         [](CExampleProjectRun& run, const std::string& strText) { run.HostData()["lookups"]["ventFrameType"][0]["result"] = "X" + strText; }},
    };
    for (const SSource& source : aSources) {
        SCOPED_TRACE(source.pszWhat);
        const auto runWith = [&](const std::string& strText) {
            CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
            source.fnChange(run, strText);
            return run.Job("yes");
        };
        const SHostRun plain = runWith("Blendrahmen");
        ASSERT_EQ(plain.iExit, 0) << plain.strErr;
        ASSERT_NE(plain.strErr.find("XBlendrahmen"), std::string::npos) << plain.strErr;
        for (const TerminalLines::SHostileText& hostile : TerminalLines::HostileTexts()) {
            // A NUL ends nothing, but a project's text of the JSON reader holds none to compare by lines.
            if (hostile.strText.find('\0') != std::string::npos)
                continue;
            SCOPED_TRACE(hostile.pszWhat);
            TerminalLines::ExpectLikePlain(runWith(hostile.strText), plain);
        }
    }
}
