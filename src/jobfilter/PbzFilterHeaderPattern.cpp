/*
 * Holds the six item patterns that select bars by their head line, and converts them between the
 * stored text, a head line and the editor's seven fields. All ways in replace the whole vector, so
 * it holds none or six items, and Matches relies on that when it indexes them. Article number and
 * fixing position share one item, which is why seven fields map to six patterns.
 */
#include "jobfilter/PbzFilterHeaderPattern.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "jobfilter/PbzFilterFault.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzJobLine.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterHeaderPattern.cpp";
static const wchar_t* const s_pszFaultPath = L"PbzFilterHeaderPattern";

namespace {

constexpr size_t s_nItems = 6;
// The item pattern of the bar length, compared by number in split mode.
constexpr size_t s_nLengthItem = 4;
// MatchesNumber throws when the lengths differ, so a shorter length pattern is brought to this
// width before it is compared.
constexpr int s_iLengthWidth = 5;

} // namespace

void CPbzFilterHeaderPattern::ParseFromString(const CString& strText)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The old items go first and the new ones are collected in a local vector, so a text that
        // ends too early leaves the pattern empty and not half filled.
        m_vctItemPatterns.clear();
        if (strText.IsEmpty())
            return;
        CTVector<CPbzFilterDataPattern> vctItems;
        int iPos = 1;
        for (size_t nItem = 0; nItem < s_nItems; ++nItem) {
            // For '&A&B&C&D&L6000&E$' the first item runs from position 1 to the '&' at 2 and
            // gives 'A'; the fifth gives 'L6000', kept as '6000'; the sixth ends at the '$'.
            const wchar_t chSeparator = nItem + 1 < s_nItems ? L'&' : L'$';
            const int iEnd = strText.Find(chSeparator, iPos);
            if (iEnd < 0)
                PbzThrowFilterFault(s_pszFaultPath, 50,
                                    CEavException::FormatText(L"The header pattern %s ends before its item %d",
                                                              QuotedText(strText), static_cast<int>(nItem + 1)));
            CString strItem = strText.Mid(iPos, iEnd - iPos);
            if (nItem == s_nLengthItem)
                strItem.TrimLeft(L'L');
            vctItems.emplace_back(strItem);
            iPos = iEnd + 1;
        }
        m_vctItemPatterns = std::move(vctItems);
    });
}

void CPbzFilterHeaderPattern::ParseFromJobLine(CPbzJobLine line)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!line.IsHeader())
            return;
        // The numbers given to GetItem are one higher than the GetFieldView indexes that Matches
        // uses for the same items, for example 9 here and 8 there for the bar length. A change to
        // one list needs the same change in the other.
        m_vctItemPatterns = {CPbzFilterDataPattern(line.GetItem(1)),
                             CPbzFilterDataPattern(line.GetItem(2)),
                             CPbzFilterDataPattern(line.GetItem(4) + line.GetItem(5)),
                             CPbzFilterDataPattern(line.GetItem(6)),
                             CPbzFilterDataPattern(line.GetItem(9)),
                             CPbzFilterDataPattern(line.GetItem(12))};
    });
}

bool CPbzFilterHeaderPattern::Matches(const CPbzJobLine& header, bool bSplitMode) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_vctItemPatterns.empty())
            return true;
        if (!m_vctItemPatterns[0].Matches(header.GetFieldView(0)) || !m_vctItemPatterns[1].Matches(header.GetFieldView(1)))
            return false;
        // The item pattern spans both fields, so they are joined before the match. Leading white
        // space is then removed from the joined text only, and blanks in front of the fixing
        // position keep their columns.
        const std::wstring_view article = header.GetFieldView(3);
        const std::wstring_view fixingPos = header.GetFieldView(4);
        std::wstring articleAndPos;
        articleAndPos.reserve(article.size() + fixingPos.size());
        articleAndPos.append(article).append(fixingPos);
        if (!m_vctItemPatterns[2].Matches(std::wstring_view(articleAndPos)) ||
            !m_vctItemPatterns[3].Matches(header.GetFieldView(5)))
            return false;
        const CPbzFilterDataPattern& length = m_vctItemPatterns[s_nLengthItem];
        if (!bSplitMode) {
            if (!length.Matches(header.GetFieldView(8)))
                return false;
        } else if (!length.IsWildcardOnly()) {
            // Split rules select bars by "shorter than": an empty length selects every bar, and a length
            // written with fewer digits means the same number.
            CPbzFilterDataPattern number(length);
            if (length.GetPattern().GetLength() < s_iLengthWidth)
                number.SetPattern(CPbzFilterTools().ExtendDigits(length.GetPattern(), s_iLengthWidth));
            // With the pattern '6000', extended to '06000', a bar of '05500' passes; a bar of
            // '06000' does not, because the comparison is strict.
            if (!number.MatchesNumber(header.GetField(8), L"<"))
                return false;
        }
        return m_vctItemPatterns[5].Matches(header.GetFieldView(11));
    });
}

// The pointer must not be null, since it is dereferenced even when the pattern is empty.
bool CPbzFilterHeaderPattern::Matches(const CPbzJobLine* pHeader, bool bSplitMode) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return Matches(CPbzJobLine(*pHeader), bSplitMode); });
}

CString CPbzFilterHeaderPattern::GetAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strText;
        if (m_vctItemPatterns.empty())
            return strText;
        // Items are written without escaping, so an '&' or '$' inside one would shift the items
        // when the text is parsed again. A length read as 'L6000' comes back as '6000'.
        for (const CPbzFilterDataPattern& item : m_vctItemPatterns)
            strText += L"&" + item.GetPattern();
        strText += L"$";
        return strText;
    });
}

CString CPbzFilterHeaderPattern::GetItem(int iIndex) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The range is tested before the vector, so an index of 7 throws for an empty pattern too.
        if (iIndex < 0 || iIndex > 6)
            PbzThrowFilterFault(s_pszFaultPath, 214,
                                CEavException::FormatText(L"There is no header field %d", iIndex));
        if (m_vctItemPatterns.size() != s_nItems)
            return CString();
        switch (iIndex) {
        case 0: return m_vctItemPatterns[0].GetPattern();
        case 1: return m_vctItemPatterns[1].GetPattern();
        case 2: return m_vctItemPatterns[2].GetPattern().Left(6);
        case 3: return m_vctItemPatterns[2].GetPattern().Mid(6);
        // Fields 2 and 3 share one item, so the later fields sit one place lower in the vector:
        // field 5, the length, is item pattern 4.
        default: return m_vctItemPatterns[static_cast<size_t>(iIndex - 1)].GetPattern();
        }
    });
}

void CPbzFilterHeaderPattern::SetItems(const CString& strObject, const CString& strItem, const CString& strArticle,
                                       const CString& strFixingPos, const CString& strAngleMarks,
                                       const CString& strLength, const CString& strProfileName)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The fixing position stands in columns 7 and 8 of the item: the article before it takes six.
        const CString strArticleAndPos =
            strFixingPos.IsEmpty() ? strArticle : CPbzFilterTools().ExtendString(strArticle, 6) + strFixingPos;
        // Six empty fields still give six items, so IsEmpty is false afterwards and the text form
        // is '&&&&&&$'.
        m_vctItemPatterns = {CPbzFilterDataPattern(strObject),     CPbzFilterDataPattern(strItem),
                             CPbzFilterDataPattern(strArticleAndPos), CPbzFilterDataPattern(strAngleMarks),
                             CPbzFilterDataPattern(strLength),     CPbzFilterDataPattern(strProfileName)};
    });
}
