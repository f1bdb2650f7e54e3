/*
 * Chooses the key pairs and the reference-point turn for a notch, branching on the bar's use case.
 * Double-vent profiles are keyed from their field, a handful of use cases from the bar and the
 * working info, and the rest from the joint. SetRefPointChangeParameter repeats this split and
 * dereferences the field or the joint untested, relying on SetWorkingConditions having checked it
 * for the same use case. A use case newly keyed without a joint therefore also needs an early
 * return there. Slots are written more than once in places, so the order of the writes decides the
 * key.
 */
#include "workings/joint/TarmexDoorVentNotch.h"

#include "eav/CalcFormula.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "geo/GeoFunc.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/joint/TarmexJointTools.h"
#include "workings/joint/TarmexNotchTools.h"
#include "working/TarmexOpeningTypeWords.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexDoorVentNotch.cpp";

namespace {

// The meeting stile of a door double vent, named by how its vent frame opens ("Stulp, ..."); empty
// for a vent frame whose door-vent type the rules do not know.
CString DoorMeetingStileType(const CString& strDoorVentType)
{
    // A substring search, so prefixed variants match too: "Dorvik HD Tuerfluegel, nach innen
    // aufschlagend" gives "Stulp, nach innen aufschlagend". The comparisons below are for the
    // whole text, so a longer variant falls through to the empty result.
    if (strDoorVentType.Find(L"nach innen aufschlagend") >= 0)
        return L"Stulp, nach innen aufschlagend";
    if (strDoorVentType == L"Tuerfluegel, nach aussen aufschlagend")
        return L"Stulp, nach aussen aufschlagend";
    if (strDoorVentType == L"Tuerfluegel, nach innen" || strDoorVentType == L"Dorvik HD Tuerfluegel, nach innen")
        return L"Stulp, nach innen";
    if (strDoorVentType == L"Tuerfluegel, nach aussen" || strDoorVentType == L"Dorvik HD Tuerfluegel, nach aussen")
        return L"Stulp, nach aussen";
    return CString();
}

// "Tuerfluegel, nach innen" or "..., nach aussen" by the door profile's article; empty for neither.
CString DoorVentDirection(const CString& strArticle)
{
    // Inward is asked first, so it wins should an article answer to both tests.
    if (CPbzTools::IsDoorInwardProfile(strArticle))
        return L"Tuerfluegel, nach innen";
    if (CPbzTools::IsDoorOutwardProfile(strArticle))
        return L"Tuerfluegel, nach aussen";
    return CString();
}

} // namespace

