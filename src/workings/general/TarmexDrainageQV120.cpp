// CTarmexDrainage: the bottom outer-frame bar of a sliding element (use case 196 of the sliding systems)
// carries the rails on which the vents run and, between them, the fixed glazing. Its drainage follows
// the profiles standing on it rather than the fields: one stretch of rail drainage per vent (on the
// rail that vent runs on), one per fixed-glazing field, and at last the chamber drainage of its ends.

#include "workings/general/TarmexDrainage.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "pbz/PbzWorkingTypeFinder.h"
#include "working/ConnectionTypeName.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexLayoutTools.h"
#include "working/TarmexHostLookups.h"

#include <cmath>
#include <memory>

static const wchar_t* const s_pszSource = L".\\TarmexDrainage.cpp";

namespace {

constexpr long s_lJointless = 16;  // a joint the walk makes for itself where an end has none
constexpr long s_lProfileJoint = 18;
constexpr long s_lDefaultJoint = 101;
constexpr long s_lVentUseCase = 200;

void Trace(const CString& strText, long lLine)
{
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine);
}

// What needs the bar a joint meets, in the words of the line that names a joint joining none.
constexpr const wchar_t* s_pszDrainage = L"the drainage";

[[noreturn]] void Critical(const wchar_t* pszText)
{
    throw CCriticalException(CString(pszText));
}

long UseCaseOf(const CPbzProfile* pProfile)
{
    return pProfile ? static_cast<long>(pProfile->GetUseCase()) : 0L;
}

bool IsVentProfile(const CPbzProfile* pProfile)
{
    return UseCaseOf(pProfile) == s_lVentUseCase;
}

// The lowest four bits of a position code tell the two uprights of a vent apart (1 and 3).
long UprightOf(const CPbzProfile* pProfile)
{
    return pProfile ? pProfile->GetPositionCode() & 0xF : 0L;
}

// Bits 12 to 15 equal to 3 mark a profile in a special position.
bool IsSpecialPosition(const CPbzProfile* pProfile)
{
    return pProfile && ((pProfile->GetPositionCode() >> 12) & 0xF) == 3;
}

bool IsSlidingFamily(long lSystem)
{
    return IsOneOf(lSystem, {66, 67, 75, 228});
}

// The rail the vent runs on, as the host's table answers it for lSystem (0 without a row: no rail);
// *ppMissed, if given, becomes the vent where no row answered, else null. The walk asks with the vent's own
// system; a stretch asks with the frame's, whose slots it lays out.
long RailOf(long lSystem, const CPbzProfile* pVent, const CPbzProfile** ppMissed = nullptr)
{
    const CTarmexHostLookups::SVentRail rail = CTarmexHostLookups::VentRail(lSystem, pVent->GetField(), pVent->GetLeafNo());
    if (ppMissed)
        *ppMissed = rail.bRow ? nullptr : pVent;
    return rail.eRail;
}

// Without its row a vent's stretch takes rail 0 and is drained as fixed glazing would be, with the rebate
// notch where a notch rule applies; the note says what was machined, or that the stretch got no drainage
// where the rules give fixed glazing none either.
constexpr const wchar_t* s_pszDrainedAsFixedGlazingWithNotch = TARMEX_VENT_RAIL_MISSED(
    L"the drainage of the sliding frame drains the stretch under that vent as fixed glazing (the rule rows of "
    L"DrainageType kind 17, with the rebate notch) in place of its rail's slots");
constexpr const wchar_t* s_pszDrainedAsFixedGlazing = TARMEX_VENT_RAIL_MISSED(
    L"the drainage of the sliding frame drains the stretch under that vent as fixed glazing (the rule rows of "
    L"DrainageType kind 17) in place of its rail's slots");
constexpr const wchar_t* s_pszNotDrained = TARMEX_VENT_RAIL_MISSED(
    L"the drainage of the sliding frame takes the stretch under that vent for fixed glazing (DrainageType kind 17), "
    L"which the rules give no row either, and leaves it without drainage");

void TraceJoint(const CPbzConnection& connection, long lLine)
{
    const CPbzProfile* pProfile = connection.GetConnectedProfile();
    Trace(CEavException::FormatText(L"X = %s, %s, ID = %s, %s", ToString(connection.GetPosition()),
                                    pProfile ? pProfile->GetProfileName() : CString(),
                                    ToString(pProfile ? pProfile->GetID() : 0L),
                                    GetConnectionTypeName(connection.GetConnectionType())),
          lLine);
}

