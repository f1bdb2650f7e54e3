// CTarmexWindowsFittingWorking::SetRefPointChangeParameter and its two drive variants: whether the
// reference points of a window-fitting working's macros swap start and end, left and right, or both,
// by the opening of the fitting's field, the bar's place in the frame and the working type.

#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexWorkingHelper.h"
#include "working/TarmexOpeningTypeWords.h"
#include "working/TarmexHostLookups.h"

// Decides the swaps in stages, any of which can end the decision: the working helper may veto, a
// drive variant may claim the working, and only then does the general rule choose by opening. For
// fold-sliding vents the opening type and position code are adjusted first and handed to the
// general rule, while the drive variants read both afresh from the field and the bar. A variant's
// true means the working is settled, even if nothing was swapped; false leaves it to the general
// rule. A path that requests no swap changes nothing.
static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingWorkingRefPoints.cpp";

namespace {

// Keeps the lowest four bits, the part that the rules compare with 1, 3 and 4: 0x1003 gives 3. The
// higher bits, such as the 0x1000 kind, are tested separately.
long LowBits(long lPositionCode)
{
    return lPositionCode & 0xF;
}

} // namespace

void CTarmexWindowsFittingWorking::ToggleLeftRightIf(bool b)
{
    if (b)
        SetChangeLeftRightSide();
}

void CTarmexWindowsFittingWorking::ToggleStartEndIf(bool b)
{
    if (b)
        SetChangeStartEndSide();
}

// A horizontal bar swaps start and end, a vertical one left and right.
void CTarmexWindowsFittingWorking::ChangeByPosition(long lPositionCode)
{
    // Both tests run, so a position code that is neither horizontal nor vertical gets no swap at
    // all.
    ToggleStartEndIf(CPbzTools::IsHorizontal(lPositionCode));
    ToggleLeftRightIf(CPbzTools::IsVertical(lPositionCode));
}

void CTarmexWindowsFittingWorking::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The helper's veto comes before anything is read or changed; a working without a helper
        // is not vetoed.
        if (m_pWorkingHelper && !m_pWorkingHelper->SetRefPointChangeParameter())
            return;
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField)
            return;
        const CPbzField& field = *pField;
        long lOpeningType = field.GetOpeningTypeAsLong();
        long lPositionCode = m_pWorkPiece->GetPositionCode();
        const long lBarUseCase = m_pWorkPiece->GetUseCase();

        // 3. A fold-sliding vent counts as a bar of the frame's bottom, and its opening by what the
        // host's wizard or the type text says.
        if (CPbzTools::IsFoldSlidingOpening(field.GetOpeningKind()) && (lBarUseCase == 27 || lBarUseCase == 200)) {
            // Forces the top hex digit of the 16-bit code to 1 and keeps the lower twelve bits:
            // 0x4003 & ~0xE000 is 0x0003, and | 0x1000 makes 0x1003. The general rule then sees
            // the 0x1000 kind, while the low bits 3 still select the same cases.
            lPositionCode = (lPositionCode & ~0xE000L) | 0x1000L;
            CTarmexOpeningTypeWords::HasWordsToCompare(
                *m_pWorkPiece, field,
                L"a fold-sliding vent's window fitting compares the words \"Assistent\", \"Typ 3.1\" and \"Typ 3.1.2\"");
            // The type text is compared whole, so "Typ 3.1.2" does not match "Typ 3.1". With any
            // other text the field's own opening number stays in force.
            if (field.GetOpeningType() == L"Assistent")
                lOpeningType = CTarmexHostLookups::WizardFoldSlideOpening(
                    *m_pWorkPiece, 5, field.GetSlideOpeningDescr(m_pWorkPiece->GetSideIndicator()));
            else if (field.GetOpeningType() == L"Typ 3.1")
                lOpeningType = 301;
            else if (field.GetOpeningType() == L"Typ 3.1.2")
                lOpeningType = 300;
        }

        // 4. Drive variants.
        if (field.HasDrive()) {
            // The variant is asked only for opening types 200 and 201, and a false from it falls
            // through to the general rule. A field with a drive never reaches the series test for
            // 11 and 95 below.
            if ((lOpeningType == 200 || lOpeningType == 201) && SetRefPointChangeParameterForZendroKipp())
                return;
        } else if ((field.GetFittingSeries() == 11 || field.GetFittingSeries() == 95) &&
                   SetRefPointChangeParameterForRWAVantrixDriveKipp()) {
            return;
        }
        // Takes the adjusted opening type and position code; reading them again from the field and
        // the bar would lose the fold-sliding changes.
        SetRefPointChangeByOpening(field, lOpeningType, lPositionCode);
    });
}

