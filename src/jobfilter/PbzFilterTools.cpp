/*
 * Checks and converts the texts of job lines, filter lines and their patterns, by fixed columns
 * and small scans that keep nothing between calls. A filter line is taken apart from the left: an
 * optional '*', an optional header pattern up to '$', then the action, which is a split sign, a
 * whole machining line to add, or one or two machining patterns. Patterns are judged by their
 * position, since drop and calculation items may only stand in the one that builds the result.
 */
#include "jobfilter/PbzFilterTools.h"

#include "eav/CatchChain.h"

#include <string_view>

static const wchar_t* const s_pszSource = L".\\PbzFilterTools.cpp";

namespace {

using std::wstring_view;

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
bool IsDigitOrWildcard(wchar_t ch) { return IsDigit(ch) || ch == L'?'; }
bool IsOperator(wchar_t ch) { return ch == L'+' || ch == L'-' || ch == L'*' || ch == L'/'; }
bool IsAngleMark(wchar_t ch) { return ch == L'|' || ch == L'/' || ch == L'\\'; }

// True for the empty text. Columns that a short pattern does not reach pass because of this, and
// so does an empty number in IsNum.
bool AllOf(wstring_view text, bool (*pfnTest)(wchar_t))
{
    for (wchar_t ch : text)
        if (!pfnTest(ch))
            return false;
    return true;
}

// Columns [iFirst, iFirst + iCount) of text, clipped to the text.
wstring_view Columns(wstring_view text, size_t iFirst, size_t iCount = wstring_view::npos)
{
    // substr throws when the start lies beyond the end, so a short pattern gets an empty view
    // instead, which AllOf accepts.
    return iFirst >= text.size() ? wstring_view() : text.substr(iFirst, iCount);
}

// The position of the first operator in text, or npos.
size_t FindOperator(wstring_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (IsOperator(text[i]))
            return i;
    return wstring_view::npos;
}

// The order of the letters is free: 'ARO' and 'OAR' both pass, while 'AEO' fails because it has
// neither 'R' nor 'L'.
bool IsStartCode(wstring_view code)
{
    if (code.size() != 3)
        return false;
    bool bStartEnd = false, bRightLeft = false, bTopBottom = false;
    for (wchar_t ch : code) {
        bStartEnd |= ch == L'A' || ch == L'E';
        bRightLeft |= ch == L'R' || ch == L'L';
        bTopBottom |= ch == L'O' || ch == L'U';
    }
    // Three characters that cover the three pairs hold exactly one letter of each.
    return bStartEnd && bRightLeft && bTopBottom;
}

bool IsMeasureItem(wstring_view item)
{
    // Only the first and the last five characters are tested. IsMachiningLine passes exactly six,
    // so nothing lies between them there.
    return item.size() >= 6 && item[0] == L'M' && AllOf(item.substr(item.size() - 5), IsDigit);
}

bool IsMachiningLine(wstring_view line)
{
    if (line.size() < 15 || line[1] != L'S' || !AllOf(line.substr(2, 10), IsDigit) ||
        !IsStartCode(line.substr(12, 3)))
        return false;
    // Count digits '02' demand exactly 15 + 12 = 27 characters, so neither a missing measure nor
    // trailing text passes.
    const size_t nMeasures = static_cast<size_t>((line[10] - L'0') * 10 + (line[11] - L'0'));
    if (line.size() != 15 + 6 * nMeasures)
        return false;
    for (size_t k = 0; k < nMeasures; ++k)
        if (!IsMeasureItem(line.substr(15 + 6 * k, 6)))
            return false;
    return true;
}

bool IsHeadLine(wstring_view line)
{
    // The length is tested first so that each fixed column read after it exists. Columns not named
    // here, such as 17 to 22 and 44 to 68, may hold anything.
    return line.size() == 69 && AllOf(line.substr(12, 4), IsDigit) && line[16] == L'P' && line[23] == L'.' &&
           AllOf(line.substr(24, 2), IsDigit) && AllOf(line.substr(26, 4), IsAngleMark) && line[34] == L'W' &&
           AllOf(line.substr(35, 3), IsDigit) && line[38] == L'L' && AllOf(line.substr(39, 5), IsDigit);
}

bool IsStartPatternText(wstring_view pattern)
{
    if (pattern.size() > 3)
        return false;
    int nStartEnd = 0, nRightLeft = 0, nTopBottom = 0;
    for (wchar_t ch : pattern) {
        switch (ch) {
        case L'A': case L'E': ++nStartEnd; break;
        case L'R': case L'L': ++nRightLeft; break;
        case L'O': case L'U': ++nTopBottom; break;
        case L'?': break;
        default: return false;
        }
    }
    // Each pair may appear once at most, since a start code has one letter of each: 'A?O' passes,
    // 'AE?' does not. A shorter text passes too, even an empty one.
    return nStartEnd <= 1 && nRightLeft <= 1 && nTopBottom <= 1;
}

bool IsMachiningPattern(wstring_view pattern, CPbzFilterTools::EPosition ePosition)
{
    const bool bResult = ePosition == CPbzFilterTools::PositionResult;
    if (pattern.size() < 8 || pattern.substr(0, 2) != L"BS")
        return false;
    if (!AllOf(Columns(pattern, 2, 10), IsDigitOrWildcard))
        return false;
    if (pattern.size() >= 13 && !IsStartPatternText(Columns(pattern, 12, 3)))
        return false;

    // The measure items, each judged on a window of up to seven characters from its start.
    size_t q = 15;
    while (q < pattern.size()) {
        // Seven characters are needed for the longest calculation, such as 'M+12345'. For a plain
        // item the seventh already belongs to the next one.
        const wstring_view window = pattern.substr(q, 7);
        if (window.substr(0, 6) == L"------") {
            if (!bResult)
                return false;
            q += 6;
            continue;
        }
        if (window[0] != L'M' && window[0] != L'?')
            return false;
        if (window.size() == 1)
            return true; // a lone 'M' or '?' closes the pattern
        const size_t iOperator = FindOperator(window);
        if (iOperator == 1) {
            if (!bResult || window.size() <= 2)
                return false;
            size_t nDigits = 0;
            while (2 + nDigits < window.size() && IsDigit(window[2 + nDigits]))
                ++nDigits;
            if (nDigits == 0)
                return false;
            // 'M+25M00010' moves on by 4 to the next 'M'. A sixth digit lies outside the window,
            // so 'M+123456' moves on to the '6', which opens no item and fails.
            q += 2 + nDigits;
        } else if (iOperator == wstring_view::npos || iOperator == 6) {
            // An operator at 6 is the first character of the next item, as in 'M00150------', and
            // no part of this one. A shorter item passes at the end of the pattern; before another
            // 'M' item it fails, because that 'M' falls among its digits.
            if (!AllOf(window.substr(1, 5), IsDigitOrWildcard))
                return false;
            q += 6;
        } else {
            return false;
        }
    }
    return true;
}

bool IsHeaderPatternText(wstring_view pattern)
{
    size_t aAmpersands[6];
    size_t nAmpersands = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != L'&')
            continue;
        if (nAmpersands == 6)
            return false;
        aAmpersands[nAmpersands++] = i;
    }
    if (nAmpersands != 6)
        return false;

    wstring_view aItems[6];
    for (size_t k = 0; k < 5; ++k)
        aItems[k] = pattern.substr(aAmpersands[k] + 1, aAmpersands[k + 1] - aAmpersands[k] - 1);
    const wstring_view last = pattern.substr(aAmpersands[5] + 1);
    aItems[5] = last.substr(0, last.find(L'$'));

    const wstring_view object = aItems[0], item = aItems[1], article = aItems[2], marks = aItems[3],
                       length = aItems[4], profile = aItems[5];
    if (object.size() > 6 || item.size() > 5 || profile.size() > 10)
        return false;
    // Article and fixing position: the article's six characters, then up to two of the position.
    if (article.size() > 8 || !AllOf(Columns(article, 6), IsDigitOrWildcard))
        return false;
    if (marks.size() > 4 || !AllOf(marks, [](wchar_t ch) { return IsAngleMark(ch) || ch == L'?'; }))
        return false;
    // The 'L' is optional and does not count towards the five digits: 'L01200' and '01200' are
    // both accepted.
    const wstring_view lengthDigits = !length.empty() && length[0] == L'L' ? length.substr(1) : length;
    return lengthDigits.size() <= 5 && AllOf(lengthDigits, IsDigitOrWildcard);
}

