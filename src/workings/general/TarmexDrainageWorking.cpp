/*
 * Turns a bar and its drainage position into the key by which the drainage rules are looked up:
 * type, system, use-case id and up to two name/value pairs. SetWorkingConditions is the entry: it
 * has the basic key set first, then lets a builder for cover or open drainage add the pairs, which
 * read that key back. Pair 1 mostly carries the profile type and pair 2 a refinement. A later
 * write to a pair replaces the earlier one, so the order of the tests decides which text survives.
 * A false answer means the bar gets no drainage, and the reason goes to the job summary once.
 */
#include "workings/general/TarmexDrainageWorking.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexWeltReading.h"
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexDrainageWorking.cpp";

namespace {

// The systems whose outer frames and vents share one set of drainage rules.
bool IsVelmoraWindowSystem(long lSystem)
{
    // Shared by the rebate refusal, the outer-frame rules and the vent rules, so a number added
    // here changes all three.
    return IsOneOf(lSystem, {1, 3, 5, 25, 26, 27, 28, 200, 201, 245});
}

// The outer-frame profile texts of the cover-drainage rules; null for a profile they do not name.
const wchar_t* FrameProfileTypeText(long lType, const CString& strArticle)
{
    // The profile type wins over the profile side: side 697 is looked up for types without a case
    // of their own, so a type 58 that also has this side stays "DehnPr".
    switch (lType) {
    case 58: return L"DehnPr";
    case 565: return L"L-Fervoprofil";
    case 574: return L"T-Fervoprofil";
    case 575: return L"T-Profil verdecktliegende Entwässerung";
    default: return CPbzTools::HasProfileThisSide(697, strArticle) ? L"Profil mit L-Seite spezial Lumeno C" : nullptr;
    }
}

} // namespace

CTarmexDrainageWorking::CTarmexDrainageWorking() = default;

CTarmexDrainageWorking::CTarmexDrainageWorking(CPbzWorkPiece* pPiece, CPbzField* pField)
    : CTarmexGeneralWorking(pPiece), m_pField(pField)
{
}

void CTarmexDrainageWorking::SetRefPointChangeParameter()
{
    // Any other side, the default eSideNone included, keeps R and L as the rules give them.
    if (m_eWorkSide == PBZ::eSideRight)
        SetChangeLeftRightSide();
}

// Reads the measures from the bar at the moment of the call and hands them over inside the
// formula, so a bar changed afterwards needs another call. A bar must be set, as it is
// dereferenced unchecked.
void CTarmexDrainageWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        CEavAttrList measures;
        measures.AddDouble(L"Depth", piece.GetDepth());
        measures.AddDouble(L"OutReinforce", CTarmexTools::GetOutReinforceMeasure(piece));
        measures.AddDouble(L"Chamber", piece.GetChamber());
        // The face comes from the shared welt-reading constant instead of the left or right rebate
        // that the conditions below test, so the two can read different welts.
        measures.AddDouble(L"Welt", piece.GetFalz(CTarmexWeltReading::s_eDrainageWeltFace).GetWelt());
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

// Builds on the system stored by SetDrainageConditions and is therefore meaningful after that has
// run. The result may differ from the stored system, which the summary texts and the rebate check
// use.
long CTarmexDrainageWorking::GetBuilderSystem() const
{
    return CTarmexTools::GetDoorStepSystem(GetWorkPiece(), GetSystem(false));
}

bool CTarmexDrainageWorking::HasProfileSide(long lSideID) const
{
    return CPbzTools::HasProfileThisSide(lSideID, GetWorkPiece()->GetArticle());
}

// The callers ask Includes before they read a value, so that a profile without the measure is told
// apart from one whose measure equals the default.
CEavAttrList CTarmexDrainageWorking::GetMeasures() const
{
    return CPamComponentLoader::GetObjectW()->GetAllMeasureLists(GetWorkPiece()->GetArticle());
}

CString CTarmexDrainageWorking::GetVentFrameType(long lSystem) const
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    return CTarmexHostLookups::VentFrameType(piece, piece.GetArticle(), lSystem, piece.GetUseCase());
}

