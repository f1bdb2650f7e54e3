// CTarmexDrainage: the bars that get a layout of their own instead of the field walk: retaining-pin
// plates, parapet profiles and the bottom transoms of unitised facades; and the hand-over of
// fold-sliding bars to their driver.

#include "workings/general/TarmexDrainage.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFoldSlidDrainage.h"

#include <cmath>
#include "working/TarmexHostLookups.h"

// Computes drainage macros for bars whose slots follow fixed distances or joint pairs. Each Go
// method for a plate, parapet or transom starts with an empty vector and checks its preconditions.
// A failed check leaves a note in the job summary and returns what has been collected so far.
// Otherwise a Set method gets macros for a drainage type from RunDrainageType and repeats them
// along the bar through PlaceMacros and PlaceMacrosFromEnd, appending to the caller's vector. The
// plate and transom layouts also write the members m_lMaxSpacing and m_lMiddleSlotLength.
// Fold-sliding bars skip all this and return their driver's macros unchanged.
static const wchar_t* const s_pszSource = L".\\TarmexDrainage.cpp";

namespace {

// Two joints belong to one leaf when both joined profiles are known and carry the same leaf number.
bool IsSameLeaf(const CPbzConnection& a, const CPbzConnection& b)
{
    // A joint without a connected profile matches nothing, so two such joints are never merged
    // into one leaf.
    const CPbzProfile* pA = a.GetConnectedProfile();
    const CPbzProfile* pB = b.GetConnectedProfile();
    return pA && pB && pA->GetLeafNo() == pB->GetLeafNo();
}

} // namespace

// The driver lives only for this call and works on the pWorking passed in, whereas RunDrainageType
// uses the member m_pWorking.
CTVector<CTarmexMacro> CTarmexDrainage::GoFoldSlidDrainage(CPbzWorking* pWorking)
{
    CTarmexFoldSlidDrainage drainage(m_pWorkPiece);
    return drainage.Go(pWorking);
}

// Builds a fresh working for each call, so the type set here does not carry over to the next one.
// The returned macros are not yet placed on the bar; callers do that, often at several positions
// with the same set.
CTVector<CTarmexMacro> CTarmexDrainage::RunDrainageType(long lType, bool bTrace) const
{
    if (bTrace)
        CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"DrainageType = %s = %s", ToString(lType),
                                                                 DrainageTypeToString(static_cast<EDrainageType>(lType))),
                                       s_pszSource, __LINE__);
    CTarmexDrainageWorking working(m_pWorkPiece, nullptr);
    working.SetDrainageType(lType);
    return working.Go(m_pWorking);
}

// Retaining-pin plates ------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexDrainage::GoRetainingPinPlate()
{
    // A return inside the lambda leaves only the lambda; its value becomes the method's result
    // through EavCatchChain.
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        if (GetInfoDrainageType() == OpenDrainage) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"a retaining-pin plate (use case 1) gets no open drainage (DrainageType 2)");
            return vctResult;
        }
        const CPbzConnectionSide* pSide4 = m_pWorkPiece->GetConnectionSide(PBZ::eSideLeft);
        if (!pSide4) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"a retaining-pin plate drains between the joints of face 4; face 4 has none");
            return vctResult;
        }
        const CTVector<CPbzConnection*>& vctConnections = pSide4->GetConnections();
        const double dLength = m_pWorkPiece->GetLength();
        double dStart = 0.0;
        double dEnd = dLength;
        bool bFirstField = true;
        // Walks the joints and closes a field halfway between neighbouring leaves. On a bar of
        // 3000 with one leaf's joints at 100 and 1400 and another's at 1600 and 2900, the first
        // field is 0 to 1500 and the second 1500 to 3000.
        for (size_t i = 0; i < vctConnections.size(); ++i) {
            const CPbzConnection* pConnection = vctConnections[i];
            if (!pConnection)
                continue;
            if (pConnection->GetConnectionType() == 101) {
                // The joints of one leaf (its two uprights) bound no field between them.
                if (i + 1 < vctConnections.size() && vctConnections[i + 1] &&
                    IsSameLeaf(*pConnection, *vctConnections[i + 1]))
                    pConnection = vctConnections[++i];
                const CPbzConnection* pNext = i + 1 < vctConnections.size() ? vctConnections[i + 1] : nullptr;
                dEnd = pNext ? (pConnection->GetPosition() + pNext->GetPosition()) * 0.5 : dLength;
            }
            // A joint of another type ends no field: what it would leave is empty or reversed.
            if (dEnd <= dStart)
                continue;
            if (bFirstField) {
                // The plate's own drainage is placed by its rule, once for the bar.
                PlaceMacros(0.0, RunDrainageType(SHFRetainingPinPlateDrainage1, true), vctResult);
                bFirstField = false;
            }
            SetRetainingPinPlateWorking(dStart, dEnd, vctResult);
            // The next field starts exactly where this one ended, so fields neither overlap nor
            // leave gaps.
            dStart = dEnd;
        }
        return vctResult;
    });
}

