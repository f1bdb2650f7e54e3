/*
 * Keeps rule rows split into key and info in m_mapData, which alone owns them; the order list and
 * the two indexes refer to a row by map iterator and list position. AddData stores a row, then
 * appends it to the order list and both indexes. GetData and GetArticleData look up one index, and
 * MakeRecords joins the halves into records again. Copying and ForgetWorkType first put the map
 * and order list right, then rebuild the indexes from them. Empty reads and article answers are
 * stored apart from the rows.
 */
#include "fittings/PbzWorkArticleDataCache.h"

#include "eav/CatchChain.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\PbzWorkArticleDataCache.cpp";

CPbzWorkArticleDataCache* CPbzWorkArticleDataCache::s_pObject = nullptr;

CPbzWorkArticleDataCache* CPbzWorkArticleDataCache::GetObjectW()
{
    if (!s_pObject)
        s_pObject = new CPbzWorkArticleDataCache();
    return s_pObject;
}

void CPbzWorkArticleDataCache::DeleteObject()
{
    // The pointer is cleared before the delete, so the destructor finds it already changed and
    // GetObjectW can't hand out an object being destroyed.
    CPbzWorkArticleDataCache* pObject = s_pObject;
    s_pObject = nullptr;
    delete pObject;
}

CPbzWorkArticleDataCache::CPbzWorkArticleDataCache(const CPbzWorkArticleDataCache& other)
    : CEavObject(other), m_mapData(other.m_mapData), m_setEmptyReads(other.m_setEmptyReads),
      m_mapArticleAnswers(other.m_mapArticleAnswers)
{
    // The copy's rows point into its own map: the order is carried over by key and position.
    for (const TRow& row : other.m_vctOrder)
        m_vctOrder.emplace_back(m_mapData.find(row.first->first), row.second);
    // The indexes hold map iterators as well, so they are built anew; copied ones would point into
    // the other object's map.
    RebuildIndex();
}

CPbzWorkArticleDataCache& CPbzWorkArticleDataCache::operator=(const CPbzWorkArticleDataCache& other)
{
    if (this != &other) {
        // The copying is done before the first swap, so an exception there leaves this object as
        // it was. Swapping std::map keeps its iterators valid, so the rows still point to the
        // right entries afterwards.
        CPbzWorkArticleDataCache copy(other);
        m_mapData.swap(copy.m_mapData);
        m_vctOrder.swap(copy.m_vctOrder);
        m_mapRows.swap(copy.m_mapRows);
        m_mapArticleRows.swap(copy.m_mapArticleRows);
        m_setEmptyReads.swap(copy.m_setEmptyReads);
        m_mapArticleAnswers.swap(copy.m_mapArticleAnswers);
    }
    return *this;
}

CPbzWorkArticleDataCache::~CPbzWorkArticleDataCache()
{
    // Copies are destroyed too, such as the temporary in operator=, and must not clear the pointer
    // to the instance.
    if (s_pObject == this)
        s_pObject = nullptr;
}

void CPbzWorkArticleDataCache::RebuildIndex()
{
    m_mapRows.clear();
    m_mapArticleRows.clear();
    // Walking the order list gives each index list the order in which its rows were added.
    for (const TRow& row : m_vctOrder)
        IndexRow(row);
}

void CPbzWorkArticleDataCache::IndexRow(const TRow& row)
{
    const CPbzWorkArticleDataKey& key = row.first->first;
    // Rows whose keys differ only in other selectors share a list. With work type 5 and article
    // "A", systems 1 and 2 fill two lists here but a single one in m_mapArticleRows.
    m_mapRows[TSearch(key.GetWorkTypeID(), key.GetArticle(), key.GetSystem())].push_back(row);
    m_mapArticleRows[{key.GetWorkTypeID(), key.GetArticle()}].push_back(row);
}

CTVector<CPbzWorkArticleData> CPbzWorkArticleDataCache::MakeRecords(const std::vector<TRow>& vctRows)
{
    CTVector<CPbzWorkArticleData> vctResult;
    vctResult.reserve(vctRows.size());
    for (const TRow& row : vctRows) {
        CPbzWorkArticleData record;
        row.first->first.GetData(record);
        row.first->second[row.second].GetData(record);
        vctResult.push_back(std::move(record));
    }
    return vctResult;
}

