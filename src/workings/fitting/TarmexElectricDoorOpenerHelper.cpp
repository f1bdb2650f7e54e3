/*
 * Places the cut-out of an electric door opener on a door bar. Init tests the opener against the
 * rebate and double-vent profiles and then derives one measure, "DepthDistance", from the system,
 * the opening direction and the kind of bar. SetWorkArticleSearchInfo describes lock, profile and
 * rebate in the search key, and CheckUp later uses that lock to thin out the hits.
 * SetRefPointChangeParameter and SetMacros depend on the same test for the measuring end, so the
 * side change and the mirrored measure have to stay in step.
 */
#include "workings/fitting/TarmexElectricDoorOpenerHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexElectricDoorOpenerHelper.cpp";

using Tools = CTarmexDoorHelperTools;

bool CTarmexElectricDoorOpenerHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        const long lSystem = m_pWorkPiece->GetSystem();
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const bool bVent = CPbzTools::IsVent(lUseCase);
        const bool bDoubleVent = CPbzTools::IsDoubleVentProfile(lUseCase);
        const CString strArticle = m_pWorkPiece->GetArticle();
        const CString strType = Tools::GetVentFrameDoorVentType(pField);
        const bool bInward = strType.Find(L"nach innen aufschlagend") >= 0;
        const long lDoorSystem = pField ? pField->GetDoorSystem(false) : 0;
        CTarmexRebateProfileData* pRebateData = CTarmexDBHandling::GetObjectRebateProfileData();

        double dExtra = 0.0;
        // An inward door type settles the extra on its own: 10.0 on a vent, 0.0 on other bars,
        // without a look at the article.
        if (bInward) {
            if (bVent)
                dExtra = 10.0;
        } else if (IsOneOf(lSystem, {200, 25, 26, 201}) && strArticle == L"868114") {
            dExtra = 5.0;
        }
        const double dWorkDistance = CPbzTools::SelectSystemWorkDistance(lDoorSystem, pPart);
        const double dDistance1 = dWorkDistance + dExtra;
        const long lDirection = CPbzTools::GetOpeningDirection(pField, true);
        // Vents and double-vent bars are checked against other profiles under their own use case.
        // The remaining bars are reduced to two keys, 58 for use case 58 and 8 for anything else.
        const long lKey = bVent || bDoubleVent ? lUseCase : (lUseCase == 58 ? 58 : 8);

        // Code 32107 is exempt from the rebate profile tests, though not from the double-vent test
        // further down.
        if (!bVent && !bDoubleVent && lCode != 32107) {
            if (const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, true) : nullptr) {
                if (!RebateProfileTakes(pRebate, lDirection, lKey))
                    return false;
                const double dOffset = pRebateData->GetLengthOffset(pRebate->GetArticle(), lDirection);
                // The limit sits just below 25, so an offset of 24.995 already counts as 25 and is
                // refused, while 24.99 passes. Key 58 has no such limit.
                if (lKey != 58 && (lCode == 30304 || lCode == 30403) && dOffset > 24.99)
                    return Refuse(L"the rebate profile's length offset {v} mm is 25 mm or more, which an opener of "
                                  L"fitting-part code {0} does not take",
                                  {lCode}, dOffset);
            }
        }
        // A double-vent bar does not have to be tested against its own kind of profile, so this
        // applies to the bars around it.
        if (pField && pField->HasDoubleVentProfile() && !CPbzTools::IsDoubleVentProfile(lKey)) {
            // A passive-leaf handle offset of 0 counts as none.
            const CEavAttrList lock = pField->GetLockAttr(0.0);
            // A passive-leaf handle offset other than 0 lifts the test. Includes comes first, so
            // the value is read only where the lock has it.
            if (!(lock.Includes(L"HandleOffsetYPassiveLeaf") && lock.GetDouble(L"HandleOffsetYPassiveLeaf") != 0.0)) {
                const CPbzProfile* pDoubleVent = pField->GetDoubleVentProfile();
                if (pDoubleVent && !RebateProfileTakes(pDoubleVent, lDirection, lKey))
                    return false;
            }
        }

        // A starting value. System 85 replaces it for both known directions; elsewhere 30398
        // converts it and 30400 replaces it only with the depth key. It stands as it is for 30400
        // without the depth key and for an unknown direction.
        double dDepthDistance = IsOneOf(lSystem, {1200, 25, 26, 1201}) && (lUseCase == 166 || lUseCase == 31) ? dExtra + 22.5
                                                                                                                     : dDistance1;
        const double dSystemDepth = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemDepth(lDoorSystem);
        const bool bDepthKey = bDoubleVent || lUseCase == 58 || m_pWorking->GetPbzUseCase() == 5;
        if (lSystem == 85) {
            double dProfileDepth = m_pWorkPiece->GetDepth();
            if (bDoubleVent || lUseCase == 58) {
                const double dDepth = Tools::GetBarDepth(m_pWorkPiece, lDoorSystem, lDirection);
                // A result of 0 or less counts as no depth found, and the bar's own depth is kept.
                if (dDepth > 0.0)
                    dProfileDepth = dDepth;
            }
            if (lDirection == 30400) {
                double dA = 21.0, dB = 0.0;
                if (bInward) {
                    dA = 14.0;
                    if (bVent)
                        dB = 8.5;
                }
                // An inward vent gets 14.0 + 8.5 = 22.5, an inward frame 14.0, other door types
                // 21.0. A double-vent bar adds what it is deeper than the system: with 75 mm
                // against 70 mm, 21.0 becomes 26.0. A shallower bar lowers the value.
                dDepthDistance = dA + dB + (bDoubleVent ? dProfileDepth - dSystemDepth : 0.0);
            } else if (lDirection == 30398) {
                dDepthDistance = strType == L"Tuerfluegel, nach aussen aufschlagend" ? (bVent ? 14.0 : 22.5) : 21.0;
                // The distance chosen above is only the input here; the result of the conversion
                // to the other face is what goes into the measure.
                dDepthDistance = Tools::GetDistanceFromOtherFace(m_pWorkPiece, lDoorSystem, bDepthKey, dDepthDistance);
            }
        } else {
            // Starts from the plain work distance, so the extra of 5 or 10 does not enter this
            // case.
            if (lDirection == 30400 && bDepthKey)
                dDepthDistance = Tools::GetOutwardDepthDistance(m_pWorkPiece, lDoorSystem, dWorkDistance);
            else if (lDirection == 30398)
                dDepthDistance = Tools::GetDistanceFromOtherFace(m_pWorkPiece, lDoorSystem, bDepthKey, dDepthDistance);
            // Added after the face conversion, so the 1.2 reaches the measure unconverted for
            // either direction.
            if (lSystem == 86)
                dDepthDistance += 1.2;
        }

        // Placed after the last refusal, so a refused opener does not get this far.
        Tools::AddEmergencyLockOffset(m_pWorking, pPart);
        CEavAttrList measures;
        measures.AddDouble(L"DepthDistance", dDepthDistance);
        SetFormulaMeasure(measures);
        return true;
    });
}

void CTarmexElectricDoorOpenerHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        const CString strArticle = m_pWorkPiece->GetArticle();
        // CheckUp compares the hits with this lock. Without a field the key keeps the lock it came
        // with.
        if (pField)
            key.SetLock(pField->GetLock());
        // The article narrows the search only if a use case can be derived for this bar; a result
        // of 0 leaves the key's profile alone.
        if (m_pWorkPiece->GetUseCase() == 58 &&
            CPbzTools::GetPbzUseCase(58, m_pWorkPiece->GetPositionCode(), m_pWorking->GetProfileSide(), pField,
                                     m_pWorkPiece->GetSideIndicator()) != 0)
            key.SetProfile(strArticle);
        // The order is a ranking: profile type 248 wins even if the article is also an outward or
        // inward door profile, and 30407 is the fallback for articles that are neither.
        if (m_pWorkPiece->GetProfileType() == 248)
            key.SetProfil_PBZ(31464);
        else if (CPbzTools::IsDoorOutwardProfile(strArticle))
            key.SetProfil_PBZ(30398);
        else if (CPbzTools::IsDoorInwardProfile(strArticle))
            key.SetProfil_PBZ(30400);
        else
            key.SetProfil_PBZ(30407);
        if (m_pWorking->GetPbzUseCase() == 1) {
            if (CPbzTools::IsDoorOuterFrameProfile(strArticle)) {
                // Reads back the value set by the chain above and must follow it. Only the
                // fallback 30407 turns into 30406; 31464, 30398 and 30400 stay. A bar that is no
                // outer frame profile gets its rebate profile's article instead.
                if (key.GetProfil_PBZ() == 30407)
                    key.SetProfil_PBZ(30406);
            } else if (const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, true) : nullptr) {
                key.SetRebateProfile(pRebate->GetArticle());
            }
        }
        key.SetDoorMiddleCut(pField && pField->HasDoubleVentProfile() ? 30402 : 30300);
    });
}

bool CTarmexElectricDoorOpenerHelper::SetRefPointChangeParameter()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lDirection = CPbzTools::GetOpeningDirection(m_pWorking->GetFittingField(), true);
    if (!m_pAluWorking)
        return true;
    if (lDirection == 30400)
        m_pAluWorking->SetChangeFrontBackSide();
    // SetMacros repeats this test with the same arguments. Changing one without the other would
    // turn the ends without mirroring the measure, or the reverse.
    if (Tools::IsMeasuredFromOtherEnd(pPart, m_pWorking->GetWorkingInfo(), lDirection))
        m_pAluWorking->SetChangeStartEndSide();
    return true;
}

// Without a fitting working there are no macros to mirror. The bar's length is handed over because
// the measure is mirrored along the bar.
void CTarmexElectricDoorOpenerHelper::SetMacros()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lDirection = CPbzTools::GetOpeningDirection(m_pWorking->GetFittingField(), true);
    if (m_pAluWorking && Tools::IsMeasuredFromOtherEnd(pPart, m_pWorking->GetWorkingInfo(), lDirection))
        Tools::MirrorMeasure1(m_pAluWorking->GetMacros(), m_pWorkPiece->GetLength());
}

// Keeps only the hits with the key's lock, provided there is at least one. With lock A in the key,
// hits A, B, A shrink to A, A in their old order, while B, C stay untouched.
void CTarmexElectricDoorOpenerHelper::CheckUp(CPbzWorkArticleData& key, CTVector<CPbzWorkArticleData>& vctHits)
{
    const CString strLock = key.GetLock();
    const auto IsOtherLock = [&](const CPbzWorkArticleData& hit) { return hit.GetLock() != strLock; };
    // Without this test the erase below would empty the list when no hit has the lock. An empty
    // list also returns here, since all_of is true for an empty range.
    if (std::all_of(vctHits.begin(), vctHits.end(), IsOtherLock))
        return;
    vctHits.erase(std::remove_if(vctHits.begin(), vctHits.end(), IsOtherLock), vctHits.end());
}
