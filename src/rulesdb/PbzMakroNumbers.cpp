/*
 * Keeps a macro catalogue in a list and answers lookups through two hash maps that are built on
 * the first lookup after a change. The maps store positions in the list, so code that reorders or
 * replaces the list clears the valid flag, and the next lookup rebuilds them. The number and table
 * listings walk the list itself. The check for unsaved edits works on a sorted copy and leaves the
 * list alone.
 */
#include "rulesdb/PbzMakroNumbers.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"

#include <algorithm>
#include <unordered_set>

static const wchar_t* const s_pszSource = L".\\PbzMakroNumbers.cpp";

CPbzMakroNumbers::~CPbzMakroNumbers() = default;

void CPbzMakroNumbers::SortEntries()
{
    // Stable, so that entries equal in all three numbers keep the table's order.
    std::stable_sort(m_vctData.begin(), m_vctData.end());
    // Sorting moves entries, so the positions stored in the maps no longer match.
    m_bIndexValid = false;
}

void CPbzMakroNumbers::EnsureIndex() const
{
    if (m_bIndexValid)
        return;
    m_mapFirstOfNumber.clear();
    m_mapFirstOfPair.clear();
    // Example with entries as (macro, masses, table): for (5, 2, 1) and (5, 3, 4), number 5 maps
    // to position 0, pair (5, 1) to 0 and pair (5, 4) to 1.
    for (size_t i = 0; i < m_vctData.size(); ++i) {
        const CPbzMakrosData& rEntry = m_vctData[i];
        // try_emplace keeps the first position: the first entry in list order answers.
        m_mapFirstOfNumber.try_emplace(rEntry.GetMakroNumber(), i);
        m_mapFirstOfPair.try_emplace(std::make_pair(rEntry.GetMakroNumber(), rEntry.GetTableNumber()), i);
    }
    // Set last, so a rebuild cut short by an exception starts again from cleared maps.
    m_bIndexValid = true;
}

// The pointer leads into the list and is good only until the entries next change; null means there
// is no such pair.
const CPbzMakrosData* CPbzMakroNumbers::FindFirst(long lMakroNumber, long lTableNumber) const
{
    EnsureIndex();
    auto it = m_mapFirstOfPair.find(std::make_pair(lMakroNumber, lTableNumber));
    return it == m_mapFirstOfPair.end() ? nullptr : &m_vctData[it->second];
}

CTVector<CPbzMakrosData> CPbzMakroNumbers::GetData() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return m_vctData; });
}

void CPbzMakroNumbers::ChangeVektorPbzMakroNumbers(CTVector<CPbzMakrosData> vctData)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctData = std::move(vctData);
        // The new list may be shorter, so old positions could even lie past its end.
        m_bIndexValid = false;
    });
}

bool CPbzMakroNumbers::CompareVektorOldWithCurrent() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The list may be in the editor's order, so a copy is sorted for the comparison and the
        // list keeps its order.
        CTVector<CPbzMakrosData> vctSorted = m_vctData;
        std::stable_sort(vctSorted.begin(), vctSorted.end());
        // Needed before the loop, which tests only the end of the sorted copy and would otherwise
        // run past a shorter comparison copy.
        if (vctSorted.size() != m_vctOldData.size())
            return false;
        for (auto itCurrent = vctSorted.cbegin(), itOld = m_vctOldData.cbegin(); itCurrent != vctSorted.cend();
             ++itCurrent, ++itOld) {
            if (!CompareCurrentSet(itCurrent, itOld))
                return false;
        }
        return true;
    });
}

bool CPbzMakroNumbers::CompareCurrentSet(CTVector<CPbzMakrosData>::const_iterator itA,
                                         CTVector<CPbzMakrosData>::const_iterator itB)
{
    return itA->IsAllEqual(*itB);
}

CTVector<long> CPbzMakroNumbers::GetAllMakroNumbers() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vctNumbers;
        std::unordered_set<long> setSeen;
        for (const CPbzMakrosData& rEntry : m_vctData) {
            // The insertion succeeds only for a number not seen before: 7, 3, 7 gives 7, 3.
            if (setSeen.insert(rEntry.GetMakroNumber()).second)
                vctNumbers.Add(rEntry.GetMakroNumber());
        }
        return vctNumbers;
    });
}

CTVector<CString> CPbzMakroNumbers::GetAllMakroNumbersAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctTexts;
        for (long lNumber : GetAllMakroNumbers())
            vctTexts.Add(ToString(lNumber));
        return vctTexts;
    });
}

void CPbzMakroNumbers::SetCurrentMakroNumber(CString strMakroNumber)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { UtilConvert(strMakroNumber, m_lCurrentMakroNumber); });
}

void CPbzMakroNumbers::SetCurrentMakroNumber(long lMakroNumber)
{
    m_lCurrentMakroNumber = lMakroNumber;
}

CTVector<long> CPbzMakroNumbers::GetAllTableNumbers() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vctNumbers;
        for (const CPbzMakrosData& rEntry : m_vctData) {
            if (rEntry.GetMakroNumber() == m_lCurrentMakroNumber)
                vctNumbers.Add(rEntry.GetTableNumber());
        }
        return vctNumbers;
    });
}

CTVector<CString> CPbzMakroNumbers::GetAllTableNumbersAsString() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctTexts;
        for (long lNumber : GetAllTableNumbers())
            vctTexts.Add(ToString(lNumber));
        return vctTexts;
    });
}

long CPbzMakroNumbers::GetCurrentQuantityMasses() const
{
    return GetQuantityMasses(m_lCurrentMakroNumber);
}

bool CPbzMakroNumbers::HasCurrentMakroNumber() const
{
    EnsureIndex();
    return m_mapFirstOfNumber.count(m_lCurrentMakroNumber) != 0;
}

// A result of 0 can also come from an entry whose quantity is 0; for the selected number,
// HasCurrentMakroNumber tells the two cases apart.
long CPbzMakroNumbers::GetQuantityMasses(long lMakroNumber) const
{
    EnsureIndex();
    auto it = m_mapFirstOfNumber.find(lMakroNumber);
    return it == m_mapFirstOfNumber.end() ? 0 : m_vctData[it->second].GetQuantityMasses();
}

// In the order set by loading, the first entry of a pair is the one with the smallest quantity,
// because quantity sorts ahead of table number: (5, 2, 1) answers before (5, 3, 1).
long CPbzMakroNumbers::MembersCorrect(long lMakroNumber, long lTableNumber) const
{
    const CPbzMakrosData* pEntry = FindFirst(lMakroNumber, lTableNumber);
    return pEntry ? pEntry->GetQuantityMasses() : 0;
}

CString CPbzMakroNumbers::GetDescription(long lMakroNumber, long lTableNumber) const
{
    const CPbzMakrosData* pEntry = FindFirst(lMakroNumber, lTableNumber);
    return pEntry ? pEntry->GetDescription() : CString();
}
