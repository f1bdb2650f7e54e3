/*
 * Keeps the text in one std::wstring, m_str, and does every operation on it. Narrow text is
 * converted on the way in by the constructors and FromUtf8, and on the way out by ToCodePage and
 * ToUtf8. Positions arrive as int and are clamped or refused before they become size_t, since a
 * negative value would turn into a huge one. The cutting methods return new objects, while the
 * changing ones edit m_str and answer a count, the new length or the object itself for chaining.
 * The escaping functions at the end work on UTF-8 bytes and make them fit to be shown.
 */
#include "afx/String.h"

#include "afx/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <stdexcept>

namespace {

// A null set counts as an empty one, so SpanIncluding(nullptr) is empty and SpanExcluding(nullptr)
// is the whole text. A NUL character is never found, because the terminator ends the loop before
// it is compared.
bool IsIn(wchar_t ch, const wchar_t* pszSet)
{
    for (const wchar_t* p = pszSet; p && *p; ++p)
        if (*p == ch)
            return true;
    return false;
}

// Space and U+0009 to U+000D. The no-break space U+00A0 is not among them, so the plain Trim
// leaves it standing.
bool IsBlank(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }

// Case mapping must not depend on the process locale (the C locale knows only ASCII), and the
// German texts of the rules need the Latin-1 letters; beyond those the C library decides.
wchar_t ToUpper(wchar_t ch)
{
    if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - 32);
    if (ch < 0x80) return ch;
    // The small letters here lie 32 above their capitals: U+00E4 becomes U+00C4. The division sign
    // 0xF7 lies among them and would turn into the multiplication sign 0xD7. The sharp s, 0xDF, is
    // below the range and stays as it is.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<wchar_t>(ch - 32);
    // The capital of 0xFF lies outside Latin-1, at U+0178; ToLower takes it back before the C
    // library is asked, so the pair holds in every locale.
    if (ch <= 0xFF) return ch == 0xFF ? static_cast<wchar_t>(0x178) : ch;
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
}

wchar_t ToLower(wchar_t ch)
{
    if (ch >= L'A' && ch <= L'Z') return static_cast<wchar_t>(ch + 32);
    if (ch < 0x80) return ch;
    // The same step downwards; 0xD7 is the multiplication sign, not a letter.
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<wchar_t>(ch + 32);
    if (ch <= 0xFF) return ch;
    if (ch == 0x178) return static_cast<wchar_t>(0xFF);
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
}

} // namespace

CString::CString(const char* psz) : m_str(FromSystemCodePage(psz ? psz : "")) {}
CString::CString(std::string_view str) : m_str(FromSystemCodePage(str)) {}

wchar_t CString::GetAt(int nIndex) const
{
    // The length itself is refused too, so the terminator cannot be read as a character.
    if (nIndex < 0 || nIndex >= GetLength())
        throw std::out_of_range("CString::GetAt: index out of range");
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, wchar_t ch)
{
    if (nIndex < 0 || nIndex >= GetLength())
        throw std::out_of_range("CString::SetAt: index out of range");
    m_str[static_cast<size_t>(nIndex)] = ch;
}

CString CString::Left(int nCount) const
{
    // Clamped while still int: Left(-1) asks for 0 characters and Left(10) of "abc" for 3.
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const
{
    // The clamp also keeps the subtraction below from wrapping: Right(10) of "abc" starts at 3 - 3
    // = 0.
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(nCount)));
}

// The full length is more than can remain after nFirst; the other Mid cuts it down to the rest.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    // nFirst comes first because the bound of nCount depends on it, and std::clamp needs its upper
    // bound to be no less than 0. Mid(2, 10) of "abcde" takes 3 characters, "cde"; Mid(-1, 2)
    // starts at 0 and still takes 2, "ab".
    nFirst = std::clamp(nFirst, 0, GetLength());
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::SpanIncluding(const wchar_t* pszCharSet) const
{
    size_t n = 0;
    while (n < m_str.size() && IsIn(m_str[n], pszCharSet))
        ++n;
    return CString(m_str.substr(0, n));
}

CString CString::SpanExcluding(const wchar_t* pszCharSet) const
{
    size_t n = 0;
    while (n < m_str.size() && !IsIn(m_str[n], pszCharSet))
        ++n;
    return CString(m_str.substr(0, n));
}

