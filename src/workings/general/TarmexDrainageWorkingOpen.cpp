// CTarmexDrainageWorking: the condition pairs of open drainage (drainage kind 2).

#include "workings/general/TarmexDrainageWorking.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"

static const wchar_t* const s_pszSource = L".\\TarmexDrainageWorking.cpp";

// Fills the key's pairs for one bar and answers whether open drainage applies. The special cases
// come first and return at once; what is left goes through the chain of system groups and ends at
// the component condition. A return of true from an early case therefore skips that last check,
// and a return of false gives up the drainage even though pairs may already have been set.
bool CTarmexDrainageWorking::SetOpenDrainageWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        const CPbzFalz left = piece.GetFalzLeft();
        const CString strWelt = ToString(left.GetWelt());
        // Settled before the system or the profile type is read, so none of the tests below can
        // add to these two pairs.
        if (CPbzTools::IsBottomTransomInUnitisedFacade(&piece)) {
            SetProfileType(L"DehnPr, StapelFassade");
            SetPair(2, L"SecondWelt", strWelt);
            return true;
        }
        const long lSystem = GetBuilderSystem();
        const long lType = piece.GetProfileType();
        // Two separate tests: for a bar that meets both, the second call comes last. The system
        // groups below may name the profile type again, so these two have to stay in front of
        // them.
        if (piece.IsOpenOut())
            SetProfileType(L"open out");
        if (piece.IsDorvikHD())
            SetProfileType(L"Dorvik HD");

        {
            // True means the shared conditions have completed the key, and nothing below may touch
            // it.
            if (SetSharedProfileTypeConditions())
                return true;
            // Profile type 40 is decided by its measures alone. Outside opening is asked before
            // outside glazing, so a profile with both flags gets the opening text; with neither
            // flag the name stands without a value from here. The return is taken in each case, so
            // no system group sees this type.
            if (lType == 40) {
                const CEavAttrList measures = GetMeasures();
                SetExtraName(L"ProfileType", 1);
                if (measures.Includes(L"bOutsideOpening") && measures.GetBool(L"bOutsideOpening", false)) {
                    SetExtraValue(piece.IsOpenOut() ? L"Wechselprofil nach aussen öffnend open out"
                                                    : L"Wechselprofil nach aussen öffnend",
                                  1);
                    // An exact comparison of doubles: the article goes into pair 2 just for a
                    // chamber stored as 7.6, while 7.5 or 7.61 leaves the pair as it is.
                    if (measures.Includes(L"dMiddleChamber1Inside") &&
                        measures.GetDouble(L"dMiddleChamber1Inside", 0.0) == 7.6)
                        SetPair(2, L"Profile", piece.GetArticle());
                } else if (measures.Includes(L"bOutsideGlazing") && measures.GetBool(L"bOutsideGlazing", false)) {
                    SetExtraValue(L"Wechselprofil aussen Verglasung", 1);
                }
                return true;
            }
            // Type 543 goes on to the system groups after this. Type 547 in system 31 is finished
            // here when it is open out; otherwise it falls through to the fixed-glazing
            // conditions, where the name in slot 1 becomes FestVergl unless the article ends that
            // method earlier.
            if (lType == 543) {
                SetProfileType(GetVentFrameType(lSystem));
            } else if (lType == 547 && lSystem == 31) {
                SetExtraName(L"ProfileType", 1);
                if (piece.IsOpenOut()) {
                    SetExtraValue(L"Wechselprofil Verglasung von innen open out", 1);
                    return true;
                }
            }

            // The inner rebate's welt, where the rebate opens inwards.
            auto SetFalzI = [&] { SetPair(2, L"FalzI", left.GetDirection() == 3 ? strWelt : CString(L"0")); };
            // A house door is exempt: even when it opens outwards it keeps its open drainage in
            // the group that tests this flag.
            const bool bOutwardNoHouseDoor =
                CPbzTools::IsOutwardOpening(m_pField, true) && !CPbzTools::IsHouseDoor(m_lOpeningKind);

            // The first group that holds the system decides. A system in none of them adds no pair
            // here and goes straight to the component condition.
            if (IsOneOf(lSystem, {1, 3, 5, 18, 25, 26, 27, 28, 34, 37, 200, 201, 245})) {
                switch (lType) {
                case 506: SetProfileType(L"T-Profil AK"); break;
                case 514: SetProfileType(L"L-Profil AK"); break;
                case 562:
                case 567: SetProfileType(L"Blendrahmen umgekehrtes Profil"); break;
                case 565:
                case 574:
                case 575: return false; // these profiles drain hidden, never open
                // A type without a name of its own is keyed by its left rebate: the welt as text
                // for direction 3, "0" for any other direction.
                default: SetFalzI(); break;
                }
            } else if (IsOneOf(lSystem, {2, 4, 6, 7, 52, 82, 83, 88, 119, 120, 167, 168, 169, 170, 220})) {
                if (bOutwardNoHouseDoor)
                    return false;
                SetFalzI();
            } else if (IsOneOf(lSystem, {8, 36, 47, 148, 199})) {
                // Side 264 rules out open drainage for type 1 only; type 108 gets the same name
                // below without that test.
                if (lType == 1) {
                    if (HasProfileSide(264))
                        return false;
                    SetProfileType(L"L-Profil");
                } else if (lType == 3 || lType == 59 || lType == 948) {
                    SetProfileType(HasProfileSide(268) ? L"T-Profil Deckschale anklipsbar" : L"T-Profil");
                } else if (lType == 108) {
                    SetProfileType(L"L-Profil");
                }
            } else if (IsOneOf(lSystem, {17, 31, 41, 44, 45, 79, 85})) {
                // The helper returns nothing, so whatever it sets, the component condition still
                // decides the result.
                SetOpenFixedGlazingConditions(lSystem);
            } else if (CTarmexTools::IsSlidingSystem(lSystem)) {
                SetOpenSlidingConditions(lSystem);
            } else if (lSystem == 81 || lSystem == 166) {
                if (lType == 197)
                    SetProfileType(L"SHF-Blendrahmen für Oberlicht");
                else
                    SetFalzI();
            } else if (lSystem == 111) {
                SetFoldSlidingFrameConditions();
            } else if (lSystem == 121 || lSystem == 122) {
                // Both pairs are written in either case, as "1" or "0". FalzA depends on the
                // profile type here, not on a rebate's welt as in the sliding systems.
                SetPair(1, L"FestVergl", CPbzTools::IsFixingGlass(m_lOpeningType) ? L"1" : L"0");
                SetPair(2, L"FalzA", lType == 17 ? L"1" : L"0");
            } else if (IsOneOf(lSystem, {154, 155, 171, 173, 226, 227})) {
                // Three types have no open drainage in these systems, 514 gets a name, and the
                // others add no pair.
                if (lType == 506 || lType == 513 || lType == 515)
                    return false;
                if (lType == 514)
                    SetProfileType(L"L-Profil");
            }
        }
        // Open drainage needs the cover shell it names: without a component there is none.
        return SetComponentCondition(true);
    });
}