void TraceKind(long lKind, long lLine)
{
    Trace(CEavException::FormatText(L"DrainageType = %s = %s", ToString(lKind),
                                    CTarmexDrainage::DrainageTypeToString(
                                        static_cast<CTarmexDrainage::EDrainageType>(lKind))),
          lLine);
}

} // namespace

// The walk ------------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexDrainage::QV120_Go()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
        if (!pSide4)
            return vctResult;
        const CTVector<CPbzConnection*>& vctConnections = pSide4->GetConnections();
        if (vctConnections.empty())
            Critical(L"vctConn.size() != NULL");
        const size_t nCount = vctConnections.size();
        const long lDrainageType = GetInfoDrainageType();
        const long lSystem = piece.GetSystem();
        const long lProfileType = piece.GetProfileType();
        if (lSystem == 237 && lDrainageType == CoverDrainage && lProfileType != 1299)
            m_bRetainingPlate = true;
        m_bHasFixingWorking = lSystem == 223 && lProfileType == 192 &&
                              piece.HasWorking(CPbzWorkingTypeFinder(104), false);

        // The joints the walk makes for itself where an end has none; they live for this call.
        std::unique_ptr<CPbzConnection> pStartJoint;
        std::unique_ptr<CPbzConnection> pEndJoint;
        auto MakeJoint = [](std::unique_ptr<CPbzConnection>& pOwner, double dPosition) {
            pOwner = std::make_unique<CPbzConnection>();
            pOwner->SetConnectionType(static_cast<CElmJointingType::EJointingType>(s_lJointless));
            pOwner->SetPosition(dPosition);
            return pOwner.get();
        };
        auto IsMade = [&](const CPbzConnection* pConnection) {
            return pConnection && (pConnection == pStartJoint.get() || pConnection == pEndJoint.get());
        };
        auto TypeOf = [](const CPbzConnection* pConnection) {
            return static_cast<long>(pConnection->GetConnectionType());
        };

        // Where the walk starts.
        CPbzConnection* p = vctConnections.front();
        if (!p)
            Critical(L"pConn1 != NULL");
        size_t nWalkStart = 0;
        const double dHalfChamber = piece.GetChamber() * 0.5;
        if (p->GetFieldBefore()) {
            const CPbzConnectionSide* pSide1 = piece.GetConnectionSide(PBZ::eSideStart);
            if (pSide1 && !pSide1->GetConnections().empty()) {
                p = pSide1->GetFirstConnection();
                if (!p)
                    Critical(L"pConn1 != NULL");
                if (!p->GetConnectedProfile())
                    CTarmexLayoutTools::ThrowJointJoinsNoBar(piece, *p, s_pszDrainage);
            } else if (pSide1) {
                nWalkStart = 1;
            } else if (TypeOf(p) != s_lProfileJoint) {
                p = MakeJoint(pStartJoint, piece.GetFalzLeft().GetWelt() + dHalfChamber);
            } else {
                nWalkStart = 1;
            }
        } else if (IsVentProfile(p->GetConnectedProfile())) {
            p = MakeJoint(pStartJoint, piece.GetFalzRight().GetWelt() + dHalfChamber);
        } else {
            nWalkStart = 1;
        }
        if (nWalkStart == 1 && !p->GetConnectedProfile())
            CTarmexLayoutTools::ThrowJointJoinsNoBar(piece, *p, s_pszDrainage);
        const CPbzConnection* pFirst = p;

        long lRail1 = 0;
        const CPbzProfile* pRail1Missed = nullptr; // the vent of lRail1, where its row is missing
        long lRail2 = 0;
        CPbzConnection* pA = nullptr; // the fixed-glazing field from A to B
        CPbzConnection* pB = nullptr;
        bool bNoVentYet = true;
        CPbzConnection* c = nullptr;
        // A profile of use case 202 bounds a fixed-glazing field: the first one opens it, the next closes it.
        auto BoundFixedGlazing = [&](CPbzConnection* pBound) {
            if (pA && (bNoVentYet || UseCaseOf(pA->GetConnectedProfile()) == 202))
                pB = pBound;
            else
                pA = pBound;
        };
        for (size_t i = nWalkStart; i < nCount; ++i) {
            c = vctConnections[i];
            if (!c)
                Critical(L"pConn2 != NULL");
            const CPbzProfile* cp = c->GetConnectedProfile();
            if (!cp || cp->GetUseCase() == 333)
                continue;
            const CPbzProfile* pp = IsMade(p) ? nullptr : p->GetConnectedProfile();
            if (IsMade(p)) {
                if (IsVentProfile(cp)) {
                    lRail1 = RailOf(cp->GetSystem(), cp, &pRail1Missed);
                    bNoVentYet = false;
                }
            } else if (UseCaseOf(pp) == 198 || TypeOf(p) == s_lProfileJoint) {
                if (IsVentProfile(cp)) {
                    lRail1 = RailOf(cp->GetSystem(), cp, &pRail1Missed);
                    bNoVentYet = false;
                } else if (UseCaseOf(pp) == 198) {
                    pA = p;
                }
            } else if (UseCaseOf(pp) == 202) {
                BoundFixedGlazing(p);
            }

            bool bWalkEnds = false;
            if (TypeOf(c) == s_lDefaultJoint || UseCaseOf(cp) == 202) {
                TraceJoint(*c, __LINE__);
                if (!IsMade(p) && UseCaseOf(pp) == 198)
                    pA = p;
                if (IsVentProfile(cp)) {
                    if (UprightOf(cp) == 1) {
                        // The vent's stretch runs from this upright to its other one.
                        if (i + 1 >= nCount)
                            break;
                        c = vctConnections[++i];
                        if (!c)
                            Critical(L"pConn2 != NULL");
                        TraceJoint(*c, __LINE__);
                        if (IsMade(p) || TypeOf(p) == s_lProfileJoint || UseCaseOf(pp) == 198) {
                            bNoVentYet = false;
                            if (IsVentProfile(c->GetConnectedProfile()))
                                lRail1 = RailOf(c->GetConnectedProfile()->GetSystem(), c->GetConnectedProfile(), &pRail1Missed);
                            pA = nullptr;
                        } else if (IsVentProfile(pp)) {
                            p = vctConnections[i - 1];
                        }
                    }
                    if (UprightOf(c->GetConnectedProfile()) == 3) {
                        if (i + 1 >= nCount) {
                            if (UseCaseOf(c->GetConnectedProfile()) == 198)
                                bWalkEnds = true;
                            else
                                c = MakeJoint(pEndJoint, piece.GetLength() - piece.GetFalzRight().GetWelt() -
                                                             dHalfChamber);
                        } else {
                            CPbzConnection* pNext = vctConnections[i + 1];
                            if (pNext && (IsOneOf(UseCaseOf(pNext->GetConnectedProfile()), {198, 333}) ||
                                          TypeOf(pNext) == s_lProfileJoint)) {
                                c = pNext;
                                ++i;
                            }
                        }
                        if (!bWalkEnds)
                            TraceJoint(*c, __LINE__);
                    }
                }
            }
            if (bWalkEnds)
                break;

            m_pGivenRailMissed = pRail1Missed;
            SetQV120Working(p, c, lRail1, lDrainageType, vctResult, UndefDrainageType);
            m_pGivenRailMissed = nullptr;
            const CPbzProfile* pcp = c->GetConnectedProfile();
            if (!IsMade(c) && UseCaseOf(pcp) == 202)
                BoundFixedGlazing(c);

            if (TypeOf(c) != s_lJointless && TypeOf(c) != s_lProfileJoint && !IsOneOf(UseCaseOf(pcp), {198, 333})) {
                if (i + 1 >= nCount)
                    break;
                CPbzConnection* pNext = vctConnections[i + 1];
                if (pNext && UprightOf(pNext->GetConnectedProfile()) == 1) {
                    c = pNext;
                    ++i;
                }
                TraceJoint(*c, __LINE__);
            }
            pcp = c->GetConnectedProfile();
            if ((TypeOf(c) == s_lJointless || TypeOf(c) == s_lProfileJoint || UseCaseOf(pcp) == 198) && !IsMade(p)) {
                if (IsVentProfile(p->GetConnectedProfile()))
                    lRail2 = RailOf(p->GetConnectedProfile()->GetSystem(), p->GetConnectedProfile());
                else if (UseCaseOf(pcp) == 198 && !IsMade(c))
                    pB = c;
            }
            p = c;
            if (pA && pB) {
                SetQV120Working(pA, pB, lRail2, lDrainageType, vctResult, SHFDrainageFixGlasing);
                pA = nullptr;
                pB = nullptr;
            }
            if (IsMade(c))
                break;
        }
        // A walk that looked at no joint ends where it began.
        SHFOuterFrameChamberDrainage(lDrainageType, vctResult, pFirst, c ? c : p, lRail1, lRail2);
        return vctResult;
    });
}

