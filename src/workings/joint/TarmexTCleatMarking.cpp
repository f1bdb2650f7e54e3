/*
 * Builds the table key and the formula measures for marking a T-cleat on a bar at a joint.
 * SetWorkingConditions fills numbered condition slots from the bar, the connected profile and the
 * connector, and answers false when the bar takes no marking. SetFormulaMeasure then collects the
 * measures of the same joint into one list and hands it over as the formula. Both resolve the
 * system through the same door-step look-up, so key and measures agree on it. The joint test and
 * the reference-point turns are delegated to the static operations of the hole working.
 */
#include "workings/joint/TarmexTCleatMarking.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/joint/TarmexJointTools.h"
#include "workings/joint/TarmexTCleatHole.h"

#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexTCleatMarking.cpp";

namespace {

bool IsVentOrSashBarType(long lProfileType)
{
    return lProfileType == 235 || lProfileType == 236 || lProfileType == 254;
}

// Both families of systems that leave their vents and sash bars unmarked say so in the same words.
void ReportVentOrSashBar(long lProfileType, long lSystem)
{
    CTarmexJobSummary::GetObjectW().Condition(
        L"the bar's profile type {0} (a vent or sash bar: 235, 236 or 254) takes no T-cleat marking on the system {1}",
        {lProfileType, lSystem});
}

} // namespace

CTarmexTCleatMarking::CTarmexTCleatMarking(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexTCleatMarking::CanWorked()
{
    return CTarmexTCleatHole::CanWorkTCleat(*this, s_pszSource);
}

bool CTarmexTCleatMarking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        const CPbzConnection& connection = *pConnection;
        const CPbzProfile& conn = *connection.GetConnectedProfile();

        // Type 243 leaves here with its own key, so none of the system and profile-class rules
        // below apply to it.
        if (m_eWorkingType == 243) {
            SetJointingType(connection.GetConnectionType());
            SetExtraName(L"Profile", 2);
            SetExtraValue(piece.GetArticle(), 2);
            SetExtraName(L"ConnProfile", 3);
            SetExtraValue(conn.GetArticle(), 3);
            if (conn.GetProfileType() == 1) {
                // Slot 4 gets its name even when neither rebate qualifies; its value is then not
                // set here. A welt of 5 with a depth of 0 does not count, and left wins when both
                // sides qualify.
                SetExtraName(L"ConnProfileWeltSide", 4);
                const auto hasWelt = [](const CPbzFalz& rebate) { return rebate.GetWelt() > 0.1 && rebate.GetWeltDepth() > 0.1; };
                if (hasWelt(conn.GetFalzLeft()))
                    SetExtraValue(L"left", 4);
                else if (hasWelt(conn.GetFalzRight()))
                    SetExtraValue(L"right", 4);
            }
            return true;
        }

        // Joint types 3, 5 and 6 all pass the joint test, but they share the rules stored under 6.
        SetJointingType(static_cast<CElmJointingType::EJointingType>(6));
        const long lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        const CString strSystem = ToString(lSystem);
        const long lType = piece.GetProfileType();

        // Slots 1 and 2 describe the system and the bar, 3 the cleat, 4 a special profile class.
        // Several branches write the same slot, so the order of the blocks from here on decides
        // which call comes last.
        switch (lSystem) {
        case 30: case 46: case 66: case 67: case 68: case 75: case 194: case 203: case 228: case 235: case 238:
            SetPair(1, L"System", strSystem);
            break;
        default:
            if (lSystem == 202 || lSystem == 29) {
                const wchar_t* pszKind = lType == 637 ? L"Fluegelsprosse innen 50"
                                         : lType == 638 ? L"Fluegelsprosse aussen 50"
                                         : lType == 631 ? L"Fluegelprofil QV105V"
                                         : lType == 636 ? L"Fluegelprofil 22"
                                                        : nullptr;
                if (pszKind)
                    SetPair(2, L"ProfileType", pszKind);
                // Must follow the pair above: the system is keyed only if slot 2 no longer bears
                // the name Dummy.
                if (GetExtraName(2) != L"Dummy")
                    SetPair(1, L"System", strSystem);
            } else if (lType == 63 || lType == 64) {
                // Types 63, 64 and 719 are caught before the system families, so the refusals and
                // the reinforcement rule below do not reach them.
                SetPair(4, L"ProfileType", L"Eckpfosten 90° aussen");
            } else if (lType == 719) {
                SetPair(4, L"ProfileType", L"Tuerfluegel QV50N S");
            } else if (lSystem == 101 || CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), lType)) {
                if (IsVentOrSashBarType(lType)) {
                    ReportVentOrSashBar(lType, lSystem);
                    return false;
                }
            } else if (CPbzTools::IsOvin_System(lSystem)) {
                if (IsVentOrSashBarType(lType)) {
                    ReportVentOrSashBar(lType, lSystem);
                    return false;
                }
                // An Ovin bar without inside reinforcement gets no system pair from this branch.
                if (piece.GetInReinforce() > 0.1) {
                    SetPair(1, L"System", strSystem);
                    if (!CPbzTools::IsWF_System(lSystem) && (lType == 59 || lType == 60))
                        SetPair(2, L"ProfileType", L"Pfosten Statik innen");
                }
            }
            break;
        }

        if (CPbzTools::IsSashBarProfile(conn.GetProfileType()))
            SetPair(4, L"ConnProfileType", L"Fluegelsprosse");
        // Runs after the sash-bar test on the connected profile: for a bar of type 549 meeting a
        // sash bar, this is the later write to slot 4.
        if (lType == 549 || lType == 553 || lType == 554 || lType == 555 || lType == 939)
            SetPair(4, L"ProfileType", L"Pivora");
        else if (lType == 1150)
            SetPair(4, L"ProfileType", L"Riegel-Rahmen");

        // System 31 is not in the switch list, so its system pair is set here for this special
        // case.
        if (lSystem == 31 && piece.GetFalz(connection.GetProfileSide()).GetWelt() > 0.1 &&
            CPbzTools::HasProfileThisSide(1318, piece.GetArticle())) {
            SetPair(2, L"ProfileSide", L"L-Seite aussen oeffnend GB");
            SetPair(1, L"System", L"31");
        }
        if ((lSystem == 30 || lSystem == 46 || lSystem == 31) && piece.GetOutReinforce() > 0.1)
            SetPair(2, L"ProfileVerstAussen", L"1");

        const long lCleatType = connection.GetConnectorType();
        // A plain cleat at a right angle is keyed as the straight cleat.
        const bool bStraight = lCleatType == 0 && CTarmexJointTools::IsRightAngle(connection.GetAngle(), 0.0001, false);
        // At a right angle connector type 0 gives "1", while at 45° it stays "0"; type 3 gives "3"
        // at either angle.
        SetPair(3, L"CleatType", bStraight ? CString(L"1") : ToString(lCleatType));
        return true;
    });
}

