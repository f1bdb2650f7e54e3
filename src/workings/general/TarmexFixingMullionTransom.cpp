// CTarmexFixing: mullions and transoms, walked along both long faces and cut again at the joints of the
// opposite face.

#include "workings/general/TarmexFixing.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

#include <algorithm>

// Splits a mullion or transom into stretches clear of the profiles that meet it and collects the
// fixing macros of all stretches in one result list. The walk takes the joints of side 6, then
// those of side 4, and derives each stretch from the clearances around neighbouring joints; a face
// without a connection side is bounded by the bar's end joints instead. Each stretch then goes
// through a second step, which cuts it at the joints of the opposite face and picks the layout by
// base system. Both steps rely on the joint lists being ordered by position along the bar.
// Stretches and pieces of 1 mm or less are dropped.
static const wchar_t* const s_pszSource = L".\\TarmexFixing.cpp";

namespace {

// A null joint or one without a profile answers false, so callers may pass either without testing
// first.
bool IsUseCase(const CPbzConnection* pConnection, long lUseCase)
{
    const CPbzProfile* pProfile = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    return pProfile && pProfile->GetUseCase() == lUseCase;
}

long TypeOf(const CPbzConnection* pConnection)
{
    return pConnection->GetConnectionType();
}

} // namespace

CTVector<CTarmexMacro> CTarmexFixing::MullionAndTransomFixing()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lFixingType = GetFixingType();
        const double dWelt = GetWelt();
        const double dLength = piece.GetLength();
        const PBZ::EProfileSide eWorkSide = PBZ::eSideLeft;
        const CPbzConnectionSide* pSide6 = piece.GetConnectionSide(PBZ::eSideRight);
        const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);

        // Off6 is the clearance behind a joint and Off4 the one in front of it, both as distances
        // from the joint's position. With a joint at 1000 whose clear stretches end at 970 and
        // start again at 1040, Off4 is 30 and Off6 is 40.
        auto Off6 = [&](const CPbzConnection& c) { return ClearBehind(c, dWelt) - c.GetPosition(); };
        auto Off4 = [&](const CPbzConnection& c) { return c.GetPosition() - ClearBefore(c, dWelt); };
        // Dereferences the profile unchecked: a caller must have established that the joint has
        // one.
        auto HalfLengthSide = [](const CPbzConnection& c) {
            return c.GetConnectedProfile()->GetLengthSideDimension() * 0.5;
        };
        bool bWholeBarDone = false;

        for (int iPass = 1; iPass <= 2; ++iPass) {
            const CPbzConnectionSide* pSide = iPass == 1 ? pSide6 : pSide4;
            const CPbzConnectionSide* pOpposite = iPass == 1 ? pSide4 : pSide6;
            auto LayOut = [&](double dStart, double dEnd, CPbzConnection* pPrevious, CPbzConnection* pNext,
                              double dPreviousCrossing, double dNextCrossing, CPbzField* pField) {
                SetMullionAndTransomFixing(eWorkSide, dStart, dEnd, pPrevious, pNext, dPreviousCrossing, dNextCrossing,
                                           lFixingType, pField, pOpposite, vctResult);
            };

            // A face without joints skips the walk and goes straight to the whole-bar part below.
            bool bWholeBar = !pSide || pSide->GetConnections().empty();
            if (!bWholeBar) {
                const CTVector<CPbzConnection*>& vctConnections = pSide->GetConnections();
                const size_t n = vctConnections.size();
                CPbzConnection* c0 = Checked(vctConnections.front(), __LINE__);
                // With several joints, a first one that has no profile or use case 188 drops this
                // face for the pass; the other face is still walked. The test also guarantees the
                // profile that HalfLengthSide needs for c0 below.
                if (n > 1 && (!c0->GetConnectedProfile() || IsUseCase(c0, 188)))
                    continue;
                // A lone joint without a profile, or of connection type 0, bounds nothing, so the
                // face is treated as if it had no joints.
                if (n == 1 && (!c0->GetConnectedProfile() || TypeOf(c0) == 0)) {
                    bWholeBar = true;
                } else {
                    const double dCrossing0 = Crossing(c0, dWelt);
                    // The stretch in front of the first joint, when the joint stands clear of the bar's start.
                    const double dFrontStart = Off6(*c0);
                    // Both ends of the front stretch are inset by the clearance behind the joint.
                    // With the joint at 1000 and Off6 of 40 the stretch runs from 40 to 960.
                    const double dFrontEnd = c0->GetPosition() - Off6(*c0);
                    const bool bFrontOpened =
                        c0->GetPosition() > HalfLengthSide(*c0) + 1.0 && !c0->GetFieldBefore();
                    if (bFrontOpened) {
                        // A type 11 joint with no field on either side ends the pass for this
                        // face, including the stretches behind the joint.
                        if (TypeOf(c0) == 11 && !c0->GetFieldAfter())
                            continue;
                        // The stretch's only joint goes in as the previous one although it stands
                        // at the far end. The cutting step falls back on the previous joint when
                        // there is no next one, so the last piece still gets a bounding joint.
                        if (dFrontEnd > dFrontStart + 1.0)
                            LayOut(dFrontStart, dFrontEnd, c0, nullptr, dCrossing0, dCrossing0, nullptr);
                    }
                    if (n == 1) {
                        // The profile's far edge must stay more than 1 mm inside the bar: with a
                        // length of 3000 and a half width of 25, the joint has to lie before 2974.
                        const bool bClearOfEnd = c0->GetPosition() + HalfLengthSide(*c0) + 1.0 < dLength;
                        const bool bFirstHalf = c0->GetPosition() < dLength * 0.5;
                        const bool bTypeTwoOrThree = TypeOf(c0) == 2 || TypeOf(c0) == 3;
                        if (!c0->GetFieldAfter() && !(TypeOf(c0) == 11 && !c0->GetFieldBefore()) && bClearOfEnd) {
                            // A front stretch is never laid out twice: its fixings would be drilled again.
                            if (bFrontOpened) {
                                const double dStart = c0->GetPosition() + Off6(*c0);
                                // Behind a front that stands open, the tail is laid out only for a
                                // joint in the second half of the bar that is not of type 2 or 3.
                                // It runs to the bar's very end, whereas the branch below keeps
                                // Off6 clear there.
                                if (!bFirstHalf && !bTypeTwoOrThree && dLength - dStart > 1.0)
                                    LayOut(dStart, dLength, c0, nullptr, dCrossing0, dCrossing0, c0->GetFieldBefore());
                            } else if (bFirstHalf && bTypeTwoOrThree) {
                                const double dStart = c0->GetPosition() + Off6(*c0);
                                const double dEnd = dLength - Off6(*c0);
                                if (dEnd - dStart > 1.0)
                                    LayOut(dStart, dEnd, c0, nullptr, dCrossing0, dCrossing0, c0->GetFieldAfter());
                            }
                        }
                    } else {
                        // p is the last joint that counted, which need not be the list entry
                        // before c, because skipped joints leave it unchanged.
                        CPbzConnection* p = c0;
                        bool bPreviousIsFirst = true;
                        for (size_t i = 1; i < n; ++i) {
                            CPbzConnection* c = Checked(vctConnections[i], __LINE__);
                            const CPbzProfile* pProfile = c->GetConnectedProfile();
                            // Such a joint does not interrupt the stretch: the next one that
                            // counts is measured from p, across the skipped joint.
                            if (!pProfile || TypeOf(c) == 101 || pProfile->GetUseCase() == 188)
                                continue;
                            const CPbzProfile* pPreviousProfile = p->GetConnectedProfile();
                            if (pPreviousProfile && pPreviousProfile->HasLinkProfile(pProfile->GetLinkNo())) {
                                // A linked profile belongs to the one before it: no stretch between them.
                                p = c;
                                bPreviousIsFirst = false;
                                continue;
                            }
                            // The first joint starts the stretch at its position plus Off6, a
                            // later one at its front clearance edge plus twice Off6. For a joint
                            // at 1000 with Off4 of 30 and Off6 of 40 this gives 1040 as the first
                            // joint and 970 + 80 = 1050 as a later one; with equal clearances both
                            // forms agree.
                            const double dStart = bPreviousIsFirst ? p->GetPosition() + Off6(*p)
                                                                   : p->GetPosition() - Off4(*p) + 2.0 * Off6(*p);
                            const double dEnd = c->GetPosition() - Off4(*c);
                            // A field behind p rules the stretch out. Without one, a field in
                            // front of p is enough to allow it; if that is missing too, p must not
                            // be of type 11 and c must have no field in front.
                            const bool bBetween = !p->GetFieldAfter() &&
                                                  (p->GetFieldBefore() || (TypeOf(p) != 11 && !c->GetFieldBefore()));
                            if (dEnd > dStart + 1.0 && bBetween)
                                LayOut(dStart, dEnd, p, c, Crossing(p, dWelt), Crossing(c, dWelt), c->GetFieldBefore());
                            // p moves on even when nothing was laid out, so a refused gap is never
                            // merged into the next stretch.
                            p = c;
                            bPreviousIsFirst = false;
                        }
                        // The tail behind the last joint, which needs its profile to stand clear of the end.
                        CPbzConnection* c = vctConnections.back();
                        // The loop has already run this entry through Checked, so it is not null.
                        // It may still be a joint the loop skipped, hence the new profile test,
                        // which must come before HalfLengthSide. In that case p is an earlier
                        // joint; otherwise p and c are the same one.
                        if (c->GetConnectedProfile() && !c->GetFieldAfter() &&
                            !(TypeOf(c) == 11 && !c->GetFieldBefore()) &&
                            c->GetPosition() + HalfLengthSide(*c) + 1.0 < dLength && TypeOf(c) != 2) {
                            const double dStart = c->GetPosition() + Off4(*c);
                            if (dLength - dStart > 1.0)
                                LayOut(dStart, dLength, p, c, Crossing(p, dWelt), Crossing(c, dWelt),
                                       c->GetFieldBefore());
                        }
                    }
                }
            }
            if (!bWholeBar)
                continue;

            // The whole bar between its end joints.
            CPbzConnection* pS1 = nullptr;
            CPbzConnection* pS2 = nullptr;
            if (const CPbzConnectionSide* pSide1 = piece.GetConnectionSide(PBZ::eSideStart))
                pS1 = pSide1->GetFirstConnection();
            if (const CPbzConnectionSide* pSide2 = piece.GetConnectionSide(PBZ::eSideEnd))
                pS2 = pSide2->GetFirstConnection();
            if (pSide) {
                // A face linked to a frame, mullion or transom is fixed through that profile.
                for (const CPbzConnection* pLink : pSide->GetLinks()) {
                    // The return leaves the whole walk, not just this pass: a link found on side 6
                    // means side 4 is not walked either. Macros collected so far are kept.
                    if (IsUseCase(pLink, 8) || IsUseCase(pLink, 9) || IsUseCase(pLink, 10) || IsUseCase(pLink, 11))
                        return vctResult;
                }
                continue;
            }
            // The passes test different fields of the end joints, the one after in pass 1 and the
            // one before in pass 2. A bar refused in the first pass can therefore still be laid
            // out in the second.
            auto CarriesField = [&](const CPbzConnection* pConnection) {
                return pConnection && (iPass == 1 ? pConnection->GetFieldAfter() : pConnection->GetFieldBefore());
            };
            // Both passes come here for a bar without long-face joints: it is laid out once.
            if (bWholeBarDone || CarriesField(pS1) || CarriesField(pS2))
                continue;
            bWholeBarDone = true;
            // An end without a joint counts as clear right up to the bar's own end, 0 or the full
            // length.
            const double dStart = pS1 ? ClearBehind(*pS1, dWelt) : 0.0;
            const double dEnd = pS2 ? ClearBefore(*pS2, dWelt) : dLength;
            // The field in front of the end joint takes precedence over the one in front of the
            // start joint; with neither, the layout gets null.
            CPbzField* pField = pS2 && pS2->GetFieldBefore() ? pS2->GetFieldBefore()
                                                             : (pS1 ? pS1->GetFieldBefore() : nullptr);
            LayOut(dStart, dEnd, pS1, pS2, Crossing(pS1, dWelt), Crossing(pS2, dWelt), pField);
        }
        return vctResult;
    });
}

