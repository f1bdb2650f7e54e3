// CTarmexWindowsFittingWorking::SetWorkingConditions: whether a window-fitting working is machined at
// all, and the three keys of its catalogue lookup.

#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexOpeningTypeWords.h"
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingWorkingConditions.cpp";

namespace {

// Asks the bar for a working of one type whose fitting has one type; the rules below use it where
// two workings on the same bar exclude or require each other.
bool HasWorkingWithFittingType(const CPbzWorkPiece& piece, long lWorkingType, long lFittingType)
{
    return piece.HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(lWorkingType, lFittingType), false);
}

// Tells the job summary the condition that keeps the window-fitting working from being machined (the
// placeholders of CTarmexJobSummary::Condition) and answers false.
bool Refused(const wchar_t* pszCondition, std::initializer_list<long> values = {}, double dValue = 0.0)
{
    CTarmexJobSummary::GetObjectW().Condition(pszCondition, values, dValue);
    return false;
}

} // namespace

// Reads the whole info list, adds the one flag and writes the list back, because the host working
// takes the list as a whole.
void CTarmexWindowsFittingWorking::SetWorkingInfoFlag(const CString& strName, bool bValue)
{
    CEavAttrList info;
    m_pWorking->GetWorkingInfo(info);
    info.AddBool(strName, bValue);
    m_pWorking->SetWorkingInfo(info);
}

