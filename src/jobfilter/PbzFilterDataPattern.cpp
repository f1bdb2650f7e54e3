/*
 * Tests and rewrites one fixed-column field of a job line, character by character, against a
 * pattern of '?' and literals. Matching, as text or as a number, decides whether a rule applies;
 * AppendField then builds the output field, and DoField wraps it for a single field. The pattern
 * text is the only state and none of these calls changes it, so they can run in any order.
 */
#include "jobfilter/PbzFilterDataPattern.h"

#include "eav/CatchChain.h"
#include "afx/QuotedText.h"
#include "eav/Convert.h"
#include "jobfilter/PbzFilterFault.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterDataPattern.cpp";
static const wchar_t* const s_pszFaultPath = L"PbzFilterDataPattern";

namespace {

// A field of a job line or a pattern of the rules, as a message quotes it.
CString Quoted(std::wstring_view text) { return QuotedText(CString(text)); }

} // namespace

bool CPbzFilterDataPattern::Matches(std::wstring_view field) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const std::wstring_view pattern = m_strPatternText.Str();
        if (field.size() < pattern.size())
            PbzThrowFilterFault(s_pszFaultPath, 17,
                                CEavException::FormatText(L"The field %s is shorter than the pattern %s",
                                                          Quoted(field), Quoted(pattern)));
        const size_t nBlanks = field.find_first_not_of(L" \t\r\n\v\f");
        const std::wstring_view trimmed = nBlanks == std::wstring_view::npos ? std::wstring_view() : field.substr(nBlanks);
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == L'?')
                continue;
            // The trim can leave fewer characters than the pattern has, so the index is tested
            // before the read. A '?' beyond the end still passes, a literal there fails.
            if (i >= trimmed.size() || trimmed[i] != pattern[i])
                return false;
        }
        return true;
    });
}

bool CPbzFilterDataPattern::IsWildcardOnly() const
{
    // An empty pattern has no character other than '?', so the search finds nothing and the answer
    // is true.
    return m_strPatternText.Str().find_first_not_of(L'?') == std::wstring::npos;
}

bool CPbzFilterDataPattern::MatchesNumber(const CString& strField, CString strOperator) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (strField.GetLength() != m_strPatternText.GetLength())
            PbzThrowFilterFault(s_pszFaultPath, 39,
                                CEavException::FormatText(L"The field %s and the pattern %s differ in length",
                                                          Quoted(strField.Str()), Quoted(m_strPatternText.Str())));
        // A '?' has no numeric value, so this case is settled before the conversion and before the
        // operator is looked at.
        if (IsWildcardOnly())
            return true;
        const long lField = UtilConvertToLong(strField);
        const long lPattern = UtilConvertToLong(m_strPatternText);
        if (strOperator == L"<")
            return lField < lPattern;
        if (strOperator == L">")
            return lField > lPattern;
        if (strOperator == L">=")
            return lField >= lPattern;
        if (strOperator == L"<=")
            return lField <= lPattern;
        return false;
    });
}

void CPbzFilterDataPattern::AppendField(std::wstring_view field, CString& strOut) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const std::wstring_view pattern = m_strPatternText.Str();
        // The test stands before the first append, so strOut is unchanged when it throws, and
        // field[i] below stays within the field.
        if (field.size() < pattern.size())
            PbzThrowFilterFault(s_pszFaultPath, 71,
                                CEavException::FormatText(L"The field %s is shorter than the pattern %s",
                                                          Quoted(field), Quoted(pattern)));
        std::wstring& out = strOut.Str();
        for (size_t i = 0; i < pattern.size(); ++i)
            out += pattern[i] == L'?' ? field[i] : pattern[i];
    });
}

CString CPbzFilterDataPattern::DoField(std::wstring_view field) const
{
    CString strOut;
    AppendField(field, strOut);
    return strOut;
}