CTarmexDoorVentNotch::CTarmexDoorVentNotch(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexDoorVentNotch::IsProfileKeyedByUseCase() const
{
    // Use case 58 is also keyed without a joint but is not in this list, so SetFormulaMeasure
    // gives it the empty measure list.
    const long lUseCase = m_pWorkPiece->GetUseCase();
    return lUseCase == 71 || lUseCase == 162 || lUseCase == 171 || lUseCase == 450;
}

bool CTarmexDoorVentNotch::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lUseCase = piece.GetUseCase();
        // This may differ from the bar's own system. The tests for 37 and 203 below use this value
        // too, so key and branches agree.
        const long lSystem = CTarmexTools::GetDoorStepSystem(m_pWorkPiece, piece.GetSystem());
        // The additional-profile notch (245) is the same for every system.
        if (m_eWorkingType != 245)
            SetPair(1, L"System", ToString(lSystem));

        // Handled before the joint is looked at: a double-vent profile is keyed even when its
        // working has no joint.
        if (CPbzTools::IsDoubleVentProfile(lUseCase)) {
            const CPbzField* pField = piece.GetField();
            if (!pField) {
                CTarmexJointTools::TraceIncompleteConnection(m_pWorkPiece, nullptr, s_pszSource, __LINE__);
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the bar of use case {0}, a meeting stile, lies in no field (its \"field\"), whose opening "
                    L"names the notch",
                    {lUseCase});
                return false;
            }
            if (CPbzTools::IsWindow(pField->GetOpeningKind())) {
                SetPair(2, L"ProfileType",
                        lSystem == 37 ? L"Fenster, Stulp, nach innen" : L"Fenster, schmaler Stulp, nach innen");
                return true;
            }
            // A field without a vent frame is not a failure. The article is then empty, and the
            // method still returns true even if no profile type could be named.
            const CPbzProfile* pVentFrame = pField->GetVentFrame();
            const CString strVentArticle = pVentFrame ? pVentFrame->GetArticle() : CString();
            if (const CString strType = DoorMeetingStileType(CPbzTools::GetDoorVentType(strVentArticle)); !strType.IsEmpty())
                SetPair(2, L"ProfileType", strType);
            // Runs after the general meeting-stile name because it writes the same slot 2. If the
            // vent frame's article is neither inward nor outward, the earlier name stays.
            if (piece.GetProfileType() == 207 || piece.GetProfileType() == 208) {
                if (CPbzTools::IsDoorInwardProfile(strVentArticle))
                    SetPair(2, L"ProfileType", L"Pendelstulp, nach innen");
                else if (CPbzTools::IsDoorOutwardProfile(strVentArticle))
                    SetPair(2, L"ProfileType", L"Pendelstulp, nach aussen");
            }
            return true;
        }

        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        switch (lUseCase) {
        case 58:
            // Slot 1 received the system above; its value now becomes "0", so rows for use case 58
            // are told apart by article and not by system.
            SetExtraValue(L"0", 1);
            SetPair(2, L"Profile", piece.GetArticle());
            return true;
        case 71:
        case 450:
            SetPair(2, L"ProfileType", lUseCase == 71 ? L"Falzausgleichprofil" : L"Zusatzprofil");
            SetPair(3, L"Profile", piece.GetArticle());
            return true;
        case 162:
            SetPair(2, L"ProfileType", L"Kupplungsprofil");
            SetExtraName(L"OpeningType", 3);
            // Only this coupling profile is notched by the opening of the field it faces on side 1.
            if (piece.GetArticle() == L"811946" && info.GetLong(L"ProfileSide", 0) == 1) {
                // The bar may lie in no field; the opening type is then empty and slot 3 gets no
                // value.
                const CString strOpeningType = piece.GetField() ? piece.GetField()->GetOpeningType() : CString();
                if (piece.GetField())
                    CTarmexOpeningTypeWords::HasWordsToCompare(
                        piece, *piece.GetField(), L"the notch of coupling profile 811946 compares the words \"1D\" and \"2D/1\"");
                // Only these two words reach the key. "2D/1" is written as it is, while "2D"
                // leaves slot 3 with its name alone.
                if (strOpeningType == L"1D" || strOpeningType == L"2D/1")
                    SetExtraValue(strOpeningType, 3);
            }
            SetPair(4, L"Profile", piece.GetArticle());
            return true;
        case 171:
            // Without a notch type in the working info the pair is left out, but the working still
            // counts as keyed.
            if (info.Includes(L"NotchType"))
                SetPair(2, L"NotchType", info.GetString(L"NotchType", CString()));
            return true;
        default:
            break;
        }

        // The remaining use cases depend on the joint. The call has already reported what is
        // missing, so this only gives up, before the joined profile is dereferenced below.
        if (!CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__))
            return false;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& connected = *connection.GetConnectedProfile();

        // The default for slot 2. A panic profile changes only its value to "1"; the L-profile and
        // mitre branches below replace the whole pair with a profile type.
        SetPair(2, L"ConnProfilePanic", L"0");
        if (lSystem == 203 && CTarmexJointTools::IsRightAngle(connection.GetAngle(), GeoFunc::gEpsilon, false))
            SetPair(4, L"PbzType", CTarmexJointTools::GetMachineAxisClass(m_pWorkPiece));
        if (CPbzTools::IsPanicDoorProfile(connected.GetArticle())) {
            SetExtraValue(L"1", 2);
        } else if (lUseCase == 31 || lUseCase == 166) {
            if (piece.GetProfileType() == 209)
                SetPair(2, L"ProfileType", L"L-Profil");
            // Slot 4 may already hold the axis class of system 203; the L-profile takes its place.
            // Slot 2 changes only if the bar's article has an opening direction.
            if (connected.GetProfileType() == 209) {
                SetPair(4, L"ConnProfileType", L"L-Profil");
                if (const CString str = DoorVentDirection(piece.GetArticle()); !str.IsEmpty())
                    SetPair(2, L"ProfileType", str);
            }
        }
        SetJointingType(connection.GetConnectionType());
        if (connection.GetConnectionType() == CElmJointingType::eGehrung) {
            // The mitre against a door frame (use case 30) is notched on the frame, not here.
            if (connected.GetUseCase() == 30) {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the joint {0} at {1} mm is a mitre against the door frame {p} (use case 30), which is notched on "
                    L"the frame instead",
                    {connection.GetID(), std::lround(connection.GetPosition())}, 0.0, &connected);
                return false;
            }
            // A mitre between two profiles of use case 30 never gets here, since the test above
            // has refused it. Slot 2 loses the panic flag to the profile type.
            if (lUseCase == 30) {
                SetPair(2, L"ProfileType", L"SockelUmlaufend");
                SetExtraName(L"ConnProfileType", 4);
                if (const CString str = DoorVentDirection(connected.GetArticle()); !str.IsEmpty())
                    SetExtraValue(str, 4);
            }
        }
        return true;
    });
}

