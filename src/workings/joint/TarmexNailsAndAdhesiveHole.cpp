/*
 * Sorts a bar and its joint into numbered key slots that select the rule rows for nail and
 * adhesive holes, then computes the measures for the rows' formulas. SetWorkingConditions comes
 * first, since it sets the jointing type and the welt side that the later steps read.
 * SetFormulaMeasure also stores the inverse-side flag of the cleat data, which
 * SetRefPointChangeParameter needs for mitres. AddExtraMakros flips the welt side and has the
 * measures built again for a second row of holes. The two hole classes supply the minimum chamber
 * that decides when a bar counts as wide.
 */
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "geo/GeoFunc.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/joint/TarmexJointTools.h"

#include <cmath>
#include <numbers>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexNailsAndAdhesiveHole.cpp";

namespace {

// What the classification reads of the bar beyond its own values: its named measures and the sides
// of its master-data profile (a split article has the sides of the profile it was cut from).
class CPieceMasterData
{
public:
    explicit CPieceMasterData(const CString& strArticle)
        : m_strArticle(strArticle), m_Measures(CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle))
    {
    }
    const CEavAttrList& Measures() const { return m_Measures; }
    bool Has(const wchar_t* pszName) const { return m_Measures.Includes(pszName); }
    // A missing measure reads as false here and as 0.0 in Double. Where missing and false must be
    // told apart, the caller asks Has first, as the test of bLockingBarGroove does for system 85.
    bool IsTrue(const wchar_t* pszName) const { return Has(pszName) && m_Measures.GetBool(pszName); }
    double Double(const wchar_t* pszName) const { return Has(pszName) ? m_Measures.GetDouble(pszName) : 0.0; }
    bool HasSide(long lSide) const { return CPbzTools::HasProfileThisSide(lSide, m_strArticle); }

private:
    CString m_strArticle;
    const CEavAttrList& m_Measures; // the loader's cached list: the helper lives for one classification
};

// A missing field gives an empty text, which CalcWeltSide takes as "no field on this side".
CString IdText(const CPbzField* pField)
{
    return pField ? ToString(pField->GetID()) : CString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// CTarmexNailsAndAdhesiveHole
// ---------------------------------------------------------------------------------------------------

CTarmexNailsAndAdhesiveHole::CTarmexNailsAndAdhesiveHole() = default;

CTarmexNailsAndAdhesiveHole::CTarmexNailsAndAdhesiveHole(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

// The bar's own system, without the substitutions of GetKeySystem. The chamber limits, the insert
// depth and the exclusions of AddExtraMakros go by this number.
long CTarmexNailsAndAdhesiveHole::GetPlainSystem() const
{
    return m_pWorkPiece->GetSystem();
}

// The system the key is looked up by: use case 231 starts from the base system, and the result
// then goes through GetDoorStepSystem. The classifiers can therefore see another number than
// GetPlainSystem returns.
long CTarmexNailsAndAdhesiveHole::GetKeySystem() const
{
    const long lSystem =
        m_pWorkPiece->GetUseCase() == 231 ? m_pWorkPiece->GetBaseSystemID() : m_pWorkPiece->GetSystem();
    return CTarmexTools::GetDoorStepSystem(m_pWorkPiece, lSystem);
}

// Needs the jointing type to be set already, because both CalcWeltSide and the flag depend on it.
// The flag asks for left/right mirroring at jointing types 1 and 4 when the welt lies on the
// right; at the other types it is false.
void CTarmexNailsAndAdhesiveHole::SetWeltSide()
{
    m_eWeltSide = CTarmexAdhesiveNailHelper::CalcWeltSide(*this);
    m_bChangeLeftRight = (m_eJointingType == 1 || m_eJointingType == 4) && m_eWeltSide == PBZ::eSideRight;
}

// Each accepted path ends with the welt side set, since SetFormulaMeasure reads it whatever the
// key looks like. A classifier that returns false has gone through SetStaticOutsideVariant, which
// has set the side itself, so the method can leave at once.
bool CTarmexNailsAndAdhesiveHole::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Cleared before the first exit, so that a refused joint keeps no mirroring from an
        // earlier call.
        m_bChangeLeftRight = false;
        // For these holes the check covers the partner joint as well. SetFormulaMeasure and the
        // steel-look branch of ClassifyButtJoint dereference the partner without asking again.
        CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        CPbzWorkPiece& piece = *m_pWorkPiece;
        SetJointingType(pConnection->GetConnectionType());

        // The free workings are keyed by the two articles alone.
        if (m_eWorkingType == 242 || m_eWorkingType == 244) {
            SetExtraName(L"Profile", 2);
            SetExtraValue(piece.GetArticle(), 2);
            SetExtraName(L"ConnProfile", 3);
            SetExtraValue(pConnection->GetConnectedProfile()->GetArticle(), 3);
            SetWeltSide();
            return true;
        }

        long lSystem = GetKeySystem();
        SetExtraName(L"System", 1);
        SetExtraValue(ToString(lSystem), 1);
        SetSystem(lSystem, piece.IsOpenOut());
        // ClassifyButtJoint compares slot 3 with this exact name to see whether the slot is still
        // free, so both spellings must change together.
        SetExtraName(L"CleatType", 3);

        bool bFound = true;
        const long lJointID = m_eJointingType;
        if (lJointID == 1 || lJointID == 4) {
            if (!ClassifyButtJoint(lSystem))
                return true;
        } else if (lJointID == 2) {
            if (!ClassifyMitreJoint(lSystem, bFound))
                return true;
        } else if (lJointID == 18) {
            // Jointing type 18 needs no profile kind: the connector type and the bar's article
            // make up the rest of the key.
            SetExtraValue(ToString(static_cast<long>(pConnection->GetConnectorType())), 3);
            SetExtraName(L"Profile", 4);
            SetExtraValue(piece.GetArticle(), 4);
            SetWeltSide();
            return true;
        } else {
            SetWeltSide();
            return true;
        }

        // A mitre of an unlisted profile type is keyed by its article instead of a kind. This
        // overwrites whatever the mitre steps have put into slots 2 and 4, so it has to come after
        // them.
        if (!bFound) {
            SetExtraName(L"Dummy", 2);
            SetExtraValue(L"-1", 2);
            SetExtraValue(ToString(static_cast<long>(pConnection->GetConnectorType())), 3);
            SetExtraName(L"Profile", 4);
            SetExtraValue(piece.GetArticle(), 4);
        }
        SetWeltSide();
        return true;
    });
}

// Builds the key from the outer reinforcement of the bar (slot 3) and of the connected profile
// (slot 4) in place of the cleat type. A measure that the master data lacks leaves its slot as the
// caller had it. Callers return false straight afterwards, because their later steps would write
// over these slots.
void CTarmexNailsAndAdhesiveHole::SetStaticOutsideVariant()
{
    SetExtraName(L"ProfileType", 2);
    SetExtraValue(L"WithStaticOutsideAngular", 2);
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
    if (measures.Includes(L"dReinDeOutside")) {
        SetExtraName(L"ReinDeOutside", 3);
        SetExtraValue(ToString(measures.GetDouble(L"dReinDeOutside")), 3);
    }
    const CEavAttrList& connMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(
        m_pWorking->GetConnection()->GetConnectedProfile()->GetArticle());
    if (connMeasures.Includes(L"dReinDeOutside")) {
        SetExtraName(L"ConnReinDeOutside", 4);
        SetExtraValue(ToString(connMeasures.GetDouble(L"dReinDeOutside")), 4);
    }
    SetWeltSide();
}

