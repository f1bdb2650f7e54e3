/*
 * Builds the rule key, the formula measures and the reference point changes for the notch that a
 * bar gets where it meets another profile. The classification runs from special joints to the
 * general one and stops at the first case that claims the joint, so the order of the cases is
 * itself part of the rules. Its result is up to four numbered name/value pairs and a jointing
 * type. The measures and the reference point changes read that type back, so SetWorkingConditions
 * has to run before both. Each of these operations takes its own SJoint, a short-lived view of the
 * bar, the connection and the connected profile.
 */
#include "workings/joint/TarmexNotch.h"

#include "eav/CalcFormula.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "geo/GeoFunc.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexValueLists.h"
#include "workings/joint/TarmexJointTools.h"
#include "workings/joint/TarmexNotchTools.h"

#include <cmath>
#include <numbers>

// Handed on together with __LINE__ so that the catch chain and the connection check can tell where
// they were called from.
static const wchar_t* const s_pszSource = L".\\TarmexNotch.cpp";

// What the notch reads of its joint, taken once per operation.
struct CTarmexNotch::SJoint
{
    // Dereferences the working's connection and its connected profile at once, so both must exist.
    // The initialisers build on each other: eConnSide needs connection, and connFalz needs
    // connected and eConnSide. C++ initialises in the order of the member declarations, so
    // reordering the fields below would read members that are not yet set.
    SJoint(const CPbzWorkPiece& piece, const CPbzWorking& working)
        : piece(piece), connection(*working.GetConnection()), connected(*connection.GetConnectedProfile()),
          lSystem(piece.GetSystem()), eJointSide(connection.GetProfileSide()),
          eConnSide(CTarmexNotchTools::GetConnectedSide(piece, connection)), connFalz(connected.GetFalz(eConnSide))
    {
    }

    long Type() const { return piece.GetProfileType(); }
    long ConnType() const { return connected.GetProfileType(); }
    long CleatType() const { return static_cast<long>(connection.GetConnectorType()); }
    bool IsRightAngle() const { return CTarmexJointTools::IsRightAngle(connection.GetAngle(), GeoFunc::gEpsilon, false); }
    // An open-out connected profile, except the profile type 1058 whose joint rebate is no type 14.
    bool IsConnOpenOut() const { return connected.IsOpenOut() && !(ConnType() == 1058 && connFalz.GetType() != 14); }

    // References only: an SJoint must not outlive the operation that created it, and it sees the
    // live bar, not a copy.
    const CPbzWorkPiece& piece;
    const CPbzConnection& connection;
    const CPbzProfile& connected;
    long lSystem;                 // the bar's system (no door-system step for this notch)
    PBZ::EProfileSide eJointSide; // the bar's side that holds the joint
    PBZ::EProfileSide eConnSide;  // the connected profile's side at the joint
    CPbzFalz connFalz;            // the connected profile's rebate on eConnSide
};

namespace {

// The reinforcement depths the profile master gives an article, 0 where it gives none.
struct SReinforcementDepths
{
    double dOutside = 0.0;
    double dInside = 0.0;
};

// Takes both depths from the measure lists of the article, with 0.0 as the default, so callers can
// test a depth against 0 without asking first whether the measure exists.
SReinforcementDepths ReadReinforcementDepths(const CString& strArticle)
{
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
    SReinforcementDepths depths;
    depths.dOutside = measures.GetDouble(L"dReinDeOutside", 0.0);
    depths.dInside = measures.GetDouble(L"dReinDeInside", 0.0);
    return depths;
}

// The text of a second outer reinforcement that the rules know by name ("9", "7", "5"); empty otherwise.
CString ReinforcementText(double dReinforcement)
{
    // Exact comparison: only these three depths have a text, so 7.0 gives "7" while 7.5 gives an
    // empty string and the caller leaves the value unset.
    if (dReinforcement == 9.0)
        return L"9";
    if (dReinforcement == 7.0)
        return L"7";
    if (dReinforcement == 5.0)
        return L"5";
    return CString();
}

} // namespace

CTarmexNotch::CTarmexNotch(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexNotch::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Has to come before the first SJoint, whose constructor dereferences the connection.
        // False here means that no pair and no jointing type is set.
        if (!CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__))
            return false;
        // A local copy, because the classification may replace the type: the clipped joints of
        // ClassifyWFJoint come back as eDurchgehend, and that is what gets keyed.
        long lJointType = m_pWorking->GetConnection()->GetConnectionType();
        ClassifyJoint(SJoint(*m_pWorkPiece, *m_pWorking), lJointType);
        // Every way out of the classification keys the joint's type, also after the reset of the
        // system-101 conditions (which clears JointID): the rule rows of those joints carry their type.
        SetJointingType(static_cast<CElmJointingType::EJointingType>(lJointType));
        return true;
    });
}

