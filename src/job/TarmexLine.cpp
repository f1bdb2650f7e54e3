/*
 * Builds lines of text from outside strings and records beside them where the written form differs
 * from what was given. Text and TextInField replace control characters and add an entry only for a
 * text that is cut or loses a character to "?"; joining or replacing lines carries these entries
 * along with the text.
 */
#include "job/TarmexLine.h"

#include "afx/CodePage.h"
#include "eav/Texts.h"

#include <algorithm>
#include <cwchar>

namespace {

bool HasQuestionMark(const std::wstring& str)
{
    return std::any_of(str.begin(), str.end(), CTarmexLine::IsWrittenAsQuestionMark);
}

} // namespace

bool CTarmexLine::SOutsideText::operator==(const SOutsideText& other) const
{
    // Equal pointers, both null included, match at once; wcscmp runs only where both are set, so
    // one null against a name is a difference.
    const bool bSameField = pszField == other.pszField || (pszField && other.pszField && std::wcscmp(pszField, other.pszField) == 0);
    return strGiven == other.strGiven && strWritten == other.strWritten && bQuestioned == other.bQuestioned && bSameField &&
           iWidth == other.iWidth;
}

CTarmexLine CTarmexLine::Text(const CString& strOutside)
{
    CTarmexLine line;
    line.m_strWritten = WithoutControls(strOutside);
    // Asks the given text, not the written one: there a control is already a "?", which no longer
    // counts as replaced.
    if (HasQuestionMark(strOutside.Str()))
        line.m_vctOutside.push_back({strOutside, line.m_strWritten, true, nullptr, 0});
    return line;
}

CTarmexLine CTarmexLine::TextInField(const CString& strOutside, int iWidth, const wchar_t* pszField)
{
    CTarmexLine line;
    const bool bCut = strOutside.GetLength() > iWidth;
    const CString strHeld = bCut ? strOutside.Left(iWidth) : strOutside;
    line.m_strWritten = WithoutControls(strHeld);
    // A "?" that would stand past the field's end is none in the line: the cut is what it holds.
    const bool bQuestioned = HasQuestionMark(strHeld.Str());
    // Field and width are recorded only for a cut: "ABCDEF" at width 4 is written "ABCD" and
    // recorded with 4, while "ABCD" leaves no entry.
    if (bCut || bQuestioned)
        line.m_vctOutside.push_back({strOutside, line.m_strWritten, bQuestioned, bCut ? pszField : nullptr, bCut ? iWidth : 0});
    return line;
}

CTarmexLine CTarmexLine::TableText(long lTextNr)
{
    return Text(DbiGetText(lTextNr));
}

CTarmexLine& CTarmexLine::operator+=(const CTarmexLine& other)
{
    m_strWritten += other.m_strWritten;
    TakeOutside(other);
    return *this;
}

CTarmexLine CTarmexLine::Replaced(int iStart, int iLength, const CTarmexLine& frame) const
{
    CTarmexLine line(*this);
    // With start 2 and length 2, "AB12CD" and a frame "xyz" give "ABxyzCD"; entries of the
    // replaced stretch stay.
    line.m_strWritten = m_strWritten.Left(iStart) + frame.m_strWritten + m_strWritten.Mid(iStart + iLength);
    line.TakeOutside(frame);
    return line;
}

void CTarmexLine::TakeOutside(const CTarmexLine& line)
{
    m_vctOutside.insert(m_vctOutside.end(), line.m_vctOutside.begin(), line.m_vctOutside.end());
}

// A genuine "?" is excluded first, since the code page conversion alone cannot tell it from a
// substitute.
bool CTarmexLine::IsWrittenAsQuestionMark(wchar_t ch) { return IsControl(ch) || (ch != L'?' && ToSystemCodePage(ch) == '?'); }

CString CTarmexLine::WithoutControls(const CString& str)
{
    // By the text's length, not up to its first NUL: a NUL must neither cut a name short (an article
    // "P000004" is another article) nor reach the file.
    std::wstring strLine(str.Str());
    std::replace_if(strLine.begin(), strLine.end(), IsControl, L'?');
    return CString(std::wstring_view(strLine));
}
