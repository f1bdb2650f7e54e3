#pragma once

// CPbzFilterTools: the accepted form of the two line languages of the job filter, the lines of a ".pbz"
// job file and the stored filter lines, and the small text conversions their classes share.
//
// Keeps no state, shows no message and changes nothing: every check answers true or false and the caller
// decides what a false answer means. Build one on the stack where it is needed. Columns count from 0;
// "digit" is '0' to '9'; the operators are '+', '-', '*' and '/'.

#include "eav/EavObject.h"

#include <cstddef>
#include <string_view>

class CPbzFilterTools : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterTools)
public:
    // The side of a filter line a machining-line pattern stands on. Only the result side admits the
    // output items "------" (drop a measure) and calculated measures ("M+150").
    enum EPosition
    {
        PositionSearch = 1,  // pattern A: what a machining line of the job must match
        PositionResult = -1, // pattern B: what the new or replacing line is built from
    };

    CPbzFilterTools() = default;
    CPbzFilterTools(const CPbzFilterTools&) = default;
    CPbzFilterTools& operator=(const CPbzFilterTools&) = default;
    ~CPbzFilterTools() override = default;

    // Job-file lines ---------------------------------------------------------------------------------

    // A comment line ('*' first, anything after it), a bar head line ('S' first and IsHeader) or a
    // machining line ('B' first and IsMacro). The empty line is invalid.
    bool IsValidJobLine(const CString& strLine) const;
    // The columns of a bar head line: exactly 69 characters; digits in 12-15, 24-25, 35-37 and 39-43;
    // 'P' at 16, '.' at 23, 'W' at 34, 'L' at 38; four angle marks in 26-29. Column 0 is not looked at.
    bool IsHeader(const CString& strLine) const;
    // The columns of a machining line: at least 15 characters, 'S' at 1, digits in 2-11, a start code in
    // 12-14, exactly 15 + 6n characters for the count n in 10-11, and n measures "M" + five digits.
    // Column 0 is not looked at.
    bool IsMacro(const CString& strLine) const;
    // The same of a view, for the readers that judge a part of a line without copying it.
    static bool IsMachiningText(std::wstring_view line);
    // Where the fields of a machining line end that begins at nStart of line ("BS", its numbers, its start code and
    // the measures its count announces): a line read back is the machine's own form up to there, whatever follows.
    // npos where no whole machining line's fields begin there.
    static size_t EndOfMachiningFields(std::wstring_view line, size_t nStart);
    // 'M' first and the last five characters digits.
    bool IsMeasure(const CString& strItem) const;
    // At most four characters, each '|', '/' or '\' (the empty text passes).
    bool IsPosInfo(const CString& strMarks) const;
    // Exactly three characters, one of each pair A/E, R/L and O/U, in any order.
    bool IsStartInfo(const CString& strCode) const;

    // Stored filter lines ----------------------------------------------------------------------------

    // An optional '*' (inactive) with the blanks after it, an optional header pattern "&...$", then an
    // action: "/" or "%"; '+' and a whole machining line (add to bar); pattern A "BS..." followed by
    // "xBS..." (replace) or "+BS..." (add after) with pattern B; or pattern A ending in '-' (remove).
    bool IsValidFilterLine(const CString& strLine) const;
    // A header pattern from its '&' to its '$': six '&' and six items within their limits.
    bool IsHeaderPattern(const CString& strPattern) const;
    // A machining-line pattern "BS..." on the given side.
    bool IsMacroPattern(const CString& strPattern, EPosition ePosition) const;
    // One measure item ("M00150", "?0?50", "M+25", "------", a lone "M") on the given side.
    bool IsMeasurePattern(const CString& strItem, EPosition ePosition) const;
    // At most three characters from "AERLOU?", at most one of each pair; '?' any number of times.
    bool IsStartPattern(const CString& strPattern) const;
    // Two to six characters: an operator, then one to five digits.
    bool IsCalcPattern(const CString& strPattern) const;
    // Only digits, at most iMaxLength of them (the empty text passes).
    bool IsNum(const CString& strText, int iMaxLength) const;
    // Only digits and '?', exactly iLength of them, or any number when iLength is 99.
    bool IsNumPattern(const CString& strText, int iLength) const;

    // Conversions ------------------------------------------------------------------------------------

    // Folds the text from the left: value * 10 + (character - '0'). Tests nothing: the empty text gives
    // 0 and "0a" gives 49; callers convert only what they found to be digits.
    int CString2Int(const CString& strText) const;
    long CString2LInt(const CString& strText) const;
    // The decimal digits of lValue with '0' in front up to five characters: 0 -> "00000",
    // 42 -> "00042", 123456 -> "123456".
    CString Int2CString(long lValue);
    // '0' put in front until the text has iLength characters; a longer text comes back unchanged.
    CString ExtendDigits(const CString& strText, int iLength);
    // '?' appended until the text has iLength characters; a longer text comes back unchanged.
    CString ExtendString(const CString& strText, int iLength);
};
