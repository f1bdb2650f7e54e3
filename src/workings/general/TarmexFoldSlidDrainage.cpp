/*
 * Pairs the joints on face 4 of a bar into stretches and places drainage macros near both ends of
 * each. Go walks the joints in list order with one index, and hands each accepted pair to
 * SetWorking, which evaluates the drainage rule once and places the result at several positions.
 * Both append to the same result list, so macros come out in stretch order, after a bottom rail's
 * start-rail notch. Go stores the host working first, because SetWorking reads it from the member.
 */
#include "workings/general/TarmexFoldSlidDrainage.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexDrainageWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexFoldSlidDrainage.cpp";

namespace {

void Trace(const CString& strText, long lLine)
{
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine);
}

// Reads the joined profile without a test, so call it only after HasProfile has accepted the
// joint.
void TraceJoint(const CPbzConnection& connection, long lLine)
{
    Trace(CEavException::FormatText(L"X = %s, ID = %s", ToString(connection.GetPosition()),
                                    ToString(connection.GetConnectedProfile()->GetID())),
          lLine);
}

// A joint the pairing can use: it exists and a profile is joined there.
bool HasProfile(const CPbzConnection* pConnection)
{
    return pConnection && pConnection->GetConnectedProfile();
}

} // namespace

CTVector<CTarmexMacro> CTarmexFoldSlidDrainage::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        if (!pSide4 || pSide4->GetConnections().empty()) {
            summary.Condition(L"a fold-sliding bar drains between the joints of face 4; face 4 has none");
            return vctResult;
        }
        const CTVector<CPbzConnection*>& vctConnections = pSide4->GetConnections();
        const long lDrainageType = GetInfoDrainageType();
        const long lUseCase = piece.GetUseCase();
        if (lUseCase == 32) {
            summary.Condition(L"a fold-sliding door vent (use case 32) gets no drainage");
            return vctResult;
        }
        // Counts the stretches found, not the macros made: a pair whose rule yields nothing still
        // suppresses the closing message.
        long lPairs = 0;

        // A bottom rail widens each stretch by half the distance between its third and fourth joint,
        // and gets its start-rail notch once, placed by its rule.
        double h = 0.0;
        // The third joint needs a profile, since its field is read below; the fourth only has to
        // exist, as just its position is used.
        if (lUseCase == 196) {
            if (vctConnections.size() < 4 || !HasProfile(vctConnections[2]) || !vctConnections[3]) {
                Trace(L"Fold-sliding drainage: a bottom rail with fewer than four joints on face 4; no start-rail "
                      L"notch, stretches not widened",
                      __LINE__);
            } else {
                // With the third joint at 1700 and the fourth at 1760, h is 30, and each stretch
                // grows by 30 at both ends. On other bars h stays 0.
                h = (vctConnections[3]->GetPosition() - vctConnections[2]->GetPosition()) * 0.5;
                CTarmexDrainageWorking working(m_pWorkPiece, nullptr);
                working.SetDrainageType(lDrainageType);
                working.SetType(SHFStartRailNotch);
                // Without a field the notch is still evaluated, just with no opening code set
                // here.
                if (const CPbzField* pField = vctConnections[2]->GetConnectedProfile()->GetField())
                    working.SetOpeningCode(pField->GetOpeningCode());
                // These macros are added as they come, without an offset, because the rule has
                // already placed them.
                for (const CTarmexMacro& macro : working.Go(m_pWorking))
                    vctResult.Add(macro);
            }
        }

        // Only bottom rails restrict the connection type. The joint is read without a null test,
        // so HasProfile must come first.
        auto IsPairable = [&](const CPbzConnection* pConnection) {
            return lUseCase != 196 || pConnection->GetConnectionType() == 101;
        };
        size_t i = 0;
        while (i < vctConnections.size()) {
            const CPbzConnection* pA = vctConnections[i];
            // The order of the tests matters: each one relies on the pointers checked by those
            // before it. A also needs a field, because the opening type and code are taken from
            // it.
            if (!HasProfile(pA) || !IsPairable(pA) || !pA->GetConnectedProfile()->GetField()) {
                ++i;
                continue;
            }
            TraceJoint(*pA, __LINE__);
            // From here i stands on the joint after A; a last joint without a partner ends the
            // walk.
            if (++i >= vctConnections.size())
                break;
            // A vent of use case 201 runs from its first joint to the last one of the face.
            const CPbzConnection* pB = lUseCase == 201 ? vctConnections.back() : vctConnections[i];
            if (!HasProfile(pB))
                continue; // passed over: it becomes the next A, which is passed over too
            if (!IsPairable(pB)) {
                // Gives up A together with this joint; the search goes on with the one after it.
                ++i;
                continue;
            }
            TraceJoint(*pB, __LINE__);
            // The index is not moved, so the joint after A is tried as the next A. With leaves 1,
            // 2, 2 the first two joints do not match, and the second and third then form the
            // stretch.
            if (pA->GetConnectedProfile()->GetLeafNo() != pB->GetConnectedProfile()->GetLeafNo())
                continue;
            const CPbzField* pField = pA->GetConnectedProfile()->GetField();
            ++lPairs;
            SetWorking(pA->GetPosition() - h, h + pB->GetPosition(), pField->GetOpeningTypeAsLong(),
                       pField->GetOpeningCode(), lDrainageType, vctResult);
            // Steps past the partner so that no joint is shared by neighbouring stretches: four
            // matching joints give 1-2 and 3-4, not 2-3.
            ++i;
        }
        if (lPairs == 0)
            summary.Condition(L"a fold-sliding bar drains between two joints of face 4 whose joined profiles lie in a "
                              L"field and are of one leaf; its {0} joint(s) on face 4 hold no such pair",
                              {static_cast<long>(vctConnections.size())});
        return vctResult;
    });
}

void CTarmexFoldSlidDrainage::SetWorking(double dStart, double dEnd, long lOpeningType, long lOpeningCode,
                                         long lDrainageType, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lUseCase = piece.GetUseCase();
        const bool bVent201 = lUseCase == 201;
        // Distance of a drainage position from the stretch's end, in mm; it is used alike at both
        // ends.
        const double E = bVent201 ? 82.5 : 75.0;

        CTarmexDrainageWorking working(m_pWorkPiece, nullptr);
        working.SetOpeningType(lOpeningType);
        working.SetOpeningCode(lOpeningCode);
        working.SetDrainageType(lDrainageType);
        const CTVector<CTarmexMacro> vctDrainage = working.Go(m_pWorking);
        // Without drainage macros the stretch gets nothing at all, so a vent of use case 201 gets
        // no rebate notches either.
        if (vctDrainage.empty())
            return;

        const double p1 = dStart + E;
        PlaceMacros(p1, vctDrainage, vctResult);
        // Stays empty except for use case 201; kept so that one notch evaluation serves both ends.
        CTVector<CTarmexMacro> vctNotch;
        if (bVent201) {
            vctNotch = RunRebateNotch();
            PlaceMacros(p1, vctNotch, vctResult);
        }
        // The widening does not move the middle, because h is taken off the start and added to the
        // end.
        if (lUseCase == 196 && lOpeningCode == 0)
            PlaceMacros((dStart + dEnd) * 0.5, vctDrainage, vctResult);
        // The second position keeps its distance from the stretch's end, measured from the bar's far end.
        const double p3 = piece.GetLength() - (dEnd - E);
        PlaceMacrosFromEnd(p3, vctDrainage, vctResult);
        if (bVent201)
            PlaceMacrosFromEnd(p3, vctNotch, vctResult);
    });
}
