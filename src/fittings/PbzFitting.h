#pragma once

// CPbzFitting: the fitting-rules service of the door fittings. One object per process: when created it
// loads the small tables that describe the door-fitting work types (which exist and under which caption,
// the criteria and informational entries of each with their priorities, the PBZ use cases) and the
// machining base library's work-from-fitting list, and answers from memory from then on. It also reads
// the rule rows of a work type from the user's ("PBZUser2") or the delivered ("PBZ") rules.
//
// Lifetime: created by the first GetObjectW (the access hub asks on first demand of the door-fitting
// rules; the work-type description service of the backups calls it directly) and released by
// DeleteObject (the hub's clean-up), which also releases the models of fitting types. Changes to the
// loaded tables are seen only after that release. Host thread only; nothing is locked.
//
// Work-type description service: GetWorkTypes() gives every door-fitting work type with its caption
// (the text of its caption's text number), sorted by caption; GetWorkTypeID and GetWorkTypeName look a
// caption or a work type up in that list (building it on first use).

#include "dbi/DbiParams.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "fittings/PbzDoorWorkTypesData.h"
#include "fittings/PbzUseCaseData.h"
#include "fittings/PbzWorkArticleData.h"
#include "fittings/PbzWorkTypeFilterData.h"
#include "fittings/PbzWorkTypeInfoData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorkFromFitting.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <utility>

class CPbzModelOfFittingType;
class CTarmexWorkingHelper;

