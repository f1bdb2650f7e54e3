/*
 * Reads the filter table once in name order and keeps each run of equal names as one entry in two
 * lists that share an index; the lookups then work on those lists alone, without the database.
 */
#include "jobfilter/PbzFilterSetList.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "jobfilter/PbzFilterSet.h"

#include <algorithm>
#include <unordered_set>

static const wchar_t* const s_pszSource = L".\\PbzFilterSetList.cpp";

CPbzFilterSetList::CPbzFilterSetList()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFilterSet set;
        set.Open(CString(), true);
        set.SetSortExpr(L"FilterName", true);
        // Rows of one filter follow each other; an empty name at the start gives no entry.
        CString strPrevious;
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
            const CString& strName = set.m_data.GetFilterName();
            // Only the row before is compared, so names stay free of repeats only because of the
            // sort above. The first row of a run supplies the description.
            if (strName == strPrevious)
                continue;
            m_vctFilterNames.push_back(strName);
            m_vctDescriptions.push_back(set.m_data.GetDescription());
            strPrevious = strName;
        }
    });
}

CString CPbzFilterSetList::GetFilterName(long lIndex) const
{
    return lIndex >= 0 && lIndex < GetSize() ? m_vctFilterNames[static_cast<size_t>(lIndex)] : CString();
}

CString CPbzFilterSetList::GetDescription(long lIndex) const
{
    return lIndex >= 0 && lIndex < GetSize() ? m_vctDescriptions[static_cast<size_t>(lIndex)] : CString();
}

bool CPbzFilterSetList::IsFilterNameNew(CString strName) const
{
    return std::find(m_vctFilterNames.begin(), m_vctFilterNames.end(), strName) == m_vctFilterNames.end();
}

long CPbzFilterSetList::GetNextFilterNumber() const
{
    std::unordered_set<std::wstring> setNames;
    for (const CString& strName : m_vctFilterNames)
        setNames.insert(strName.Str());
    long lNumber = 1;
    // With n names at most n numbers are taken, so this ends at n + 1 at the latest: '1', '2' and
    // '4' give 3.
    while (setNames.count(ToString(lNumber).Str()) != 0)
        ++lNumber;
    return lNumber;
}
