/*
 * Lays out drainage slots, and the rebate notches that go with them, along one bar and returns
 * them as macros. Go sends a few bar types to layouts of their own; for the rest it loads the
 * length and spacing limits and walks the joints of side 4. SetWorking turns each stretch found
 * into a layout record of edge distance, notch offset and notch flag. It runs the drainage rule
 * and the notch rule for that record and hands it to one of three placing methods. The working and
 * the limits are shared members, so Go must set them before the walk or a placing method reads
 * them.
 */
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
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFalzNotch.h"
#include "workings/general/TarmexLayoutTools.h"
#include "workings/general/TarmexPlacement.h"

#include <algorithm>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexDrainage.cpp";

namespace {

// The caller hands in its own line, since __LINE__ written here would name this helper for every
// message.
void Trace(const CString& strText, long lLine)
{
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine);
}

} // namespace

CTarmexDrainage::CTarmexDrainage() = default;

// Go and the layout methods dereference this pointer without a null test, so a piece must be set
// before Go runs and must stay alive while it does.
CTarmexDrainage::CTarmexDrainage(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}

// The table is indexed by the enum's value, so an entry's place is its meaning. The three nullptr
// entries fill the unused values 7 to 9 and keep L"SHFChamberDrainage" at 10 and
// L"SHFDrainageVentFrameInside" at 30. An entry added or removed in the middle would shift every
// later name.
CString CTarmexDrainage::DrainageTypeToString(EDrainageType eType)
{
    static const wchar_t* const s_apszNames[] = {
        L"UndefDrainageType",
        L"CoverDrainage",
        L"OpenDrainage",
        L"DrainageDIN",
        L"DrainageInsertProfileOnVent",
        L"DrainageInsertProfileOnOuterFrame",
        L"CoverTubeDrainage",
        nullptr,
        nullptr,
        nullptr,
        L"SHFChamberDrainage",
        L"SHFTopRailDrainage",
        L"SHFSideRailDrainage",
        L"SHFStartRailNotch",
        L"SHFDrainageRail1Vent",
        L"SHFDrainageRail2Vent",
        L"SHFDrainageRail3Vent",
        L"SHFDrainageFixGlasing",
        L"SHFAddChamberDrainageForRail2",
        L"SHFRetainingPinPlateDrainage1",
        L"SHFRetainingPinPlateDrainage2",
        L"SHFRetainingPinPlateDrainage3",
        L"SHFRetainingPinPlateDrainage4",
        L"SHFDrainageRail1VentWithRetPlate",
        L"SHFDrainageRail2VentWithRetPlate",
        L"SHFDrainageFixGlasing3Rails",
        L"SHFDrainageFixGlasing3RailsInside",
        L"SHFDrainageFixGlasing3RailsOutside",
        L"SHFStartRail2Notch",
        L"SHFStartRail3Notch",
        L"SHFDrainageVentFrameInside",
        L"SHFDrainageFixGlasing2",
        L"eSHFArretierungsBohrung",
    };
    // Negative values, values past the table and the nullptr gaps share one fallback text, so the
    // caller gets a printable string for any input. The range tests must stand before the table
    // access.
    const long lType = eType;
    if (lType < 0 || lType >= static_cast<long>(std::size(s_apszNames)) || !s_apszNames[lType])
        return L"no description";
    return s_apszNames[lType];
}

// Go ------------------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexDrainage::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Kept first because the helpers below read the working through this member: the drainage
        // type comes from its info, the notch rule runs on a copy of it, and the placement is
        // built with it.
        m_pWorking = pWorking;
        CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lUseCase = piece.GetUseCase();
        if (lUseCase == 1)
            return GoRetainingPinPlate();
        if (lUseCase == 331)
            return GoDrainageParapetProfileKorsa();
        // The project file gives a bar no side for a face without joints, so a missing face 4 is a face 4
        // without joints: the bottom transom of a unitised facade then drains between the joints of
        // face 6, and the field walk takes it as the one-field frame it is.
        const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
        if ((!pSide4 || pSide4->GetConnections().empty()) && CPbzTools::IsBottomTransomInUnitisedFacade(&piece))
            return GoDrainageForBottomTransomInUnitisedFacade(&piece);

        // This system picks the branch and the welt allowance. SetWorking asks the piece for its
        // system again when it chooses the slot distances.
        const long lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        const bool bQV120 = CTarmexTools::IsSlidingSystem(lSystem) && lUseCase == 196;
        // Only a missing side 4 ends the job here, with a message and an empty result. A side 4
        // that exists without joints still goes on to the two layouts below.
        if (!pSide4 && (bQV120 || lSystem == 111)) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"it drains the fields between the joints of face 4; face 4 has none");
            return CTVector<CTarmexMacro>();
        }
        if (bQV120)
            return QV120_Go();
        if (lSystem == 111)
            return GoFoldSlidDrainage(pWorking);

        // Door vents drain by the parameters of the outer frame they close: a house door's or a window's.
        long lParameterUseCase = lUseCase;
        // Use case 32 borrows the limits of another use case: 28 when its field opens as a house
        // door, 10 otherwise, which includes a bar without a field. Any other use case is looked
        // up under its own number.
        if (lUseCase == 32) {
            const CPbzField* pField = piece.GetField();
            lParameterUseCase = pField && CPbzTools::IsHouseDoor(pField->GetOpeningKind()) ? 28 : 10;
        }
        // Fills the three limits before the walk, because the placing methods compare field
        // lengths with them. Not every layout needs them, so TellParametersRead is called
        // separately at the places that do.
        CTarmexHostLookups::FabricationDataAhead(piece).GetDrainageParameter(
            m_lMinLength, m_lMiddleSlotLength, m_lMaxSpacing, static_cast<PamUseCase::EUseCase>(lParameterUseCase));

        const long lDrainageType = GetInfoDrainageType();
        // Reset for each run, so that a second Go on the same object does not inherit the count.
        // WalkFields raises it before a field's length is checked, so a field rejected as too
        // short does not also bring the message that there was none.
        m_lFieldsLaidOut = 0;
        CTVector<CTarmexMacro> vctResult = WalkFields(lDrainageType, GetWeltAllowance(lSystem, lDrainageType));
        if (m_lFieldsLaidOut == 0)
            TellNoField();
        return vctResult;
    });
}

