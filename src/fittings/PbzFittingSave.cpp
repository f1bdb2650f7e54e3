// CPbzFitting: writing the rows a rules editor changed back into a work type's rule table.
//
// The editor holds the rows as one read numbered them (CurrentNumber, 1-based, in the read's order). The
// save opens the table once and walks its rows in that same order, so every position names the row
// the editor was shown, whatever the save changes on the way: an article changed, a pair deleted whose
// A row other pairs share. A record said to be unchanged or deleted must still equal the row at its
// position, and every position must still exist; otherwise the table changed since the read (or the
// read was narrowed) and nothing is saved.

#include "fittings/PbzFitting.h"

#include "dbi/DbiRecordset.h"
#include "dbi/DbiTransaction.h"
#include "dbi/DirectSQL.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "rulesdb/PbzDataBase.h"

#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType3Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType7Set.h"
#include "worktypes/WorkType8Set.h"
#include "worktypes/WorkType9Set.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType11Set.h"
#include "worktypes/WorkType12Set.h"
#include "worktypes/WorkType13Set.h"
#include "worktypes/WorkType14Set.h"
#include "worktypes/WorkType15Set.h"
#include "worktypes/WorkType16Set.h"
#include "worktypes/WorkType17Set.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType19Set.h"
#include "worktypes/WorkType20Set.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType22Set.h"
#include "worktypes/WorkType23Set.h"
#include "worktypes/WorkType24Set.h"
#include "worktypes/WorkType25Set.h"
#include "worktypes/WorkType26Set.h"
#include "worktypes/WorkType49Set.h"
#include "worktypes/WorkType50Set.h"
#include "worktypes/WorkType51Set.h"
#include "worktypes/WorkType52Set.h"
#include "worktypes/WorkType53Set.h"
#include "worktypes/WorkType56Set.h"
#include "worktypes/WorkType75Set.h"
#include "worktypes/WorkType84Set.h"
#include "worktypes/WorkType100Set.h"
#include "worktypes/WorkType306Set.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <vector>

static const wchar_t* const s_pszSource = L".\\PbzFitting.cpp";

namespace {

using EState = CPbzWorkArticleData::EEntryState;

// Free numbers after the rule of the save, handed out one after the other: 1 when none is taken; else
// the first number above the smallest taken one that is not taken (so 1, 2, 3 give 4; 1, 2, 4 give 3,
// then 5). The numbers below the smallest are never given. Each number given counts as taken.
class CFreeNumbers
{
public:
    void Take(long lNumber)
    {
        if (lNumber > 0)
            m_setTaken.insert(lNumber);
    }
    long Next()
    {
        long lCandidate = 1;
        if (!m_setTaken.empty()) {
            // A gap once filled stays filled: the search goes on from the last number given.
            lCandidate = std::max(m_lCursor, *m_setTaken.begin() + 1);
            for (auto it = m_setTaken.lower_bound(lCandidate); it != m_setTaken.end() && *it == lCandidate; ++it)
                ++lCandidate;
        }
        m_setTaken.insert(lCandidate);
        m_lCursor = lCandidate + 1;
        return lCandidate;
    }

private:
    std::set<long> m_setTaken;
    long m_lCursor = 0;
};

constexpr bool IsSplitWorkType(long lWorkType)
{
    switch (lWorkType) {
#define PBZ_FITTING_SPLIT_CASE_(N) case N:
        PBZ_SPLIT_WORK_TYPES(PBZ_FITTING_SPLIT_CASE_)
#undef PBZ_FITTING_SPLIT_CASE_
        return true;
    default:
        return false;
    }
}

// The tables whose running number LfdNr the record carries (work type 18's B table numbers its rows
// itself).
constexpr bool HasLfdNr(long lWorkType)
{
    return lWorkType == 7 || lWorkType == 24 || lWorkType == 51 || lWorkType == 56 || lWorkType == 100;
}

// The distinct values of one number column in the work type's table(s), in the database the selector
// names. The table names come from the fixed work-type numbers, never from outside text.
std::set<long> TableNumbers(const CString& strStatement)
{
    std::set<long> setNumbers;
    CDirectSQL sql;
    sql.Connect(CPbzDataBase::GetObjectW()->GetPbzDataBase());
    sql.Execute(strStatement);
    while (sql.Fetch())
        setNumbers.insert(sql.GetLong(0));
    return setNumbers;
}

[[noreturn]] void ThrowStale(long lText, long lWorkType, long lPosition)
{
    throw CEavException(CEavException::FormatText(DbiGetText(lText), lWorkType, lPosition));
}

} // namespace

