/*
 * Turns the text form of a machining-line pattern, or an actual machining line, into two lists of
 * small patterns: one for the four items in fixed columns, one for the measures. Matching compares
 * each pattern with the line's field at the same place; building makes the same walk over a source
 * line, collects a new line text and has it parsed. Parsing refills both lists together, while the
 * editor's calls replace the items as a whole and append the measures one by one in line order.
 */
#include "jobfilter/PbzFilterLinePattern.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "jobfilter/PbzFilterFault.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzJobLine.h"

static const wchar_t* const s_pszSource = L".\\PbzFilterLinePattern.cpp";
static const wchar_t* const s_pszFaultPath = L"PbzFilterLinePattern";

namespace {

// The columns (first, width) of the four items of a machining line.
constexpr int s_aItemColumns[4][2] = {{2, 6}, {8, 2}, {10, 2}, {12, 3}};
// 2 + 6 + 2 + 2 + 3 = 15: the measures start right behind the start code, so a changed width above
// changes this too.
constexpr int s_iFirstMeasureColumn = 15;

} // namespace

CString CPbzFilterLinePattern::GetDataField(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetNumberDataFields() ? m_vctDataPatterns[static_cast<size_t>(iIndex)].GetPattern()
                                                          : CString();
}

void CPbzFilterLinePattern::ParseFromString(const CString& strText)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctDataPatterns.clear();
        m_vctMeasurePatterns.clear();
        const int n = strText.GetLength();
        if (n == 0)
            return;
        // An item is read when the text reaches beyond its first column (the first always).
        for (size_t k = 0; k < 4; ++k) {
            // 'BS001234' has 8 characters, so the table number at column 8 is not reached and only
            // the macro number is stored; Matches then leaves the other items untested.
            if (k > 0 && n <= s_aItemColumns[k][0])
                break;
            m_vctDataPatterns.emplace_back(strText.Mid(s_aItemColumns[k][0], s_aItemColumns[k][1]));
        }
        if (n <= s_iFirstMeasureColumn)
            return;
        CString strRest = strText.Mid(s_iFirstMeasureColumn);
        while (!strRest.IsEmpty()) {
            CPbzFilterMeasurePattern measure;
            // Each call cuts at least one character off the front of strRest, which is what ends
            // this loop.
            measure.ParseFromString(strRest);
            m_vctMeasurePatterns.push_back(std::move(measure));
        }
    });
}

void CPbzFilterLinePattern::ParseFromJobLine(CPbzJobLine line)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctDataPatterns.clear();
        m_vctMeasurePatterns.clear();
        for (long lItem = 1; lItem <= 4; ++lItem)
            m_vctDataPatterns.emplace_back(line.GetItem(lItem));
        for (long lItem = 5; lItem < line.GetItemCount(); ++lItem) {
            // The measure parser drops the first character untested, so without the 'M' the first
            // digit would be lost: '00150' goes in as 'M00150' and is stored as '00150'.
            CString strMeasure = L"M" + line.GetItem(lItem);
            CPbzFilterMeasurePattern measure;
            measure.ParseFromString(strMeasure);
            m_vctMeasurePatterns.push_back(std::move(measure));
        }
    });
}

bool CPbzFilterLinePattern::Matches(const CPbzJobLine& line) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        for (size_t k = 0; k < m_vctDataPatterns.size(); ++k) {
            if (!m_vctDataPatterns[k].Matches(line.GetFieldView(static_cast<int>(k))))
                return false;
        }
        for (size_t k = 0; k < m_vctMeasurePatterns.size(); ++k) {
            // Field views count from 0, so the first measure is field 4, the same one that GetItem
            // calls 5.
            if (!m_vctMeasurePatterns[k].Matches(line.GetFieldView(4 + static_cast<int>(k))))
                return false;
        }
        return true;
    });
}