// Gives the allowance the walk adds to half the chamber at each joint. It starts from the system's
// welt, and the use case may replace that with a fixed value: use case 27 in system 17 gives -5,
// and in a system named in no list -7. The tests after the first chain have the last word, so
// system 219 ends at 0 whatever was chosen before.
double CTarmexDrainage::GetWeltAllowance(long lSystem, long lDrainageType) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lUseCase = piece.GetUseCase();
    double dAllowance = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(lSystem, piece.IsOpenOut());
    if (lUseCase == 27 || lUseCase == 201 || lUseCase == 359) {
        if (CPbzTools::IsBS_System(lSystem, lUseCase, piece.GetProfileType()) ||
            IsOneOf(lSystem, {101, 105, 223, 228, 237}))
            dAllowance = 0.0;
        else if (IsOneOf(lSystem, {66, 67, 75}))
            dAllowance = 8.5;
        else if (lSystem == 17 || lSystem == 18)
            dAllowance = -5.0;
        else
            dAllowance = -7.0;
    } else if (lUseCase == 31 && lDrainageType == 1) {
        dAllowance = 0.0;
    }
    if (lSystem == 219)
        dAllowance = 0.0;
    else if (IsOneOf(lSystem, {66, 67, 75}) && lUseCase == 333)
        dAllowance = 8.5;
    return dAllowance;
}

// A field that opens outward and is not a house door's is measured without the allowance. Without
// a field the walk's value stands.
double CTarmexDrainage::GetAllowance(const CPbzField* pField, long lOpeningKind, double dWeltAllowance) const
{
    if (pField && CPbzTools::IsOutwardOpening(pField, true) && !CPbzTools::IsHouseDoor(lOpeningKind))
        return 0.0;
    return dWeltAllowance;
}

// Gives the position on the bar where the clear stretch behind a joint begins. Half of each
// chamber plus the allowance goes into the offset with the joint's angle: chambers of 50 and 70
// with an allowance of 8.5 give 33.5 and 43.5. The joint must have a connected profile, which is
// not tested here; WalkFields tests it before calling.
double CTarmexDrainage::GetClearBehind(const CPbzConnection& connection, double dAllowance) const
{
    const double a = m_pWorkPiece->GetChamber() * 0.5 + dAllowance;
    const double b = connection.GetConnectedProfile()->GetChamber() * 0.5 + dAllowance;
    return connection.GetPosition() + CPbzTools::VersatzMitWinkel(PBZ::eSideRight, a, b, connection.GetAngle());
}

// The counterpart for a stretch that ends at a joint: the offset is taken for the other side and
// subtracted from the joint's position. The same precondition on the connected profile holds.
double CTarmexDrainage::GetClearBefore(const CPbzConnection& connection, double dAllowance) const
{
    const double a = m_pWorkPiece->GetChamber() * 0.5 + dAllowance;
    const double b = connection.GetConnectedProfile()->GetChamber() * 0.5 + dAllowance;
    return connection.GetPosition() - CPbzTools::VersatzMitWinkel(PBZ::eSideLeft, a, b, connection.GetAngle());
}

void CTarmexDrainage::TellNoField() const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    // A missing side and a side without joints both count as 0, so the message below can be built
    // for any bar.
    auto Joints = [&](PBZ::EProfileSide eSide) {
        const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
        return pSide ? static_cast<long>(pSide->GetConnections().size()) : 0L;
    };
    // Two texts, because the cures differ: either side 4 has no joints and the start joint names
    // no field, or it has joints that bound none. Both texts get the same four counts, of which
    // {3} appears only in the second.
    CTarmexJobSummary::GetObjectW().Condition(
        Joints(PBZ::eSideLeft) == 0
            ? L"it drains the fields between the joints of face 4; face 4 has none, and its start joint names no "
              L"field for its one field (a joint on face 1 names it as fieldAfter or fieldBefore, one on face 6 as "
              L"fieldAfter; joints on faces 1, 6, 2: {0}, {1}, {2})"
            : L"it drains the fields between the joined profiles of face 4; none of its {3} joint(s) bounds a "
              L"field (joints on faces 1, 6, 2: {0}, {1}, {2})",
        {Joints(PBZ::eSideStart), Joints(PBZ::eSideRight), Joints(PBZ::eSideEnd), Joints(PBZ::eSideLeft)});
}

