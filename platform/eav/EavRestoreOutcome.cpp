/*
 * Tallies what a restore did to the rows of one entry and turns the tally into a single line of
 * text. The Note methods raise a counter for each row and keep a text for the first three of a
 * kind, so memory and line length stay bounded while the counts stay exact. Add merges the tallies
 * of several steps, and Describe reads counters and texts together at the end. DescribeBeside and
 * DescribeDifference use no tally: they only build texts that fit NoteAdded and NoteDiffering.
 */
#include "eav/EavRestoreOutcome.h"

#include "eav/EavException.h"

namespace {

// "(a; b; and 3 more)": the differences shown of lCount rows, where any is shown.
std::string Shown(const std::vector<CString>& vctShown, long lCount)
{
    std::string strShown;
    for (const CString& str : vctShown) {
        if (str.IsEmpty())
            continue;
        strShown += (strShown.empty() ? "" : "; ") + str.ToUtf8();
    }
    // With no text to show, the brackets are dropped too and the count stands alone.
    if (strShown.empty())
        return std::string();
    const long lShown = static_cast<long>(vctShown.size());
    // The rest is measured against the rows noted in the list: 5 rows with three texts kept end in
    // "; and 2 more".
    if (lCount > lShown)
        strShown += "; and " + std::to_string(lCount - lShown) + " more";
    return " (" + strShown + ")";
}

} // namespace

void CEavRestoreOutcome::NoteAdded(const CString& strBeside)
{
    ++m_lAdded;
    if (strBeside.IsEmpty())
        return;
    // Such a row is counted in m_lAdded as well, so m_lBeside is a part of the added rows and must
    // not be summed with them.
    ++m_lBeside;
    if (m_vctBeside.size() < s_nShownRows)
        m_vctBeside.push_back(strBeside);
}

void CEavRestoreOutcome::NoteDiffering(bool bReplaced, const CString& strDifference)
{
    // One flag picks both the list and the counter, which must stay a pair because Describe
    // compares their sizes.
    std::vector<CString>& vctShown = bReplaced ? m_vctReplaced : m_vctKept;
    ++(bReplaced ? m_lReplaced : m_lKept);
    if (vctShown.size() < s_nShownRows)
        vctShown.push_back(strDifference);
}

void CEavRestoreOutcome::NoteHeldTwice(const CString& strWhich)
{
    ++m_lTwice;
    if (m_vctTwice.size() < s_nShownRows)
        m_vctTwice.push_back(strWhich);
}

// Counters are summed in full, but the lists stop at three texts, with this object's own first: 2
// replaced rows here and 2 in other give a count of 4, three texts and "; and 1 more".
void CEavRestoreOutcome::Add(const CEavRestoreOutcome& other)
{
    m_lAdded += other.m_lAdded;
    m_lEqual += other.m_lEqual;
    m_lReplaced += other.m_lReplaced;
    m_lKept += other.m_lKept;
    m_lRemoved += other.m_lRemoved;
    m_lBeside += other.m_lBeside;
    m_lTwice += other.m_lTwice;
    for (const CString& str : other.m_vctTwice)
        if (m_vctTwice.size() < s_nShownRows)
            m_vctTwice.push_back(str);
    for (const CString& str : other.m_vctBeside)
        if (m_vctBeside.size() < s_nShownRows)
            m_vctBeside.push_back(str);
    for (const CString& str : other.m_vctReplaced)
        if (m_vctReplaced.size() < s_nShownRows)
            m_vctReplaced.push_back(str);
    for (const CString& str : other.m_vctKept)
        if (m_vctKept.size() < s_nShownRows)
            m_vctKept.push_back(str);
}