// The action of a stored filter line: everything after the optional '*' and header pattern.
bool IsFilterAction(wstring_view action)
{
    // The caller must pass a non-empty text, since the first and last characters are read below
    // without a test.
    if (action == L"/" || action == L"%")
        return true;
    if (action[0] == L'+') // add to bar: a whole machining line whose first character is not looked at
        return IsMachiningLine(action.substr(1));
    if (action.substr(0, 2) != L"BS")
        return false;
    size_t iSplit = action.find(L"xBS");
    if (iSplit == wstring_view::npos)
        iSplit = action.find(L"+BS");
    // The second pattern starts one behind the hit, past the 'x' or '+': 'BS001234xBS001235' is
    // split at 8 and its second pattern starts at 9.
    if (iSplit != wstring_view::npos)
        return IsMachiningPattern(action.substr(0, iSplit), CPbzFilterTools::PositionSearch) &&
               IsMachiningPattern(action.substr(iSplit + 1), CPbzFilterTools::PositionResult);
    return action.back() == L'-' &&
           IsMachiningPattern(action.substr(0, action.size() - 1), CPbzFilterTools::PositionSearch);
}

bool IsFilterLineText(wstring_view line)
{
    if (line.empty())
        return false;
    size_t p = 0;
    if (line[0] == L'*') {
        p = 1;
        while (p < line.size() && line[p] == L' ')
            ++p;
        // A '*' followed by nothing but spaces leaves no character for the test of '&' below.
        if (p == line.size())
            return false;
    }
    if (line[p] == L'&') {
        const size_t iDollar = line.find(L'$', p);
        if (iDollar == wstring_view::npos || !IsHeaderPatternText(line.substr(p, iDollar - p + 1)))
            return false;
        p = iDollar + 1;
    }
    return p < line.size() && IsFilterAction(line.substr(p));
}