// The fields lie between the clear faces of the profiles that meet side 4: from the start connection
// (side 4's first when nothing lies before it, else the start end's or side 6's) along side 4, and a
// last field behind the last of them up to the end connection or the bar's end. A profile of use case
// 188 (a coupling) standing on a bar of another use case does not end a field.
CTVector<CTarmexMacro> CTarmexDrainage::WalkFields(long lDrainageType, double dWeltAllowance)
{
    CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lUseCase = piece.GetUseCase();
    const bool bVent = CPbzTools::IsVent(lUseCase);
    const bool bJointingType18 = CPbzTools::HasWorkPieceJointingType(&piece, 18);
    // Stands in for a missing side 4, so that the loop and the last-field part can use the list
    // without a null test.
    static const CTVector<CPbzConnection*> s_vctNone;
    const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
    const CTVector<CPbzConnection*>& vctConnections = pSide4 ? pSide4->GetConnections() : s_vctNone;
    const CPbzConnectionSide* pSide1 = piece.GetConnectionSide(PBZ::eSideStart);
    const CPbzConnectionSide* pSide2 = piece.GetConnectionSide(PBZ::eSideEnd);
    const CPbzConnectionSide* pSide6 = piece.GetConnectionSide(PBZ::eSideRight);
    auto HasConnections = [](const CPbzConnectionSide* pSide) { return pSide && !pSide->GetConnections().empty(); };
    auto ProfileUseCase = [](const CPbzProfile* pProfile) { return pProfile ? static_cast<long>(pProfile->GetUseCase()) : 0L; };

    CTVector<CTarmexMacro> vctResult;
    long lOpeningKind = -1;
    // Stays at the bar's start until a joint with a connected profile has given a clear face.
    double dStart = 0.0;
    size_t nWalkStart = 0;
    CPbzConnection* pFirst4 = vctConnections.empty() ? nullptr : vctConnections.front();
    CPbzConnection* pPrevious = pFirst4;
    CPbzProfile* pPreviousProfile = nullptr;
    // When side 4's first joint has no field before it, that joint opens the first field and the
    // loop begins at the second one. With joints A, B and C the loop then yields A to B and B to
    // C, and the part after the loop adds the stretch behind C. Otherwise the opening joint is
    // looked for at the start end or, when the bar has no side 1, on side 6.
    if (pFirst4 && !pFirst4->GetFieldBefore()) {
        pPreviousProfile = pFirst4->GetConnectedProfile();
        nWalkStart = 1;
    } else if (pSide1) {
        if (HasConnections(pSide1)) {
            pPrevious = pSide1->GetFirstConnection();
            pPreviousProfile = pPrevious ? pPrevious->GetConnectedProfile() : nullptr;
        }
    } else {
        pPrevious = HasConnections(pSide6) ? pSide6->GetFirstConnection() : nullptr;
        if (pPrevious && pPrevious->GetConnectionType() == 2)
            pPreviousProfile = pPrevious->GetConnectedProfile();
    }
    if (pPrevious && !pPreviousProfile) {
        pPreviousProfile = pPrevious->GetConnectedProfile();
        nWalkStart = 1;
    }

    for (size_t i = nWalkStart; i < vctConnections.size(); ++i) {
        CPbzConnection* pConnection = vctConnections[i];
        if (!pConnection || !pConnection->GetConnectedProfile()) {
            Trace(L"Drainage: a joint of side 4 without a joined profile is passed over", __LINE__);
            continue;
        }
        if (lUseCase != 188 && ProfileUseCase(pPreviousProfile) == 188)
            continue;
        CPbzField* pField = nullptr;
        if (bVent) {
            pField = piece.GetField();
        } else {
            // The field is looked for from the near joint outward: before this joint, then after
            // the previous one. Only jointing type 18 also tries the field before the previous
            // joint, and there a stretch without a field ends the whole walk with what has been
            // placed so far. For other bars the field may stay null, and the stretch is laid out
            // without opening data.
            pField = pConnection->GetFieldBefore();
            if (!pField && pPrevious)
                pField = pPrevious->GetFieldAfter();
            if (!pField && bJointingType18) {
                pField = pPrevious ? pPrevious->GetFieldBefore() : nullptr;
                if (!pField)
                    return vctResult;
            }
        }
        if (pField)
            lOpeningKind = pField->GetOpeningKind();
        const double dAllowance = GetAllowance(pField, lOpeningKind, dWeltAllowance);
        // Recomputed for each field, since the allowance depends on that field's opening: the same
        // joint can give one clear face to the field before it and a different one to the field
        // behind.
        if (pPrevious && pPreviousProfile && pPrevious->GetConnectedProfile())
            dStart = GetClearBehind(*pPrevious, dAllowance);
        // Leaves the loop step before pPrevious moves on, so the next field still starts at the
        // profile before the coupling and spans it. With joints A, coupling, B one field runs from
        // A to B.
        if (lUseCase != 188 && ProfileUseCase(pConnection->GetConnectedProfile()) == 188)
            continue;
        ++m_lFieldsLaidOut;
        SetWorking(dStart, GetClearBefore(*pConnection, dAllowance), pField, lDrainageType, vctResult);
        pPreviousProfile = pConnection->GetConnectedProfile();
        pPrevious = pConnection;
    }

    // The last field, behind the last profile that ended a field.
    if (!pPrevious || !pPrevious->GetConnectedProfile())
        return vctResult;
    // A joint on the start end may name the bar's field as the one before or the one after it, so
    // both are accepted there. For a joint on another side only a field after it means that
    // something is left to drain.
    const bool bOnStartSide = pPrevious->GetProfileSide() == PBZ::eSideStart;
    if (!pPrevious->GetFieldAfter() && !(bOnStartSide && pPrevious->GetFieldBefore()))
        return vctResult;
    // False when the loop had no joint to look at, as with a single joint on side 4 that already
    // opened the field. The field is then taken from the opening joint instead of the last joint
    // of side 4.
    const bool bLooked = nWalkStart < vctConnections.size();
    CPbzConnection* pLastLooked = bLooked ? vctConnections.back() : nullptr;
    CPbzField* pField = nullptr;
    if (bLooked) {
        if (!pLastLooked) {
            Trace(L"Drainage: side 4 ends in an empty joint entry; no last field", __LINE__);
            return vctResult;
        }
        pField = pLastLooked->GetFieldAfter();
        if (!pField && bJointingType18) {
            pField = pLastLooked->GetFieldBefore();
            if (!pField)
                return vctResult;
        }
    } else {
        // For a joint on the start end the field before it wins over the one after it when both
        // are set.
        pField = pPrevious->GetFieldAfter();
        if (bOnStartSide && pPrevious->GetFieldBefore())
            pField = pPrevious->GetFieldBefore();
        if (!pField && bJointingType18) {
            pField = pPrevious->GetFieldBefore();
            if (!pField)
                return vctResult;
        }
    }
    const CPbzConnection* pEnd = nullptr;
    // A joint at the end face bounds the last field and can also supply the field when none was
    // found so far. Side 6 is asked only when the bar has no side 2 at all.
    if (HasConnections(pSide2)) {
        pEnd = pSide2->GetFirstConnection();
        if (!pField && pEnd)
            pField = pEnd->GetFieldBefore();
    } else if (!pSide2 && HasConnections(pSide6)) {
        pEnd = pSide6->GetLastConnection();
    } else {
        pEnd = pLastLooked;
    }
    // A vent drains every stretch, its last one too, as part of its own field.
    if (bVent)
        pField = piece.GetField();
    if (pField)
        lOpeningKind = pField->GetOpeningKind();
    const double dAllowance = GetAllowance(pField, lOpeningKind, dWeltAllowance);
    // Without a connected profile at the end the last field runs to the bar's full length, with no
    // allowance taken off.
    const double dEnd = pEnd && pEnd->GetConnectedProfile() ? GetClearBefore(*pEnd, dAllowance) : piece.GetLength();
    ++m_lFieldsLaidOut;
    SetWorking(GetClearBehind(*pPrevious, dAllowance), dEnd, pField, lDrainageType, vctResult);
    return vctResult;
}

