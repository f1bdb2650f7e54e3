#pragma once

// The bodies of CPbzJoinedWorkTypeSet (JoinedWorkTypeSet.h). Only the joined record's own source of a
// split work type includes this header, where the work type's joined recordset is compiled once for the
// whole program (explicit instantiation); every other unit sees the declarations alone and calls them.

#include "dbi/DbiTransaction.h"
#include "eav/CatchChain.h"
#include "worktypes/JoinedWorkTypeSet.h"

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

template <class TASet, class TBSet, class TData>
CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::CPbzJoinedWorkTypeSet(const SParticulars& particulars)
    : CPbzJoinedWorkTypeSetBase(particulars), m_pASet(std::make_unique<TASet>()), m_pBSet(std::make_unique<TBSet>())
{
}

template <class TASet, class TBSet, class TData>
CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::~CPbzJoinedWorkTypeSet()
{
    m_pASet.reset();
    m_pBSet.reset();
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::Open()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_bNarrowed = false;
        m_eEditMode = eEditNone;
        m_pASet->Open(CString(), false);
        m_pBSet->Open(CString(), false);
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::Close()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_pASet->Close();
        m_pBSet->Close();
        m_bNarrowed = false;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SetSortExpr(const CString& strSort)
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_pASet->SetSortExpr(strSort.Find(L"Article") == 0 ? CString() : CString(L"Article"), true);
        m_pBSet->SetSortExpr(CString(), true);
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SetFilterExpr(const CString& strFilter, const CDbiParams& params)
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        CString strA = strFilter;
        CDbiParams paramsA = params;
        CString strB;
        CDbiParams paramsB;
        if (m_particulars.eRouting != eFilterWholeToA)
            strA = GetFilterClause(strFilter, params, L"Article", paramsA);
        if (m_particulars.eRouting == eFilterArticleToASystemToB)
            strB = GetFilterClause(strFilter, params, L"System", paramsB);
        m_pASet->SetFilterExpr(strA, paramsA, true);
        m_pBSet->SetFilterExpr(strB, paramsB, true);
        m_strBClause = strB;
        m_bClauseParams = paramsB;
        m_bNarrowed = false;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::ClearFilterExpr()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_pASet->ClearFilterExpr(true);
        m_pBSet->ClearFilterExpr(true);
        m_strBClause.Empty();
        m_bClauseParams = CDbiParams();
        m_bNarrowed = false;
    });
}

template <class TASet, class TBSet, class TData>
bool CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::MoveFirst()
{
    return EavCatchChain(GetChainSource(), __LINE__, [&] {
        if (!m_pASet->MoveFirst())
            return false;
        if (SeekFromFirst(m_pASet->m_data.GetWorkNumber())) {
            SetData(m_pASet->m_data, m_pBSet->m_data);
            return true;
        }
        return MoveToNextAWithPartner();
    });
}