// Slot 1 is built up in steps: a name first, its value further down in the branch for the opening.
// Type 197 and article 815587 leave before that, so neither gets a fixed-glazing mark. The
// branches ask for fixed glass first, then for a pivot window, then for open out, and the first
// that fits is taken.
void CTarmexDrainageWorking::SetOpenFixedGlazingConditions(long lSystem)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzFalz left = piece.GetFalzLeft();
    const long lType = piece.GetProfileType();
    if (lType == 197) {
        SetProfileType(L"SHF-Blendrahmen für Oberlicht");
        return;
    }
    if (piece.GetArticle() == L"815587") {
        SetExtraName(L"PrASchale", 2);
        return;
    }
    // For an open-out bar both this name and the value "1" or "0" below are left out, so slot 1
    // does not get half a pair.
    if (!piece.IsOpenOut())
        SetExtraName(L"FestVergl", 1);
    // Replaces the name given just above and so must follow it; the value written further down
    // then belongs to this name.
    if (lType == 53 && lSystem == 31)
        SetExtraName(L"FestVergl_Wandanschl", 1);
    if (CPbzTools::IsFixingGlass(m_lOpeningType)) {
        if (!piece.IsOpenOut())
            SetExtraValue(L"1", 1);
        SetExtraName(L"OutsideGlass", 2);
        // Direction 5 gives "1", direction 3 with a welt above 0.1 gives "0". A left rebate of
        // direction 3 with welt 0 leaves the name without a value.
        if (left.GetDirection() == 5)
            SetExtraValue(L"1", 2);
        else if (left.GetDirection() == 3 && left.GetWelt() > 0.1)
            SetExtraValue(L"0", 2);
    } else if (CPbzTools::IsOvin_System(lSystem) &&
               (CPbzTools::IsVerticalPivotWindow(m_lOpeningType) || CPbzTools::IsHorizontalPivotWindow(m_lOpeningType))) {
        // Overwrites the FestVergl name in slot 1, which has no value yet at this point.
        SetPair(1, L"Pivot Window", L"1");
    } else if (piece.IsOpenOut()) {
        SetPair(2, L"FalzI", left.GetDirection() == 3 ? ToString(left.GetWelt()) : CString(L"0"));
    } else {
        // Completes the slot 1 name from above. An outward-opening house door counts as "0" in
        // pair 2, like a window that opens inwards.
        SetExtraValue(L"0", 1);
        const bool bOutward = CPbzTools::IsOutwardOpening(m_pField, true) && !CPbzTools::IsHouseDoor(m_lOpeningKind);
        SetPair(2, L"PrOutsideOpen", bOutward ? L"1" : L"0");
    }
}