// Sets the pairs for the first case that fits and returns. lJointType goes in as the connection's
// type and is changed only by way of ClassifyWFJoint. Moving a case up or down changes the key of
// joints that fit more than one, for example a butt joint of an "AK" bar against an open-out
// profile, which is keyed by "open out" because that test comes first.
void CTarmexNotch::ClassifyJoint(const SJoint& j, long& lJointType)
{
    const CPbzWorkPiece& piece = j.piece;
    const CString strSystem = ToString(j.lSystem);

    // The rebate family of the bar: "AK" and "SL" by the inward-opening rebate on side 4, "AK" also by
    // the one on side 6. The family's welt depth is that of the rebate looked at last.
    bool bAK = false;
    // Set from side 4 only; a type 8 or 9 rebate on side 6 does not make the bar "SL".
    bool bSL = false;
    CPbzFalz family = piece.GetFalz(PBZ::eSideLeft);
    if (family.GetDirection() == 3 && IsOneOf(family.GetType(), {3, 4})) {
        bAK = true;
    } else if (family.GetDirection() == 3 && IsOneOf(family.GetType(), {8, 9})) {
        bSL = true;
    } else {
        // Side 4 gave no family, so side 6 replaces it in the variable as well. The WeltDe pair
        // further down then reads the depth of the rebate that decided the family.
        family = piece.GetFalz(PBZ::eSideRight);
        bAK = family.GetDirection() == 3 && IsOneOf(family.GetType(), {3, 4});
    }

    // Through joints of steel-look profiles (rebate type 13 at the joint).
    if (lJointType == CElmJointingType::eDurchgehend && piece.GetFalz(j.eJointSide).GetType() == 13) {
        SetPair(1, L"System", strSystem);
        // The name of pair 2 is set for each bar that gets here, the value only for use case 27 or
        // profile type 366. The use case is asked first and wins when both apply.
        SetExtraName(L"ProfileType", 2);
        if (piece.GetUseCase() == 27)
            SetExtraValue(L"Fluegel, Stahloptik", 2);
        else if (j.Type() == 366)
            SetExtraValue(L"Sprosse 88, Stahloptik", 2);
        if (j.ConnType() == 366 && j.connected.GetFalzLeft().GetType() == 13)
            SetPair(3, L"ConnProfileType", L"Sprosse 88, Stahloptik");
        return;
    }

    if (lJointType == CElmJointingType::eStumpf) {
        // Butt joint against a steel-look profile.
        if (j.connFalz.GetType() == 13) {
            // The connected profile's rebate type 13 is enough to end the search here. Pairs 2 and
            // 3 are added only where the bar or the connected profile is one the rules know by
            // name.
            SetPair(1, L"System", strSystem);
            if (piece.GetFalzLeft().GetType() == 13) {
                if (j.Type() == 366)
                    SetPair(2, L"ProfileType", L"Sprosse 88, Stahloptik");
                else if (j.Type() == 500)
                    SetPair(2, L"ProfileType", L"Sprosse, Stahloptik");
            }
            if (j.connected.GetUseCase() == 27)
                SetPair(3, L"ConnProfileType", L"Fluegel, Stahloptik");
            else if (j.ConnType() == 366)
                SetPair(3, L"ConnProfileType", L"Sprosse 88, Stahloptik");
            else if (j.ConnType() == 500)
                SetPair(3, L"ConnProfileType", L"Sprosse, Stahloptik");
            return;
        }
        // Butt joint against an open-out profile.
        if (j.IsConnOpenOut()) {
            SetPair(1, L"System", strSystem);
            // The depth is cut to whole millimetres, not rounded: 7.8 becomes "7".
            SetPair(2, L"ReinforceInside", ToString(static_cast<long>(std::trunc(piece.GetInReinforce()))));
            SetPair(3, L"ConnProfileType", L"open out");
            return;
        }
        // Butt joint of a bar with the Vantrix side against an outward-opening frame.
        if (IsOneOf(j.ConnType(), {54, 567, 1058}) && CPbzTools::HasProfileThisSide(1267, piece.GetArticle())) {
            // Reads the connected profile's rebate on the side named by the partner connection,
            // not the connFalz of the SJoint. Without a welt above 0.1 mm and direction 5 the
            // joint goes on to the cases below, with no pair set so far.
            const CPbzFalz rebate = j.connected.GetFalz(j.connection.GetPartnerConnection()->GetProfileSide());
            if (rebate.GetWelt() > 0.1 && rebate.GetDirection() == 5) {
                SetPair(1, L"System", strSystem);
                SetPair(3, L"ConnProfileType", L"aussen Vantrix");
                return;
            }
        }
    }

    // Keyed by the rebate family and its welt depth alone, without a System pair, so the same rule
    // rows serve these bars in different systems.
    if (bAK || bSL) {
        SetPair(2, L"FalzType", bAK ? L"AK" : L"SL");
        SetPair(3, L"WeltDe", ToString(family.GetWeltDepth()));
        return;
    }

    // Both sides must be of type 565 or 574, in any combination; one alone goes on to the later
    // cases.
    if (IsOneOf(j.Type(), {565, 574}) && IsOneOf(j.ConnType(), {565, 574})) {
        SetPair(1, L"System", strSystem);
        SetPair(2, L"ProfileType", L"Fervoprofil");
        SetPair(3, L"ConnProfileType", L"Fervoprofil");
        return;
    }

    // An Ovin bar that fits neither case leaves this block with no pair set and is classified
    // further below.
    if (CPbzTools::IsOvin_System(j.lSystem)) {
        if (CPbzTools::HasProfileThisSide(687, j.connected.GetArticle())) {
            SetPair(1, L"System", strSystem);
            SetPair(3, L"ConnProfileType", L"L-Seite Blr. n. auss. öffn. Lumeno C");
            return;
        }
        if (j.Type() == 554) {
            SetPair(1, L"System", strSystem);
            SetPair(2, L"ProfileType", L"Pfosten Pivora");
            return;
        }
    }

    // The mullion against the stair profile is keyed under system 101, whatever the bar's system.
    SetPair(1, L"System", L"101");
    // Pairs 1 to 4 are filled on trial here. They stand only if the bar is of type 3 and the
    // connected profile is type 47 with this one article.
    SetExtraName(L"ProfileType", 2);
    const bool bMullion = j.Type() == 3;
    if (bMullion)
        SetExtraValue(L"Mullion", 2);
    SetExtraName(L"ConnProfileType", 3);
    const bool bStair = j.ConnType() == 47 && j.connected.GetArticle() == L"820419";
    if (bStair)
        SetExtraValue(L"STAIR", 3);
    SetPair(4, L"CleatType", ToString(static_cast<int>(j.CleatType())));
    if (bMullion && bStair)
        return;
    // Drops the trial pairs. Without this, System "101" and the cleat type would remain in the key
    // of cases below that do not set pairs 1 or 4 themselves, such as the type 183 bar, which sets
    // only pair 2.
    Clear();

    if (ClassifyByOwnProfileNames(j))
        return;

    // Some profiles can count as both WF and BS; those are left to the BS branch that follows.
    if (CPbzTools::IsWF_System(j.lSystem) && !CPbzTools::IsBS_System(j.lSystem, piece.GetUseCase(), j.Type())) {
        ClassifyWFJoint(j, lJointType);
        return;
    }

    if (CPbzTools::IsBS_System(j.lSystem, piece.GetUseCase(), j.Type())) {
        ClassifyBSJoint(j);
        return;
    }

    if (CPbzTools::IsBottomRailDoorProfile(j.Type())) {
        // The bottom rail is normally keyed without its system; only 30 and 46 have it in pair 1.
        if (j.lSystem == 30 || j.lSystem == 46)
            SetPair(1, L"System", strSystem);
        SetPair(2, L"ProfileType", L"Sockel");
        SetPair(3, L"WeltDe", ToString(j.connFalz.GetWeltDepth()));
        SetPair(4, L"Welt", ToString(j.connFalz.GetWelt()));
        return;
    }

    if (j.Type() == 183) {
        SetPair(2, L"ProfileType", L"Ziersprosse");
        return;
    }

    ClassifyOtherJoint(j);
}

