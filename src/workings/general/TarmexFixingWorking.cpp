/*
 * Turns the bar and the host working into the input of one rule evaluation: the key that selects
 * the rows, the measures the formulas may use and the exchanges of left/right and front/back. The
 * key is built from the general to the special: use case and type, then system, then two condition
 * pairs, and last the changes for single profile types. Some branches end the key early, so the
 * order of the tests decides which conditions a bar gets. The work side has to be set before the
 * evaluation, since it only affects the exchanges.
 */
#include "workings/general/TarmexFixingWorking.h"

#include "eav/AttrList.h"
#include "eav/CalcFormula.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexValueLists.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixingWorking.cpp";

namespace {

// These texts go into the rule key, so another spelling would select other rows.
constexpr const wchar_t* s_pszLeftRight = L"left + right";
constexpr const wchar_t* s_pszExpansion = L"DehnPr";

} // namespace

void CTarmexFixingWorking::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The two tests are independent: a bar can get both exchanges, one or none.
        if (m_eWorkSide == PBZ::eSideRight)
            SetChangeLeftRightSide();
        const PBZ::EPrRotation eRotation = GetWorkPiece()->GetProfileRotation();
        if ((eRotation == PBZ::eRot2 || eRotation == PBZ::eRot7) && GetWorkPiece()->GetProfileType() == 562)
            SetChangeFrontBackSide();
    });
}

bool CTarmexFixingWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        const long lUseCase = piece.GetUseCase();
        // The key knows two use cases only: 1 stays 1, while 3 or 196, for example, becomes 8.
        SetUseCaseID(lUseCase == 1 ? 1 : 8);

        const CEavAttrList& info = GetWorking()->GetWorkingInfo();
        // A working without "FixingType" counts as type 0 and so goes on to the full key below.
        SetType(info.Includes(L"FixingType") ? info.GetLong(L"FixingType", 0) : 0);
        // Fixing types from 10 on are keyed by type alone.
        if (GetType() >= 10)
            return true;

        long lSystem = piece.GetSystem();
        // The variable is not const because it is handed to this call; the tests below read it
        // afterwards.
        SetSystem(lSystem, false);
        const long lProfileType = piece.GetProfileType();

        // First pair.
        if (IsOneOf(lSystem, {68, 86, 194}))
            return true;
        // This group is complete here: the early return keeps the profile type step from changing
        // its pairs. Profile type 325, for example, gets "Türflügel als TBL" in pair 2, and 326
        // gets "TBL".
        if (IsOneOf(lSystem, {235, 30, 46, 41, 44, 45})) {
            SetPair(1, L"TBL", L"1");
            SetPair(2, L"ProfileType", IsOneOf(lProfileType, {260, 325, 1194}) ? L"Türflügel als TBL" : L"TBL");
            return true;
        }
        // The first match wins, so the profile type goes before the system: type 47 on system 111
        // gets "FEBL", not "OpeningCode".
        if (lProfileType == 47 || lProfileType == 546)
            SetPair(1, L"FEBL", L"1");
        else if (IsOneOf(lSystem, {228, 75, 67, 66}) && (lProfileType == 904 || lProfileType == 936))
            SetPair(1, L"Blendrahmen Oberlicht", L"1");
        else if (lSystem == 111 && GetUseCaseID() == 8)
            SetPair(1, L"OpeningCode", GetWorking()->GetOpeningCode() == 1 ? L"1" : L"0");
        else
            SetPair(1, L"TBL", L"0");

        // Second pair.
        SetPair(2, s_pszLeftRight, L"1");
        if (IsOneOf(lSystem, {105, 223, 237, 202, 29, 220}) || (lSystem == 111 && GetUseCaseID() == 8)) {
            // The test below takes the bar's own use case, not the 1 or 8 stored in the key.
            SetExtraValue(L"0", 2);
        } else if (CPbzTools::IsBS_System(lSystem, lUseCase, lProfileType) && lProfileType == 58) {
            SetExtraValue(s_pszExpansion, 1);
            SetExtraValue(L"0", 2);
        }

        SetProfileTypeConditions(lSystem, lProfileType);
        return true;
    });
}