// Sliding systems: pair 1 names the drainage sort of the working's Type, pair 2 the rails of the
// profile, the fixed-glazing mark or the outer rebate.
void CTarmexDrainageWorking::SetOpenSlidingConditions(long lSystem)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lType = piece.GetProfileType();
    enum EColumn { e66, e228, e105, e237 };
    // Systems 105 and 223 share a column, 228 and 237 have their own, and every other system lands
    // in e66, 67 for example. The caller must therefore have checked that the system is a sliding
    // one.
    const EColumn eColumn = lSystem == 228   ? e228
                            : lSystem == 237 ? e237
                            : (lSystem == 105 || lSystem == 223) ? e105
                                                                 : e66;
    auto Sort = [&](const wchar_t* psz) { SetPair(1, L"DrainageSort", psz); };
    // Reads the right rebate, where the other conditions of this key read the left one. A welt of
    // 0.05 still counts as none and gives "0".
    auto FalzA = [&] { SetPair(2, L"FalzA", piece.GetFalzRight().GetWelt() > 0.1 ? L"1" : L"0"); };
    // With bNamed the name is written even if the type is in neither list, and then stands without
    // a value; without it such a type leaves slot 2 alone.
    auto Rails = [&](std::initializer_list<long> lstTwo, std::initializer_list<long> lstThree, bool bNamed) {
        if (bNamed)
            SetExtraName(L"RailCount", 2);
        if (IsOneOf(lType, lstTwo))
            SetPair(2, L"RailCount", L"2");
        else if (IsOneOf(lType, lstThree))
            SetPair(2, L"RailCount", L"3");
    };
    // Types 192, 194 and 195 stand for 1, 2 and 3 rails. Type 193 is not among them and gets no
    // count.
    auto Rails192 = [&](bool bNamed) {
        if (bNamed)
            SetExtraName(L"RailCount", 2);
        if (lType == 192)
            SetPair(2, L"RailCount", L"1");
        else if (lType == 194)
            SetPair(2, L"RailCount", L"2");
        else if (lType == 195)
            SetPair(2, L"RailCount", L"3");
    };
    // The rails of the frames of systems 66, 67 and 75, and those of 228.
    auto RailsOfColumn = [&](bool bNamed) {
        // Types 893 and 907 count as two rails everywhere but in column 228, where 905 alone does.
        if (eColumn == e228)
            Rails({905}, {909}, bNamed);
        else
            Rails({893, 905, 907}, {909}, bNamed);
    };

    // A type that its column does not handle leaves the pairs unset; that is no refusal, since the
    // caller goes on to its component condition.
    switch (GetType()) {
    case 2:
        if ((eColumn == e66 || eColumn == e228) && (lType == 904 || lType == 936))
            SetProfileType(L"Blendrahmen Oberlicht");
        break;
    case 10:
        Sort(L"ChamberDrainage");
        if (eColumn != e237)
            FalzA();
        break;
    case 11:
        if (eColumn == e237)
            break;
        Sort(L"TopRailDrainage");
        // Slot 2 has room for one pair, so the fixed-glazing mark comes first and the rails are
        // asked only without it.
        if (IsFixGlasing())
            SetPair(2, L"FixGlasing", L"1");
        else if (eColumn == e105)
            Rails192(true);
        else
            RailsOfColumn(true);
        break;
    case 12: Sort(L"SHFSideRailDrainage"); break;
    case 13:
        // Column 105 gets this same sort from types 28 and 29 instead.
        if (eColumn == e66 || eColumn == e228) {
            Sort(L"SHFStartRailNotch");
            RailsOfColumn(true);
        }
        break;
    case 14:
        Sort(L"SHFDrainageRail1Vent");
        if (eColumn == e105)
            Rails192(false);
        else if (eColumn != e237)
            RailsOfColumn(false);
        break;
    case 15:
        Sort(L"SHFDrainageRail2Vent");
        // Unlike Rails192, this gives type 192 no count.
        if (eColumn == e105)
            Rails({194}, {195}, false);
        else if (eColumn != e237)
            RailsOfColumn(false);
        break;
    case 16: Sort(L"SHFDrainageRail3Vent"); break;
    case 17:
        if (eColumn != e66)
            Sort(L"SHFDrainageFixGlasing");
        break;
    case 18:
        Sort(L"eSHFAddChamberDrainageForRail2");
        if (eColumn != e237)
            FalzA();
        break;
    case 23:
        if (eColumn == e237)
            Sort(L"SHFDrainageRail1VentWithRetPlate");
        break;
    case 24:
        if (eColumn == e237)
            Sort(L"SHFDrainageRail2VentWithRetPlate");
        break;
    case 25:
    case 26:
    case 27:
        if (eColumn == e66 || eColumn == e228) {
            Sort(GetType() == 25   ? L"SHFDrainageRail1Vent"
                 : GetType() == 26 ? L"SHFDrainageFixGlasing3RailsInside"
                                   : L"SHFDrainageFixGlasing3RailsOutside");
            // The empty list is deliberate input: type 909 gets "3", while 905, which
            // RailsOfColumn would count as two, gets nothing.
            Rails({}, {909}, false);
        }
        break;
    case 28:
    case 29:
        if (eColumn == e105)
            Sort(L"SHFStartRailNotch");
        break;
    case 31:
        if (eColumn == e237)
            Sort(L"SHFDrainageFixGlasing2");
        break;
    case 32:
        if (eColumn == e105) {
            Sort(L"SHFArretierungsBohrung");
            Rails192(false);
        } else if (eColumn == e237) {
            Sort(L"SHFArretierungsBohrung");
        }
        break;
    default:
        break;
    }
}