// True means that the system is one of those handled here and the search is over, even if no pair
// was set. A bar of system 228 that is not type 923, for instance, ends with the pairs still
// cleared. Only a system outside the list returns false and goes on to the WF, BS and general
// cases.
bool CTarmexNotch::ClassifyByOwnProfileNames(const SJoint& j)
{
    const CPbzWorkPiece& piece = j.piece;
    const CString strSystem = ToString(j.lSystem);
    switch (j.lSystem) {
    case 121:
    case 122:
        SetPair(1, L"System", strSystem);
        // The article number serves as the name of the pair; the value repeats it for that article
        // and is "0" for all others.
        SetPair(2, L"829041", piece.GetArticle() == L"829041" ? piece.GetArticle() : CString(L"0"));
        return true;
    case 105:
    case 223:
        if (piece.GetUseCase() == 202) {
            SetPair(1, L"System", strSystem);
            SetPair(2, L"ProfileType", L"Mittelpfosten");
        } else if (j.Type() == 582 && piece.GetFalzLeft().GetWeltDepth() < 4.9) {
            // A shallow left rebate makes the difference for type 582: a welt depth of 4.8 is
            // keyed as the named bar, one of 5.0 falls to the door mullion conditions. The
            // connected profile has to pass the same two tests to be named in pair 3.
            SetPair(1, L"System", strSystem);
            SetPair(2, L"ProfileType", L"Sprosse QV120");
            if (j.ConnType() == 582 && j.connected.GetFalzLeft().GetWeltDepth() < 4.9)
                SetPair(3, L"ConnProfileType", L"Sprosse QV120");
        } else {
            SetDoorMullionConditions(j);
        }
        return true;
    case 228:
        if (j.Type() == 923) {
            SetPair(1, L"System", L"228");
            SetPair(2, L"ProfileType", L"Sprosse QV18N");
        }
        return true;
    case 75:
    case 67:
    case 66:
        CTarmexNotchTools::SetQVSystemConditions(*this, piece, &j.connected, j.lSystem, false);
        return true;
    case 237:
        if (j.Type() == 838) {
            SetPair(1, L"System", L"237");
            SetPair(2, L"ProfileType", L"Sprosse");
            if (j.ConnType() == 838)
                SetPair(3, L"ConnProfileType", L"Sprosse");
        } else if (j.Type() == 1300) {
            SetPair(1, L"System", L"237");
            SetPair(2, L"ProfileType", L"Mittelpfosten");
        }
        return true;
    case 238:
        if (j.Type() == 1021 || j.Type() == 1023) {
            SetPair(1, L"System", L"238");
            SetPair(2, L"ProfileType", j.Type() == 1021 ? L"Fensterfluegel" : L"Mittelpunktprofil");
        }
        return true;
    default:
        return false;
    }
}