// Fills the slots for jointing types 1 and 4: slot 2 tells whether the side is notched, slot 4
// mostly holds the profile kind, and slot 3 the cleat type unless a branch claims it. A later
// write replaces an earlier one, so the order of the blocks is their priority. False means that
// the static outside variant has completed the key.
bool CTarmexNailsAndAdhesiveHole::ClassifyButtJoint(long lSystem)
{
    CPbzWorkPiece& piece = *m_pWorkPiece;
    const CPbzConnection& connection = *m_pWorking->GetConnection();
    const CPbzProfile& conn = *connection.GetConnectedProfile();
    const long lType = piece.GetProfileType();
    CPieceMasterData master(piece.GetArticle());
    const auto SetProfileType4 = [&](const wchar_t* pszValue) {
        SetExtraName(L"ProfileType", 4);
        SetExtraValue(pszValue, 4);
    };
    // One rebate is enough, but the depth is compared exactly: 25.0 counts and 24.9 does not.
    const auto IsCentreGlazing = [&] {
        return piece.GetFalzLeft().GetWeltDepth() == 25.0 || piece.GetFalzRight().GetWeltDepth() == 25.0;
    };

    SetExtraName(L"WithNotch", 2);
    if (CPbzTools::IsWF_System(lSystem)) {
        SetExtraName(L"ReinDeOutside_2", 4);
        // From 4.0 upward the flag is 1; a missing measure counts as 0.0 and gives 0. The
        // profile-type branches below may take slot 4 over, so this stands only for a bar that
        // none of them claims.
        SetExtraValue(master.Double(L"dReinDeOutside_2") >= 4.0 ? L"1" : L"0", 4);
        if (CPbzTools::IsOvin_System(lSystem) && master.IsTrue(L"bStaticOutsideAngular")) {
            SetStaticOutsideVariant();
            return false;
        }
    }
    const PBZ::EProfileSide eSide = connection.GetProfileSide();
    // Searches the bar for a working of type 200 or 211 on the side of this joint; either one sets
    // slot 2 to 1.
    const bool bNotched = piece.HasWorking(CPbzWorking(PBZ::eSortNone, static_cast<PBZ::EWorkingType>(200), eSide)) ||
                          piece.HasWorking(CPbzWorking(PBZ::eSortNone, static_cast<PBZ::EWorkingType>(211), eSide));
    SetExtraValue(bNotched ? L"1" : L"0", 2);
    if (lSystem == 86) {
        SetExtraName(L"mittige Verglasung", 4);
        SetExtraValue(IsCentreGlazing() ? L"1" : L"0", 4);
    }

    switch (lType) {
    case 57: SetProfileType4(L"Z-Profil mit Wandanschluss"); break;
    case 63:
    case 64: SetProfileType4(L"AussenEckPfosten"); break;
    case 65:
    case 66: SetProfileType4(L"InnenEckpfosten"); break;
    case 86:
    case 331:
        SetProfileType4(L"Sockel");
        // The profile kind has just taken slot 4 from the glazing flag, so the flag moves to slot
        // 3. That renames slot 3, and the connector type then stays out of the key.
        if (lSystem == 86) {
            SetExtraName(L"mittige Verglasung", 3);
            SetExtraValue(IsCentreGlazing() ? L"1" : L"0", 3);
        }
        if (IsOneOf(lSystem, {25, 26, 200, 201}) && piece.GetDepth() == 60.0)
            SetExtraValue(L"Sockel, buendig", 4);
        break;
    case 85:
    case 263:
    case 427:
    case 664:
    case 685:
    case 1003:
    case 1257: {
        SetExtraName(L"ProfileType", 4);
        CString strValue;
        // The first match wins, from the SL and AK pairs of system and profile down to side 149.
        // When nothing matches, or the system is no Ovin system, the text stays empty and the
        // question about the choosable jointing settles the kind.
        if (CPbzTools::IsOvin_System(lSystem)) {
            if (CPbzTools::IsSL_System(lSystem) && CPbzTools::IsSL_Profile(&piece))
                strValue = L"SockelE_Dorvik_SL";
            else if (CPbzTools::IsAK_System(lSystem) && CPbzTools::IsAK_Profile(&piece))
                strValue = L"SockelE_Dorvik_RL";
            else if (master.HasSide(149))
                strValue = L"SockelE_breit";
        }
        if (strValue.IsEmpty())
            strValue = CPbzTools::ChooseableJointingForBottomRail(piece.GetArticle()) ? L"SockelE ChooseableJointing" : L"SockelE";
        SetExtraValue(strValue, 4);
        if (lSystem == 86) {
            SetExtraName(L"mittige Verglasung", 3);
            SetExtraValue(IsCentreGlazing() ? L"1" : L"0", 3);
        }
        break;
    }
    // The limit comes from the hole class, so one bar can be wide for one kind of hole and not for
    // the other. In a system without a limit of its own, a chamber of 30 is "breit" for nails
    // (above 26.5) but not for adhesive (not above 54.5).
    case 490: SetProfileType4(GetMinChamber() < piece.GetChamber() ? L"Sprosse AK, breit" : L"Sprosse AK"); break;
    case 497: SetProfileType4(L"Tür-Riegel mit glatter Kante"); break;
    case 582:
        SetExtraName(L"ProfileType", 4);
        if (piece.GetFalzLeft().GetWeltDepth() < 4.9)
            SetExtraValue(L"Sprosse QV120", 4);
        break;
    case 604: SetProfileType4(L"PaneelSockelE"); break;
    case 637: SetProfileType4(L"Fluegelsprosse innen 50"); break;
    case 638: SetProfileType4(L"Fluegelsprosse aussen 50"); break;
    case 699: SetProfileType4(L"Pfosten QV120+"); break;
    case 1300: SetProfileType4(L"Mittelpfosten"); break;
    default:
        // Ovin systems that are not WF systems are told apart by profile type, the remaining ones
        // by system number and welts.
        if (CPbzTools::IsOvin_System(lSystem) && !CPbzTools::IsWF_System(lSystem)) {
            SetExtraName(L"ProfileType", 4);
            if (lType == 219) {
                SetExtraValue(L"SockelE, klemmfrei", 4);
            } else if (lType == 220) {
                SetExtraValue(L"Türflügel, klemmfrei", 4);
            } else if (lType == 542 || lType == 567) {
                // Opening outward is tested first, so side 1267 matters only for a bar that does
                // not open outward.
                SetExtraValue(piece.IsOpenOut()       ? L"T-Profil open out"
                              : master.HasSide(1267) ? L"symmetrisches T-Profil aussen Vantrix"
                                                     : L"symmetrisches T-Profil aussen",
                              4);
            } else if (lType == 544) {
                SetExtraValue(L"T-Profil aussen Lumeno C", 4);
            } else if (lType == 554) {
                SetExtraValue(L"Pfosten Pivora", 4);
            } else if (lType == 574) {
                SetExtraValue(L"T-Fervoprofil", 4);
            } else if (lType == 575) {
                SetExtraValue(L"T-Profil verdecktliegende Entwässerung", 4);
            } else if (lType == 1101) {
                SetExtraValue(L"T-speziall Lumeno C", 4);
            } else if (lType == 366 && piece.GetFalzLeft().GetType() == 13) {
                SetExtraValue(L"Sprosse 88, Stahloptik", 4);
            } else if (lType == 500 && piece.GetFalzLeft().GetType() == 13) {
                SetExtraValue(L"Sprosse, Stahloptik", 4);
                // The connected profile's rebate is looked up on the partner joint's side, because
                // each of the two bars names the shared joint by a side of its own.
                const long lConnRebateType = conn.GetFalz(connection.GetPartnerConnection()->GetProfileSide()).GetType();
                if (lConnRebateType == 13) {
                    const wchar_t* pszConn = conn.GetProfileType() == 500 ? L"Sprosse, Stahloptik"
                                             : conn.GetProfileType() == 366 ? L"Sprosse 88, Stahloptik"
                                             : conn.GetUseCase() == 27      ? L"Fluegel, Stahloptik"
                                                                            : nullptr;
                    // Only a recognised counterpart takes slot 3. With null the slot keeps its
                    // cleat type name and gets the connector type at the end.
                    if (pszConn) {
                        SetExtraName(L"ConnProfileType", 3);
                        SetExtraValue(pszConn, 3);
                    }
                }
            } else if (lType == 1150) {
                SetExtraValue(L"Riegel-Rahmen", 4);
            } else {
                SetExtraName(L"Dummy", 4);
                // A bar without a kind of its own keeps the name "Dummy" in slot 4 unless it opens
                // outward.
                if (piece.IsOpenOut()) {
                    SetExtraName(L"ProfileType", 4);
                    if (lType == 52)
                        SetExtraValue(L"T-Profil open out", 4);
                    else if (lType == 54)
                        SetExtraValue(L"L-Profil open out", 4);
                }
            }
        } else {
            const bool bBothWelts = piece.GetFalzLeft().GetWelt() > 0.1 && piece.GetFalzRight().GetWelt() > 0.1;
            if (IsOneOf(lSystem, {30, 46, 41, 44, 45})) {
                SetExtraName(L"ProfileType", 4);
                if (bBothWelts) {
                    SetExtraValue(L"T-Profil", 4);
                    // Narrows the value just written. In system 30 a bar with welts on both
                    // rebates, an outer reinforcement of 2.0 and jointing type 1 ends as
                    // "T-Profil, static"; at jointing type 4 it stays "T-Profil".
                    if ((lSystem == 30 || lSystem == 46) && piece.GetOutReinforce() > 0.1 && m_eJointingType == 1)
                        SetExtraValue(L"T-Profil, static", 4);
                }
                if (lType == 1235)
                    SetExtraValue(L"L-Profil", 4);
            } else if (IsOneOf(lSystem, {68, 194, 203})) {
                SetProfileType4(bBothWelts ? L"T-Profil" : L"L-Profil");
            }
        }
        // Stands after both branches, so that system 81 gets these two kinds whichever of them
        // ran.
        if (lSystem == 81 && lType == 574)
            SetProfileType4(L"T-Fervoprofil");
        else if (lSystem == 81 && lType == 575)
            SetProfileType4(L"T-Profil verdecktliegende Entwässerung");
        break;
    }
    // The name shows whether slot 3 is still free. A branch that renamed it, for the glazing flag
    // or the connected profile's kind, keeps its value, and the connector type is not written.
    if (GetExtraName(3) == L"CleatType")
        SetExtraValue(ToString(static_cast<long>(connection.GetConnectorType())), 3);
    return true;
}

