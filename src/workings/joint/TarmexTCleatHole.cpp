/*
 * Keys and measures the holes that a T-cleat needs in the bar it is fixed to. CanWorked admits the
 * T-cleat joints; SetWorkingConditions describes bar, connected profile and cleat in four numbered
 * pairs under one jointing type; SetFormulaMeasure supplies the position and, for wide chambers
 * and bottom rails, a hole distance taken from the cleat data or else from the table at the top.
 * AddExtraMakros needs the rows and the formula of these steps to repeat macros on the other face.
 * CorrectPosition, FindConnectorParameter, CanWorkTCleat and ChangeTCleatRefPoints work on their
 * arguments alone and read no members.
 */
#include "workings/joint/TarmexTCleatHole.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/joint/TarmexJointTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

static const wchar_t* const s_pszSource = L".\\TarmexTCleatHole.cpp";

namespace {

// The hole distance of a cleat whose data give none, by system and inner width of the connected
// profile. The odd-looking figures are the doubles the rule data were made against: a hole distance
// reaches the job only through the formulas, and a measure truncated to tenths of a millimetre can
// flip on the last bit.
struct SHoleDistance
{
    // Whole millimetres as InnerWidthOf returns them; all widths in the list share the one
    // distance.
    std::vector<long> vctInnerWidths;
    double dDistance;
};

// A group of systems that share one list of widths and distances.
struct SHoleDistanceSystems
{
    // The first entry also identifies the group: TableHoleDistance recognises the group with the
    // special width 100 by its leading 8, so that number must stay in front.
    std::vector<long> vctSystems;
    std::vector<SHoleDistance> vctDistances;
};

const std::vector<SHoleDistanceSystems>& HoleDistanceTable()
{
    // The table is built on the first call and then kept. Each system stands in a single group,
    // and the search stops at the first group that names it, so a system entered twice would use
    // the earlier group only.
    static const std::vector<SHoleDistanceSystems> s_vctTable{
        {{2, 4, 6, 7, 52, 119, 120, 169, 170},
         {{{84}, 9.700000000000003}, {{100}, 17.75}, {{121}, 25.0}, {{129}, 31.0}}},
        // Width 100 is decided by the caller (door bottom rails have a distance of their own).
        {{8, 36, 47, 81, 82, 88, 148, 154, 155, 166, 167, 168, 171, 173, 199, 226, 227},
         {{{87}, 12.399999999999999}, {{117}, 18.85}, {{120, 125}, 25.0}, {{134, 150, 175, 200}, 40.0}, {{167}, 28.799999999999997}}},
        {{30, 46}, {{{73}, 7.350000000000001}, {{81}, 18.35}, {{100}, 27.85}, {{117}, 26.85}, {{125}, 40.35}}},
        {{68, 194, 203}, {{{120}, 30.9}, {{128}, 41.9}}},
        {{79},
         {{{76, 90}, 15.7}, {{98}, 21.700000000000003}, {{102}, 16.700000000000003}, {{106, 120}, 30.700000000000003},
          {{128}, 36.7}, {{156, 170}, 40.650000000000006}, {{206}, 55.400000000000006}}},
        {{85}, {{{106}, 20.9}, {{120}, 23.700000000000003}, {{128}, 26.799999999999997}, {{156}, 30.799999999999997}}},
        {{235}, {{{117}, 26.85}}},
    };
    return s_vctTable;
}

const std::vector<SHoleDistance>& OvinHoleDistances()
{
    // This list is reached only by Ovin systems that no group of the main table names.
    static const std::vector<SHoleDistance> s_vctOvin{
        {{100, 108, 125}, 25.0}, {{117}, 18.85}, {{150, 200}, 40.0}};
    return s_vctOvin;
}

// On a miss dDistance keeps the value it came with. TableHoleDistance relies on this to hand back
// the caller's own value and does not look at the result.
bool FindDistance(const std::vector<SHoleDistance>& vctDistances, long lInnerWidth, double& dDistance)
{
    for (const SHoleDistance& entry : vctDistances) {
        if (std::find(entry.vctInnerWidths.begin(), entry.vctInnerWidths.end(), lInnerWidth) != entry.vctInnerWidths.end()) {
            dDistance = entry.dDistance;
            return true;
        }
    }
    return false;
}

// The table's hole distance for the system and inner width; dFound when the pair is not in the table.
// dChamber is the connected profile's chamber, for a bottom rail less its connector's deviation.
double TableHoleDistance(long lSystem, long lInnerWidth, bool bBottomRail, double dChamber, double dFound)
{
    // System 86 calculates its distance and uses neither the width nor dFound: a chamber of 80
    // gives 40 - 15 - 7 = 18.
    if (lSystem == 86)
        return dChamber * 0.5 - 15.0 - 7.0;
    double dDistance = dFound;
    for (const SHoleDistanceSystems& group : HoleDistanceTable()) {
        if (std::find(group.vctSystems.begin(), group.vctSystems.end(), lSystem) == group.vctSystems.end())
            continue;
        // This must come before the list search, because the group's list has no entry for 100: a
        // bottom rail gets 15.4, another profile 25.
        if (group.vctSystems.front() == 8 && lInnerWidth == 100)
            return bBottomRail ? 15.399999999999999 : 25.0;
        FindDistance(group.vctDistances, lInnerWidth, dDistance);
        // The search ends with the system's group even if the width is not listed there. The
        // caller's value then comes back, and the Ovin list is not tried.
        return dDistance;
    }
    if (CPbzTools::IsOvin_System(lSystem))
        FindDistance(OvinHoleDistances(), lInnerWidth, dDistance);
    return dDistance;
}

// The inner width of a profile as the hole-distance table lists it (whole millimetres).
long InnerWidthOf(const CString& strArticle)
{
    // The 0.1 lifts widths that lie just below a whole number before the cast cuts off the
    // decimals: 99.95 becomes 100, while 99.85 still becomes 99. It is not a rounding to the
    // nearest number.
    return static_cast<long>(CPbzTools::GetInnerWidth(strArticle) + 0.1);
}

} // namespace