// Picks the swap from the first opening kind that matches, so the order of the tests matters where
// an opening fits several. Toplight vents are settled first for every bar; after that, bar use
// cases 27 and 200 follow the vent rules and all others the frame rules. The short lambdas hold
// the conditions that several branches share; an opening matched by no branch gets no swap.
void CTarmexWindowsFittingWorking::SetRefPointChangeByOpening(const CPbzField& field, long lOpeningType, long lPositionCode)
{
    const long L = LowBits(lPositionCode);
    const long lType = m_eWorkingType;
    const bool bHorizontal = CPbzTools::IsHorizontal(lPositionCode);
    const bool bVertical = CPbzTools::IsVertical(lPositionCode);
    const bool bKind1000 = (lPositionCode & 0xF000) == 0x1000;
    // The direction is tested together with the low bits: a code with low bits 4 swaps left and
    // right here only if it is horizontal, and V3 asks the same of vertical codes with low bits 3.
    auto H4 = [&] { ToggleLeftRightIf(bHorizontal && L == 4); };
    auto V3 = [&] { ToggleLeftRightIf(bVertical && L == 3); };
    auto HV = [&] {
        if (bHorizontal)
            ToggleLeftRightIf(L == 4);
        else
            V3();
    };
    // For a DIN-left opening the axis to swap follows from the bar: start and end if horizontal,
    // left and right if vertical. DR does the same for DIN right, but its caller chooses the last
    // argument, because the branches do not all pass the same one.
    auto DL = [&] {
        if (CPbzTools::IsDIN_Links(m_lOpeningCode, lOpeningType, bKind1000))
            ChangeByPosition(lPositionCode);
    };
    auto DR = [&](bool b) {
        if (CPbzTools::IsDIN_Rechts(m_lOpeningCode, lOpeningType, b))
            ChangeByPosition(lPositionCode);
    };

    // 5. Toplight vents.
    if (CPbzTools::IsToplightVent(lOpeningType)) {
        // The working type is tested before the corner drive, so types 78, 76 and 45 never depend
        // on the drive side. Type 76 looks at the low bits alone, without asking whether the bar
        // is horizontal or vertical.
        if (lType == 78)
            ChangeByPosition(lPositionCode);
        else if (lType == 76)
            ToggleLeftRightIf(L == 3 || L == 4);
        else if (lType == 45)
            ToggleLeftRightIf(m_pWorking->GetProfileSide() == PBZ::eSideRight);
        else if (CPbzTools::IsCornerDriveLeft(&field))
            ChangeByPosition(lPositionCode);
        return;
    }

    const long lBarUseCase = m_pWorkPiece->GetUseCase();
    const long lUseCase = m_pWorking->GetPbzUseCase();
    const bool bInward = CPbzTools::IsInwardOpening(&field, true);
    const bool bOutward = CPbzTools::IsOutwardOpening(&field, true);
    const bool bTilt = CPbzTools::IsTiltWindow(lOpeningType);
    const bool bTopHung = CPbzTools::IsTopHungWindow(lOpeningType);
    if (lBarUseCase != 27 && lBarUseCase != 200) {
        // 6. Bars of the frame.
        if (bInward) {
            // Tilt and tilt-sliding openings are taken out before the DIN-right test, and pivot
            // windows are reached only if that test and the PAD test both fail. Moving a test up
            // would change the swap for openings that satisfy more than one.
            if (bTilt) {
                H4();
            } else if (CPbzTools::IsTiltSlidingOpening(lOpeningType)) {
                DL();
            } else if (CPbzTools::IsDIN_Rechts(m_lOpeningCode, lOpeningType, m_pWorking->GetLeafFlag())) {
                ChangeByPosition(lPositionCode);
            } else if (!CPbzTools::IsPADWindow(lOpeningType)) {
                if (CPbzTools::IsVerticalPivotWindow(lOpeningType)) {
                    ToggleLeftRightIf((lBarUseCase == 231 && lUseCase == 12) || (lBarUseCase == 230 && lUseCase == 9));
                } else if (CPbzTools::IsHorizontalPivotWindow(lOpeningType)) {
                    if (lBarUseCase == 231 && lUseCase == 18) {
                        // The only frame case that can request both swaps: on bar 231 with use
                        // case 18, start and end always swap, and left and right too if the low
                        // bits are 1. Bar 230 with use case 9 swaps left and right only.
                        SetChangeStartEndSide();
                        ToggleLeftRightIf(L == 1);
                    } else if (lBarUseCase == 230 && lUseCase == 9) {
                        SetChangeLeftRightSide();
                    }
                }
            }
        } else if (bOutward && field.IsSecondary()) {
            if (bTilt) {
                // A horizontal bar gets no swap here; a vertical one needs either low bits 3 or a
                // working on the left profile side.
                if (bVertical)
                    ToggleLeftRightIf(L == 3 || m_pWorking->GetProfileSide() == PBZ::eSideLeft);
            } else {
                DR(true);
            }
        } else if (bOutward) {
            if (bTilt)
                HV();
            else if (bTopHung)
                H4();
            else if (CPbzTools::IsPivoraWindow(lOpeningType))
                SetChangeLeftRightSide();
            else if (CPbzTools::IsTiltRebateWindow(lOpeningType))
                V3();
            else
                DL();
        }
        // Ends the frame rules even when none of them matched; otherwise a frame bar would go on
        // into the vent rules.
        return;
    }

    // 7. Vent bars.
    if (bInward) {
        if (bTilt)
            H4();
        else if (CPbzTools::IsTiltSlidingOpening(lOpeningType))
            DL();
        else if (bTopHung) {
            // Opening type 201 with low bits 3 is the one top-hung case that swaps; type 200 gets
            // nothing and does not go on to the DIN-right test.
            if (lOpeningType == 201 && L == 3)
                ChangeByPosition(lPositionCode);
        } else
            DR(bKind1000);
    } else if (bOutward && field.IsSecondary()) {
        // This step does not replace the DIN-right one after it. A horizontal bar with low bits 4
        // on a DIN-right opening that is not tilt gets left and right from H4, then start and end
        // from DR.
        if (bTilt)
            V3();
        else
            H4();
        DR(true);
    } else if (bOutward) {
        if (bTilt) {
            // On horizontal bars the swap is limited to these five working types; the V3 that
            // follows applies to vertical bars whatever the type.
            ToggleLeftRightIf(bHorizontal && L == 4 && (lType == 31 || lType == 41 || lType == 55 || lType == 316 || lType == 318));
            V3();
        } else if (bTopHung) {
            H4();
        } else if (CPbzTools::IsPivoraWindow(lOpeningType)) {
            HV();
        } else if (CPbzTools::IsTiltRebateWindow(lOpeningType)) {
            V3();
        } else {
            DL();
        }
    }
}