// Puts the profile kind into slot 2, the connector type into slot 3 and at most one further
// distinction into slot 4, where later blocks replace earlier ones. The caller passes bFound as
// true; it can turn false only in the default branch of the type switch. False as the result has
// the same meaning as in ClassifyButtJoint.
bool CTarmexNailsAndAdhesiveHole::ClassifyMitreJoint(long lSystem, bool& bFound)
{
    CPbzWorkPiece& piece = *m_pWorkPiece;
    const CPbzConnection& connection = *m_pWorking->GetConnection();
    const CPbzProfile& conn = *connection.GetConnectedProfile();
    const long lType = piece.GetProfileType();
    const long lUseCase = piece.GetUseCase();
    const long lConnectorType = connection.GetConnectorType();
    CPieceMasterData master(piece.GetArticle());
    const CEavAttrList& measures = master.Measures();
    const bool bOpenOut = piece.IsOpenOut();
    const auto SetWert2 = [&](const CString& str) { SetExtraValue(str, 2); };
    const auto SetName4 = [&](const wchar_t* pszName, const CString& strValue) {
        SetExtraName(pszName, 4);
        SetExtraValue(strValue, 4);
    };
    // For profile types whose rows differ by the sort of the connector as well as by the profile
    // kind.
    const auto WithCleatSort = [&](const wchar_t* pszValue) {
        SetWert2(pszValue);
        SetName4(L"CleatSort", ToString(static_cast<long>(connection.GetConnectorSort())));
    };
    const auto OpenOut = [&](const CString& str) { return bOpenOut ? str + L" open out" : str; };

    SetExtraName(L"ProfileType", 2);
    // Connector type 4 is keyed by use case before the profile type is looked at, so the long type
    // switch below does not apply to it. A bar that is neither vent, door leaf nor door outer
    // frame gets "-1".
    if (lConnectorType == 4) {
        if (lUseCase == 27)
            SetWert2(L"Fluegel");
        else if (lUseCase == 31 || lUseCase == 166)
            SetWert2(L"Türflügel");
        else
            SetWert2(CPbzTools::IsDoorOuterFrameProfile(piece.GetArticle()) ? L"TBL" : L"-1");
    } else if (lUseCase == 27 || lUseCase == 359) {
        // Slot 2 may be written several times in this block, and the last match stands: frame
        // kind, tInfo wording, missing groove of system 85, fitting flags, and profile type 939 at
        // the end. Moving one of these steps changes which kind wins.
        SetWert2(CTarmexHostLookups::VentFrameType(piece, piece.GetArticle(), lSystem, lUseCase));
        const bool bOutward = CPbzTools::IsOutwardOpening(piece.GetField(), true);
        if (bOutward && master.Has(L"tInfo")) {
            const CString strInfo = measures.GetString(L"tInfo");
            if (strInfo == L"Vantrix normal")
                SetWert2(L"Fluegel,nach aussen,Vantrix");
            else if (strInfo == L"Vantrix RWA")
                SetWert2(L"Fluegel,nach aussen,Vantrix RWA");
        }
        if (lSystem == 85) {
            // Asks for the frame kind afresh instead of reading slot 2, which tInfo may have
            // changed. The extra Has keeps a profile without the measure from passing for one
            // without the groove.
            if (CPbzTools::GetVentFrameType(piece.GetArticle(), 85, lUseCase) == L"Fluegel,nach aussen" &&
                master.Has(L"bLockingBarGroove") && !measures.GetBool(L"bLockingBarGroove"))
                SetWert2(L"Fluegel,nach aussen ohne Riegelstangenut");
        } else if (lSystem == 220) {
            // System 220 takes the crimped cleat from the information of this working, not from
            // the profile's master data.
            const CEavAttrList& info = m_pWorking->GetWorkingInfo();
            if (info.Includes(L"bNailsHole_with_CrimpedCleat") && info.GetBool(L"bNailsHole_with_CrimpedCleat"))
                SetName4(L"CleatSort", L"CleatCrimped");
        } else if (master.IsTrue(L"bLockingBarGrooveShift")) {
            // Systems 85 and 220 do not get here, since their own tests come earlier in the chain.
            SetName4(L"Profile", piece.GetArticle());
        }
        if (bOpenOut && master.Has(L"lFittingFlags")) {
            const long lFlags = measures.GetLong(L"lFittingFlags");
            // The first set bit wins: flags of 0xC0 give "open out, GearBoxHinge", although the
            // bit for the stay is set too. The value replaces the frame kind entirely.
            if (lFlags & 0x40)
                SetWert2(L"open out, GearBoxHinge");
            else if (lFlags & 0x80)
                SetWert2(L"open out, GearBoxStay");
            else if (lFlags & 0x100)
                SetWert2(L"open out, VentFastenerStay");
        }
        if (lType == 939)
            SetWert2(L"Fluegel-Pivora");
    } else if (lUseCase == 31 || lUseCase == 166) {
        CString strA = CPbzTools::GetDoorVentType(piece.GetArticle());
        CString strB = CPbzTools::GetDoorVentType(conn.GetArticle());
        // Chamber widths count for working type 201 alone, and 65.0 itself is not yet wide. The
        // depth suffix further down can follow this one: in system 25 a bar with a chamber of 70
        // and a depth of 60.0 gets both ", breit" and ", buendig".
        if (m_eWorkingType == 201) {
            if (piece.GetChamber() > 65.0)
                strA += L", breit";
            if (conn.GetChamber() > 65.0) {
                // A wide connected profile without a door-vent kind gets no suffix; in the five
                // listed systems it becomes "Sockel" when its use case is 30.
                if (!strB.IsEmpty())
                    strB += L", breit";
                else if (IsOneOf(lSystem, {30, 41, 44, 45, 46}) && conn.GetUseCase() == 30)
                    strB = L"Sockel";
            }
        }
        if (IsOneOf(lSystem, {25, 26, 200, 201}) && piece.GetDepth() == 60.0)
            strA += L", buendig";
        SetWert2(strA);
        SetName4(L"ConnProfileType", strB);
    } else {
        switch (lType) {
        case 1: case 2: case 54: case 209: case 257: case 259: case 428: case 445: case 514: case 562: case 568:
        case 586: case 588: case 597: case 660: case 661: case 687: case 948: case 1235:
            // The sides in the master data outrank the L shape and are tried in order: a profile
            // with sides 61 and 313 becomes "DehnPr", not "TBL". Side 21 counts only when side 837
            // is absent.
            if (master.HasSide(61) || master.HasSide(316))
                SetWert2(L"DehnPr");
            else if (master.HasSide(313) || master.HasSide(840) || master.HasSide(842))
                SetWert2(L"TBL");
            else if (master.HasSide(21) && !master.HasSide(837))
                SetWert2(L"TBL");
            else
                SetWert2(OpenOut(L"L-Profil"));
            break;
        case 3: case 15: case 38: case 52: case 59: case 61: case 108: case 233: case 261: case 506: case 589:
        case 590: case 1058: case 1101:
            if (master.HasSide(697)) {
                SetWert2(L"T-Profil mit L-Seite spezial Lumeno C");
                break;
            }
            if (CPbzTools::IsWF_System(lSystem)) {
                // Here slot 4 is written only from 4.0 upward, whereas a butt joint also writes a
                // 0 below that.
                if (master.Double(L"dReinDeOutside_2") >= 4.0)
                    SetName4(L"ReinDeOutside_2", L"1");
                if (CPbzTools::IsOvin_System(lSystem) && master.IsTrue(L"bStaticOutsideAngular")) {
                    // Leaving here skips the common end of the method, which would replace the
                    // reinforcement in slot 3 with the connector type.
                    SetStaticOutsideVariant();
                    return false;
                }
            }
            SetWert2(OpenOut(L"T-Profil"));
            break;
        case 40:
            if (master.IsTrue(L"bOutsideOpening"))
                SetWert2(OpenOut(L"Wechselprofil nach aussen öffnend"));
            else if (master.IsTrue(L"bOutsideGlazing"))
                SetWert2(L"Wechselprofil aussen Verglasung");
            break;
        case 47: case 533: case 546: case 973: case 1219:
            SetWert2(L"FEBL");
            // An insert width of 18.0, within the epsilon, gets no mark, and neither does a
            // profile without the measure; 20.0 sets it to 1.
            if (lSystem == 81 && master.Has(L"dInsertWidth") &&
                !(std::fabs(measures.GetDouble(L"dInsertWidth") - 18.0) < GeoFunc::gEpsilon))
                SetName4(L"VarInsertWidth", L"1");
            if (lType == 546 && CPbzTools::IsOvin_System(lSystem)) {
                // The expected offset follows from the profile's sides: 193 together with 57 or
                // 206 gives 7.5, otherwise 206 with 1318 gives 10.5. Slot 4 is written only if the
                // real offset equals it exactly, and then replaces an insert width mark from
                // above.
                double dReference = 0.0;
                CString strReference;
                if (master.HasSide(193) && (master.HasSide(57) || master.HasSide(206))) {
                    dReference = 7.5;
                    strReference = L"7.5";
                } else if (master.HasSide(206) && master.HasSide(1318)) {
                    dReference = 10.5;
                    strReference = L"10.5";
                }
                if (!strReference.IsEmpty() && master.Has(L"dOffsetY") && measures.GetDouble(L"dOffsetY") == dReference)
                    SetName4(L"OuterOffsetY", strReference);
            }
            break;
        case 56:
            if (master.Has(L"lWallAttachment")) {
                // The number becomes part of the kind, so a value of 2 gives
                // "L-Wandanschlussprofil_2". Values outside 1 to 3 write no kind.
                const long lWall = measures.GetLong(L"lWallAttachment");
                if (lWall >= 1 && lWall <= 3)
                    SetWert2(L"L-Wandanschlussprofil_" + ToString(lWall));
            }
            break;
        case 57: SetWert2(L"Z-Profil mit Wandanschluss"); break;
        case 58: case 60: case 62: case 234: case 266: SetWert2(L"DehnPr"); break;
        case 68: case 71: case 74: case 75: case 180: case 513: case 515: case 1269: SetWert2(L"TBL"); break;
        case 69: case 72: SetWert2(piece.GetChamber() < 18.0 ? L"TEBL, schmal" : L"TEBL"); break;
        case 73: case 260: case 325: case 330: case 1194: SetWert2(L"Türflügel als TBL"); break;
        case 192: case 194: case 195: case 197:
            SetWert2(lSystem == 223 && (piece.GetFalzLeft().GetWeltDepth() == 13.4 || piece.GetFalzRight().GetWeltDepth() == 13.4)
                         ? L"Blendrahmen QV120 mit Anschlag"
                         : L"Blendrahmen QV120");
            break;
        case 196:
            SetWert2(L"Fluegel");
            if (lSystem == 237) {
                // The chamber is keyed as text with one decimal: 51 becomes "51.0", and a row
                // written as "51" would not be the same text.
                CString strChamber;
                strChamber.Format(L"%.1f", piece.GetChamber());
                SetName4(L"Chamber", strChamber);
            }
            break;
        case 248: case 682: SetWert2(L"Z-Tuerblendrahmen"); break;
        case 258: SetWert2(L"Z-Profil"); break;
        case 547: SetWert2(OpenOut(L"Wechselprofil innen Verglasung")); break;
        case 565: SetWert2(L"L-Fervoprofil"); break;
        case 574: SetWert2(L"T-Fervoprofil"); break;
        case 575: SetWert2(L"T-Profil verdecktliegende Entwässerung"); break;
        case 833: SetWert2(L"Blendrahmen"); break;
        case 893: WithCleatSort(L"Blendrahmen 2 Laufschienen 2X"); break;
        case 895: WithCleatSort(L"Fluegelrahmen Oben Unten QV 2X"); break;
        case 900: WithCleatSort(L"Fluegelrahmen seitlich QV 2X"); break;
        case 903: WithCleatSort(L"Mittelpunktprofile 2X"); break;
        case 904: WithCleatSort(L"OberlichtBlendrahmen 2X"); break;
        case 905:
            // Tests the bar's own system, not the key system passed in, which may have been
            // substituted. System 66 is keyed by the article instead of the connector sort.
            if (GetPlainSystem() == 66) {
                SetWert2(L"Blendrahmen 2 Laufschienen mit Oberlicht 2X");
                SetName4(L"Profile", piece.GetArticle());
            } else {
                WithCleatSort(L"Blendrahmen 2 Laufschienen mit Oberlicht 2X");
            }
            break;
        case 907: WithCleatSort(L"Blendrahmen 2 Laufschienen Anschluss 50N 2X"); break;
        case 909: WithCleatSort(L"Blendrahmen 3 Laufschienen"); break;
        case 911: WithCleatSort(L"Sprosse 2X"); break;
        case 920: WithCleatSort(L"FluegelAbdeckprofil_QV18N"); break;
        case 921: WithCleatSort(L"Fluegel_QV18N"); break;
        case 923: WithCleatSort(L"Sprosse 18N"); break;
        case 936: WithCleatSort(L"Blendrahmen Oberlicht"); break;
        case 989: SetWert2(L"Bruestungsprofil"); break;
        case 1008: case 1009: SetWert2(L"Blendrahmen 2 Laufschienen"); break;
        case 1161: SetWert2(L"Blendrahmen 3 Laufschienen"); break;
        case 1299: SetWert2(L"Blendrahmen 1 Laufschiene"); break;
        default:
            bFound = true;
            if (lType == 53) {
                SetWert2(L"T-Profil");
                if (lSystem == 31 && master.Has(L"dChamberMe"))
                    SetWert2(measures.GetLong(L"dChamberMe") > 16 ? L"L-Profil Anschlag innen breit" : L"L-Profil Anschlag innen");
            } else if (lType == 332) {
                SetWert2(L"Einsatzprofil Sorvel Wendefluegel");
                // The rebate opposite the joint tells how the insert is used: type 1 and type 12
                // each have a word of their own, and another type leaves slot 4 alone.
                const long lRebateType = piece.GetFalz(CPbzTools::GetOppositeSide(connection.GetProfileSide())).GetType();
                if (lRebateType == 1)
                    SetName4(L"WorkFalz", L"AnschlagFalz");
                else if (lRebateType == 12)
                    SetName4(L"WorkFalz", L"BefestigungsFalz");
            } else if (lType == 333) {
                SetWert2(L"Sorvel Wendefluegel");
            } else if (lType == 544) {
                SetWert2(L"T-Profil aussen Lumeno C");
            } else if (lType == 549 || lType == 553) {
                SetWert2(L"L-Pivora");
            } else if (lType == 550) {
                SetWert2(L"Fluegel-Pivora");
            } else if (lType == 555) {
                SetWert2(L"FEBL-Pivora");
            } else if ((lType == 685 && (lSystem == 30 || lSystem == 46)) ||
                       (lType == 1257 && IsOneOf(lSystem, {41, 44, 45}))) {
                SetExtraName(L"ProfileType", 2);
                SetWert2(L"SockelE");
            } else {
                bFound = false;
            }
            // Two systems decide on their own which of these types they know.
            if (lSystem == 18) {
                // Overrides the result of the chain above. In system 18 type 53 has just been
                // accepted as "T-Profil", yet it counts as unknown here and is keyed by its
                // article.
                bFound = lType == 567;
                if (bFound)
                    SetExtraValue(L"symmetrisches T-Profil aussen", 4);
            }
            if (lSystem == 111) {
                // System 111 likewise ignores what the chain found: types 290, 285 and 482 are
                // known, and the others fall back to the article.
                bFound = true;
                if (lType == 290)
                    SetWert2(L"Tuerfluegel");
                else if (lType == 285 || lType == 482)
                    SetWert2(master.Has(L"lWallAttachment") && measures.GetDouble(L"lWallAttachment") == 2.0
                                 ? L"Blendrahmen mit Wandanschluss"
                                 : L"Blendrahmen");
                else
                    bFound = false;
            }
            break;
        }
    }

    // Every mitre joint.
    SetExtraValue(ToString(lConnectorType), 3);
    // Slot 3 has just received the connector type, so this asks for type 2. In these door bars one
    // particular connector has rows of its own; the first match ends the search.
    if ((lSystem == 30 || lSystem == 46) && IsOneOf(lUseCase, {30, 31, 166}) && GetExtraValue(3) == L"2") {
        const CPbzConnector templ(L"841908", 0, 82, 1);
        for (const CPbzConnector& connector : connection.GetConnectors()) {
            if (connector == templ) {
                SetName4(L"Connector", L"841908");
                break;
            }
        }
    }
    // Numbers the drilling pattern for four use cases. A pattern of 0 means that no rule matched,
    // and it is still written, so rows can be keyed by it. It stays out for profile type 58 and
    // where the wall thickness has taken slot 4.
    if (CPbzTools::IsBS_System(lSystem, lUseCase, lType) && IsOneOf(lUseCase, {8, 22, 270, 346})) {
        long lPattern = 0;
        bool bWritePattern = true;
        if (lType == 1 || lType == 3 || lType == 108) {
            lPattern = master.HasSide(306) ? 1 : 2;
        } else if (lType == 47) {
            // The facade flag goes before the difference measure. The differences are compared
            // exactly, so 27.6 is not treated as 27.5 but goes on to the chamber wall test.
            if (master.IsTrue(L"bForUnitisedFacade") && !CPbzTools::IsOvin_System(lSystem)) {
                lPattern = 6;
            } else if (master.Has(L"dDifferenceMeasure")) {
                const double dDifference = measures.GetDouble(L"dDifferenceMeasure");
                if (dDifference == 20.5) {
                    lPattern = 5;
                } else if (dDifference == 27.5) {
                    lPattern = master.Has(L"dMiddleChamber1Inside") && measures.GetDouble(L"dMiddleChamber1Inside") == 7.9 ? 8 : 4;
                } else if (dDifference == 30.5) {
                    lPattern = 3;
                } else if (IsOneOf(lSystem, {4, 6, 7, 52}) && master.Has(L"dInnerChamberWall")) {
                    const double dWall = measures.GetDouble(L"dInnerChamberWall");
                    // Up to 0.2 around 16.5 the wall counts as normal and the pattern remains 0. A
                    // wall of 16.0 writes "1" and one of 17.0 writes "2"; the pattern must then be
                    // held back, because it would overwrite this value in slot 4.
                    if (std::fabs(dWall - 16.5) > 0.2) {
                        SetName4(L"VarInsertWidth", dWall < 16.5 ? L"1" : L"2");
                        bWritePattern = false;
                    }
                }
            }
        } else if (lType == 428) {
            lPattern = IsOneOf(lSystem, {4, 6, 7, 52}) ? 7 : 1;
        }
        if (lType != 58 && bWritePattern)
            SetName4(L"BOHRBILD", ToString(lPattern));
    }
    if (lUseCase == 27) {
        // Read after the earlier overrides, so the comparisons below see the final kind. A vent
        // that tInfo has turned into "Fluegel,nach aussen,Vantrix" no longer matches
        // "Fluegel,aufschlag".
        const CString strWert2 = GetExtraValue(2);
        const long lFlags = master.Has(L"lFittingFlags") ? measures.GetLong(L"lFittingFlags") : 0;
        // Systems 199 and 148 are kept out of the general BS rule so that they reach their own
        // branch further down, which also demands profile type 15.
        const bool bBS = CPbzTools::IsBS_System(lSystem, lUseCase, lType) && lSystem != 199;
        if (bBS && lSystem != 148) {
            if (CPbzTools::IsOvin_System(lSystem)) {
                if (strWert2 == L"Fluegel,spezielle Kammer,aufschlag" && (lFlags & 0x02))
                    SetName4(L"ProfileType", L"Vantrix Fluegel,aufschlag");
            } else if (strWert2 == L"Fluegel,aufschlag") {
                SetName4(L"Profile", piece.GetArticle());
            }
        } else if (lSystem == 9 || lSystem == 37) {
            SetExtraName(L"ProfileType", 2);
            // Determines the frame kind again, which drops the changes made by tInfo or the
            // fitting flags, and adds the article without a further condition.
            SetWert2(CTarmexHostLookups::VentFrameType(piece, piece.GetArticle(), lSystem, 27));
            SetName4(L"Profile", piece.GetArticle());
        } else if (lSystem == 148 || lSystem == 199) {
            if (strWert2 == L"Fluegel,aufschlag" && lType == 15)
                SetName4(L"Profile", piece.GetArticle());
        } else if (lSystem == 167) {
            if (strWert2 == L"Fluegel,aufschlag" && (lFlags & 0x02))
                SetName4(L"Profile", piece.GetArticle());
        } else if (lType == 15 && (lFlags & 0x02)) {
            // Unlike the branches above, this one changes the kind in slot 2 and leaves slot 4
            // alone. Missing fitting flags count as 0 and do not match.
            SetWert2(L"Vantrix Fluegel,aufschlag");
        }
    }
    return true;
}