// Lays out one field from three macro sets: slots at both ends and in between, end macros at the
// same two outer positions, and one set on the boundary to the next field. A type that yields no
// macros is skipped without stopping the others.
void CTarmexDrainage::SetRetainingPinPlateWorking(double& dStart, const double& dEnd, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dLength = m_pWorkPiece->GetLength();
        // Next to another leaf's field the slots keep a wider distance than at the plate's ends.
        const double e1 = dStart != 0.0 ? 150.0 : 100.0;
        const double e2 = dEnd != dLength ? 150.0 : 100.0;

        const CTVector<CTarmexMacro> vctSlots = RunDrainageType(SHFRetainingPinPlateDrainage2, true);
        if (!vctSlots.empty()) {
            m_lMaxSpacing = 250;
            m_lMiddleSlotLength = 100;
            PlaceMacros(dStart + e1, vctSlots, vctResult);
            if (dEnd - dStart > 100.0) {
                // Distance between the two outer slots: for field 0 to 1500 it is 1350 - 100 =
                // 1250, to be divided at a spacing of 250.
                const double t = dEnd - e2 - (dStart + e1);
                for (double dPosition : SpacedPositions(dStart + e1, t, 1, 250.0))
                    PlaceMacros(dPosition, vctSlots, vctResult);
            }
            // PlaceMacrosFromEnd takes a distance from the bar's far end, so the position is
            // converted: 1350 on a bar of 3000 becomes 1650.
            PlaceMacrosFromEnd(dLength - (dEnd - e2), vctSlots, vctResult);
        }
        const CTVector<CTarmexMacro> vctEnds = RunDrainageType(SHFRetainingPinPlateDrainage3, true);
        if (!vctEnds.empty()) {
            PlaceMacros(dStart + e1, vctEnds, vctResult);
            PlaceMacrosFromEnd(dLength - (dEnd - e2), vctEnds, vctResult);
        }
        // Only an inner boundary gets this set. Since the following field starts at the same
        // position, placing it at dEnd alone avoids doubling it.
        if (dEnd != dLength)
            PlaceMacros(dEnd, RunDrainageType(SHFRetainingPinPlateDrainage4, true), vctResult);
    });
}

// Parapet profiles -----------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexDrainage::GoDrainageParapetProfileKorsa()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        if (GetInfoDrainageType() != OpenDrainage)
            SetParapetProfileWorking(vctResult);
        else
            CTarmexJobSummary::GetObjectW().Condition(
                L"a parapet profile (use case 331) gets no open drainage (DrainageType 2)");
        return vctResult;
    });
}

// Places one set of macros 80 from each end, at 80 and 1920 on a bar of 2000, with nothing in
// between whatever the length.
void CTarmexDrainage::SetParapetProfileWorking(CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTVector<CTarmexMacro> vctMacros = RunDrainageType(CoverDrainage, false);
        if (vctMacros.empty())
            return;
        // Both from the bar's start: the parapet's slots keep their rule's reference point.
        PlaceMacros(80.0, vctMacros, vctResult);
        PlaceMacros(m_pWorkPiece->GetLength() - 80.0, vctMacros, vctResult);
    });
}

