#include "job/TarmexLine.h"

#include "afx/CodePage.h"

#include <algorithm>

CTarmexLine CTarmexLine::Frame(const CString& strFrame)
{
    CTarmexLine line;
    line.m_strWritten = strFrame;
    return line;
}

CTarmexLine CTarmexLine::Text(const CString& strOutside)
{
    CTarmexLine line;
    line.m_strWritten = WithoutControls(strOutside);
    const std::wstring& str = strOutside.Str();
    if (std::any_of(str.begin(), str.end(), IsWrittenAsQuestionMark))
        line.m_vctQuestioned.push_back(strOutside);
    return line;
}

CTarmexLine& CTarmexLine::operator+=(const CTarmexLine& other)
{
    m_strWritten += other.m_strWritten;
    TakeQuestioned(other);
    return *this;
}

CTarmexLine CTarmexLine::Replaced(int iStart, int iLength, const CTarmexLine& frame) const
{
    CTarmexLine line(*this);
    line.m_strWritten = m_strWritten.Left(iStart) + frame.m_strWritten + m_strWritten.Mid(iStart + iLength);
    line.TakeQuestioned(frame);
    return line;
}

void CTarmexLine::TakeQuestioned(const CTarmexLine& line)
{
    m_vctQuestioned.insert(m_vctQuestioned.end(), line.m_vctQuestioned.begin(), line.m_vctQuestioned.end());
}

bool CTarmexLine::IsWrittenAsQuestionMark(wchar_t ch) { return IsControl(ch) || (ch != L'?' && ToSystemCodePage(ch) == '?'); }

CString CTarmexLine::WithoutControls(const CString& str)
{
    // By the text's length, not up to its first NUL: a NUL must neither cut a name short (an article
    // "P000004" is another article) nor reach the file.
    std::wstring strLine(str.Str());
    std::replace_if(strLine.begin(), strLine.end(), IsControl, L'?');
    return CString(std::wstring_view(strLine));
}