void CTarmexDoorVentNotch::SetFormulaMeasure()
{
    // Their rows compute from constants; the other profiles' rows too, so they get an empty list.
    if (IsProfileKeyedByUseCase() || CPbzTools::IsDoubleVentProfile(m_pWorkPiece->GetUseCase()))
        return;
    SetFormula(CEavCalcFormula());
}

void CTarmexDoorVentNotch::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lUseCase = piece.GetUseCase();
        // Stands before the early returns, so it applies to every use case. A missing
        // "ProfileSide" reads as 0 and turns nothing.
        if (m_pWorking->GetWorkingInfo().GetLong(L"ProfileSide", 0) == 2)
            SetChangeStartEndSide();

        if (CPbzTools::IsDoubleVentProfile(lUseCase)) {
            // The meeting stile is notched from its hinge-side face.
            const CPbzField& field = *piece.GetField();
            PBZ::EProfileSide eSide = PBZ::eSideRight;
            // For a window the hinge side only selects which rebate is read below; the left/right
            // mark is not touched.
            if (CPbzTools::IsWindow(field.GetOpeningKind())) {
                if (!CPbzTools::IsDIN_Rechts(field.GetOpeningCode(), field.GetOpeningTypeAsLong(), false))
                    eSide = PBZ::eSideLeft;
            } else if ((piece.GetPositionCode() & 0xF) == 1) {
                // Only the low four bits of the position code count: 0x21 gives 1 and turns left
                // and right, 0x12 gives 2 and does not.
                SetChangeLeftRightSide();
                eSide = PBZ::eSideLeft;
            }
            if (piece.GetFalz(eSide).GetDirection() == 3)
                SetChangeFrontBackSide();
            return;
        }
        // These use cases must leave before the joint is dereferenced below: 58, 71, 162 and 450
        // were keyed without checking that there is one.
        if (lUseCase == 58 || lUseCase == 162 || lUseCase == 71 || lUseCase == 450 || lUseCase == 300)
            return;
        if (lUseCase == 171) {
            // Use case 171 is turned by its field's opening direction, again without reading a
            // joint.
            if (CPbzTools::IsInwardOpening(piece.GetField(), true))
                SetChangeFrontBackSide();
            return;
        }
        // The rebate that decides front and back lies across from the joint: a joint on the left
        // turns left and right and reads the right-hand rebate.
        const PBZ::EProfileSide eSide = m_pWorking->GetConnection()->GetProfileSide();
        if (eSide == PBZ::eSideLeft)
            SetChangeLeftRightSide();
        if (piece.GetFalz(CPbzTools::GetOppositeSide(eSide)).GetDirection() == 3)
            SetChangeFrontBackSide();
    });
}
