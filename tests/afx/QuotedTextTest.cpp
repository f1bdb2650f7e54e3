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
