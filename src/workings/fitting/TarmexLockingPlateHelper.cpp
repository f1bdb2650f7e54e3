/*
 * Decides whether a bar gets the recess for a locking plate, and fills the key by which the
 * matching rule rows are searched. Init filters by the kind of bar first and then by the rebate
 * profile of the fitting's field. SetWorkArticleSearchInfo goes back to that same field for the
 * lock's attributes and adds what the fitting part and the bar contribute. A missing field is no
 * refusal in either: Init accepts the bar, and the key stays as it came.
 */
#include "workings/fitting/TarmexLockingPlateHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "workings/fitting/TarmexLockHelper.h"

static const wchar_t* const s_pszSource = L".\\TarmexLockingPlateHelper.cpp";

namespace {

constexpr long s_lUseCaseDoubleDoor = 58;
constexpr long s_lCodeLock = 31058;

} // namespace

bool CTarmexLockingPlateHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lUseCase = m_pWorkPiece->GetUseCase();
        // Vent bars are accepted before the field is looked at, so the rebate-profile rules below
        // bind only the other bars.
        if (CPbzTools::IsVent(lUseCase) || CPbzTools::IsDoubleVentProfile(lUseCase))
            return true;
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        // A working without a field and a field without a rebate profile both end as nullptr here,
        // and the bar is then accepted without asking the table.
        const CPbzProfile* pRebateProfile = pField ? pField->GetRebateProfile2(m_pWorkPiece, true) : nullptr;
        if (!pRebateProfile)
            return true;
        const long lOpeningDirection = CPbzTools::GetOpeningDirection(pField, true);
        const CTarmexRebateProfileData& table = *CTarmexDBHandling::GetObjectRebateProfileData();
        // The table is asked with one of two use cases: 58 stays 58, and every other one, say 12,
        // is asked as 8.
        const long lRuleUseCase = lUseCase == s_lUseCaseDoubleDoor ? s_lUseCaseDoubleDoor : 8;
        if (!RebateProfileTakes(pRebateProfile, lOpeningDirection, lRuleUseCase))
            return false;
        const double dOffset = table.GetLengthOffset(pRebateProfile->GetArticle(), lOpeningDirection);
        // With the limit at 24.99, a table value of 25 is refused even if floating point holds it
        // slightly low, while 24.9 passes. A double-door bar skips the test.
        if (lUseCase != s_lUseCaseDoubleDoor && pPart->GetFittingPartCode() == 30403 && dOffset > 24.99)
            return Refuse(L"the rebate profile's length offset {v} mm is 25 mm or more, which a locking plate of fitting-part "
                          L"code 30403 does not take",
                          {}, dOffset);
        return true;
    });
}

void CTarmexLockingPlateHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField)
            return;
        // A numbered lock is found by its lock number, any other by its lock position.
        const CEavAttrList lock = CTarmexLockHelper::IsNumberedLock(*pPart) ? pField->GetLockAttr(pPart->GetLockNumber())
                                                         : pField->GetLockAttr(pPart->GetLockPosition());
        // Each attribute is copied only if the lock has it; otherwise the key keeps the value it
        // came with, not a default.
        if (lock.Includes(L"LockType"))
            key.SetLockType(lock.GetLong(L"LockType"));
        if (lock.Includes(L"LockBoltDistance"))
            key.SetLockBoltDistance(lock.GetDouble(L"LockBoltDistance"));
        if (lock.Includes(L"LockHandleHeight"))
            key.SetLockHandleHeight(lock.GetDouble(L"LockHandleHeight"));

        if (pPart->GetInstallType() == 0 && pPart->GetSubType() == 4)
            key.SetInstallationType(30351);

        const long lUseCase = m_pWorkPiece->GetUseCase();
        if (m_pWorkPiece->GetSystem() == 85) {
            const CString strDoorVentType = CTarmexDoorHelperTools::GetVentFrameDoorVentType(pField);
            // Find gives -1 when the words are absent and 0 when the text begins with them, hence
            // the test for >= 0. The match is case-sensitive.
            key.SetProfileFaceFitted(strDoorVentType.Find(L"nach innen aufschlagend") >= 0 ? 30407 : 30406);
        } else {
            const bool bDoorProfile = CPbzTools::IsDoorOuterFrameProfile(m_pWorkPiece->GetArticle()) ||
                                      CPbzTools::IsVent(lUseCase) || CPbzTools::IsDoubleVentProfile(lUseCase) ||
                                      lUseCase == s_lUseCaseDoubleDoor;
            key.SetProfil_PBZ(bDoorProfile ? 30406 : 30407);
        }

        const long lInstallType = pPart->GetInstallType();
        // The install type is itself the position code, so 31092 is passed on as 31092. With any
        // other install type the key's position stays untouched.
        if ((pPart->GetFittingPartCode() == s_lCodeLock || CTarmexLockHelper::IsNumberedLock(*pPart)) &&
            (lInstallType == 31092 || lInstallType == 31093))
            key.SetPosition(lInstallType);
    });
}

bool CTarmexLockingPlateHelper::IsFittingWorkingForPassiveLeaf()
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    // On such a door the answer is the leaf flag negated: flag set gives false, flag clear gives
    // true. Without a field the opening is not asked and the answer is true.
    return !(pField && CPbzTools::IsAST_Door(pField->GetOpeningTypeAsLong())) || !m_pWorking->GetLeafFlag();
}