// Runs the rules in a fixed order. The system and use-case keys start at 0, and a later step may
// overwrite what an earlier one chose, as working types 69 and 74 do with the system key. A
// refusal ends the run at once, but keys, info flags and a changed working type set before it stay
// set.
bool CTarmexWindowsFittingWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        CPbzField* pPartField = m_pWorking->GetFittingField();
        // Without a fitting part in a field there is no article to look up and no opening to decide by:
        // like a working the catalogue has no row for, it ends without macros and without a word.
        if (!pPartField) {
            // al[0] tells the two cases apart: 1 for a fitting part that lies in no field, 0 for
            // no fitting part at all.
            CTarmexJobSummary::SCause cause;
            cause.eCause = CTarmexJobSummary::eCauseNoFittingPart;
            cause.al[0] = pPart ? 1 : 0;
            CTarmexJobSummary::GetObjectW().Cause(cause);
            return false;
        }
        CPbzWorkPiece& piece = *m_pWorkPiece;
        const long lSystem = piece.GetSystem();
        const bool bOvinBase = CPbzTools::IsOvin_System(piece.GetBaseSystemID());
        const long lCode = pPart->GetFittingPartCode();

        // 1. The system key where the catalogue keeps rows of the system's own.
        if (lSystem == 17 || lSystem == 18)
            m_lSystemKey = lSystem;
        // The tests of this step are independent: one that fails leaves a key set above it in
        // place, and each that holds sets the same value.
        if (pPart->GetFittingType() == 40 && bOvinBase)
            m_lSystemKey = lSystem;
        if (lCode == 31726)
            m_lSystemKey = lSystem;
        // The measure lists are read only once family, base system and use case fit. Both measures
        // have to be present and the divided-chamber one true; the value of lFaceFittedCasementID
        // does not matter here, only that it exists.
        if (CTarmexOpeningTypeWords::IsOfFamily(*pPartField, L"TiltSlideDoor") && bOvinBase && piece.GetUseCase() == 27) {
            const CEavAttrList measures = MeasureLists(piece.GetArticle());
            if (measures.Includes(L"lFaceFittedCasementID") && measures.Includes(L"bInnerShellWithDividedChamber") &&
                measures.GetBool(L"bInnerShellWithDividedChamber", false) && IsOneOf(lCode, {31404, 31405, 30438}))
                m_lSystemKey = lSystem;
        }

        // 2. The working field, and the vent when the bar is one.
        CPbzField* pField = pPartField;
        // Stays null when the bar is not of use case 27; a vent is then picked from the field
        // further down, if there is an opening code.
        const CPbzProfile* pVent = nullptr;
        if (piece.GetUseCase() == 27) {
            // The bar's own field takes precedence over the fitting part's; if the bar has none,
            // the part's field stays the working field.
            if (piece.GetField())
                pField = piece.GetField();
            pVent = &piece;
        } else if (piece.GetOutReinforce2() > 0.1 && IsOneOf(m_eWorkingType, {32, 33, 34, 35, 36, 39})) {
            // Reached only by a bar of another use case than 27: a reinforcement over 0.1 mm rules
            // out types 32 to 36 and 39, while type 37, for instance, goes on.
            return Refused(L"a bar with an outer reinforcement ({v} mm) takes no window fitting of working type {0}",
                           {static_cast<long>(m_eWorkingType)}, piece.GetOutReinforce2());
        }

        // 3. The opening data of the working field.
        TakeOpeningData(*pField);
        if (IsOneOf(pField->GetFittingSeries(), {41, 44}) && GetOpeningTypeAsLong() == 202)
            return Refused(L"the fitting series {0} takes no window fitting on opening type 202", {pField->GetFittingSeries()});

        // 4. Rules by working type.
        if (!SetConditionsByWorkingType(*pField, *pPart))
            return false;

        // 5. Drive gate.
        const long lOpeningType = pField->GetOpeningTypeAsLong();
        const long lType = m_eWorkingType;
        // The ranges leave out 69, 74 and 75, so those types pass the gate even when the field has
        // a drive. Type 62 beside a drive goes on with opening type 200.
        const bool bDriveType = (lType >= 62 && lType <= 68) || (lType >= 70 && lType <= 73) || (lType >= 76 && lType <= 83);
        if (bDriveType && pField->HasDrive() && !CPbzTools::IsPADWindow(lOpeningType) &&
            !IsOneOf(lOpeningType, {200, 201, 300, 301}))
            return Refused(L"the field has a drive, which takes the place of the window fitting of working type {0} on opening "
                           L"type {1} (the fitting stays beside a drive only on the PAD windows and the opening types 200, "
                           L"201, 300 and 301)",
                           {lType, lOpeningType});

        // 6. to 8. The vent's profile-type key and the rules that depend on it; a field without an
        // opening code has neither.
        if (m_lOpeningCode >= 0) {
            // A bar that is no vent borrows the field's first vent to derive the profile-type key
            // and the position. A field without vents is accepted here with the keys set so far,
            // and the remaining rules are skipped.
            if (!pVent) {
                const CTVector<CPbzProfile*> vctVents = pField->GetVents();
                if (vctVents.empty())
                    return true;
                pVent = vctVents.front();
            }
            // The refusal names the profile types SetProfileTypeKey takes, so the user need not guess.
            if (!SetProfileTypeKey(*pVent, *pPart))
                return Refused(L"the vent profile type {0} is not one its rules take: an inward-opening vent takes the "
                               L"profile types 15, 235, 236, 251, 271, 290, 333, 440, 507, 563 and 631 (an outward-opening "
                               L"vent takes any)",
                               {pVent->GetProfileType()});
            // Has to follow SetProfileTypeKey: working types 31 and 42 test the profile-type key,
            // and 81 and 82 replace it.
            if (!SetConditionsAfterProfileType(*pField, *pPart))
                return false;
        }

        // 9. Position rules.
        if (CheckPosition(*pField, pVent))
            return true;
        // CheckPosition accepts a null vent, so pVent is certainly set when this refusal reads its
        // position code.
        return Refused(L"window-fitting working type {0} is not machined at the vent's location {1} (its position code {2}) "
                       L"in opening type {3}",
                       {lType, pVent->GetPositionCode() & 0xF, pVent->GetPositionCode(), lOpeningType});
    });
}