void CTarmexFixing::SetMullionAndTransomFixing(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                               CPbzConnection* pPrevious, CPbzConnection* pNext,
                                               double dPreviousCrossing, double dNextCrossing, long lFixingType,
                                               CPbzField* pField, const CPbzConnectionSide* pOppositeSide,
                                               CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dWelt = GetWelt();
        const long lBaseSystem = m_pWorkPiece->GetBaseSystemID();
        const bool bVariableReferencePoints = lBaseSystem == 131 || lBaseSystem == 153;
        auto LayOutPiece = [&](double dFrom, double dTo, CPbzConnection* pFrom, CPbzConnection* pTo,
                               double dFromCrossing, double dToCrossing) {
            // Also catches pieces with a negative length, which arise when a cut's clearance
            // reaches past the end of the stretch.
            if (dTo - dFrom <= 1.0)
                return;
            // The variable-reference-point layout takes no profile names, so they are looked up
            // only for the standard one.
            if (bVariableReferencePoints) {
                SetWorking_VariableReferencePoints(eSide, dFrom, dTo, pFrom, pTo, dFromCrossing, dToCrossing,
                                                   lFixingType, pField, vctResult);
                return;
            }
            auto Name = [](const CPbzConnection* pConnection) {
                const CPbzProfile* pProfile = pConnection ? pConnection->GetConnectedProfile() : nullptr;
                return pProfile ? pProfile->GetProfileName() : CString();
            };
            SetWorking(eSide, dFrom, dTo, pFrom, pTo, dFromCrossing, dToCrossing, lFixingType, pField, Name(pFrom),
                       Name(pTo), vctResult);
        };

        // The joints of the opposite face that lie in the stretch, found by position: the side keeps them
        // ordered along the bar.
        using Iterator = CTVector<CPbzConnection*>::const_iterator;
        Iterator itFirst;
        Iterator itEnd;
        if (pOppositeSide) {
            const CTVector<CPbzConnection*>& vctOpposite = pOppositeSide->GetConnections();
            // The window is open at both ends: for a stretch from 100 to 900, joints above 101 and
            // below 901 count. A joint at the start of the stretch is thus left out, while one
            // exactly at its end still cuts.
            const double dLow = std::max(0.0, dStart + 1.0);
            auto Position = [](const CPbzConnection* pConnection) {
                return Checked(const_cast<CPbzConnection*>(pConnection), __LINE__)->GetPosition();
            };
            // Both binary searches need the list sorted by position; out of order, joints inside
            // the stretch could be missed and fixings placed across a profile.
            itFirst = std::upper_bound(
                vctOpposite.begin(), vctOpposite.end(), dLow,
                [&](double d, const CPbzConnection* pConnection) { return d < Position(pConnection); });
            itEnd = std::lower_bound(
                itFirst, vctOpposite.end(), dEnd + 1.0,
                [&](const CPbzConnection* pConnection, double d) { return Position(pConnection) < d; });
        }

        double dFrom = dStart;
        CPbzConnection* pFrom = pPrevious;
        double dFromCrossing = dPreviousCrossing;
        bool bCut = false;
        // The iterators are set only when there is an opposite side, so the loop must stay behind
        // the same test.
        if (pOppositeSide) {
            for (Iterator it = itFirst; it != itEnd; ++it) {
                CPbzConnection* pCut = Checked(*it, __LINE__);
                // A joint without a profile takes up no room and does not cut the stretch.
                if (!pCut->GetConnectedProfile())
                    continue;
                // The piece ends where the cutting profile's clearance begins, and the next starts
                // where it ends. A stretch from 100 to 900 cut at 500, clear up to 460 and again
                // from 540, gives 100 to 460 and 540 to 900. The start moves on even if the piece
                // in front was too short to lay out.
                LayOutPiece(dFrom, ClearBefore(*pCut, dWelt), pFrom, pCut, dFromCrossing, Crossing(pCut, dWelt));
                dFrom = ClearBehind(*pCut, dWelt);
                pFrom = pCut;
                dFromCrossing = Crossing(pCut, dWelt);
                bCut = true;
            }
        }
        // Without a cut the stretch goes through whole, and a missing next joint is passed on as
        // null rather than replaced by the previous one.
        if (!bCut) {
            LayOutPiece(dStart, dEnd, pPrevious, pNext, dPreviousCrossing, dNextCrossing);
            return;
        }
        // The last piece is bounded by the stretch's next joint, else by its previous one.
        if (pNext)
            LayOutPiece(dFrom, dEnd, pFrom, pNext, dFromCrossing, dNextCrossing);
        else if (pPrevious)
            LayOutPiece(dFrom, dEnd, pFrom, pPrevious, dFromCrossing, dPreviousCrossing);
    });
}
