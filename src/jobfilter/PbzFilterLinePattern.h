#pragma once

// CPbzFilterLinePattern: a machining-line pattern of a filter line. As pattern A it is what a machining
// line must match; as pattern B it builds the output line from the matched line (for the add-to-bar rule
// B is itself the complete line added). It holds up to four item patterns for the macro number (6
// characters), table number (2), measure count (2) and start code (3), and one measure pattern per
// measure from the first on. Text form, in the columns of a machining line: "BS", the four items, then
// the measure items ("------", "M" and five characters, or "M", an operator and an operand), as in
// 'BS00123401??ARO------M+100M?????'. A value: copy it freely.
//
// Faults ("PbzFilterLinePattern"): 175 a measure pattern past the source line's last measure that is
// not a plain number.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "jobfilter/PbzFilterDataPattern.h"
#include "jobfilter/PbzFilterMeasurePattern.h"

class CPbzJobLine;

class CPbzFilterLinePattern : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterLinePattern)
public:
    CPbzFilterLinePattern() = default;
    CPbzFilterLinePattern(const CPbzFilterLinePattern&) = default;
    CPbzFilterLinePattern& operator=(const CPbzFilterLinePattern&) = default;
    ~CPbzFilterLinePattern() override = default;

    int GetNumberDataFields() const { return static_cast<int>(m_vctDataPatterns.size()); }
    int GetNumberMeasureFields() const { return static_cast<int>(m_vctMeasurePatterns.size()); }
    // The text of item pattern iIndex; empty outside the list.
    CString GetDataField(int iIndex) const;
    // Removes every measure pattern; the item patterns stay.
    void ResetMeasures() { m_vctMeasurePatterns.clear(); }

    // Replaces both lists by those of strText: the items at columns 2-7, 8-9, 10-11 and 12-14 as far as
    // the text reaches ("BS" alone gives one empty item), the measures from column 15 on.
    void ParseFromString(const CString& strText);
    // Both lists from a machining line: its four items and one pattern per measure, each exactly as it
    // stands, so that the pattern matches exactly that line.
    void ParseFromJobLine(CPbzJobLine line);

    // Pattern A: item pattern k matches field k of the line, measure pattern k its measure k (a measure
    // the line lacks is the empty text, which only an empty or '?'-only pattern matches). Measures beyond
    // the last pattern are not looked at; the empty pattern matches every line.
    bool Matches(const CPbzJobLine& line) const;

    // Pattern B: the output line built from source: "BS", the output of each item pattern for the
    // source's field, then "M" and the output of each measure pattern for the source's measure, left out
    // where that output is empty. A measure pattern past the source's last measure writes its own text,
    // which must be a plain number (175). The count is the output of the count item, not counted again:
    // the result is a parsed job line, invalid ("0") when its text is not a valid machining line.
    CPbzJobLine DoLine(const CPbzJobLine& source) const;

    // The text form: "BS", the items, the measures' written forms. The empty pattern prints as "BS".
    CString GetAsString() const;

    // Replaces the item patterns by the editor's fields: the macro number filled with '?' to six, the
    // table number with '?' to two, the count "??" when empty, with '0' in front to two when digits,
    // else with '?' to two, the start code "???" when empty. Longer texts stay as they are.
    void SetItems(const CString& strMakroNr, const CString& strTableNr, const CString& strCount,
                  const CString& strStartCode);
    // Appends the measure pattern of the editor's text without "M": "------"; a calculation ('+5');
    // "?????" for an empty text or one beginning with '?'; otherwise the number with '0' in front to
    // five (of a longer number its first five characters count).
    void PushMeasure(const CString& strMeasure);
    // The written form of measure pattern iIndex without its "M" ("------", '+5', '00012', or empty);
    // empty outside the list.
    CString GetMeasureField(int iIndex) const;

private:
    CTVector<CPbzFilterDataPattern> m_vctDataPatterns;       // macro number, table number, count, start code
    CTVector<CPbzFilterMeasurePattern> m_vctMeasurePatterns; // measure k for the line's measure k
};