std::string CEavRestoreOutcome::Describe(const std::string& strEntry, const char* pszRows) const
{
    // "2 rows", then the further counts without the noun: "2 rows replaced (…), 1 added, 20 found equal".
    std::string strCounts;
    // Zero counts leave no trace, and the first count that is not zero carries the noun, losing
    // its final "s" for a single row. The order of the calls below is therefore the order in the
    // line: 1 replaced and 22 equal give "1 row replaced, 22 found equal".
    auto count = [&](long lCount, const char* pszWhat, const std::string& strShown) {
        if (lCount == 0)
            return;
        if (strCounts.empty()) {
            std::string strNoun = pszRows;
            if (lCount == 1 && !strNoun.empty() && strNoun.back() == 's')
                strNoun.pop_back();
            strCounts = std::to_string(lCount) + " " + strNoun + " " + pszWhat + strShown;
        } else {
            strCounts += ", " + std::to_string(lCount) + " " + pszWhat + strShown;
        }
    };
    count(m_lReplaced, "replaced", Shown(m_vctReplaced, m_lReplaced));
    // The texts cover only the rows beside a stored rule, so their remainder is taken from
    // m_lBeside, not from m_lAdded.
    count(m_lAdded, "added", Shown(m_vctBeside, m_lBeside));
    count(m_lRemoved, "removed (not in the backup)", std::string());
    count(m_lKept, "kept as stored", Shown(m_vctKept, m_lKept));
    count(m_lEqual, "found equal", std::string());
    // Not rows of its own: each such key is counted above once.
    if (m_lTwice > 0)
        strCounts += "; the backup holds " + std::to_string(m_lTwice) + (m_lTwice == 1 ? " key" : " keys") + " more than once" +
                     Shown(m_vctTwice, m_lTwice);
    // A change outranks kept rows: 1 added and 2 kept is "restored", while 2 kept and 20 equal is
    // "kept".
    const char* pszVerb = IsChanged() ? "restored" : m_lKept > 0 ? "kept" : "unchanged";
    if (strCounts.empty())
        strCounts = std::string("no ") + pszRows + " in the backup";
    return std::string(pszVerb) + ": " + strEntry + ": " + strCounts;
}

CString CEavRestoreOutcome::DescribeBeside(const std::vector<std::pair<CString, CString>>& vctRule,
                                           const std::vector<std::tuple<CString, CString, CString>>& vctDiffering)
{
    CString strRule;
    // The article stands as a bare value, the other columns with their name in front.
    for (const auto& [strColumn, strValue] : vctRule)
        strRule += (strRule.IsEmpty() ? L"" : L", ") + (strColumn == L"Article" ? strValue : strColumn + L" " + strValue);
    CString strText = L"beside the stored rule of " + strRule;
    if (vctDiffering.empty())
        return strText + L" with the same values: both are machined";
    CString strDiffering;
    bool bShort = vctDiffering.size() <= s_nShortColumns;
    for (const auto& [strColumn, strStored, strFile] : vctDiffering) {
        if (strStored.GetLength() > s_nShortValue || strFile.GetLength() > s_nShortValue)
            bShort = false;
        strDiffering += (strDiffering.IsEmpty() ? L"" : L", ") + strColumn + L" " + strStored + L", the backup has " + strFile;
    }
    // Four differing columns, or one value over 40 characters, give the number of differences
    // instead of the values.
    if (!bShort)
        return strText + CEavException::FormatText(L" that differs in %d values: both are machined", static_cast<int>(vctDiffering.size()));
    return strText + L": " + strDiffering + L": both are machined";
}

CString CEavRestoreOutcome::DescribeDifference(const std::vector<std::pair<CString, CString>>& vctKey,
                           const std::vector<std::tuple<CString, CString, CString>>& vctDiffering, bool bReplaced)
{
    // An empty result is a valid answer: the row is still counted, and Shown passes over its text.
    if (vctDiffering.empty() || vctDiffering.size() > s_nShortColumns)
        return CString();
    CString strText;
    for (const auto& [strColumn, strValue] : vctKey) {
        if (strValue.GetLength() > s_nShortValue)
            return CString();
        strText += (strText.IsEmpty() ? L"" : L", ") + strColumn + L" " + strValue;
    }
    strText += L":";
    bool bFirst = true;
    for (const auto& [strColumn, strStored, strFile] : vctDiffering) {
        if (strStored.GetLength() > s_nShortValue || strFile.GetLength() > s_nShortValue)
            return CString();
        // Both forms name the stored value first and the backup's second.
        strText += (bFirst ? L" " : L", ") + strColumn +
                   (bReplaced ? L" " + strStored + L" -> " + strFile : L" stays " + strStored + L", the backup has " + strFile);
        bFirst = false;
    }
    return strText;
}
