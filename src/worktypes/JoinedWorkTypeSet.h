#ifndef TARMEX_WORKTYPES_JOINED_WORK_TYPE_SET_H
#define TARMEX_WORKTYPES_JOINED_WORK_TYPE_SET_H

#include "dbi/DbiRecordset.h"
#include "dbi/RecordColumns.h"
#include "worktypes/JoinedWorkTypeSetBase.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The joined recordset of a split work type: the rules of the work type lie in an A table (the article
// part) and a B table (the working part) that share the column WorkNumber, and this recordset presents
// their inner join on WorkNumber as one sequence of combined records (m_data): for each A row in A's
// order every B row with the same work number in B's order. A rows without a partner are passed over,
// B rows without one never appear.
//
// It owns the switching recordsets of both tables, so it reads and writes whichever copy of the rules
// the database switch names when it is opened; it stays on that copy until it is opened again, whatever
// the switch names meanwhile. It is opened, moved and written only through its own operations.
//
// Reading costs what the pairs cost: for each A row, B is narrowed to that row's work number (a bound,
// indexed WorkNumber added to B's own filter), so a lookup reads only its partners and a whole join
// reads every B row once, never B whole per A row.
//
// Writes keep the pair whole:
// - AddNew/Edit + Update writes the A row and the B row in one transaction: when either write fails,
//   neither table changes.
// - Update after Edit starts from the stored A and B rows and changes only the columns the combined
//   record carries; a column it does not carry (work type 1's Type2 and Description) keeps its value.
// - Delete removes the current B row, and the A row only when no other B row has its work number
//   (other pairs still need it), in one transaction.
//
// A failed write leaves both tables as they were; the recordsets may still show the rejected values,
// so a caller that goes on after the exception reopens the set.
//
// Combined-record members are filled from the A or B column of the same name (A first), and written
// back to every A and B column of that name (but B's of the work type's A-only column). A double
// column held in a long member is cut toward zero when read; on writing, a stored double that still
// cuts to the member's value keeps its fraction (editing a measure leaves Position 12.5 as it is), and
// any other value is stored as the member's whole number.
//
// TASet/TBSet: the switching recordsets of the A and B tables (CDbiTableSet-based, bound row m_data,
// records with GetWorkNumber()); TData: the combined record.
template <class TASet, class TBSet, class TData>
class CPbzJoinedWorkTypeSet : public CPbzJoinedWorkTypeSetBase
{
public:
    using AData = std::remove_cvref_t<decltype(std::declval<TASet&>().m_data)>;
    using BData = std::remove_cvref_t<decltype(std::declval<TBSet&>().m_data)>;

    // Creates the A recordset, then the B recordset (both closed); the combined record at its defaults.
    explicit CPbzJoinedWorkTypeSet(const SParticulars& particulars);
    // Deletes the A recordset, then the B recordset.
    ~CPbzJoinedWorkTypeSet() override;

    // Opens A, then B, each on its own statement with its current filter and sort.
    void Open();
    // Closes A, then B.
    void Close();

    // A is sorted by "Article" unless strSort begins with "Article" (then A is unsorted); B is never
    // sorted, its rows come in table order. The readers pass "WorkType<n>.Article".
    void SetSortExpr(const CString& strSort);
    // Sends the filter (an SQL condition with '?' placeholders, values in params) to A and B as the
    // work type routes it; a table the type routes nothing to is left unfiltered.
    void SetFilterExpr(const CString& strFilter, const CDbiParams& params = CDbiParams());
    // Clears the filter of A, then of B (a work-number narrowing included).
    void ClearFilterExpr();

    // Stands on the first pair and fills m_data from it; false when the join is empty.
    bool MoveFirst();
    // Stands on the next pair and fills m_data from it; false (m_data unchanged) when there is none.
    bool MoveNext();

