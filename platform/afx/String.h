#pragma once

// CString: wide text with the operations of the MFC string the system was written against.
// Positions and counts are int, as in MFC; out-of-range arguments are clamped the way MFC clamps them
// (Mid(100) of a short text is empty, Left(-1) is empty), never undefined.

#include "afx/Format.h"

#include <compare>
#include <functional>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const wchar_t* psz) : m_str(psz ? psz : L"") {}
    CString(const wchar_t* pch, int nLength) : m_str(pch, pch + (nLength > 0 ? nLength : 0)) {}
    CString(std::wstring str) : m_str(std::move(str)) {}
    CString(std::wstring_view str) : m_str(str) {}
    CString(wchar_t ch, int nRepeat = 1) : m_str(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
    // 8-bit text is taken in the system code page (Windows-1252), as MFC does for narrow arguments.
    explicit CString(const char* psz);
    explicit CString(std::string_view str);

    // Access ------------------------------------------------------------------------------------
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const std::wstring& Str() const { return m_str; }
    std::wstring& Str() { return m_str; }
    // REQUIRES: 0 <= nIndex < GetLength(); otherwise throws std::out_of_range.
    wchar_t GetAt(int nIndex) const;
    void SetAt(int nIndex, wchar_t ch);
    wchar_t operator[](int nIndex) const { return GetAt(nIndex); }

    // Parts -------------------------------------------------------------------------------------
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString SpanIncluding(const wchar_t* pszCharSet) const;
    CString SpanExcluding(const wchar_t* pszCharSet) const;
    // The next token after position iStart (updated); an empty result with iStart == -1 ends the walk.
    CString Tokenize(const wchar_t* pszTokens, int& iStart) const;

    // Search: positions, or -1 when not found ------------------------------------------------
    int Find(wchar_t ch, int nStart = 0) const;
    int Find(const wchar_t* pszSub, int nStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* pszCharSet) const;

    // Changes -----------------------------------------------------------------------------------
    // Replace answers the number of replacements; an empty pszOld replaces nothing.
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);
    int Remove(wchar_t ch);
    int Insert(int nIndex, wchar_t ch);
    int Insert(int nIndex, const wchar_t* psz);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* pszTargets);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* pszTargets);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Comparison: <0, 0, >0 like wcscmp; NoCase folds case character by character.
    int Compare(const wchar_t* psz) const;
    int CompareNoCase(const wchar_t* psz) const;

    // Formatting (see Format.h for the rules) ----------------------------------------------------
    template <class... Args>
    void Format(const wchar_t* pszFormat, const Args&... args)
    {
        const FormatArg aArgs[] = {FormatArg(args)..., FormatArg(0)};
        m_str = FormatWide(pszFormat ? pszFormat : L"", std::span<const FormatArg>(aArgs, sizeof...(Args)));
    }
    template <class... Args>
    void AppendFormat(const wchar_t* pszFormat, const Args&... args)
    {
        const FormatArg aArgs[] = {FormatArg(args)..., FormatArg(0)};
        m_str += FormatWide(pszFormat ? pszFormat : L"", std::span<const FormatArg>(aArgs, sizeof...(Args)));
    }

    // Conversions to 8-bit text.
    std::string ToCodePage() const; // Windows-1252, '?' for what it lacks
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view str);

    // Operators ---------------------------------------------------------------------------------
    CString& operator+=(const CString& str) { m_str += str.m_str; return *this; }
    CString& operator+=(const wchar_t* psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(wchar_t ch) { m_str += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_str + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_str); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_str + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_str); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_str == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }
    // Spelt out beside <=>: std::less<> looks for an operator< and, finding none, would compare the
    // converted wchar_t pointers, so a map ordered by std::less<> would silently miss equal texts.
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend std::strong_ordering operator<=>(const CString& a, const wchar_t* b) { return a.m_str <=> std::wstring_view(b ? b : L""); }

private:
    std::wstring m_str;
};

template <>
struct std::hash<CString>
{
    size_t operator()(const CString& str) const noexcept { return std::hash<std::wstring>()(str.Str()); }
};

// For test output and diagnostics.
#include <ostream>
std::ostream& operator<<(std::ostream& os, const CString& str);

// Bytes read from a file that others may write (a lock holder's text, a journal, a count), made fit to be
// shown on a terminal: every control character (C0, DEL and C1, which a terminal takes for commands that
// retitle a window, clear the screen or move the cursor) and every byte that is no UTF-8 becomes "\xNN"
// (a C1 character "\u00NN"), every bidirectional mark (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069, which reorder what follows them on the line) and the line and paragraph separators (U+2028,
// U+2029, which break the line where a terminal or a log viewer honours them) "\uNNNN", and "\" becomes
// "\\"; all else stays as it is.
std::string EscapeControlText(std::string_view strBytes);
// The same for a line that may quote a text escaped already (a path a message names, escaped where the
// message was made) beside texts that are not (a bar's name): every backslash stays as it is, so that
// what was escaped once is not escaped twice; control characters and bidirectional marks are escaped as
// above. For wide text through UTF-8, NULs included.
std::string EscapeControlTextKeepingBackslashes(std::string_view strBytes);
CString EscapeControlTextKeepingBackslashes(const CString& strText);