void CPbzWorkArticleDataCache::AddData(const CPbzWorkArticleData* pRow)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzWorkArticleDataKey key;
        CPbzWorkArticleDataInfo info;
        key.SetData(*pRow);
        info.SetData(*pRow);
        // try_emplace returns the existing entry when the key is known, so its infos stay and the
        // new one joins them.
        auto it = m_mapData.try_emplace(key).first;
        CTVector<CPbzWorkArticleDataInfo>& vctInfos = it->second;
        // Adding infos X, Y, X under one key stores X at 0 and Y at 1; the third call returns
        // here, before the order list or an index is touched.
        if (std::find(vctInfos.begin(), vctInfos.end(), info) != vctInfos.end())
            return;
        vctInfos.push_back(info);
        // A position is kept instead of a pointer because the info list may move its elements as
        // it grows; the map iterator survives later insertions.
        const TRow row(it, vctInfos.size() - 1);
        m_vctOrder.push_back(row);
        IndexRow(row);
    });
}

void CPbzWorkArticleDataCache::AddData(const CTVector<CPbzWorkArticleData>& vctRows)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (const CPbzWorkArticleData& row : vctRows)
            AddData(&row);
    });
}

CTVector<CPbzWorkArticleData> CPbzWorkArticleDataCache::GetData(const CPbzWorkArticleData* pKey) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Just these three selectors of pKey are read; its other members do not narrow the result.
        const auto it = m_mapRows.find(TSearch(pKey->GetWorkTypeID(), pKey->GetArticle(), pKey->GetSystem()));
        return it == m_mapRows.end() ? CTVector<CPbzWorkArticleData>() : MakeRecords(it->second);
    });
}

CTVector<CPbzWorkArticleData> CPbzWorkArticleDataCache::GetArticleData(long lWorkType, const CString& strArticle) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const auto it = m_mapArticleRows.find({lWorkType, strArticle});
        return it == m_mapArticleRows.end() ? CTVector<CPbzWorkArticleData>() : MakeRecords(it->second);
    });
}

bool CPbzWorkArticleDataCache::HasData(const CPbzWorkArticleData* pKey) const
{
    return m_mapRows.count(TSearch(pKey->GetWorkTypeID(), pKey->GetArticle(), pKey->GetSystem())) > 0;
}

bool CPbzWorkArticleDataCache::HasArticleData(long lWorkType, const CString& strArticle) const
{
    return m_mapArticleRows.count({lWorkType, strArticle}) > 0;
}

void CPbzWorkArticleDataCache::AddEmptyRead(bool bUser, long lWorkType, const CString& strArticle, long lSystem)
{
    // Repeating a read changes nothing. Rows added later do not remove the entry; ForgetWorkType
    // does.
    m_setEmptyReads.emplace(bUser, lWorkType, strArticle, lSystem);
}

bool CPbzWorkArticleDataCache::IsEmptyRead(bool bUser, long lWorkType, const CString& strArticle, long lSystem) const
{
    return m_setEmptyReads.count({bUser, lWorkType, strArticle, lSystem}) > 0;
}

bool CPbzWorkArticleDataCache::FindArticleAnswer(EArticleQuery eQuery, const CString& strArticle, long& lAnswer) const
{
    const auto it = m_mapArticleAnswers.find({eQuery, strArticle});
    if (it == m_mapArticleAnswers.end())
        return false;
    // On a miss lAnswer keeps the caller's value, so the return value must be checked first.
    lAnswer = it->second;
    return true;
}

void CPbzWorkArticleDataCache::AddArticleAnswer(EArticleQuery eQuery, const CString& strArticle, long lAnswer)
{
    m_mapArticleAnswers[{eQuery, strArticle}] = lAnswer;
}

void CPbzWorkArticleDataCache::ForgetWorkType(long lWorkType)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The order list points into the map: take the rows out of it before their entries go.
        std::erase_if(m_vctOrder, [&](const TRow& row) { return row.first->first.GetWorkTypeID() == lWorkType; });
        // Whole entries go, so the iterators and positions of the remaining rows stay valid. The
        // indexes still refer to erased entries until RebuildIndex has run.
        std::erase_if(m_mapData, [&](const auto& entry) { return entry.first.GetWorkTypeID() == lWorkType; });
        RebuildIndex();
        std::erase_if(m_setEmptyReads, [&](const auto& read) { return std::get<1>(read) == lWorkType; });
        // The answers are keyed by query and article without a work type, so the affected ones
        // can't be picked out.
        m_mapArticleAnswers.clear();
    });
}