// Answers whether the working type is one of those listed, not whether a swap took place. Without
// a fitting field it answers false, which leaves the decision to the caller.
bool CTarmexWindowsFittingWorking::SetRefPointChangeParameterForZendroKipp()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField)
            return false;
        const long lOpeningType = pField->GetOpeningTypeAsLong();
        const long lPositionCode = m_pWorkPiece->GetPositionCode();
        switch (static_cast<long>(m_eWorkingType)) {
        case 63:
        case 68:
        case 73:
            ToggleStartEndIf(CPbzTools::IsHorizontal(lPositionCode));
            return true;
        case 62:
        case 72:
        case 83:
            // The bar's position plays no part for these three types: the field alone decides
            // which pair is swapped, and one of them always is.
            if (IsZendro(*pField))
                SetChangeStartEndSide();
            else
                SetChangeLeftRightSide();
            return true;
        case 76: {
            const bool bTopHung = CPbzTools::IsTopHungWindow(lOpeningType);
            // An inward top-hung opening of type 200 counts only if IsZendro holds, type 201
            // always; an outward one counts only as type 200. Without a match nothing swaps, yet
            // the answer is still true.
            const bool bApplies =
                (CPbzTools::IsInwardOpening(pField, true) && bTopHung && (lOpeningType == 201 || IsZendro(*pField))) ||
                (CPbzTools::IsOutwardOpening(pField, true) && bTopHung && lOpeningType == 200);
            if (bApplies) {
                ToggleLeftRightIf(CPbzTools::IsVertical(lPositionCode));
                ToggleLeftRightIf(CPbzTools::IsHorizontal(lPositionCode));
            }
            return true;
        }
        default:
            return false;
        }
    });
}

// Follows the same contract as the other drive variant: true for a listed working type even if
// nothing swaps, false for other types or a missing field.
bool CTarmexWindowsFittingWorking::SetRefPointChangeParameterForRWAVantrixDriveKipp()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField)
            return false;
        const long lOpeningType = pField->GetOpeningTypeAsLong();
        const long lPositionCode = m_pWorkPiece->GetPositionCode();
        const bool bHorizontal = CPbzTools::IsHorizontal(lPositionCode);
        const bool bDinRight = CPbzTools::IsDIN_Rechts(m_lOpeningCode, lOpeningType, m_pWorking->GetLeafFlag());
        switch (static_cast<long>(m_eWorkingType)) {
        case 78:
            // A horizontal bar swaps start and end whatever the DIN side; other bars need a
            // DIN-right opening to swap left and right.
            if (bHorizontal)
                SetChangeStartEndSide();
            else
                ToggleLeftRightIf(bDinRight);
            return true;
        case 81:
        case 82:
            ToggleStartEndIf(bHorizontal);
            return true;
        case 76:
            // Outward openings are settled here without a swap. For inward top-hung ones, a
            // vertical bar needs low bits 3 and a horizontal one always swaps; inward openings of
            // other kinds swap only on a horizontal bar that is also DIN right.
            if (CPbzTools::IsInwardOpening(pField, true)) {
                if (CPbzTools::IsTopHungWindow(lOpeningType)) {
                    if (CPbzTools::IsVertical(lPositionCode) && LowBits(lPositionCode) == 3)
                        SetChangeLeftRightSide();
                    else
                        ToggleStartEndIf(bHorizontal);
                } else {
                    ToggleStartEndIf(bDinRight && bHorizontal);
                }
            }
            return true;
        default:
            return false;
        }
    });
}
