/*
 * Turns the lock connected to a profile cylinder into formula measures, and shifts the macros by
 * an offset from the fabrication data. Init chooses between two roads: the window road only reads
 * an offset, while the door road goes through GetLockMeasures, which may write to the working and
 * calls GetLockInfo for a nested rule lookup. The search key and the macros are adjusted in
 * separate steps that do not depend on those measures.
 */
#include "workings/fitting/TarmexProfileCylinderHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "workings/fitting/TarmexLockHelper.h"

#include <cmath>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexProfileCylinderHelper.cpp";

bool CTarmexProfileCylinderHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        // A missing fitting part and a part without a connected type 4 both give nullptr, and the
        // cylinder is then accepted with no measure set.
        CPbzFittingPart* pLock = pPart && pPart->HasConnFittingType(4) ? pPart->GetConnFittingPart(4) : nullptr;
        if (!pLock)
            return true;
        if (m_pWorking->GetWorkingSort() == PBZ::eSortWindowFitting) {
            // The window road measures from the field's lock as it is; no lock lookup, nothing written.
            const CPbzField* pField = pPart->GetField();
            const CEavAttrList fieldLock = pField ? pField->GetLockAttr(0.0) : CEavAttrList();
            double dOffset = 0.0;
            // Presence decides, not size: an offset of 0 in the field's lock still wins over the
            // lock data.
            if (fieldLock.Includes(L"XLockCylinderOffset"))
                dOffset = fieldLock.GetDouble(L"XLockCylinderOffset");
            else
                dOffset = CTarmexTools::GetLockData(pLock->GetArticle()).GetDouble(L"XLockCylinderOffset", 0.0);
            CEavAttrList measures;
            // The offset goes in with its sign on this road; the clamping to 0 in GetLockMeasures
            // applies to door workings only.
            measures.AddDouble(L"CylinderDistance", dOffset);
            SetFormulaMeasure(measures);
            return true;
        }
        SetFormulaMeasure(GetLockMeasures(m_pWorking, m_pWorkPiece, pLock));
        return true;
    });
}

CEavAttrList CTarmexProfileCylinderHelper::GetLockMeasures(CPbzWorking* pWorking, CPbzWorkPiece* pBar, CPbzFittingPart* pLock)
{
    CEavAttrList measures;
    if (pLock->GetArticle().IsEmpty())
        return measures;
    const double dOffset = CTarmexTools::GetLockData(pLock->GetArticle()).GetDouble(L"XLockCylinderOffset", 0.0);
    // A cylinder set back behind the lock (a negative offset) lies at the lock; the install distance
    // grows by the set-back instead.
    if (dOffset < 0.0) {
        // Subtracting the negative offset makes the distance larger: with an offset of -5 and an
        // install distance of 30, the cylinder distance is 0 and the install distance 30 - (-5) =
        // 35.
        measures.AddDouble(L"CylinderDistance", 0.0);
        // The distance is changed in a local list, so it takes effect only through SetWorkingInfo
        // below. A working without an install distance is left as it is.
        CEavAttrList info = pWorking->GetWorkingInfo();
        if (info.Includes(L"InstallDistance")) {
            info.AddDouble(L"InstallDistance", info.GetDouble(L"InstallDistance") - dOffset);
            pWorking->SetWorkingInfo(info);
        }
    } else {
        measures.AddDouble(L"CylinderDistance", dOffset);
    }
    // This is a second install distance, from the lock's rule row and not from the working's info.
    // It alone goes into the measures, with the same set-back added.
    const CEavAttrList lockInfo = GetLockInfo(pBar, pLock);
    if (lockInfo.Includes(L"InstallDistance")) {
        const double dDistance = lockInfo.GetDouble(L"InstallDistance");
        measures.AddDouble(L"InstallDistance", dOffset < 0.0 ? dDistance - dOffset : dDistance);
    }
    return measures;
}

CEavAttrList CTarmexProfileCylinderHelper::GetLockInfo(CPbzWorkPiece* pKeyBar, CPbzFittingPart* pLock)
{
    CPbzWorking* pLockWorking = CTarmexDoorHelperTools::GetFirstWorking(pLock, 6);
    if (!pLockWorking)
        return CEavAttrList();
    // The temporary helper stands on the lock's own working and that working's bar, without a
    // fitting working, while the search itself uses the caller's key bar.
    CTarmexLockHelper lock(pLockWorking, pLockWorking->GetWorkPiece(), nullptr);
    // A lookup without a result becomes an empty list, so callers need only test whether an
    // attribute is included.
    return CTarmexDoorHelperTools::GetNestedLookupInfo(lock, pKeyBar, pLockWorking).value_or(CEavAttrList());
}

bool CTarmexProfileCylinderHelper::IsOtherPart(const CPbzWorking* pWorking, const CPbzWorking* pLastWorking)
{
    // The null tests are needed: two workings without a part would compare equal by pointer, yet
    // they must count as different.
    return !pWorking->GetFittingPart() || !pLastWorking->GetFittingPart() ||
           pWorking->GetFittingPart() != pLastWorking->GetFittingPart();
}

void CTarmexProfileCylinderHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const long lSystem = m_pWorkPiece->GetSystem();
    // Only an installation type of 0 is replaced; one already in the key is kept.
    if ((lSystem == 105 || lSystem == 223) && key.GetInstallationType() == 0)
        key.SetInstallationType(30373);
}

bool CTarmexProfileCylinderHelper::ChangeMeasures(CTVector<CTarmexMacro>& vctMacros)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Without a macro to move the offset is read for nothing, and a missing one costs nothing.
        if (vctMacros.empty())
            return true;
        // Read once, before the loop, so that every macro is shifted by the same offset.
        const double dOffset =
            CTarmexHostLookups::FabricationData(*m_pWorkPiece, L"the profile cylinder takes no offset (0)").GetProfileCylinderOffset();
        for (CTarmexMacro& macro : vctMacros) {
            // A macro without measure 4 starts from 0 and so gets the bare offset as its measure.
            const std::map<long, long> mapMasses = macro.GetMasses();
            const auto it = mapMasses.find(4);
            const double dOld = it == mapMasses.end() ? 0.0 : static_cast<double>(it->second);
            // The factor 10 turns millimetres into the tenths the measure is held in: 150 with an
            // offset of 1.25 gives 162.5, cut to 162, and -10 with -0.25 gives -12.5, cut to -12.
            CTarmexDoorHelperTools::SetMeasure(macro, 4, static_cast<long>(std::trunc(dOld + dOffset * 10.0)));
        }
        return true;
    });
}

bool CTarmexProfileCylinderHelper::IsDifferentWorking(CPbzWorking* pLastWorking)
{
    return CTarmexWorkingHelper::IsDifferentWorking(pLastWorking) || IsOtherPart(m_pWorking, pLastWorking);
}