class CPbzFitting : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFitting)
public:
    // The instance, created and loaded on the first call and on the first call after DeleteObject. When
    // loading fails the exception passes on, nothing is kept and the next call tries again.
    static CPbzFitting* GetObjectW();
    // Releases the instance and the models of fitting types; nothing when there is no instance.
    static void DeleteObject();

    // Memberwise: the lists and the filter are copied. The tables are read into the lists and their
    // recordsets closed at once, so nothing is shared.
    CPbzFitting(const CPbzFitting& other) = default;
    CPbzFitting& operator=(const CPbzFitting& other) = default;
    ~CPbzFitting() override;

    // Work types and criteria (memory only) ------------------------------------------------------------

    // The work types of the work-from-fitting elements with that fitting type and second key, in list
    // order, duplicates kept.
    CTVector<long> GetWorkFromFitting(long lFittingType, long lSecondKey) const;
    // The work types of the elements with that fitting type, each once, in order of first appearance.
    CTVector<long> GetAllWorkTypesFromFittingType(long lFittingType) const;
    // Exactly one key must be greater than 0 (else CEavException with text 30334). By fitting type:
    // (second key, work type); by second key: (fitting type, work type); by work type: (fitting type,
    // second key); each in list order.
    CTVector<std::pair<long, long>> GetWorkFromFitting(long lFittingType, long lSecondKey, long lWorkType) const;
    // (ID, caption) of every PBZ use case, in row order; the captions are fetched on every call.
    CTVector<std::pair<long, CString>> GetPbzUseCases() const;
    // (work type, caption) of every door-fitting work type, ascending by caption (exact comparison,
    // equal captions in row order). Built on the first call with the captions of that moment, then kept.
    CTVector<std::pair<long, CString>> GetWorkTypes();
    // The work type of the first caption that equals strCaption exactly; 0 when none.
    long GetWorkTypeID(const CString& strCaption);
    // The caption of the work type; empty when none.
    CString GetWorkTypeName(long lWorkType);
    // (criterion text number, priority) of all criteria, each pair once, ascending by priority (equal
    // priorities ascending by text number).
    CTVector<std::pair<long, long>> GetAllWorkTypeFilter() const;
    // The same for the criteria of one work type, ascending by priority (equal priorities in row order).
    CTVector<std::pair<long, long>> GetWorkTypeFilter(long lWorkType) const;
    // The same two over the informational entries.
    CTVector<std::pair<long, long>> GetAllWorkTypeInfo() const;
    CTVector<std::pair<long, long>> GetWorkTypeInfo(long lWorkType) const;
    // The model text numbers of the models of fitting types, each once, in order of first appearance.
    CTVector<long> GetAllFittingTypeModelTextNo() const;

    // Reading rule rows ----------------------------------------------------------------------------

    // The rows of a work type that pass the filter expression, sorted by article (equal articles in
    // table order), each numbered by its 1-based position in this read (CurrentNumber). A system other
    // than 0 replaces the filter by "System = ?" with it; 0 keeps the caller's filter. A number without
    // a rule table reads nothing. The filter is empty afterwards, on every path.
    CTVector<CPbzWorkArticleData> GetWorkArticleDataFromWorkType(long lWorkType, long lSystem);
    // The rows of the article (exact, case-sensitive) in the work type from the user's rules; the
    // selector is restored afterwards. A filter set by the caller narrows the read instead of the article.
    CTVector<CPbzWorkArticleData> GetWorkArticleDataFromUserArticle(const CString& strArticle, long lWorkType);
    // The same from the delivered rules.
    CTVector<CPbzWorkArticleData> GetWorkArticleDataFromVelmoraArticle(const CString& strArticle, long lWorkType);
    // The user's rows of the article, or the delivered ones when the user has none; never merged.
    CTVector<CPbzWorkArticleData> GetWorkArticleDataFromArticle(const CString& strArticle, long lWorkType);

    // Rule-row search ----------------------------------------------------------------------------

    // One hit of a search: its macro (number, table number, reference point; no measure values) and its
    // measure formulas keyed 1 to n, n the macro's number of measures (none when n is not 1 to 12).
    using TMacroFormulas = std::pair<CTarmexMacro, std::map<long, CString>>;

    // The rule rows of the key's work type and article that pass every criterion of the work type, as
    // macros with their formulas, in the order found: first among the rows cached during the job, then
    // in the user's rules, then in the delivered ones (each read only while nothing passed). The user's
    // rows read are cached; the delivered ones only when the cache has none of the key. A read that found
    // nothing is not run again while the cache lives (the hub's clean-up releases it) or until a save of
    // the work type's rules, which drops what the cache holds of it. The helper, when
    // given, sees each hit once (SetExInfo) and then the list (CheckUp), which it may shorten. A work
    // type without criteria accepts no row.
    CTVector<TMacroFormulas> GetWorking(CPbzWorkArticleData& key, CTarmexWorkingHelper* pHelper);

    // The criteria that narrow the database read itself (and the cache): the system, 30384.
    static const CTVector<long>& GetSqlFilterCriteria();

    // Why a search selected none of the rows of the key's article: the first criterion of the key's work
    // type, in priority order, that none of the cached rows still passing the criteria before it passes,
    // with the first of those rows copied into row. 0 when the work type has no criteria; -1 when the
    // work-article cache holds no row of the key's work type and article, or a row passes every criterion
    // (the helper's CheckUp took the hits away). Reads no table: the search cached what it read.
    long FindRefusingCriterion(const CPbzWorkArticleData& key, CPbzWorkArticleData& row) const;
    // Whether the work type has any criteria rows in the table WorkTypeFilter.
    bool HasCriteriaRows(long lWorkType) const { return !WorkTypeFilter(lWorkType).empty(); }
    // The member of data that the criterion compares, as text ("30404", "ED-2000", "12.5"); empty for a
    // criterion the search does not know.
    static CString GetCriterionValue(long lCriterion, const CPbzWorkArticleData& data);
    // The same as a whole number, without making a text; false for a text or double member or an unknown
    // criterion (lValue then unchanged).
    static bool GetCriterionLong(long lCriterion, const CPbzWorkArticleData& data, long& lValue);

    // Saving edited rule rows -----------------------------------------------------------------------

    // Writes back the records a rules editor marked (State 3 modified, 2 deleted, 1 new) into the work
    // type's table(s) in the rule database the switch names, then fills the vector afresh from the table
    // (rows numbered 1 to n, State 0). The vector is what GetWorkArticleDataFromWorkType(lWorkType, 0)
    // read: modified and deleted records name their row by CurrentNumber, in any vector order; new
    // records are appended, each with a fresh WorkNumber and LfdNr. All or nothing: when a write fails,
    // or the table no longer holds what the vector says (a position missing or twice, an unchanged or
    // deleted record unlike the row at its position), CEavException, nothing is written and the vector
    // stays as passed. A number without a rule table writes nothing and leaves the vector empty. The
    // cached rows and misses of the work type are dropped, so the next search reads the saved rules.
    void SaveAll(CTVector<CPbzWorkArticleData>& vct, long lWorkType);
    // Writes the records of one state only, with the same checks, in one transaction; the vector keeps
    // what was done (written records State 0, deleted ones removed and the positions behind them moved
    // up, new ones numbered) and is not read again. After modified or new rows were written the read
    // order may have changed: read the table again before the next save.
    void SaveArticle(CTVector<CPbzWorkArticleData>& vct, long lWorkType, CPbzWorkArticleData::EEntryState eState);
    // The free number of a save among the numbers taken (numbers of 0 or less are none): 1 when none is
    // taken, else the first number above the smallest taken that is not taken (1, 2, 4 give 3; 3, 7 give 4).
    static long GetFreeNumber(const std::set<long>& setNumbers);

    // Article queries (rule rows read afresh on every call) -------------------------------------------

    // The FittingTypeTextNo of the article's rows, work type after work type in caption order: the
    // first positive one; else that of the last work type that had a row (0 or less); -1 when no
    // door-fitting work type has a row of the article.
    long GetFittingTypeTextNo(CString strArticle);
    // The same over the door-handle work types 10 and then 11.
    long GetDoorHandleTextNo(CString strArticle);
    // The installation types the rules give the article, each (text number, text) once, in order of
    // first appearance: over the work types of the article's fitting type (the host's fittings data),
    // each row's InstallationType, or its Position where that is 0; rows with both 0 give none. Empty
    // for an article the window-fittings catalogue knows.
    CTVector<std::pair<long, CString>> GetInstallTypesForArticle(CString strArticle);
    // The fitting type of the model with that text number; 0 when no model has it.
    long GetFittingTypeIDFromModelTypeTextNo(long lTextNumber);

    // The filter expression of the next read: an SQL condition over unbracketed column names with '?'
    // placeholders, and their values. Emptied by every read.
    void SetFilterExpr(const CString& strFilter, const CDbiParams& params);
    const CString& GetFilterExpr() const { return m_strFilter; }
    const CDbiParams& GetFilterParams() const { return m_filterParams; }

    // The clock of the progress dialog of a long read (shown once a read has run for more than a
    // second). Tests replace it; an empty function restores the steady clock.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static void SetClock(TClock clock);
    static std::chrono::steady_clock::time_point Now();

    static CPbzFitting* s_pObject;

