// CPbzFitting: reading the rule rows of a work type from the user's or the delivered rules.

#include "fittings/PbzFitting.h"

#include "dbi/DbiRecordset.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavFuncTime.h"
#include "eav/EavProgressDlg.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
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

#include <memory>
#include <type_traits>

// Reads the rule rows of one work type, either all of them or those of an article. An article read
// tries the user's database and then the delivered one: ReadArticle switches the database selector
// and sets the filter, GetWorkArticleDataFromWorkType picks the recordset class for the number,
// and ReadWorkTypeArticles walks its rows. The selector and the filter members are shared state,
// so scope guards put the selector back and empty the filter after the read, also when it throws.
// A filter therefore serves one read and must be set again for the next.
static const wchar_t* const s_pszSource = L".\\PbzFitting.cpp";

namespace {

CPbzFitting::TClock& Clock()
{
    // A function-local static is built on first use, so the clock can be set or asked during
    // static initialisation too.
    static CPbzFitting::TClock s_clock;
    return s_clock;
}

// Runs a cleanup when it goes out of scope, on every path.
template <class F>
class CScopeExit
{
public:
    explicit CScopeExit(F f) : m_f(std::move(f)) {}
    ~CScopeExit() { m_f(); }
    // A copy would run the cleanup a second time.
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;

private:
    F m_f;
};

} // namespace

void CPbzFitting::SetClock(TClock clock) { Clock() = std::move(clock); }

std::chrono::steady_clock::time_point CPbzFitting::Now()
{
    // Without a clock set, the steady clock answers; setting an empty one brings it back.
    return Clock() ? Clock()() : std::chrono::steady_clock::now();
}

// One read of a work type's recordset (a single table's or a joined one). Sort and filter are set before
// the set is opened, so the read costs one query (per table). A read that goes on for more than a second
// shows a progress dialog, stepped once for every later row.
template <class TSet>
CTVector<CPbzWorkArticleData> CPbzFitting::ReadWorkTypeArticles(TSet& set, long lWorkType)
{
    // Single-table sets take an extra argument in their sort, filter and open calls that joined
    // sets do not. The branches need if constexpr, because the calls of the other kind would not
    // compile for TSet.
    constexpr bool bSingle = std::is_base_of_v<CDbiRecordset, TSet>;
    CTVector<CPbzWorkArticleData> vctResult;
    CPbzWorkArticleData record;
    long lCount = 0;
    // WriteWorkTypeArticles sorts by this same expression, for example WorkType7.Article. If the
    // two differed, a CurrentNumber would name another row at saving.
    const CString strSort = CEavException::FormatText(L"WorkType%ld.Article", lWorkType);

    std::unique_ptr<CEavProgressDlg> pProgress;
    bool bOpen = false;
    // Declared after the dialog and the flag, so it is destroyed first and both are still alive
    // when it runs. An exception leaving it would end the program, as destructors are noexcept by
    // default, hence the catch around the closing.
    CScopeExit close([&] {
        pProgress.reset();
        if (!bOpen)
            return;
        try {
            if constexpr (bSingle) {
                set.ClearFilterExpr(false);
                set.Close();
            } else {
                set.ClearFilterExpr();
                set.Close();
            }
        } catch (...) {
            // Closing after a failed read: the read's own exception is the one to report.
        }
    });

    if constexpr (bSingle) {
        set.SetSortExpr(strSort, false);
        if (!m_strFilter.IsEmpty())
            set.SetFilterExpr(m_strFilter, m_filterParams, false);
        // Set before the call, so that a set whose opening throws halfway is closed as well.
        bOpen = true;
        set.Open(CString(), false);
    } else {
        set.SetSortExpr(strSort);
        if (!m_strFilter.IsEmpty())
            set.SetFilterExpr(m_strFilter, m_filterParams);
        bOpen = true;
        set.Open();
    }

    // The second is counted from here, so time spent opening the set does not bring up the dialog.
    const auto start = Now();
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
        // One record object serves all rows; clearing it keeps values of the previous row from
        // showing through.
        record.Clear();
        record.SetData(set.m_data);
        // Counts from 1 over the rows this read returns. In an unfiltered read that is the row's
        // position in the table, which the save relies on; under a filter it is only the position
        // among the filtered rows.
        record.SetCurrentNumber(++lCount);
        vctResult.push_back(record);
        if (pProgress) {
            pProgress->StepIt();
        } else if (Now() - start > std::chrono::seconds(1)) {
            pProgress.reset(CEavProgressDlg::GetNewObject(DbiGetText(31461), 0, 100, 10));
            pProgress->SetPos(0);
            pProgress->SetStep(1);
            pProgress->SetRange(0, 1000);
        }
    }
    return vctResult;
}