// The caller starts with iStart at 0 and hands the same variable back each time. For "a,,b" cut at
// ",", the first call gives "a" and leaves 2, the second skips the other comma, gives "b" and
// leaves 4, and the third gives an empty text and -1. Empty fields are therefore never reported.
CString CString::Tokenize(const wchar_t* pszTokens, int& iStart) const
{
    if (iStart < 0)
        return CString();
    size_t pos = static_cast<size_t>(iStart);
    while (pos < m_str.size() && IsIn(m_str[pos], pszTokens))
        ++pos;
    if (pos >= m_str.size()) {
        iStart = -1;
        return CString();
    }
    size_t end = pos;
    while (end < m_str.size() && !IsIn(m_str[end], pszTokens))
        ++end;
    // The delimiter that ended the token is stepped over. A token that runs to the end leaves
    // iStart at the length, not at -1, so only the next call tells the end.
    iStart = static_cast<int>(end < m_str.size() ? end + 1 : end);
    return CString(m_str.substr(pos, end - pos));
}

int CString::Find(wchar_t ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* pszSub, int nStart) const
{
    // Unlike the search for a character, this one may start at the very end, where an empty pszSub
    // is found: Find(L"", 3) in "abc" is 3.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const size_t pos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* pszCharSet) const
{
    for (size_t i = 0; i < m_str.size(); ++i)
        if (IsIn(m_str[i], pszCharSet))
            return static_cast<int>(i);
    return -1;
}

int CString::Replace(wchar_t chOld, wchar_t chNew)
{
    int n = 0;
    for (auto& ch : m_str)
        if (ch == chOld) {
            ch = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(const wchar_t* pszOld, const wchar_t* pszNew)
{
    // A null pszNew counts as empty text, so the hits are simply removed.
    const std::wstring_view strOld(pszOld ? pszOld : L"");
    const std::wstring_view strNew(pszNew ? pszNew : L"");
    if (strOld.empty())
        return 0;
    int n = 0;
    std::wstring out;
    size_t pos = 0;
    // The search goes on behind the hit in the old text, so what was put in is not searched again:
    // "a" to "aa" turns "aba" into "aabaa" with 2 replacements. As m_str stays unchanged until the
    // swap, both arguments may point into this very text.
    for (size_t hit; (hit = m_str.find(strOld, pos)) != std::wstring::npos; pos = hit + strOld.size()) {
        out.append(m_str, pos, hit - pos);
        out.append(strNew);
        ++n;
    }
    if (n) {
        out.append(m_str, pos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(wchar_t ch)
{
    const auto before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, wchar_t ch)
{
    // A negative position inserts at the start, one beyond the end appends.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(m_str.begin() + nIndex, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const wchar_t* psz)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), psz ? psz : L"");
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    // At most what follows nIndex is removed, so a large nCount cuts off the whole rest.
    nCount = std::clamp(nCount, 0, GetLength() - nIndex);
    m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    return GetLength();
}

// The right end goes first, so that erasing at the front has fewer characters to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const wchar_t* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsBlank(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    // Made into a set of one character with its terminator; for a NUL ch the set is empty and
    // nothing is trimmed.
    const wchar_t sz[2] = {ch, 0};
    return TrimLeft(sz);
}

CString& CString::TrimLeft(const wchar_t* pszTargets)
{
    size_t n = 0;
    while (n < m_str.size() && IsIn(m_str[n], pszTargets))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsBlank(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    const wchar_t sz[2] = {ch, 0};
    return TrimRight(sz);
}

CString& CString::TrimRight(const wchar_t* pszTargets)
{
    while (!m_str.empty() && IsIn(m_str.back(), pszTargets))
        m_str.pop_back();
    return *this;
}

CString& CString::MakeUpper()
{
    for (auto& ch : m_str)
        ch = ToUpper(ch);
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& ch : m_str)
        ch = ToLower(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Compare(const wchar_t* psz) const
{
    const int n = m_str.compare(psz ? psz : L"");
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

int CString::CompareNoCase(const wchar_t* psz) const
{
    const std::wstring_view other(psz ? psz : L"");
    // Only the common length is compared character by character; if that is equal, the shorter
    // text comes first, so "abc" against "ABCD" gives -1. Folding to small letters also fixes the
    // order of "_" (0x5F): it sorts before "a" (0x61), though it would follow "A".
    const size_t n = std::min(m_str.size(), other.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t a = ToLower(m_str[i]);
        const wchar_t b = ToLower(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_str.size() == other.size())
        return 0;
    return m_str.size() < other.size() ? -1 : 1;
}

std::string CString::ToCodePage() const { return ToSystemCodePage(m_str); }
// The leading :: is needed: inside the class the bare name finds the member, which takes no
// argument.
std::string CString::ToUtf8() const { return ::ToUtf8(m_str); }
CString CString::FromUtf8(std::string_view str) { return CString(::FromUtf8(str)); }

std::ostream& operator<<(std::ostream& os, const CString& str) { return os << str.ToUtf8(); }

namespace {

// The marks that turn the order in which a terminal shows the text after them (an article shown as its
// mirror image, a file name whose end reads as its start), and the line and paragraph separators, which
// many terminals, editors and log viewers take for a line end: a name holding one would read as two lines.
bool IsShownEscaped(unsigned uCode)
{
    return uCode == 0x200E || uCode == 0x200F || uCode == 0x2028 || uCode == 0x2029 || (uCode >= 0x202A && uCode <= 0x202E) ||
           (uCode >= 0x2066 && uCode <= 0x2069);
}

} // namespace

std::string EscapeControlText(std::string_view strBytes)
{
    std::string strShown;
    strShown.reserve(strBytes.size());
    auto escape = [&](const char* pszForm, unsigned uValue) {
        char sz[16];
        std::snprintf(sz, sizeof sz, pszForm, uValue);
        strShown += sz;
    };
    for (size_t i = 0; i < strBytes.size();) {
        const unsigned char ch = static_cast<unsigned char>(strBytes[i]);
        if (ch < 0x20 || ch == 0x7F) {
            escape("\\x%02x", ch);
            ++i;
            continue;
        }
        // Doubled so that a text which really holds the characters "\x1b" is told apart from an
        // escaped byte 0x1B.
        if (ch == '\\') {
            strShown += "\\\\";
            ++i;
            continue;
        }
        if (ch < 0x80) {
            strShown += static_cast<char>(ch);
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, its code point checked for the shortest form.
        const size_t nLength = ch >= 0xC2 && ch <= 0xDF ? 2 : ch >= 0xE0 && ch <= 0xEF ? 3 : ch >= 0xF0 && ch <= 0xF4 ? 4 : 0;
        // Length 0 marks a byte that cannot start a sequence. A sequence cut off by the end of the
        // text fails here, before the loop could read past it.
        bool bValid = nLength > 0 && i + nLength <= strBytes.size();
        // Keeps the lead byte's payload; each following byte adds six bits. E2 82 AC gives 2, then
        // 0x82, then 0x20AC.
        unsigned uCode = nLength == 2 ? ch & 0x1Fu : nLength == 3 ? ch & 0x0Fu : ch & 0x07u;
        for (size_t k = 1; bValid && k < nLength; ++k) {
            const unsigned char chNext = static_cast<unsigned char>(strBytes[i + k]);
            bValid = (chNext & 0xC0) == 0x80;
            uCode = (uCode << 6) | (chNext & 0x3Fu);
        }
        // Refuses longer forms than needed (E0 80 AF would be "/"), surrogates and values above
        // U+10FFFF. Two-byte forms need no check, as their lead bytes start at C2.
        bValid = bValid && !(nLength == 3 && (uCode < 0x800 || (uCode >= 0xD800 && uCode <= 0xDFFF))) &&
                 !(nLength == 4 && (uCode < 0x10000 || uCode > 0x10FFFF));
        // Only this one byte is escaped and passed, so the next is judged afresh: E2 41 becomes
        // "\xe2A" and the "A" is not lost.
        if (!bValid) {
            escape("\\x%02x", ch);
            ++i;
        } else if ((uCode >= 0x80 && uCode <= 0x9F) || IsShownEscaped(uCode)) {
            escape("\\u%04x", uCode);
            i += nLength;
        } else {
            strShown.append(strBytes.substr(i, nLength));
            i += nLength;
        }
    }
    return strShown;
}

std::string EscapeControlTextKeepingBackslashes(std::string_view strBytes)
{
    // A backslash is never part of a UTF-8 sequence: the text between two is escaped on its own.
    std::string strShown;
    strShown.reserve(strBytes.size());
    // Ends with the piece after the last backslash, which is empty when the text ends in one. No
    // piece holds a backslash, so the doubling in EscapeControlText never applies.
    for (size_t nFrom = 0;;) {
        const size_t nSlash = strBytes.find('\\', nFrom);
        strShown += EscapeControlText(strBytes.substr(nFrom, nSlash == std::string_view::npos ? std::string_view::npos : nSlash - nFrom));
        if (nSlash == std::string_view::npos)
            return strShown;
        strShown += '\\';
        nFrom = nSlash + 1;
    }
}

CString EscapeControlTextKeepingBackslashes(const CString& strText)
{
    return CString::FromUtf8(EscapeControlTextKeepingBackslashes(std::string_view(strText.ToUtf8())));
}
