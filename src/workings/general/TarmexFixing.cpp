/*
 * Spreads fixing holes along a bar. The bar is cut into stretches at its joints, the rules supply
 * the macros of one fixing, and these are placed at several positions along each stretch. Go
 * clears the state of the previous call, GoLayout reads the length parameters and picks the layout
 * by use case and system, and OuterFrameFixing walks the joints and passes each stretch to
 * SetWorking. Counters and flags kept during the call let Go decide at the end whether an empty
 * result still needs an explanation.
 */
#include "workings/general/TarmexFixing.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexFixingWorking.h"
#include "workings/general/TarmexLayoutTools.h"
#include "workings/general/TarmexPlacement.h"

#include <algorithm>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixing.cpp";

namespace {

// What the fixing does where the bar's fabrication data are missing: one note for the parameters its
// stretch layouts read, and one for the house door's hinge-side flag, which reads none of them.
constexpr const wchar_t* s_pszNoParameters =
    L"the fixing lays its holes out by no parameters (lengths for two fixings and the fixing distance 0)";
constexpr const wchar_t* s_pszNoHingeSideAdapt =
    L"the house door's fixing leaves its holes on the hinge side where they fall, not clear of the hinges "
    L"(fixingHoleHingeSideAdapt taken as off)";

// The position in whole tenths. A macro without measure 1 counts as 0 and so sorts to the start of
// the bar.
long Mass1(const CTarmexMacro& macro)
{
    const std::map<long, long> mapMasses = macro.GetMasses();
    const auto it = mapMasses.find(1);
    return it == mapMasses.end() ? 0 : it->second;
}

// Cuts off instead of rounding: 123.46 becomes 1234 tenths. The other measures stay as they are,
// because the whole map is read, changed in one entry and written back.
void SetMass1Truncated(CTarmexMacro& macro, double dPosition)
{
    std::map<long, long> mapMasses = macro.GetMasses();
    mapMasses[1] = static_cast<long>(dPosition * 10.0);
    macro.SetMasses(mapMasses);
}

} // namespace

// While these are 0, SetWorking finds no stretch too short for two fixings, and every positive
// span counts as longer than the two-fixing maximum.
void CTarmexFixing::Init()
{
    m_lMinLengthTwoFixings = 0;
    m_lMaxLengthTwoFixings = 0;
    m_lMaxFixingDistance = 0;
}

// Go ----------------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        // The areas are cached for one call; without the reset a second Go would keep clear of
        // areas fetched earlier.
        m_optAreas.reset();
        // These three feed the decision at the end of Go and the one-time note on parameters, so
        // they have to start afresh with each call.
        m_lRulesAsked = 0;
        m_bConditionTold = false;
        m_bParametersTold = false;
        CTVector<CTarmexMacro> vctResult = GoLayout();
        // A layout that never came to ask the rules found no stretch to fix; one that asked them and
        // got nothing was told as the missed rule row.
        if (vctResult.empty() && m_lRulesAsked == 0 && !m_bConditionTold)
            TellNoStretch();
        return vctResult;
    });
}

CTVector<CTarmexMacro> CTarmexFixing::GoLayout()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        // Read before the layout is chosen, since the layouts find the three lengths in the
        // members.
        CTarmexHostLookups::FabricationDataAhead(piece).GetFixingParameter(m_lMinLengthTwoFixings, m_lMaxLengthTwoFixings,
                                                                          m_lMaxFixingDistance);

        const long lUseCase = piece.GetUseCase();
        const long lSystem = piece.GetSystem();
        // The order matters: use case 1 wins over the systems, and systems 105, 223 and 237 win
        // over the use cases 9 and 10 further down. System 111 has its own layout only together
        // with use case 178 and profile type 286; otherwise it goes on to the general ones.
        if (lUseCase == 1)
            return GoRetainingPinPlate();
        if (lSystem == 105 || lSystem == 223)
            return QV120_Go();
        if (lSystem == 237)
            return QV160_Go();
        if (lSystem == 111 && lUseCase == 178 && piece.GetProfileType() == 286)
            return QV70F_AdjusterKitFixing();
        // Both conditions are needed to skip the bar: an expansion profile that is not connected
        // with another one is fixed like any mullion or transom.
        if (lUseCase == 9 || lUseCase == 10) {
            // An expansion mullion is fixed through the profile it expands against.
            if (CPbzTools::IsExpansionProfile(piece.GetProfileType()) &&
                CPbzTools::IsConnectedWithExpansionProfile(piece.GetProfileName())) {
                // Tell also marks the reason as given, so that Go does not add the message about a
                // missing stretch to this empty result.
                Tell(L"an expansion mullion or transom (profile type {0}) is fixed through the profile it expands "
                     L"against",
                     {piece.GetProfileType()});
                return CTVector<CTarmexMacro>();
            }
            return MullionAndTransomFixing();
        }
        return OuterFrameFixing();
    });
}

