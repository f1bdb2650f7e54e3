/*
 * Decides whether a door seal is machined on a bar, and with which measures, search direction and
 * side changes. Init runs a chain of refusals, gathers the formula measures on the way and hands
 * them over in one call at its end. SetWorkArticleSearchInfo then narrows the search key by
 * opening direction, and SetRefPointChangeParameter marks the side changes on the fitting working.
 * The methods share the host working and the bar; a missing fitting part is read as code 0, which
 * matches none of the special codes.
 */
#include "workings/fitting/TarmexDoorSealHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexDoorSealHelper.cpp";

using Tools = CTarmexDoorHelperTools;

bool CTarmexDoorSealHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        const long lType = m_pWorking->GetWorkingType();
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const long lSystem = m_pWorkPiece->GetSystem();
        if (IsOneOf(m_pWorkPiece->GetProfileType(), {131, 207, 208}))
            return Refuse(L"a bar of profile type {0} (131, 207, 208) carries no door seal", {m_pWorkPiece->GetProfileType()});
        if (lCode == 30337 && pField && pField->HasFitting2(2, 30336))
            return Refuse(L"the seal of fitting-part code 30337 gives way to the seal of code 30336 in the same field");
        // Filled step by step below: "OKFF_Dist" for type 26, "InstOffset" for codes other than
        // 30337. Code 30337 with another working type therefore hands over an empty list.
        CEavAttrList measures;
        if (lType == 26) {
            // For code 31557 the threshold joint replaces the rebate profile test, which belongs
            // to the other codes. The use case 58 test after it applies to both.
            if (lCode == 31557) {
                if (!IsThresholdJointFree())
                    return Refuse(L"the threshold seal needs the field's threshold joined to this bar by a joint of type 3 at "
                                  L"the threshold's left side; it is not");
            } else if (pPart && pPart->GetFittingType() == 48 && lUseCase != 58 && pField &&
                       pField->GetRebateProfile2(m_pWorkPiece, true)) {
                return Refuse(L"a seal of fitting type 48 is not machined on a bar of use case {0} that has a rebate profile",
                              {lUseCase});
            }
            if (lUseCase == 58 && (lSystem == 100 || lSystem == 123) && m_pWorking->GetPbzUseCase() != 6)
                return Refuse(L"on a double-door frame bar of system {0} the seal needs the working's use case 6; it is {1}",
                              {lSystem, m_pWorking->GetPbzUseCase()});
            measures.AddDouble(L"OKFF_Dist", m_pWorking->GetWorkingInfo().GetDouble(L"OKFF_Distance", 0.0));
        }
        if (lCode != 30337) {
            const bool bOffsetFitting = pField && (pField->HasFitting4(L"806352") || pField->HasFitting4(L"873356"));
            // Without a field there is no fitting to find, so the measure is still supplied, with
            // 0.0.
            measures.AddDouble(L"InstOffset", bOffsetFitting ? 13.5 : 0.0);
            // The mask picks the third hex digit from the right: 0x0120 gives 0x100 and meets the
            // test, 0x0220 gives 0x200 and does not. Code 30337 skips this test along with the
            // offset.
            if (lUseCase == 31 && (m_pWorkPiece->GetPositionCode() & 0xF00) == 0x100 && pField && pField->HasDoubleVentProfile() &&
                lType == 2)
                return Refuse(L"a bar of use case 31 whose position code has 1 in its third hex digit, in a field with a double-leaf profile, "
                              L"carries no seal of working type 2");
        }
        if (CPbzTools::IsDoubleVentProfile(lUseCase) && CPbzTools::IsInwardOpening(pField, true)) {
            const bool bOvin = CPbzTools::IsOvin_System(lSystem);
            // This exit comes before the system list, so type 4 outside the Ovin systems is
            // accepted whatever the system number, and SetFormulaMeasure is not reached.
            if (lType == 4 && !bOvin)
                return true;
            if (!IsOneOf(lSystem, {68, 168, 226, 227}) && !bOvin)
                return Refuse(L"on the inward-opening double-leaf profile the seal is machined only in the systems 68, 168, 226, "
                              L"227 and the Ovin systems; the bar's system is {0}",
                              {lSystem});
        }
        SetFormulaMeasure(measures);
        return true;
    });
}