// Builds the complete measure list anew on each call, so AddExtraMakros can change the welt side
// and simply call it again. It relies on a joint that SetWorkingConditions has accepted, because
// connection, connected profile and partner are dereferenced unchecked.
void CTarmexNailsAndAdhesiveHole::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        // The side of the connected profile that this bar meets. Its opposite is the far rebate,
        // whose welt goes into ConnOppositeWelt and perhaps into the cover.
        const PBZ::EProfileSide eConnSide = connection.GetPartnerConnection()->GetProfileSide();
        const PBZ::EProfileSide eConnOpposite = CPbzTools::GetOppositeSide(eConnSide);
        const long lJointID = m_eJointingType;
        const long lType = piece.GetProfileType();
        const long lConnectorType = connection.GetConnectorType();
        const CEavAttrList& pieceMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
        const auto PieceDouble = [&](const wchar_t* pszName) {
            return pieceMeasures.Includes(pszName) ? pieceMeasures.GetDouble(pszName) : 0.0;
        };
        CEavAttrList measures;

        // The one measure here that follows m_eWeltSide, and so the one that differs in the second
        // pass.
        measures.AddDouble(L"Welt", CTarmexAdhesiveNailHelper::CalcWelt(*this, m_eWeltSide));
        if ((GetPlainSystem() == 223 || GetPlainSystem() == 237) && lType == 196) {
            const double dInsertDepth = PieceDouble(L"dInsertDepth");
            // The master data rounds this insert down; the machine needs the true depth.
            measures.AddDouble(L"dInsertDepth", dInsertDepth == 53.5 ? dInsertDepth + 0.3 : dInsertDepth);
        }

        double dReinforce = piece.GetOutReinforce();
        // The inner reinforcement replaces the outer one when it exceeds 0.1 and the left rebate
        // points in direction 5.
        if (piece.GetInReinforce() > 0.1 && piece.GetFalz(PBZ::eSideLeft).GetDirection() == 5)
            dReinforce = piece.GetInReinforce();
        // For these types a welt depth of 14.0 or 15.0 overrides both reinforcements, giving 9.0
        // or 10.0. The left rebate is read; type 514 turns to the right one when the left depth is
        // zero.
        if (lType == 506 || lType == 514 || lType == 515) {
            double dWeltDepth = piece.GetFalzLeft().GetWeltDepth();
            if (lType == 514 && std::fabs(dWeltDepth) < GeoFunc::gEpsilon)
                dWeltDepth = piece.GetFalzRight().GetWeltDepth();
            if (dWeltDepth == 14.0 || dWeltDepth == 15.0)
                dReinforce = dWeltDepth - 5.0;
        }
        measures.AddDouble(L"Reinforce", dReinforce);
        measures.AddDouble(L"Chamber", piece.GetChamber());

        const double dRecess = eSide == PBZ::eSideStart ? piece.GetStartRecess() : piece.GetEndRecess();
        // Recess exists in the list only at jointing type 4, so rows for other types cannot name
        // it. AngleOffset is added for each type, as 0.0 outside type 4; there an outer
        // reinforcement of 10 with a cut of 45 degrees gives 10.
        if (lJointID == 4)
            measures.AddDouble(L"Recess", dRecess);
        measures.AddDouble(L"AngleOffset", lJointID == 4 ? CTarmexJointTools::GetAngleOffset(piece, eSide) : 0.0);
        measures.AddDouble(L"ConnWelt", conn.GetFalz(eConnSide).GetWelt());
        measures.AddDouble(L"ConnChamber", conn.GetChamber());
        measures.AddDouble(L"ConnOppositeWelt", conn.GetFalz(eConnOpposite).GetWelt());

        const bool bBarEnd = lJointID == 4 && CTarmexJointTools::IsJointAtBarEnd(piece, connection, eSide);
        // Where the bar is reinforced more than the connected profile, the cover reaches over the
        // connected profile's chamber (half of it at the bar's very end).
        const auto CoverWhite = [&](double dConnReinforce, long lDirection) {
            if (bBarEnd)
                return conn.GetChamber() * 0.5;
            // With a chamber of 50, an unreinforced connected profile and a far welt of 20 in the
            // given direction, the cover is 70. If the profile is reinforced or the welt points
            // elsewhere it is 50, and at the bar's very end 25.
            double dCover = conn.GetChamber();
            const CPbzFalz opposite = conn.GetFalz(eConnOpposite);
            if (dConnReinforce < 0.1 && opposite.GetDirection() == lDirection)
                dCover += opposite.GetWelt();
            return dCover;
        };
        // The outer reinforcement is compared first, and the inner one counts only when the outer
        // is not greater. If neither exceeds the connected profile's, CoverWhite is absent from
        // the list.
        if (piece.GetOutReinforce() > conn.GetOutReinforce())
            measures.AddDouble(L"CoverWhite", CoverWhite(conn.GetOutReinforce(), 3));
        else if (piece.GetInReinforce() > conn.GetInReinforce())
            measures.AddDouble(L"CoverWhite", CoverWhite(conn.GetInReinforce(), 5));

        if (lConnectorType == 3 || lConnectorType == 4) {
            bool bAnswered = false;
            CString strLastArticle;
            for (const CPbzConnector& connector : connection.GetConnectors()) {
                // Remembers the connector looked at last, for the question below; without
                // connectors the text stays empty.
                strLastArticle = connector.GetArticle();
                const CEavAttrList data = CTarmexDBHandling::GetObjectCleatsData()->GetData(connector.GetArticle());
                // The first connector with a usable distance ends the loop. The offset is the
                // drilling distance less 43.5, so 50 gives 6.5, and 0.0 when the distance is
                // missing.
                if (data.Includes(L"AxisDistance1")) {
                    measures.AddDouble(L"CleatDistance", UtilConvertToDouble(data.GetString(L"AxisDistance1")));
                    measures.AddDouble(L"Offset", data.Includes(L"DrillingDistance")
                                                      ? UtilConvertToDouble(data.GetString(L"DrillingDistance")) - 43.5
                                                      : 0.0);
                    // Kept in the object rather than in the measures, because
                    // SetRefPointChangeParameter reads it to mirror a mitre.
                    if (data.Includes(L"InverseSide"))
                        m_bInverseSide = data.GetBool(L"InverseSide");
                    bAnswered = true;
                    break;
                }
                // Fallback within the same connector when it has no AxisDistance1; here the offset
                // is always 0.0.
                if (data.Includes(L"ChamberAxisDistance1")) {
                    measures.AddDouble(L"CleatDistance", UtilConvertToDouble(data.GetString(L"ChamberAxisDistance1")));
                    measures.AddDouble(L"Offset", 0.0);
                    bAnswered = true;
                    break;
                }
            }
            // The mirrored pass builds the measures again; the user answers once per working.
            if (!bAnswered && !m_bCleatDataAsked) {
                m_bCleatDataAsked = true;
                // If the user goes on, CleatDistance and Offset are missing from the list. If not,
                // the exception leaves before the formula is replaced.
                CTarmexJointTools::AskMissingCleatData(m_pWorkPiece, strLastArticle, s_pszSource, __LINE__);
            }

            constexpr double dPi = std::numbers::pi;
            double dAngle = connection.GetAngle();
            // With a joint angle of 100 degrees, a mitre in the end half gives 50 and one in the
            // start half (180 - 100) / 2 = 40.
            if (lJointID == 2) {
                if (connection.GetPosition() < piece.GetLength() * 0.5)
                    dAngle = dPi - dAngle;
                // For connector type 4 an angle of practically zero is taken as 90 degrees instead
                // of being halved to zero.
                dAngle = lConnectorType == 4 && std::fabs(dAngle) < 0.001 ? dPi / 2.0 : dAngle * 0.5;
            } else {
                // The two limits lie 0.0001 radians on either side of a right angle. An angle
                // between them is neither above nor below, so the left rebate is kept and the
                // angle is not folded.
                constexpr double dAbove = 1.5708963267948965;
                constexpr double dBelow = 1.5706963267948966;
                PBZ::EProfileSide eRebateSide = PBZ::eSideLeft;
                // With connector type 3 the lean of the joint picks the rebate, and the comparison
                // is reversed at the end of the bar because the angle opens the other way there.
                if (lConnectorType == 3 && (eSide == PBZ::eSideEnd ? dAngle > dAbove : dAngle < dBelow))
                    eRebateSide = PBZ::eSideRight;
                if (dAngle > dAbove)
                    dAngle = dPi - dAngle;
                // The distance from the rebate's outer edge to the middle of the chamber: a welt
                // of 20 and a chamber of 50 give 45.
                measures.AddDouble(L"HalfWidth", piece.GetFalz(eRebateSide).GetWelt() + piece.GetChamber() * 0.5);
            }
            measures.AddDouble(L"Angle", dAngle * 180.0 / dPi);
        }

        // Measures that do not apply or that the profile lacks are entered as 0.0 from here on, so
        // a formula can name them for every profile.
        measures.AddDouble(L"InsertWidth", IsOneOf(lType, {47, 533, 546, 973}) ? PieceDouble(L"dInsertWidth") : 0.0);
        measures.AddDouble(L"InnerChamberWall", PieceDouble(L"dInnerChamberWall"));
        measures.AddDouble(L"InnerWidth", PieceDouble(L"dInnerWidth"));
        measures.AddDouble(L"OuterWidth", PieceDouble(L"dOuterWidth"));
        double dReinforcingWidth = 0.0;
        double dReinforcingShift = 0.0;
        if (conn.GetInReinforce() > 0.1 && piece.GetInReinforce() > 0.1) {
            const CEavAttrList& connMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(conn.GetArticle());
            dReinforcingWidth = connMeasures.Includes(L"dReinforcingWidth") ? connMeasures.GetDouble(L"dReinforcingWidth") : 0.0;
            // Normally the reinforcing part sits in the middle of the chamber: chamber 60 and
            // width 40 give a shift of 10. For profile type 571 it sits 1.0 from one wall, which
            // gives 60 - 40 - 1 = 19.
            dReinforcingShift = conn.GetProfileType() == 571 ? conn.GetChamber() - dReinforcingWidth - 1.0
                                                              : (conn.GetChamber() - dReinforcingWidth) * 0.5;
        }
        measures.AddDouble(L"ReinforcingWidth", dReinforcingWidth);
        measures.AddDouble(L"ReinforcingShift", dReinforcingShift);
        measures.AddDouble(L"NailsOffset", PieceDouble(L"dNailsOffset"));
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