// Wraps SetDrainageConditions so that each refusal is reported once: either TellRebate has already
// given the specific reason, or the general text here names type, system, use case and drainage
// kind.
bool CTarmexDrainageWorking::SetWorkingConditions()
{
    // Reset on each call, because a flag left from an earlier refusal would suppress the message
    // of this one.
    m_bConditionTold = false;
    const bool bTaken = SetDrainageConditions();
    if (!bTaken && !m_bConditionTold) {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        CTarmexJobSummary::GetObjectW().Condition(
            L"the drainage rules take no bar of profile type {0} in system {1} (use case {2}, drainage type {3})",
            {piece.GetProfileType(), GetSystem(false), piece.GetUseCase(), m_lDrainageType});
    }
    return bTaken;
}

void CTarmexDrainageWorking::TellRebate(const CPbzProfile& rebate)
{
    // Keeps SetWorkingConditions from adding its general refusal text to this specific one.
    m_bConditionTold = true;
    CTarmexJobSummary::GetObjectW().Condition(
        L"the field's rebate profile {p} (profile type {0}) in system {1} drains itself; the frame gets no drainage",
        {rebate.GetProfileType(), GetSystem(false)}, 0.0, &rebate);
}

// Fills the key in a fixed order: type, system, then the use-case id derived from that system. The
// builders called at the end read all three through the getters, so nothing here may move behind
// them.
bool CTarmexDrainageWorking::SetDrainageConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        // The bar's own use case, kept apart from the derived id below: several tests need the raw
        // number, such as the exception for 188 within id 8.
        const long lUseCase = piece.GetUseCase();
        // WorkID is the host working's type, which the base took over with the working.
        if (GetType() == 0)
            SetType(m_lDrainageType);
        // The key `tarmex check` reads the formulas of, from the same functions.
        long lSystem = CTarmexWeltReading::DrainageSystem(piece);
        SetSystem(lSystem, false);
        const long lUseCaseID = CTarmexWeltReading::DrainageUseCaseID(piece, lSystem);
        SetUseCaseID(lUseCaseID);

        // These combinations are accepted on the basic key alone: neither the rebate check nor a
        // builder runs, so no condition pair is added.
        if ((lUseCaseID == 1 && lSystem == 237) || lUseCaseID == 331)
            return true;
        // An outer frame gets no drainage where the rebate profile in its field already drains.
        // Without a field or without a rebate profile the check is passed over and the builder
        // decides.
        if (lUseCaseID == 8 && lUseCase != 188 && m_pField) {
            if (const CPbzProfile* pRebate = m_pField->GetRebateProfile(true)) {
                const long lRebateType = pRebate->GetProfileType();
                bool bRebateDrains = false;
                // What counts as draining depends on the system. In the window systems type 547
                // always does, and type 40 does with a true bStopLug or when the rebate profile
                // itself opens out. Systems not named in this chain never refuse here.
                if (IsVelmoraWindowSystem(lSystem)) {
                    if (lRebateType == 547)
                        bRebateDrains = true;
                    if (lRebateType == 40) {
                        const CEavAttrList& measures =
                            CPamComponentLoader::GetObjectW()->GetAllMeasureLists(pRebate->GetArticle());
                        if ((measures.Includes(L"bStopLug") && measures.GetBool(L"bStopLug", false)) ||
                            pRebate->IsOpenOut())
                            bRebateDrains = true;
                    }
                } else if (lSystem == 31) {
                    // Here the frame bar must open out, not the rebate profile as in the type 40
                    // test above.
                    bRebateDrains = lRebateType == 547 && piece.IsOpenOut();
                } else if (lSystem == 85) {
                    bRebateDrains = lRebateType == 547;
                }
                if (bRebateDrains) {
                    TellRebate(*pRebate);
                    return false;
                }
            }
        }
        // Every kind except 2 takes the cover rules, including the default 0 of a working whose
        // kind was not set.
        return m_lDrainageType == 2 ? SetOpenDrainageWorkingConditions() : SetCoverDrainageWorkingConditions();
    });
}

// Completes a pair 2 that a builder has only named, so it must run after the builder. With any
// other name in pair 2 it changes nothing and answers true.
bool CTarmexDrainageWorking::SetComponentCondition(bool bRefuseEmpty)
{
    if (GetExtraName(2) != L"PrASchale")
        return true;
    CString strComponent;
    // Without a component the pair keeps its name but gets no value here; bRefuseEmpty decides
    // whether that refuses the bar.
    if (!CTarmexTools::GetHalfShellComponent(GetWorkPiece()->GetArticle(), strComponent))
        return !bRefuseEmpty;
    SetExtraValue(strComponent, 2);
    return true;
}

