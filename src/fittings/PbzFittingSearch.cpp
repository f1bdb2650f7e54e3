// CPbzFitting: the search for the rule rows of a fitting working.

#include "fittings/PbzFitting.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\PbzFitting.cpp";

namespace {

constexpr long lAny = 30404;          // a rule's "any value"
constexpr long lAnyLock = 30405;      // a rule's "any lock"
constexpr long lProfileNo = 30407;    // a rule's "no door profile"
constexpr long lAnyUseCase = 100;     // a rule's "every use case"
constexpr long lCriterionSystem = 30384;

// Whether the text, taken whole (blanks around it aside), is the number: "30404A" is no number at all.
bool IsNumber(const CString& strText, long lNumber)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    long lValue = 0;
    UtilConvert(strTrimmed, lValue);
    return lValue == lNumber && ToString(lValue) == strTrimmed;
}

bool PassesLong(long lRow, long lKey) { return lRow == lAny || lRow == lKey; }
bool PassesDouble(double dRow, double dKey) { return dRow == static_cast<double>(lAny) || dRow == dKey; }
bool PassesText(const CString& strRow, const CString& strKey) { return IsNumber(strRow, lAny) || strRow == strKey; }

// Whether the row passes one criterion; criteria this list does not know pass.
bool PassesCriterion(long lCriterion, const CPbzWorkArticleData& key, const CPbzWorkArticleData& row)
{
    switch (lCriterion) {
    case 30306: return PassesLong(row.GetProfileFaceFitted(), key.GetProfileFaceFitted());
    case 30332: return PassesLong(row.GetDoorRail(), key.GetDoorRail());
    case 30333: return PassesLong(row.GetDoubleVentDoor(), key.GetDoubleVentDoor());
    case 30354: return PassesLong(row.GetPosition(), key.GetPosition());
    case 30357: return PassesLong(row.GetInstallationType(), key.GetInstallationType());
    case 30359: return PassesText(row.GetProfile(), key.GetProfile());
    case 30377: return IsNumber(row.GetLock(), lAnyLock) || PassesText(row.GetLock(), key.GetLock());
    case lCriterionSystem: return row.GetSystem() <= 0 || row.GetSystem() == key.GetSystem();
    case 30385: return row.GetPBZUseCaseID() == lAnyUseCase || row.GetPBZUseCaseID() == key.GetPBZUseCaseID();
    case 30386: return PassesLong(row.GetI_Side(), key.GetI_Side());
    case 30388: return PassesLong(row.GetOpeningDirection(), key.GetOpeningDirection());
    case 30389: {
        // A rule for "no door profile" also serves the two profile kinds 31939 and 31940.
        const long lKey = key.GetProfil_PBZ();
        return PassesLong(row.GetProfil_PBZ(), lKey) ||
               (row.GetProfil_PBZ() == lProfileNo && (lKey == 31939 || lKey == 31940));
    }
    case 30390: return PassesLong(row.GetLockType(), key.GetLockType());
    case 30391: return PassesLong(row.GetDoorMiddleCut(), key.GetDoorMiddleCut());
    case 30765: return PassesText(row.GetRebateProfile(), key.GetRebateProfile());
    case 31499: return PassesLong(row.GetBottomRailDoor(), key.GetBottomRailDoor());
    case 31664: return PassesDouble(row.GetLockBoltDistance(), key.GetLockBoltDistance());
    case 31705: return PassesLong(row.GetPanelVent(), key.GetPanelVent());
    case 31714: return PassesDouble(row.GetLockHandleHeight(), key.GetLockHandleHeight());
    case 32112: return PassesLong(row.GetHDProfile(), key.GetHDProfile());
    default: return true;
    }
}

// The member a criterion compares, as a whole number; false for a text or double member and for a
// criterion the search does not know.
bool CriterionLong(long lCriterion, const CPbzWorkArticleData& data, long& lValue)
{
    switch (lCriterion) {
    case 30306: lValue = data.GetProfileFaceFitted(); return true;
    case 30332: lValue = data.GetDoorRail(); return true;
    case 30333: lValue = data.GetDoubleVentDoor(); return true;
    case 30354: lValue = data.GetPosition(); return true;
    case 30357: lValue = data.GetInstallationType(); return true;
    case lCriterionSystem: lValue = data.GetSystem(); return true;
    case 30385: lValue = data.GetPBZUseCaseID(); return true;
    case 30386: lValue = data.GetI_Side(); return true;
    case 30388: lValue = data.GetOpeningDirection(); return true;
    case 30389: lValue = data.GetProfil_PBZ(); return true;
    case 30390: lValue = data.GetLockType(); return true;
    case 30391: lValue = data.GetDoorMiddleCut(); return true;
    case 31499: lValue = data.GetBottomRailDoor(); return true;
    case 31705: lValue = data.GetPanelVent(); return true;
    case 32112: lValue = data.GetHDProfile(); return true;
    default: return false;
    }
}