// First set of rules, run before a vent is taken from the field, so it decides by the working, the
// bar, the field and the part. A working type without a case passes with its keys unchanged.
bool CTarmexWindowsFittingWorking::SetConditionsByWorkingType(CPbzField& field, const CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lSystem = piece.GetSystem();
    const long lUseCase = m_pWorking->GetPbzUseCase();
    const long lCode = part.GetFittingPartCode();
    switch (static_cast<long>(m_eWorkingType)) {
    case 30:
        // Working types that do not set this key are looked up with use case 0.
        m_lUseCaseKey = lUseCase;
        // Applies only to the passive leaf of a two-leaf field. Where neither the BS test nor a
        // system number decides, a double-vent profile of 50 mm counts as narrow and is taken at
        // use case 15, while one of 60 mm, or none at all, counts as wide and is refused there.
        if (field.GetLeafCount() == 2 && part.GetInfo().Includes(L"InstallVent") &&
            part.GetInfo().GetString(L"InstallVent", CString()) == L"PassiveLeaf") {
            bool bNarrow = false;
            if (CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), piece.GetProfileType()))
                bNarrow = true;
            else if (lSystem == 202 || lSystem == 29)
                bNarrow = false;
            else
                bNarrow = lSystem == 37 || (field.GetDoubleVentProfile() && field.GetDoubleVentProfile()->GetWidth() < 55.0);
            if (bNarrow) {
                if (lUseCase == 10 || lUseCase == 16)
                    return Refused(L"the passive leaf's narrow profile takes no fitting of working type 30 at PBZ use case {0}",
                                   {lUseCase});
                // The flag is added when the field also has the fitting of type 55 with code
                // 31491; without that fitting the working is still taken.
                if (lUseCase == 15 && field.HasFitting2(55, 31491))
                    SetWorkingInfoFlag(L"HorizontalLock", true);
            } else if (lUseCase == 15) {
                return Refused(L"the passive leaf's wide profile takes no fitting of working type 30 at PBZ use case 15");
            }
        }
        return true;
    case 35:
        if (lCode == 30622 && field.HasFitting2(26, 31899))
            return Refused(L"the fitting-part code 30622 gives way to the field's fitting of type 26, code 31899");
        return true;
    case 69:
    case 74: {
        // The tests go by priority: a bar that meets the BS test is narrow and systems 202 and 29
        // are not, whatever their size. After that a vent goes by a Welt under 7.0 on the side its
        // side indicator picks, and another bar by a width under 55.
        bool bNarrow = false;
        if (CPbzTools::IsBS_System(lSystem, piece.GetUseCase(), piece.GetProfileType()))
            bNarrow = true;
        else if (lSystem == 202 || lSystem == 29)
            bNarrow = false;
        else if (CPbzTools::IsVent(piece.GetUseCase()))
            bNarrow = piece.GetFalz(piece.GetSideIndicator() == 1 ? PBZ::eSideRight : PBZ::eSideLeft).GetWelt() < 7.0;
        else
            bNarrow = piece.GetWidth() < 55.0;
        // Replaces whatever the first step put here. If the BS test is not met, a bar of system 17
        // that is no vent gets key 17 at 60 mm width and 0 at 50 mm; system 37 gets 0 at every
        // width.
        m_lSystemKey = bNarrow || lSystem == 37 ? 0 : lSystem;
        if (field.HasFitting(23, L"InstallVent", L"PassiveLeaf"))
            SetWorkingInfoFlag(L"WindowLock", true);
        return true;
    }
    case 76:
        // The entry is written with the value false, so it is present in the working info rather
        // than missing.
        if (CPbzTools::IsToplightVent(field.GetOpeningTypeAsLong()) && field.HasFitting2(55, 31491))
            SetWorkingInfoFlag(L"Typ1", false);
        return true;
    case 307: {
        // The low four bits of the position code hold the location; higher bits are marks and must
        // not disturb the comparison.
        const long lSide = piece.GetPositionCode() & 0xF;
        if (lCode == 31728 && lSide == 2)
            return Refused(L"the fitting-part code 31728 is not machined on the bar at location 2 (top)");
        const CString strInstType = part.GetInfo().GetString(L"InstType", CString());
        // A missing or unknown InstType falls back to the bar's own location, so the comparison
        // below cannot fail. With "links unten" the wanted location is 1, and a bar at 3 is
        // refused.
        const long lWanted = strInstType == L"oben"                                  ? 2
                             : strInstType == L"links" || strInstType == L"links unten"   ? 1
                             : strInstType == L"rechts" || strInstType == L"rechts unten" ? 3
                                                                                          : lSide;
        if (lSide != lWanted)
            return Refused(L"the fitting's install place (\"InstType\") asks for the bar at location {0}; this bar's location is {1}",
                           {lWanted, lSide});
        m_lUseCaseKey = lUseCase;
        return true;
    }
    case 315:
        if (!field.HasFitting2(33, 30690))
            return Refused(L"working type 315 needs a stay (fitting type 33, code 30690) in the field; there is none");
        return true;
    case 320:
    case 321:
        if (lCode == 32116 && !IsOneOf(lUseCase, {4, 8, 13}))
            return Refused(L"the fitting-part code 32116 needs the PBZ use case 4, 8 or 13; it is {0}", {lUseCase});
        if (lCode == 32117 && !IsOneOf(lUseCase, {1, 5, 9}))
            return Refused(L"the fitting-part code 32117 needs the PBZ use case 1, 5 or 9; it is {0}", {lUseCase});
        if (CPbzTools::IsVent(piece.GetUseCase())) {
            // A measure that the article's lists do not contain refuses nothing: a missing dMiSlot
            // skips the slot test, and a missing lFittingFlags skips the choice between 320 and
            // 321.
            const CEavAttrList measures = MeasureLists(piece.GetArticle());
            if (measures.Includes(L"dMiSlot") && measures.GetDouble(L"dMiSlot", 0.0) < 0.1)
                return Refused(L"the vent's profile has no slot (its measure \"dMiSlot\" is {v} mm)", {},
                               measures.GetDouble(L"dMiSlot", 0.0));
            if (measures.Includes(L"lFittingFlags")) {
                // Bit 0x40 parts the two types: flags of 0x48 contain it, so 321 goes on and 320
                // is refused; flags of 0x08 turn this round.
                const bool bFlag = (measures.GetLong(L"lFittingFlags", 0) & 0x40) != 0;
                if (bFlag && m_eWorkingType == 320)
                    return Refused(L"the vent's profile has the fitting flag 0x40 (\"lFittingFlags\"), so working type 321 "
                                   L"serves it, not 320");
                if (!bFlag && m_eWorkingType == 321)
                    return Refused(L"the vent's profile lacks the fitting flag 0x40 (\"lFittingFlags\"), so working type 320 "
                                   L"serves it, not 321");
            }
        }
        m_lUseCaseKey = lUseCase;
        return true;
    default:
        return true;
    }
}