CTarmexTCleatHole::CTarmexTCleatHole(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

// Returns the connected profile's chamber as narrowed for its connector, moves dPosition in place
// and adds "ConnChamber" where the profile calls for it. Bottom rails and type 343 are corrected;
// another profile keeps its position, and its chamber is added only if bAlwaysChamber asks for it.
double CTarmexTCleatHole::CorrectPosition(const CPbzProfile& connected, double& dPosition, CEavAttrList& measures,
                                          bool bAlwaysChamber)
{
    double dConnChamber = connected.GetChamber();
    if (CPbzTools::IsBottomRailDoorProfile(connected.GetProfileType())) {
        const CString& strArticle = connected.GetArticle();
        double dDeviation = CPbzTools::GetConnectorCenterDeviation(strArticle);
        // The chamber is reduced by the deviation that was looked up, before the articles below
        // put their own figure in its place. Those figures therefore affect the position only.
        dConnChamber -= dDeviation;
        measures.AddDouble(L"ConnChamber", dConnChamber);
        // These rails hold their connector off the middle by a fixed amount of their own.
        if (strArticle == L"813271" || strArticle == L"895312")
            dDeviation = 0.0001;
        else if (strArticle == L"861402" || strArticle == L"861415" || strArticle == L"813208" || strArticle == L"895327")
            dDeviation = -5.0;
        // Half the deviation moves the position, upwards in rotation 5 and downwards otherwise. A
        // deviation of 6 turns 1000 into 1003 or 997; the fixed -5 turns it into 997.5 in rotation
        // 5 and 1002.5 otherwise.
        dPosition += connected.GetProfileRotation() == PBZ::eRot5 ? dDeviation * 0.5 : -dDeviation * 0.5;
    } else if (connected.GetProfileType() == 343) {
        // Type 343 loses 5 of its chamber and moves by half of that. A chamber of 60 becomes 55,
        // and the position 1000 becomes 997.5 in the rotations 0 and 5 and 1002.5 in the others.
        dConnChamber -= 5.0;
        measures.AddDouble(L"ConnChamber", dConnChamber);
        const PBZ::EPrRotation eRotation = connected.GetProfileRotation();
        dPosition += eRotation == PBZ::eRot0 || eRotation == PBZ::eRot5 ? -2.5 : 2.5;
    } else if (bAlwaysChamber) {
        measures.AddDouble(L"ConnChamber", dConnChamber);
    }
    return dConnChamber;
}

// Goes through the joint's connectors in their order and returns the value from the first one
// whose cleat data contain the parameter. An empty text means that none does, though a parameter
// stored as an empty text looks the same to the caller.
CString CTarmexTCleatHole::FindConnectorParameter(const CPbzConnection& connection, const CString& strParameter,
                                                  CString* pstrLastArticle)
{
    const CTarmexCleatsData* pCleats = CTarmexDBHandling::GetObjectCleatsData();
    for (const CPbzConnector& connector : connection.GetConnectors()) {
        // Written before the data are read, so after a hit it names the connector that gave the
        // value and after a miss the last one tried. Without connectors it is left as it was.
        if (pstrLastArticle)
            *pstrLastArticle = connector.GetArticle();
        const CEavAttrList data = pCleats->GetData(connector.GetArticle());
        if (data.Includes(strParameter))
            return data.GetString(strParameter);
    }
    return CString();
}

// Takes the working as an argument, so that the test does not depend on this class. A working
// without a usable joint is refused before the joint type is asked.
bool CTarmexTCleatHole::CanWorkTCleat(const CTarmexJointWorking& working, const wchar_t* pszSource)
{
    const CPbzConnection* pConnection =
        CTarmexJointTools::GetWorkedConnection(working.GetWorkPiece(), working.GetWorking(), pszSource, __LINE__);
    if (!pConnection)
        return false;
    if (IsTCleatJoint(pConnection->GetConnectionType()))
        return true;
    CTarmexJobSummary::GetObjectW().Condition(
        L"the joint {0} at {1} mm is of type {2}; it works only at the T-cleat joints of types 3, 5 and 6",
        {pConnection->GetID(), std::lround(pConnection->GetPosition()), static_cast<long>(pConnection->GetConnectionType())});
    return false;
}

bool CTarmexTCleatHole::CanWorked()
{
    return CanWorkTCleat(*this, s_pszSource);
}

// The pairs are filled in stages. The first sets the hole count and what a few systems need, the
// second adds the cleat type and the profile keys, and the last uses pair 2 if it is still free,
// which shows in its name "Dummy". Later writes replace earlier ones, so the order of the stages
// decides which key remains.
bool CTarmexTCleatHole::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        const CPbzConnection& connection = *pConnection;
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const long lType = piece.GetProfileType();
        const long lConnType = conn.GetProfileType();
        const long lUseCase = piece.GetUseCase();
        const CString strCleatType = ToString(static_cast<int>(connection.GetConnectorType()));

        long lSystem = piece.GetSystem();
        // Whichever T-cleat type the joint has, it is looked up as type 6.
        SetJointingType(static_cast<CElmJointingType::EJointingType>(6));

        SetExtraName(L"DoubleHole", 1);
        // The limit is lower in the systems 30 and 46: a chamber of 73 means a double hole there
        // and a single one elsewhere. The test uses the bar's own system, since the door-step
        // system replaces it only afterwards.
        const bool bWideChamber =
            conn.GetChamber() > 74.1 || ((lSystem == 30 || lSystem == 46) && conn.GetChamber() > 72.1);
        SetExtraValue(bWideChamber ? L"1" : L"0", 1);

        // From here on lSystem is the system returned for a door step, and the keys below are
        // built from it.
        lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        const CString strSystem = ToString(lSystem);
        if (lSystem == 101 || CPbzTools::IsBS_System(lSystem, lUseCase, lType)) {
            SetExtraName(L"System", 1);
            SetExtraValue(strSystem, 1);
            SetExtraName(L"ProfileType", 2);
            SetExtraValue(L"OuterFrame", 2);
            const CEavAttrList& connMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(conn.GetArticle());
            // The value is compared exactly, so only an inner width stored as 26 takes this path
            // and returns with the four pairs set here.
            const bool bInnerWidth26 = connMeasures.Includes(L"dInnerWidth") && connMeasures.GetDouble(L"dInnerWidth") == 26.0;
            if (bInnerWidth26) {
                SetExtraName(L"ConnInnerWidth", 4);
                SetExtraValue(L"26", 4);
            }
            SetExtraName(L"CleatType", 3);
            SetExtraValue(strCleatType, 3);
            if (bInnerWidth26)
                return true;
            // For another inner width the pairs just set are given up and the hole count starts
            // again with the lower limit of 54: a chamber of 60, single by the general limit, is
            // double here.
            Clear();
            SetExtraName(L"DoubleHole", 1);
            SetExtraValue(conn.GetChamber() > 54.0 ? L"1" : L"0", 1);
        } else if (lSystem == 202 || lSystem == 29) {
            if (lType == 637 || lType == 638) {
                SetExtraName(L"ProfileType", 2);
                SetExtraValue(lType == 637 ? L"Fluegelsprosse innen 50" : L"Fluegelsprosse aussen 50", 2);
            }
            // Both sash-bar types key the connected profile in condition 2, where its value belongs.
            if (lConnType == 637 || lConnType == 638) {
                // This is written after the bar's own entry, so if both profiles are of these
                // types the connected one keeps pair 2.
                SetExtraName(L"ConnProfileType", 2);
                SetExtraValue(lConnType == 637 ? L"Fluegelsprosse innen 50" : L"Fluegelsprosse aussen 50", 2);
            }
            // The system goes into pair 1, in place of the hole count, only if one of the two
            // sash-bar types has claimed pair 2.
            if (GetExtraName(2) != L"Dummy") {
                SetExtraName(L"System", 1);
                SetExtraValue(strSystem, 1);
            }
        } else if (lSystem == 30 || lSystem == 46) {
            if (piece.GetOutReinforce() > 0.1) {
                SetExtraName(L"ProfileVerstAussen", 2);
                SetExtraValue(L"1", 2);
            }
        }

        if (CPbzTools::IsBS_System(lSystem, lUseCase, lType)) {
            // With a connected sash bar the system takes pair 1 and so displaces the hole count;
            // other connected profiles of a BS system leave pair 1 alone.
            if (CPbzTools::IsSashBarProfile(lConnType)) {
                SetExtraName(L"System", 1);
                SetExtraValue(strSystem, 1);
                if (lType == 1 || lType == 3) {
                    SetExtraName(L"ProfileType", 2);
                    SetExtraValue(L"OuterFrame", 2);
                } else if (lType == 254 || lType == 236 || lType == 235) {
                    SetExtraName(lType == 254 ? L"ProfileType" : lType == 236 ? L"VentWidth" : L"VentWidthFaceFitted", 2);
                    // The explicit CString gives both arms of the conditional the same type.
                    SetExtraValue(lType == 254 ? CString(L"SashBar") : ToString(piece.GetWidth()), 2);
                    SetExtraName(L"ConnProfWi", 4);
                    SetExtraValue(ToString(conn.GetWidth()), 4);
                }
            }
            SetExtraName(L"CleatType", 3);
            SetExtraValue(strCleatType, 3);
        } else {
            // Outside the BS systems a sash bar ends here with false, whatever has been set
            // before.
            if (CPbzTools::IsSashBarProfile(lType)) {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"the bar's profile type {0} is a sash bar, which takes no T-cleat hole outside the BS systems; the "
                    L"bar's system is {1}",
                    {lType, lSystem});
                return false;
            }
            SetExtraName(L"CleatType", 3);
            SetExtraValue(strCleatType, 3);
            const bool bOvin = CPbzTools::IsOvin_System(lSystem);
            const long lConnUseCase = conn.GetUseCase();
            // The first matching branch wins. A bar of type 1150 in an Ovin system with an inner
            // reinforcement, for example, gets its profile key and not the system.
            if (lType == 63 || lType == 64) {
                SetExtraName(L"ProfileType", 4);
                SetExtraValue(L"Eckpfosten 90° aussen", 4);
            } else if (lType == 1150) {
                SetExtraName(L"ProfileType", 4);
                SetExtraValue(L"Riegel-Rahmen", 4);
            } else if (bOvin && piece.GetInReinforce() > 0.1) {
                // The system replaces the hole count in pair 1, so such bars are no longer told
                // apart by single and double holes.
                SetExtraName(L"System", 1);
                SetExtraValue(strSystem, 1);
                if (!CPbzTools::IsWF_System(lSystem) && (lType == 59 || lType == 60)) {
                    SetExtraName(L"ProfileType", 2);
                    SetExtraValue(L"Pfosten Statik innen", 2);
                }
            } else if (IsOneOf(lSystem, {66, 67, 75, 228, 238})) {
                SetExtraName(L"System", 1);
                SetExtraValue(strSystem, 1);
                if (lConnUseCase == 333) {
                    SetExtraName(L"ConnProfileType", 4);
                    SetExtraValue(L"Fluegelsprosse", 4);
                    if (lType == 903) {
                        SetExtraName(L"ProfileType", 2);
                        SetExtraValue(L"Mittelpunktprofil", 2);
                    }
                } else if (lConnUseCase == 201) {
                    // Only the low four bits of the position code count: 0x14 gives 4 and the key
                    // ending in "Unten", 2 gives "Oben", and any other value leaves pair 4 unset.
                    const long lPosition = conn.GetPositionCode() & 0xF;
                    if (lPosition == 4 || lPosition == 2) {
                        SetExtraName(L"ConnProfileType", 4);
                        const CString strKind = lType == 903 ? L"Mittelpunktprofil" : L"Fluegelrahmen";
                        SetExtraValue(strKind + (lPosition == 4 ? L" Unten" : L" Oben"), 4);
                    }
                }
            } else if (IsOneOf(lType, {549, 553, 554, 555, 939})) {
                SetExtraName(L"ProfileType", 4);
                SetExtraValue(lUseCase == 27 ? L"Pivora, VentFrame" : L"Pivora", 4);
            } else if (bOvin && CPbzTools::IsBottomRailDoorProfile(lConnType)) {
                if (lConnType == 604) {
                    // Pair 1 gets a new value while its name stays. Where it holds the hole count,
                    // this asks for a single hole however wide the chamber is.
                    SetExtraValue(L"0", 1);
                    SetExtraName(L"ConnProfileType", 4);
                    SetExtraValue(L"SockelEinsatzKammerUnten", 4);
                } else if (lConnType == 85) {
                    // Side 149 is asked before 78, so a bar that has both takes the wide key. A
                    // bar with neither adds nothing here.
                    if (CPbzTools::HasProfileThisSide(149, piece.GetArticle())) {
                        SetExtraValue(L"0", 1);
                        SetExtraName(L"ConnProfileType", 4);
                        SetExtraValue(L"SockelEinsatzKammerUnten_Breit", 4);
                    } else if (CPbzTools::HasProfileThisSide(78, piece.GetArticle())) {
                        SetExtraName(L"ConnProfileType", 4);
                        SetExtraValue(L"SockelEinsatzKammerUnten_Schmal", 4);
                        const long lInnerWidth = InnerWidthOf(conn.GetArticle());
                        SetExtraName(L"ConnProfileWidth", 2);
                        // Two widths have rows of their own and the rest share "0": an inner width
                        // of 125 is therefore keyed as "0".
                        SetExtraValue(lInnerWidth == 100 ? L"100" : lInnerWidth == 117 ? L"117" : L"0", 2);
                    }
                } else if (lConnType == 427) {
                    SetExtraName(L"ConnProfileType", 4);
                    SetExtraValue(L"SockelEinsatzKammerUnten_AK", 4);
                }
            }
        }

        // The cleat's own profile entry is used only while pair 2 is free, so it does not displace
        // a profile key set above.
        const CString strOfProfile = FindConnectorParameter(connection, L"OfProfile");
        if (!strOfProfile.IsEmpty() && GetExtraName(2) == L"Dummy") {
            SetExtraName(L"ConnectorOfProfile", 2);
            SetExtraValue(strOfProfile, 2);
        }
        // The last resort for pair 2 is one common text instead of a system number. It is left out
        // where pair 1 already names the system, and it comes after the connector's entry so that
        // the latter has priority.
        if ((CPbzTools::IsOvin_System(lSystem) || lSystem == 30 || lSystem == 46) && GetExtraName(2) == L"Dummy" &&
            GetExtraName(1) != L"System") {
            SetExtraName(L"System", 2);
            SetExtraValue(L"Ovin/Dorvik", 2);
        }
        // One path above calls Clear() after the type was first set, so it is set once more before
        // the conditions are handed over.
        SetJointingType(static_cast<CElmJointingType::EJointingType>(6));
        return true;
    });
}

