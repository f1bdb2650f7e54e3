/*
 * Works out whether a drive rod guide is machined on a door bar, at which distances, and under
 * which search key. Init first rules out bars where another working or the rebate profile stands
 * in the way, then supplies the work distance and the handle distance as formula measures.
 * SetWorkArticleSearchInfo fills the key from the bar's position code, the door type text and the
 * fitting part, while ModifySearchData covers the one vent position that the first key leaves
 * open. The position code is read digit by digit in hex throughout, with the lowest digit telling
 * the bar's side.
 */
#include "workings/fitting/TarmexDriveRodGuidesHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingSubTypeFinder.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "working/TarmexWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexDriveRodGuidesHelper.cpp";

bool CTarmexDriveRodGuidesHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        CPbzField* pField = m_pWorking->GetFittingField();
        const bool bLeaf = m_pWorking->GetLeafFlag();
        // Tested before the opening direction is written, so a leaf bar refused here leaves the
        // host working's direction as it was.
        if (bLeaf && (m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(22, 13), true) ||
                      m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(22, 30305), true) ||
                      m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(22, 32107), true)))
            return Refuse(L"the leaf bar already has a working of type 22 for a fitting of type 13 or sub-type 30305 or 32107, "
                          L"which takes the place of the drive rod guide");
        const long lSystem = m_pWorkPiece->GetSystem();
        const long lDoorSystem = pField ? pField->GetDoorSystem(false) : 0;
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const bool bVent = CPbzTools::IsVent(lUseCase);
        const CString strType = CTarmexDoorHelperTools::GetVentFrameDoorVentType(pField);
        // The door type text is looked at before the system. It is searched for a phrase, so
        // longer texts match too, and a match on a bar that is no vent gives 0.0 and also keeps
        // the 5.0 of the second branch away.
        double dOffset = 0.0;
        if (strType.Find(L"nach innen aufschlagend") >= 0)
            dOffset = bVent ? 10.0 : 0.0;
        else if (IsOneOf(lSystem, {25, 26, 200, 201}) && lUseCase == 58 &&
                 (m_pWorkPiece->GetProfileCode() == 79 || m_pWorkPiece->GetProfileCode() == 80))
            dOffset = 5.0;
        // System 85 replaces the offset found above instead of adding to it, and compares the
        // whole text. An inward vent ends at 1.5 rather than 10.0 and the inward frame at -7.0;
        // for the outward door the two values swap, and other texts stay at -4.0.
        if (lSystem == 85) {
            dOffset = -4.0;
            if (strType == L"Tuerfluegel, nach innen aufschlagend")
                dOffset = bVent ? 1.5 : -7.0;
            else if (strType == L"Tuerfluegel, nach aussen aufschlagend")
                dOffset = bVent ? -7.0 : 1.5;
        }
        // The offset may be negative: with a system distance of 30 mm, an inward vent of system 85
        // gets 31.5 and its frame 23.
        const double dWorkDistance = CPbzTools::SelectSystemWorkDistance(lDoorSystem, pPart) + dOffset;
        const long lDirection = CPbzTools::GetOpeningDirection(pField, bLeaf);
        // Written before the remaining refusals, so the host working carries the direction even if
        // Init then returns false.
        m_pWorking->SetOpeningDirection(lDirection);
        const long lPositionCode = m_pWorkPiece->GetPositionCode();
        if (bVent && (lPositionCode & 0xF) == 4 && pPart && pPart->GetFittingPartCode() == 30381 && lDirection == 30398 &&
            m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(14, 31914), false))
            return Refuse(L"the outward-opening leaf bar has a working of type 14 for fitting sub-type 31914, which takes the "
                          L"place of the drive rod guide");
        // Vents and double-vent profiles skip the rebate tests, as does a part of fitting type 35.
        // The key is 58 for use case 58 and 8 for the other bars, so the chamber and door system
        // limits below do not touch use case 58.
        if (!bVent && !CPbzTools::IsDoubleVentProfile(lUseCase)) {
            const long lKey = lUseCase == 58 ? 58 : 8;
            const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, bLeaf) : nullptr;
            if (pRebate && pPart && pPart->GetFittingType() != 35) {
                if (!RebateProfileTakes(pRebate, lDirection, lKey))
                    return false;
                // A chamber of exactly 20.0 mm still passes.
                if (lKey == 8 && pRebate->GetChamber() > 20.0)
                    return Refuse(L"the rebate profile's chamber {v} mm is above the 20 mm a drive rod guide allows", {},
                                  pRebate->GetChamber());
                if (lKey == 8 && (lDoorSystem == 68 || lDoorSystem == 203))
                    return Refuse(L"the door system {0} takes no drive rod guide on a frame bar with a rebate profile",
                                  {lDoorSystem});
            }
        }
        double dHandle = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemHandleDistance(lDoorSystem, false, false);
        const CPbzFittingPart* pBolt = pPart ? pPart->GetConnFittingPart(9) : nullptr;
        // Only installation type 30798 adds the offset, and only if connected part 9 carries it;
        // otherwise the system's handle distance goes into "Offset" unchanged.
        if (pPart && pPart->GetInstallType() == 30798 && pBolt && pBolt->GetInfo().Includes(L"HandleOffsetYPassiveLeaf"))
            dHandle += pBolt->GetInfo().GetDouble(L"HandleOffsetYPassiveLeaf");
        CEavAttrList measures;
        measures.AddDouble(L"SystemWorkDistance", dWorkDistance);
        measures.AddDouble(L"Offset", dHandle);
        SetFormulaMeasure(measures);
        return true;
    });
}

void CTarmexDriveRodGuidesHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const long lPositionCode = m_pWorkPiece->GetPositionCode();
        const bool bLeaf = m_pWorking->GetLeafFlag();
        // The face starts at 30406 and becomes 30407 only when the door type text agrees with the
        // opening direction. For 30400 the phrase may stand anywhere in the text, for 30398 the
        // whole text must match. Any other direction leaves the key's own opening direction in
        // place.
        if (key.GetSystem() == 85) {
            key.SetProfileFaceFitted(30406);
            const CString strType = CTarmexDoorHelperTools::GetVentFrameDoorVentType(pField);
            const long lDirection = CPbzTools::GetOpeningDirection(pField, true);
            if (lDirection == 30400) {
                key.SetOpeningDirection(30400);
                if (strType.Find(L"nach innen aufschlagend") >= 0)
                    key.SetProfileFaceFitted(30407);
            } else if (lDirection == 30398) {
                key.SetOpeningDirection(30398);
                if (strType == L"Tuerfluegel, nach aussen aufschlagend")
                    key.SetProfileFaceFitted(30407);
            }
        }
        // Code 30755, a missing part and double-vent profiles keep the use case the key already
        // has.
        if (pPart && pPart->GetFittingPartCode() != 30755) {
            const long lPlaceCode = pPart->GetPlaceCode();
            if (CPbzTools::IsVent(lUseCase)) {
                // Position code 0x1004 has 4 as its lowest digit and 1 as its fourth, so it gets
                // 13 at place code 4 and 12 at other places. 0x2004 fails the second test and is
                // left to ModifySearchData.
                if ((lPositionCode & 0xF) == 4 && (lPositionCode & 0xF000) == 0x1000)
                    key.SetPBZUseCaseID(lPlaceCode == 4 ? 13 : 12);
            } else if (!CPbzTools::IsDoubleVentProfile(lUseCase)) {
                if (lUseCase == 58)
                    key.SetPBZUseCaseID(lPositionCode == 31643 && pPart->GetInstallType() == 30798 ? 7 : 3);
                else
                    key.SetPBZUseCaseID(lPlaceCode == 4 && bLeaf && (lPositionCode & 0xF) == 4 ? 4 : 3);
            }
        }
        // An entry in the working info wins over the leaf flag. IsDifferentWorking compares the
        // same entry, not the value derived here.
        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        if (info.Includes(L"InstallationType"))
            key.SetInstallationType(info.GetLong(L"InstallationType"));
        else
            key.SetInstallationType(bLeaf ? 30799 : 30798);
    });
}

bool CTarmexDriveRodGuidesHelper::SetRefPointChangeParameter()
{
    if (!m_pAluWorking)
        return false;
    if (m_pWorking->GetWorkingInfo().GetLong(L"StartEndSide", 0) == 1)
        m_pAluWorking->SetChangeStartEndSide();
    // The lowest digit cannot be 1 and 4 at once, so the two tests below exclude each other and
    // left-right is changed at most once per call.
    const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    if (pPart && pPart->GetFittingType() == 35 && lLowBits == 1)
        m_pAluWorking->SetChangeLeftRightSide();
    if (lLowBits == 4)
        m_pAluWorking->SetChangeLeftRightSide();
    return false;
}

bool CTarmexDriveRodGuidesHelper::IsDifferentWorking(CPbzWorking* pLastWorking)
{
    // Past this line the other working is used without a null test, so it must exist. Stored types
    // 30798 and 30799 make the workings differ; 30798 on both leaves the base test's answer
    // standing.
    if (CTarmexWorkingHelper::IsDifferentWorking(pLastWorking))
        return true;
    return m_pWorking->GetWorkingInfo().GetLong(L"InstallationType", -1) !=
           pLastWorking->GetWorkingInfo().GetLong(L"InstallationType", 0);
}

bool CTarmexDriveRodGuidesHelper::ModifySearchData(CPbzWorkArticleData& key)
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lPositionCode = m_pWorkPiece->GetPositionCode();
    // Takes up the vent position that SetWorkArticleSearchInfo passes over: 0x2004 qualifies,
    // 0x1004 does not. The result tells whether the key was changed.
    if (pPart && pPart->GetFittingPartCode() != 30755 && CPbzTools::IsVent(m_pWorkPiece->GetUseCase()) &&
        (lPositionCode & 0xF) == 4 && (lPositionCode & 0xF000) == 0x2000) {
        key.SetPBZUseCaseID(14);
        return true;
    }
    return false;
}
