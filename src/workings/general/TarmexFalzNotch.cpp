/*
 * Turns a bar's use case, system, profile type and rebates into the key that selects the notch
 * rules. SetWorkingConditions first folds the use case into one of four ids, 8, 27, 31 or 359, and
 * then fills two extra slots, each a name with a value. Writing a slot again replaces what it
 * held, so the order of the tests decides which condition wins. For id 8 the window systems are
 * passed on to SetOuterFrameConditions, which works by the same rule.
 */
#include "workings/general/TarmexFalzNotch.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "job/WorkingTypeName.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexFalzNotch.cpp";

CTarmexFalzNotch::CTarmexFalzNotch() = default;

CTarmexFalzNotch::CTarmexFalzNotch(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}

void CTarmexFalzNotch::SetRefPointChangeParameter()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const PBZ::EPrRotation eRotation = piece.GetProfileRotation();
    // Both tests are needed: type 562 in another rotation keeps its front and back, as does
    // another type in rotation 2 or 7.
    if ((eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7) && piece.GetProfileType() == 562)
        SetChangeFrontBackSide();
}

void CTarmexFalzNotch::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavAttrList measures;
        measures.AddDouble(L"OutReinforce", CTarmexTools::GetOutReinforceMeasure(*GetWorkPiece()));
        CEavCalcFormula formula;
        // The list and then the formula are moved, not copied, so neither local may be read
        // afterwards.
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

bool CTarmexFalzNotch::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        const long lWorkingType = GetWorking()->GetWorkingType();
        CEavTracer& tracer = CEavTracer::GetObjectW();
        // The text and the type's name are put together only while tracing is on.
        if (tracer.IsOn()) {
            tracer.Trace(L"\t" + CEavException::FormatText(L"WorkingTypeID  = %s, %s", ToString(lWorkingType),
                                                          GetWorkingTypeName(lWorkingType)),
                         s_pszSource, __LINE__);
        }
        const long lUseCase = piece.GetUseCase();
        const long lType = piece.GetProfileType();
        if (lUseCase == 8 || lUseCase == 10) {
            // A frame whose rebate is made by a change profile takes no notch of its own.
            const CPbzFalz left = piece.GetFalzLeft();
            // The flag is looked up only where the left rebate has no welt to speak of and does
            // not have direction 3. Direction 5 with welt 0.05 gets here, direction 3 never does.
            // The refusal comes before any part of the key is set.
            if (left.GetDirection() != 3 && left.GetWelt() < 0.1) {
                const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
                if (measures.Includes(L"lChangeFlag") && measures.GetLong(L"lChangeFlag", 0) == 1)
                    return false;
            }
        }
        // 8 is the catch-all: use cases 8, 9 and 10 all end there. 201 is folded into 27, while 31
        // and 359 keep their own number.
        long lUseCaseID = 8;
        if (lUseCase == 27 || lUseCase == 201)
            lUseCaseID = 27;
        else if (lUseCase == 359 || lUseCase == 31)
            lUseCaseID = lUseCase;
        SetUseCaseID(lUseCaseID);
        // The tests below go by the system this call returns, which need not be the bar's own.
        long lSystem = CTarmexTools::GetDoorStepSystem(&piece, piece.GetSystem());
        SetSystem(lSystem, false);

        // Id 31 is keyed by use case and system alone.
        if (lUseCaseID == 31)
            return true;
        if (lUseCaseID == 27 || lUseCaseID == 359) {
            if (IsOneOf(lSystem, {1, 3, 5, 25, 26, 27, 28, 200, 201, 245})) {
                // Type 563 is recognised by its number and does not ask for the vent frame type.
                // For the others just one exact text enters the key; any other answer leaves slot
                // 2 unset.
                if (lType == 563) {
                    SetExtraName(L"ProfileType", 2);
                    SetExtraValue(L"Flr. mit eingerückter Bautiefe", 2);
                } else {
                    const CString strVentFrameType = CPbzTools::GetVentFrameType(piece.GetArticle(), lSystem, lUseCase);
                    if (strVentFrameType == L"Fluegel,nach aussen,versetzte Riegelstangennut") {
                        SetExtraName(L"ProfileType", 2);
                        SetExtraValue(strVentFrameType, 2);
                    }
                }
                // Uses slot 1, so it can stand beside the profile type in slot 2.
                if (piece.IsOpenOut()) {
                    SetExtraName(L"ProfileType", 1);
                    SetExtraValue(L"open out", 1);
                }
            } else if (lSystem == 18 && lUseCaseID == 27) {
                // Here the looked-up text goes into the key whatever it says, unlike the systems
                // above, which accept one text only.
                SetExtraName(L"ProfileType", 2);
                SetExtraValue(CTarmexHostLookups::VentFrameType(piece, piece.GetArticle(), lSystem, lUseCase), 2);
            }
            // Comes after the system tests because it shares slot 1 with "open out": an open-out
            // bar of type 939 ends up as "Pivora".
            if (lType == 939) {
                SetExtraName(L"ProfileType", 1);
                SetExtraValue(L"Pivora", 1);
            }
            return true;
        }
        // UseCaseID 8
        if (IsOneOf(lSystem, {8, 36, 47, 148, 199})) {
            // Stays null when no case fits, and then slot 1 is not written. Type 996 is asked
            // before the reinforcement. With a reinforcement above 0.1, type 786 gives the L text
            // in system 36, but the T text in system 148.
            const wchar_t* pszValue = nullptr;
            if (lType == 996)
                pszValue = L"Statik Blendrahmen mit Wandabdeckung WF";
            else if (piece.GetOutReinforce2() > 0.1)
                pszValue = lType == 786 && lSystem != 148 ? L"L-Fervoprofil Anschlag und Statik aussen" : L"T-Fervoprofil";
            if (pszValue) {
                SetExtraName(L"ProfileType", 1);
                SetExtraValue(pszValue, 1);
            }
            return true;
        }
        // Id 8 in a system outside this list is still accepted, with nothing but use case and
        // system in its key.
        if (IsOneOf(lSystem, {1, 3, 5, 17, 18, 25, 26, 27, 28, 31, 34, 79, 81, 82, 85, 88, 166, 167, 168, 200, 201, 245}))
            return SetOuterFrameConditions(lSystem);
        return true;
    });
}

