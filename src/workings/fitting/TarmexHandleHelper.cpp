/*
 * Works out where a door handle sits on a bar and under which install type its rule rows are
 * found. Init picks one of three routines by working type; each fills a shared list of measures,
 * which Init then hands to the rule formulas in a single call. The routine for types 10 and 11
 * also writes a changed install type back to the fitting part, so what it reads there depends on
 * earlier runs. Side distances start from the system's handle distance and are corrected with the
 * passive-leaf offset of the lock or the connected bolt. The search key and the side change are
 * separate hooks that use none of these measures.
 */
#include "workings/fitting/TarmexHandleHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingSubTypeFinder.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexBoltHelper.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexHandleHelper.cpp";

// Install types are text numbers of five digits; a larger one was already multiplied for a field of
// type code 32 and must not grow again with the part's next working.
static const long s_lLargestInstallType = 99999;

bool CTarmexHandleHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures;
        switch (static_cast<long>(m_pWorking->GetWorkingType())) {
        case 10:
        case 11:
            AddInstallDistanceMeasures(measures);
            break;
        // The one case that can fail: it leaves before SetFormulaMeasure, so no half-filled list
        // reaches the formulas. Types without a case still hand over an empty list.
        case 12:
            if (!AddConnectedHandleMeasures(measures))
                return false;
            break;
        case 13:
            AddOffsetMeasures(measures);
            break;
        default:
            break;
        }
        SetFormulaMeasure(measures);
        return true;
    });
}

// Positions are chosen from the install type as the part holds it on entry. Only afterwards is
// that type replaced or multiplied, so moving the replacement up would change which list below
// matches.
void CTarmexHandleHelper::AddInstallDistanceMeasures(CEavAttrList& measures)
{
    CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    if (!pPart)
        return;
    const CPbzField* pField = pPart->GetField();
    long lInstallType = pPart->GetInstallType();
    const CEavAttrList& info = m_pWorking->GetWorkingInfo();
    if (info.Includes(L"InstallDistance")) {
        const double dDistance = info.GetDouble(L"InstallDistance");
        // On a sliding door system a one-sided handle gets both positions. Type 30374 with
        // distance 1050 gives only HandlePosOutside 1050 on another door, but both measures at
        // 1050 on a sliding one.
        const bool bSliding = CPbzTools::IsSlidingDoor_System(m_pWorkPiece->GetSystem());
        const bool bInside = IsOneOf(lInstallType, {30373, 30760, 31094});
        const bool bOutside = IsOneOf(lInstallType, {30374, 31815, 31418, 31419});
        const bool bBoth = IsOneOf(lInstallType, {30375, 31851, 31420, 31421});
        if (bBoth || bInside || (bOutside && bSliding))
            measures.AddDouble(L"HandlePosInside", dDistance);
        if (bBoth || bOutside || (bInside && bSliding))
            measures.AddDouble(L"HandlePosOutside", dDistance);
    }

    // A passive-leaf handle takes the install type of its active-leaf kind and the passive leaf's offset.
    double dPassiveOffset = 0.0;
    // Starts true and is cleared only in the last branch, so the three passive-leaf types share
    // the side distance step below.
    bool bPassive = true;
    const CEavAttrList lock = GetLockAttr();
    if (lInstallType == 31094) {
        lInstallType = 30373;
        pPart->SetInstallType(lInstallType);
        if (CPbzFittingPart* pBolt = pPart->GetConnFittingPart(9)) {
            const CEavAttrList bolt = GetBoltInfo(pBolt);
            if (bolt.Includes(L"InstallDistance")) {
                // The position taken from the working's own distance goes first, so that the
                // bolt's distance is the one that stands.
                measures.Remove(L"HandlePosInside");
                measures.AddDouble(L"HandlePosInside", bolt.GetDouble(L"InstallDistance"));
            }
            if (bolt.Includes(L"HandleOffsetYPassiveLeaf"))
                dPassiveOffset = bolt.GetDouble(L"HandleOffsetYPassiveLeaf");
        } else {
            dPassiveOffset = lock.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0);
        }
    } else if (lInstallType == 31815 || lInstallType == 31851) {
        lInstallType = lInstallType == 31815 ? 30374 : 30375;
        pPart->SetInstallType(lInstallType);
        dPassiveOffset = lock.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0);
    } else {
        bPassive = false;
    }
    if (bPassive) {
        // A double-vent profile takes up part of a passive offset above 20. With a lock offset of
        // 30 and no bolt, system 79 leaves 30 - 22 = 8 to add to the handle distance, and other
        // systems outside the list leave 5. The threshold is tested on the lock's offset, also
        // when the offset being reduced came from the bolt.
        if (pField && pField->HasDoubleVentProfile() && pField->GetDoubleVentProfile() &&
            lock.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0) > 20.0)
            dPassiveOffset -= IsOneOf(m_pWorkPiece->GetSystem(), {79, 86, 31}) ? 22.0 : 25.0;
        measures.Remove(L"SideDistance");
        measures.AddDouble(L"SideDistance", GetHandleDistance() + dPassiveOffset);
    }
    // Works on the type already turned into its active-leaf one: 31815 becomes 30374 and is then
    // stored as 303740, which the limit keeps from growing again.
    if (pField && pField->GetTypeCode() == 32 && lInstallType <= s_lLargestInstallType)
        pPart->SetInstallType(lInstallType * 10);
}