// The position and the measures of the bar are given for every joint, the hole distance only for a
// wide chamber or a bottom rail. CorrectPosition changes the position in passing, so "M1" may be
// added only after that block.
void CTarmexTCleatHole::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const long lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        const bool bBottomRail = CPbzTools::IsBottomRailDoorProfile(conn.GetProfileType());
        CEavAttrList measures;
        double dPosition = connection.GetPosition();

        const double dChamberLimit = lSystem == 30 || lSystem == 46 ? 72.1 : 74.1;
        // Both limits equal those of the double-hole test in SetWorkingConditions. A bottom rail
        // enters at any chamber width; a narrow profile of type 343 does not, and its position
        // remains uncorrected.
        if (conn.GetChamber() > dChamberLimit || bBottomRail) {
            const long lInnerWidth = InnerWidthOf(conn.GetArticle());
            const double dConnChamber = CorrectPosition(conn, dPosition, measures, false);
            double dHoleDistance = 0.0;
            // The cleat data have priority. An empty text leaves the distance at 0, which sends
            // the search to the table.
            const CString strHoleDistance = FindConnectorParameter(connection, L"HoleDistance");
            if (!strHoleDistance.IsEmpty())
                UtilConvert(strHoleDistance, dHoleDistance);
            // A hole distance of the cleat data below a tenth of a millimetre counts as none.
            // A type-343 profile's "ConnChamber" is narrowed for the position only; its cleat sits by the
            // whole chamber.
            if (dHoleDistance < 0.1)
                dHoleDistance = TableHoleDistance(lSystem, lInnerWidth, bBottomRail,
                                                  bBottomRail ? dConnChamber : conn.GetChamber(), dHoleDistance);
            // The measure is added even if the table has no entry either. In system 30 an inner
            // width of 100 without cleat data gives 27.85, while a width of 90 leaves the distance
            // at 0.
            measures.AddDouble(L"HoleDistance", dHoleDistance);
        }

        measures.AddDouble(L"M1", dPosition);
        // The joint holds its angle in radians and the formulas get degrees: half of pi becomes
        // 90.
        measures.AddDouble(L"Angle", connection.GetAngle() * 180.0 / std::numbers::pi);
        measures.AddDouble(L"Chamber", piece.GetChamber());
        // A reinforcement of 0.1 or less counts as none, and the measure is then left out instead
        // of being given as 0. The inner one is passed on in Ovin systems only, the outer one in
        // all systems.
        if (CPbzTools::IsOvin_System(lSystem) && piece.GetInReinforce() > 0.1)
            measures.AddDouble(L"InsideReinforce", piece.GetInReinforce());
        if (piece.GetOutReinforce() > 0.1)
            measures.AddDouble(L"ReinforceOutside", piece.GetOutReinforce());
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexTCleatHole::AddExtraMakros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The bar's own system is asked here, not the door-step system that the conditions and
        // measures use.
        const long lSystem = m_pWorkPiece->GetSystem();
        if (lSystem != 235 && lSystem != 30 && lSystem != 46)
            return;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const double dReinforce = m_pWorkPiece->GetOutReinforce();
        const bool bReinforced = dReinforce > 0.1;
        // A reinforced bar takes only the drill macro 500 on its other face, moved by the reinforcement.
        CTVector<MacroWithFormel> vctRows;
        // Without an outer reinforcement every rule row is repeated; with one, only the rows of
        // macro 500 are, and a joint without such a row gets no extra macros.
        for (const MacroWithFormel& row : m_vctMacrosWithFormel) {
            if (!bReinforced || row.first.GetMakroNr() == 500)
                vctRows.Add(row);
        }
        for (CTarmexMacro& macro : CTarmexJointTools::EvaluateExtraMacros(m_pWorkPiece, m_eWorkingType,
                                                                          connection.GetConnectedProfile(), vctRows,
                                                                          m_Formula, false, s_pszSource)) {
            if (bReinforced) {
                std::map<long, long> mapMasses = macro.GetMasses();
                // The reinforcement is converted to tenths of a millimetre and added before the
                // decimals are cut: 2.5 mm turns 120 into 145, and 1.26 mm turns 100 into 112. If
                // the macro has no entry 2, the map creates it as 0.
                mapMasses[2] = static_cast<long>(std::trunc(dReinforce * 10.0 + static_cast<double>(mapMasses[2])));
                macro.SetMasses(mapMasses);
            }
            // The reference point is switched on the copy just evaluated, which puts it on the
            // other face; the rule rows themselves stay as they are.
            macro.ToggleReferencePointOU();
            AddMacro(macro);
        }
    });
}

void CTarmexTCleatHole::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ChangeTCleatRefPoints(*this); });
}

// Reaches the bar and the joint through the given working, so that another joint working can be
// turned by the same rules. The joint must exist, as its side is read without a check.
void CTarmexTCleatHole::ChangeTCleatRefPoints(CTarmexJointWorking& working)
{
    const CPbzWorkPiece& piece = *working.GetWorkPiece();
    if (working.GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideLeft)
        working.SetChangeLeftRightSide();
    if (IsOneOf(piece.GetProfileType(), {549, 553, 555}))
        working.SetChangeFrontBackSide();
    const PBZ::EPrRotation eRotation = piece.GetProfileRotation();
    // This test is independent of the profile type above: a bar of type 549 in rotation 2 makes
    // both front/back calls.
    if (eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7)
        working.SetChangeFrontBackSide();
}
