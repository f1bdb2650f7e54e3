/*
 * Loads the small door-fitting tables in the constructor and answers the work-type queries from
 * the resulting lists. Criteria and info rows are filtered and put in priority order while they
 * are read; the criteria are then also split into one finished list per work type, while info
 * entries are picked out on each call. Captions take a second step: GetWorkTypes builds the sorted
 * list on first use, and both caption lookups go through it. DeleteObject must run before changed
 * tables can be seen.
 */
#include "fittings/PbzFitting.h"

#include "catalogue/CatalogueRows.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "fittings/PbzModelOfFittingType.h"

#include <algorithm>
#include <memory>

static const wchar_t* const s_pszSource = L".\\PbzFitting.cpp";

CPbzFitting* CPbzFitting::s_pObject = nullptr;

namespace {

bool ByPriority(const std::pair<long, long>& a, const std::pair<long, long>& b) { return a.second < b.second; }

// Reads every row of a criteria or info recordset whose entry has a text number, ascending by priority
// (equal priorities in the order read: by work type, then priority).
template <class TSet, class TData>
void ReadPriorityRows(CTVector<TData>& vctRows)
{
    vctRows.clear();
    TSet set;
    // The sort expression only settles ties: the stable sort below orders by priority across work
    // types, so rows (type 1, priority 3) and (type 2, priority 2) change places, while at equal
    // priority the lower work type stays first.
    set.SetSortExpr(L"WorkTypeID, Priority", true);
    set.Open(CString(), false);
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
        if (set.m_data.GetTextNumber() > 0)
            vctRows.push_back(set.m_data);
    }
    set.Close();
    std::stable_sort(vctRows.begin(), vctRows.end(),
                     [](const TData& a, const TData& b) { return a.GetPriority() < b.GetPriority(); });
}

template <class TData>
CTVector<std::pair<long, long>> AllPairs(const CTVector<TData>& vctRows)
{
    CTVector<std::pair<long, long>> vct;
    for (const TData& row : vctRows)
        vct.emplace_back(row.GetTextNumber(), row.GetPriority());
    // Once sorted, equal pairs stand together and unique drops the repeats.
    std::sort(vct.begin(), vct.end());
    vct.erase(std::unique(vct.begin(), vct.end()), vct.end());
    // The sort must be stable to keep text numbers ascending within a priority: (7,2), (5,2),
    // (7,2), (9,1) become (5,2), (7,2), (9,1) after unique and (9,1), (5,2), (7,2) here.
    std::stable_sort(vct.begin(), vct.end(), ByPriority);
    return vct;
}

template <class TData>
CTVector<std::pair<long, long>> PairsOfWorkType(const CTVector<TData>& vctRows, long lWorkType)
{
    CTVector<std::pair<long, long>> vct;
    for (const TData& row : vctRows) {
        if (row.GetWorkTypeID() == lWorkType)
            vct.emplace_back(row.GetTextNumber(), row.GetPriority());
    }
    // Repeats are dropped without sorting, so equal priorities keep their row order: (7,2), (5,2),
    // (7,2) give (7,2), (5,2), where AllPairs would give (5,2), (7,2).
    vct = CatalogueDistinct(vct);
    std::stable_sort(vct.begin(), vct.end(), ByPriority);
    return vct;
}

} // namespace

// Lifetime ---------------------------------------------------------------------------------------------

CPbzFitting* CPbzFitting::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The pointer stays null until the constructor has finished. Nothing the constructor calls
        // may therefore ask for this instance, as that would start another construction.
        if (!s_pObject)
            s_pObject = std::unique_ptr<CPbzFitting>(new CPbzFitting()).release();
        return s_pObject;
    });
}

void CPbzFitting::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            return;
        // The models go first, while the instance still stands: if their release throws, s_pObject
        // is unchanged and a later call can repeat the clean-up.
        CPbzModelOfFittingType::DeleteObject();
        CPbzFitting* pObject = s_pObject;
        s_pObject = nullptr;
        delete pObject;
    });
}

