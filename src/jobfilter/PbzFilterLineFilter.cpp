/*
 * Holds the action of a rule with its patterns A and B, and carries it out on a CPbzFilter.
 * Pattern A selects machining lines and pattern B builds new ones; which of them counts depends on
 * the action, and the text form contains just those. The DoLine for machining lines tests pattern
 * A itself, while the one for head lines expects its caller to have matched the bar. Results go to
 * the CPbzFilter as flags and pushed lines; the line passed in is not changed.
 */
#include "jobfilter/PbzFilterLineFilter.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterFault.h"
#include "jobfilter/PbzJobLine.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterLineFilter.cpp";
static const wchar_t* const s_pszFaultPath = L"PbzFilterLineFilter";

void CPbzFilterLineFilter::ParseFromString(const CString& strText)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_patternA.ParseFromString(CString());
        m_patternB.ParseFromString(CString());
        m_eAction = ActionNone;
        if (strText.IsEmpty())
            return;
        // The actions that have no pattern A are known by their first character. The others begin
        // with pattern A and are told apart further down.
        switch (strText.GetAt(0)) {
        case L'/': m_eAction = ActionSplitAE; return;
        case L'%': m_eAction = ActionSplitRL; return;
        case L'+':
            m_eAction = ActionAddToBar;
            m_patternB.ParseFromString(strText.Mid(1));
            return;
        default: break;
        }
        // Starting at 2 skips a 'BS' that opens pattern A. In 'BS1+BS2' the search finds position
        // 4, the character at 3 is the action, and the two sides become patterns A and B.
        const int iB = strText.Find(L"BS", 2);
        if (iB < 0) {
            m_eAction = ActionRemove;
            // Without a pattern B the last character is taken as the action sign and cut off, so
            // 'BS1-' leaves 'BS1'.
            m_patternA.ParseFromString(strText.Left(strText.GetLength() - 1));
            return;
        }
        // Anything but '+' counts as a replacement here, so the text has to be checked beforehand,
        // as CPbzFilterLine::ParseFromString does with IsValidFilterLine.
        m_eAction = strText.GetAt(iB - 1) == L'+' ? ActionAddAfter : ActionReplace;
        m_patternA.ParseFromString(strText.Left(iB - 1));
        m_patternB.ParseFromString(strText.Mid(iB));
    });
}

CString CPbzFilterLineFilter::GetAsString() const
{
    // The return type is spelled out because the cases return both CString and plain literals,
    // from which a lambda can't deduce one type.
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> CString {
        switch (m_eAction) {
        case ActionNone: return CString();
        case ActionSplitAE: return L"/";
        case ActionSplitRL: return L"%";
        case ActionAddToBar: return L"+" + m_patternB.GetAsString();
        // Pattern B is not written for this action, so one that was set before does not survive
        // storing and reading back.
        case ActionRemove: return m_patternA.GetAsString() + L"-";
        case ActionAddAfter: return m_patternA.GetAsString() + L"+" + m_patternB.GetAsString();
        case ActionReplace: return m_patternA.GetAsString() + L"x" + m_patternB.GetAsString();
        }
        return CString();
    });
}

void CPbzFilterLineFilter::ParseFromJobLine(CPbzJobLine line, bool bAsPatternA)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Pattern B is not cleared here. CPbzFilterLine::ParseFromJobLine empties the whole filter
        // first, so there the pattern that is not filled ends up empty.
        m_patternA.ParseFromString(CString());
        m_eAction = ActionNone;
        if (!line.IsWorking())
            return;
        (bAsPatternA ? m_patternA : m_patternB).ParseFromJobLine(line);
    });
}

bool CPbzFilterLineFilter::IsHeaderFilter() const
{
    // ActionNone gives false although it is no machining rule either, which is why
    // CPbzFilterLine::DoLine tests for it separately.
    return m_eAction == ActionSplitAE || m_eAction == ActionAddToBar || m_eAction == ActionSplitRL;
}

void CPbzFilterLineFilter::SetPatternA(CString strPattern)
{
    // The action stays as it is, so pattern and action can be set in either order.
    EavCatchChain(s_pszSource, __LINE__, [&] { m_patternA.ParseFromString(strPattern); });
}

void CPbzFilterLineFilter::SetPatternB(CString strPattern)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { m_patternB.ParseFromString(strPattern); });
}

CPbzJobLine CPbzFilterLineFilter::BuildLine(const CPbzJobLine& line) const
{
    CPbzJobLine result = m_patternB.DoLine(line);
    // A line that fails the job-line check would be written as it is and break the machine's file:
    // the rule fails instead (B left out or added measures without restating the count).
    if (!result.IsWorking())
        PbzThrowFilterFault(s_pszFaultPath, 150,
                            CEavException::FormatText(L"The rule builds %s from %s, which is no valid machining line",
                                                      QuotedText(result.GetAsString()), QuotedText(line.GetAsString())));
    return result;
}

void CPbzFilterLineFilter::DoLine(const CPbzJobLine& line, CPbzFilter* pFilter) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        switch (m_eAction) {
        case ActionAddAfter:
            // No flag is set, unlike in the two cases below: the built line is pushed in addition
            // to the one that matched.
            if (m_patternA.Matches(line))
                pFilter->PushLine(BuildLine(line));
            break;
        case ActionReplace:
            if (m_patternA.Matches(line)) {
                // The line is built before the flag is set. If BuildLine throws, the CPbzFilter
                // has not been told to replace a line for which there is no replacement.
                CPbzJobLine replacement = BuildLine(line);
                pFilter->SetReplaceFlag();
                pFilter->PushLine(replacement);
            }
            break;
        case ActionRemove:
            if (m_patternA.Matches(line))
                pFilter->SetRemoveFlag();
            break;
        case ActionNone:
            // A line without action (a new line of the editor) has nothing to do on a machining line.
            break;
        // The three header actions end up here. CPbzFilterLine::DoLine returns early for them, so
        // this is reached only by a call that bypasses that test.
        default:
            PbzThrowFilterFault(s_pszFaultPath, 130, L"A machining rule was asked of a header rule");
        }
    });
}

// The head line is not used, since the caller has already matched it and none of these actions
// takes data from it.
void CPbzFilterLineFilter::DoLine(const CPbzJobLine* /*pHeader*/, CPbzFilter* pFilter) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        switch (m_eAction) {
        case ActionSplitAE: pFilter->SetSplitAEFlag(); break;
        case ActionSplitRL: pFilter->SetSplitRLFlag(); break;
        case ActionAddToBar: {
            CPbzJobLine line;
            // There is no machining line to fill '?' positions from, so pattern B's own text has
            // to be a complete machining line. BuildLine, by contrast, derives its result from the
            // line that matched.
            line.ParseFromString(m_patternB.GetAsString());
            if (!line.IsWorking())
                PbzThrowFilterFault(s_pszFaultPath, 150,
                                    CEavException::FormatText(L"%s is no valid machining line", QuotedText(line.GetAsString())));
            pFilter->PushLine(line);
            break;
        }
        // ActionNone throws here as well, whereas the DoLine for machining lines ignores it.
        default:
            PbzThrowFilterFault(s_pszFaultPath, 160, L"A header rule was asked of a line that is none");
        }
    });
}