    // Starts a new pair; the caller fills m_data, then calls Update.
    void AddNew();
    // Starts changing the current pair; the caller changes m_data, then calls Update.
    // REQUIRES: a current pair (the last move answered true).
    void Edit();
    // Writes m_data as the A row and the B row, both or neither. A new pair starts from records at their
    // defaults, a changed one from the stored rows; SplitData then puts in what m_data carries.
    // REQUIRES: AddNew or Edit before.
    void Update();
    // Deletes the current pair: its B row, and its A row when no other B row has the work number.
    // Only the current pair can be deleted (dbiAffectCurrent); the set then stands between pairs and
    // MoveNext reaches the pair that followed.
    void Delete(DbiAffectEnum eAffect = dbiAffectCurrent);

    // Fills m_data from an A row and a B row. Throws the work type's CEavException when their work
    // numbers differ (a broken join; the join itself never pairs such rows).
    void SetData(const AData& aData, const BData& bData);
    // Puts every member of data into the A and B columns of the same name (WorkNumber into both; the
    // work type's A-only column into A alone). Columns data does not carry keep what aData and bData
    // hold, and so does a double column whose value cuts toward zero to its long member.
    void SplitData(const TData& data, AData& aData, BData& bData) const;

    // The owned recordsets (for their filters in tests and for diagnosis).
    TASet* GetASet() { return m_pASet.get(); }
    TBSet* GetBSet() { return m_pBSet.get(); }

    TData m_data; // the current pair, or what the caller fills before Update

protected:
    // What a work type writes beyond the split (a running number, a text taken from another column);
    // called by Update after SplitData. The default adds nothing.
    virtual void CompleteSplit(AData& /*aData*/, BData& /*bData*/) {}

private:
    struct SColumnMap
    {
        std::vector<std::pair<size_t, size_t>> vctDataFromA; // (combined, A)
        std::vector<std::pair<size_t, size_t>> vctDataFromB; // (combined, B) where A has no such column
        std::vector<std::pair<size_t, size_t>> vctAFromData; // (A, combined)
        std::vector<std::pair<size_t, size_t>> vctBFromData; // (B, combined)
    };

    // Pairs the columns by name once per work type.
    static const SColumnMap& GetColumnMap();

    // One member from a member of another record: directly when both have the same type, otherwise
    // converted as a column of the target's type reads the value. A double that a long stands for keeps
    // its fraction while it still cuts toward zero to that long: the long was read from it, and writing
    // the whole number back would change a value nobody edited.
    template <class TTarget, class TSource>
    static void CopyColumn(const CDbiColumn<TTarget>& target, TTarget& targetRecord, const CDbiColumn<TSource>& source,
                           const TSource& sourceRecord);

    // Narrows B to the rows of lWorkNumber that its own filter lets through (B's order kept), and moves
    // it to the first of them. An A row with the work number of the one before reuses B's rows.
    bool SeekFromFirst(long lWorkNumber);
    // Moves B from its current row on to the first row of that work number.
    bool SeekFromCurrent(long lWorkNumber);
    // Moves A on until a row has a partner in B; fills m_data at the pair.
    bool MoveToNextAWithPartner();

    std::unique_ptr<TASet> m_pASet; // owned, created first
    std::unique_ptr<TBSet> m_pBSet; // owned
    CString m_strBClause;           // B's part of the caller's filter, to which a narrowing adds the work number
    CDbiParams m_bClauseParams;
};

#endif // TARMEX_WORKTYPES_JOINED_WORK_TYPE_SET_H

// The bodies of the joined recordset's operations, compiled only where JoinedWorkTypeSetBody.h asks for
// them: in the joined record's own source of each split work type, which instantiates its joined
// recordset once for the whole program. Every other unit sees the declarations above and calls them.
// They stand in this header, not in a header of their own, because an error's context names this file
// and the line of the member's handler (GetChainSource), and that line must lead to the code.
#if defined(PBZ_JOINED_WORK_TYPE_SET_BODIES) && !defined(TARMEX_WORKTYPES_JOINED_WORK_TYPE_SET_BODIES)
#define TARMEX_WORKTYPES_JOINED_WORK_TYPE_SET_BODIES

#include "dbi/DbiTransaction.h"
#include "eav/CatchChain.h"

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

#endif // the bodies
