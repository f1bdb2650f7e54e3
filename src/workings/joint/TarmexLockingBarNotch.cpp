/*
 * Selects the rule row for a notch that clears a locking bar, supplies the angle its formulas need
 * and chooses the mirroring. SetWorkingConditions has to succeed first: it checks the joint, fills
 * the numbered name and value slots of the key and sets the jointing type. SetFormulaMeasure reads
 * that type, and both later steps dereference the connection without a check of their own. The
 * German words put into the slots are key data, so a changed spelling selects a different row.
 */
#include "workings/joint/TarmexLockingBarNotch.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/joint/TarmexJointTools.h"

#include <numbers>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexLockingBarNotch.cpp";

namespace {

constexpr long s_lSmokeVentBit = 0x10;

} // namespace

CTarmexLockingBarNotch::CTarmexLockingBarNotch(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexLockingBarNotch::CheckRWAVantrix()
{
    // One bit is masked, so a position code of 0x11 is refused just like 0x10, while 0x01 passes.
    if (m_pWorkPiece->GetPositionCode() & s_lSmokeVentBit)
        return false;
    const CPbzConnection* pConnection = m_pWorking ? m_pWorking->GetConnection() : nullptr;
    const CPbzProfile* pConnected = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    return !(pConnected && (pConnected->GetPositionCode() & s_lSmokeVentBit));
}

bool CTarmexLockingBarNotch::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        // A connection returned here has its connected profile, so the code below uses that
        // profile without a null check.
        const CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        // A bar without a field has no field type to refuse by.
        const CPbzField* pField = piece.GetField();
        // The smoke-vent test runs only for a field of type 11; in other fields such a bar goes on
        // to the key.
        if (pField && pField->GetTypeNumber() == 11 && !CheckRWAVantrix()) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"in a field of type 11 the bar or its joined profile {p} is a smoke vent (position code with 16), "
                L"whose locking bar is not notched",
                {}, 0.0, pConnection->GetConnectedProfile());
            return false;
        }
        const CString& strArticle = piece.GetArticle();
        const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
        const long lUseCase = piece.GetUseCase();
        const long lPlainSystem = piece.GetSystem();
        // Use case 231 is keyed under its base system. The bar's own system is kept beside it,
        // because the vent-frame kind below is asked with that one.
        const long lSystem = lUseCase == 231 ? piece.GetBaseSystemID() : lPlainSystem;
        SetExtraName(L"System", 1);
        SetExtraValue(ToString(lSystem), 1);

        SetExtraName(L"ProfileType", 2);
        if (m_eWorkingType == 257) {
            if (lUseCase == 31 || lUseCase == 166)
                SetExtraValue(L"Tuerfluegel", 2);
            else if (lUseCase == 30)
                SetExtraValue(L"Sockel", 2);
        } else if (m_eWorkingType == 212) {
            SetExtraValue(CTarmexHostLookups::VentFrameType(piece, strArticle, lPlainSystem, lUseCase), 2);
            // Either of the two wordings replaces the frame kind just set; another tInfo text
            // leaves it alone.
            if (CPbzTools::IsOutwardOpening(pField, true) && measures.Includes(L"tInfo")) {
                const CString strInfo = measures.GetString(L"tInfo");
                if (strInfo == L"Vantrix normal")
                    SetExtraValue(L"Fluegel,nach aussen,Vantrix", 2);
                else if (strInfo == L"Vantrix RWA")
                    SetExtraValue(L"Fluegel,nach aussen,Vantrix RWA", 2);
            }
        }

        // The article enters the key for these three systems, and elsewhere where
        // bLockingBarGrooveShift is true. A false flag still ends this chain, so a bar of profile
        // type 251 or 271 that carries the measure keeps its plain kind.
        if (lSystem == 15 || lSystem == 16 || lSystem == 219) {
            SetExtraName(L"Profile", 3);
            SetExtraValue(strArticle, 3);
        } else if (measures.Includes(L"bLockingBarGrooveShift")) {
            if (measures.GetBool(L"bLockingBarGrooveShift")) {
                SetExtraName(L"Profile", 3);
                SetExtraValue(strArticle, 3);
            }
        } else if (piece.GetProfileType() == 251 || piece.GetProfileType() == 271) {
            // Turns "Fluegel,aufschlag" into "Stulpfluegel,aufschlag". The search is
            // case-sensitive, so "Tuerfluegel" stays as it is.
            CString strKind = GetExtraValue(2);
            strKind.Replace(L"Fluegel", L"Stulpfluegel");
            SetExtraValue(strKind, 2);
        }

        if ((lUseCase == 230 || lUseCase == 231) && !CPbzTools::HasPivotWindowVentLockingBarNotch(&piece, m_pWorking)) {
            if (pField)
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the bar of use case {0} is notched only in the field of a pivot window; its field {1} is of opening "
                    L"type {2}",
                    {lUseCase, pField->GetID(), pField->GetOpeningTypeAsLong()});
            else
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the bar of use case {0} is notched only in the field of a pivot window; it lies in no field", {lUseCase});
            return false;
        }
        // Compares the kind after the replacement above: a bar already renamed to
        // "Stulpfluegel,aufschlag" does not match and gets no article here.
        if (lSystem == 167 && GetExtraValue(2) == L"Fluegel,aufschlag" &&
            (measures.GetLong(L"lFittingFlags") & 2) != 0) {
            SetExtraName(L"Profile", 3);
            SetExtraValue(strArticle, 3);
        }
        SetJointingType(pConnection->GetConnectionType());
        return true;
    });
}

void CTarmexLockingBarNotch::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        double dAngle = connection.GetAngle();
        // With a joint angle of 120 degrees, a mitre in the end half gives 60 and one in the start
        // half (180 - 120) / 2 = 30. At a right angle both halves give 45.
        if (m_eJointingType == 2) {
            // A mitre halves the angle the bar's end makes with the joint line.
            dAngle = connection.GetPosition() >= m_pWorkPiece->GetLength() * 0.5 ? dAngle * 0.5
                                                                                   : (std::numbers::pi - dAngle) * 0.5;
        }
        CEavAttrList measures;
        measures.AddDouble(L"Angle", dAngle * 180.0 / std::numbers::pi);
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexLockingBarNotch::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        if (connection.GetPosition() > piece.GetLength() * 0.5)
            SetChangeStartEndSide();
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        const bool bPivotVent = piece.GetUseCase() == 231;
        const bool bLeftRebate12 = piece.GetFalzLeft().GetType() == 12;
        // Outside use case 231 a joint on the left side is mirrored and one on the right is not.
        // In use case 231 the left rebate decides: with type 12 both sides are mirrored, with
        // another type neither is.
        if (eSide == PBZ::eSideLeft && (!bPivotVent || bLeftRebate12))
            SetChangeLeftRightSide();
        else if (eSide == PBZ::eSideRight && bPivotVent && bLeftRebate12)
            SetChangeLeftRightSide();
    });
}
