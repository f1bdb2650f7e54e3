/*
 * Parses, writes and runs one rule of a job filter. Parsing splits the text into the inactive
 * mark, the header pattern and the action text, and hands the last two to the members that
 * understand them. When a rule runs, one DoLine serves a bar's head line and the other its
 * machining lines; each first leaves out rules of the other kind, then tests the header pattern,
 * and only then lets the line filter act on the CPbzFilter.
 */
#include "jobfilter/PbzFilterLine.h"

#include "eav/CatchChain.h"
#include "jobfilter/PbzFilterFault.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzJobLine.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterLine.cpp";

void CPbzFilterLine::ResetLine()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_bInactive = false;
        m_strComment.Empty();
        m_headerPattern.ParseFromString(CString());
        m_lineFilter.ParseFromString(CString());
    });
}

void CPbzFilterLine::ParseFromString(const CString& strText)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The reset comes before the check, so a text that is refused below leaves an active line
        // without patterns or action.
        ResetLine();
        const bool bValid = CPbzFilterTools().IsValidFilterLine(strText);
        CString strRest = strText;
        if (!strRest.IsEmpty() && strRest.GetAt(0) == L'*') {
            m_bInactive = true;
            strRest.Delete(0);
            if (!bValid) {
                // IsComment recognises a comment by its text not being empty. A lone '*' therefore
                // gets one blank, or it would read as an inactive rule without action.
                m_strComment = strRest.IsEmpty() ? CString(L" ") : strRest;
                return;
            }
        } else if (!bValid) {
            // The text is not repeated here: whoever read it names it with its place (the filter and its
            // LineNr), so that the user reads it once.
            PbzThrowFilterFault(L"PbzFilterLine", 63,
                                L"The stored text is neither a filter rule nor a comment (a comment begins with \"*\")");
        }
        // In '* &...$/' the blank would hide the '&', and the header pattern would be taken for
        // action text.
        strRest.TrimLeft(L' ');
        if (!strRest.IsEmpty() && strRest.GetAt(0) == L'&') {
            const int iEnd = strRest.Find(L'$');
            // The '$' goes along with the header part, because the header parser needs it to end
            // its sixth item. '&&&&&L6000&$/' is cut into '&&&&&L6000&$' and '/'.
            m_headerPattern.ParseFromString(strRest.Left(iEnd + 1));
            strRest = strRest.Mid(iEnd + 1);
        }
        m_lineFilter.ParseFromString(strRest);
    });
}

CString CPbzFilterLine::GetAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The comment is written only while the line is inactive; after SetActive(true) the rule's
        // parts are written in its place.
        if (m_bInactive && IsComment())
            return L"*" + m_strComment;
        return CString(m_bInactive ? L"*" : L"") + m_headerPattern.GetAsString() + m_lineFilter.GetAsString();
    });
}

void CPbzFilterLine::ParseFromJobLine(CPbzJobLine line, bool bAsPatternA)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!line.IsHeader() && !line.IsWorking())
            return;
        // The action is cleared along with the patterns, so SetActionType has to follow this call,
        // not precede it. The inactive mark and the comment stay as they are.
        m_headerPattern.ParseFromString(CString());
        m_lineFilter.ParseFromString(CString());
        if (line.IsHeader())
            m_headerPattern.ParseFromJobLine(line);
        else
            m_lineFilter.ParseFromJobLine(line, bAsPatternA);
    });
}

void CPbzFilterLine::DoLine(const CPbzJobLine* pHeader, CPbzFilter* pFilter) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bInactive || !m_lineFilter.IsHeaderFilter())
            return;
        const CPbzFilterLineFilter::EActionType eAction = m_lineFilter.GetActionType();
        // Only the two split actions compare the bar length by number. ActionAddToBar is a header
        // rule too, but matches the length as text.
        const bool bSplit = eAction == CPbzFilterLineFilter::ActionSplitAE || eAction == CPbzFilterLineFilter::ActionSplitRL;
        if (m_headerPattern.Matches(*pHeader, bSplit))
            m_lineFilter.DoLine(pHeader, pFilter);
    });
}

void CPbzFilterLine::DoLine(CPbzJobLine& line, const CPbzJobLine& header, CPbzFilter* pFilter) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A line without action (a new line of the editor) does nothing.
        if (m_bInactive || m_lineFilter.IsHeaderFilter() || m_lineFilter.GetActionType() == CPbzFilterLineFilter::ActionNone)
            return;
        if (m_headerPattern.Matches(header, false))
            m_lineFilter.DoLine(line, pFilter);
    });
}

void CPbzFilterLine::SetCommentText(CString strComment)
{
    m_strComment = std::move(strComment);
    // The member is tested because the parameter has been moved from.
    m_bInactive = !m_strComment.IsEmpty();
}

void CPbzFilterLine::SetHeaderPattern(CPbzFilterHeaderPattern pattern)
{
    // Going through the text applies the parser's rules, so a length set as 'L6000' is held as
    // '6000'.
    EavCatchChain(s_pszSource, __LINE__, [&] { m_headerPattern.ParseFromString(pattern.GetAsString()); });
}

void CPbzFilterLine::SetPatternA(CPbzFilterLinePattern pattern)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { m_lineFilter.SetPatternA(pattern.GetAsString()); });
}

void CPbzFilterLine::SetPatternB(CPbzFilterLinePattern pattern)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { m_lineFilter.SetPatternB(pattern.GetAsString()); });
}