// Shared steps --------------------------------------------------------------------------------------------

void CTarmexFixing::TellParametersRead()
{
    // Many stretches may ask for this, but the note is given once per Go.
    if (m_bParametersTold)
        return;
    m_bParametersTold = true;
    CTarmexHostLookups::TellFabricationDataMissed(*m_pWorkPiece, s_pszNoParameters);
}

// Hands the pointer through or throws. The caller passes its own line, so the error points to the
// place where the joint was needed and not to this helper.
CPbzConnection* CTarmexFixing::Checked(CPbzConnection* pConnection, long lLine)
{
    if (!pConnection)
        throw CCriticalException(L"pConn2 != NULL", s_pszSource, lLine);
    return pConnection;
}

// Needs the working that Go stores. An absent entry counts as type 0.
long CTarmexFixing::GetFixingType() const
{
    const CEavAttrList& info = m_pWorking->GetWorkingInfo();
    return info.Includes(L"FixingType") ? info.GetLong(L"FixingType", 0) : 0;
}

double CTarmexFixing::GetWelt() const
{
    return CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(m_pWorkPiece->GetSystem(), false);
}

namespace {

// A joint without a profile counts as width 0, which lets ClearBehind work on a first joint that
// has none.
double JoinedChamber(const CPbzConnection& connection)
{
    const CPbzProfile* pProfile = connection.GetConnectedProfile();
    return pProfile ? pProfile->GetChamber() : 0.0;
}

} // namespace

// Gives the position where a stretch may begin behind a joint. Both offsets are the welt plus half
// a chamber: with welt 22, a bar chamber of 50 and a joined one of 60, a is 47 and b is 52. The
// shift worked out from them and the joint's angle is added to the joint's position.
double CTarmexFixing::ClearBehind(const CPbzConnection& connection, double dWelt) const
{
    const double a = dWelt + m_pWorkPiece->GetChamber() * 0.5;
    const double b = dWelt + JoinedChamber(connection) * 0.5;
    return connection.GetPosition() + CPbzTools::VersatzMitWinkel(6, a, b, connection.GetAngle());
}

// The counterpart for the end of a stretch: same offsets, but side 4 instead of 6, and the shift
// is subtracted.
double CTarmexFixing::ClearBefore(const CPbzConnection& connection, double dWelt) const
{
    const double a = dWelt + m_pWorkPiece->GetChamber() * 0.5;
    const double b = dWelt + JoinedChamber(connection) * 0.5;
    return connection.GetPosition() - CPbzTools::VersatzMitWinkel(4, a, b, connection.GetAngle());
}

// The joined chamber plus one welt, 60 + 22 = 82 for example. No joint or no joined profile gives
// 0, so callers can pass the missing joint at the bar's start.
double CTarmexFixing::Crossing(const CPbzConnection* pConnection, double dWelt)
{
    if (!pConnection || !pConnection->GetConnectedProfile())
        return 0.0;
    return pConnection->GetConnectedProfile()->GetChamber() + dWelt;
}

CTVector<CTarmexMacro> CTarmexFixing::EvaluateRules(PBZ::EProfileSide eWorkSide) const
{
    // Counted before the evaluation, so that an empty answer counts as asked too and Go does not
    // report a missing stretch for it.
    ++m_lRulesAsked;
    CTarmexFixingWorking working(m_pWorkPiece);
    working.SetWorkSide(eWorkSide);
    return working.Go(m_pWorking);
}

void CTarmexFixing::AppendOnBar(const CTVector<CTarmexMacro>& vctPlaced, CTVector<CTarmexMacro>& vctResult) const
{
    // The same verdict the rule evaluation gives a measure off the bar: the machine cannot drill it.
    CTarmexPlacement(m_pWorkPiece, m_pWorking, {.bNameFitting = false}).AddPlaced(vctPlaced, vctResult);
}

void CTarmexFixing::Tell(const wchar_t* pszCondition, std::initializer_list<long> values)
{
    m_bConditionTold = true;
    CTarmexJobSummary::GetObjectW().Condition(pszCondition, values);
}