// SetWorking ------------------------------------------------------------------------------------------

void CTarmexDrainage::SetWorking(double dStart, double dEnd, CPbzField* pField, long lDrainageType,
                                 CTVector<CTarmexMacro>& vctResult)
{
    // Handles one field from its two clear faces to the placed macros. Results are appended to
    // vctResult, so an early return leaves what earlier fields added.
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lUseCase = piece.GetUseCase();
        SFieldLayout layout;
        layout.dStart = dStart;
        layout.dEnd = dEnd;
        layout.dLength = dEnd - dStart;
        layout.lSystem = piece.GetSystem();
        // The plain system welt, which the distance tables use. It is not the adjusted allowance
        // that is already contained in dStart and dEnd.
        layout.dWelt = CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(layout.lSystem, piece.IsOpenOut());
        layout.pField = pField;
        layout.lDrainageType = lDrainageType;
        if (pField) {
            layout.lOpeningType = pField->GetOpeningTypeAsLong();
            layout.lOpeningCode = pField->GetOpeningCode();
            layout.lOpeningKind = pField->GetOpeningKind();
        }

        if (IsOneOf(lUseCase, {27, 201, 359})) {
            SetVentDistances(layout);
        } else if (IsOneOf(lUseCase, {30, 31, 205})) {
            // Systems 30 and 46 keep the distances the layout record starts with. With an offset
            // of 0 a notch stands at the slot itself.
            if (layout.lSystem != 30 && layout.lSystem != 46) {
                layout.dEdge = 82.5;
                layout.dOffset = 0.0;
            }
        } else {
            // This fitting turns a cover drainage into a cover tube drainage. The switch must come
            // before SetFrameDistances and the rule run, since both depend on the type: an outward
            // window of system 1 gets 100 and 40 for the tube type, but other values for the plain
            // cover type.
            if (pField && layout.lDrainageType == CoverDrainage && pField->GetFitting2(78, 31725))
                layout.lDrainageType = CoverTubeDrainage;
            SetFrameDistances(layout);
        }
        // Compares with one edge distance, not two. With an edge of 75 a field of 70 mm is
        // reported and gets nothing, while one of 100 mm goes on and the frame layout puts a
        // single slot in its middle.
        if (layout.dEdge > layout.dLength) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"its field from {0} to {1} mm along face 4 is shorter than the slots' edge distance of {v} mm",
                {static_cast<long>(layout.dStart), static_cast<long>(layout.dEnd)}, layout.dEdge);
            return;
        }

        // Reads the notch wish from the measures of the vent frame's article. It is set ahead of
        // the rule run so that the field is kept even if the rule yields no drainage.
        // DecideRebateNotch may still overrule it.
        if (lUseCase == 188 && piece.GetProfileType() == 40 && piece.IsOpenOut() && pField) {
            if (const CPbzProfile* pVentFrame = pField->GetVentFrame()) {
                const CEavAttrList& measures =
                    CPamComponentLoader::GetObjectW()->GetAllMeasureLists(pVentFrame->GetArticle());
                if (measures.Includes(L"lFittingFlags") && (measures.GetLong(L"lFittingFlags", 0) & 0x100) != 0)
                    layout.bNotch = true;
            }
        }

        // Runs the drainage rule for this field under the given type. The macros come back
        // unplaced, so one result can be used for several slots of the field.
        auto RunDrainage = [&](long lType) {
            CTarmexDrainageWorking working(&piece, pField);
            working.SetDrainageType(lType);
            working.SetOpeningCode(layout.lOpeningCode);
            working.SetOpeningType(layout.lOpeningType);
            working.SetOpeningKind(layout.lOpeningKind);
            return working.Go(m_pWorking);
        };
        // The DIN drainage of vents uses the cover-drainage rules; its kind only moves the slots. A rule
        // writer who keyed rows by Type 3 would wait for them in vain: the summary says whose rows machined
        // it, where they did.
        layout.vctDrainage = RunDrainage(layout.lDrainageType == DrainageDIN ? CoverDrainage : layout.lDrainageType);
        if (layout.lDrainageType == DrainageDIN && !layout.vctDrainage.empty())
            CTarmexJobSummary::GetObjectW().Note(piece, L"a drainage of DrainageType 3 (DIN drainage) is machined by the "
                                                        L"rule rows of Type 1 (the cover drainage's): DIN moves only the slots, "
                                                        L"and rows of Type 3 are never read");
        // Ends the field before the general notch decision, so a notch without drainage goes on
        // only if the vent frame's measures asked for it above.
        if (layout.vctDrainage.empty() && !layout.bNotch)
            return;
        // An additional set of macros under type 30, run only for this system and use case.
        // PlaceVent201Slots is the one layout that places it.
        if (layout.lSystem == 228 && lUseCase == 201) {
            if (CEavTracer::GetObjectW().IsOn()) {
                Trace(CEavException::FormatText(L"DrainageType = %s = %s", ToString(30L),
                                                DrainageTypeToString(SHFDrainageVentFrameInside)),
                      __LINE__);
            }
            layout.vctVentFrameInside = RunDrainage(SHFDrainageVentFrameInside);
        }

        // The drainage is dropped only after the test for an empty rule result, so the field still
        // goes on and can get its notches alone.
        if (CPbzTools::HasProfileThisSide(687, piece.GetArticle()))
            layout.vctDrainage.clear();
        if (lUseCase == 188 && piece.GetProfileType() == 40) {
            const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
            if (measures.Includes(L"bStopLug") && measures.GetBool(L"bStopLug", false))
                layout.vctDrainage.clear();
        }
        DecideRebateNotch(layout);

        // The notch rule runs once per field. If it yields nothing the flag is taken back, which
        // matters beyond saving work: PlaceVent201Slots chooses between its single-place and its
        // normal layout by this flag.
        if (layout.bNotch) {
            layout.vctNotch = RunRebateNotch();
            if (layout.vctNotch.empty())
                layout.bNotch = false;
        }

        if (lUseCase == 27 || lUseCase == 359)
            PlaceVentSlots(layout, vctResult);
        else if (lUseCase == 201)
            PlaceVent201Slots(layout, vctResult);
        else
            PlaceFrameSlots(layout, vctResult);
    });
}

