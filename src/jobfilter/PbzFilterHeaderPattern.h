#pragma once

// CPbzFilterHeaderPattern: selects bars by fields of their head line. Empty (every bar), or six item
// patterns: object, item, article number followed by the fixing position (eight characters, without
// the "P" and the "."), the four angle marks, the bar length (without the "L") and the profile name.
// Text form: empty, or "&" before each of the six items and "$" after the last ('&&&&&&$' holds six
// empty items); item 5 may be written with a leading "L", which is not kept. A value: copy it freely.
//
// Faults ("PbzFilterHeaderPattern"): 214 GetItem outside 0 to 6, 50 a text that ends before its sixth
// separator.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "jobfilter/PbzFilterDataPattern.h"

class CPbzJobLine;

class CPbzFilterHeaderPattern : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterHeaderPattern)
public:
    CPbzFilterHeaderPattern() = default;
    CPbzFilterHeaderPattern(const CPbzFilterHeaderPattern&) = default;
    CPbzFilterHeaderPattern& operator=(const CPbzFilterHeaderPattern&) = default;
    ~CPbzFilterHeaderPattern() override = default;

    // No item patterns: the pattern selects every bar.
    bool IsEmpty() const { return m_vctItemPatterns.empty(); }

    // Replaces the item patterns by those of strText (empty: none). Position 0 (the "&") is not tested;
    // items 1 to 5 run to the next "&", item 6 to the next "$"; characters after the "$" are not looked at.
    // Throws (50) when the text ends before a separator; the pattern is then empty.
    void ParseFromString(const CString& strText);
    // From a head line: the six fields of exactly that bar, as they stand. Any other line: no change.
    void ParseFromJobLine(CPbzJobLine line);

    // The head line's fields match the item patterns in order (the first that fails gives false). The bar
    // length is matched as a field, or in bSplitMode compared by number: the bar must be shorter than the
    // pattern's number. In split mode an empty or '?'-only length passes every bar, and a shorter number
    // counts with '0' in front ('6000' is '06000'). The item match throws when the head line's field is
    // shorter than its pattern (17).
    bool Matches(const CPbzJobLine& header, bool bSplitMode) const;
    bool Matches(const CPbzJobLine* pHeader, bool bSplitMode) const;

    // The text form (above); empty for an empty pattern.
    CString GetAsString() const;
    // One of the filter editor's seven fields: 0 object, 1 item, 2 article number (the first six
    // characters of item 3), 3 fixing position (item 3 from its seventh character), 4 angle marks, 5 bar
    // length, 6 profile name. Throws (214) outside 0 to 6; an empty pattern answers empty fields.
    CString GetItem(int iIndex) const;
    // Replaces the six item patterns by the editor's fields. An article number shorter than six
    // characters is filled with '?' at its end, but only when a fixing position follows it.
    void SetItems(const CString& strObject, const CString& strItem, const CString& strArticle,
                  const CString& strFixingPos, const CString& strAngleMarks, const CString& strLength,
                  const CString& strProfileName);

private:
    CTVector<CPbzFilterDataPattern> m_vctItemPatterns; // none or six
};
