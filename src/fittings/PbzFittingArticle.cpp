// CPbzFitting: questions about a fitting article, answered from the door-fitting rule rows.

#include "fittings/PbzFitting.h"

#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CatchChain.h"
#include "eav/Texts.h"
#include "fittings/PbzModelOfFittingType.h"
#include "pbz/PbzDBHandling.h"
#include "rulesdb/TarmexDBHandling.h"

#include <algorithm>
#include <initializer_list>

// Works out a fitting article's type text number, its door handle text number and its installation
// types. The first two share one walk over work types and differ in the list they pass; the third
// goes from the article's fitting type to its work types and gathers values from their rows. Rows
// come through GetWorkArticleDataFromArticle, so the user's rules win over the delivered ones.
static const wchar_t* const s_pszSource = L".\\PbzFitting.cpp";

namespace {

// The FittingTypeTextNo over the work types in order: the first positive one ends the walk; else the
// last one found stands (0 or less), and -1 when no work type has a row of the article.
template <class TWorkTypes>
long FittingTypeTextNoOver(CPbzFitting& fitting, const CString& strArticle, const TWorkTypes& workTypes)
{
    long lResult = -1;
    for (const long lWorkType : workTypes) {
        const CTVector<CPbzWorkArticleData> vctRows = fitting.GetWorkArticleDataFromArticle(strArticle, lWorkType);
        // The first matching row speaks for its work type; a positive number in a later row of the
        // same work type is not looked at.
        const auto it = std::find_if(vctRows.begin(), vctRows.end(),
                                     [&](const CPbzWorkArticleData& row) { return row.GetArticle() == strArticle; });
        if (it != vctRows.end())
            lResult = it->GetFittingTypeTextNo();
        // With 0 from the first work type, no row in the second and 7 in the third, the result
        // runs 0, 0, 7 and the walk stops there.
        if (lResult > 0)
            break;
    }
    return lResult;
}

} // namespace

long CPbzFitting::GetFittingTypeTextNo(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The order of GetWorkTypes decides which work type wins when several hold a positive
        // number.
        CTVector<long> vctWorkTypes;
        for (const auto& [lWorkType, strCaption] : GetWorkTypes())
            vctWorkTypes.push_back(lWorkType);
        return FittingTypeTextNoOver(*this, strArticle, vctWorkTypes);
    });
}

long CPbzFitting::GetDoorHandleTextNo(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Work type 11 is read only when 10 yields no positive number.
        return FittingTypeTextNoOver(*this, strArticle, std::initializer_list<long>{10, 11});
    });
}

CTVector<std::pair<long, CString>> CPbzFitting::GetInstallTypesForArticle(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<std::pair<long, CString>> vctResult;
        // A window fitting has no door installation types.
        if (CTarmexDBHandling::GetObjectW()->GetObjectWindowsFittings()->GetFittingType(strArticle) > 0)
            return vctResult;
        long lSecond = 0;
        const long lFittingType = CPbzDBHandling::GetObjectW()->GetFittingsData()->GetFittingTypeID(strArticle, lSecond);
        for (const long lWorkType : GetAllWorkTypesFromFittingType(lFittingType)) {
            for (const CPbzWorkArticleData& row : GetWorkArticleDataFromArticle(strArticle, lWorkType)) {
                // The position stands in for a missing installation type: 0 with position 512
                // gives an entry for 512, while 0 with position 0 skips the row.
                long lValue = row.GetInstallationType();
                if (lValue == 0)
                    lValue = row.GetPosition();
                if (lValue == 0)
                    continue;
                std::pair<long, CString> pair(lValue, DbiGetText(lValue));
                // The linear search drops repeats yet keeps the entries in the order they were
                // found.
                if (std::find(vctResult.begin(), vctResult.end(), pair) == vctResult.end())
                    vctResult.push_back(std::move(pair));
            }
        }
        return vctResult;
    });
}

long CPbzFitting::GetFittingTypeIDFromModelTypeTextNo(long lTextNumber)
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return CPbzModelOfFittingType::GetObjectW()->GetFittingTypeID(lTextNumber); });
}