// Within one handle, the first working on this bar that names an install distance decides. If that
// distance is not above 0, the search goes on with the next connected handle.
bool CTarmexHandleHelper::AddConnectedHandleMeasures(CEavAttrList& measures)
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    double dDistance = 0.0;
    if (pPart) {
        for (const CPbzFittingPart* pHandle : pPart->GetConnFittingParts()) {
            if (pHandle->GetFittingType() != 7 && pHandle->GetFittingType() != 8)
                continue;
            for (const CPbzWorking* pWorking : pHandle->GetWorkings()) {
                if (pWorking->GetWorkPiece() == m_pWorkPiece && pWorking->GetWorkingInfo().Includes(L"InstallDistance")) {
                    dDistance = pWorking->GetWorkingInfo().GetDouble(L"InstallDistance");
                    break;
                }
            }
            if (dDistance > 0.0)
                break;
        }
    }
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!(dDistance > 0.0))
        return Refuse(L"the handle of working type 12 needs the install distance of a connected handle (fitting type 7 or "
                      L"8) on this bar; {f} has none");
    measures.AddDouble(L"HandlePos", dDistance);
    measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());
    // The first connection wins and the second is only a substitute. The rebate is read on the
    // side opposite to the connection's profile side, or with eSideNone when the working has
    // neither connection.
    const CPbzConnection* pConnection = m_pWorking->GetConnection() ? m_pWorking->GetConnection() : m_pWorking->GetConnection2();
    const PBZ::EProfileSide eSide = pConnection ? CPbzTools::GetOppositeSide(pConnection->GetProfileSide()) : PBZ::eSideNone;
    measures.AddDouble(L"Welt", m_pWorkPiece->GetFalz(eSide).GetWelt());
    return true;
}

