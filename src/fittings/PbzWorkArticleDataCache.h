#pragma once

// CPbzWorkArticleDataCache: the rule rows the rule-row search read during a job, so that a later search
// for the same work type, article and system is answered without reading the tables again. One object
// per process, created through the access hub (CTarmexDBHandling::GetPbzWorkArticleDataCache) and
// released by the hub's clean-up; during a job it only grows. It also remembers which reads of the rules
// found nothing, so that a search that keeps missing does not read the tables at every working. A save
// of a work type's rules drops what the cache holds of that work type (ForgetWorkType).
//
// A row is kept as a key (the selectors) and an info (what a hit delivers); rows with equal keys share
// one list of infos, and a row whose key and info are both cached already is not added again. A row
// that comes back has the LfdNr, CurrentNumber, State, Visible, FittingSubTypeTextNo, WorkNumber and
// TextNumber of a new work-article record. Host thread only; nothing is locked.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "fittings/PbzWorkArticleData.h"
#include "fittings/PbzWorkArticleDataInfo.h"
#include "fittings/PbzWorkArticleDataKey.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class CPbzWorkArticleDataCache : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorkArticleDataCache)
public:
    // The instance; a new, empty one on the first call and on the first call after DeleteObject.
    static CPbzWorkArticleDataCache* GetObjectW();
    // Deletes the instance; nothing when there is none.
    static void DeleteObject();

    CPbzWorkArticleDataCache(const CPbzWorkArticleDataCache& other);
    CPbzWorkArticleDataCache& operator=(const CPbzWorkArticleDataCache& other);
    ~CPbzWorkArticleDataCache() override;

    // Adds one row (unless the same key already holds an equal info).
    void AddData(const CPbzWorkArticleData* pRow);
    // Adds the rows one by one, in order.
    void AddData(const CTVector<CPbzWorkArticleData>& vctRows);
    // The cached rows of the key's work type, article (exact) and system, as new work-article records,
    // in the order they were first added; empty when none.
    CTVector<CPbzWorkArticleData> GetData(const CPbzWorkArticleData* pKey) const;
    // The cached rows of the work type and article (exact) whatever their system, in the order they were
    // first added: the rows a search finds when its work type does not select by system.
    CTVector<CPbzWorkArticleData> GetArticleData(long lWorkType, const CString& strArticle) const;
    // Whether GetData and GetArticleData would give any row, without making the records.
    bool HasData(const CPbzWorkArticleData* pKey) const;
    bool HasArticleData(long lWorkType, const CString& strArticle) const;

    // Reads that found nothing: a read of the user's (bUser) or the delivered rules for the work type and
    // article (exact), with lSystem the system the read's filter bound (0: none bound).
    void AddEmptyRead(bool bUser, long lWorkType, const CString& strArticle, long lSystem);
    // Whether that read already found nothing since the cache was made.
    bool IsEmptyRead(bool bUser, long lWorkType, const CString& strArticle, long lSystem) const;

    // The answers of the article queries the job creator asks for every fitting part (the fitting type
    // and the door-handle text number of an article), each of which reads the rules of many work types.
    enum EArticleQuery { eFittingTypeTextNo, eDoorHandleTextNo };
    // Whether the answer of the query for the article (exact) is known; lAnswer receives it when it is.
    bool FindArticleAnswer(EArticleQuery eQuery, const CString& strArticle, long& lAnswer) const;
    // Keeps the answer (a second answer of the same query and article replaces the first).
    void AddArticleAnswer(EArticleQuery eQuery, const CString& strArticle, long lAnswer);

    // Forgets everything read from the rules of the work type: its rows and its reads that found
    // nothing, in the user's and the delivered rules alike, and every article answer (each is drawn from
    // the rows of many work types). The next search of the work type reads the tables again.
    void ForgetWorkType(long lWorkType);

    static CPbzWorkArticleDataCache* s_pObject;

protected:
    CPbzWorkArticleDataCache() = default;

private:
    using TMap = std::map<CPbzWorkArticleDataKey, CTVector<CPbzWorkArticleDataInfo>>;
    // What a search selects by: work type, article, system.
    using TSearch = std::tuple<long, CString, long>;
    // A cached row: its key's entry and the position of its info in the entry's list.
    using TRow = std::pair<TMap::const_iterator, size_t>;

    void RebuildIndex();
    void IndexRow(const TRow& row);
    static CTVector<CPbzWorkArticleData> MakeRecords(const std::vector<TRow>& vctRows);

    TMap m_mapData;
    // The rows of each (work type, article, system) in the order they were added, so that a search
    // finds them without walking the map and identical workings always get identical macros.
    std::map<TSearch, std::vector<TRow>> m_mapRows;
    // The same by work type and article alone.
    std::map<std::pair<long, CString>, std::vector<TRow>> m_mapArticleRows;
    std::vector<TRow> m_vctOrder; // every row in the order added (rebuilds the index of a copy)
    // The reads that found nothing: user's rules or not, work type, article, bound system.
    std::set<std::tuple<bool, long, CString, long>> m_setEmptyReads;
    std::map<std::pair<EArticleQuery, CString>, long> m_mapArticleAnswers;
};