// Sets the vent's two distances: dEdge from a field end to its slot, and dOffset from the slot to
// its notch. The values set before the switch remain for systems without a case of their own.
void CTarmexDrainage::SetVentDistances(SFieldLayout& layout) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const CString strVentFrameType = CPbzTools::GetVentFrameType(piece.GetArticle(), layout.lSystem, piece.GetUseCase());
    const bool bOutward = CPbzTools::IsOutwardOpening(layout.pField, true);
    auto Set = [&](double dEdge, double dOffset) {
        layout.dEdge = dEdge;
        layout.dOffset = dOffset;
    };
    // These vents drain over their whole length, whatever field the walk handed over.
    auto WholeBar = [&] {
        layout.dStart = 0.0;
        layout.dEnd = piece.GetLength();
    };
    Set(82.5, 120.0);
    switch (layout.lSystem) {
    case 40:
        Set(143.5, 120.0);
        WholeBar();
        break;
    case 15:
    case 16:
        // The choice hangs on the exact text GetVentFrameType returns, so a change of wording
        // there would silently move the slots from 70 to 100.
        Set(strVentFrameType == L"Fluegel QV102 mit Glasleiste 20 mm" ||
                    strVentFrameType == L"Fluegel QV102 mit Glasleiste 13 mm"
                ? 70.0
                : 100.0,
            120.0);
        WholeBar();
        break;
    case 198:
        Set(strVentFrameType == L"Fluegel QV102 mit Glasleiste 20 mm" ? 110.0 : 104.0, 120.0);
        WholeBar();
        break;
    case 34:
    case 37:
        Set(bOutward ? 82.5 : 150.0, 120.0);
        break;
    case 2: case 4: case 6: case 7: case 8: case 36: case 47: case 52: case 119: case 120: case 148: case 169:
    case 170: case 199:
        Set(150.0, 120.0);
        break;
    case 17: Set(75.0, 75.0); break;
    case 18: Set(100.0, 50.0); break;
    case 85:
        if (bOutward)
            Set(90.0, 141.0);
        else
            Set(82.5, 120.0);
        break;
    // A negative offset puts the notch on the outer side of the slot: the slot stands 130 and the
    // notch 80 from the field's start.
    case 105: Set(130.0, -50.0); break;
    case 223: Set(30.0, 50.0); break;
    case 237: Set(80.0, 0.0); break;
    case 1: case 3: case 5: case 25: case 26: case 27: case 28: case 200: case 201: case 245:
        // Two separate questions meet here: whether the field opens outward, and whether the piece
        // itself is of the open-out kind. With a welt of 20 an open-out piece gets an edge of 70,
        // any other 110.
        if (bOutward)
            Set(layout.dWelt + (piece.IsOpenOut() ? 50.0 : 90.0), 0.0);
        else
            Set(150.0, 0.0);
        break;
    case 219: Set(100.0, 0.0); break;
    case 29: case 66: case 67: case 75: case 202: case 228:
        Set(82.5, 0.0);
        break;
    default:
        break;
    }
}

// The frame's counterpart of the vent distances. It also depends on the drainage type, so the type
// must be final before the call.
void CTarmexDrainage::SetFrameDistances(SFieldLayout& layout) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const bool bOutward = CPbzTools::IsOutwardOpening(layout.pField, true);
    const bool bOutwardWindow = bOutward && !CPbzTools::IsHouseDoor(layout.lOpeningKind);
    const long lType = layout.lDrainageType;
    const double W = layout.dWelt;
    auto Set = [&](double dEdge, double dOffset) {
        layout.dEdge = dEdge;
        layout.dOffset = dOffset;
    };
    Set(75.0, 71.0);
    switch (layout.lSystem) {
    case 40:
        Set(80.0, 71.0);
        layout.dStart = 0.0;
        layout.dEnd = piece.GetLength();
        break;
    case 17:
    case 31:
        // Written so that the notch lands at 144 minus the welt whatever the edge is. With a welt
        // of 20 the offset is 49, and the notch stands at 75 + 49 = 124.
        Set(75.0, 144.0 - W - 75.0);
        break;
    case 18:
        // An outward-opening field with a type other than cover or open drainage matches no branch
        // and keeps 75 and 71.
        if (!bOutward)
            Set(75.0, 144.0 - W - 75.0);
        else if (lType == CoverDrainage)
            Set(110.0, 154.0 - W - 110.0);
        else if (lType == OpenDrainage)
            Set(100.0, 174.0 - W - 100.0);
        break;
    case 79:
        if (bOutwardWindow)
            Set(50.0, 0.0);
        break;
    case 81: case 166: case 168:
        if (bOutwardWindow)
            Set(100.0, 51.0);
        break;
    case 1: case 3: case 5: case 25: case 26: case 27: case 28: case 200: case 201: case 245: {
        const double dOpenOutOffset = piece.GetProfileType() == 40 ? 50.0 : 74.0;
        // House doors count as not outward here and take the last branch. The profile type matters
        // only for open-out pieces, where type 40 has a different offset from the rest.
        if (bOutwardWindow && lType == CoverDrainage) {
            if (CPbzTools::IsPivoraWindow(layout.lOpeningType))
                Set(65.0, 0.0);
            else if (piece.IsOpenOut())
                Set(100.0, dOpenOutOffset);
            else
                Set(110.0, 40.0);
        } else if (bOutwardWindow) {
            Set(100.0, lType == CoverTubeDrainage ? 40.0 : piece.IsOpenOut() ? dOpenOutOffset : 71.0);
        } else {
            Set(75.0, !piece.IsOpenOut() ? 40.0 : piece.GetProfileType() == 40 ? 75.0 : 74.0);
        }
        break;
    }
    case 85: Set(75.0, 131.0); break;
    case 121: case 122: Set(75.0, 100.0); break;
    case 148: case 199: Set(75.0, 66.5); break;
    case 8: case 36: case 47: Set(75.0, 140.0 - W - 75.0); break;
    case 2: case 4: case 6: case 7: case 52: Set(75.0, lType == CoverDrainage ? 30.5 : 71.0); break;
    case 119: case 120: case 169: case 170:
        Set(75.0, piece.GetUseCase() == 10 && lType == CoverDrainage ? 0.0 : 71.0);
        break;
    case 219: Set(75.0, 0.0); break;
    case 203:
        // The field reaches under the welts of the profiles that end it.
        Set(80.0, 0.0);
        layout.dStart -= W;
        layout.dEnd += W;
        break;
    default:
        break;
    }
}