// Looks at no more than two connections on the threshold's left side. If the first leads to this
// bar, its type must be 3. Otherwise the second decides: it passes when it has no connected
// profile or leads to this bar, and needs type 3 when it leads to another one. A missing field,
// threshold, side or connection means no.
bool CTarmexDoorSealHelper::IsThresholdJointFree() const
{
    // The part needs no null test as long as the caller has read code 31557 from it, as Init does.
    const CPbzField* pField = m_pWorking->GetFittingPart()->GetField();
    const CPbzProfile* pThreshold = pField ? pField->GetThresHold() : nullptr;
    const CPbzConnectionSide* pSide = pThreshold ? pThreshold->GetConnectionSide(PBZ::eSideLeft) : nullptr;
    const CPbzConnection* pFirst = pSide ? pSide->GetFirstConnection() : nullptr;
    if (!pFirst)
        return false;
    // Bars are matched by ID, and a connection without a profile does not count as this bar.
    const auto IsThisBar = [&](const CPbzConnection* pConnection) {
        return pConnection->GetConnectedProfile() && pConnection->GetConnectedProfile()->GetID() == m_pWorkPiece->GetID();
    };
    if (IsThisBar(pFirst))
        return pFirst->GetConnectionType() == 3;
    const CPbzConnection* pNext = pSide->GetNextConnection(pFirst);
    if (!pNext)
        return false;
    if (!pNext->GetConnectedProfile() || IsThisBar(pNext))
        return true;
    return pNext->GetConnectionType() == 3;
}

void CTarmexDoorSealHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        const long lType = m_pWorking->GetWorkingType();
        const CString strArticle = m_pWorkPiece->GetArticle();
        // System 86 has a rule of its own and does not get to the 31557 branch. Where no condition
        // is met, the key keeps the direction it came with.
        if (m_pWorkPiece->GetSystem() == 86) {
            if (key.GetPBZUseCaseID() == 10 && lType == 3 && lCode == 30337) {
                if (CPbzTools::IsDoorInwardProfile(strArticle))
                    key.SetOpeningDirection(30400);
                else if (CPbzTools::IsDoorOutwardProfile(strArticle))
                    key.SetOpeningDirection(30398);
            }
        } else if (lType == 26 && lCode == 31557) {
            // Bars that are neither an outer frame profile nor use case 58 get 30398 whatever the
            // door does; the rest follow the field's opening. The part cannot be null here, since
            // its code was just compared with 31557.
            if (!CPbzTools::IsDoorOuterFrameProfile(strArticle) && m_pWorkPiece->GetUseCase() != 58)
                key.SetOpeningDirection(30398);
            else
                key.SetOpeningDirection(CPbzTools::IsOutwardOpening(pPart->GetField(), m_pWorking->GetLeafFlag()) ? 30398 : 30400);
        }
    });
}

bool CTarmexDoorSealHelper::SetRefPointChangeParameter()
{
    if (!m_pAluWorking)
        return true;
    const long lHostUseCase = m_pWorking->GetPbzUseCase();
    // Independent of the front-back test below, so one working can get both changes. Position code
    // 0x21 contains bit 0x20 and skips this one; 0x11 with host use case 3 gets it.
    if ((m_pWorkPiece->GetPositionCode() & 0x20) == 0 && lHostUseCase != 2 && lHostUseCase != 6)
        m_pAluWorking->SetChangeLeftRightSide();
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    if (m_pWorking->GetWorkingType() == 2 && (!pPart || pPart->GetFittingType() != 48) && m_pWorkPiece->GetProfileType() == 70)
        m_pAluWorking->SetChangeFrontBackSide();
    return true;
}