// Cover drainage ----------------------------------------------------------------------------------------

bool CTarmexDrainageWorking::SetCoverDrainageWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        // Tested before everything else: such a transom gets this one text whatever its system,
        // use-case id or opening direction.
        if (CPbzTools::IsBottomTransomInUnitisedFacade(&piece)) {
            SetProfileType(L"DehnPr, StapelFassade");
            return true;
        }
        const long lSystem = GetBuilderSystem();
        // A provisional text. It stays if no later rule writes pair 1, for example for a use-case
        // id without a case below.
        if (piece.IsOpenOut())
            SetProfileType(L"open out");
        switch (GetUseCaseID()) {
        case 8:
            // Returns directly because the outer-frame rules make their own component check; the
            // vent cases leave the switch and share the one at the end.
            return SetCoverOuterFrameConditions(lSystem);
        case 27:
            SetCoverVentConditions(lSystem);
            break;
        case 31: {
            const CString& strArticle = piece.GetArticle();
            CString strValue;
            if (CPbzTools::IsDoorInwardProfile(strArticle))
                strValue = L"Tuerfluegel, nach innen";
            else if (CPbzTools::IsDoorOutwardProfile(strArticle))
                strValue = L"Tuerfluegel, nach aussen";
            // The suffix is added to the direction text, so an inward-opening HD door gives
            // "Tuerfluegel, nach innen HD".
            if (CPbzTools::Is_Dorvik_HD_Article(strArticle))
                strValue += L" HD";
            SetProfileType(strValue);
            // The depth must be exactly 60.0; 60.5 in the same system leaves pair 2 alone.
            if (IsOneOf(lSystem, {25, 26, 200, 201}) && piece.GetDepth() == 60.0)
                SetPair(2, L"Facefitted", L"1");
            break;
        }
        case 359:
            if ((lSystem == 202 || lSystem == 29) && piece.GetProfileType() == 636)
                SetProfileType(L"Fluegelprofil 22");
            break;
        default:
            return true;
        }
        return SetComponentCondition(false);
    });
}

// Outer frames and every other profile (UseCaseID 8): the profile type decides first; what it leaves
// open the FEBL rules decide by system.
bool CTarmexDrainageWorking::SetCoverOuterFrameConditions(long lSystem)
{
    // These two systems refuse every outer frame here, before any pair is written beyond a
    // possible "open out".
    if (lSystem == 202 || lSystem == 29)
        return false;
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lType = piece.GetProfileType();
    const CPbzFalz left = piece.GetFalzLeft();
    // Must come before the switch: types 1, 54, 567 and 1058 reach it only when the shared rules
    // declined them for lack of the required side or welt.
    if (SetSharedProfileTypeConditions())
        return true;
    switch (lType) {
    case 40: {
        const CEavAttrList measures = GetMeasures();
        SetExtraName(L"ProfileType", 1);
        if (measures.Includes(L"bOutsideGlazing") && measures.GetBool(L"bOutsideGlazing", false)) {
            SetExtraValue(L"Wechselprofil aussen Verglasung", 1);
            // The article goes into pair 2 only for an exact middle chamber of 7.6; with any other
            // value the outside-glazing text stands alone.
            if (measures.Includes(L"dMiddleChamber1Inside") && measures.GetDouble(L"dMiddleChamber1Inside", 0.0) == 7.6)
                SetPair(2, L"Profile", piece.GetArticle());
        } else {
            SetExtraValue(piece.IsOpenOut() ? L"Wechselprofil nach aussen öffnend open out"
                                            : L"Wechselprofil nach aussen öffnend",
                          1);
        }
        return true;
    }
    case 54:
        if (piece.IsOpenOut()) {
            SetProfileType(L"L-Profil open out");
            return true;
        }
        break;
    case 546:
        // With both sides present the bar is finished here, whatever its offset; 7.5 merely adds
        // the pair. If a side is missing, the FEBL rules take over.
        if (CPbzTools::IsOvin_System(lSystem) && HasProfileSide(57) && HasProfileSide(193)) {
            const CEavAttrList measures = GetMeasures();
            if (measures.Includes(L"dOffsetY") && measures.GetDouble(L"dOffsetY", 0.0) == 7.5)
                SetPair(1, L"OuterOffsetY", L"7.5");
            return true;
        }
        break;
    case 1219:
        SetPair(2, L"Profile", piece.GetArticle());
        return true;
    case 1:
    case 567:
    case 1058:
        // Leaving the switch here sends these types to the FEBL rules even when they open out,
        // whereas the default case stops at an open-out bar.
        break;
    default:
        // An open-out profile that no rule names keeps "ProfileType" / "open out".
        if (piece.IsOpenOut())
            return true;
        break;
    }

    // Replaces whatever pair 1 held, including a provisional "open out". SetCoverFEBLConditions
    // relies on this value being present, as systems 83 and 101 read it back.
    SetPair(1, L"FEBL", lType == 47 ? L"1" : L"0");
    // A door frame keeps FEBL in pair 1, so its profile type moves to pair 2. Rebate direction 5
    // gives the outward text and 3 the inward one; other directions set no value here.
    if (CPbzTools::IsDoorOuterFrameProfile(piece.GetArticle())) {
        SetExtraName(L"ProfileType", 2);
        if (left.GetDirection() == 5)
            SetExtraValue(L"TBL, nach aussen", 2);
        else if (left.GetDirection() == 3)
            SetExtraValue(L"TBL, nach innen", 2);
        return true;
    }
    SetCoverFEBLConditions(lSystem);
    // Comes after the system rules because they may have named pair 2 "PrASchale", whose value is
    // filled in here.
    return SetComponentCondition(false);
}