// Starts with the system, names the bar in pair 2, then lets the connected profile decide pair 3.
// Pair 4 comes last because it depends on what the earlier steps left there.
void CTarmexNotch::ClassifyBSJoint(const SJoint& j)
{
    SetPair(1, L"System", ToString(j.lSystem));
    if (IsOneOf(j.Type(), {3, 1, 108}))
        SetPair(2, L"ProfileType", L"Mullion");
    else if (j.Type() == 254)
        SetPair(2, L"ProfileType", L"SashBar");
    if (IsOneOf(j.ConnType(), {1, 3})) {
        SetPair(3, L"ConnProfileType", L"OuterFrame");
    } else if (IsOneOf(j.ConnType(), {235, 236})) {
        // The vent's welt as the rules know it: one millimetre more outside the Ovin systems.
        const double dWelt = j.connFalz.GetWelt() + (CPbzTools::IsOvin_System(j.lSystem) ? 0.0 : 1.0);
        // With a welt of 21 this gives 22 outside the Ovin systems and 21 within them.
        SetPair(3, L"VentWelt", ToString(dWelt));
    } else if (j.ConnType() == 254) {
        SetPair(3, L"ConnProfileType", L"SashBar");
    } else if (j.IsRightAngle() && j.CleatType() != 3) {
        // No named partner and a plain right angle: the system is replaced by a dummy pair, so the
        // key no longer depends on it. SetDoorMullionConditions then overwrites pair 2 and fills 3
        // and 4.
        SetPair(1, L"Dummy", L"-1");
        SetDoorMullionConditions(j);
    }
    // Pair 4 named "Welt" means that the door mullion conditions were just set; the cleat type
    // must not overwrite them.
    if (GetExtraName(4) != L"Welt") {
        SetPair(4, L"CleatType", ToString(static_cast<int>(j.CleatType())));
        // Between a mullion and an outer frame the cleat type gives way to the welt when the
        // frame's welt is not the standard one of the system. The comparison is exact, so any
        // deviation counts.
        if (GetExtraValue(2) == L"Mullion" && GetExtraValue(3) == L"OuterFrame" &&
            j.connFalz.GetWelt() != CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(j.lSystem, false))
            SetPair(4, L"Welt", ToString(j.connFalz.GetWelt()));
    }
}

