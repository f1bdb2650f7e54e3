/*
 * Keeps the working copy of a facade-file table and answers lookups by type and article from it.
 * SetData swaps the rows of one type, and SortAndIndex then restores the sort order and both maps,
 * which hold positions in the row list and would be stale after any change to it. IsChanged
 * compares the copy with the saved rows.
 */
#include "workings/facade/PbzFacadeFile.h"

#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\PbzFacadeFile.cpp";

void CPbzFacadeFile::SetData(CTVector<CPbzFacadeFileData> vctRows)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Rows of other types stay, so an empty vctRows simply deletes the current type's rows.
        std::erase_if(m_vctData, [&](const CPbzFacadeFileData& row) { return row.GetTVTypeNr() == m_lCurrentTCleatType; });
        for (CPbzFacadeFileData& row : vctRows) {
            row.SetTVTypeNr(m_lCurrentTCleatType);
            m_vctData.Add(row);
        }
        SortAndIndex();
    });
}

bool CPbzFacadeFile::IsChanged() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The current rows are sorted after every change, so they compare as they stand.
        if (m_vctData.size() != m_vctSaved.size())
            return true;
        // Rows are paired by position, which works because the saved list is copied from a sorted
        // one; an edit that is undone again counts as unchanged.
        for (size_t i = 0; i < m_vctData.size(); ++i) {
            if (!m_vctData[i].IsAllEqual(m_vctSaved[i]))
                return true;
        }
        return false;
    });
}

bool CPbzFacadeFile::MembersCorrect(const CString& strArticleNr) const
{
    return FindFirst(m_lCurrentTCleatType, strArticleNr) < 0;
}

CTVector<CPbzFacadeFileData> CPbzFacadeFile::GetData(long lTVTypeNr) const
{
    CTVector<CPbzFacadeFileData> vctRows;
    const auto it = m_mapRowsOfType.find(lTVTypeNr);
    if (it != m_mapRowsOfType.end()) {
        vctRows.reserve(it->second.size());
        for (size_t i : it->second)
            vctRows.Add(m_vctData[i]);
    }
    return vctRows;
}

CPbzFacadeFileData CPbzFacadeFile::GetData(long lTVTypeNr, const CString& strArticleNr) const
{
    const long lIndex = FindFirst(lTVTypeNr, strArticleNr);
    return lIndex < 0 ? CPbzFacadeFileData() : m_vctData[static_cast<size_t>(lIndex)];
}

void CPbzFacadeFile::SortAndIndex()
{
    // The type sorts after several measures, so rows of one type need not be adjacent and are
    // found through position lists. Of two rows with the same article and type and hole measures
    // 80 and 50, the 50 row sorts first and is the one FindFirst returns.
    std::sort(m_vctData.begin(), m_vctData.end());
    m_mapFirstOfKey.clear();
    m_mapRowsOfType.clear();
    for (size_t i = 0; i < m_vctData.size(); ++i) {
        const CPbzFacadeFileData& row = m_vctData[i];
        m_mapFirstOfKey.emplace(std::make_pair(row.GetTVTypeNr(), row.GetArticleNr()), i); // the first stays
        m_mapRowsOfType[row.GetTVTypeNr()].push_back(i);
    }
}

long CPbzFacadeFile::FindFirst(long lTVTypeNr, const CString& strArticleNr) const
{
    const auto it = m_mapFirstOfKey.find(std::make_pair(lTVTypeNr, strArticleNr));
    return it == m_mapFirstOfKey.end() ? -1 : static_cast<long>(it->second);
}