// The k-th measure formula of the row (1 to 12).
CString GetMass(const CPbzWorkArticleData& row, long k)
{
    switch (k) {
    case 1: return row.GetMass1();
    case 2: return row.GetMass2();
    case 3: return row.GetMass3();
    case 4: return row.GetMass4();
    case 5: return row.GetMass5();
    case 6: return row.GetMass6();
    case 7: return row.GetMass7();
    case 8: return row.GetMass8();
    case 9: return row.GetMass9();
    case 10: return row.GetMass10();
    case 11: return row.GetMass11();
    default: return row.GetMass12();
    }
}

} // namespace

const CTVector<long>& CPbzFitting::GetSqlFilterCriteria()
{
    static const CTVector<long> s_vctCriteria = {lCriterionSystem};
    return s_vctCriteria;
}

bool CPbzFitting::GetCriterionLong(long lCriterion, const CPbzWorkArticleData& data, long& lValue)
{
    return CriterionLong(lCriterion, data, lValue);
}

CString CPbzFitting::GetCriterionValue(long lCriterion, const CPbzWorkArticleData& data)
{
    long lValue = 0;
    if (CriterionLong(lCriterion, data, lValue))
        return ToString(lValue);
    switch (lCriterion) {
    case 30359: return data.GetProfile();
    case 30377: return data.GetLock();
    case 30765: return data.GetRebateProfile();
    case 31664: return ToString(data.GetLockBoltDistance());
    case 31714: return ToString(data.GetLockHandleHeight());
    default: return CString();
    }
}

long CPbzFitting::FindRefusingCriterion(const CPbzWorkArticleData& key, CPbzWorkArticleData& row) const
{
    const CTVector<std::pair<long, long>>& vctCriteria = WorkTypeFilter(key.GetWorkTypeID());
    const CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetObjectW()->GetPbzWorkArticleDataCache();
    if (!pCache->HasArticleData(key.GetWorkTypeID(), key.GetArticle()))
        return -1;
    if (vctCriteria.empty())
        return 0;
    // The rows are narrowed criterion by criterion in the order the search weighs them: the criterion
    // that leaves none is the one to change, whatever the criteria after it would say.
    CTVector<CPbzWorkArticleData> vctRows = pCache->GetArticleData(key.GetWorkTypeID(), key.GetArticle());
    for (const auto& [lCriterion, lPriority] : vctCriteria) {
        const auto refuses = [&, lCriterion = lCriterion](const CPbzWorkArticleData& candidate) { return !PassesCriterion(lCriterion, key, candidate); };
        if (std::all_of(vctRows.begin(), vctRows.end(), refuses)) {
            row = vctRows.front();
            return lCriterion;
        }
        vctRows.erase(std::remove_if(vctRows.begin(), vctRows.end(), refuses), vctRows.end());
    }
    return -1;
}

