/*
 * Turns a joint between two bars into what the rule table needs to cut one bar back against the
 * other. CanWorked looks at the bar alone. SetWorkingConditions is the only method here that
 * checks the joint; SetFormulaMeasure and SetRefPointChangeParameter dereference the joint, the
 * joined profile and the partner joint untested, so they may run only after it has returned true.
 * Both read the bar's rebate on the side opposite the joint, and the joined profile's rebate
 * opposite the partner joint's side.
 */
#include "workings/joint/TarmexCutBack.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "geo/GeoFunc.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/joint/TarmexJointTools.h"

#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexCutBack.cpp";

CTarmexCutBack::CTarmexCutBack(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexCutBack::CanWorked()
{
    const double dInside = m_pWorkPiece->GetInReinforce();
    // Written as a negated comparison, so zero, a negative value and even a NaN count as no
    // reinforcement and pass.
    if (!(dInside > 0.0))
        return true;
    CTarmexJobSummary::GetObjectW().Condition(
        L"it cuts back only a bar without an inside reinforcement; the bar's is {v} mm", {}, dInside);
    return false;
}

bool CTarmexCutBack::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        // Null means that the joint, the joined profile or a needed partner joint is missing, and
        // the call has already reported it. Returning false here protects the partner reads in the
        // two methods below.
        const CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        const long lConnType = pConnection->GetConnectedProfile()->GetProfileType();
        SetExtraName(L"ProfileType", 2);
        SetExtraName(L"CleatType", 3);
        SetExtraName(L"ConnProfileType", 4);
        if (piece.GetProfileType() == 58)
            SetExtraValue(L"Dehnungsprofil", 2);
        else if (piece.GetProfileType() == 47)
            SetExtraValue(L"FEBL", 2);
        // Types not listed here or above get no value from these tests; the slots then carry only
        // their names.
        if (lConnType == 58)
            SetExtraValue(L"Dehnungsprofil", 4);
        else if (lConnType == 3 || lConnType == 15 || lConnType == 74 || lConnType == 75 || lConnType == 1101)
            SetExtraValue(L"T-Profil", 4);
        SetJointingType(pConnection->GetConnectionType());
        // The comparison is strict and in radians. A 90 degree joint gets cleat type 2 and the
        // axis class in slot 1; a 45 degree joint gets cleat type 4, and slot 1 is not written.
        if (CTarmexJointTools::IsRightAngle(pConnection->GetAngle(), GeoFunc::gEpsilon, false)) {
            SetExtraValue(L"2", 3);
            SetExtraName(L"PbzType", 1);
            SetExtraValue(CTarmexJointTools::GetMachineAxisClass(m_pWorkPiece), 1);
        } else {
            SetExtraValue(L"4", 3);
        }
        // Has to stay after the joined profile's type, because both write slot 4 and this value
        // must be the later one.
        if (CPbzTools::IsOvin_BS_GlidonWindow(&piece))
            SetExtraValue(L"GlidonWindow", 4);
        return true;
    });
}

void CTarmexCutBack::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const CPbzFalz rebate = piece.GetFalz(CPbzTools::GetOppositeSide(connection.GetProfileSide()));
        const CPbzFalz connRebate =
            conn.GetFalz(CPbzTools::GetOppositeSide(connection.GetPartnerConnection()->GetProfileSide()));
        double dConnWelt = connRebate.GetWelt();
        double dConnWeltDepth = connRebate.GetWeltDepth();
        // Rebates facing opposite ways leave nothing of the connected welt to cut back to; direction 2
        // faces both ways.
        if (rebate.GetDirection() != connRebate.GetDirection() && rebate.GetDirection() != 2 && connRebate.GetDirection() != 2) {
            dConnWelt = 0.0;
            dConnWeltDepth = 0.0;
        }
        // Converts radians to degrees and folds obtuse angles back: a joint at 120 degrees gives
        // 60, one at 60 stays 60.
        const double dAngle = CTarmexJointTools::GetNotchAngle(connection.GetAngle());
        CEavAttrList measures;
        measures.AddDouble(L"Welt", rebate.GetWelt());
        measures.AddDouble(L"WeltDe", rebate.GetWeltDepth());
        measures.AddDouble(L"Depth", piece.GetDepth());
        measures.AddDouble(L"ConnWelt", dConnWelt);
        measures.AddDouble(L"Zugabe", 0.5);
        measures.AddDouble(L"Angle", dAngle);
        measures.AddDouble(L"ConnWeltDe", dConnWeltDepth);
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexCutBack::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        // The angle is taken as its supplement in the first half of the bar and as it stands
        // beyond the middle. On a 2000 mm bar, a 60 degree joint at 10 mm gives 120 degrees here;
        // at 1990 mm it gives 60 and also turns start and end.
        double dAngle = std::numbers::pi - connection.GetAngle();
        if (connection.GetPosition() > piece.GetLength() * 0.5) {
            SetChangeStartEndSide();
            dAngle = connection.GetAngle();
        }
        // The 0.0001 rad margin keeps a right angle from turning left and right through rounding.
        // A joint on a start or end side never turns them.
        if ((dAngle > std::numbers::pi / 2.0 + 0.0001 && eSide == PBZ::eSideLeft) ||
            (dAngle < std::numbers::pi / 2.0 - 0.0001 && eSide == PBZ::eSideRight))
            SetChangeLeftRightSide();
        CPbzFalz rebate = piece.GetFalz(CPbzTools::GetOppositeSide(eSide));
        // A bar rebate of type 2 does not decide the direction itself; the local copy is replaced
        // by the joined profile's rebate before the test below.
        if (rebate.GetType() == 2)
            rebate = connection.GetConnectedProfile()->GetFalz(
                CPbzTools::GetOppositeSide(connection.GetPartnerConnection()->GetProfileSide()));
        if (rebate.GetDirection() == 5)
            SetChangeFrontBackSide();
    });
}