// Derives the profile-type key from the vent, which may be another profile than the bar being
// machined. It can return true with the key untouched, when a measure is missing or has a value
// without a branch; false comes only from a vent that does not open outward and has an unlisted
// profile type.
bool CTarmexWindowsFittingWorking::SetProfileTypeKey(const CPbzProfile& vent, const CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lVentType = vent.GetProfileType();
    auto set = [&](long l) { m_ePrType = static_cast<PBZ::EWindowsProfileType>(l); };
    // The opening direction is asked of the fitting part's own field, not of the working field,
    // which can be the bar's.
    if (CPbzTools::IsOutwardOpening(part.GetField(), true)) {
        if (lVentType == 985) {
            set(18);
        } else if (lVentType == 939) {
            set(CPbzTools::IsOvin_System(vent.GetBaseSystemID()) ? 15 : 0);
        } else if (lVentType == 830 || lVentType == 831) {
            set(11);
        } else if (lVentType == 534 || lVentType == 1132) {
            const CEavAttrList measures = MeasureLists(vent.GetArticle());
            if (measures.Includes(L"dOffsetX")) {
                const double dOffsetX = measures.GetDouble(L"dOffsetX", 0.0);
                // Compared exactly: 13.0 gives key 7 and 20.0 gives key 8, and another offset
                // leaves the key as it was.
                if (dOffsetX == 13.0)
                    set(7);
                else if (dOffsetX == 20.0)
                    set(8);
            }
        } else {
            // The outer frame's type wins when it is not 0; otherwise vent profile type 543 gives
            // 6 and the rest give 3.
            const long lOuterFrameType = CPbzTools::GetWindowsOuterFrameType(&piece, m_pWorking);
            set(lOuterFrameType != 0 ? lOuterFrameType : (lVentType == 543 ? 6 : 3));
        }
        return true;
    }
    if (lVentType == 235) {
        set(4);
    } else if (IsOneOf(lVentType, {236, 251, 631})) {
        set(5);
    } else if (lVentType == 333) {
        // Profile type 333 is split by the bar's use case: 231 gives key 14, and there working
        // types 303 to 305 also search under the bar's system; other use cases give 13.
        if (piece.GetUseCase() == 231) {
            set(14);
            if (IsOneOf(m_eWorkingType, {303, 304, 305}))
                m_lSystemKey = piece.GetSystem();
        } else {
            set(13);
        }
    } else if (IsOneOf(lVentType, {15, 271, 290, 440, 507, 563})) {
        // For these six profile types the measure lists decide. Without lFaceFittedCasementID the
        // key stays as it was; false gives 1 and true gives 2, except that working type 50 on an
        // Ovin base system with the divided-chamber measure true gets 20.
        const CEavAttrList measures = MeasureLists(vent.GetArticle());
        if (measures.Includes(L"lFaceFittedCasementID")) {
            if (!measures.GetBool(L"lFaceFittedCasementID", false))
                set(1);
            else if (CPbzTools::IsOvin_System(piece.GetBaseSystemID()) && measures.Includes(L"bInnerShellWithDividedChamber") &&
                     measures.GetBool(L"bInnerShellWithDividedChamber", false) && m_pWorking->GetWorkingType() == 50)
                set(20);
            else
                set(2);
        }
    } else {
        return false;
    }
    return true;
}

