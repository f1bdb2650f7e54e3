// CTarmexFixing: the system variants with positions of their own: retaining-pin plates, the QV160 and
// QV120 series and the QV70F adjuster kit.

#include "workings/general/TarmexFixing.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexFixingWorking.h"
#include "workings/general/TarmexLayoutTools.h"
#include "working/TarmexHostLookups.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexFixing.cpp";

namespace {

// What the fixing of a three-rail frame (profile type 195) does where the vent's own rail is not known:
// its first rule set is never taken, so only the second rail's fixings at a frame end stand.
constexpr const wchar_t* s_pszRailMissed =
    TARMEX_VENT_RAIL_MISSED(L"the fixing of the rail frame (profile type 195) places no fixing of the vent's rail (at "
                            L"the stretch's start, between and at its end) and only the second rail's fixings where the "
                            L"stretch meets the frame");

long UseCaseOf(const CPbzConnection* pConnection)
{
    const CPbzProfile* pProfile = pConnection->GetConnectedProfile();
    return pProfile ? static_cast<long>(pProfile->GetUseCase()) : -1;
}

double ChamberOf(const CPbzConnection* pConnection)
{
    const CPbzProfile* pProfile = pConnection->GetConnectedProfile();
    return pProfile ? pProfile->GetChamber() : 0.0;
}

bool IsType18(const CPbzConnection* pConnection)
{
    return pConnection->GetConnectionType() == 18;
}

// The long face the QV walks use: side 6, worked on side 4, else side 4, worked on side 6; null when
// neither holds a joint.
const CPbzConnectionSide* ChooseSide(const CPbzWorkPiece& piece, PBZ::EProfileSide& eWorkSide)
{
    const CPbzConnectionSide* pSide = piece.GetConnectionSide(PBZ::eSideRight);
    eWorkSide = PBZ::eSideLeft;
    if (!pSide || pSide->GetConnections().empty()) {
        pSide = piece.GetConnectionSide(PBZ::eSideLeft);
        eWorkSide = PBZ::eSideRight;
    }
    return pSide && !pSide->GetConnections().empty() ? pSide : nullptr;
}

void TraceJoint(const CPbzConnection* pConnection, long lLine)
{
    const CPbzProfile* pProfile = pConnection->GetConnectedProfile();
    CEavTracer::GetObjectW().Trace(
        CEavException::FormatText(L"X = %s, ID = %s", ToString(pConnection->GetPosition()),
                                  ToString(pProfile ? pProfile->GetLinkNo() : 0L)),
        s_pszSource, lLine);
}

} // namespace

// Retaining-pin plates ------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::GoRetainingPinPlate()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        SetRetainingPinPlateWorking(GetFixingType(), vctResult);
        return vctResult;
    });
}

void CTarmexFixing::SetRetainingPinPlateWorking(long /*lFixingType*/, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const double E = m_pWorkPiece->GetSystem() == 237 ? 150.0 : 100.0;
        const double L = m_pWorkPiece->GetLength();
        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(PBZ::eSideNone);
        if (vctMacros.empty())
            return;
        CTVector<CTarmexMacro> vctPlaced;
        auto Place = [&](double dPosition) { CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced); };
        Place(E);
        m_lMaxFixingDistance = 250;
        const double dInner = L - 2.0 * E;
        const long n = CTarmexLayoutTools::GetIntervalCount(dInner, static_cast<double>(m_lMaxFixingDistance));
        for (long k = 1; k < n; ++k)
            Place(E + static_cast<double>(k) * dInner / static_cast<double>(n));
        Place(L - E);
        AppendOnBar(vctPlaced, vctResult);
    });
}

