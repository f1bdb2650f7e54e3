#pragma once

// CPbzFilterDataPattern: the pattern of one fixed-column field of a job line (a field of a bar's head
// line, or the macro number, table number, count or start code of a machining line). Each character is
// '?' (any character, neither tested nor changed) or a literal the field must hold at that position and
// that replaces it in the output. The text's length is the number of positions looked at; the empty
// pattern matches every field and yields an empty output. A value: copy it freely.
//
// Faults ("PbzFilterDataPattern"): 17 a field shorter than the pattern to match, 39 a field and pattern
// of different length to compare by number, 71 a field shorter than the pattern to build from.

#include "eav/EavObject.h"

#include <string_view>

class CPbzFilterDataPattern : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterDataPattern)
public:
    CPbzFilterDataPattern() = default;
    explicit CPbzFilterDataPattern(const CString& strPattern) : m_strPatternText(strPattern) {}
    CPbzFilterDataPattern(const CPbzFilterDataPattern&) = default;
    CPbzFilterDataPattern& operator=(const CPbzFilterDataPattern&) = default;
    ~CPbzFilterDataPattern() override = default;

    // The field, its leading white space removed, holds the pattern's literals at their positions;
    // characters beyond the pattern are not looked at ('12' matches '1234' and '  12').
    // Throws (17) when the field, counted before the trim, is shorter than the pattern.
    bool Matches(const CString& strField) const { return Matches(std::wstring_view(strField.Str())); }
    bool Matches(std::wstring_view field) const;

    // The field and the pattern as numbers compared by strOperator ("<", ">", "<=", ">="; any other
    // operator gives false). A pattern of '?' only (or empty) holds for every field. Numbers are read as
    // UtilConvert reads them: '12?45' is 12. Throws (39) when field and pattern differ in length.
    bool MatchesNumber(const CString& strField, CString strOperator) const;

    // The output field: the pattern's length, the field's character where the pattern has '?', the
    // pattern's elsewhere; the field is not trimmed. Throws (71) when the field is shorter than the pattern.
    CString DoField(const CString& strField) const { return DoField(std::wstring_view(strField.Str())); }
    CString DoField(std::wstring_view field) const;
    // Appends the output field to strOut (the same rules and fault as DoField).
    void AppendField(std::wstring_view field, CString& strOut) const;

    CString GetPattern() const { return m_strPatternText; }
    void SetPattern(const CString& strPattern) { m_strPatternText = strPattern; }

    // The pattern is empty or '?' only: it matches every field.
    bool IsWildcardOnly() const;

private:
    CString m_strPatternText; // '?' and literals
};
