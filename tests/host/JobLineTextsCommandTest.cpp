// Every text from outside reaches a line of the job file through its one writer: a line break, the end mark
// (0x1A) or a NUL in a bar's name, an article, a rule's description or a fitting's article is a "?" there, in the
// head line and the comment lines alike, so the file keeps every bar block, holds no control byte but its line
// ends and its end mark, and the summary names each text it wrote so.

#include "ExampleProjectRun.h"
#include "JobSummaryLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobLineTexts {

// The bar blocks of a job file: its head lines, 69 characters from "S" on.
size_t BarBlocks(const std::string& strBytes)
{
    size_t nBlocks = 0;
    for (size_t nStart = 0; nStart < strBytes.size();) {
        size_t nEnd = strBytes.find("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = strBytes.size();
        if (nEnd - nStart == 69 && strBytes[nStart] == 'S')
            ++nBlocks;
        nStart = nEnd + 2;
    }
    return nBlocks;
}

// The first control byte of the job file that is neither a line end (CR LF) nor the end mark that closes the
// file (0x1A, CR LF and perhaps a NUL), with the bytes around it in hex; empty when there is none.
std::string StrayControlByte(const std::string& strBytes)
{
    size_t nEnd = strBytes.size();
    if (nEnd >= 4 && strBytes.compare(nEnd - 4, 4, std::string("\x1a\r\n\0", 4)) == 0)
        nEnd -= 4;
    else if (nEnd >= 3 && strBytes.compare(nEnd - 3, 3, "\x1a\r\n") == 0)
        nEnd -= 3;
    else
        return "the file does not end with its end mark";
    for (size_t i = 0; i < nEnd; ++i) {
        const unsigned char c = static_cast<unsigned char>(strBytes[i]);
        const bool bLineEnd = (c == '\r' && i + 1 < nEnd && strBytes[i + 1] == '\n') || (c == '\n' && i > 0 && strBytes[i - 1] == '\r');
        if ((c >= 0x20 && c != 0x7F) || bLineEnd)
            continue;
        std::string strDump = "byte " + std::to_string(i) + ":";
        for (size_t j = i < 16 ? 0 : i - 16; j < std::min(nEnd, i + 16); ++j) {
            char sz[4];
            std::snprintf(sz, sizeof sz, " %02x", static_cast<unsigned char>(strBytes[j]));
            strDump += sz;
        }
        return strDump;
    }
    return std::string();
}

// Every text of the JSON value equal to strFrom becomes strTo.
void Rename(nlohmann::json& value, const std::string& strFrom, const std::string& strTo)
{
    if (value.is_string() && value.get<std::string>() == strFrom)
        value = strTo;
    else if (value.is_structured())
        for (nlohmann::json& item : value)
            Rename(item, strFrom, strTo);
}

struct SDemoJob
{
    SHostRun run;
    std::string strJobFile;
};

// The demo's job with the working comments that name partners and fittings (PbzBearbeitungInfo 1).
SDemoJob RunDemo(const std::function<void(CExampleProjectRun&)>& fnChange)
{
    CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
    run.Settings()["Company"]["PbzAddin"]["PbzBearbeitungInfo"] = 1;
    if (fnChange)
        fnChange(run);
    SDemoJob job;
    job.run = run.Job();
    job.strJobFile = ReadBytes(run.Folder().Path() / "out" / "Job00001.pbz");
    return job;
}

std::string SummaryCountLine(const std::string& strErr)
{
    const std::vector<std::string> vctLines = LinesHolding(strErr, "Job summary: ");
    return vctLines.empty() ? std::string() : vctLines.front();
}

} // namespace JobLineTexts