// Adds the second row of holes that a wide chamber needs at a square butt joint. It requires the
// welt side and the rule rows of the first row to be in place already.
void CTarmexNailsAndAdhesiveHole::AddExtraMakros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_eWorkingType == 242)
            return;
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const long lType = piece.GetProfileType();
        const long lSystem = GetPlainSystem();
        // A single match excludes the bar. The angle may differ from 90 degrees by at most 0.0001
        // radians, and the chamber must be greater than the minimum, so one that equals it gets no
        // second row.
        if (!CTarmexJointTools::IsRightAngle(connection.GetAngle(), 0.0001, true) ||
            IsOneOf(lSystem, {68, 203, 194, 235}) ||
            IsOneOf(lType, {699, 57, 1101, 63, 64, 65, 66, 219, 220, 1150}) ||
            !(m_eJointingType == 1 || m_eJointingType == 4) || CPbzTools::IsBottomRailDoorProfile(lType) ||
            CPbzTools::IsDoorMullionProfile(lType) || (lType == 490 && CPbzTools::IsOvin_System(lSystem)) ||
            !(GetMinChamber() < piece.GetChamber()))
            return;
        // The second row of holes lies over the other rebate.
        if (m_eWeltSide == PBZ::eSideRight)
            m_eWeltSide = PBZ::eSideLeft;
        else if (m_eWeltSide == PBZ::eSideLeft)
            m_eWeltSide = PBZ::eSideRight;
        // The formula still holds the welt of the first row and must be rebuilt before the rows
        // are evaluated. m_eWeltSide stays flipped afterwards, while m_bChangeLeftRight keeps the
        // side found first, so the mirroring still follows the first row.
        SetFormulaMeasure();
        for (CTarmexMacro& macro :
             CTarmexJointTools::EvaluateExtraMacros(m_pWorkPiece, m_eWorkingType, connection.GetConnectedProfile(),
                                                    m_vctMacrosWithFormel, m_Formula, true, s_pszSource))
            AddMacro(macro);
    });
}