void CTarmexTCleatMarking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const long lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        double dPosition = connection.GetPosition();
        const double dAngle = connection.GetAngle();
        CEavAttrList measures;

        if (!CTarmexJointTools::IsRightAngle(dAngle, 0.0001, true)) {
            // The joint angle is held in radians and the formulas get degrees: pi/4 becomes 45.
            measures.AddDouble(L"Angle", dAngle * 180.0 / std::numbers::pi);
            CString strArticle;
            CString strCleatWidth;
            // Only connector type 3 is looked up. With any other type both strings stay empty, so
            // an angled joint goes to the question below without an article, and no "CleatWidth"
            // is added.
            if (connection.GetConnectorType() == 3)
                strCleatWidth = CTarmexTCleatHole::FindConnectorParameter(connection, L"CleatWidth", &strArticle);
            if (strCleatWidth.IsEmpty()) {
                CTarmexJointTools::AskMissingCleatData(m_pWorkPiece, strArticle, s_pszSource, __LINE__);
            } else {
                double dCleatWidth = 0.0;
                UtilConvert(strCleatWidth, dCleatWidth);
                measures.AddDouble(L"CleatWidth", dCleatWidth);
            }
        }
        // Must come before "M1", because it may shift dPosition.
        CTarmexTCleatHole::CorrectPosition(conn, dPosition, measures, true);
        measures.AddDouble(L"M1", dPosition);
        measures.AddDouble(L"Chamber", piece.GetChamber());
        // Uses the same 0.1 threshold as the condition pairs, so tiny values count as no
        // reinforcement.
        if (CPbzTools::IsOvin_System(lSystem) && piece.GetInReinforce() > 0.1)
            measures.AddDouble(L"InsideReinforce", piece.GetInReinforce());
        if (piece.GetOutReinforce() > 0.1)
            measures.AddDouble(L"ReinforceOutside", piece.GetOutReinforce());
        measures.AddDouble(L"Welt", piece.GetFalz(connection.GetProfileSide()).GetWelt());
        // The list is moved away here, so every measure has to be added before this line.
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexTCleatMarking::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { CTarmexTCleatHole::ChangeTCleatRefPoints(*this); });
}