long CPbzFitting::GetFreeNumber(const std::set<long>& setNumbers)
{
    CFreeNumbers numbers;
    for (const long lNumber : setNumbers)
        numbers.Take(lNumber);
    return numbers.Next();
}

void CPbzFitting::ArticleReorganize(CTVector<CPbzWorkArticleData>& vct, long lWorkType)
{
    if (std::none_of(vct.begin(), vct.end(), [](const CPbzWorkArticleData& r) { return r.GetState() == EState::eNew; }))
        return;
    // The numbers the table holds count as taken too: a new row must not join foreign or orphaned
    // rows of the other table, nor repeat a running number of a row the vector does not hold.
    CFreeNumbers workNumbers;
    CFreeNumbers lfdNrs;
    if (IsSplitWorkType(lWorkType)) {
        for (const long lNumber : TableNumbers(CEavException::FormatText(
                 L"SELECT WorkNumber FROM WorkType%ldA UNION SELECT WorkNumber FROM WorkType%ldB", lWorkType, lWorkType)))
            workNumbers.Take(lNumber);
    }
    if (HasLfdNr(lWorkType)) {
        for (const long lNumber : TableNumbers(CEavException::FormatText(L"SELECT LfdNr FROM WorkType%ld", lWorkType)))
            lfdNrs.Take(lNumber);
    }
    for (const CPbzWorkArticleData& record : vct) {
        workNumbers.Take(record.GetWorkNumber());
        lfdNrs.Take(record.GetLfdNr());
    }
    // Every new record gets numbers of its own, also one copied from another row with its numbers.
    for (CPbzWorkArticleData& record : vct) {
        if (record.GetState() != EState::eNew)
            continue;
        record.SetWorkNumber(workNumbers.Next());
        record.SetLfdNr(lfdNrs.Next());
    }
}

template <class TSet>
void CPbzFitting::WriteWorkTypeArticles(TSet& set, CTVector<CPbzWorkArticleData>& vct, long lWorkType,
                                        bool bModify, bool bDelete, bool bAdd)
{
    constexpr bool bSingle = std::is_base_of_v<CDbiRecordset, TSet>;
    const CString strSort = CEavException::FormatText(L"WorkType%ld.Article", lWorkType);
    if constexpr (bSingle) {
        set.SetSortExpr(strSort, false);
        set.Open(CString(), false);
    } else {
        set.SetSortExpr(strSort);
        set.Open();
    }

    // The records that name a row of the read, by position.
    std::map<long, size_t> mapPositions;
    for (size_t i = 0; i < vct.size(); ++i) {
        if (vct[i].GetState() == EState::eNew)
            continue;
        if (!mapPositions.emplace(vct[i].GetCurrentNumber(), i).second || vct[i].GetCurrentNumber() < 1)
            ThrowStale(91002, lWorkType, vct[i].GetCurrentNumber());
    }

    // One walk in the read's order: the positions stay those of the read.
    std::vector<bool> vctDeleted(vct.size(), false);
    CPbzWorkArticleData row;
    long lPosition = 0;
    auto itNext = mapPositions.begin();
    for (bool bRow = set.MoveFirst(); bRow && itNext != mapPositions.end(); bRow = set.MoveNext()) {
        ++lPosition;
        if (itNext->first != lPosition)
            continue;
        CPbzWorkArticleData& record = vct[itNext->second];
        const EState eState = record.GetState();
        if (eState == EState::eModified) {
            if (bModify) {
                set.Edit();
                record.GetData(set);
                set.Update();
                record.SetState(EState::eUnchanged);
            }
        } else {
            row.Clear();
            row.SetData(set.m_data);
            if (!(row == record))
                ThrowStale(91001, lWorkType, lPosition);
            if (eState == EState::eDeleted && bDelete) {
                set.Delete(dbiAffectCurrent);
                vctDeleted[itNext->second] = true;
            }
        }
        ++itNext;
    }
    if (itNext != mapPositions.end())
        ThrowStale(91000, lWorkType, itNext->first);

    if (bDelete) {
        // The rows behind a deleted one move up: the records keep naming their rows for a later pass.
        std::vector<long> vctGone;
        for (size_t i = 0; i < vct.size(); ++i) {
            if (vctDeleted[i])
                vctGone.push_back(vct[i].GetCurrentNumber());
        }
        std::sort(vctGone.begin(), vctGone.end());
        CTVector<CPbzWorkArticleData> vctKept;
        vctKept.reserve(vct.size());
        for (size_t i = 0; i < vct.size(); ++i) {
            if (vctDeleted[i])
                continue;
            CPbzWorkArticleData& record = vct[i];
            if (record.GetState() != EState::eNew && !vctGone.empty()) {
                const auto lBefore = std::upper_bound(vctGone.begin(), vctGone.end(), record.GetCurrentNumber()) - vctGone.begin();
                record.SetCurrentNumber(record.GetCurrentNumber() - static_cast<long>(lBefore));
            }
            vctKept.push_back(std::move(record));
        }
        vct = std::move(vctKept);
    }

    if (bAdd) {
        ArticleReorganize(vct, lWorkType);
        for (CPbzWorkArticleData& record : vct) {
            if (record.GetState() != EState::eNew)
                continue;
            set.AddNew();
            record.GetData(set);
            set.Update();
            record.SetState(EState::eUnchanged);
        }
    }

    if constexpr (bSingle)
        set.ClearFilterExpr(false);
    else
        set.ClearFilterExpr();
    set.Close();
}