// Decides in three stages, each able to overrule the one before: the chain by use case and
// opening, then the vent frame's slot measure, then the window-family rule. Branches that assign
// nothing keep the flag SetWorking passed in, so the order of the stages is part of the rule.
void CTarmexDrainage::DecideRebateNotch(SFieldLayout& layout) const
{
    CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lUseCase = piece.GetUseCase();
    const long lSystem = layout.lSystem;
    const long lProfileType = piece.GetProfileType();
    const bool bOutward = CPbzTools::IsOutwardOpening(layout.pField, true);
    const bool bHouseDoor = CPbzTools::IsHouseDoor(layout.lOpeningKind);
    const bool bOvinFamily = CPbzTools::IsOvin_System(lSystem) || IsOneOf(lSystem, {81, 82, 166, 167});
    bool& bNotch = layout.bNotch;

    if (lUseCase == 27) {
        // An inward-opening vent keeps what it has: its notch comes from the profile master or the
        // window-family rule below.
        if (bOutward)
            bNotch = !(lSystem == 31 && lProfileType == 67);
    } else if (lUseCase == 201 || lUseCase == 359) {
        bNotch = true;
    } else if (IsOneOf(lUseCase, {30, 31, 205})) {
        bNotch = lSystem == 86;
    } else if (CPbzTools::IsFixingGlass(layout.lOpeningType) || (bOutward && !bHouseDoor)) {
        // Fixed glazing and outward openings other than house doors start with a notch, and the
        // list below takes it away again. For rebate types 3 and 8 the notch stays only if the
        // article has profile 422 on this side. For other rebate types a rebate profile in the
        // field removes it, except in use case 188.
        bNotch = true;
        const long lRebateType = piece.GetFalzLeft().GetType();
        if (CPbzTools::IsDoorMullionProfile(lProfileType) ||
            (IsOneOf(lProfileType, {54, 567, 1058}) && !CPbzTools::IsFixingGlass(layout.lOpeningType) &&
             CPbzTools::HasProfileThisSide(1267, piece.GetArticle())) ||
            (lSystem == 219 && bOutward) ||
            (IsOneOf(lSystem, {66, 67, 75, 228}) && (lUseCase == 333 || lProfileType == 904 || lProfileType == 936)) ||
            ((lRebateType == 3 || lRebateType == 8)
                 ? !CPbzTools::HasProfileThisSide(422, piece.GetArticle())
                 : lUseCase != 188 && layout.pField && layout.pField->GetRebateProfile(true)) ||
            (bOvinFamily && (lUseCase == 230 || lUseCase == 231 ||
                             (lUseCase == 8 && lProfileType == 1 && CPbzTools::HasProfileThisSide(21, piece.GetArticle())))))
            bNotch = false;
    } else if (bOvinFamily) {
        if (lUseCase == 8 || lUseCase == 10) {
            if (CPbzTools::IsVerticalPivotWindow(layout.lOpeningType) ||
                CPbzTools::IsHorizontalPivotWindow(layout.lOpeningType)) {
                // Later workings of the bar (the frame's rebate notch among them) key on it.
                CEavAttrList info;
                // The info is read, extended and written back, so that its other entries survive.
                // This happens before RunRebateNotch copies the working, so the copy is taken with
                // the entry in place.
                m_pWorking->GetWorkingInfo(info);
                info.AddBool(L"PivotWindow", true);
                m_pWorking->SetWorkingInfo(info);
                bNotch = true;
            }
            if (lSystem == 31)
                bNotch = true;
        } else if (lUseCase == 230 || lUseCase == 231) {
            bNotch = false;
        } else if (lSystem == 31) {
            bNotch = false;
        }
    }

    // Use case 27 is left out of this rule. Elsewhere a vent frame whose dMiSlot is above 0.1
    // removes the notch of a wide-edge field; a missing or practically zero measure leaves the
    // decision alone.
    if (layout.pField && layout.pField->IsWideEdge() && lUseCase != 27) {
        if (const CPbzProfile* pVentFrame = layout.pField->GetVentFrame()) {
            const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(pVentFrame->GetArticle());
            if (measures.Includes(L"dMiSlot") && measures.GetDouble(L"dMiSlot", 0.0) > 0.1)
                bNotch = false;
        } else {
            Trace(L"Drainage: a wide-edge field without a vent frame; its slot rule is not asked", __LINE__);
        }
    }
    // Stands last so that it wins for use case 27: the named systems apart, a window-family system
    // sets the notch even if the stages above cleared it.
    if (CPbzTools::IsWF_System(lSystem) && !CPbzTools::IsBS_System(lSystem, lUseCase, lProfileType) && lUseCase == 27 &&
        !IsOneOf(lSystem, {8, 36, 47, 148, 199}))
        bNotch = true;
}

