#include "afx/CodePage.h"
#include "afx/String.h"

#include <gtest/gtest.h>

namespace {

struct SCodePageCase
{
    const wchar_t* pszWide;
    std::string strBytes;    // Windows-1252
    const wchar_t* pszBack;  // what the bytes read back as
};

} // namespace

// One byte per character, so the job file's columns keep their widths; what the code page lacks is "?".
TEST(CodePage, WideToWindows1252AndBack)
{
    const SCodePageCase aCases[] = {
        {L"", "", L""},
        {L"BS0047110302LOA", "BS0047110302LOA", L"BS0047110302LOA"},
        {L"Gr\u00f6\u00dfe \u00c4\u00d6\u00dc", "Gr\xf6\xdf" "e \xc4\xd6\xdc", L"Gr\u00f6\u00dfe \u00c4\u00d6\u00dc"},
        {L"\u20ac 5", "\x80 5", L"\u20ac 5"},                        // euro sign lives at 0x80
        {L"\u201eZitat\u201c", "\x84Zitat\x93", L"\u201eZitat\u201c"},  // German quotes
        {L"\u0160\u017d\u0178", "\x8a\x8e\x9f", L"\u0160\u017d\u0178"},
        {L"a\u0394b", "a?b", L"a?b"},                                // Greek delta is not in the code page
        {L"\u4e2d\u6587", "??", L"??"},
        {L"\U0001F600x", "?x", L"?x"},                               // beyond the basic plane: still one byte
        {L"\u00ff\u00a0", "\xff\xa0", L"\u00ff\u00a0"},
        {L"\x1a\r\n", "\x1a\r\n", L"\x1a\r\n"},
        // Bytes that are no UTF-8, kept as read (a Latin-1 "Griff\xe4nde"): the byte where the code page
        // gives it a character, "?" where it leaves it undefined.
        {L"Griff\xdce4nde", "Griff\xe4nde", L"Griff\u00e4nde"},
        {L"\xdca0\xdcff\xdc80\xdc9f", "\xa0\xff\x80\x9f", L"\u00a0\u00ff\u20ac\u0178"},
        {L"\xdc81\xdc8d\xdc8f\xdc90\xdc9d", "?????", L"?????"},
    };
    for (const SCodePageCase& c : aCases) {
        const std::string bytes = ToSystemCodePage(c.pszWide);
        EXPECT_EQ(bytes, c.strBytes) << CString(c.pszWide);
        EXPECT_EQ(bytes.size(), std::wstring_view(c.pszWide).size()) << CString(c.pszWide);
        EXPECT_EQ(FromSystemCodePage(bytes), c.pszBack) << CString(c.pszWide);
    }
}

// The five bytes Windows-1252 leaves undefined read as the code points of the same number, and every
// byte survives a round trip.
TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    const std::wstring wide = FromSystemCodePage(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x81], L'\x81');
    EXPECT_EQ(wide[0x9d], L'\x9d');
    EXPECT_EQ(ToSystemCodePage(wide), all);
}

TEST(CodePage, Utf8RoundTripAndInvalidInput)
{
    const std::wstring text = L"Fl\u00fcgel \u20ac \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("a\xff" "b"), L"a\ufffd" L"b");
}

// Bytes that are no UTF-8 (a stray byte, a cut sequence, an overlong or surrogate form, a code point beyond
// Unicode) read one at a time: as U+FFFD, or kept, so that ToUtf8 gives back every byte read.
TEST(CodePage, BytesThatAreNoUtf8AreReplacedOrKeptByteForByte)
{
    struct SCase
    {
        const char* pszWhat;
        std::string strBytes;
        std::wstring strKept;
    };
    const SCase aCases[] = {
        {"Latin-1 a-umlaut", "D\xe4rr", L"D" + std::wstring(1, KeptByte(0xE4)) + L"rr"},
        {"a cut sequence at the end", "ab\xc3", L"ab" + std::wstring(1, KeptByte(0xC3))},
        {"an overlong NUL", std::string("\xc0\x80", 2), std::wstring{KeptByte(0xC0), KeptByte(0x80)}},
        {"an encoded surrogate", "\xed\xb3\xa4", std::wstring{KeptByte(0xED), KeptByte(0xB3), KeptByte(0xA4)}},
        {"beyond Unicode", "\xf4\x90\x80\x80", std::wstring{KeptByte(0xF4), KeptByte(0x90), KeptByte(0x80), KeptByte(0x80)}},
        {"well-formed", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", L"\u00e4\u20ac\U0001F600"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(FromUtf8KeepingBytes(c.strBytes), c.strKept);
        EXPECT_EQ(ToUtf8(FromUtf8KeepingBytes(c.strBytes)), c.strBytes);
        std::wstring strReplaced;
        for (wchar_t ch : c.strKept)
            strReplaced += IsKeptByte(ch) ? L'\xFFFD' : ch;
        EXPECT_EQ(FromUtf8(c.strBytes), strReplaced);
    }
}