void CPbzFitting::WriteArticles(CTVector<CPbzWorkArticleData>& vct, long lWorkType, bool bModify, bool bDelete,
                                bool bAdd)
{
    switch (lWorkType) {
#define PBZ_FITTING_WRITE_CASE_(N)                                            \
    case N: {                                                                 \
        CPbzAdaptWorkType##N##Set set;                                        \
        WriteWorkTypeArticles(set, vct, lWorkType, bModify, bDelete, bAdd);   \
        break;                                                                \
    }
        PBZ_SINGLE_WORK_TYPES(PBZ_FITTING_WRITE_CASE_)
        PBZ_SPLIT_WORK_TYPES(PBZ_FITTING_WRITE_CASE_)
#undef PBZ_FITTING_WRITE_CASE_
    default:
        break;
    }
    // A search after the save must answer from the rows written, not from rows or misses the cache
    // remembered of the work type before it (a search that missed, a macro since edited).
    if (CPbzWorkArticleDataCache* pCache = CPbzWorkArticleDataCache::s_pObject)
        pCache->ForgetWorkType(lWorkType);
}

void CPbzFitting::SaveAll(CTVector<CPbzWorkArticleData>& vct, long lWorkType)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        SetFilterExpr(CString(), CDbiParams());
        // The caller's vector changes only when everything is written and read again.
        CTVector<CPbzWorkArticleData> vctWork = vct;
        CDbiTransaction transaction(CPbzDataBase::GetObjectW()->GetPbzDataBase());
        WriteArticles(vctWork, lWorkType, true, true, true);
        CTVector<CPbzWorkArticleData> vctRead = GetWorkArticleDataFromWorkType(lWorkType, 0);
        transaction.Commit();
        vct = std::move(vctRead);
    });
}

void CPbzFitting::SaveArticle(CTVector<CPbzWorkArticleData>& vct, long lWorkType, CPbzWorkArticleData::EEntryState eState)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzWorkArticleData> vctWork = vct;
        CDbiTransaction transaction(CPbzDataBase::GetObjectW()->GetPbzDataBase());
        WriteArticles(vctWork, lWorkType, eState == EState::eModified, eState == EState::eDeleted,
                      eState == EState::eNew);
        transaction.Commit();
        vct = std::move(vctWork);
    });
}