CPbzFitting::CPbzFitting()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ReadWorkTypes();
        ReadWorkTypeFilter();
        ReadWorkTypeInfo();
        ReadPbzUseCase();
        m_strFilter.Empty();
        m_filterParams = CDbiParams();
        m_vctWorkFromFitting = CPbzWorkFromFitting::GetObjectW()->GetData();
        // The returned pointer is not kept; GetAllFittingTypeModelTextNo asks for the models again
        // when it needs them.
        CPbzModelOfFittingType::GetObjectW();
    });
}

CPbzFitting::~CPbzFitting()
{
    // Copies can be made of the service, and destroying one must not clear the pointer to the real
    // instance.
    if (s_pObject == this)
        s_pObject = nullptr;
}

void CPbzFitting::ReadWorkTypes()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Only the rows are loaded here; GetWorkTypes turns their text numbers into captions
        // later.
        m_vctDoorWorkTypes.clear();
        CPbzDoorWorkTypesSet set;
        set.Open(CString(), false);
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
            m_vctDoorWorkTypes.push_back(set.m_data);
        set.Close();
    });
}

void CPbzFitting::ReadWorkTypeFilter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ReadPriorityRows<CPbzWorkTypeFilterSet>(m_vctWorkTypeFilter);
        // Grouping first lets PairsOfWorkType walk just the rows of its own work type. Appending
        // keeps the priority order within each group.
        std::map<long, CTVector<CPbzWorkTypeFilterData>> mapRows;
        for (const CPbzWorkTypeFilterData& row : m_vctWorkTypeFilter)
            mapRows[row.GetWorkTypeID()].push_back(row);
        // emplace leaves an existing key untouched, so without this clear a repeated read would
        // keep the old criteria.
        m_mapWorkTypeFilter.clear();
        for (const auto& [lWorkType, vctRows] : mapRows)
            m_mapWorkTypeFilter.emplace(lWorkType, PairsOfWorkType(vctRows, lWorkType));
    });
}

void CPbzFitting::ReadWorkTypeInfo()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ReadPriorityRows<CPbzWorkTypeInfoSet>(m_vctWorkTypeInfo); });
}

void CPbzFitting::ReadPbzUseCase()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctUseCases.clear();
        CPbzUseCaseSet set;
        set.Open(CString(), false);
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
            m_vctUseCases.push_back(set.m_data);
        set.Close();
    });
}

// Queries ----------------------------------------------------------------------------------------------

CTVector<long> CPbzFitting::GetWorkFromFitting(long lFittingType, long lSecondKey) const
{
    CTVector<long> vct;
    for (const CPbzWorkFromFittingData& element : m_vctWorkFromFitting) {
        if (element.GetFittingTypeID() == lFittingType && element.GetSecondKey() == lSecondKey)
            vct.push_back(element.GetWorkTypeID());
    }
    return vct;
}

CTVector<long> CPbzFitting::GetAllWorkTypesFromFittingType(long lFittingType) const
{
    CTVector<long> vct;
    for (const CPbzWorkFromFittingData& element : m_vctWorkFromFitting) {
        if (element.GetFittingTypeID() == lFittingType)
            vct.push_back(element.GetWorkTypeID());
    }
    // A work type can stand under several second keys of one fitting type: elements (4,1,10),
    // (4,2,10), (4,2,11) collect 10, 10, 11 for type 4 and return 10, 11.
    return CatalogueDistinct(vct);
}

CTVector<std::pair<long, long>> CPbzFitting::GetWorkFromFitting(long lFittingType, long lSecondKey,
                                                                 long lWorkType) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Zero and negative keys count as not given: (5, 0, 0) counts 1 and passes, while (5, 0,
        // 12) counts 2 and (0, 0, 0) counts 0, and both throw.
        const int nGiven = (lFittingType > 0 ? 1 : 0) + (lSecondKey > 0 ? 1 : 0) + (lWorkType > 0 ? 1 : 0);
        if (nGiven != 1)
            throw CEavException(DbiGetText(30334));
        CTVector<std::pair<long, long>> vct;
        for (const CPbzWorkFromFittingData& element : m_vctWorkFromFitting) {
            // Exactly one key is positive from here on, so the last branch can compare the work
            // type without testing it first.
            if (lFittingType > 0) {
                if (element.GetFittingTypeID() == lFittingType)
                    vct.emplace_back(element.GetSecondKey(), element.GetWorkTypeID());
            } else if (lSecondKey > 0) {
                if (element.GetSecondKey() == lSecondKey)
                    vct.emplace_back(element.GetFittingTypeID(), element.GetWorkTypeID());
            } else if (element.GetWorkTypeID() == lWorkType) {
                vct.emplace_back(element.GetFittingTypeID(), element.GetSecondKey());
            }
        }
        return vct;
    });
}