// Works in three steps on the same four pairs: static reinforcement, kind of bar, then joint type.
// A later step replaces what an earlier one put in the same pair, so their order decides the key.
// lJointType is changed for the clipped joints only.
void CTarmexNotch::ClassifyWFJoint(const SJoint& j, long& lJointType)
{
    const CPbzWorkPiece& piece = j.piece;
    const CString strSystem = ToString(j.lSystem);
    const bool bStaticSystem = IsOneOf(j.lSystem, {8, 47, 36});

    double dOutside = 0.0;        // reinforcement depths of the bar (profile master)
    double dInside = 0.0;
    double dOutReinforce2 = 0.0;  // second outer reinforcements of the bar and the connected profile
    double dConnOutReinforce2 = 0.0;
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
    // Until this runs, all four depths are 0 and the tests on them in the switch fail. It runs
    // first for the static systems 8, 47 and 36, and otherwise only for a bar that is no clip
    // profile, no bottom rail and not type 3.
    auto ReadReinforcements = [&] {
        if (measures.Includes(L"dReinDeOutside"))
            dOutside = measures.GetDouble(L"dReinDeOutside", 0.0);
        if (measures.Includes(L"dReinDeInside"))
            dInside = measures.GetDouble(L"dReinDeInside", 0.0);
        dOutReinforce2 = piece.GetOutReinforce2();
        dConnOutReinforce2 = j.connected.GetOutReinforce2();
    };

    if (bStaticSystem) {
        ReadReinforcements();
        if (dInside > 0.1) {
            if (CPbzTools::HasProfileThisSide(719, j.connected.GetArticle())) {
                // These pairs are provisional: a reinforced joint sets pairs 3 and 4 anew in the
                // switch below, while a butt joint keeps them unless one of its own cases needs
                // the place. If the connected article has both sides, the text for 620 replaces
                // the one for 719.
                SetPair(4, L"ConnProfileType", L"mit schmaler Statikverstärkung");
                if (measures.Includes(L"dReinforcingWidth") && measures.GetDouble(L"dReinforcingWidth", 0.0) == 4.0)
                    SetPair(3, L"ReinforcingWidth", ToString(measures.GetDouble(L"dReinforcingWidth", 0.0)));
            }
            if (CPbzTools::HasProfileThisSide(620, j.connected.GetArticle()))
                SetPair(4, L"ConnProfileType", L"L-Seite mit Mittelnut Statikpfosten");
        }
    }

    const CString& strArticle = piece.GetArticle();
    if (CPbzTools::HasProfileThisSide(264, strArticle) || CPbzTools::HasProfileThisSide(268, strArticle)) {
        SetPair(1, L"System", strSystem);
        SetPair(2, L"ProfileVerstAussen", L"Klipsen");
    } else if (CPbzTools::IsBottomRailDoorProfile(j.Type())) {
        SetPair(2, L"ProfileType", L"Sockel");
        SetPair(3, L"WeltDe", ToString(j.connFalz.GetWeltDepth()));
        SetPair(4, L"Welt", ToString(j.connFalz.GetWelt()));
    } else if (j.Type() == 3) {
        // Type 3 at a right angle is keyed by the rebate it meets; with cleat type 3 or a slanted
        // joint only the cleat pair is set. Neither way sets a System pair.
        if (j.IsRightAngle() && j.CleatType() != 3)
            SetDoorMullionConditions(j);
        else
            SetPair(4, L"CleatType", L"3");
    } else {
        SetPair(1, L"System", strSystem);
        // "0" stands for no outer reinforcement and is the starting value; the switch puts a
        // depth, "1" or "Klipsen" in its place.
        SetPair(2, L"ProfileVerstAussen", L"0");
        ReadReinforcements();
    }

    switch (lJointType) {
    case CElmJointingType::eStumpf:
        if (dOutReinforce2 > 0.1) {
            // The pair is named even when the depth has no text, so a reinforcement of 6 mm sets
            // the name "ReinforceOutside_2" without a value of its own.
            SetExtraName(L"ReinforceOutside_2", 3);
            if (const CString str = ReinforcementText(dOutReinforce2); !str.IsEmpty())
                SetExtraValue(str, 3);
            SetExtraName(L"ConnReinforceOutside_2", 4);
            if (const CString str = ReinforcementText(dConnOutReinforce2); !str.IsEmpty())
                SetExtraValue(str, 4);
        } else if (dOutside == 15.0 || dOutside == 25.0 || dOutside == 20.0 || dOutside == 22.0 || dOutside == 24.0) {
            // Only these exact depths replace the "0" in pair 2; an outer depth of 18 leaves it,
            // except for type 996, which enters its depth whatever it is.
            SetExtraValue(ToString(dOutside), 2);
            if (dOutside == 20.0)
                SetPair(4, L"ConnReinforceOutside", L"22");
        }
        if (piece.GetArticle() == L"822975" || piece.GetArticle() == L"886021")
            SetPair(3, L"Profile", piece.GetArticle());
        if (j.Type() == 996)
            SetExtraValue(ToString(dOutside), 2);
        break;
    case CElmJointingType::eVerstaerkt: {
        if (dOutside > 0.0) {
            // Usually the key only says that there is an outer reinforcement. In a static system
            // with 70 mm inside, a depth of 15 is keyed as "15", but one of 20 stays "1".
            SetExtraValue(L"1", 2);
            // A static reinforcement 70 mm deep inside (and the profile type 233) names its outside depth.
            if (bStaticSystem && (dInside == 70.0 || j.Type() == 233) && (dOutside == 15.0 || dOutside == 25.0))
                SetExtraValue(ToString(dOutside), 2);
        }
        CString strInside = dInside > 0.0 ? L"1" : L"0";
        // An inside depth of exactly 70 in a static system is named by its depth, and types 571
        // and 592 get a text of their own; any other depth above 0 is just "1".
        if (bStaticSystem && dInside == 70.0)
            strInside = IsOneOf(j.Type(), {571, 592}) ? L"70 unsymmetrisch" : L"70";
        SetPair(3, L"ProfileVerstInnen", strInside);
        SetPair(4, L"ConnProfileVerstAussen", L"0");
        // The connected profile's depths come from the profile master by its article, as they do
        // for the bar itself.
        const SReinforcementDepths conn = ReadReinforcementDepths(j.connected.GetArticle());
        if (conn.dOutside > 0.0)
            SetExtraValue(L"1", 4);
        if (GetExtraValue(2) == L"Klipsen")
            SetExtraName(L"ConnProfileVerstInnen", 4);
        // Inside depths of 70 and 30 on the connected profile take over pair 4 with the texts "15"
        // and "26"; whatever its outer reinforcement put there is lost.
        if (conn.dInside == 70.0)
            SetPair(4, L"ConnProfileVerstInnen", L"15");
        else if (conn.dInside == 30.0)
            SetPair(4, L"ConnProfileVerstInnen", L"26");
        break;
    }
    case CElmJointingType::eStumpfDurchgehend:
    case CElmJointingType::eFuegEinstand:
    case CElmJointingType::eDurchgehend:
        // Clipped joints: the rules know them as through joints, offset on the wide bars.
        SetExtraValue(L"Klipsen", 2);
        // Travels back through the reference into SetWorkingConditions and becomes the jointing
        // type. SetFormulaMeasure then gives only M1, and the reference points follow the rule for
        // through joints.
        lJointType = CElmJointingType::eDurchgehend;
        // A bar 50 mm wide gives "0", one 60 mm wide gives "1".
        SetPair(3, L"Versatz", piece.GetWidth() > 50.1 ? L"1" : L"0");
        break;
    default:
        break;
    }
}