template <class TValue>
TValue FoldDigits(wstring_view text)
{
    // Unsigned arithmetic: a text too long for the type wraps instead of being undefined.
    using TUnsigned = std::make_unsigned_t<TValue>;
    TUnsigned value = 0;
    // No character is tested here, so the text must already be digits: '150' gives 150, but '1?'
    // would give 10 + 15 = 25, as '?' lies 15 after '0'.
    for (wchar_t ch : text)
        value = static_cast<TUnsigned>(value * 10u + static_cast<TUnsigned>(static_cast<TValue>(ch) - L'0'));
    return static_cast<TValue>(value);
}

} // namespace

bool CPbzFilterTools::IsValidJobLine(const CString& strLine) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const wstring_view line = strLine.Str();
        if (line.empty())
            return false;
        // The first character decides the kind of line, and it has to be tested here because the
        // two checks called below skip it.
        switch (line[0]) {
        case L'*': return true;
        case L'B': return IsMachiningLine(line);
        case L'S': return IsHeadLine(line);
        default: return false;
        }
    });
}

bool CPbzFilterTools::IsHeader(const CString& strLine) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsHeadLine(strLine.Str()); });
}

bool CPbzFilterTools::IsMacro(const CString& strLine) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsMachiningLine(strLine.Str()); });
}

bool CPbzFilterTools::IsMachiningText(std::wstring_view line) { return !line.empty() && line[0] == L'B' && IsMachiningLine(line); }

size_t CPbzFilterTools::EndOfMachiningFields(std::wstring_view line, size_t nStart)
{
    // The count is read first: a line shorter than the fields it announces holds none, and that costs two looks.
    if (line.size() < nStart + 15 || line[nStart] != L'B' || !IsDigit(line[nStart + 10]) || !IsDigit(line[nStart + 11]))
        return wstring_view::npos;
    // Count digits '01' with nStart 10 give 10 + 15 + 6 = 31. The text may go on beyond that, so
    // the line is cut out for IsMachiningLine, which wants the exact length.
    const size_t nEnd = nStart + 15 + 6 * static_cast<size_t>((line[nStart + 10] - L'0') * 10 + (line[nStart + 11] - L'0'));
    return nEnd <= line.size() && IsMachiningLine(line.substr(nStart, nEnd - nStart)) ? nEnd : wstring_view::npos;
}