// Second set of rules, for working types that also depend on the profile-type key, the opening or
// other workings on the bar. It may change what it is given: the host working's type, the part's
// first flag and the keys.
bool CTarmexWindowsFittingWorking::SetConditionsAfterProfileType(CPbzField& field, CPbzFittingPart& part)
{
    const CPbzWorkPiece& piece = *m_pWorkPiece;
    const long lSystem = piece.GetSystem();
    const long lUseCase = m_pWorking->GetPbzUseCase();
    const long lCode = part.GetFittingPartCode();
    const long lOpeningType = field.GetOpeningTypeAsLong();
    const long lSeries = field.GetFittingSeries();
    // Series 95 is treated like 11, and 44 like 41, in the rules for working types 78, 81 and 82.
    const bool bSeries11 = lSeries == 11 || lSeries == 95;
    const bool bSeries41 = lSeries == 41 || lSeries == 44;
    const bool bTopHung = CPbzTools::IsTopHungWindow(lOpeningType);
    const long lBarType = piece.GetProfileType();
    switch (static_cast<long>(m_eWorkingType)) {
    case 20:
        m_lUseCaseKey = lUseCase;
        return true;
    case 31:
        // The part code picks the use cases: 32118 takes 1 or 5, every other code takes 9.
        if (lCode == 32118 && lUseCase != 1 && lUseCase != 5)
            return Refused(L"working type 31 with fitting-part code 32118 needs the PBZ use case 1 or 5; it is {0}", {lUseCase});
        if (lCode != 32118 && lUseCase != 9)
            return Refused(L"working type 31 needs the PBZ use case 9; it is {0}", {lUseCase});
        // These two fitting types give way to a type-24 fitting already on the bar, but only with
        // profile-type key 2 or 5 or on the fold-sliding opening "Assistent". In other cases both
        // workings stay.
        if (part.GetFittingType() == 69 || part.GetFittingType() == 89) {
            if ((m_ePrType == 2 || m_ePrType == 5) ||
                (CPbzTools::IsFoldSlidingOpening(field.GetOpeningKind()) &&
                 CTarmexOpeningTypeWords::HasWordsToCompare(piece, field,
                                                            L"a fold-sliding vent's window fitting compares the words \"Assistent\", "
                                                            L"\"Typ 3.1\" and \"Typ 3.1.2\"") &&
                 field.GetOpeningType() == L"Assistent")) {
                if (HasWorkingWithFittingType(piece, 31, 24))
                    return Refused(L"the bar already has a working of type 31 for a fitting of type 24, which takes its place");
            }
            // The outward vent's fitting with the extension is machined as a working of its own type.
            if (CPbzTools::IsOutwardOpening(part.GetField(), true) && field.HasFitting2(91, 32163))
                m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(322));
        }
        // The host working's type may be 322 by now; keys 7 and 8 search under the bar's system
        // either way.
        if (m_ePrType == 7 || m_ePrType == 8)
            m_lSystemKey = lSystem;
        return true;
    case 42:
        if (m_ePrType == 17)
            return Refused(L"working type 42 is not machined on the vent's profile kind 17");
        return true;
    case 65:
        for (long lType : {67, 68, 70, 83}) {
            if (HasWorkingWithFittingType(piece, lType, 56)) {
                // Cleared on the host's fitting part, not on a copy, so the change remains after
                // this working has been refused.
                part.SetFirstFlag(false);
                return Refused(L"the bar already has a working of type {0} for a fitting of type 56, which takes the place of "
                               L"working type 65",
                               {lType});
            }
        }
        return true;
    case 78:
        // A top-hung window is settled inside this block: series 11 and 95 need use case 11,
        // series 41 and 44 need 18, and other series pass at every use case.
        if (bTopHung) {
            if (bSeries11 && lUseCase != 11)
                return Refused(L"a top-hung window of fitting series {0} takes working type 78 at PBZ use case 11; it is {1}",
                               {lSeries, lUseCase});
            if (!bSeries11 && bSeries41 && lUseCase != 18)
                return Refused(L"a top-hung window of fitting series {0} takes working type 78 at PBZ use case 18; it is {1}",
                               {lSeries, lUseCase});
            return true;
        }
        if (CPbzTools::IsToplightVent(lOpeningType) && lUseCase == 18)
            return Refused(L"a toplight (opening type {0}) takes no working type 78 at PBZ use case 18", {lOpeningType});
        return true;
    case 79:
        if (!HasWorkingWithFittingType(piece, 80, 63))
            return Refused(L"working type 79 goes with a working of type 80 for a fitting of type 63 on the bar; it has none");
        return true;
    case 81:
        if (VantrixLine() != 0)
            return Refused(L"working type 81 is for fabrication data without the Vantrix line; the bar's gives line {0}",
                           {VantrixLine()});
        if (bTopHung) {
            if (bSeries11 && lUseCase != 2)
                return Refused(L"a top-hung window of fitting series {0} takes working type 81 at PBZ use case 2; it is {1}",
                               {lSeries, lUseCase});
            if (bSeries41 && lUseCase != 17)
                return Refused(L"a top-hung window of fitting series {0} takes working type 81 at PBZ use case 17; it is {1}",
                               {lSeries, lUseCase});
        }
        // Overwrites the key derived from the vent with one from the bar's own profile type: 47
        // gives 10, 57 gives 12 and an unlisted type gives 9.
        m_ePrType = static_cast<PBZ::EWindowsProfileType>(IsOneOf(lBarType, {47, 533, 546, 973}) ? 10 : (lBarType == 57 ? 12 : 9));
        return true;
    case 82: {
        if (VantrixLine() != 1)
            return Refused(L"working type 82 is for fabrication data with the Vantrix line 1; the bar's gives line {0}",
                           {VantrixLine()});
        // Profile type 57 has no key of its own here and gets 9, unlike under working type 81.
        m_ePrType = static_cast<PBZ::EWindowsProfileType>(IsOneOf(lBarType, {47, 533, 546, 973}) ? 10 : 9);
        const CPbzConnection* pFirst = m_pWorking->GetConnection();
        // A missing first connection satisfies the rule, so it fails only for a connection of a
        // type other than 3 and 6.
        const bool bConnectionRule = !pFirst || pFirst->GetConnectionType() == 3 || pFirst->GetConnectionType() == 6;
        const bool bSide6 = m_pWorking->GetProfileSide() == PBZ::eSideRight;
        const CPbzConnection* pSecond = m_pWorking->GetConnection2();
        // Starts as taken, and the branches below only restrict it. On a top-hung window of series
        // 11 with key 9, use case 17 is refused on the right side, use case 2 is refused when the
        // second connection is of type 1, and use case 5 stays taken.
        bool bTaken = true;
        if (bTopHung && bSeries11) {
            if (m_ePrType == 10)
                bTaken = lUseCase == 17 && !bSide6;
            else if (lUseCase == 2)
                bTaken = !(pSecond && pSecond->GetConnectionType() == 1);
            else if (lUseCase == 17)
                bTaken = !bSide6 && bConnectionRule;
        } else if (bTopHung && bSeries41) {
            bTaken = lUseCase == 17 && !bSide6 && bConnectionRule;
        } else if (!bTopHung && CPbzTools::IsToplightVent(lOpeningType)) {
            // A toplight with key 10 is spared the connection rule but still needs use case 17 and
            // a side other than the right one.
            bTaken = lUseCase == 17 && !bSide6 && (m_ePrType == 10 || bConnectionRule);
        }
        if (!bTaken)
            return Refused(L"working type 82 on opening type {0} (fitting series {1}) is machined at PBZ use case 17 on a side "
                           L"other than 6, its first joint of connection type 3 or 6 (or none); here the use case is {2}, the "
                           L"side {3}",
                           {lOpeningType, lSeries, lUseCase, static_cast<long>(m_pWorking->GetProfileSide())});
        return true;
    }
    case 83:
        if (lOpeningType != 200)
            return Refused(L"working type 83 is machined on opening type 200; the field's is {0}", {lOpeningType});
        if (!HasWorkingWithFittingType(piece, 62, 49))
            return Refused(L"working type 83 goes with a working of type 62 for a fitting of type 49 on the bar; it has none");
        return true;
    case 316:
        // Only use case 3 is tied to the opening type; other use cases pass on every opening and
        // become the catalogue key.
        if (lUseCase == 3 && lOpeningType != 200 && lOpeningType != 201)
            return Refused(L"working type {0} at PBZ use case 3 needs the opening type 200 or 201; the field's is {1}",
                           {static_cast<long>(m_eWorkingType), lOpeningType});
        m_lUseCaseKey = lUseCase;
        return true;
    case 318:
        // A fitting without an "Amount" passes; one that gives an amount has to give exactly 2.
        if (part.GetInfo().Includes(L"Amount") && part.GetInfo().GetLong(L"Amount", 0) != 2)
            return Refused(L"working type 318 is machined for 2 parts (\"Amount\"); the fitting gives {0}",
                           {part.GetInfo().GetLong(L"Amount", 0)});
        if (lUseCase == 3 && lOpeningType != 200 && lOpeningType != 201)
            return Refused(L"working type {0} at PBZ use case 3 needs the opening type 200 or 201; the field's is {1}",
                           {static_cast<long>(m_eWorkingType), lOpeningType});
        m_lUseCaseKey = lUseCase;
        return true;
    default:
        return true;
    }
}