void CTarmexFixing::TellNoStretch()
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    // A face without a connection side counts as 0 joints. The order of the four counts below has
    // to match the faces 1, 6, 4, 2 in the text.
    auto Joints = [&](PBZ::EProfileSide eSide) {
        const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
        return pSide ? static_cast<long>(pSide->GetConnections().size()) : 0L;
    };
    const long lUseCase = piece.GetUseCase();
    if (lUseCase == 9 || lUseCase == 10) {
        Tell(L"a mullion or transom is fixed only along a stretch of face 6 or 4 that borders no field, between "
             L"joints with joined profiles; every stretch of this bar borders a field or has no joined profile "
             L"(joints on faces 1, 6, 4, 2: {0}, {1}, {2}, {3})",
             {Joints(PBZ::eSideStart), Joints(PBZ::eSideRight), Joints(PBZ::eSideLeft), Joints(PBZ::eSideEnd)});
        return;
    }
    Tell(L"it fixes the stretches between joined profiles, each closed by a joint on face 6 (else 4) or at the "
         L"bar's end (face 2); the bar has no such stretch (joints on faces 1, 6, 4, 2: {0}, {1}, {2}, {3})",
         {Joints(PBZ::eSideStart), Joints(PBZ::eSideRight), Joints(PBZ::eSideLeft), Joints(PBZ::eSideEnd)});
}

// Fetched at the first request and then kept. The reference points into the member and holds until
// the next Go resets it.
const CTVector<CTarmexWorkingArea>& CTarmexFixing::GetAreas()
{
    if (!m_optAreas)
        m_optAreas = CTarmexTools::GetWorkingAreas(m_pWorkPiece);
    return *m_optAreas;
}

// Outer frames -------------------------------------------------------------------------------------------

CTVector<CTarmexMacro> CTarmexFixing::OuterFrameFixing()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lFixingType = GetFixingType();
        const double dWelt = GetWelt();
        const bool bVariableReferencePoints = piece.GetBaseSystemID() == 131 || piece.GetBaseSystemID() == 153;

        // dStart and pPrevious move together: the stretch begins behind the joint pPrevious. While
        // that is null, dStart is 0 or the bar's start offset.
        double dStart = 0.0;
        CPbzConnection* pPrevious = nullptr;
        if (const CPbzConnectionSide* pSide1 = piece.GetConnectionSide(PBZ::eSideStart)) {
            if (CPbzConnection* pFirst = pSide1->GetFirstConnection()) {
                pPrevious = pFirst;
                dStart = ClearBehind(*pFirst, dWelt);
            }
        }

        // One stretch ends before pConnection; the next one starts behind it.
        auto LayOut = [&](PBZ::EProfileSide eWorkSide, CPbzConnection* pConnection) {
            const double dEnd = ClearBefore(*pConnection, dWelt);
            // Joints that stand close together leave no room: with dStart 500 and dEnd 480 nothing
            // is placed, yet the walk still moves on behind the joint below.
            if (dEnd > dStart) {
                const double dPreviousCrossing = Crossing(pPrevious, dWelt);
                const double dNextCrossing = Crossing(pConnection, dWelt);
                CPbzField* pField = pConnection->GetFieldBefore();
                if (bVariableReferencePoints) {
                    SetWorking_VariableReferencePoints(eWorkSide, dStart, dEnd, pPrevious, pConnection,
                                                       dPreviousCrossing, dNextCrossing, lFixingType, pField,
                                                       vctResult);
                } else {
                    // The previous joint or its profile may be missing, which gives an empty name.
                    // The next joint's profile is used without a test, so a caller of LayOut must
                    // have checked it, as both calls below do.
                    const CPbzProfile* pPreviousProfile = pPrevious ? pPrevious->GetConnectedProfile() : nullptr;
                    SetWorking(eWorkSide, dStart, dEnd, pPrevious, pConnection, dPreviousCrossing, dNextCrossing,
                               lFixingType, pField, pPreviousProfile ? pPreviousProfile->GetProfileName() : CString(),
                               pConnection->GetConnectedProfile()->GetProfileName(), vctResult);
                }
            }
            dStart = ClearBehind(*pConnection, dWelt);
            pPrevious = pConnection;
        };

        // The long face whose joints cut the bar: side 6, worked on side 4, else side 4, worked on side 6.
        PBZ::EProfileSide eConnectionSide = PBZ::eSideRight;
        PBZ::EProfileSide eWorkSide = PBZ::eSideLeft;
        const CPbzConnectionSide* pLongSide = piece.GetConnectionSide(PBZ::eSideRight);
        // If neither long face has joints, the work side stays 6 and only the joint at the bar's
        // end can close a stretch.
        if (!pLongSide || pLongSide->GetConnections().empty()) {
            eConnectionSide = PBZ::eSideLeft;
            eWorkSide = PBZ::eSideRight;
            pLongSide = piece.GetConnectionSide(eConnectionSide);
        }
        if (pLongSide && !pLongSide->GetConnections().empty()) {
            const CTVector<CPbzConnection*>& vctConnections = pLongSide->GetConnections();
            size_t nFirst = 0;
            // Without a joint at the bar's start the first joint of the long face decides. If a
            // field lies before it, the first stretch runs from the start offset up to that joint.
            // If not, the first stretch begins behind it, and nFirst = 1 keeps the loop from using
            // the same joint as an end.
            if (!pPrevious) {
                CPbzConnection* pFirst = vctConnections.front();
                if (!pFirst)
                    throw CCriticalException(L"pConn1 != NULL", s_pszSource, __LINE__);
                if (pFirst->GetFieldBefore()) {
                    dStart = piece.GetStartOffset();
                } else {
                    pPrevious = pFirst;
                    dStart = ClearBehind(*pFirst, dWelt);
                    nFirst = 1;
                }
            }
            for (size_t i = nFirst; i < vctConnections.size(); ++i) {
                CPbzConnection* pConnection = Checked(vctConnections[i], __LINE__);
                const CPbzProfile* pProfile = pConnection->GetConnectedProfile();
                // Default joints and profiles of use case 188 stand on the frame without interrupting it.
                if (!pProfile || pConnection->GetConnectionType() == 101 || pProfile->GetUseCase() == 188)
                    continue;
                LayOut(eWorkSide, pConnection);
            }
        }

        // Closes the last stretch. Without an end joint that has a profile, the part behind the
        // last counted joint gets no fixing.
        if (const CPbzConnectionSide* pSide2 = piece.GetConnectionSide(PBZ::eSideEnd)) {
            CPbzConnection* pEnd = pSide2->GetFirstConnection();
            if (pEnd && pEnd->GetConnectedProfile())
                LayOut(eWorkSide, pEnd);
        }
        return vctResult;
    });
}