// Chooses the mirroring by jointing type. The front/back step at the end depends on the bar's
// rotation and applies to each type, except for the mitre of use case 231 that returns early.
void CTarmexNailsAndAdhesiveHole::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        const PBZ::EPrRotation eRotation = piece.GetProfileRotation();
        const long lType = piece.GetProfileType();
        const bool bBeyondHalf = connection.GetPosition() > piece.GetLength() * 0.5;

        switch (static_cast<long>(m_eJointingType)) {
        case 18:
            if (bBeyondHalf)
                SetChangeStartEndSide();
            if (eRotation == PBZ::eRot5)
                SetChangeLeftRightSide();
            break;
        case 2:
            if (bBeyondHalf)
                SetChangeStartEndSide();
            // Set by SetFormulaMeasure from the cleat data, so the measures must have been built
            // before this method runs.
            if (m_bInverseSide)
                SetChangeLeftRightSide();
            if (piece.GetUseCase() != 231) {
                if (eSide == PBZ::eSideLeft)
                    SetChangeLeftRightSide();
            } else if (eSide == PBZ::eSideLeft || eSide == PBZ::eSideRight) {
                // In use case 231 the left rebate decides instead of the joint's side, so left and
                // right joints are treated alike. The return also skips the front/back step below.
                if (piece.GetFalzLeft().GetType() == 12)
                    SetChangeLeftRightSide();
                return;
            }
            break;
        case 1:
        case 4:
            // Butt joints go by the side of the joint, not by its position along the bar as the
            // mitres do.
            if (eSide == PBZ::eSideEnd)
                SetChangeStartEndSide();
            // Only the lowest four bits count: a position code of 0x21 matches and 0x12 does not.
            if (lType == 699 && (piece.GetPositionCode() & 0xF) == 1)
                SetChangeLeftRightSide();
            // Connector type 3 mirrors by the lean of the joint and ignores the welt side. An
            // angle of 100 degrees mirrors at the end of the bar but not at the start, where 80
            // degrees would.
            if (connection.GetConnectorType() == 3) {
                const double dAngle = connection.GetAngle();
                if (eSide == PBZ::eSideEnd ? dAngle > std::numbers::pi / 2.0 : dAngle < std::numbers::pi / 2.0)
                    SetChangeLeftRightSide();
            } else if (m_bChangeLeftRight) {
                SetChangeLeftRightSide();
            }
            if ((lType == 490 || lType == 506) && eRotation == PBZ::eRot5)
                SetChangeLeftRightSide();
            break;
        default:
            break;
        }
        if (eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7)
            SetChangeFrontBackSide();
    });
}