void CTarmexDrainageWorking::SetFoldSlidingFrameConditions()
{
    const CEavAttrList measures = GetMeasures();
    const bool bWall = measures.Includes(L"lWallAttachment") &&
                       measures.GetDoubleAdd(L"lWallAttachment", 0.0, CString()) == 2.0;
    SetProfileType(bWall ? L"Blendrahmen mit Wandanschluss" : L"Blendrahmen");
    SetPair(2, L"OpeningCode", ToString(m_lOpeningCode));
    // For type 13 the start-rail text replaces the frame text just written to pair 1; the opening
    // code in pair 2 stays.
    if (GetType() == 13)
        SetPair(1, L"DrainageSort", L"SHFStartRailNotch");
}

// A false answer leaves both pairs untouched, so the calling builder can go on with its own rules
// as if this had not run.
bool CTarmexDrainageWorking::SetSharedProfileTypeConditions()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzFalz left = piece.GetFalzLeft();
    switch (piece.GetProfileType()) {
    case 1:
        if (!HasProfileSide(1155))
            return false;
        SetProfileType(L"mittige Verglasung");
        return true;
    case 54:
    case 1058:
        // All three must hold: side 1267, a left welt above 0.1 and direction 5. A welt of 0.1
        // counts as none, and direction 3 declines the bar even with a full welt. Type 567 below
        // needs the side alone.
        if (!HasProfileSide(1267) || left.GetWelt() <= 0.1 || left.GetDirection() != 5)
            return false;
        SetProfileType(L"aussen Vantrix");
        return true;
    case 549:
    case 553:
    case 555:
        SetProfileType(L"Pivora");
        return true;
    case 554:
        SetProfileType(L"Pfosten Pivora");
        return true;
    case 567:
        if (!HasProfileSide(1267))
            return false;
        SetProfileType(L"aussen Vantrix");
        return true;
    default:
        return false;
    }
}