CPbzJobLine CPbzFilterLinePattern::DoLine(const CPbzJobLine& source) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strText = L"BS";
        strText.Str().reserve(static_cast<size_t>(s_iFirstMeasureColumn) + 6 * m_vctMeasurePatterns.size());
        for (size_t k = 0; k < m_vctDataPatterns.size(); ++k)
            m_vctDataPatterns[k].AppendField(source.GetFieldView(static_cast<int>(k)), strText);
        for (size_t k = 0; k < m_vctMeasurePatterns.size(); ++k) {
            const CPbzFilterMeasurePattern& measure = m_vctMeasurePatterns[k];
            const int iItem = 5 + static_cast<int>(k);
            CString strValue;
            if (source.HasItem(iItem)) {
                strValue = measure.DoField(source.GetFieldView(iItem - 1));
            } else {
                // A measure the source does not have can only be added as the number the pattern holds.
                strValue = measure.GetPattern();
                // IsNum accepts the empty text, so an empty pattern raises no fault and simply
                // adds nothing. A calculation such as '+5' or a wildcard does raise it, for there
                // is no measure to take a value from.
                if (measure.IsDrop() || !CPbzFilterTools().IsNum(strValue, 99))
                    PbzThrowFilterFault(s_pszFaultPath, 175,
                                        CEavException::FormatText(L"Measure %d %s of %s is no number, and %s has no measure %d",
                                                                  iItem - 4, QuotedText(measure.GetAsString()), QuotedText(GetAsString()),
                                                                  QuotedText(source.GetAsString()), iItem - 4));
            }
            if (!strValue.IsEmpty())
                strText += L"M" + strValue;
        }
        CPbzJobLine line;
        // Leaving out a measure does not lower the count item. A text that announces 02 measures
        // but holds one has 21 characters instead of 15 + 2 * 6 = 27 and is no valid machining
        // line.
        line.ParseFromString(std::move(strText));
        return line;
    });
}

CString CPbzFilterLinePattern::GetAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strText = L"BS";
        for (const CPbzFilterDataPattern& item : m_vctDataPatterns)
            strText += item.GetPattern();
        for (const CPbzFilterMeasurePattern& measure : m_vctMeasurePatterns)
            strText += measure.GetAsString();
        return strText;
    });
}

void CPbzFilterLinePattern::SetItems(const CString& strMakroNr, const CString& strTableNr, const CString& strCount,
                                     const CString& strStartCode)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFilterTools tools;
        CString strCountItem;
        if (strCount.IsEmpty())
            strCountItem = L"??";
        else if (tools.IsNum(strCount, 99))
            strCountItem = tools.ExtendDigits(strCount, 2);
        else
            strCountItem = tools.ExtendString(strCount, 2);
        m_vctDataPatterns = {CPbzFilterDataPattern(tools.ExtendString(strMakroNr, 6)),
                             CPbzFilterDataPattern(tools.ExtendString(strTableNr, 2)),
                             CPbzFilterDataPattern(strCountItem),
                             CPbzFilterDataPattern(strStartCode.IsEmpty() ? CString(L"???") : strStartCode)};
    });
}

// Builds the written form and lets the measure parser read it: '12' goes in as 'M00012' and is
// stored as '00012', '1234567' goes in as 'M1234567' and is cut to '12345'.
void CPbzFilterLinePattern::PushMeasure(const CString& strMeasure)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFilterTools tools;
        CString strText;
        // The drop item goes in without an 'M': with one, the parser would see '-' behind the
        // first character and read a calculation.
        if (strMeasure == L"------")
            strText = strMeasure;
        else if (tools.IsCalcPattern(strMeasure))
            strText = L"M" + strMeasure;
        else if (strMeasure.IsEmpty() || strMeasure.GetAt(0) == L'?')
            strText = L"M?????";
        else
            strText = L"M" + tools.ExtendDigits(strMeasure, 5);
        CPbzFilterMeasurePattern measure;
        measure.ParseFromString(strText); // only the first item counts
        m_vctMeasurePatterns.push_back(std::move(measure));
    });
}

CString CPbzFilterLinePattern::GetMeasureField(int iIndex) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (iIndex < 0 || iIndex >= GetNumberMeasureFields())
            return CString();
        const CPbzFilterMeasurePattern& measure = m_vctMeasurePatterns[static_cast<size_t>(iIndex)];
        return measure.IsDrop() ? measure.GetAsString() : measure.GetPattern();
    });
}