// One stretch ---------------------------------------------------------------------------------------------

void CTarmexDrainage::SetQV120Working(CPbzConnection* pPrevious, CPbzConnection* pNext, long lRail,
                                      long lDrainageType, CTVector<CTarmexMacro>& vctResult, EDrainageType eKind)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long S = piece.GetSystem();
        const long X = piece.GetProfileType();
        const double dLength = piece.GetLength();
        const CPbzConnection& p = *pPrevious;
        const CPbzConnection& c = *pNext;
        // A joint without a profile is one the walk made for itself.
        const CPbzProfile* pp = p.GetConnectedProfile();
        const CPbzProfile* cp = c.GetConnectedProfile();
        const bool bMadeP = !pp && p.GetConnectionType() == s_lJointless;
        const bool bMadeC = !cp && c.GetConnectionType() == s_lJointless;
        if (!pp && !bMadeP)
            CTarmexLayoutTools::ThrowJointJoinsNoBar(piece, p, s_pszDrainage);
        if (!cp && !bMadeC)
            CTarmexLayoutTools::ThrowJointJoinsNoBar(piece, c, s_pszDrainage);
        const long Zp = bMadeP ? 198 : UseCaseOf(pp);
        const long Zc = bMadeC ? 198 : UseCaseOf(cp);

        double dPoint1 = 0.0;
        double dPoint2 = 0.0;
        double dEdge1 = S == 223 && X == 194 ? 150.0 : 100.0;
        double dEdge2 = dEdge1;
        bool bMiddle = true;
        bool bNotch = false;
        bool bHalf = false;
        long m = 0;

        const CPbzProfile* pVent = nullptr;
        if (Zp == s_lVentUseCase && UprightOf(pp) == 1)
            pVent = pp;
        else if (Zc == s_lVentUseCase && UprightOf(cp) == 3)
            pVent = cp;
        else if (Zp == s_lVentUseCase)
            pVent = pp;
        else if (Zc == s_lVentUseCase)
            pVent = cp;
        long V = -1;
        // The vent whose missing row gave V, and the system its row was asked for: its stretch drains as
        // fixed glazing.
        const CPbzProfile* pRailMissed = nullptr;
        long lMissedSystem = S;
        if (pVent && pVent->GetLeafNo() > 0)
            V = RailOf(S, pVent, &pRailMissed);
        else if (IsOneOf(p.GetConnectionType(), {s_lJointless, s_lProfileJoint}) || c.GetConnectionType() == s_lProfileJoint) {
            V = lRail;
            pRailMissed = m_pGivenRailMissed;
            lMissedSystem = pRailMissed ? pRailMissed->GetSystem() : S;
        }
        else
            V = pVent && pVent->GetField() ? -1 : 0;

        if (IsSlidingFamily(S)) {
            if ((X == 909 || X == 195) && V == 1)
                m = SHFDrainageFixGlasing3Rails;
            bHalf = true;
            dEdge1 = dEdge2 = 50.0;
        } else if (S == 237) {
            dEdge1 = dEdge2 = 150.0;
        }

        if (eKind == SHFDrainageFixGlasing) {
            dPoint1 = p.GetPosition() + (pp ? pp->GetChamber() : piece.GetChamber()) * 0.5;
            dPoint2 = c.GetPosition() - (cp ? cp->GetChamber() : piece.GetChamber()) * 0.5;
            if (S != 237)
                dEdge1 = dEdge2 = 170.0;
        } else {
            // Where a vent stands, the stretch begins at its rebate: the profile's offset from its face.
            auto RebatePoint = [&](const CPbzConnection& joint, const CPbzProfile& profile) {
                const double o = CTarmexLayoutTools::GetOffsetX(profile.GetArticle());
                const double dHalf = profile.GetChamber() * 0.5;
                if (profile.GetFalzLeft().GetWelt() > 0.1)
                    return joint.GetPosition() + dHalf - o - (bHalf ? dHalf : 0.0);
                return joint.GetPosition() - dHalf + o + (bHalf ? dHalf : 0.0);
            };
            if (IsOneOf(Zp, {198, 333}) || (Zp == 202 && pp->GetProfileType() == 699)) {
                dPoint1 = p.GetConnectionType() == s_lProfileJoint
                              ? 0.0
                              : p.GetPosition() + (bMadeP ? piece.GetChamber() : pp->GetChamber()) * 0.5;
                if (Zp == 198) {
                    dEdge1 = 145.0;
                    if (IsSlidingFamily(S)) {
                        dPoint1 = 0.0;
                        dEdge1 = 150.0;
                        dEdge2 = 50.0;
                    } else if (S == 223 && X == 194 && V == 2) {
                        dEdge1 = 100.0;
                        dPoint1 = 0.0;
                    } else if (S == 237) {
                        dEdge1 = V == 2 ? 69.0 : 140.0;
                    }
                }
            } else {
                dPoint1 = RebatePoint(p, *pp);
            }
            if (IsOneOf(Zc, {198, 333}) || (Zc == 202 && cp->GetProfileType() == 699)) {
                dPoint2 = c.GetConnectionType() == s_lProfileJoint ? dLength
                          : bMadeC                               ? c.GetPosition() - piece.GetChamber() * 0.5
                                                                 : c.GetPosition() - cp->GetChamber() * 0.5;
                if (Zc == 198) {
                    dEdge2 = 145.0;
                    if (IsSlidingFamily(S)) {
                        dPoint2 = dLength;
                        dEdge1 = 50.0;
                        dEdge2 = 150.0;
                    } else if (S == 223 && X == 194 && V == 2) {
                        dEdge2 = 100.0;
                        dPoint2 = dLength;
                    } else if (S == 237) {
                        dEdge2 = V == 2 ? 69.0 : 140.0;
                    }
                }
            } else {
                dPoint2 = RebatePoint(c, *cp);
            }
        }
        Trace(CEavException::FormatText(L"Point1 = %s, Point2 = %s", ToString(dPoint1), ToString(dPoint2)), __LINE__);
        if (dPoint2 - dPoint1 <= 150.0)
            return;

        auto Run = [&](long lKind, bool bTrace) { return RunDrainageKind(lDrainageType, lKind, bTrace); };
        auto Place = [&](long lKind, double dE1, double dE2, bool bN, bool bM, bool bFirst, bool bLast) {
            SetQV120Makros(vctResult, Run(lKind, true), dPoint1, dPoint2, dE1, dE2, static_cast<EDrainageType>(lKind),
                           bN, bM, bFirst, bLast);
        };

        if (eKind == SHFDrainageFixGlasing) {
            // A fixed-glazing field drains by the side-rail rules, and in some systems by the rail ones too.
            SetQV120Makros(vctResult, Run(SHFSideRailDrainage, true), dPoint1, dPoint2, dEdge1, dEdge2,
                           SHFSideRailDrainage, false, true, true, true);
            if (S == 105)
                SetQV120Makros(vctResult, Run(SHFDrainageRail1Vent, true), dPoint1, dPoint2, dEdge1, dEdge2,
                               SHFDrainageRail1Vent, false, true, true, true);
            else if (S == 237 && X == 1299)
                Place(SHFDrainageFixGlasing2, dEdge1, dEdge2, true, true, Zp != 198, Zc != 198);
            return;
        }

        const bool bSpecial = (!bMadeP && IsSpecialPosition(pp)) || (!bMadeC && IsSpecialPosition(cp));
        long k = m;
        switch (V) {
        case 0:
            k = SHFDrainageFixGlasing;
            bNotch = true;
            break;
        case 1:
            k = m_bRetainingPlate ? SHFDrainageRail1VentWithRetPlate : m ? m : SHFDrainageRail1Vent;
            if (IsSlidingFamily(S) && bSpecial) {
                if (X == 905)
                    bNotch = true;
                bMiddle = false;
            }
            break;
        case 2:
            k = m_bRetainingPlate ? SHFDrainageRail2VentWithRetPlate : m ? m : SHFDrainageRail2Vent;
            if (IsSlidingFamily(S) && X == 905 && bSpecial) {
                bNotch = true;
                bMiddle = false;
            }
            break;
        case 3:
            k = m ? m : SHFDrainageRail3Vent;
            break;
        default:
            break;
        }
        // The rail drainage of this frame is cut with the fixing working where the bar has one.
        if (k == SHFDrainageRail1Vent && S == 223 && X == 192 && m_bHasFixingWorking)
            return;

        bool bFirst = true;
        bool bLast = true;
        if (X == 1299) {
            if (k == SHFDrainageFixGlasing) {
                bMiddle = false;
                if (Zp == 198)
                    dEdge1 = 100.0 - dPoint1;
                else
                    bFirst = false;
                if (Zc == 198)
                    dEdge2 = 100.0 - (dLength - dPoint2);
                else
                    bLast = false;
            } else if (k == SHFDrainageRail1Vent) {
                if (Zp == 198)
                    dEdge1 = 145.0;
                if (Zc == 198)
                    dEdge2 = 145.0;
            }
        }
        const size_t nPlacedBefore = vctResult.size();
        Place(k, dEdge1, dEdge2, bNotch, bMiddle, bFirst, bLast);
        if (pRailMissed && V == SHFEnums::eRailNone)
            CTarmexHostLookups::TellVentRailMissed(piece, lMissedSystem, pRailMissed->GetField(), pRailMissed->GetLeafNo(),
                                                   vctResult.size() == nPlacedBefore ? s_pszNotDrained
                                                   : m_bNotchPlaced                  ? s_pszDrainedAsFixedGlazingWithNotch
                                                                                     : s_pszDrainedAsFixedGlazing);

        if (k == SHFDrainageRail1Vent) {
            // The locking hole stands at the uprights of the vents, not at a plain frame end.
            bFirst = IsOneOf(Zp, {200, 202}) && pp->GetSubType() != 6;
            bLast = IsOneOf(Zc, {200, 202}) && cp->GetSubType() != 6;
            SetQV120Makros(vctResult, Run(SHFArretierungsBohrung, true), dPoint1, dPoint2, 0.0, 0.0,
                           SHFDrainageRail1Vent, bNotch, false, bFirst, bLast);
        }
        bool bChamberForRail2 = false;
        if (S == 223) {
            if (V == 2 && X == 194) {
                dEdge1 = dEdge2 = 150.0;
                if (Zp == 198) {
                    dEdge1 = 100.0;
                    dPoint1 = 0.0;
                } else if (Zc == 198) {
                    dEdge2 = 100.0;
                    dPoint2 = dLength;
                }
                bChamberForRail2 = true;
            }
        } else if (S == 237 && (V == 2 || V == 3) && !m_bRetainingPlate) {
            bChamberForRail2 = true;
        }
        if (bChamberForRail2) {
            Place(SHFAddChamberDrainageForRail2, dEdge1, dEdge2, bNotch, true, true, true);
            return;
        }
        if (k == SHFDrainageFixGlasing3Rails && pVent && pVent->GetField()) {
            // The inside and outside drainage of a fixed glazing between three rails.
            const double a = IsSlidingFamily(S) ? 50.0 : 0.0;
            const double b = IsSlidingFamily(S) ? 100.0 : 0.0;
            const long lLeaf = pVent->GetLeafNo();
            double P1 = dPoint1 + a;
            double P2 = dPoint2 - a;
            if (lLeaf == 1) {
                P1 = dPoint1 + b;
            } else if (lLeaf >= pVent->GetField()->GetLeafCount()) {
                P1 = dLength - b;
                P2 = dPoint1 + a;
            }
            PlaceMacros(P1, Run(SHFDrainageFixGlasing3RailsInside, false), vctResult);
            PlaceMacros(P2, Run(SHFDrainageFixGlasing3RailsOutside, false), vctResult);
        }
    });
}