// Placing ---------------------------------------------------------------------------------------------------

long CTarmexDrainage::GetInfoDrainageType() const
{
    // A working without the entry counts as type 0, the undefined drainage type.
    const CEavAttrList& info = m_pWorking->GetWorkingInfo();
    return info.Includes(L"DrainageType") ? info.GetLong(L"DrainageType", 0) : 0;
}

CTVector<CTarmexMacro> CTarmexDrainage::RunRebateNotch() const
{
    // The rebate notch is evaluated under its own working type.
    CPbzWorking notchWorking(*m_pWorking);
    // Changed on the copy only. The original working keeps its own type, which the placing of the
    // slots still uses.
    notchWorking.SetWorkingType(static_cast<PBZ::EWorkingType>(106));
    CTarmexFalzNotch notch(m_pWorkPiece);
    return notch.Go(&notchWorking);
}

CTarmexPlacement CTarmexDrainage::Placement() const
{
    // A slot the layout put beyond the bar's ends cannot be machined: told, traced, and left out. The
    // comment lines a rule adds stay wherever they lie.
    return CTarmexPlacement(m_pWorkPiece, m_pWorking, {.bKeepComments = true, .bNameFitting = false, .bTrace = true});
}

void CTarmexDrainage::PlaceMacros(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                                  CTVector<CTarmexMacro>& vctResult) const
{
    Placement().Add(dPosition, vctMacros, vctResult);
}

// Takes a distance from the bar's far end, where PlaceMacros takes a position from its start.
void CTarmexDrainage::PlaceMacrosFromEnd(double dFromEnd, const CTVector<CTarmexMacro>& vctMacros,
                                         CTVector<CTarmexMacro>& vctResult) const
{
    Placement().AddMeasuredFromEnd(dFromEnd, vctMacros, vctResult);
}

// Divides a span into equal gaps and returns the inner points, without the two ends. nMin gaps are
// used if they keep within the spacing. With a span of 1000, nMin 2 and a spacing of 400, gaps of
// 500 are too wide, so three of 333.3 give points at 333.3 and 666.7 behind dFirst. A spacing of 0
// or less means no limit. nMin must be at least 1, because the span is divided by it.
std::vector<double> CTarmexDrainage::SpacedPositions(double dFirst, double dSpan, long nMin, double dMaxSpacing)
{
    // Beyond the minimum the count is the layouts' shared one: the smallest n >= 2 whose gap keeps
    // within the spacing.
    const bool bWithin = !(dMaxSpacing > 0.0 && dSpan / static_cast<double>(nMin) > dMaxSpacing);
    const long n = bWithin ? nMin : std::max(nMin, CTarmexLayoutTools::GetIntervalCount(dSpan, dMaxSpacing));
    const double u = dSpan / static_cast<double>(n);
    std::vector<double> vctPositions;
    vctPositions.reserve(static_cast<size_t>(n > 1 ? n - 1 : 0));
    for (long j = 1; j < n; ++j)
        vctPositions.push_back(dFirst + static_cast<double>(j) * u);
    return vctPositions;
}

// Loads the same three limits as Go, but for a use case the caller picks.
void CTarmexDrainage::ReadDrainageParameters(long lUseCase)
{
    CTarmexHostLookups::FabricationData(*m_pWorkPiece, s_pszNoParameters)
        .GetDrainageParameter(m_lMinLength, m_lMiddleSlotLength, m_lMaxSpacing, static_cast<PamUseCase::EUseCase>(lUseCase));
}

// The span lies between the two edge slots, and the minimum of two gaps yields at least one middle
// slot. For a field from 0 to 2000 with an edge of 75 and a spacing of 800, the span of 1850 needs
// three gaps of 616.7, so the slots stand at 691.7 and 1308.3.
std::vector<double> CTarmexDrainage::MiddleSlotPositions(double dStart, double dEnd, double dEdge) const
{
    return SpacedPositions(dStart + dEdge, dEnd - dStart - 2.0 * dEdge, 2, static_cast<double>(m_lMaxSpacing));
}

// Puts one slot with its notch. The offset counts towards the bar's end, so this suits the start
// slot and the middle slots; the end slot needs the mirrored form.
void CTarmexDrainage::PlaceSlot(const SFieldLayout& layout, double dPosition, CTVector<CTarmexMacro>& vctResult) const
{
    PlaceMacros(dPosition, layout.vctDrainage, vctResult);
    if (layout.bNotch)
        PlaceMacros(dPosition + layout.dOffset, layout.vctNotch, vctResult);
}

