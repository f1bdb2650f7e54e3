#include "JobTestFixture.h"

#include "afx/CodePage.h"
#include "afx/StdioFile.h"
#include "job/TarmexHead.h"
#include "job/TarmexLine.h"
#include "job/TarmexLineWriter.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

#include "eav/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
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
        const std::vector<CTarmexLine::SOutsideText> vctExpected =
            test.bQuestioned ? std::vector<CTarmexLine::SOutsideText>{{test.strText, test.pszWritten, true, nullptr, 0}}
                             : std::vector<CTarmexLine::SOutsideText>{};
        EXPECT_EQ(line.GetOutsideTexts(), vctExpected);
    }
}

// A text in a field of fixed width stands in the line cut to it, and the line records the cut and what it holds
// of the text: a "?" that fell past the field's end is none in the line, one within it stays told as the line
// holds it.
TEST(TarmexLineTest, ATextInAFieldIsToldAsTheFieldHoldsIt)
{
    struct SCase
    {
        CString strText;
        int iWidth;
        const wchar_t* pszLine; // the field "%-10.10s" between bars
        const wchar_t* pszWritten;
        bool bQuestioned;
        bool bCut;
    };
    const SCase aCases[] = {
        {L"470030", 6, L"|470030    |", L"470030", false, false},
        {L"470030-XL", 6, L"|470030    |", L"470030", false, true},
        {L"4\x1a" L"70030", 6, L"|4?7003    |", L"4?7003", true, true},
        {L"Blendrahmen unten\u03a9", 10, L"|Blendrahme|", L"Blendrahme", false, true}, // the letter the code page lacks is cut off
        {L"Bl\nendrahmen", 10, L"|Bl?endrahm|", L"Bl?endrahm", true, true},
        {L"47\n03", 6, L"|47?03     |", L"47?03", true, false},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.strText.ToUtf8());
        const CTarmexLine line = CTarmexLine::Format(L"|%-10.10s|", CTarmexLine::TextInField(test.strText, test.iWidth, L"article"));
        EXPECT_EQ(line.GetWritten(), CString(test.pszLine));
        std::vector<CTarmexLine::SOutsideText> vctExpected;
        if (test.bQuestioned || test.bCut)
            vctExpected.push_back({test.strText, test.pszWritten, test.bQuestioned, test.bCut ? L"article" : nullptr, test.bCut ? test.iWidth : 0});
        EXPECT_EQ(line.GetOutsideTexts(), vctExpected);
    }
}

// A line is built of frame and texts; a format takes lines and numbers, and keeps the texts of every piece for
// the summary. A text of the host's text table is an outside text like any other.
TEST(TarmexLineTest, ALineKeepsTheTextsOfItsPiecesThroughFormatsAndReplacements)
{
    const CTarmexLine name = CTarmexLine::Text(L"Pfos\nten\x1aX-lang");
    const CTarmexLine field = CTarmexLine::Format(L"%s|%04ld", name, 12L);
    EXPECT_EQ(field.GetWritten(), CString(L"Pfos?ten?X-lang|0012"));
    const CTarmexLine comment = L"* " + CTarmexLine::Format(L"%s - ( %d )%s", CTarmexLine(L"101, Griff"), 3L,
                                                              L" - " + CTarmexLine::Text(L"EG\n85"));
    EXPECT_EQ(comment.GetWritten(), CString(L"* 101, Griff - ( 3 ) - EG?85"));
    auto given = [](const CTarmexLine& line) {
        std::vector<CString> vctGiven;
        for (const CTarmexLine::SOutsideText& text : line.GetOutsideTexts())
            vctGiven.push_back(text.strGiven);
        return vctGiven;
    };
    EXPECT_EQ(given(comment), std::vector<CString>{L"EG\n85"});
    const CTarmexLine replaced = comment.Replaced(15, 5, CTarmexLine::Format(L"( %ld )", 2L));
    EXPECT_EQ(replaced.GetWritten(), CString(L"* 101, Griff - ( 2 ) - EG?85"));
    EXPECT_EQ(given(replaced), std::vector<CString>{L"EG\n85"});
    EXPECT_EQ(given(field + comment), (std::vector<CString>{L"Pfos\nten\x1aX-lang", L"EG\n85"}));
}