CTVector<CTarmexMacro> CTarmexDrainage::RunDrainageKind(long lDrainageType, long lKind, bool bTrace,
                                                        long lFixGlasing) const
{
    if (bTrace)
        TraceKind(lKind, __LINE__);
    CTarmexDrainageWorking working(m_pWorkPiece, nullptr);
    working.SetDrainageType(lDrainageType);
    working.SetType(lKind);
    if (lFixGlasing >= 0)
        working.SetFixGlasing(lFixGlasing != 0);
    return working.Go(m_pWorking);
}

// Placing along one stretch ----------------------------------------------------------------------------------

void CTarmexDrainage::SetQV120Makros(CTVector<CTarmexMacro>& vctResult, CTVector<CTarmexMacro> vctMacros,
                                     double dPoint1, double dPoint2, double dEdge1, double dEdge2,
                                     EDrainageType eKind, bool bNotch, bool bMiddle, bool bFirst, bool bLast)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long S = piece.GetSystem();
        const long X = piece.GetProfileType();
        const double dLength = piece.GetLength();
        double d = -50.0; // from a slot to its notch
        m_bNotchPlaced = false;
        CTVector<CTarmexMacro> vctNotch;
        if (bNotch) {
            vctNotch = RunRebateNotch();
            bNotch = !vctNotch.empty();
        }
        if (vctMacros.empty())
            return;
        ReadDrainageParameters(piece.GetUseCase());
        const bool bMiddleNotch = bNotch && (S == 105 || (S == 237 && X == 1299));
        const bool b1299 = S == 237 && X == 1299;
        if (b1299 && eKind == SHFDrainageFixGlasing2)
            d = -30.0;

        const double dSpan = dPoint2 - dPoint1;
        const double q1 = dPoint1 + dEdge1;
        const double q2 = dPoint2 - dEdge2;
        const double t = q2 - q1;
        if (eKind == SHFSideRailDrainage) {
            if (S == 223)
                m_lMiddleSlotLength = 1200;
            else if (S == 105)
                m_lMiddleSlotLength = 2000;
        } else if (eKind == SHFAddChamberDrainageForRail2 && S == 223) {
            if (piece.GetFalzLeft().GetWeltDepth() == 13.4 || piece.GetFalzRight().GetWeltDepth() == 13.4) {
                m_lMiddleSlotLength = static_cast<long>(std::trunc(t / 250.0) * 250.0);
                m_lMaxSpacing = 250;
            } else {
                m_lMiddleSlotLength = 1200;
            }
        }

        bool bFirstPlaced = false;
        if (t < (dEdge1 + dEdge2) * 0.5) {
            bLast = false;
        } else if (bFirst) {
            PlaceMacros(q1, vctMacros, vctResult);
            bFirstPlaced = true;
            if (bNotch) {
                double dPosition = 0.0;
                if (!CalcFalzNotchMeasure(dPoint1, dPoint2, dPosition, bNotch))
                    dPosition = b1299 && eKind == SHFDrainageFixGlasing ? 250.0 : q1 + d;
                PlaceMacros(dPosition, vctNotch, vctResult);
                m_bNotchPlaced = true;
            }
        }

        if (bMiddle && t > 0.0 && (dSpan > static_cast<double>(m_lMiddleSlotLength) || (!bFirstPlaced && !bLast))) {
            const double G = m_lMaxSpacing > 0 ? static_cast<double>(m_lMaxSpacing) : 0.0;
            std::vector<double> vctPositions;
            if ((G > 0.0 && t < G) || G == 0.0 || eKind == SHFSideRailDrainage)
                vctPositions.push_back((q1 + q2) * 0.5);
            else
                vctPositions = SpacedPositions(q1, t, 1, G);
            for (double dPosition : vctPositions) {
                PlaceMacros(dPosition, vctMacros, vctResult);
                if (bMiddleNotch) {
                    PlaceMacros(dPosition + d, vctNotch, vctResult);
                    m_bNotchPlaced = true;
                }
            }
        }

        if (bLast && IsLastWorkingValid(eKind)) {
            const double dFromEnd = dLength - (dPoint2 - dEdge2);
            PlaceMacrosFromEnd(dFromEnd, vctMacros, vctResult);
            if (bNotch) {
                PlaceMacrosFromEnd(b1299 && eKind == SHFDrainageFixGlasing ? 250.0 : dFromEnd + d, vctNotch, vctResult);
                m_bNotchPlaced = true;
            }
        }
    });
}

