#include "jobfilter/PbzJobLine.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "jobfilter/PbzFilterTools.h"

static const wchar_t* const s_pszSource = L".\\PbzJobLine.cpp";

namespace {

// The columns (first, width) of the items 1 to 12 of a head line.
constexpr int s_aHeadColumns[12][2] = {{1, 6},  {7, 5},  {12, 4}, {17, 6}, {24, 2},  {26, 4},
                                       {30, 4}, {35, 3}, {39, 5}, {44, 5}, {49, 10}, {59, 10}};

CString Columns(const CString& strLine, int iFirst, int iCount)
{
    return CString(std::wstring_view(strLine.Str()).substr(static_cast<size_t>(iFirst), static_cast<size_t>(iCount)));
}

} // namespace

void CPbzJobLine::ParseFromString(const CString& strLine)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctItems.clear();
        m_strLine = strLine;
        if (!CPbzFilterTools().IsValidJobLine(strLine)) {
            m_vctItems.emplace_back(L"0");
            return;
        }
        switch (strLine.GetAt(0)) {
        case L'*':
            m_vctItems.reserve(2);
            m_vctItems.emplace_back(L"*");
            m_vctItems.push_back(strLine.Mid(1));
            break;
        case L'B': {
            const int nLength = strLine.GetLength();
            m_vctItems.reserve(static_cast<size_t>(5 + (nLength - 15) / 6));
            m_vctItems.emplace_back(L"B");
            m_vctItems.push_back(Columns(strLine, 2, 6));
            m_vctItems.push_back(Columns(strLine, 8, 2));
            m_vctItems.push_back(Columns(strLine, 10, 2));
            m_vctItems.push_back(Columns(strLine, 12, 3));
            for (int iGroup = 15; iGroup < nLength; iGroup += 6)
                m_vctItems.push_back(Columns(strLine, iGroup + 1, 5));
            break;
        }
        default: // 'S'
            m_vctItems.reserve(13);
            m_vctItems.emplace_back(L"S");
            for (const auto& column : s_aHeadColumns)
                m_vctItems.push_back(Columns(strLine, column[0], column[1]));
            break;
        }
    });
}

CString CPbzJobLine::GetItem(long lIndex) const
{
    return lIndex >= 0 && lIndex < m_vctItems.GetSize() ? m_vctItems[static_cast<size_t>(lIndex)] : CString();
}

CString CPbzJobLine::GetField(int iIndex) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetItem(static_cast<long>(iIndex) + 1); });
}

long CPbzJobLine::GetFixingPos() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return HasItem(5) ? UtilConvertToLong(GetItem(5)) : 0L; });
}

bool CPbzJobLine::IsRInSet() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString& strCode = HasItem(4) ? m_vctItems[4] : CString();
        return !strCode.IsEmpty() && strCode.GetAt(0) == L'R';
    });
}

bool CPbzJobLine::IsEndHalfOf(int iLength) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!HasItem(4))
            return false;
        const long lMeasure = HasItem(5) ? UtilConvertToLong(m_vctItems[5]) : 0L;
        const long lHalf = iLength / 2;
        // A working exactly at the middle belongs to the half it is measured from.
        return m_vctItems[4].Find(L'A') >= 0 ? lMeasure > lHalf : lMeasure <= lHalf;
    });
}

int CPbzJobLine::FindCommentCount(const CString& strText, long& lCount)
{
    // The count is the first non-zero number behind a "("; a word in parentheses before it reads as 0
    // and is passed over.
    int iAfterOpen = -1;
    int iFrom = 0;
    for (;;) {
        const int iOpen = strText.Find(L'(', iFrom);
        if (iOpen < 0) {
            lCount = UtilConvertToLong(strText.Mid(iFrom));
            // Behind the last "(" the same text was read already; only a text without any "(" counts
            // as a whole.
            return iAfterOpen >= 0 && lCount != 0 ? iAfterOpen : -1;
        }
        iFrom = iAfterOpen = iOpen + 1;
        lCount = UtilConvertToLong(strText.Mid(iFrom));
        if (lCount != 0)
            return iAfterOpen;
    }
}

long CPbzJobLine::GetCountLineOfComment() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!IsComment())
            return 0L;
        long lCount = 0;
        FindCommentCount(GetItem(1), lCount);
        return lCount;
    });
}