// Bottom transoms of unitised facades ------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexDrainage::GoDrainageForBottomTransomInUnitisedFacade(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const double dWelt = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(pPiece->GetSystem(), false);
        const long lDrainageType = GetInfoDrainageType();
        // The road is told with the cause: the same bar with a joint on face 4 is drained by its fields.
        const CPbzConnectionSide* pSide6 = pPiece->GetConnectionSide(PBZ::eSideRight);
        const long lJoints6 = pSide6 ? static_cast<long>(pSide6->GetConnections().size()) : 0L;
        if (lJoints6 < 2) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"a bottom transom of a unitised facade without joints on face 4 drains between the joints of face 6; "
                L"face 6 has {0} joint(s), two are needed",
                {lJoints6});
            return vctResult;
        }
        const CTVector<CPbzConnection*>& vctConnections = pSide6->GetConnections();
        const double dHalfChamber = pPiece->GetChamber() * 0.5;
        // Returns true, after reporting the joint, when it is null or has no connected profile. It
        // must run before the offsets are computed, because they dereference that profile. The
        // caller then stops, and fields already placed stay in the result.
        auto JoinsNothing = [&](const CPbzConnection* pJoint) {
            if (pJoint && pJoint->GetConnectedProfile())
                return false;
            CTarmexJobSummary::GetObjectW().Condition(
                L"a bottom transom of a unitised facade without joints on face 4 drains between the joints of face 6; "
                L"its joint {0} at {1} mm there joins no profile",
                {pJoint ? pJoint->GetID() : 0L, pJoint ? std::lround(pJoint->GetPosition()) : 0L});
            return true;
        };
        for (size_t i = 0; i + 1 < vctConnections.size(); ++i) {
            const CPbzConnection* g = vctConnections[i];
            const CPbzConnection* h = vctConnections[i + 1];
            if (JoinsNothing(g))
                return vctResult;
            // The field starts at the joint position plus an offset that depends on both chambers,
            // dWelt and the joint angle; the end is pulled back in the same way with the opposite
            // side.
            const double dStart =
                g->GetPosition() + CPbzTools::VersatzMitWinkel(PBZ::eSideRight, dWelt + dHalfChamber,
                                                               g->GetConnectedProfile()->GetChamber() * 0.5 + dWelt,
                                                               g->GetAngle());
            if (JoinsNothing(h))
                return vctResult;
            const double dEnd =
                h->GetPosition() - CPbzTools::VersatzMitWinkel(PBZ::eSideLeft, dWelt + dHalfChamber,
                                                               h->GetConnectedProfile()->GetChamber() * 0.5 + dWelt,
                                                               h->GetAngle());
            SetBottomTransomInUnitisedFacadeWorking(dStart, dEnd, lDrainageType, vctResult);
        }
        return vctResult;
    });
}

void CTarmexDrainage::SetBottomTransomInUnitisedFacadeWorking(double dStart, double dEnd, long lDrainageType,
                                                              CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        // Distance of the outer slots from the field limits; open drainage sits closer to them.
        const double e = lDrainageType == OpenDrainage ? 75.0 : 125.0;
        const CTVector<CTarmexMacro> vctMacros = RunDrainageType(lDrainageType, false);
        if (vctMacros.empty())
            return;
        // The defaults below must follow this read, since they replace only values that are still
        // zero after it.
        ReadDrainageParameters(piece.GetUseCase());
        if (m_lMiddleSlotLength == 0)
            m_lMiddleSlotLength = 800;
        if (m_lMaxSpacing == 0)
            m_lMaxSpacing = 600;
        PlaceMacros(dStart + e, vctMacros, vctResult);
        // Shorter fields get just the two outer slots. With the default 800, a field from 50 to
        // 2950 and e = 125 qualifies: the outer slots sit at 175 and 2825, leaving t = 2650 to
        // divide at the maximum spacing.
        if (dEnd - dStart > static_cast<double>(m_lMiddleSlotLength)) {
            const double t = dEnd - e - (dStart + e);
            for (double dPosition : SpacedPositions(dStart + e, t, 1, static_cast<double>(m_lMaxSpacing)))
                PlaceMacros(dPosition, vctMacros, vctResult);
        }
        // The last slot is again given from the bar's end: 2825 on a bar of 3000 becomes 175.
        PlaceMacrosFromEnd(piece.GetLength() - (dEnd - e), vctMacros, vctResult);
    });
}