bool CTarmexDrainage::IsLastWorkingValid(EDrainageType eKind) const
{
    return !(eKind == SHFDrainageFixGlasing3Rails && IsSlidingFamily(m_pWorkPiece->GetSystem()));
}

bool CTarmexDrainage::CalcFalzNotchMeasure(double dPoint1, double dPoint2, double& dPosition, bool& bNotch) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    if (!IsSlidingFamily(piece.GetSystem()) || piece.GetProfileType() != 905)
        return false;
    // This frame's notch sits once, at the chamber of the end the stretch touches.
    bNotch = false;
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
    const double x = measures.Includes(L"dOffsetX_6") ? measures.GetDouble(L"dOffsetX_6", 0.0) : 0.0;
    const double c = measures.Includes(L"dChamberMe") ? measures.GetDouble(L"dChamberMe", 0.0) : 0.0;
    dPosition = piece.GetLength() > dPoint2 + 0.1 ? dPoint1 + c + x : dPoint2 - c - x;
    return true;
}

// The frame's ends ----------------------------------------------------------------------------------------------

void CTarmexDrainage::SHFOuterFrameChamberDrainage(long lDrainageType, CTVector<CTarmexMacro>& vctResult,
                                                   const CPbzConnection* pFirst, const CPbzConnection* pLast,
                                                   long lRail1, long lRail2)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long S = piece.GetSystem();
        const long X = piece.GetProfileType();
        const double w = piece.GetFalzRight().GetWelt();
        // An end closed by a profile joint gets none of the end drainage.
        const bool bStartOpen = pFirst->GetConnectionType() != s_lProfileJoint;
        const bool bEndOpen = pLast->GetConnectionType() != s_lProfileJoint;
        auto Run = [&](long lKind, bool bTrace, long lFixGlasing = -1) {
            return RunDrainageKind(lDrainageType, lKind, bTrace, lFixGlasing);
        };
        auto AtStart = [&](double p, const CTVector<CTarmexMacro>& vct) { PlaceMacros(p, vct, vctResult); };
        auto AtEnd = [&](double p, const CTVector<CTarmexMacro>& vct) { PlaceMacrosFromEnd(p, vct, vctResult); };

        const CTVector<CTarmexMacro> vctChamber = Run(SHFChamberDrainage, true);
        if (!vctChamber.empty()) {
            // Where rails are told apart, only an end whose vent runs on the first rail drains its chamber.
            const bool bByRail = S == 237 || (S == 223 && X == 194);
            if (!(S == 237 && m_bRetainingPlate)) {
                if (bStartOpen && (!bByRail || lRail1 == 1))
                    AtStart(w + 100.0, vctChamber);
                if (bEndOpen && (!bByRail || lRail2 == 1))
                    AtEnd(w + 100.0, vctChamber);
            }
        }

        if (X == 192) {
            CTVector<CTarmexMacro> vctTopRail = Run(SHFTopRailDrainage, true, lRail1 == 0 ? 1 : 0);
            if (!vctTopRail.empty())
                AtStart(w + 200.0, vctTopRail);
            if (lRail2 != lRail1)
                vctTopRail = Run(SHFTopRailDrainage, false, lRail2 == 0 ? 1 : 0);
            if (!vctTopRail.empty())
                AtEnd(w + 200.0, vctTopRail);
        } else if (X == 195) {
            // Position 0 leaves the notch where its rule puts it.
            const CTVector<CTarmexMacro> vctRail2 = Run(SHFStartRail2Notch, true);
            if (!vctRail2.empty()) {
                CTVector<CTarmexMacro> vctRail3;
                if (bStartOpen) {
                    AtStart(0.0, vctRail2);
                    if (lRail1 == 1) {
                        vctRail3 = Run(SHFStartRail3Notch, false);
                        AtStart(0.0, vctRail3);
                    }
                }
                if (bEndOpen) {
                    AtEnd(0.0, vctRail2);
                    if (lRail2 == 1) {
                        if (vctRail3.empty())
                            vctRail3 = Run(SHFStartRail3Notch, false);
                        AtEnd(0.0, vctRail3);
                    }
                }
            }
        } else if (X == 194) {
            const CTVector<CTarmexMacro> vctRail2 = Run(SHFStartRail2Notch, true);
            if (!vctRail2.empty()) {
                if (lRail1 == 1 && bStartOpen)
                    AtStart(0.0, vctRail2);
                if (lRail2 == 1 && bEndOpen)
                    AtEnd(0.0, vctRail2);
            }
            if (S == 223) {
                const CTVector<CTarmexMacro> vctTopRail = Run(SHFTopRailDrainage, true, 0);
                if (!vctTopRail.empty()) {
                    AtStart(w + 200.0, vctTopRail);
                    AtEnd(w + 200.0, vctTopRail);
                }
            }
        }
    });
}