void CTarmexHandleHelper::AddOffsetMeasures(CEavAttrList& measures)
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    const long lSystem = m_pWorkPiece->GetSystem();
    const long lPositionCode = m_pWorkPiece->GetPositionCode();
    const bool bMarked = (lPositionCode & 0x20) != 0;
    // The whole nibble must equal 1, so 0x300 does not count although it contains bit 0x100. The
    // mark and the nibble are independent: code 0x120 has both.
    const bool bPassiveNibble = (lPositionCode & 0xF00) == 0x100;
    double dOffset = 0.0;
    if (lSystem == 79 || lSystem == 86) {
        if (!CPbzTools::HasOneVent(pField ? pField->GetOpeningTypeAsLong() : 0) && bMarked)
            dOffset = 1.5;
    } else if (lSystem == 68 || lSystem == 194) {
        // The mark is tested before the nibble, so position code 0x120 gives 0.5 here, not -3.0.
        if (bMarked)
            dOffset = 0.5;
        else if (bPassiveNibble)
            dOffset = -3.0;
    }
    // Unlike types 10 and 11, the passive offset is not added to the side distance but handed over
    // as a measure of its own. The shift needs both the lock's offset and the double-vent chamber
    // above 24, on a bar that is not itself the double-vent profile. With a handle distance of 40
    // and both values at 30, SideDistance is 15; at exactly 24 it stays 40.
    if (bPassiveNibble) {
        const CEavAttrList lock = GetLockAttr();
        measures.AddDouble(L"HandleOffsetYPassiveLeaf", lock.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0));
        double dShift = 0.0;
        if (pField && pField->HasDoubleVentProfile() && !CPbzTools::IsDoubleVentProfile(m_pWorkPiece->GetUseCase())) {
            const CPbzProfile* pDoubleVent = pField->GetDoubleVentProfile();
            if (lock.GetDouble(L"HandleOffsetYPassiveLeaf", 0.0) > 24.0 && pDoubleVent && pDoubleVent->GetChamber() > 24.0)
                dShift = 25.0;
        }
        measures.AddDouble(L"SideDistance", GetHandleDistance() - dShift);
    }
    measures.AddDouble(L"Offset", dOffset);
}

double CTarmexHandleHelper::GetHandleDistance() const
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    if (!pField)
        return CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemHandleDistance(0, false, false);
    return CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemHandleDistance(pField->GetDoorSystem(true), false,
                                                                                  pField->HasDoubleVentProfile());
}

// Callers read the offset with a default of 0.0, so a missing field acts like a lock without a
// passive offset.
CEavAttrList CTarmexHandleHelper::GetLockAttr() const
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    return pField ? pField->GetLockAttr(0.0) : CEavAttrList();
}

CEavAttrList CTarmexHandleHelper::GetBoltInfo(CPbzFittingPart* pBolt)
{
    CPbzWorking* pBoltWorking = CTarmexDoorHelperTools::GetFirstWorking(pBolt, 15);
    if (!pBoltWorking)
        return CEavAttrList();
    // The temporary helper stands on the bolt's working and that working's bar and has no fitting
    // working, while the lookup is given the handle's bar. A lookup without result becomes an
    // empty list, which is why the caller tests each name before reading it.
    CTarmexBoltHelper bolt(pBoltWorking, pBoltWorking->GetWorkPiece(), nullptr);
    return CTarmexDoorHelperTools::GetNestedLookupInfo(bolt, m_pWorkPiece, pBoltWorking).value_or(CEavAttrList());
}

void CTarmexHandleHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (m_pWorking->GetWorkingType() != 51 || !pPart)
            return;
        // A key that already names another install type keeps it.
        if (key.GetInstallationType() != 31116 && key.GetInstallationType() != 0)
            return;
        if (pPart->GetFittingPartCode() == 30761) {
            // Code 31118 gets 31120 without a search, but code 30761 must look for its partner on
            // the bar. When both are there, they are looked up under the same type.
            const bool bWithSecond = m_pWorkPiece->HasWorking(
                CPbzWorkingAtTypeAndFittingSubTypeFinder(m_pWorking->GetWorkingType(), 31118), false);
            key.SetInstallationType(bWithSecond ? 31120 : 31119);
        } else if (pPart->GetFittingPartCode() == 31118) {
            key.SetInstallationType(31120);
        }
    });
}

bool CTarmexHandleHelper::SetRefPointChangeParameter()
{
    // The same bit that AddOffsetMeasures reads as bMarked. The toggle is skipped when there is no
    // m_pAluWorking to turn.
    if ((m_pWorkPiece->GetPositionCode() & 0x20) != 0 && m_pAluWorking)
        m_pAluWorking->SetChangeLeftRightSide();
    return true;
}