bool CPbzFilterTools::IsMeasure(const CString& strItem) const { return IsMeasureItem(strItem.Str()); }

bool CPbzFilterTools::IsPosInfo(const CString& strMarks) const
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return strMarks.GetLength() <= 4 && AllOf(strMarks.Str(), IsAngleMark); });
}

bool CPbzFilterTools::IsStartInfo(const CString& strCode) const { return IsStartCode(strCode.Str()); }

bool CPbzFilterTools::IsValidFilterLine(const CString& strLine) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsFilterLineText(strLine.Str()); });
}

bool CPbzFilterTools::IsHeaderPattern(const CString& strPattern) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsHeaderPatternText(strPattern.Str()); });
}

bool CPbzFilterTools::IsMacroPattern(const CString& strPattern, EPosition ePosition) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsMachiningPattern(strPattern.Str(), ePosition); });
}

bool CPbzFilterTools::IsMeasurePattern(const CString& strItem, EPosition ePosition) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const wstring_view item = strItem.Str();
        if (item == L"------")
            return ePosition == PositionResult;
        if (item.empty() || (item[0] != L'M' && item[0] != L'?'))
            return false;
        if (item.size() == 1)
            return true;
        // The item stands alone, so unlike in IsMachiningPattern an operator at 6 cannot belong to
        // a neighbour and is refused. One to five operand digits give the lengths 3 to 7.
        const size_t iOperator = FindOperator(item);
        if (iOperator == wstring_view::npos)
            return item.size() <= 6 && AllOf(item.substr(1), IsDigitOrWildcard);
        if (iOperator == 1)
            return ePosition == PositionResult && item.size() >= 3 && item.size() <= 7 &&
                   AllOf(item.substr(2), IsDigit);
        return false;
    });
}

bool CPbzFilterTools::IsStartPattern(const CString& strPattern) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsStartPatternText(strPattern.Str()); });
}

bool CPbzFilterTools::IsCalcPattern(const CString& strPattern) const
{
    const wstring_view pattern = strPattern.Str();
    return pattern.size() >= 2 && pattern.size() <= 6 && IsOperator(pattern[0]) && AllOf(pattern.substr(1), IsDigit);
}

bool CPbzFilterTools::IsNum(const CString& strText, int iMaxLength) const
{
    // The limit is a maximum and the empty text passes, so a caller that needs at least one digit
    // must test for empty itself.
    return strText.GetLength() <= iMaxLength && AllOf(strText.Str(), IsDigit);
}

bool CPbzFilterTools::IsNumPattern(const CString& strText, int iLength) const
{
    // Unlike in IsNum the length must fit exactly, and 99 means any length rather than a limit.
    return (iLength == 99 || strText.GetLength() == iLength) && AllOf(strText.Str(), IsDigitOrWildcard);
}

int CPbzFilterTools::CString2Int(const CString& strText) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return FoldDigits<int>(strText.Str()); });
}

long CPbzFilterTools::CString2LInt(const CString& strText) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return FoldDigits<long>(strText.Str()); });
}

CString CPbzFilterTools::Int2CString(long lValue)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // 150 gives '00150' and 0 gives '00000'; a value of more than five digits is not
        // shortened.
        return ExtendDigits(lValue == 0 ? CString() : CString(std::to_wstring(lValue)), 5);
    });
}

CString CPbzFilterTools::ExtendDigits(const CString& strText, int iLength)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Zeros in front leave the number's value as it is: '7' for length 2 gives '07'.
        return strText.GetLength() >= iLength ? strText : CString(L'0', iLength - strText.GetLength()) + strText;
    });
}

CString CPbzFilterTools::ExtendString(const CString& strText, int iLength)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return strText.GetLength() >= iLength ? strText : strText + CString(L'?', iLength - strText.GetLength());
    });
}