TEST(JobLineTextsCommandTest, ATextFromOutsideWritesEachControlCharacterAsAQuestionMark)
{
    const JobLineTexts::SDemoJob plain = JobLineTexts::RunDemo({});
    ASSERT_EQ(plain.run.iExit, 0) << plain.run.strErr;
    const size_t nBlocks = JobLineTexts::BarBlocks(plain.strJobFile);
    ASSERT_GT(nBlocks, 20u) << plain.strJobFile;
    ASSERT_EQ(JobLineTexts::StrayControlByte(plain.strJobFile), "");
    ASSERT_TRUE(LinesHolding(plain.run.strErr, "name(s) hold letters").empty()) << plain.run.strErr;

    const std::string strNul(1, '\0');
    struct SCase
    {
        const char* pszSource;
        std::function<void(CExampleProjectRun&)> fnChange;
        std::string strWritten; // in the job file, and the summary's "as" of the first text written so
        std::string strTold;    // the text as the summary quotes it
    };
    const SCase aCases[] = {
        // The head line of the mullion, and the comments of the workings whose partner it is; its article is in the
        // T-cleat marking's comment too.
        {"a bar's name",
         [](CExampleProjectRun& run) { JobLineTexts::Rename(run.Project()["workPieces"], "Pfosten", "Pfos\nten\x1aX"); },
         "Pfos?ten?X", "\"Pfos\\x0aten\\x1aX\""},
        {"an article, in the project and its host data",
         [](CExampleProjectRun& run) {
             JobLineTexts::Rename(run.Project(), "470030", "4\x1a" "70030");
             JobLineTexts::Rename(run.HostData(), "470030", "4\x1a" "70030");
         },
         "4?70030", "\"4\\x1a70030\""},
        {"a NUL in a bar's name", [&](CExampleProjectRun& run) { JobLineTexts::Rename(run.Project()["workPieces"], "Pfosten", "Pf" + strNul + "osten"); },
         "Pf?osten", "\"Pf\\x00osten\""},
        {"a NUL in an article",
         [&](CExampleProjectRun& run) {
             JobLineTexts::Rename(run.Project(), "470030", "47" + strNul + "0030");
             JobLineTexts::Rename(run.HostData(), "470030", "47" + strNul + "0030");
         },
         "47?0030", "\"47\\x000030\""},
        {"a workgroup's description in the rules",
         [](CExampleProjectRun& run) {
             run.ChangeRules("UPDATE Workgroups SET Description = 'Griff' || char(10) || 'x' || char(26) || 'y' WHERE GroupNumber = 1;",
                             "pbzuser1");
         },
         "Griff?x?y", "\"Griff\\x0ax\\x1ay\""},
        {"a fitting's article, in the project, its host data and the rules",
         [](CExampleProjectRun& run) {
             JobLineTexts::Rename(run.Project()["fittingParts"], "HB-100", "HB\n100\x1a");
             JobLineTexts::Rename(run.HostData(), "HB-100", "HB\n100\x1a");
             run.ChangeRules("UPDATE WorkType1A SET Article = 'HB' || char(10) || '100' || char(26) WHERE Article = 'HB-100';"
                             "UPDATE PbzModelOfFittingType SET Modell = 'HB' || char(10) || '100' || char(26) WHERE Modell = 'HB-100';");
         },
         "HB?100?", "\"HB\\x0a100\\x1a\""},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.pszSource);
        const JobLineTexts::SDemoJob job = JobLineTexts::RunDemo(test.fnChange);
        ASSERT_EQ(job.run.iExit, 0) << job.run.strErr;
        EXPECT_EQ(JobLineTexts::BarBlocks(job.strJobFile), nBlocks);
        EXPECT_EQ(JobLineTexts::SummaryCountLine(job.run.strErr), JobLineTexts::SummaryCountLine(plain.run.strErr));
        EXPECT_EQ(JobLineTexts::StrayControlByte(job.strJobFile), "");
        EXPECT_NE(job.strJobFile.find(test.strWritten), std::string::npos) << job.strJobFile;
        EXPECT_EQ(JoinedLines(LinesHolding(job.run.strErr, "name(s) hold letters")),
                  "tarmex:   1 name(s) hold letters that the job file's code page (Windows-1252) lacks, or control characters, "
                  "and are written with \"?\" in their place: " + test.strTold + " as \"" + test.strWritten + "\"\n")
            << job.run.strErr;
    }
}
