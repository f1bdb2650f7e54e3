// CTarmexTools: bolt and lock data from the door-fitting rules (and the window-fittings catalogue).

#include "afx/QuotedText.h"
#include "working/TarmexTools.h"

#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "fittings/PbzFitting.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexDBHandling.h"

#include <map>
#include <utility>

static const wchar_t* const s_pszSource = L".\\TarmexTools.cpp";

namespace {

const long lBoltWorkType = 15;
const long lLockWorkType = 6;
// A lock article ending in this letter is the lock with a cylinder extension, whose cylinder sits this
// much further out than the plain lock's.
const wchar_t* const pszExtendedCylinder = L"K";
const double dExtendedCylinderOffset = 2.0;
// The catalogue's description of a lock's cylinder offset ("Zylindermaß").
const long lCylinderOffsetText = 30346;

// The answers of GetBoltData and GetLockData by work type and article: a door of a large order asks
// the same few articles for every leaf, and each answer would cost two reads of the rule tables.
std::map<std::pair<long, CString>, CEavAttrList>& FittingDataCache()
{
    static std::map<std::pair<long, CString>, CEavAttrList> s_mapCache;
    return s_mapCache;
}

// The cached answer for the work type and article, made by fnRead on the first call.
template <class Read>
CEavAttrList CachedFittingData(long lWorkType, const CString& strArticle, Read&& fnRead)
{
    const auto key = std::make_pair(lWorkType, strArticle);
    auto it = FittingDataCache().find(key);
    if (it == FittingDataCache().end())
        it = FittingDataCache().emplace(key, fnRead()).first;
    return it->second;
}

} // namespace

void CTarmexTools::ReleaseFittingDataCache()
{
    FittingDataCache().clear();
}

CEavAttrList CTarmexTools::GetBoltData(const CString& strArticle)
{
    return CachedFittingData(lBoltWorkType, strArticle, [&] { return EavCatchChain(
        s_pszSource, __LINE__, [&] { return CEavException::FormatText(L" BoltArticle = %s;", QuotedText(strArticle)); },
        [&] {
            CEavAttrList list;
            const CTVector<CPbzWorkArticleData> vctRows =
                CTarmexDBHandling::GetObjectDoorFittings()->GetWorkArticleDataFromArticle(strArticle, lBoltWorkType);
            if (!vctRows.empty())
                list.AddDouble(L"HandleOffsetYPassiveLeaf", vctRows.front().GetHandleOffsetYPassiveLeaf());
            return list;
        }); });
}

CEavAttrList CTarmexTools::GetLockData(const CString& strArticle)
{
    return CachedFittingData(lLockWorkType, strArticle, [&] { return EavCatchChain(
        s_pszSource, __LINE__, [&] { return CEavException::FormatText(L" LockArticle = %s;", QuotedText(strArticle)); },
        [&] {
            CEavAttrList list;
            CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
            CTVector<CPbzWorkArticleData> vctRows = pFitting->GetWorkArticleDataFromArticle(strArticle, lLockWorkType);
            double dCylinderAddition = 0.0;
            if (vctRows.empty() && strArticle.GetLength() > 0 && strArticle.Right(1) == pszExtendedCylinder) {
                vctRows = pFitting->GetWorkArticleDataFromArticle(strArticle.Left(strArticle.GetLength() - 1),
                                                                  lLockWorkType);
                dCylinderAddition = dExtendedCylinderOffset;
            }
            if (vctRows.empty()) {
                // A lock without rule may be a window fitting: its cylinder offset is the catalogue
                // measure described like text 30346. Descriptions compare by their texts, since the
                // catalogue may hold the same description under another number.
                const CString strCylinderOffset = DbiGetText(lCylinderOffsetText);
                for (const std::pair<double, double>& measure :
                     CTarmexDBHandling::GetObjectWindowsFittings()->GetMeasuresWithDesc(strArticle)) {
                    if (DbiGetText(static_cast<long>(measure.first)) == strCylinderOffset) {
                        list.AddDouble(L"XLockCylinderOffset", measure.second);
                        break;
                    }
                }
                return list;
            }
            const CPbzWorkArticleData& row = vctRows.front();
            list.AddDouble(L"XLockEDoorOpenerOffset", row.GetEDoorOpenerOffset());
            list.AddDouble(L"XLockLeverDoorHandleOutsideOffset", row.GetLeverDoorHandleOutsideOffset());
            list.AddDouble(L"XLockLockingPlateOffset", row.GetLockingPlateOffset());
            list.AddDouble(L"XLockCylinderOffset", row.GetXCylinderOffset() + dCylinderAddition);
            list.AddDouble(L"YLockCylinderOffset", row.GetYCylinderOffset());
            list.AddDouble(L"HandleOffsetYPassiveLeaf", row.GetHandleOffsetYPassiveLeaf());
            list.AddDouble(L"BoltOffset", row.GetBoltOffset());
            list.AddDouble(L"TurningHandleOffset", row.GetTurningHandleOffset());
            list.AddDouble(L"LockBoltDistance", row.GetLockBoltDistance());
            list.AddDouble(L"LockHandleHeight", row.GetLockHandleHeight());
            return list;
        }); });
}
