/*
 * Shared static steps for door fitting helpers: depth distances of a bar, measures of macros, rule
 * texts and nested rule lookups. No state is kept here; results that must last are written into
 * the bar, working or macro passed in. Both distance methods get the bar's depth through
 * GetBarDepth, which stores it on the bar, so an early call affects later ones. Attribute lists
 * and measure maps are changed as local copies and then set back on their owner.
 */
#include "workings/fitting/TarmexDoorHelperTools.h"

#include "eav/CalcFormula.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"

#include <cmath>

CString CTarmexDoorHelperTools::GetVentFrameDoorVentType(const CPbzField* pField)
{
    const CPbzProfile* pVentFrame = pField ? pField->GetVentFrame() : nullptr;
    return pVentFrame ? CPbzTools::GetDoorVentType(pVentFrame->GetArticle()) : CString();
}

CString CTarmexDoorHelperTools::GetArticle(const CPbzProfile* pProfile)
{
    return pProfile ? pProfile->GetArticle() : CString();
}

double CTarmexDoorHelperTools::GetBarDepth(CPbzWorkPiece* pBar, long lDoorSystem, long lDirection)
{
    // A cached depth is returned whatever lDoorSystem and lDirection are, so the first depth
    // stored on a bar serves both opening directions from then on.
    if (pBar->GetPbzDepth() != 0.0)
        return pBar->GetPbzDepth();
    double dDepth = CTarmexDBHandling::GetObjectRebateProfileData()->GetPBZDepth(pBar->GetArticle(), lDirection);
    if (dDepth == 0.0)
        dDepth = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemDepth(lDoorSystem);
    // A depth of 0 is stored too, but it counts as not cached, so the next call searches again.
    pBar->SetPbzDepth(dDepth);
    return dDepth;
}

double CTarmexDoorHelperTools::GetOutwardDepthDistance(CPbzWorkPiece* pBar, long lDoorSystem, double dWorkDistance)
{
    const double dRebate = CTarmexDBHandling::GetObjectRebateProfileData()->GetPBZWorkDistance(pBar->GetArticle(), 30400);
    if (dRebate > 0.0)
        return dRebate;
    // With a work distance of 20, a bar depth of 80 and a system depth of 75 the result is 25.
    // Where GetBarDepth itself fell back to the same system depth, the two cancel and
    // dWorkDistance comes back unchanged.
    return dWorkDistance + GetBarDepth(pBar, lDoorSystem, 30400) -
           CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemDepth(lDoorSystem);
}

double CTarmexDoorHelperTools::GetDistanceFromOtherFace(CPbzWorkPiece* pBar, long lDoorSystem, bool bDepthKey, double dDistance)
{
    double dBase = pBar->GetDepth() + pBar->GetOutReinforce();
    if (bDepthKey) {
        const double dDepth = GetBarDepth(pBar, lDoorSystem, 30398);
        if (dDepth > 0.0)
            dBase = dDepth;
    }
    // A depth of 70 with 5 of reinforcement and a distance of 20 gives 55; a keyed bar with a PBZ
    // depth of 80 gives 60.
    return dBase - dDistance;
}

bool CTarmexDoorHelperTools::IsMeasuredFromOtherEnd(const CPbzFittingPart* pPart, const CEavAttrList& workingInfo,
                                                    long lOpeningDirection)
{
    if (!pPart || pPart->GetFittingPartCode() != 32107 ||
        (pPart->GetInstallType() != 30353 && pPart->GetInstallType() != 32108) || !workingInfo.Includes(L"StartEndSide"))
        return false;
    const long lSide = workingInfo.GetLong(L"StartEndSide");
    return (lSide == 2 && lOpeningDirection == 30398) || (lSide == 1 && lOpeningDirection == 30400);
}

void CTarmexDoorHelperTools::AddEmergencyLockOffset(CPbzWorking* pWorking, const CPbzFittingPart* pPart)
{
    if (!pPart || pPart->GetFittingPartCode() != 32107 || !pPart->GetInfo().Includes(L"EmLockingOffset"))
        return;
    // The sum reaches the working only through SetWorkingInfo below. Call this once per working:
    // an offset of 15 turns 100 into 115, and a second call would make it 130.
    CEavAttrList info = pWorking->GetWorkingInfo();
    info.AddDouble(L"InstallDistance", info.GetDouble(L"InstallDistance", 0.0) + pPart->GetInfo().GetDouble(L"EmLockingOffset"));
    pWorking->SetWorkingInfo(info);
}