// Expects FEBL in pair 1 and refines it by system. A branch either replaces that pair, adds to
// pair 2, or does neither; a system without a branch keeps plain FEBL.
void CTarmexDrainageWorking::SetCoverFEBLConditions(long lSystem)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lType = piece.GetProfileType();
    // The door-mullion rows of the AK and SL systems differ only in their rebate texts.
    auto SetMullionRow = [&](const wchar_t* pszStopRebate, const wchar_t* pszRebate, long lStopRebateType) {
        SetExtraName(L"ProfileType", 1);
        if (lType == 514) {
            SetExtraValue(L"L-Profil", 1);
        } else if (CPbzTools::IsDoorMullionProfile(lType)) {
            SetExtraValue(L"Türpfosten", 1);
            // The rebate type marking a stop rebate is a parameter because it differs by system
            // group: 4 for the AK rows, 9 for the SL row.
            SetPair(2, L"Falz", piece.GetFalzLeft().GetType() == lStopRebateType ? pszStopRebate : pszRebate);
        } else {
            SetExtraValue(L"T-Profil", 1);
        }
    };

    // The fixed types are tested before the text lookup, whose fallback on side 697 could
    // otherwise claim them: a type 506 with that side stays "T-Profil AK". A type that nothing
    // names gets "Dummy" / "-1" in place of FEBL.
    if (IsVelmoraWindowSystem(lSystem)) {
        SetExtraName(L"ProfileType", 1);
        if (lType == 47)
            SetPair(1, L"FEBL", L"1");
        else if (lType == 506)
            SetExtraValue(L"T-Profil AK", 1);
        else if (lType == 514)
            SetExtraValue(L"L-Profil AK", 1);
        else if (const wchar_t* pszText = FrameProfileTypeText(lType, piece.GetArticle()))
            SetExtraValue(pszText, 1);
        else
            SetPair(1, L"Dummy", L"-1");
    } else if (IsOneOf(lSystem, {2, 4, 6, 7, 52, 119, 120, 169, 170})) {
        // The raw use case is tested first, so a type 58 bar with use case 10 is a "Riegel" and
        // not a "DehnPr".
        if (piece.GetUseCase() == 10) {
            SetProfileType(L"Riegel");
        } else if (lType == 58) {
            SetProfileType(L"DehnPr");
        } else {
            // Starts from 0, which stands for every profile the tests below do not single out;
            // FEBL stays in pair 1.
            SetPair(2, L"CovDrainType", L"0");
            const bool bGlidon = CPbzTools::IsOvin_BS_GlidonWindow(&piece);
            if ((lType == 1 || lType == 428) && HasProfileSide(306)) {
                SetExtraValue(bGlidon ? L"3" : L"2", 2);
            } else if (lType == 47) {
                const CEavAttrList measures = GetMeasures();
                if (bGlidon) {
                    SetExtraValue(L"3", 2);
                } else if (measures.Includes(L"dDifferenceMeasure")) {
                    // Exact values choose the row: 20.5 gives 0, 27.5 gives 1, 30.5 gives 2 and
                    // 31.5 gives 4. With 27.5 and a middle chamber of 7.9 the 1 is replaced by 5.
                    // Any other difference, 28.0 for instance, keeps the starting 0.
                    const double dDifference = measures.GetDouble(L"dDifferenceMeasure", 0.0);
                    if (dDifference == 20.5) {
                        SetExtraValue(L"0", 2);
                    } else if (dDifference == 27.5) {
                        SetExtraValue(L"1", 2);
                        if (measures.Includes(L"dMiddleChamber1Inside") &&
                            measures.GetDouble(L"dMiddleChamber1Inside", 0.0) == 7.9)
                            SetExtraValue(L"5", 2);
                    } else if (dDifference == 30.5) {
                        SetExtraValue(L"2", 2);
                    } else if (dDifference == 31.5) {
                        SetExtraValue(L"4", 2);
                    }
                }
            }
        }
    } else if (IsOneOf(lSystem, {8, 36, 47})) {
        const CEavAttrList measures = GetMeasures();
        if (measures.Includes(L"dReinDeInside") && measures.GetDouble(L"dReinDeInside", 0.0) > 0.0)
            SetPair(1, L"ProfileVerstInnen", L"1");
        // Written after the reinforcement pair, so a type 996 bar loses "ProfileVerstInnen" even
        // when its measure is above 0.
        if (lType == 996)
            SetProfileType(L"L-Fervoprofil");
        // Only the name is set; the caller's SetComponentCondition supplies the component.
        SetExtraName(L"PrASchale", 2);
    } else if (IsOneOf(lSystem, {66, 67, 75})) {
        if (lType == 911)
            SetProfileType(lSystem == 66 ? L"Sprosse 24" : lSystem == 67 ? L"Sprosse 24N" : L"Sprosse 20N");
    } else if (lSystem == 81) {
        SetExtraName(L"ProfileType", 1);
        if (const wchar_t* pszText = FrameProfileTypeText(lType, piece.GetArticle()))
            SetExtraValue(pszText, 1);
    } else if (lSystem == 83 || lSystem == 101) {
        // Reads back the FEBL value the caller wrote. Type 47 has "1" there and goes to the
        // component lookup; any other type gets "FalzA", which is "1" for type 17 and "0"
        // otherwise.
        if (GetExtraValue(1) != L"1")
            SetPair(2, L"FalzA", lType == 17 ? L"1" : L"0");
        else
            SetExtraName(L"PrASchale", 2);
    } else if (lSystem == 111) {
        SetFoldSlidingFrameConditions();
    } else if (lSystem == 148 || lSystem == 199) {
        SetExtraName(L"PrASchale", 2);
    } else if (IsOneOf(lSystem, {154, 155, 171, 173, 226})) {
        SetMullionRow(L"AK-AnschlagFalz", L"AK-Falz", 4);
    } else if (lSystem == 219) {
        SetPair(1, L"FestVergl", CPbzTools::IsFixingGlass(m_lOpeningType) ? L"1" : L"0");
    } else if (lSystem == 227) {
        SetMullionRow(L"SL-AnschlagFalz", L"SL-Falz", 9);
    } else if (lSystem == 228) {
        if (lType == 923)
            SetProfileType(L"Sprosse 18N");
    } else if (lSystem == 237) {
        // Stays null for a working type without a text, and pair 1 then keeps FEBL instead of a
        // drainage sort.
        const wchar_t* pszSort = nullptr;
        switch (GetType()) {
        case 10: pszSort = L"ChamberDrainage"; break;
        case 12: pszSort = L"SHFSideRailDrainage"; break;
        case 14: pszSort = L"SHFDrainageRail1Vent"; break;
        case 15: pszSort = L"SHFDrainageRail2Vent"; break;
        case 16: pszSort = L"SHFDrainageRail3Vent"; break;
        case 17: pszSort = L"SHFDrainageFixGlasing"; break;
        case 18: pszSort = L"eSHFAddChamberDrainageForRail2"; break;
        case 23: pszSort = L"SHFDrainageRail1VentWithRetPlate"; break;
        case 24: pszSort = L"SHFDrainageRail2VentWithRetPlate"; break;
        case 31: pszSort = L"SHFDrainageFixGlasing2"; break;
        default: break;
        }
        if (pszSort)
            SetPair(1, L"DrainageSort", pszSort);
    }
}