CTVector<std::pair<long, CString>> CPbzFitting::GetPbzUseCases() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<std::pair<long, CString>> vct;
        for (const CPbzUseCaseData& useCase : m_vctUseCases)
            vct.emplace_back(useCase.GetID(), DbiGetText(useCase.GetTextNumber()));
        return vct;
    });
}

CTVector<std::pair<long, CString>> CPbzFitting::GetWorkTypes()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // An empty list means not built yet; with no rows in the table each call simply builds an
        // empty list again.
        if (m_vctWorkTypes.empty()) {
            CTVector<std::pair<long, CString>> vct;
            for (const CPbzDoorWorkTypesData& row : m_vctDoorWorkTypes)
                vct.emplace_back(row.GetWorkTypeID(), DbiGetText(row.GetTextNumber()));
            // CString's operator< compares character codes, case-sensitive, without a locale.
            std::stable_sort(vct.begin(), vct.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            // The member is filled only after all captions were fetched and sorted, so an
            // exception on the way leaves it empty and the next call starts over.
            m_vctWorkTypes = vct;
        }
        return m_vctWorkTypes;
    });
}

long CPbzFitting::GetWorkTypeID(const CString& strCaption)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Called only to have m_vctWorkTypes filled; the returned copy is dropped and the loop
        // reads the member.
        GetWorkTypes();
        for (const auto& [lWorkType, strText] : m_vctWorkTypes) {
            if (strText == strCaption)
                return lWorkType;
        }
        // The suffix matters: the lambda's return type is deduced, and a plain 0 would be an int
        // beside the long returned above.
        return 0L;
    });
}

CString CPbzFitting::GetWorkTypeName(long lWorkType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        GetWorkTypes();
        // The list is ordered by caption, not by work type, so the search has to go through it
        // from the start.
        for (const auto& [lType, strText] : m_vctWorkTypes) {
            if (lType == lWorkType)
                return strText;
        }
        return CString();
    });
}

CTVector<std::pair<long, long>> CPbzFitting::GetAllWorkTypeFilter() const { return AllPairs(m_vctWorkTypeFilter); }

CTVector<std::pair<long, long>> CPbzFitting::GetWorkTypeFilter(long lWorkType) const
{
    return WorkTypeFilter(lWorkType);
}

const CTVector<std::pair<long, long>>& CPbzFitting::WorkTypeFilter(long lWorkType) const
{
    // Returning a reference needs an object that outlives the call, hence the static empty list. A
    // reference to a found entry is valid only as long as the instance and its loaded criteria.
    static const CTVector<std::pair<long, long>> s_vctNone;
    const auto it = m_mapWorkTypeFilter.find(lWorkType);
    return it == m_mapWorkTypeFilter.end() ? s_vctNone : it->second;
}

CTVector<std::pair<long, long>> CPbzFitting::GetAllWorkTypeInfo() const { return AllPairs(m_vctWorkTypeInfo); }

CTVector<std::pair<long, long>> CPbzFitting::GetWorkTypeInfo(long lWorkType) const
{
    // Info entries have no prepared map, so each call scans the rows of all work types.
    return PairsOfWorkType(m_vctWorkTypeInfo, lWorkType);
}

CTVector<long> CPbzFitting::GetAllFittingTypeModelTextNo() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vct;
        for (const auto& [lModel, lFittingType] : CPbzModelOfFittingType::GetObjectW()->GetData())
            vct.push_back(lModel);
        // The same model may be listed under more than one fitting type, which would otherwise
        // repeat its number.
        return CatalogueDistinct(vct);
    });
}

void CPbzFitting::SetFilterExpr(const CString& strFilter, const CDbiParams& params)
{
    // Expression and values are replaced together, because the values fill the placeholders of
    // this expression and must match them in number and order.
    m_strFilter = strFilter;
    m_filterParams = params;
}