// Lays out one stretch. The rules are evaluated once, and the resulting macros are placed at each
// position that the layout works out from dStart and dEnd. The layout depends on the field: a
// house door has fixed distances, anything else follows the length parameters.
void CTarmexFixing::SetWorking(PBZ::EProfileSide eSide, double dStart, double dEnd, CPbzConnection* pPrevious,
                               CPbzConnection* pNext, double dPreviousCrossing, double dNextCrossing, long lFixingType,
                               CPbzField* pField, const CString& strPreviousName, const CString& strNextName,
                               CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lSystem = piece.GetSystem();
        // These systems have their own layout and get the arguments unchanged; nothing below
        // applies to them.
        if (IsOneOf(lSystem, {68, 203, 86, 194, 235, 30, 46, 41, 44, 45})) {
            SetQVWorking(eSide, dStart, dEnd, pPrevious, pNext, dPreviousCrossing, dNextCrossing, lFixingType, pField,
                         strPreviousName, strNextName, vctResult);
            return;
        }

        const double dSpan = dEnd - dStart;
        double dEdge = 150.0;
        // Both stay -1 when the stretch has no field.
        long lOpeningType = -1;
        long lOpeningKind = -1;
        if (pField) {
            lOpeningType = pField->GetOpeningTypeAsLong();
            lOpeningKind = pField->GetOpeningKind();
            // Has to happen before EvaluateRules, which is given this same working. The code stays
            // set on the host working afterwards.
            if (lSystem == 111)
                m_pWorking->SetOpeningCode(pField->GetOpeningCode());
            if (pField->IsWideEdge())
                dEdge = 200.0;
        }

        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(eSide);
        if (vctMacros.empty())
            return;

        CTVector<CTarmexMacro> vctPlaced;
        auto Place = [&](double dPosition) { CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced); };

        // The house door's fixings stand at fixed distances: its layout reads none of the parameters.
        if (CPbzTools::IsHouseDoor(lOpeningKind)) {
            if (CPbzTools::IsHorizontal(piece.GetPositionCode())) {
                // One vent gets a single fixing in the middle, others get two at the thirds: a
                // stretch from 100 to 1000 has them at 400 and 700.
                if (CPbzTools::HasOneVent(lOpeningType)) {
                    Place((dStart + dEnd) * 0.5);
                } else {
                    Place(dStart + dSpan / 3.0);
                    Place(dEnd - dSpan / 3.0);
                }
            } else {
                // Four fixings with equal steps from the first to the last. For a stretch from 0
                // to 2100 with a next crossing of 80, the first is at 180, the last at 2020 and
                // the step is (2100 - 340 + 80) / 3 = 613.3. dStep and dLast must use the same
                // margins, or the last gap would differ from the others.
                const double dFirst = dStart + 180.0;
                const double dLast = dEnd - 160.0 + dNextCrossing;
                const double dStep = (dSpan - 180.0 - 160.0 + dNextCrossing) / 3.0;
                Place(dFirst);
                Place(dFirst + dStep);
                Place(dFirst + 2.0 * dStep);
                Place(dLast);
                if (CPbzTools::GetPbzUseCase(piece.GetUseCase(), piece.GetPositionCode(), eSide, pField,
                                             piece.GetSideIndicator()) == 2) {
                    // An additional fifth fixing, in the example above at 1860.
                    Place(dLast - 160.0);
                    // Only this stretch's fixings are kept clear: the stretches before it were laid out
                    // against their own bounds and stay as they are.
                    if (CTarmexHostLookups::FabricationData(piece, s_pszNoHingeSideAdapt).IsFixingHoleHingeSideAdapt())
                        ConflictPrevention(vctPlaced, dStart, dEnd);
                }
            }
        } else {
            TellParametersRead();
            // A short stretch gets one fixing in the middle. A span equal to the minimum already
            // gets two.
            if (dSpan < m_lMinLengthTwoFixings) {
                Place(dStart + dSpan * 0.5);
            } else {
                Place(dStart + dEdge);
                // Up to the maximum length the two edge fixings are enough. Beyond it the part
                // between them is divided: a span of 2100 with edges of 150 leaves 1800, and three
                // intervals give steps of 600, so fixings stand at 150, 750, 1350 and 1950. The
                // loop runs from 1 to n - 1 because the edges are placed outside it.
                if (dSpan > m_lMaxLengthTwoFixings) {
                    const double dInner = dSpan - 2.0 * dEdge;
                    const long n = CTarmexLayoutTools::GetIntervalCount(dInner, static_cast<double>(m_lMaxFixingDistance));
                    const double d = dInner / static_cast<double>(n);
                    for (long k = 1; k < n; ++k)
                        Place(dStart + dEdge + static_cast<double>(k) * d);
                }
                Place(dEnd - dEdge);
            }
        }
        // Comes last because the conflict check may still move or drop macros in vctPlaced;
        // fixings of earlier stretches in vctResult are not touched by it.
        AppendOnBar(vctPlaced, vctResult);
    });
}