// QV160 ------------------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::QV160_Go()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        PBZ::EProfileSide eWorkSide = PBZ::eSideNone;
        const CPbzConnectionSide* pSide = ChooseSide(*m_pWorkPiece, eWorkSide);
        if (!pSide)
            return vctResult;
        const long lFixingType = GetFixingType();
        const CTVector<CPbzConnection*>& vctConnections = pSide->GetConnections();
        CPbzConnection* pLeft = Checked(vctConnections.front(), __LINE__);
        for (size_t i = 1; i < vctConnections.size(); ++i) {
            CPbzConnection* c = Checked(vctConnections[i], __LINE__);
            if (!c->GetConnectedProfile() || c->GetConnectionType() == 101)
                continue;
            SetWorkingQV160(eWorkSide, pLeft, c, lFixingType, vctResult);
            pLeft = c;
        }
        return vctResult;
    });
}

void CTarmexFixing::SetWorkingQV160(PBZ::EProfileSide eSide, CPbzConnection* pFirst, CPbzConnection* pSecond,
                                    long /*lFixingType*/, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dChamberA = ChamberOf(pFirst);
        const double dChamberB = ChamberOf(pSecond);
        const double eA = 150.0 - dChamberA;
        const double eB = 150.0 - dChamberB;
        const double pA = pFirst->GetPosition() + dChamberA / 2.0;
        const double pB = pSecond->GetPosition() - dChamberB / 2.0;
        if (std::fabs(pA - pB) < eA)
            return;
        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(eSide);
        if (vctMacros.empty())
            return;
        CTVector<CTarmexMacro> vctPlaced;
        // Behind a type-18 joint nothing more of the pair is drilled.
        bool bBlocked = false;
        auto Place = [&](double dPosition) {
            if (bBlocked || (IsType18(pSecond) && dPosition > pSecond->GetPosition())) {
                bBlocked = true;
                return;
            }
            CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced);
        };
        const double f = pA + eA;
        Place(f);
        const double X = (pB - eB) - pA - eA;
        TellParametersRead();
        const long n = CTarmexLayoutTools::GetIntervalCount(X, static_cast<double>(m_lMaxFixingDistance));
        const double d = X / static_cast<double>(n);
        for (long k = 1; k < n; ++k)
            Place(f + static_cast<double>(k) * d);
        Place(pB - eB);
        AppendOnBar(vctPlaced, vctResult);
    });
}

// QV70F adjuster kit ----------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::QV70F_AdjusterKitFixing()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(PBZ::eSideNone);
        if (vctMacros.empty())
            return vctResult;
        const double L = m_pWorkPiece->GetLength();
        CTVector<CTarmexMacro> vctPlaced;
        for (double dPosition : {60.0, 60.0 + (L - 120.0) / 3.0, 60.0 + 2.0 * (L - 120.0) / 3.0, L - 60.0})
            CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced);
        AppendOnBar(vctPlaced, vctResult);
        return vctResult;
    });
}

// QV120 ------------------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::QV120_Go()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        PBZ::EProfileSide eWorkSide = PBZ::eSideNone;
        const CPbzConnectionSide* pSide = ChooseSide(*m_pWorkPiece, eWorkSide);
        if (!pSide)
            return vctResult;
        const long lFixingType = GetFixingType();
        const CTVector<CPbzConnection*>& vctConnections = pSide->GetConnections();
        const size_t n = vctConnections.size();
        auto ClosesAsRail = [](const CPbzConnection* pConnection) {
            return UseCaseOf(pConnection) == 198 || IsType18(pConnection);
        };

        CPbzConnection* pLeft = Checked(vctConnections.front(), __LINE__);
        size_t i = 1;
        while (i < n) {
            CPbzConnection* c = Checked(vctConnections[i], __LINE__);
            if (!c->GetConnectedProfile()) {
                ++i;
                continue;
            }
            if (c->GetConnectionType() != 101 && UseCaseOf(c) != 202) {
                SetWorkingQV120(eWorkSide, pLeft, c, lFixingType, vctResult);
                pLeft = c;
                ++i;
                continue;
            }
            // A default joint or a profile of use case 202 is bridged: the pair closes at it or behind it.
            TraceJoint(c, __LINE__);
            CPbzConnection* x = c;
            if (ClosesAsRail(pLeft)) {
                if (UseCaseOf(c) != 200 || i + 1 >= n)
                    break;
                x = Checked(vctConnections[++i], __LINE__);
                TraceJoint(x, __LINE__);
            } else if (UseCaseOf(c) == 200) {
                if (i + 1 >= n)
                    break;
                CPbzConnection* pFollowing = Checked(vctConnections[i + 1], __LINE__);
                if (ClosesAsRail(pFollowing)) {
                    x = pFollowing;
                    ++i;
                }
            }
            SetWorkingQV120(eWorkSide, pLeft, x, lFixingType, vctResult);
            if (ClosesAsRail(x)) {
                pLeft = x;
                ++i;
                continue;
            }
            if (i + 1 >= n)
                break;
            pLeft = Checked(vctConnections[i + 1], __LINE__);
            TraceJoint(pLeft, __LINE__);
            i += 2;
        }
        return vctResult;
    });
}