void CTarmexDoorHelperTools::MirrorMeasure1(CTVector<CTarmexMacro>& vctMacros, double dBarLength)
{
    for (CTarmexMacro& macro : vctMacros) {
        std::map<long, long> mapMasses = macro.GetMasses();
        const auto it = mapMasses.find(1);
        const long lOld = it == mapMasses.end() ? 0 : it->second;
        // A bar of 1000.5 mm and a measure of 250 give 10005 - 250 = 9755; a macro without measure
        // 1 gets the full 10005.
        mapMasses[1] = static_cast<long>(std::trunc(dBarLength * 10.0 - static_cast<double>(lOld)));
        macro.SetMasses(mapMasses);
    }
}

void CTarmexDoorHelperTools::SetMeasure(CTarmexMacro& macro, long lIndex, long lValue)
{
    std::map<long, long> mapMasses = macro.GetMasses();
    mapMasses[lIndex] = lValue;
    macro.SetMasses(mapMasses);
}

long CTarmexDoorHelperTools::ToTenths(double dMillimetres)
{
    return static_cast<long>(std::trunc(dMillimetres * 10.0));
}

bool CTarmexDoorHelperTools::IsTakenByRebateProfile(CPbzWorking* pWorking, CPbzWorkPiece* pBar)
{
    const CPbzField* pField = pWorking->GetFittingField();
    const bool bLeaf = pWorking->GetLeafFlag();
    const long lDirection = CPbzTools::GetOpeningDirection(pField, bLeaf);
    // Set before the early returns, so the working carries its direction whichever way the answer
    // falls.
    pWorking->SetOpeningDirection(lDirection);
    const long lUseCase = pBar->GetUseCase();
    if (lUseCase == 31 || lUseCase == 166)
        return true;
    const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(pBar, bLeaf) : nullptr;
    if (!pRebate)
        return true;
    return CTarmexDBHandling::GetObjectRebateProfileData()->HasWorking(pRebate->GetArticle(), lDirection,
                                                                       static_cast<PamUseCase::EUseCase>(lUseCase == 58 ? 58 : 8));
}

bool CTarmexDoorHelperTools::Evaluate(const CString& strFormula, const CEavAttrList& measures, double& dResult,
                                      const wchar_t* pszSource, long lLine)
{
    try {
        // When the calculation throws, the assignment is skipped and dResult keeps the caller's
        // earlier value. Only CEavException is caught; other exceptions pass through.
        dResult = CEavCalcFormula(measures).CalculateDoubleResult(strFormula);
        return true;
    } catch (CEavException& e) {
        e.AddPath(pszSource, lLine);
        CEavTracer::GetObjectW().Trace(e, true);
        return false;
    }
}

std::optional<CEavAttrList> CTarmexDoorHelperTools::GetNestedLookupInfo(CTarmexWorkingHelper& helper, CPbzWorkPiece* pKeyBar,
                                                                         CPbzWorking* pWorking)
{
    CPbzWorkArticleData key;
    key.SetSearchData(pKeyBar, pWorking, &helper);
    // The rows only decide whether there was a hit. The attributes are read from pWorking
    // afterwards, because the helper fills them during this search.
    const auto vctHits = CTarmexDBHandling::GetObjectDoorFittings()->GetWorking(key, &helper);
    if (vctHits.empty())
        return std::nullopt;
    return pWorking->GetExInfoAttr();
}

CPbzWorking* CTarmexDoorHelperTools::GetFirstWorking(const CPbzFittingPart* pPart, long lWorkingType)
{
    if (!pPart)
        return nullptr;
    // The part's own order decides when several workings share the type.
    for (CPbzWorking* pWorking : pPart->GetWorkings()) {
        if (pWorking->GetWorkingType() == lWorkingType)
            return pWorking;
    }
    return nullptr;
}