// Writes the vent's pairs from general to specific: each later match overwrites pair 1, and the
// type 939 test at the end wins over all of them.
void CTarmexDrainageWorking::SetCoverVentConditions(long lSystem)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lType = piece.GetProfileType();
    const CEavAttrList measures = GetMeasures();
    if (lType == 440 && measures.Includes(L"lContourID")) {
        const long lContour = measures.GetLong(L"lContourID", 0);
        if (lContour == 6 || lContour == 200)
            SetProfileType(L"Fluegel,Stahlkontur");
    }
    const long lFittingFlags = measures.GetLong(L"lFittingFlags", 0);
    // Kept beside the value because a missing measure also reads as 0, and the open-out text below
    // requires the measure to exist.
    const bool bHasFittingFlags = measures.Includes(L"lFittingFlags");

    if (IsVelmoraWindowSystem(lSystem) || lSystem == 18) {
        // Tests a single bit, so flags of 2, 3 or 66 match while 64 does not.
        if (lType == 15 && bHasFittingFlags && (lFittingFlags & 2) != 0)
            SetProfileType(L"Vantrix Fluegel,aufschlag");
        const long lRebateType = piece.GetFalzLeft().GetType();
        // These rebate types end the chain with pair 2 alone; pair 1 keeps what was written
        // before, and the opening direction is no longer asked.
        if (lRebateType == 100 || lRebateType == 8 || lRebateType == 3) {
            SetPair(2, L"FalzType", L"design");
        } else if (lType == 333) {
            SetProfileType(L"Schwing-,Wendeflügel");
        } else if (CPbzTools::IsOutwardOpening(piece.GetField(), true)) {
            // Up to three texts are written in turn: the general frame type, then the one chosen
            // by tInfo, then the open-out text. With flags 66 an open-out vent ends as "open out,
            // GearBoxHinge", with flags 2 as "open out".
            SetProfileType(GetVentFrameType(lSystem));
            if (measures.Includes(L"tInfo")) {
                const CString strInfo = measures.GetString(L"tInfo");
                if (strInfo == L"Vantrix normal")
                    SetExtraValue(L"Fluegel,nach aussen,Vantrix", 1);
                else if (strInfo == L"Vantrix RWA")
                    SetExtraValue(L"Fluegel,nach aussen,Vantrix RWA", 1);
            }
            if (piece.IsOpenOut() && bHasFittingFlags)
                SetExtraValue((lFittingFlags & 64) != 0 ? L"open out, GearBoxHinge" : L"open out", 1);
        }
    } else if (IsOneOf(lSystem, {2, 4, 6, 7, 52, 119, 120, 169, 170})) {
        const CString strVentFrameType = GetVentFrameType(lSystem);
        SetProfileType(strVentFrameType);
        if (strVentFrameType == L"Fluegel,aufschlag" && !CPbzTools::IsOvin_System(lSystem))
            SetExtraName(L"PrASchale", 2);
        // Also replaces a "PrASchale" set just above, in which case the later component check
        // finds another name and does nothing.
        if (lSystem == 170 && piece.GetFalzRight().GetWelt() == 27.8)
            SetPair(2, L"SecondWelt", L"27.8");
    } else if (lSystem == 31) {
        if (lType == 333) {
            SetProfileType(L"Schwing-,Wendeflügel");
        } else if (lType == 67) {
            SetProfileType(L"Fluegel,nach aussen");
            if (piece.IsOpenOut()) {
                SetExtraValue(L"open out", 1);
                SetPair(2, L"Profile", piece.GetArticle());
            }
        }
    } else if (lSystem == 81 || lSystem == 166) {
        if (CPbzTools::IsOutwardOpening(piece.GetField(), true))
            SetProfileType(GetVentFrameType(lSystem));
        // Comes after the outward-opening test so that type 333 keeps its own text whichever way
        // the vent opens.
        if (lType == 333)
            SetProfileType(L"Schwing-,Wendeflügel");
    } else if (lSystem == 82 || lSystem == 167) {
        if (piece.GetFalzRight().GetWelt() == 28.0)
            SetPair(2, L"SecondWelt", L"28.0");
        if (lType == 333)
            SetProfileType(L"Schwing-,Wendeflügel");
    } else if (lSystem == 83 || lSystem == 101) {
        const CString strVentFrameType = GetVentFrameType(lSystem);
        SetExtraName(L"Facefitted", 1);
        // Translates the frame text into a flag, "0" for aufschlag and "1" for buendig; any other
        // text sets no value here.
        if (strVentFrameType == L"Fluegel,aufschlag")
            SetExtraValue(L"0", 1);
        else if (strVentFrameType == L"Fluegel,buendig")
            SetExtraValue(L"1", 1);
    } else if (IsOneOf(lSystem, {8, 9, 15, 16, 34, 36, 37, 47, 85})) {
        SetProfileType(GetVentFrameType(lSystem));
    } else if (IsOneOf(lSystem, {105, 223, 237})) {
        CString strChamber;
        // Pair values are text, so the chamber is fixed to one decimal: 24 becomes "24.0". Another
        // format would give a different key for the same measure.
        strChamber.Format(L"%.1f", piece.GetChamber());
        SetPair(1, L"Chamber", strChamber);
    } else if (lSystem == 148 || lSystem == 199) {
        // Compared first: a vent of another text keeps the key without one.
        const CString strVentFrameType = CPbzTools::GetVentFrameType(piece.GetArticle(), lSystem, piece.GetUseCase());
        // Type 15 is accepted with any text and falls back to the host lookup when the text is
        // empty. Other types need one of the three special-chamber texts, so the fallback cannot
        // apply to them.
        if (lType == 15 || strVentFrameType == L"Fluegel,spezielle Kammer,aufschlag" ||
            strVentFrameType == L"Fluegel,spezielle Kammer,aufschlag,OuterWidth=18" ||
            strVentFrameType == L"Vantrix Fluegel,spezielle Kammer,aufschlag")
            SetProfileType(strVentFrameType.IsEmpty() ? GetVentFrameType(lSystem) : strVentFrameType);
    }
    if (lType == 939)
        SetProfileType(L"Pivora");
}