template <class TASet, class TBSet, class TData>
bool CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::MoveNext()
{
    return EavCatchChain(GetChainSource(), __LINE__, [&] {
        if (m_pBSet->MoveNext() && SeekFromCurrent(m_pASet->m_data.GetWorkNumber())) {
            SetData(m_pASet->m_data, m_pBSet->m_data);
            return true;
        }
        return MoveToNextAWithPartner();
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::AddNew()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_pASet->AddNew();
        m_pBSet->AddNew();
        m_eEditMode = eEditAdding;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::Edit()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        m_pASet->Edit();
        m_pBSet->Edit();
        m_eEditMode = eEditChanging;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::Update()
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        if (m_eEditMode == eEditNone)
            throw CEavException(CEavException::FormatText(L"%s: Update without AddNew or Edit", GetClassName()));
        AData aData;
        BData bData;
        if (m_eEditMode == eEditChanging) {
            aData = m_pASet->m_data;
            bData = m_pBSet->m_data;
        }
        SplitData(m_data, aData, bData);
        CompleteSplit(aData, bData);
        try {
            CDbiTransaction transaction(PairDatabase(*m_pASet, *m_pBSet));
            m_pASet->m_data = aData;
            m_pBSet->m_data = bData;
            m_pASet->Update();
            m_pBSet->Update();
            transaction.Commit();
        } catch (...) {
            m_pASet->CancelUpdate();
            m_pBSet->CancelUpdate();
            m_eEditMode = eEditNone;
            throw;
        }
        m_eEditMode = eEditNone;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::Delete(DbiAffectEnum eAffect)
{
    EavCatchChain(GetChainSource(), __LINE__, [&] {
        if (eAffect != dbiAffectCurrent)
            throw CEavException(
                CEavException::FormatText(L"%s: a joined work-type set deletes only its current pair", GetClassName()));
        const long lWorkNumber = m_pBSet->m_data.GetWorkNumber();
        CDbiTransaction transaction(PairDatabase(*m_pASet, *m_pBSet));
        m_pBSet->Delete(dbiAffectCurrent);
        if (!HasRowWithWorkNumber(*m_pBSet, lWorkNumber))
            m_pASet->Delete(dbiAffectCurrent);
        transaction.Commit();
        m_eEditMode = eEditNone;
    });
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SetData(const AData& aData, const BData& bData)
{
    if (aData.GetWorkNumber() != bData.GetWorkNumber())
        ThrowBrokenPair();
    const SColumnMap& map = GetColumnMap();
    const auto& dataColumns = TData::GetColumns().GetColumns();
    const auto& aColumns = AData::GetColumns().GetColumns();
    const auto& bColumns = BData::GetColumns().GetColumns();
    for (const auto& [iData, iA] : map.vctDataFromA)
        CopyColumn(dataColumns[iData], m_data, aColumns[iA], aData);
    for (const auto& [iData, iB] : map.vctDataFromB)
        CopyColumn(dataColumns[iData], m_data, bColumns[iB], bData);
}

template <class TASet, class TBSet, class TData>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SplitData(const TData& data, AData& aData, BData& bData) const
{
    const SColumnMap& map = GetColumnMap();
    const auto& dataColumns = TData::GetColumns().GetColumns();
    const auto& aColumns = AData::GetColumns().GetColumns();
    const auto& bColumns = BData::GetColumns().GetColumns();
    for (const auto& [iA, iData] : map.vctAFromData)
        CopyColumn(aColumns[iA], aData, dataColumns[iData], data);
    for (const auto& [iB, iData] : map.vctBFromData) {
        if (m_particulars.pszAOnlyColumn && bColumns[iB].GetName() == m_particulars.pszAOnlyColumn)
            continue;
        CopyColumn(bColumns[iB], bData, dataColumns[iData], data);
    }
}

template <class TASet, class TBSet, class TData>
const typename CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SColumnMap&
CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::GetColumnMap()
{
    static const SColumnMap s_map = [] {
        SColumnMap map;
        const auto& dataColumns = TData::GetColumns();
        const auto& aColumns = AData::GetColumns();
        const auto& bColumns = BData::GetColumns();
        for (size_t i = 0; i < dataColumns.GetColumns().size(); ++i) {
            const CString& strName = dataColumns.GetColumns()[i].GetName();
            const int iA = aColumns.IndexOf(strName);
            const int iB = bColumns.IndexOf(strName);
            if (iA >= 0)
                map.vctDataFromA.emplace_back(i, static_cast<size_t>(iA));
            else if (iB >= 0)
                map.vctDataFromB.emplace_back(i, static_cast<size_t>(iB));
            if (iA >= 0)
                map.vctAFromData.emplace_back(static_cast<size_t>(iA), i);
            if (iB >= 0)
                map.vctBFromData.emplace_back(static_cast<size_t>(iB), i);
        }
        return map;
    }();
    return s_map;
}

template <class TASet, class TBSet, class TData>
template <class TTarget, class TSource>
void CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::CopyColumn(const CDbiColumn<TTarget>& target, TTarget& targetRecord,
                                                            const CDbiColumn<TSource>& source,
                                                            const TSource& sourceRecord)
{
    std::visit([&](auto pTarget, auto pSource) {
        using TT = std::remove_cvref_t<decltype(targetRecord.*pTarget)>;
        using TS = std::remove_cvref_t<decltype(sourceRecord.*pSource)>;
        if constexpr (std::is_same_v<TT, TS>) {
            targetRecord.*pTarget = sourceRecord.*pSource;
        } else if constexpr (std::is_same_v<TT, double> && std::is_same_v<TS, long>) {
            if (std::trunc(targetRecord.*pTarget) != static_cast<double>(sourceRecord.*pSource))
                targetRecord.*pTarget = static_cast<double>(sourceRecord.*pSource);
        } else {
            target.SetValue(targetRecord, source.GetValue(sourceRecord));
        }
    }, target.GetMember(), source.GetMember());
}

template <class TASet, class TBSet, class TData>
bool CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SeekFromFirst(long lWorkNumber)
{
    if (!m_bNarrowed || m_lNarrowedWorkNumber != lWorkNumber) {
        const CString strFilter =
            m_strBClause.IsEmpty() ? CString(L"WorkNumber = ?") : L"(" + m_strBClause + L") AND WorkNumber = ?";
        CDbiParams params = m_bClauseParams;
        params.Add(lWorkNumber);
        m_pBSet->SetFilterExpr(strFilter, params, true);
        m_bNarrowed = true;
        m_lNarrowedWorkNumber = lWorkNumber;
    }
    return m_pBSet->MoveFirst() && SeekFromCurrent(lWorkNumber);
}

template <class TASet, class TBSet, class TData>
bool CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::SeekFromCurrent(long lWorkNumber)
{
    while (m_pBSet->m_data.GetWorkNumber() != lWorkNumber) {
        if (!m_pBSet->MoveNext())
            return false;
    }
    return true;
}

template <class TASet, class TBSet, class TData>
bool CPbzJoinedWorkTypeSet<TASet, TBSet, TData>::MoveToNextAWithPartner()
{
    while (m_pASet->MoveNext()) {
        if (SeekFromFirst(m_pASet->m_data.GetWorkNumber())) {
            SetData(m_pASet->m_data, m_pBSet->m_data);
            return true;
        }
    }
    return false;
}