class TarmexLineWriterTest : public CJobTest
{
protected:
    // The summary's lines that hold pszWords.
    static std::vector<std::string> SummaryLinesHolding(const wchar_t* pszWords)
    {
        std::vector<std::string> vctLines;
        for (const CString& str : CTarmexJobSummary::GetObjectW().GetLines())
            if (str.Find(pszWords) >= 0)
                vctLines.push_back(str.ToUtf8());
        return vctLines;
    }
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
        writer.WriteLine(CTarmexLine(L"* frame\x1a\nline"));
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

// A rules text may hold a byte that is no UTF-8 (an old export tool's Latin-1 "Griff\xe4nde"), kept as read:
// the file holds that byte where the code page gives it a character, and counts no letter lost for it;
// one the code page leaves undefined is a "?", told as a byte that is no UTF-8.
TEST_F(TarmexLineWriterTest, AByteThatIsNoUtf8IsWrittenAsTheCodePagesLetterOrToldAsReplaced)
{
    struct SCase
    {
        const char* pszName;
        std::wstring strGiven;
        std::string strBytes;
        const char* pszTold; // the summary's line, or null for none
    };
    const SCase aCases[] = {
        {"a Latin-1 a-umlaut", L"* Griff" + std::wstring(1, KeptByte(0xE4)) + L"nde", "* Griff\xe4nde\r\n", nullptr},
        {"a byte the code page gives the euro sign", L"* " + std::wstring(1, KeptByte(0x80)) + L" 5", "* \x80 5\r\n", nullptr},
        {"a byte the code page leaves undefined", L"* Griff" + std::wstring(1, KeptByte(0x81)) + L"nde", "* Griff?nde\r\n",
         "  1 name(s) hold letters that the job file's code page (Windows-1252) lacks, or control characters, or bytes "
         "that are no UTF-8 and no letter of the code page, and are written with \"?\" in their place: \"* Griff\\x81nde\" "
         "as \"* Griff?nde\""},
        {"a letter the code page lacks", L"* Griff\u03a9nde", "* Griff?nde\r\n",
         "  1 name(s) hold letters that the job file's code page (Windows-1252) lacks, or control characters, and are "
         "written with \"?\" in their place: \"* Griff\u03a9nde\" as \"* Griff?nde\""},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        CTempFile file("kept.pbz");
        {
            CStdioFile out;
            ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
            CTarmexLineWriter(out).WriteLine(CTarmexLine::Text(CString(std::wstring_view(c.strGiven))));
            out.Close();
        }
        EXPECT_EQ(file.Bytes(), c.strBytes);
        EXPECT_EQ(SummaryLinesHolding(L"name(s) hold letters"),
                  c.pszTold ? std::vector<std::string>{c.pszTold} : std::vector<std::string>{});
    }
    summary.Reinitialize();
}

// A text cut to its head-line field is told with the bar it stands on, unless every bar of the job or item
// carries it: the job id and an item id name no piece.
TEST_F(TarmexLineWriterTest, ACutJobOrItemIdNamesNoPiece)
{
    struct SCase
    {
        const wchar_t* pszField;
        const char* pszTold;
    };
    const SCase aCases[] = {
        {CTarmexHead::s_pszObjectField, "  1 job id(s) are longer than the 6 characters the job file's head line holds of them "
                                        "and stand in it cut: \"1234567\" as \"123456\""},
        {CTarmexHead::s_pszItemField, "  1 item id(s) are longer than the 6 characters the job file's head line holds of them "
                                      "and stand in it cut: \"1234567\" as \"123456\""},
        {CTarmexHead::s_pszArticleField, "  1 article(s) are longer than the 6 characters the job file's head line holds of them "
                                         "and stand in it cut: \"1234567\" as \"123456\" (piece 3 \"Pfosten\")"},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    CPbzWorkPiece piece;
    piece.SetID(3);
    piece.SetProfileName(L"Pfosten");
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszField).ToUtf8());
        summary.Reinitialize();
        CTempFile file("cut.pbz");
        {
            CStdioFile out;
            ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
            CTarmexLineWriter(out).WriteLine(L"S " + CTarmexLine::TextInField(L"1234567", 6, c.pszField), &piece);
            out.Close();
        }
        EXPECT_EQ(SummaryLinesHolding(L"are longer than"), std::vector<std::string>{c.pszTold});
    }
    summary.Reinitialize();
}

// A text of the host's text table, which a user may change, is an outside text like any other: a control
// character in it is a "?" in the file, and the summary counts it among the texts written so.
TEST_F(TarmexLineWriterTest, ATextOfTheTextTableIsWrittenAsAnOutsideText)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarmex-line-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "texts.tsv", std::ios::binary) << "31438\tGruppen\\ngleicher\\tTeile\n";
    SetTextTableDirectory(CString::FromUtf8(dir.string()));
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    summary.Reinitialize();
    CTempFile file("side.cmp");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        CTarmexLineWriter(out).WriteLine(CTarmexLine::TableText(31438));
        out.Close();
    }
    SetTextTableDirectory(CString());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(file.Bytes(), std::string("Gruppen?gleicher?Teile\r\n"));
    EXPECT_EQ(SummaryLinesHolding(L"name(s) hold letters"),
              std::vector<std::string>{"  1 name(s) hold letters that the job file's code page (Windows-1252) lacks, or "
                                       "control characters, and are written with \"?\" in their place: "
                                       "\"Gruppen\\x0agleicher\\x09Teile\" as \"Gruppen?gleicher?Teile\""});
    summary.Reinitialize();
}