// Slot 1 starts as PrOutsideOpen "0" and becomes "1" for a left rebate of direction 5. Each later
// SetProfileType replaces both name and value, so the mark survives only when no profile type is
// named. The early returns protect a pair from those later tests. The result is true on every
// path.
bool CTarmexFalzNotch::SetOuterFrameConditions(long lSystem)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lType = piece.GetProfileType();
    const CPbzFalz left = piece.GetFalzLeft();
    auto SetProfileType = [&](const CString& strValue) {
        SetExtraName(L"ProfileType", 1);
        SetExtraValue(strValue, 1);
    };
    SetExtraName(L"PrOutsideOpen", 1);
    SetExtraValue(L"0", 1);
    if (left.GetDirection() == 5) {
        SetExtraValue(L"1", 1);
        // The profile type goes into slot 2 here, so that the outside mark can stay in slot 1. The
        // stop lug is asked before the outside glazing and wins when both flags are set.
        if (lType == 40) {
            SetExtraName(L"ProfileType", 2);
            const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
            if (measures.Includes(L"bStopLug") && measures.GetBool(L"bStopLug", false)) {
                SetExtraValue(L"Wechselprofil nach aussen öffnend mit Anschlag", 2);
            } else if (measures.Includes(L"bOutsideGlazing") && measures.GetBool(L"bOutsideGlazing", false)) {
                SetExtraValue(L"Wechselprofil aussen Verglasung", 2);
            } else {
                SetExtraValue(L"Wechselprofil nach aussen öffnend", 2);
                if (piece.IsOpenOut()) {
                    SetExtraValue(L"Wechselprofil nach aussen öffnend open out", 2);
                    // Without this return the open-out test below would replace the PrOutsideOpen
                    // mark in slot 1.
                    return true;
                }
            }
        } else if (lType == 38) {
            SetExtraName(L"ProfileType", 2);
            SetExtraValue(L"Z-Profile", 2);
        }
    } else if (lType == 54 || lType == 1058) {
        // Reached only when the left rebate does not have direction 5. The right rebate must then
        // have that direction and a welt above 0.1, and the article must have side 1267; if one is
        // missing, the general tests below apply.
        const CPbzFalz right = piece.GetFalzRight();
        if (CPbzTools::HasProfileThisSide(1267, piece.GetArticle()) && right.GetWelt() > 0.1 && right.GetDirection() == 5) {
            SetProfileType(L"aussen Vantrix");
            return true;
        }
    } else if (lType == 1) {
        if (CPbzTools::HasProfileThisSide(1155, piece.GetArticle())) {
            SetProfileType(L"mittige Verglasung");
            return true;
        }
    }
    if (piece.IsOpenOut())
        SetProfileType(lType == 547 ? L"open out, Wechselprofil für Verglasung von innen" : L"open out");
    // Follows the open-out test on purpose of order: for these types the profile name replaces
    // "open out" in slot 1.
    if (IsOneOf(lSystem, {1, 3, 245})) {
        if (lType == 506 || lType == 514)
            SetProfileType(L"AK-Profil");
        else if (lType == 575)
            SetProfileType(L"T-Profil verdecktliegende Entwässerung");
    }
    if (lSystem == 81 && lType == 575)
        SetProfileType(L"T-Profil verdecktliegende Entwässerung");
    // Asks for the bar's own use case, because id 8 also covers others, 9 for example. The pivot
    // mark takes slot 2 and replaces a profile type that the direction 5 branch put there.
    if (IsOneOf(lSystem, {81, 82, 166, 167}) && (piece.GetUseCase() == 8 || piece.GetUseCase() == 10)) {
        const CEavAttrList& info = GetWorking()->GetWorkingInfo();
        if (info.Includes(L"PivotWindow") && info.GetBool(L"PivotWindow", false)) {
            SetExtraName(L"Pivot Window", 2);
            SetExtraValue(L"1", 2);
        }
    }
    // Last, and for all systems that come here, so type 565 wins slot 1 over everything before it.
    if (lType == 565)
        SetProfileType(L"L-Fervoprofil Statik aussen");
    return true;
}
