#include "afx/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

// A text of a project, the rules or a backup as a terminal line quotes it: in quotes, every control character
// and bidirectional mark escaped (a NUL included, by the text's length), and a long one cut after its first
// characters with the count of what was left out, so that it can neither run on the terminal nor fill it.
TEST(QuotedTextTest, AQuotedTextIsEscapedAndCutWithACountOfWhatWasLeftOut)
{
    struct SCase
    {
        CString strText;
        size_t nMaxChars;
        std::string strShown;
    };
    const SCase aCases[] = {
        {L"Griff", 80, "\"Griff\""},
        {L"", 80, "\"\""},
        {L"Griff\nx\x1b[2J\x1ay", 80, "\"Griff\\x0ax\\x1b[2J\\x1ay\""},
        {CString(L"Bl\0ahmen", 8), 80, "\"Bl\\x00ahmen\""},
        {L"a\\b \u202e", 80, "\"a\\b \\u202e\""},
        {L"abcdef", 6, "\"abcdef\""},
        {L"abcdefg", 6, "\"abcdef...\" (and 1 more characters)"},
        {CString(std::wstring(100000, L'4')), 80, "\"" + std::string(80, '4') + "...\" (and 99920 more characters)"},
        // The cut counts characters, and what is left out is never shown, a control character included.
        {L"ab\ncd\n", 3, "\"ab\\x0a...\" (and 3 more characters)"},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.strShown);
        EXPECT_EQ(QuotedText(test.strText, test.nMaxChars).ToUtf8(), test.strShown);
    }
    EXPECT_EQ(QuotedText(CString(std::wstring(81, L'x'))).ToUtf8(), "\"" + std::string(80, 'x') + "...\" (and 1 more characters)");
}

// The line and paragraph separators end a line where a terminal, an editor or a log viewer honours them: every
// quote escapes them as it escapes the bidirectional marks, so a name holding one stays on its line.
TEST(QuotedTextTest, EveryQuoteEscapesTheLineAndParagraphSeparators)
{
    struct SCase
    {
        std::string strBytes;    // UTF-8
        std::string strEscaped;  // by EscapeControlText
        std::string strKeeping;  // by EscapeControlTextKeepingBackslashes
    };
    const SCase aCases[] = {
        {"a\xe2\x80\xa8" "b", "a\\u2028b", "a\\u2028b"},
        {"a\xe2\x80\xa9" "b", "a\\u2029b", "a\\u2029b"},
        {"\\\xe2\x80\xa8\\", "\\\\\\u2028\\\\", "\\\\u2028\\"},
        // Their neighbours are text, and stay as they are.
        {"\xe2\x80\xa7\xe2\x80\xaa\xe2\x80\xaf", "\xe2\x80\xa7\\u202a\xe2\x80\xaf", "\xe2\x80\xa7\\u202a\xe2\x80\xaf"},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.strEscaped);
        EXPECT_EQ(EscapeControlText(test.strBytes), test.strEscaped);
        EXPECT_EQ(EscapeControlTextKeepingBackslashes(test.strBytes), test.strKeeping);
        EXPECT_EQ(QuotedText(CString::FromUtf8(test.strBytes)).ToUtf8(), "\"" + test.strKeeping + "\"");
    }
}

// A message for the terminal keeps the line breaks it made itself and escapes everything else a text that reached
// it unquoted may hold; what is escaped already stays as it is.
TEST(QuotedTextTest, ATerminalTextEscapesEachOfItsLinesAndKeepsItsLineBreaks)
{
    struct SCase
    {
        std::string strText;
        std::string strShown;
    };
    const SCase aCases[] = {
        {"plain", "plain"},
        {"", ""},
        {"first\n  second\n", "first\n  second\n"},
        {"a\x1b[2Jb\rc\x1a" "d", "a\\x1b[2Jb\\x0dc\\x1ad"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"a\xe2\x80\xa8" "b\xe2\x80\xae" "c\xc2\x9b" "d\x7f", "a\\u2028b\\u202ec\\u009bd\\x7f"},
        {"already \\x1b and C:\\Temp\\", "already \\x1b and C:\\Temp\\"},
        {"no UTF-8 \xff\n\xc3\xa4", "no UTF-8 \\xff\n\xc3\xa4"},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.strShown);
        EXPECT_EQ(TerminalText(std::string_view(test.strText)), test.strShown);
        EXPECT_EQ(TerminalText(TerminalText(std::string_view(test.strText))), test.strShown);
    }
    EXPECT_EQ(TerminalText(CString(L"Griff\nx\u2029y\x1b")), "Griff\nx\\u2029y\\x1b");
}
