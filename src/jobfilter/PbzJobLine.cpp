#include "jobfilter/PbzJobLine.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterTools.h"

static const wchar_t* const s_pszSource = L".\\PbzJobLine.cpp";

namespace {

// The columns (first, width) of the items 1 to 12 of a head line.
constexpr int s_aHeadColumns[12][2] = {{1, 6},  {7, 5},  {12, 4}, {17, 6}, {24, 2},  {26, 4},
                                       {30, 4}, {35, 3}, {39, 5}, {44, 5}, {49, 10}, {59, 10}};
// The columns of the items 1 to 4 of a machining line; measure k follows at 16 + 6k, five wide.
constexpr int s_aMacroColumns[4][2] = {{2, 6}, {8, 2}, {10, 2}, {12, 3}};

// The columns (first, width) of text.
std::wstring_view Columns(std::wstring_view text, const int (&aColumns)[2])
{
    return text.substr(static_cast<size_t>(aColumns[0]), static_cast<size_t>(aColumns[1]));
}

// The kind letters as item 0.
constexpr std::wstring_view s_strKinds = L"SB*0";

// A checked item of digits as a number.
long DigitsValue(std::wstring_view digits)
{
    long lValue = 0;
    for (wchar_t ch : digits)
        lValue = lValue * 10 + (ch - L'0');
    return lValue;
}

} // namespace

void CPbzJobLine::ParseFromString(const CString& strLine) { ParseFromString(CString(strLine)); }

void CPbzJobLine::ParseFromString(CString&& strLine)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_chKind = CPbzFilterTools().IsValidJobLine(strLine) ? strLine.GetAt(0) : L'0';
        m_strLine = std::move(strLine);
    });
}

long CPbzJobLine::GetItemCount() const
{
    switch (m_chKind) {
    case L'S': return 13;
    case L'B': return 5 + (m_strLine.GetLength() - 15) / 6;
    case L'*': return 2;
    case L'0': return 1;
    default: return 0;
    }
}

std::wstring_view CPbzJobLine::ItemView(long lIndex) const
{
    if (lIndex < 0 || lIndex >= GetItemCount())
        return {};
    const std::wstring_view text = m_strLine.Str();
    if (lIndex == 0)
        return s_strKinds.substr(s_strKinds.find(m_chKind), 1);
    switch (m_chKind) {
    case L'S': return Columns(text, s_aHeadColumns[lIndex - 1]);
    case L'B':
        return lIndex <= 4 ? Columns(text, s_aMacroColumns[lIndex - 1])
                           : text.substr(static_cast<size_t>(16 + 6 * (lIndex - 5)), 5);
    default: return text.substr(1); // the comment after its star
    }
}

CString CPbzJobLine::GetItem(long lIndex) const { return CString(ItemView(lIndex)); }

CString CPbzJobLine::GetField(int iIndex) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetItem(static_cast<long>(iIndex) + 1); });
}

long CPbzJobLine::GetFixingPos() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return UtilConvertToLong(GetItem(5)); });
}

bool CPbzJobLine::IsRInSet() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const std::wstring_view code = ItemView(4);
        return !code.empty() && code[0] == L'R';
    });
}

bool CPbzJobLine::IsEndHalfOf(int iLength) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!IsWorking())
            return false; // only a machining line has a start code and measures
        const long lMeasure = DigitsValue(ItemView(5)); // 0 for a line without measures
        const long lHalf = iLength / 2;
        // A working exactly at the middle belongs to the half it is measured from.
        return ItemView(4).find(L'A') != std::wstring_view::npos ? lMeasure > lHalf : lMeasure <= lHalf;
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

long CPbzJobLine::DoFilter(CPbzFilter* pFilter, const CPbzJobLine& header) const&
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return IsHeader() ? pFilter->DoLine(this) : pFilter->DoLine(this, header); });
}

long CPbzJobLine::DoFilter(CPbzFilter* pFilter, const CPbzJobLine& header) &&
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return IsHeader() ? pFilter->DoLine(this) : pFilter->DoLine(std::move(*this), header); });
}