// The mirror of the start slot: the offset is added to the distance from the far end, so a
// positive one moves the notch towards the field's middle. With a bar of 2000, a field end at
// 1950, an edge of 75 and an offset of 71, the slot stands 125 and the notch 196 from the bar's
// end.
void CTarmexDrainage::PlaceEndSlot(const SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const
{
    // Measured from the bar's far end, so that the slot keeps its distance from the field's end
    // whatever the bar's length tolerance.
    const double dFromEnd = m_pWorkPiece->GetLength() - (layout.dEnd - layout.dEdge);
    PlaceMacrosFromEnd(dFromEnd, layout.vctDrainage, vctResult);
    if (layout.bNotch)
        PlaceMacrosFromEnd(dFromEnd + layout.dOffset, layout.vctNotch, vctResult);
}

void CTarmexDrainage::PlaceMiddleSlots(const SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const
{
    for (double dPosition : MiddleSlotPositions(layout.dStart, layout.dEnd, layout.dEdge))
        PlaceSlot(layout, dPosition, vctResult);
}

// Called at the points where a layout is about to depend on the limits, so that a field which
// never looks at them does not bring the message.
void CTarmexDrainage::TellParametersRead() const
{
    CTarmexHostLookups::TellFabricationDataMissed(*m_pWorkPiece, s_pszNoParameters);
}

// Places a slot at each end of the field, with middle slots in a long one. Short fields get a
// single slot halfway: with an offset of 71 that is any field under 422 mm, and beyond that any
// field below the minimum length.
void CTarmexDrainage::PlaceFrameSlots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    // A field too short for two slots takes one in its middle whatever the parameters say.
    const bool bTooShort = layout.dLength - 2.0 * layout.dOffset < 280.0;
    if (!bTooShort)
        TellParametersRead();
    if (bTooShort || layout.dLength < m_lMinLength) {
        PlaceSlot(layout, layout.dStart + layout.dLength * 0.5, vctResult);
        return;
    }
    // Sliding frames under a toplight, and the Glidon windows, drain at one place from the bar's start.
    const bool bSingle =
        (IsOneOf(layout.lSystem, {66, 67, 75, 228}) &&
         (piece.GetUseCase() == 333 || piece.GetProfileType() == 904 || piece.GetProfileType() == 936)) ||
        (CPbzTools::IsOvin_BS_GlidonWindow(&piece) && layout.lDrainageType == CoverDrainage);
    // Zeroing the start and the edge puts the slot at the bar's start, and the zero length keeps
    // the middle slots out. This comes after the short-field test, which needs the true length.
    if (bSingle) {
        layout.dEdge = 0.0;
        layout.dLength = 0.0;
        layout.dStart = 0.0;
        layout.bNotch = false;
    }
    // The offset is folded into the edge: 75 and 71 become 146 and 0, so the first and last notch
    // stand where they would beside a slot.
    if (layout.vctDrainage.empty()) {
        // Without drainage the notches keep the places they would have had.
        layout.dEdge += layout.dOffset;
        layout.dOffset = 0.0;
    }
    PlaceSlot(layout, layout.dStart + layout.dEdge, vctResult);
    // The comparison is strict: a field of just the limit's length gets its two end slots only.
    if (layout.dLength > m_lMiddleSlotLength)
        PlaceMiddleSlots(layout, vctResult);
    if (!bSingle)
        PlaceEndSlot(layout, vctResult);
}

// Lays out the slots of use cases 27 and 359. A cover drainage, or a DIN drainage on a tilting,
// top-hung or toplight vent, follows the limits. A DIN drainage on other vents uses one or both
// edges by the hinge side, and other types take both edges without middle slots.
void CTarmexDrainage::PlaceVentSlots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const CPbzField* pOwnField = piece.GetField();
    const long lType = layout.lDrainageType;
    bool bStart = true;
    bool bEnd = true;
    bool bMiddle = false;
    bool bTiltLike = false;
    if (pOwnField) {
        const long lOpeningType = pOwnField->GetOpeningTypeAsLong();
        bTiltLike = CPbzTools::IsTiltWindow(lOpeningType) || CPbzTools::IsTopHungWindow(lOpeningType) ||
                    CPbzTools::IsToplightVent(lOpeningType);
    }
    // A turn-only vent's DIN slots stand at its edges: only the cover layout reads the parameters.
    if (lType == CoverDrainage || (lType == DrainageDIN && bTiltLike)) {
        TellParametersRead();
        // Even a field that fails the two-slot test can exceed the middle-slot length, and then it
        // gets the middle slots alone. Otherwise one slot goes to the centre, and it is placed
        // without a notch.
        if (layout.dLength - 2.0 * layout.dOffset < 280.0 || layout.dLength < m_lMinLength) {
            if (layout.dLength > m_lMiddleSlotLength)
                PlaceMiddleSlots(layout, vctResult);
            else
                PlaceMacros((layout.dStart + layout.dEnd) * 0.5, layout.vctDrainage, vctResult);
            return;
        }
        bMiddle = layout.dLength > m_lMiddleSlotLength;
    } else if (lType == DrainageDIN) {
        // A turn-only vent drains on its hinge side.
        bStart = CPbzTools::IsDIN_Rechts(pOwnField, true);
        bEnd = CPbzTools::IsDIN_Links(pOwnField, true);
    }
    if (bStart)
        PlaceSlot(layout, layout.dStart + layout.dEdge, vctResult);
    if (bMiddle)
        PlaceMiddleSlots(layout, vctResult);
    if (bEnd)
        PlaceEndSlot(layout, vctResult);
}

// Lays out the slots of use case 201 without the loaded limits: a fixed 800 mm decides on the one
// middle slot, so a field of 1000 gets it at 500 from its start and a field of just 800 gets none.
void CTarmexDrainage::PlaceVent201Slots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const
{
    const long lSystem = layout.lSystem;
    bool bMiddle = layout.dEnd - layout.dStart > 800.0;
    bool bEnd = true;
    if (lSystem == 228) {
        bMiddle = false;
        bEnd = false;
    }
    // With a notch these systems drain at a single place and the notch macros themselves are not
    // placed. The place is the bar's start, except in system 228, which keeps the field's start.
    if (IsOneOf(lSystem, {66, 67, 75, 228}) && layout.bNotch) {
        layout.dEdge = 0.0;
        bMiddle = false;
        bEnd = false;
        layout.bNotch = false;
        if (lSystem != 228)
            layout.dStart = 0.0;
    }
    double dPosition = layout.dStart + layout.dEdge;
    PlaceMacros(dPosition, layout.vctDrainage, vctResult);
    if (layout.bNotch) {
        dPosition += layout.dOffset;
        PlaceMacros(dPosition, layout.vctNotch, vctResult);
    }
    // Filled only for system 228, whose notch flag is already false at this point, so these macros
    // land at the same position as the drainage.
    if (!layout.vctVentFrameInside.empty())
        PlaceMacros(dPosition, layout.vctVentFrameInside, vctResult);
    if (bMiddle)
        PlaceSlot(layout, (layout.dStart + layout.dEnd) * 0.5, vctResult);
    if (bEnd)
        PlaceEndSlot(layout, vctResult);
}