// The general case, for joints that nothing before has claimed. Reinforced joints are settled
// first, then bars reinforced like their partner, then slanted or cleated joints, door leaves and
// named bars. What is left is keyed by the welt and welt depth of the rebate it meets, with
// corrections at the end.
void CTarmexNotch::ClassifyOtherJoint(const SJoint& j)
{
    const CPbzWorkPiece& piece = j.piece;
    const CString strSystem = ToString(j.lSystem);
    const bool bCleatOrSlanted = j.CleatType() == 3 || !j.IsRightAngle();

    if (bCleatOrSlanted)
        SetPair(4, L"CleatType", L"3");

    // Directions other than 5 and 3 give an empty text, and the callers then leave the pair as it
    // is.
    auto GlassRebateSide = [](long lDirection) -> CString {
        return lDirection == 5 ? L"InSide" : lDirection == 3 ? L"OutSide" : L"";
    };

    if (j.connection.GetConnectionType() == CElmJointingType::eVerstaerkt) {
        bool bOpenOut = false;
        // The inner reinforcement goes before the outer one; a bar with both is keyed by the inner
        // one only.
        if (piece.GetInReinforce() > 0.1) {
            SetPair(1, L"ReinforcedInside", L"1");
            SetExtraName(L"ConnReinforcedInside", 2);
            if (j.IsConnOpenOut()) {
                // Against an open-out profile the actual depth replaces the plain "1". Pair 1 is
                // then taken, so the system goes into pair 4 below and displaces the connected
                // rebate side.
                SetPair(1, L"ReinforceInside", ToString(piece.GetInReinforce()));
                SetExtraName(L"ConnReinforcedInside open out", 2);
                bOpenOut = true;
            }
            SetExtraValue(j.connected.GetInReinforce() > 0.1 ? L"1" : L"0", 2);
        } else if (piece.GetOutReinforce() > 0.1) {
            SetPair(1, L"ReinforcedOutside", L"1");
            SetPair(2, L"ConnReinforcedOutside", j.connected.GetOutReinforce() > 0.1 ? L"1" : L"0");
        }
        if (const CString str = GlassRebateSide(piece.GetFalzLeft().GetDirection()); !str.IsEmpty())
            SetPair(3, L"PrGlassRebateSide", str);
        if (const CString str = GlassRebateSide(j.connFalz.GetDirection()); !str.IsEmpty())
            SetPair(4, L"ConnPrGlassRebateSide", str);
        if (bOpenOut)
            SetPair(4, L"System", strSystem);
        return;
    }

    const double dIn = piece.GetInReinforce();
    const double dConnIn = j.connected.GetInReinforce();
    // Equal inner depths on both sides set two pairs. Unequal ones, say 5 and 7, fall to the next
    // test and set only pair 2, as do two outer reinforcements.
    if (dIn > 0.1 && dConnIn > 0.1 && dIn == dConnIn) {
        SetPair(1, L"PrInReinforced", L"1");
        SetPair(2, L"ConnPrInReinforced", L"1");
        return;
    }
    if ((dIn > 0.1 && dConnIn > 0.1) || (piece.GetOutReinforce() > 0.1 && j.connected.GetOutReinforce() > 0.1)) {
        SetPair(2, L"ConnPrReinforced", L"1");
        return;
    }
    // A slanted or cleated joint stops here with just the cleat pair set at the top.
    if (bCleatOrSlanted)
        return;
    if (IsOneOf(j.Type(), {330, 260, 325, 1194, 70})) {
        SetPair(2, L"ProfileType", L"Tuerfluegel");
        return;
    }
    if ((CPbzTools::IsDoorInwardProfile(piece.GetArticle()) || CPbzTools::IsDoorOutwardProfile(piece.GetArticle())) &&
        piece.GetUseCase() == 30) {
        SetPair(2, L"ProfileType", L"Tuerfluegel");
        return;
    }
    if (j.lSystem == 202 || j.lSystem == 29) {
        // Stays in pair 1 for these two systems even if the bar is neither 637 nor 638 and goes on
        // to the welt key below.
        SetPair(1, L"System", strSystem);
        if (j.Type() == 637 || j.Type() == 638) {
            SetPair(2, L"ProfileType", j.Type() == 637 ? L"Fluegelsprosse innen 50" : L"Fluegelsprosse aussen 50");
            return;
        }
    }

    // A door mullion (or a corner post) at a right angle: keyed by the welt of the rebate it meets.
    SetExtraName(L"DoorMullion", 2);
    if (CPbzTools::IsDoorMullionProfile(j.Type()))
        SetExtraValue(L"1", 2);
    else if (j.Type() == 63 || j.Type() == 64)
        SetPair(2, L"ProfileType", L"AussenEckPfosten");
    else if (j.Type() == 65 || j.Type() == 66)
        SetPair(2, L"ProfileType", L"InnenEckpfosten");
    else if (j.Type() == 38)
        SetPair(2, L"ProfileType", L"Z-Profile");
    else
        SetExtraValue(L"0", 2);
    SetPair(3, L"WeltDe", ToString(j.connFalz.GetWeltDepth()));
    SetPair(4, L"Welt", ToString(j.connFalz.GetWelt()));

    // The welt depth the notch reaches: the bar's own glass rebate where the connected profile is as
    // deep or deeper, else the connected one's less the difference in depth.
    auto PieceWeltDepth = [&] {
        const double d = piece.GetFalzRight().GetWeltDepth();
        return d < 0.1 ? piece.GetFalzLeft().GetWeltDepth() : d;
    };
    const double dConnWeltDepth = j.connFalz.GetWeltDepth();
    // Replaces the WeltDe value set just above. If the connected profile is deeper, the bar's own
    // welt depth is used. A bar without one takes the connected depth less the difference: bar 70,
    // connected 82 and connected welt depth 25 give 25 - 12 = 13. At equal depth the bar's value
    // counts only when it is smaller, so 25 against 20 gives 20. A shallower connected profile
    // changes nothing.
    if (j.connected.GetDepth() > piece.GetDepth()) {
        const double d = PieceWeltDepth();
        SetExtraValue(ToString(d < 0.1 ? dConnWeltDepth - (j.connected.GetDepth() - piece.GetDepth()) : d), 3);
    } else if (j.connected.GetDepth() == piece.GetDepth()) {
        const double d = PieceWeltDepth();
        if (d > 0.0 && dConnWeltDepth > d)
            SetExtraValue(ToString(d), 3);
    }

    if (j.lSystem == 30 || j.lSystem == 46)
        SetPair(1, L"System", strSystem);

    // Comes after the depth comparison because it overrides it: a bar rebate of exactly 25 enters
    // "25" when the connected one differs. The left rebate is asked first.
    if (piece.GetFalzLeft().GetWeltDepth() == 25.0 && dConnWeltDepth != 25.0)
        SetExtraValue(ToString(piece.GetFalzLeft().GetWeltDepth()), 3);
    else if (piece.GetFalzRight().GetWeltDepth() == 25.0 && dConnWeltDepth != 25.0)
        SetExtraValue(ToString(piece.GetFalzRight().GetWeltDepth()), 3);

    // A mullion whose left rebate faces another way than the rebate it meets is keyed by the two
    // rebate sides instead. This replaces both welt pairs, including the corrections just made,
    // and so has to stay last.
    if (j.Type() == 3 && piece.GetFalzLeft().GetDirection() != j.connFalz.GetDirection()) {
        SetPair(3, L"PrGlassRebateSide", L"OutSide");
        SetPair(4, L"ConnPrGlassRebateSide", L"InSide");
    }
}