CTVector<CPbzFitting::TMacroFormulas> CPbzFitting::GetWorking(CPbzWorkArticleData& key, CTarmexWorkingHelper* pHelper)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strArticle = key.GetArticle();
        const long lWorkType = key.GetWorkTypeID();
        const CTVector<std::pair<long, long>>& vctCriteria = WorkTypeFilter(lWorkType);
        CTVector<CPbzWorkArticleData> vctHits;

        // A work type that does not select by system reads an article's rows whatever their system (a
        // table without that column gives them all as 0), so its cached rows are found by article alone.
        const bool bBySystem = std::any_of(vctCriteria.begin(), vctCriteria.end(),
                                           [](const auto& criterion) { return criterion.first == lCriterionSystem; });
        CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetObjectW()->GetPbzWorkArticleDataCache();
        const auto hasCached = [&] {
            return bBySystem ? pCache->HasData(&key) : pCache->HasArticleData(lWorkType, strArticle);
        };
        if (hasCached()) {
            CTVector<CPbzWorkArticleData> vctCached =
                bBySystem ? pCache->GetData(&key) : pCache->GetArticleData(lWorkType, strArticle);
            vctHits = FindWorking(key, vctCached, vctCriteria, pHelper);
        }

        // A read that found nothing finds nothing for the rest of the job: an article without rules, a
        // "...K" lock before its plain lock or a cylinder before its default fitting would otherwise read
        // both rule databases at every working. The read is known by what its filter binds.
        const long lBoundSystem = bBySystem && key.GetSystem() > 0 ? key.GetSystem() : 0;
        const auto read = [&](bool bUser) {
            CTVector<CPbzWorkArticleData> vctRows;
            if (!pCache->IsEmptyRead(bUser, lWorkType, strArticle, lBoundSystem)) {
                CreateFilterExpr(key);
                vctRows = bUser ? GetWorkArticleDataFromUserArticle(strArticle, lWorkType)
                                : GetWorkArticleDataFromVelmoraArticle(strArticle, lWorkType);
                if (vctRows.empty())
                    pCache->AddEmptyRead(bUser, lWorkType, strArticle, lBoundSystem);
            }
            SetFilterExpr(CString(), CDbiParams());
            return vctRows;
        };

        if (vctHits.empty()) {
            const CTVector<CPbzWorkArticleData> vctRows = read(true);
            if (!vctRows.empty()) {
                pCache->AddData(vctRows);
                vctHits = FindWorking(key, vctRows, vctCriteria, pHelper);
            }
        }

        if (vctHits.empty()) {
            const CTVector<CPbzWorkArticleData> vctRows = read(false);
            if (!vctRows.empty()) {
                // The user's rows of the key stay the cached ones: the delivered rows are cached only
                // for a key the cache has nothing of.
                if (!hasCached())
                    pCache->AddData(vctRows);
                vctHits = FindWorking(key, vctRows, vctCriteria, pHelper);
            }
        }

        CTVector<TMacroFormulas> vctResult;
        vctResult.reserve(vctHits.size());
        CTarmexMacro macro;
        for (CPbzWorkArticleData& hit : vctHits) {
            macro.ClearAllMember();
            // The table number first: a macro number no catalogue knows is reported with the hit's pair.
            macro.SetTableNr(hit.GetTableNumber());
            macro.SetMakroNr(hit.GetMacro());
            macro.SetReferencePoint(hit.GetReferencPoint());
            std::map<long, CString> mapFormulas;
            const long lCount = macro.GetQuantityMass();
            if (lCount >= 1 && lCount <= 12) {
                for (long k = lCount; k >= 1; --k)
                    mapFormulas.emplace(k, GetMass(hit, k));
            }
            vctResult.emplace_back(macro, std::move(mapFormulas));
        }
        return vctResult;
    });
}

void CPbzFitting::CreateFilterExpr(const CPbzWorkArticleData& key)
{
    CString strFilter = L"Article = ?";
    CDbiParams params;
    params.Add(key.GetArticle());
    const CTVector<long>& vctSql = GetSqlFilterCriteria();
    for (const auto& [lCriterion, lPriority] : WorkTypeFilter(key.GetWorkTypeID())) {
        if (std::find(vctSql.begin(), vctSql.end(), lCriterion) == vctSql.end())
            continue;
        if (lCriterion == lCriterionSystem && key.GetSystem() > 0) {
            strFilter += L" AND System = ?";
            params.Add(key.GetSystem());
        }
    }
    SetFilterExpr(strFilter, params);
}

bool CPbzFitting::IsValid(const CPbzWorkArticleData& key, const CPbzWorkArticleData& row,
                          const CTVector<std::pair<long, long>>& vctCriteria) const
{
    if (vctCriteria.empty())
        return false;
    return std::all_of(vctCriteria.begin(), vctCriteria.end(),
                       [&](const std::pair<long, long>& criterion) { return PassesCriterion(criterion.first, key, row); });
}

CTVector<CPbzWorkArticleData> CPbzFitting::FindWorking(CPbzWorkArticleData& key,
                                                       const CTVector<CPbzWorkArticleData>& vctRows,
                                                       const CTVector<std::pair<long, long>>& vctCriteria,
                                                       CTarmexWorkingHelper* pHelper)
{
    CTVector<CPbzWorkArticleData> vctResult;
    for (const CPbzWorkArticleData& row : vctRows) {
        if (!IsValid(key, row, vctCriteria))
            continue;
        vctResult.push_back(row);
        if (pHelper) {
            // The helper gets a copy of its own: what it changes does not reach the result.
            CPbzWorkArticleData copy = row;
            pHelper->SetExInfo(&copy);
        }
    }
    if (pHelper && !vctResult.empty())
        pHelper->CheckUp(key, vctResult);
    return vctResult;
}