// ---------------------------------------------------------------------------------------------------
// CTarmexNailsHole, CTarmexAdhesiveHole
// ---------------------------------------------------------------------------------------------------

namespace {

// The minimum chamber of systems 30 and 46, where only the wide sash bar (profile type 261) counts.
bool MinChamberOfDoorSystems(const CPbzWorkPiece& piece, double& dMinChamber)
{
    const long lSystem = piece.GetSystem();
    if (lSystem != 30 && lSystem != 46)
        return false;
    // A chamber of 82 in a bar of type 261 is wide. For the other types no chamber up to 10000.0
    // exceeds the limit, so AddExtraMakros adds no second row. For other systems the function
    // returns false and leaves the choice to the caller's own limits.
    dMinChamber = piece.GetProfileType() == 261 ? 81.0 : 10000.0;
    return true;
}

} // namespace

// The limit for nails. A chamber has to exceed it to count as wide, both for the "breit" kind of
// profile type 490 and for the second row of holes. Systems 30 and 46 are settled before the
// limits below apply.
double CTarmexNailsHole::GetMinChamber() const
{
    double dMinChamber = 0.0;
    if (MinChamberOfDoorSystems(*m_pWorkPiece, dMinChamber))
        return dMinChamber;
    const long lSystem = GetPlainSystem();
    if (lSystem == 105)
        return 34.5;
    if (IsOneOf(lSystem, {168, 226, 227}))
        return 33.5;
    return 26.5;
}