// Fills pairs 2 to 4 and leaves pair 1 to the caller. The name "Welt" in pair 4 also serves
// ClassifyBSJoint as the sign that this method has run.
void CTarmexNotch::SetDoorMullionConditions(const SJoint& j)
{
    SetPair(2, L"DoorMullion", CPbzTools::IsDoorMullionProfile(j.Type()) ? L"1" : L"0");
    SetPair(3, L"WeltDe", ToString(j.connFalz.GetWeltDepth()));
    SetPair(4, L"Welt", ToString(j.connFalz.GetWelt()));
}

// Gives the formulas their named measures, in a list chosen by the jointing type that
// SetWorkingConditions stored. Lengths are passed on as the profiles give them; which of them a
// rule uses is up to its formulas.
void CTarmexNotch::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const SJoint j(*m_pWorkPiece, *m_pWorking);
        const CPbzWorkPiece& piece = j.piece;
        const double dPosition = j.connection.GetPosition();
        const long lJointID = GetJointingType();
        CEavAttrList measures;
        // A through joint needs only its position along the bar. Clipped joints from
        // ClassifyWFJoint arrive here as well, since they were rekeyed as eDurchgehend.
        if (lJointID == CElmJointingType::eDurchgehend || lJointID == CElmJointingType::eStumpfDurchgehend) {
            measures.AddDouble(L"M1", dPosition);
            m_Formula.SetMeasureList(measures);
            return;
        }

        measures.AddDouble(L"Zugabe", 0.5);
        measures.AddDouble(L"ConnWelt", j.connFalz.GetWelt());
        measures.AddDouble(L"ConnChamber", j.connected.GetChamber());
        measures.AddDouble(L"ConnWidth", j.connected.GetWidth());
        measures.AddDouble(L"Reinforce", CTarmexNotchTools::GetReinforce(piece));
        measures.AddDouble(L"ConnReinforce", CTarmexNotchTools::GetReinforce(j.connected));
        // In a V-cut the notch is measured by the width of the cut instead of the full bar width.
        measures.AddDouble(L"Width", IsVCut() ? GetVCutWidth() : piece.GetWidth());
        measures.AddDouble(L"ProfDe", piece.GetDepth());
        measures.AddDouble(L"ConnWeltDe", j.connFalz.GetWeltDepth());
        measures.AddDouble(L"Angle", CTarmexJointTools::GetNotchAngle(j.connection.GetAngle()));

        // At the very end of the bar the notch takes half the connected chamber; inside the bar it
        // reaches past the connected profile to the welts of its far side.
        const double dRecess = j.eJointSide == PBZ::eSideStart ? piece.GetStartRecess() : piece.GetEndRecess();
        const bool bAtBarEnd = CTarmexJointTools::IsJointAtBarEnd(piece, j.connection, j.eJointSide);
        double dOppInSideWelt = 0.0;
        double dOppOutSideWelt = 0.0;
        if (bAtBarEnd) {
            // The full chamber entered above is taken out first, so the name stands for the half
            // value only: a chamber of 60 becomes 30. The two opposite welts stay 0 in this case.
            measures.Remove(L"ConnChamber");
            measures.AddDouble(L"ConnChamber", j.connected.GetChamber() * 0.5);
        } else {
            const CPbzFalz opposite = j.connected.GetFalz(CPbzTools::GetOppositeSide(j.eConnSide));
            // Which welt on the far side matters depends on where the bar is reinforced: an outer
            // reinforcement looks for direction 3, an inner one for direction 5, and rebate type 2
            // counts for both. At most one of the two values is set; without a reinforcement both
            // stay 0.
            if (piece.GetOutReinforce() > 0.1) {
                if (opposite.GetDirection() == 3 || opposite.GetType() == 2)
                    dOppOutSideWelt = opposite.GetWelt();
            } else if (piece.GetInReinforce() > 0.1) {
                if (opposite.GetDirection() == 5 || opposite.GetType() == 2)
                    dOppInSideWelt = opposite.GetWelt();
            }
        }
        measures.AddDouble(L"Recess", dRecess);
        // The same welt is offered under two names, of which at most one is above 0: a welt of 22
        // with direction 5 gives 22 inside and 0 outside. Any other direction than 3 or 5 gives 0
        // for both.
        measures.AddDouble(L"ConnInSideWelt", j.connFalz.GetDirection() == 5 ? j.connFalz.GetWelt() : 0.0);
        measures.AddDouble(L"ConnOutSideWelt", j.connFalz.GetDirection() == 3 ? j.connFalz.GetWelt() : 0.0);
        measures.AddDouble(L"ConnOppInSideWelt", dOppInSideWelt);
        measures.AddDouble(L"ConnOppOutSideWelt", dOppOutSideWelt);

        // The reinforcement of a slanted cut ends short of the joint by its depth over tan(cut).
        if (lJointID == CElmJointingType::eVerstaerkt)
            measures.AddDouble(L"AngleOffset", CTarmexJointTools::GetAngleOffset(piece, j.eJointSide));
        m_Formula.SetMeasureList(measures);
    });
}

