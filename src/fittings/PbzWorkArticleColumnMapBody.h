/*
 * Matches the declared columns of a row record to work-article members once, then runs every
 * conversion over the resulting ordered list. The constructor throws on a declaration that
 * contradicts the particulars, so SetData can rely on Article being the first entry. The flags of
 * an entry decide whether it copies in, out or both ways.
 */
#pragma once

// The bodies of CPbzWorkArticleColumnMap's operations (PbzWorkArticleColumnMap.h). Only the unit of a
// work type's conversions includes this header (PbzWorkArticleConversions.h), where the work type's map
// is compiled once for the whole program; every other unit sees the declarations alone and calls them.

#include "fittings/PbzWorkArticleColumnMap.h"

// The particulars are bound before the body runs because Add reads them for the zero values. The
// map keeps only a reference, so they must outlive it.
template <class TRecord>
CPbzWorkArticleColumnMap<TRecord>::CPbzWorkArticleColumnMap(long lWorkType)
    : m_particulars(PbzWorkArticleColumns::GetParticulars(lWorkType))
{
    using namespace PbzWorkArticleColumns;
    const CDbiRecordColumns<TRecord>& columns = TRecord::GetColumns();
    bool bHasType = false;
    // Held back so that these columns follow Type even when declared before it: under eFromType,
    // Mass1, Type, Article becomes Article, Type, Type, Mass1.
    std::vector<SEntry> vctOthers;
    for (const CDbiColumn<TRecord>& column : columns.GetColumns()) {
        const CString strStem = StemOf(column);
        if (strStem == L"Type") {
            bHasType = true;
            if (m_particulars.eFittingType == EPbzFittingTypeSource::eFromType)
                Add(m_vctEntries, column, GetMember(L"FittingTypeTextNo"), true, false);
            if (m_particulars.eFittingType == EPbzFittingTypeSource::eFromType ||
                m_particulars.eFittingType == EPbzFittingTypeSource::eFixedFittingType) {
                // Under eFromType this is the second entry for the same column and the only one
                // that may write, so FittingTypeTextNo never reaches the row.
                Add(m_vctEntries, column, GetMember(L"FittingSubTypeTextNo"), true, m_particulars.bWritesType);
                continue;
            }
            ThrowMismatch(lWorkType, column.GetName(), L"a Type column where the text numbers are fixed");
        }
        const CPbzWorkArticleData::SMember* pMember = FindMember(m_particulars, column.GetName(), strStem);
        if (!pMember)
            continue;
        // Article leads, as the readers and the writer expect it first.
        if (strStem == L"Article")
            Add(m_vctEntries, column, *pMember, true, true, m_vctEntries.begin());
        else
            Add(vctOthers, column, *pMember, true, true);
    }
    // Without Article the front would be a Type entry or nothing, yet SetData reads the front
    // unchecked.
    if (m_vctEntries.empty() || m_vctEntries.front().strColumn != L"Article")
        ThrowMismatch(lWorkType, L"Article", L"no Article column");
    const bool bTypeExpected = m_particulars.eFittingType == EPbzFittingTypeSource::eFromType ||
                               m_particulars.eFittingType == EPbzFittingTypeSource::eFixedFittingType;
    if (bTypeExpected != bHasType)
        ThrowMismatch(lWorkType, L"Type", bHasType ? L"an unexpected column" : L"a missing column");
    m_vctEntries.insert(m_vctEntries.end(), vctOthers.begin(), vctOthers.end());
}

template <class TRecord>
void CPbzWorkArticleColumnMap<TRecord>::SetData(CPbzWorkArticleData& article, const TRecord& row) const
{
    In(m_vctEntries.front(), article, row);
    article.SetWorkTypeID(m_particulars.lWorkType);
    // With a fixed number of 500, eFixedBoth sets both text numbers to 500, while
    // eFixedFittingType sets only the first and leaves the second to the Type entry in the loop
    // below.
    if (m_particulars.eFittingType == EPbzFittingTypeSource::eFixedFittingType ||
        m_particulars.eFittingType == EPbzFittingTypeSource::eFixedBoth)
        article.SetFittingTypeTextNo(m_particulars.lFixedTextNo);
    if (m_particulars.eFittingType == EPbzFittingTypeSource::eFixedBoth)
        article.SetFittingSubTypeTextNo(m_particulars.lFixedTextNo);
    for (size_t i = 1; i < m_vctEntries.size(); ++i)
        In(m_vctEntries[i], article, row);
}

template <class TRecord>
void CPbzWorkArticleColumnMap<TRecord>::GetData(const CPbzWorkArticleData& article, TRecord& row) const
{
    for (const SEntry& entry : m_vctEntries)
        Out(entry, article, row);
}

template <class TRecord>
std::vector<CString> CPbzWorkArticleColumnMap<TRecord>::GetCarriedColumns() const
{
    std::vector<CString> vct;
    for (const SEntry& entry : m_vctEntries) {
        // The two Type entries of eFromType are neighbours, so comparing with the last name is
        // enough.
        if (vct.empty() || vct.back() != entry.strColumn)
            vct.push_back(entry.strColumn);
    }
    return vct;
}