CTVector<CPbzWorkArticleData> CPbzFitting::GetWorkArticleDataFromWorkType(long lWorkType, long lSystem)
{
    return EavCatchChain(
        s_pszSource, __LINE__,
        [&] {
            // Being a lambda, the text with the work type's number and name is built only if
            // EavCatchChain calls for it.
            return CEavException::FormatText(L"WorkTypeID = %s, %s;", CEavException::FormatText(L"%ld", lWorkType),
                                             GetWorkingTypeName(lWorkType));
        },
        [&] {
            CEavFuncTime timer(CEavException::FormatText(L"CPbzFitting::GetWorkArticleDataFromWorkType(), %ld", lWorkType));
            // Set up before the filter is touched, so a failed read leaves no filter behind to
            // narrow the next one.
            CScopeExit emptyFilter([&] {
                m_strFilter.Empty();
                m_filterParams = CDbiParams();
            });
            // System 0 means no restriction by system, and leaves a filter the caller has set,
            // such as ReadArticle's, in force.
            if (lSystem != 0)
                SetFilterExpr(L"System = ?", CDbiParams().Add(lSystem));

            CTVector<CPbzWorkArticleData> vctResult;
            switch (lWorkType) {
// The set class must be known at compile time, so each number gets a case of its own: N = 7 pastes
// to CPbzAdaptWorkType7Set.
#define PBZ_FITTING_READ_CASE_(N)                          \
    case N: {                                              \
        CPbzAdaptWorkType##N##Set set;                     \
        vctResult = ReadWorkTypeArticles(set, lWorkType);  \
        break;                                             \
    }
                // A number may stand in only one of the two lists, since a repeated case label
                // does not compile.
                PBZ_SINGLE_WORK_TYPES(PBZ_FITTING_READ_CASE_)
                PBZ_SPLIT_WORK_TYPES(PBZ_FITTING_READ_CASE_)
#undef PBZ_FITTING_READ_CASE_
            default:
                // An unknown work type gives an empty result, not an error.
                break;
            }
            return vctResult;
        });
}

CTVector<CPbzWorkArticleData> CPbzFitting::ReadArticle(const CString& strArticle, long lWorkType, bool bUser)
{
    CPbzDataBase* pSelector = CPbzDataBase::GetObjectW();
    const bool bWasUser = pSelector->GetPbzDataBase() == CPbzDataBase::GetUserDataBaseName();
    // The save opens its transaction on the database the selector names, so a read that left it
    // switched would send a later save elsewhere. Any selection other than the user's database is
    // restored as the delivered one.
    CScopeExit restore([&] {
        if (bWasUser)
            pSelector->SetPbzUserDataBase();
        else
            pSelector->SetPbzVelmoraDataBase();
        m_strFilter.Empty();
        m_filterParams = CDbiParams();
    });
    if (bUser)
        pSelector->SetPbzUserDataBase();
    else
        pSelector->SetPbzVelmoraDataBase();
    // A filter set beforehand is kept instead of the article filter; the comparison below then
    // picks out the article.
    if (m_strFilter.IsEmpty())
        SetFilterExpr(L"Article = ?", CDbiParams().Add(strArticle));

    CTVector<CPbzWorkArticleData> vctRead = GetWorkArticleDataFromWorkType(lWorkType, 0);
    CTVector<CPbzWorkArticleData> vctResult;
    // Rows keep the numbers of the filtered read: if the second of three is dropped, 1 and 3
    // remain.
    for (CPbzWorkArticleData& row : vctRead) {
        // The database may compare texts more loosely than the rules do.
        if (row.GetArticle() == strArticle)
            vctResult.push_back(std::move(row));
    }
    return vctResult;
}

CTVector<CPbzWorkArticleData> CPbzFitting::GetWorkArticleDataFromUserArticle(const CString& strArticle, long lWorkType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavFuncTime timer(CString(L"CPbzFitting::GetWorkArticleDataFromUserArticle(), ") + strArticle);
        return ReadArticle(strArticle, lWorkType, true);
    });
}

CTVector<CPbzWorkArticleData> CPbzFitting::GetWorkArticleDataFromVelmoraArticle(const CString& strArticle,
                                                                                long lWorkType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavFuncTime timer(CString(L"CPbzFitting::GetWorkArticleDataFromVelmoraArticle(), ") + strArticle);
        return ReadArticle(strArticle, lWorkType, false);
    });
}

CTVector<CPbzWorkArticleData> CPbzFitting::GetWorkArticleDataFromArticle(const CString& strArticle, long lWorkType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavFuncTime timer(CString(L"CPbzFitting::GetWorkArticleDataFromArticle(), ") + strArticle);
        CTVector<CPbzWorkArticleData> vctUser = GetWorkArticleDataFromUserArticle(strArticle, lWorkType);
        // User rows replace the delivered ones as a whole and are not merged: one user row hides
        // five delivered ones. The test comes after the exact comparison, so a row the database
        // matched only loosely does not prevent the fallback.
        if (vctUser.empty())
            return GetWorkArticleDataFromVelmoraArticle(strArticle, lWorkType);
        return vctUser;
    });
}
