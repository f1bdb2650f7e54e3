#pragma once

// CPbzFilterMeasurePattern: the pattern of one measure of a machining line (five digits, tenths of a
// millimetre, without its "M"). Its kind follows from its text:
// - drop item "------": pattern B leaves the measure out; in pattern A it never matches;
// - calculation item, an operator '+', '-', '*' or '/' and its operand ('+150'): pattern B writes the
//   matched measure combined with the operand;
// - plain, up to five digits or '?' ('00150', '0??50'): position by position, like an item pattern;
// - empty (a lone "M" or "?" at the end of a pattern): matches every measure, yields no measure.
// A value: copy it freely.
//
// Faults ("PbzFilterMeasurePattern"): 96 a sum above 99999, 103 a difference below 0, 110 a product
// above 99999, 117 a division by 0.

#include "eav/EavObject.h"

#include <string_view>

class CPbzFilterMeasurePattern : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterMeasurePattern)
public:
    CPbzFilterMeasurePattern() = default;
    CPbzFilterMeasurePattern(const CPbzFilterMeasurePattern&) = default;
    CPbzFilterMeasurePattern& operator=(const CPbzFilterMeasurePattern&) = default;
    ~CPbzFilterMeasurePattern() override = default;

    // Takes one measure pattern from the front of strRest and removes the characters it used (at least
    // one): "------"; or a first character ("M" or "?") not tested, then an operator with the characters
    // up to the next 'M', '-' or '?' ('M+25M00010' leaves 'M00010'), or up to five characters.
    void ParseFromString(CString& strRest);

    // Every literal of the pattern stands at its position in the measure; no length test, no trim. An
    // empty or all-'?' pattern matches every measure, the empty text too.
    bool Matches(const CString& strMeasure) const { return Matches(std::wstring_view(strMeasure.Str())); }
    bool Matches(std::wstring_view measure) const;

    // The output measure without "M": empty for a drop item or the empty pattern; the calculated value
    // in five digits for a calculation item (the faults above); otherwise the pattern's length with the
    // measure's characters where the pattern has '?'.
    CString DoField(const CString& strMeasure) const { return DoField(std::wstring_view(strMeasure.Str())); }
    CString DoField(std::wstring_view measure) const;

    // The written form: "------", or "M" and the text ('M+25', 'M00150', "M").
    CString GetAsString() const;
    // The stored text ('+25', '00150', "------", or empty).
    CString GetPattern() const { return m_strPatternText; }

    bool IsDrop() const;
    bool IsCalculation() const;

private:
    CString m_strPatternText; // without the "M"
};