protected:
    // Loads everything; only GetObjectW creates the service.
    CPbzFitting();

private:
    // Sets the filter of the key's read: its article, and its system when above 0 and the work type
    // selects by system.
    void CreateFilterExpr(const CPbzWorkArticleData& key);
    // Whether the row passes every criterion for the key; false for an empty list.
    bool IsValid(const CPbzWorkArticleData& key, const CPbzWorkArticleData& row,
                 const CTVector<std::pair<long, long>>& vctCriteria) const;
    // The rows that pass, in order, after the helper has seen them.
    CTVector<CPbzWorkArticleData> FindWorking(CPbzWorkArticleData& key,
                                              const CTVector<CPbzWorkArticleData>& vctRows,
                                              const CTVector<std::pair<long, long>>& vctCriteria,
                                              CTarmexWorkingHelper* pHelper);
    // The criteria of the work type (empty for none), without a copy.
    const CTVector<std::pair<long, long>>& WorkTypeFilter(long lWorkType) const;

    // Gives every new record a free WorkNumber and LfdNr, not taken in the vector nor in the table.
    void ArticleReorganize(CTVector<CPbzWorkArticleData>& vct, long lWorkType);
    // One open of the work type's table: the modify and delete walk by position, then the new rows.
    void WriteArticles(CTVector<CPbzWorkArticleData>& vct, long lWorkType, bool bModify, bool bDelete, bool bAdd);
    template <class TSet>
    void WriteWorkTypeArticles(TSet& set, CTVector<CPbzWorkArticleData>& vct, long lWorkType, bool bModify,
                               bool bDelete, bool bAdd);

    void ReadWorkTypes();
    void ReadWorkTypeFilter();
    void ReadWorkTypeInfo();
    void ReadPbzUseCase();

    template <class TSet>
    CTVector<CPbzWorkArticleData> ReadWorkTypeArticles(TSet& set, long lWorkType);
    // The rows of one article in the work type from the user's rules (bUser) or the delivered ones.
    CTVector<CPbzWorkArticleData> ReadArticle(const CString& strArticle, long lWorkType, bool bUser);

    CTVector<CPbzDoorWorkTypesData> m_vctDoorWorkTypes;
    CTVector<std::pair<long, CString>> m_vctWorkTypes;
    CTVector<CPbzWorkFromFittingData> m_vctWorkFromFitting;
    CTVector<CPbzUseCaseData> m_vctUseCases;
    CTVector<CPbzWorkTypeFilterData> m_vctWorkTypeFilter;
    // The criteria of each work type as GetWorkTypeFilter answers them, made once at load: a rule-row
    // search asks for them every time.
    std::map<long, CTVector<std::pair<long, long>>> m_mapWorkTypeFilter;
    CTVector<CPbzWorkTypeInfoData> m_vctWorkTypeInfo;
    CString m_strFilter;
    CDbiParams m_filterParams;
};
