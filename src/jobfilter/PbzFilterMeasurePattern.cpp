/*
 * Reads one measure pattern from the front of a longer text and applies it to a measure, either as
 * a test or to write a new measure. Only the text is stored; whether it is a drop item, a
 * calculation or plain digits and wildcards is worked out from that text on each use. Parsing
 * strips the leading character of the other kinds, but not of a drop item, so that an operator, if
 * there is one, stands first.
 */
#include "jobfilter/PbzFilterMeasurePattern.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "jobfilter/PbzFilterFault.h"
#include "jobfilter/PbzFilterTools.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterMeasurePattern.cpp";
static const wchar_t* const s_pszFaultPath = L"PbzFilterMeasurePattern";

namespace {

constexpr std::wstring_view s_strDrop = L"------";
constexpr long s_lMaxMeasure = 99999;

bool IsOperator(wchar_t ch) { return ch == L'+' || ch == L'-' || ch == L'*' || ch == L'/'; }

} // namespace

bool CPbzFilterMeasurePattern::IsDrop() const { return m_strPatternText.Str() == s_strDrop; }

bool CPbzFilterMeasurePattern::IsCalculation() const
{
    // The drop item also begins with '-', so it is ruled out before the first character is looked
    // at.
    return !IsDrop() && !m_strPatternText.IsEmpty() && IsOperator(m_strPatternText.GetAt(0));
}

void CPbzFilterMeasurePattern::ParseFromString(CString& strRest)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::wstring& rest = strRest.Str();
        // Tested first, because the second '-' would otherwise be taken for a subtraction.
        if (rest.starts_with(s_strDrop)) {
            m_strPatternText = CString(s_strDrop);
            rest.erase(0, s_strDrop.size());
            return;
        }
        if (rest.size() <= 1) { // a lone "M" or "?" at the end
            m_strPatternText.Empty();
            rest.clear();
            return;
        }
        // The search for the end starts at 2, behind the operator, or the '-' of a subtraction
        // would end its own operand. 'M-5------' gives nEnd 3: '-5' is stored and the drop item
        // stays in the text.
        if (IsOperator(rest[1])) {
            // The operand runs to the next item: a plain one ('M'), a drop item ('-') or a wildcard ('?').
            size_t nEnd = rest.find_first_of(L"M-?", 2);
            if (nEnd == std::wstring::npos)
                nEnd = rest.size();
            m_strPatternText = CString(std::wstring_view(rest).substr(1, nEnd - 1));
            rest.erase(0, nEnd);
            return;
        }
        m_strPatternText = CString(std::wstring_view(rest).substr(1, 5));
        rest.erase(0, std::min<size_t>(6, rest.size()));
    });
}

bool CPbzFilterMeasurePattern::Matches(std::wstring_view measure) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const std::wstring_view pattern = m_strPatternText.Str();
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == L'?')
                continue;
            if (i >= measure.size() || measure[i] != pattern[i])
                return false;
        }
        return true;
    });
}

CString CPbzFilterMeasurePattern::DoField(std::wstring_view measure) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> CString {
        if (IsDrop())
            return CString();
        const std::wstring_view pattern = m_strPatternText.Str();
        if (IsCalculation()) {
            CPbzFilterTools tools;
            const long lMeasure = tools.CString2LInt(CString(measure));
            // A stored line holds at most five digits; an operand the editor let grow longer is taken
            // as one beyond every measure, which gives the same result without overflowing.
            const std::wstring_view operand = pattern.substr(1);
            const long lOperand = operand.size() > 9 ? 1000000000L : tools.CString2LInt(CString(operand));
            auto fault = [&](long lLine, const wchar_t* pszWhat) {
                PbzThrowFilterFault(s_pszFaultPath, lLine,
                                    CEavException::FormatText(L"%s on the measure %s: %s", QuotedText(m_strPatternText),
                                                              QuotedText(CString(measure)), pszWhat));
            };
            // Measures and operands stay far below the range of long: the true result is tested.
            long lResult = 0;
            switch (pattern[0]) {
            case L'+':
                lResult = lMeasure + lOperand;
                if (lResult > s_lMaxMeasure)
                    fault(96, L"the sum is beyond 99999");
                break;
            case L'-':
                // '-150' on '00100' gives -50, which a measure of five digits without a sign
                // cannot hold.
                lResult = lMeasure - lOperand;
                if (lResult < 0)
                    fault(103, L"the difference is below 0");
                break;
            case L'*':
                lResult = lMeasure * lOperand;
                if (lResult > s_lMaxMeasure)
                    fault(110, L"the product is beyond 99999");
                break;
            default:
                // The fault has to leave the function here, since the division below would
                // otherwise run with 0. The quotient is cut to a whole number: '/3' on '00100'
                // gives 33, written '00033'.
                if (lOperand == 0)
                    fault(117, L"division by 0");
                lResult = lMeasure / lOperand;
                break;
            }
            return tools.Int2CString(lResult);
        }
        std::wstring out(pattern);
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] == L'?')
                out[i] = i < measure.size() ? measure[i] : L'0';
        }
        return CString(std::move(out));
    });
}

CString CPbzFilterMeasurePattern::GetAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsDrop() ? m_strPatternText : L"M" + m_strPatternText; });
}