// The limit for adhesive, higher than the one for nails in ordinary systems: a chamber of 50
// exceeds 26.5 there but not 54.5, while in system 86 it exceeds the 44.5 used here.
double CTarmexAdhesiveHole::GetMinChamber() const
{
    double dMinChamber = 0.0;
    if (MinChamberOfDoorSystems(*m_pWorkPiece, dMinChamber))
        return dMinChamber;
    if (IsOneOf(GetPlainSystem(), {86, 119, 154, 155, 169, 170, 171, 173}))
        return 44.5;
    return 54.5;
}

// ---------------------------------------------------------------------------------------------------
// CTarmexAdhesiveNailHelper
// ---------------------------------------------------------------------------------------------------

PBZ::EProfileSide CTarmexAdhesiveNailHelper::CalcWeltSide(CTarmexJointWorking& working)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzConnection& connection = *working.GetWorking()->GetConnection();
        const long lJointID = working.GetJointingType();
        // Away from jointing types 1 and 4 the welt lies opposite the joint: a joint on the left
        // gives right, and one on another side gives left.
        if (lJointID != 1 && lJointID != 4)
            return connection.GetProfileSide() == PBZ::eSideLeft ? PBZ::eSideRight : PBZ::eSideLeft;

        // Without a parent profile the type and the rebate count as 0, which matches none of the
        // types and rebates listed below.
        const CPbzProfile* pParent = connection.GetParentProfile();
        const long lParentType = pParent ? pParent->GetProfileType() : 0;
        const long lParentLeftRebate = pParent ? pParent->GetFalzLeft().GetType() : 0;
        if (CPbzTools::IsDoorMullionProfile(lParentType))
            return IsOneOf(lParentLeftRebate, {4, 9, 6}) ? PBZ::eSideRight : PBZ::eSideLeft;
        if (lParentType == 1101)
            return lParentLeftRebate == 15 ? PBZ::eSideRight : PBZ::eSideLeft;
        if (IsOneOf(lParentType, {63, 64, 65, 66})) {
            // For these four corner types the field before wins even when both exist. Right is
            // returned only if there is just a field after, and left if there is none.
            if (connection.GetFieldBefore())
                return PBZ::eSideLeft;
            return connection.GetFieldAfter() ? PBZ::eSideRight : PBZ::eSideLeft;
        }
        const CString strFirst = IdText(connection.GetFieldBefore());
        const CString strSecond = IdText(connection.GetFieldAfter());
        // The missing field after is tested first, so a joint with no field on either side gives
        // right here, unlike the corner types above.
        if (strSecond.IsEmpty())
            return PBZ::eSideRight;
        // Past this test both texts are filled, so both fields exist and can be dereferenced
        // below. An opening field before and a fixed one after give right; two opening fields give
        // left.
        if (strFirst.IsEmpty())
            return PBZ::eSideLeft;
        // Opening type 0 is the fixed glazing: the rebate side faces away from an opening field.
        return connection.GetFieldBefore()->GetOpeningTypeAsLong() != 0 && connection.GetFieldAfter()->GetOpeningTypeAsLong() == 0
                   ? PBZ::eSideRight
                   : PBZ::eSideLeft;
    });
}

// Takes the side as an argument, so the caller decides which rebate is meant and the flipped side
// of the second pass works without a change here.
double CTarmexAdhesiveNailHelper::CalcWelt(CTarmexJointWorking& working, PBZ::EProfileSide eSide)
{
    return working.GetWorkPiece()->GetFalz(eSide).GetWelt();
}