void CTarmexFixing::SetWorkingQV120(PBZ::EProfileSide eSide, CPbzConnection* pFirst, CPbzConnection* pSecond,
                                    long /*lFixingType*/, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzProfile* pProfileA = pFirst->GetConnectedProfile();
        const CPbzProfile* pProfileB = pSecond->GetConnectedProfile();
        if (!pProfileA || !pProfileB) {
            CEavTracer::GetObjectW().Trace(CString(L"QV120 fixing: a joint of the pair has no profile"), s_pszSource,
                                           __LINE__);
            return;
        }
        const bool bOuterA = CPbzTools::IsOuterFrame(pProfileA->GetUseCase());
        const bool bOuterB = CPbzTools::IsOuterFrame(pProfileB->GetUseCase());
        // The reference point of a joint and its edge distance; dSign points into the stretch.
        auto Reference = [](const CPbzConnection* c, const CPbzProfile* pProfile, bool bOuter, double dSign,
                            double& dPoint, double& dEdge) {
            const double dHalf = pProfile->GetChamber() / 2.0;
            if (bOuter) {
                dPoint = IsType18(c) ? c->GetPosition() : c->GetPosition() + dSign * dHalf;
                dEdge = 145.0;
                return;
            }
            dEdge = 100.0;
            const double o = CTarmexLayoutTools::GetOffsetX(pProfile->GetArticle());
            dPoint = pProfile->GetFalzLeft().GetWelt() > 0.1 ? c->GetPosition() + dHalf - o
                                                             : c->GetPosition() - dHalf + o;
        };
        double P1 = 0.0;
        double eA = 0.0;
        double P2 = 0.0;
        double eB = 0.0;
        Reference(pFirst, pProfileA, bOuterA, 1.0, P1, eA);
        Reference(pSecond, pProfileB, bOuterB, -1.0, P2, eB);
        CEavTracer::GetObjectW().Trace(
            CEavException::FormatText(L"Point1 = %s, Point2 = %s", ToString(P1), ToString(P2)), s_pszSource, __LINE__);

        // The vent profile whose rail the fixing serves.
        const CPbzProfile* pVent = !bOuterA ? pProfileA : (!bOuterB ? pProfileB : nullptr);
        const long lUseCase = piece.GetUseCase();
        if (!pVent && (lUseCase == 198 || lUseCase == 196 || lUseCase == 197)) {
            const CPbzField* pField = pFirst->GetFieldAfter();
            if (!pField && IsType18(pFirst))
                pField = pFirst->GetFieldBefore();
            if (!pField)
                pField = pSecond->GetFieldBefore();
            if (!pField && IsType18(pSecond))
                pField = pSecond->GetFieldAfter();
            if (pField) {
                if (lUseCase == 198) {
                    const long lPosition = piece.GetPositionCode() & 0xF;
                    pVent = lPosition == 1 ? pField->GetLeftVentProfile()
                                           : (lPosition == 3 ? pField->GetRightVentProfile() : nullptr);
                } else if (!IsType18(pFirst)) {
                    pVent = pField->GetLeftVentProfile();
                } else if (!IsType18(pSecond)) {
                    pVent = pField->GetRightVentProfile();
                }
            }
        }

        // The rail code of the bar's profile type.
        const long lProfileType = piece.GetProfileType();
        const long lSystem = piece.GetSystem();
        const CPbzField* pVentField = pVent ? pVent->GetField() : nullptr;
        const long lVentNo = pVent ? pVent->GetLeafNo() : 0;
        long r = 0;
        long lFirstAnswer = 0;
        if (lProfileType == 192) {
            r = 1;
        } else if (lProfileType == 194) {
            r = 2;
        } else if (lProfileType == 195) {
            lFirstAnswer = CTarmexHostLookups::VentRailNo(piece, lSystem, pVentField, lVentNo, s_pszRailMissed);
            if (lFirstAnswer == 1)
                r = 2;
            else if (lFirstAnswer == 3)
                r = 3;
            else if (lFirstAnswer == 2)
                // A neighbour leaf without a row is one that runs on no third rail: "take 2" is the rule, nothing
                // is lost, so nothing is told.
                r = CTarmexHostLookups::VentRail(lSystem, pVentField, lVentNo - 1).eRail == 3 ? 3 : 2;
        }

        // Four macro sets: the start and the inner fixings (1), the start's second rail (2), the end (3)
        // and the end's second rail (4).
        CTarmexFixingWorking working(m_pWorkPiece);
        working.SetWorkSide(eSide);
        auto Evaluate = [&](long lType) {
            working.SetType(lType);
            return working.Go(m_pWorking);
        };
        const bool b195 = lProfileType == 195;
        CTVector<CTarmexMacro> vctSet1;
        CTVector<CTarmexMacro> vctSet2;
        CTVector<CTarmexMacro> vctSet3;
        CTVector<CTarmexMacro> vctSet4;
        if (!b195 || r == 3 || lFirstAnswer == 1)
            vctSet1 = Evaluate(r);
        if (b195 && bOuterA)
            vctSet2 = Evaluate(r == 2 ? 3 : 2);
        if (b195 && lFirstAnswer == 2) {
            r = CTarmexHostLookups::VentRail(lSystem, pVentField, lVentNo + 1).eRail == 3 ? 3 : 2;
            vctSet3 = Evaluate(r);
            if (r == 3)
                vctSet1 = vctSet3;
        } else {
            vctSet3 = vctSet1;
        }
        if (b195 && bOuterB)
            vctSet4 = Evaluate(r == 2 ? 3 : 2);

        CTVector<CTarmexMacro> vctPlaced;
        bool bBlocked = false;
        auto Place = [&](double dPosition, const CTVector<CTarmexMacro>& vctMacros) {
            CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced);
        };
        auto PlaceUnblocked = [&](double dPosition, const CTVector<CTarmexMacro>& vctA,
                                  const CTVector<CTarmexMacro>* pB) {
            if (bBlocked || (IsType18(pSecond) && dPosition > pSecond->GetPosition())) {
                bBlocked = true;
                return;
            }
            Place(dPosition, vctA);
            if (pB)
                Place(dPosition, *pB);
        };
        const double f = P1 + eA;
        const double X = P2 - eB - P1 - eA;
        if (X >= (eA + eB) / 2.0) {
            PlaceUnblocked(f, vctSet1, &vctSet2);
            TellParametersRead();
            const long n = CTarmexLayoutTools::GetIntervalCount(X, static_cast<double>(m_lMaxFixingDistance));
            for (long k = 1; k < n; ++k)
                PlaceUnblocked(f + static_cast<double>(k) * X / static_cast<double>(n), vctSet1, nullptr);
            PlaceUnblocked(P2 - eB, vctSet3, &vctSet4);
        } else {
            if (IsType18(pFirst)) {
                Place(f, vctSet1);
                Place(f, vctSet2);
            }
            if (IsType18(pSecond)) {
                Place(P2 - eB, vctSet3);
                Place(P2 - eB, vctSet4);
            }
        }
        AppendOnBar(vctPlaced, vctResult);
    });
}