// Runs after the general pairs are set, because several cases set pair 1 again with a condition of
// their own. Needs the type already in place, as profile type 195 reads it.
void CTarmexFixingWorking::SetProfileTypeConditions(long lSystem, long lProfileType)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    switch (lProfileType) {
    // Listed so that it keeps the general pairs and stays out of the chamber test in the default
    // case.
    case 57:
        break;
    case 58:
    case 60:
    case 62:
        SetExtraValue(s_pszExpansion, 1);
        SetExtraValue(L"0", 2);
        break;
    case 69:
    case 72:
        SetExtraValue(L"1", 1);
        break;
    case 192:
        SetPair(1, L"RailNumber", L"1");
        break;
    case 194:
        SetPair(1, L"RailNumber", L"1/2");
        break;
    case 195:
        // Type 2 gives "1/2", and the other types that get this far, 0 for example, give "2/3".
        SetPair(1, L"RailNumber", GetType() == 2 ? L"1/2" : L"2/3");
        break;
    case 286:
        // The adjuster kit of system 111 has rows of its own use case and no conditions.
        if (lSystem == 111) {
            SetPair(1, L"Dummy", L"-1");
            SetPair(2, L"Dummy", L"-1");
            // Puts the bar's own use case back in place of the 1 or 8 chosen at the start; other
            // systems keep that choice.
            SetUseCaseID(piece.GetUseCase());
        }
        break;
    case 68:
    case 70:
    case 71:
    case 73:
    case 74:
    case 75:
    case 180:
    case 513:
    case 660:
    case 661:
        SetExtraValue(L"1", 1);
        // The limit is exclusive: a chamber of 45.0 sets nothing here, 45.5 does.
        if (piece.GetChamber() > 45.0)
            SetExtraValue(L"1", 2);
        break;
    case 549:
    case 553:
    case 554:
    case 555:
        SetPair(1, L"Pivora", L"1");
        SetExtraValue(L"1", 2);
        break;
    case 682:
        SetExtraValue(L"0", 2);
        break;
    default: {
        const bool bOvin = CPbzTools::IsOvin_System(lSystem);
        if (bOvin) {
            if (lProfileType == 1172) {
                SetExtraValue(s_pszExpansion, 1);
                SetExtraValue(L"0", 2);
            } else if (lProfileType == 1150) {
                SetPair(1, L"ProfileType", L"Riegel-Rahmen");
            } else {
                SetPair(1, L"ReinforcedInside", lProfileType == 542 ? L"1" : L"0");
            }
            // Side 110 is asked first and wins if the article has both; with neither, pair 1 stays
            // as set above.
            if (lSystem == 31) {
                if (CPbzTools::HasProfileThisSide(110, piece.GetArticle()))
                    SetPair(1, L"ProfileSide", L"I-Seite glatt");
                else if (CPbzTools::HasProfileThisSide(109, piece.GetArticle()))
                    SetPair(1, L"ProfileSide", L"L-Seite glatt");
            }
        }
        // The chamber test comes last and applies to all systems in this case. On an Ovin system
        // other than 31, a chamber of 56 gives "1" and one of 55 gives "0"; on system 31 a chamber
        // of 55 sets nothing.
        if (piece.GetChamber() > 55.0)
            SetExtraValue(L"1", 2);
        else if (bOvin && lSystem != 31)
            SetExtraValue(L"0", 2);
        break;
    }
    }
}

void CTarmexFixingWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *GetWorkPiece();
        CEavAttrList measures;
        measures.AddDouble(L"OutReinforce", piece.GetOutReinforce());
        measures.AddDouble(L"Depth", piece.GetDepth());
        measures.AddDouble(L"Chamber", piece.GetChamber());
        // The plain name "Reinforce" stands for the inner reinforcement; the outer one has its own
        // name above.
        measures.AddDouble(L"Reinforce", piece.GetInReinforce());
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}