// Decides which ends and sides the macros swap, from the joint side, the jointing type and the
// angle. The special system, through joints and corner posts each settle it alone and return; the
// rest go through the angle cases and then the front/back test.
void CTarmexNotch::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const SJoint j(*m_pWorkPiece, *m_pWorking);
        const CPbzWorkPiece& piece = j.piece;
        const PBZ::EProfileSide eSide = j.eJointSide;
        const long lJointID = GetJointingType();

        // This system has rules of its own and skips everything below, including the front/back
        // test by the connected rebate.
        if (j.lSystem == 238) {
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            if (piece.GetProfileRotation() == PBZ::eRot3 || piece.GetProfileRotation() == PBZ::eRot8)
                SetChangeFrontBackSide();
            // The nearer bar end counts: on a bar of 2000 a position of 1500 swaps start and end,
            // one of 1000 or less does not.
            if (lJointID == CElmJointingType::eStumpfDurchgehend && j.connection.GetPosition() > piece.GetLength() / 2.0)
                SetChangeStartEndSide();
            return;
        }
        if (lJointID == CElmJointingType::eDurchgehend) {
            if (eSide == PBZ::eSideLeft)
                SetChangeLeftRightSide();
            return;
        }
        // Types 63 to 66 only swap start and end, whatever their angle or the connected rebate.
        if (IsOneOf(j.Type(), {63, 64, 65, 66})) {
            if (eSide == PBZ::eSideEnd)
                SetChangeStartEndSide();
            return;
        }

        // In radians, with a tolerance of 0.001 around the right angle. Above it, the start needs
        // no change and the end swaps both start/end and left/right. Below it, the start swaps
        // left/right and the end only start/end. At 135 degrees a joint at the end therefore gets
        // both changes, at 45 degrees only the first.
        const double dAngle = j.connection.GetAngle();
        if (dAngle > std::numbers::pi / 2.0 + 0.001) {
            if (eSide == PBZ::eSideEnd) {
                SetChangeStartEndSide();
                SetChangeLeftRightSide();
            }
        } else if (dAngle < std::numbers::pi / 2.0 - 0.001) {
            if (eSide == PBZ::eSideStart)
                SetChangeLeftRightSide();
            if (eSide == PBZ::eSideEnd)
                SetChangeStartEndSide();
        } else {
            // These profiles are notched from their rebate side.
            const CString& strArticle = piece.GetArticle();
            // For these three articles the left/right change follows the left rebate's welt, at
            // either end of the bar. They are therefore left out of the left/right change that
            // other bars get at the end.
            const bool bRebateSideProfile = strArticle == L"822975" || strArticle == L"886170" || strArticle == L"886021";
            if (bRebateSideProfile && piece.GetFalzLeft().GetWelt() > 0.1)
                SetChangeLeftRightSide();
            if (eSide == PBZ::eSideEnd) {
                SetChangeStartEndSide();
                if (!bRebateSideProfile)
                    SetChangeLeftRightSide();
            }
        }

        // Type 254 keeps the changes made so far but gets no front/back change.
        if (j.Type() == 254)
            return;
        // Asks the connection's own type, not the stored jointing type, which the classification
        // may have replaced.
        if (j.connection.GetConnectionType() != CElmJointingType::eVerstaerkt && j.connFalz.GetDirection() == 5)
            SetChangeFrontBackSide();
    });
}

bool CTarmexNotch::IsVCut() const
{
    return CTarmexNotchTools::IsVCut(m_pWorkPiece, m_pWorking);
}

CPbzWorking* CTarmexNotch::GetVCut2theWorking() const
{
    return CTarmexNotchTools::GetVCut2theWorking(m_pWorkPiece, m_pWorking);
}

// Used for the "Width" measure only when IsVCut is true; otherwise the bar's own width applies.
double CTarmexNotch::GetVCutWidth() const
{
    return CTarmexNotchTools::GetVCutWidth(m_pWorkPiece, m_pWorking, false);
}