// Decides by the vent's position code. Working types 62, 67, 72 and 76 are restricted, and 83 as
// well when the field has a Zendro drive fitting; the others pass at every position.
bool CTarmexWindowsFittingWorking::CheckPosition(const CPbzField& field, const CPbzProfile* pVent) const
{
    // No vent was chosen (a field without an opening code, a bar that is no vent): nothing to decide by.
    if (!pVent)
        return true;
    const long lPositionCode = pVent->GetPositionCode();
    // Position code 0x13, for example, splits into location 3 with mark 0x10 set and mark 0x20
    // clear.
    const long lSide = lPositionCode & 0xF;
    const bool bMark10 = (lPositionCode & 0x10) != 0;
    const bool bMark20 = (lPositionCode & 0x20) != 0;
    const long lType = m_eWorkingType;
    // Zendro fields are settled here and the rules below no longer apply to them: the five types
    // are kept off locations 1 and 3 and allowed elsewhere.
    if (IsZendro(field))
        return !((lSide == 1 || lSide == 3) && IsOneOf(lType, {62, 67, 72, 76, 83}));
    if (lType == 62 || lType == 72)
        return lSide != 2;
    if (lType == 67)
        return lSide != 4 && !bMark20;
    if (lType != 76)
        return true;

    const long lOpeningType = field.GetOpeningTypeAsLong();
    const long lSeries = field.GetFittingSeries();
    const bool bSeries11 = lSeries == 11 || lSeries == 95;
    // Picks one location by text: a variant containing "Typ 1A" is machined at 2, another at 3. It
    // searches within the text, whereas IsZendro compares it whole.
    auto variantRule = [&] { return lSide == (field.GetFittingVariantType().Find(L"Typ 1A") >= 0 ? 2 : 3); };
    if (CPbzTools::IsToplightVent(lOpeningType) && lSeries == 44) {
        // D1 is tested before D2: 1200 with 2500 gives location 2, and 900 with 2500 gives 4. The
        // limits themselves, 1000 and 2000, still give 3.
        if (field.GetD1() > 1000.0)
            return lSide == 2;
        if (field.GetD2() > 2000.0)
            return lSide == 4;
        return lSide == 3;
    }
    if (lOpeningType == 202) {
        if (lSeries == 41 || lSeries == 44)
            return lSide == 3;
        if (bSeries11)
            return variantRule();
        return true;
    }
    if ((lOpeningType == 200 || lOpeningType == 201) && bSeries11)
        return variantRule();
    // General rule for what is left of type 76: location 4 and mark 0x20 are out, and locations 1
    // and 3 need mark 0x10, so code 0x13 passes and 0x03 does not. Location 2 needs no mark.
    if (lSide == 4 || bMark20)
        return false;
    if (lSide == 1 || lSide == 3)
        return bMark10;
    return true;
}

long CTarmexWindowsFittingWorking::VantrixLine() const
{
    // The text passed along says that the line counts as 0 for want of fabrication data; a line of
    // 0 admits working type 81 and refuses 82.
    return CTarmexHostLookups::FabricationData(*m_pWorkPiece, L"the window fittings take the fabrication data's Vantrix line as 0")
        .GetVantrixLine();
}
