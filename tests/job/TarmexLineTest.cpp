#include "JobTestFixture.h"

#include "afx/StdioFile.h"
#include "job/TarmexLine.h"
#include "job/TarmexLineWriter.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An outside text joins a line of the job or side file through CTarmexLine::Text: each control character is a
// "?", a NUL too (the text is taken by its length, never cut at it), and the text travels with the line for the
// summary when the file gets a "?" for it (a control character, or a letter the code page lacks).
TEST(TarmexLineTest, AnOutsideTextWritesEachControlCharacterAsAQuestionMarkByItsLength)
{
    struct SCase
    {
        CString strText;
        const wchar_t* pszWritten;
        bool bQuestioned;
    };
    const SCase aCases[] = {
        {L"Pfosten", L"Pfosten", false},
        {L"Pfos\nten\x1aX", L"Pfos?ten?X", true},
        {CString(L"P\0" L"004711", 8), L"P?004711", true},
        {CString(L"\0", 1), L"?", true},
        {L"\r\t\x7f\x85 x", L"???? x", true},
        {L"Rahmen \u03a9", L"Rahmen \u03a9", true}, // the file's writer makes the "?" of a letter the code page lacks
        {L"Flügel ?", L"Flügel ?", false},           // a "?" of the text itself is no letter lost
        {L"", L"", false},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.pszWritten);
        const CTarmexLine line = CTarmexLine::Text(test.strText);
        EXPECT_EQ(line.GetWritten(), CString(test.pszWritten));
        EXPECT_EQ(line.GetTextsWithQuestionMarks(), test.bQuestioned ? std::vector<CString>{test.strText} : std::vector<CString>{});
    }
}

// A line is built of frame and texts; a format takes lines and numbers, cuts and pads a text by its escaped
// characters, and keeps the texts of every piece for the summary.
TEST(TarmexLineTest, ALineKeepsTheTextsOfItsPiecesThroughFormatsAndReplacements)
{
    const CTarmexLine name = CTarmexLine::Text(L"Pfos\nten\x1aX-lang");
    const CTarmexLine field = CTarmexLine::Format(L"%-10.10s|%04ld", name, 12L);
    EXPECT_EQ(field.GetWritten(), CString(L"Pfos?ten?X|0012"));
    const CTarmexLine comment = L"* " + CTarmexLine::Format(L"%s - ( %d )%s", CTarmexLine::Frame(L"101, Griff"), 3L,
                                                              L" - " + CTarmexLine::Text(L"EG\n85"));
    EXPECT_EQ(comment.GetWritten(), CString(L"* 101, Griff - ( 3 ) - EG?85"));
    EXPECT_EQ(comment.GetTextsWithQuestionMarks(), std::vector<CString>{L"EG\n85"});
    const CTarmexLine replaced = comment.Replaced(15, 5, CTarmexLine::Format(L"( %ld )", 2L));
    EXPECT_EQ(replaced.GetWritten(), CString(L"* 101, Griff - ( 2 ) - EG?85"));
    EXPECT_EQ(replaced.GetTextsWithQuestionMarks(), std::vector<CString>{L"EG\n85"});
    EXPECT_EQ((field + comment).GetTextsWithQuestionMarks(), (std::vector<CString>{L"Pfos\nten\x1aX-lang", L"EG\n85"}));
}

class TarmexLineWriterTest : public CJobTest
{
};

// The writer writes each line with CR LF and no control byte besides, also of a frame that holds one, and
// tells the summary each distinct text it wrote with "?", once.
TEST_F(TarmexLineWriterTest, TheWriterLeavesNoControlByteAndTellsTheSummaryEachTextOnce)
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    summary.Reinitialize();
    CTempFile file("lines.pbz");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        CTarmexLineWriter writer(out);
        const CTarmexLine name = CTarmexLine::Text(CString(L"Bl\0ah\u03a9", 6));
        writer.WriteLine(L"S " + name);
        writer.WriteLine(CTarmexLine::Frame(L"* frame\x1a\nline"));
        writer.WriteLine(CTarmexLine());
        writer.WriteLine(L"* " + name + L" " + CTarmexLine::Text(L"Griff\nx"));
        out.Close();
    }
    EXPECT_EQ(file.Bytes(), std::string("S Bl?ah?\r\n* frame??line\r\n\r\n* Bl?ah? Griff?x\r\n"));
    std::string strLine;
    for (const CString& str : summary.GetLines())
        if (str.Find(L"name(s) hold letters") >= 0)
            strLine = str.ToUtf8();
    EXPECT_EQ(strLine, "  2 name(s) hold letters that the job file's code page (Windows-1252) lacks, or control characters, and are "
                       "written with \"?\" in their place: \"Bl\\x00ah\u03a9\" as \"Bl?ah?\", ...");
    summary.Reinitialize();
}