// ConflictPrevention -------------------------------------------------------------------------------------

void CTarmexFixing::ConflictPrevention(CTVector<CTarmexMacro>& vctMacros, double dStart, double dEnd)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The walk below needs ascending positions, as the current area never moves back, and
        // macros at one position must be neighbours to be found as a pair. The stable sort keeps
        // their order within the pair.
        std::stable_sort(vctMacros.begin(), vctMacros.end(),
                         [](const CTarmexMacro& a, const CTarmexMacro& b) { return Mass1(a) < Mass1(b); });
        const CTVector<CTarmexWorkingArea>& vctAreas = GetAreas();
        const size_t nAreas = vctAreas.size();
        constexpr double W = 30.0; // keep-clear width of one fixing

        // The current area, which only moves forward; lo and hi may span areas merged into it. The areas
        // lie apart and in order, so their ends are in order too: the walk starts at the first one that
        // reaches the stretch instead of stepping over every area of the stretches before.
        size_t iArea = static_cast<size_t>(
            std::lower_bound(vctAreas.begin(), vctAreas.end(), dStart,
                             [](const CTarmexWorkingArea& area, double d) { return area.GetEndX() < d; }) -
            vctAreas.begin());
        bool bMerged = false;  // the areas before iArea were merged into it: lo stays
        bool bKeepHi = false;  // ... and hi too, which reached beyond iArea's own end
        bool bNoMore = false;  // the current area starts beyond the stretch: no area is looked at again
        double lo = 0.0;
        double hi = 0.0;
        double dRoom = 0.0;    // free room behind [lo, hi]
        // Moves up only when a fixing is shifted, and keeps the next one from being shifted back
        // into space already used.
        double dLeft = dStart; // left limit

        auto NextArea = [&] {
            ++iArea;
            bMerged = false;
            bKeepHi = false;
        };
        // Settles [lo, hi] and the room behind it from the current area on; false when none is left.
        auto FindArea = [&]() -> bool {
            // Asking again without NextArea settles the same bounds, so several fixings can be
            // tested against one area.
            while (!bNoMore && iArea < nAreas) {
                const CTarmexWorkingArea& area = vctAreas[iArea];
                // Merged areas keep the start of the first one, and their end is not taken from
                // the current area where an earlier one reached further.
                if (!bMerged)
                    lo = area.GetStartX();
                if (!bMerged || !bKeepHi)
                    hi = area.GetEndX();
                if (hi < dStart) {
                    NextArea();
                    continue;
                }
                if (lo > dEnd) {
                    bNoMore = true;
                    return false;
                }
                if (iArea + 1 < nAreas) {
                    const CTarmexWorkingArea& next = vctAreas[iArea + 1];
                    dRoom = next.GetStartX() - hi;
                    // Areas from 100 to 120 and from 140 to 160 leave a gap of 20, less than 30,
                    // so they are treated as one from 100 to 160.
                    if (dRoom < W) {
                        // Too narrow a gap for a fixing: the next area counts as part of this one.
                        bKeepHi = hi > next.GetEndX();
                        bMerged = true;
                        ++iArea;
                        continue;
                    }
                } else {
                    // Behind the last area the room reaches to the end of the stretch.
                    dRoom = dEnd - hi;
                }
                return true;
            }
            return false;
        };

        CTVector<CTarmexMacro> vctKept;
        vctKept.reserve(vctMacros.size());
        size_t i = 0;
        while (i < vctMacros.size()) {
            // Two macros at the same position are moved or dropped together. A third one there
            // would be handled on its own.
            const bool bPaired = i + 1 < vctMacros.size() && Mass1(vctMacros[i + 1]) == Mass1(vctMacros[i]);
            const size_t nCount = bPaired ? 2 : 1;
            // Back from tenths. A fixing at 500 takes up 485 to 515, and c is the room to its left
            // before it meets the limit.
            const double p = static_cast<double>(Mass1(vctMacros[i])) / 10.0;
            const double a = p - W / 2.0;
            const double b = p + W / 2.0;
            const double c = a - dLeft;
            double dNew = p;
            bool bRemove = false;
            while (FindArea()) {
                // The fixing begins before the area. If it also ends before it, it stays.
                // Otherwise it goes left by the overlap if there is room: with an area from 505 to
                // 540, 500 becomes 490 and the fixing ends at 505. Failing that it goes right by
                // hi - a = 55 to 555, so that it starts at 540.
                if (a < lo) {
                    if (b <= lo)
                        break;
                    const double dOverlap = b - lo;
                    if (dOverlap < c) {
                        dNew = p - dOverlap;
                        dLeft = hi;
                    } else if (hi - a < dRoom) {
                        dNew = p + (hi - a);
                        dLeft = dNew + W / 2.0;
                    } else {
                        bRemove = true;
                    }
                    break;
                }
                // This area lies wholly before the fixing, and later fixings stand no further
                // left, so it can be left behind for good.
                if (hi <= a) {
                    NextArea();
                    continue;
                }
                // The fixing begins inside the area, so right is tried first here: an area from
                // 480 to 500 moves 500 to 515. Left is the second choice, and without room on
                // either side the fixing is dropped.
                if (hi - a < dRoom) {
                    dNew = p + (hi - a);
                    dLeft = dNew + W / 2.0;
                } else if (b - lo < c) {
                    dNew = p - (b - lo);
                    dLeft = hi;
                } else {
                    bRemove = true;
                }
                break;
            }
            if (!bRemove) {
                for (size_t j = i; j < i + nCount; ++j) {
                    vctKept.Add(vctMacros[j]);
                    // An unmoved macro keeps its measure exactly and does not go through the
                    // conversion and truncation again.
                    if (dNew != p)
                        SetMass1Truncated(vctKept.back(), dNew);
                }
            }
            i += nCount;
        }
        // The caller's list is replaced, so it comes back sorted and may be shorter.
        vctMacros = std::move(vctKept);
    });
}
