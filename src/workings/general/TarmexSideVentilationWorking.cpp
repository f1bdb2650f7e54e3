/*
 * Turns a bar into the rule key and the formula measures of its side ventilation.
 * SetWorkingConditions sets the system first, then branches on the use case into the frame or the
 * vent classification, and returns false for bars that get no ventilation. Both branches write
 * into two numbered slots of extra name and value, where a later write replaces an earlier one, so
 * the order of the tests decides which condition wins. The measures and the reference-point change
 * depend on the face given through SetSide.
 */
#include "workings/general/TarmexSideVentilationWorking.h"

#include "eav/CatchChain.h"
#include "eav/EavPbzMessageHandling.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexWeltReading.h"
#include "working/TarmexHostLookups.h"


static const wchar_t* const s_pszSource = L".\\TarmexSideVentilationWorking.cpp";

namespace {

// The systems whose vents are told apart by rebate shape, half shell, second welt and Vantrix flag.
bool IsDetailedVentSystem(long lSystem)
{
    // System 7 is in the first range, while 8 is not listed and takes the shorter branch in
    // SetVentConditions that sets only the vent text.
    return (lSystem >= 1 && lSystem <= 7) || (lSystem >= 15 && lSystem <= 18) || (lSystem >= 25 && lSystem <= 28) ||
           IsOneOf(lSystem, {31, 52, 79, 81, 83, 85, 101, 119, 120, 166, 168, 169, 170, 198, 200, 201, 245});
}

} // namespace

bool CTarmexSideVentilationWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SetType(0);
        // The key `tarmex check` reads the formulas of, from the same functions.
        long lSystem = CTarmexWeltReading::SideVentilationSystem(*m_pWorkPiece);
        SetSystem(lSystem, false);
        // Written before the branches: an open-out frame returns with this text a few lines below,
        // while the vent branch may replace it with a more exact one.
        if (m_pWorkPiece->IsOpenOut()) {
            SetExtraName(L"ProfileType", 1);
            SetExtraValue(L"open out", 1);
        }
        if (CTarmexWeltReading::SideVentilationUseCaseID(*m_pWorkPiece) == 8) {
            SetUseCaseID(8);
            // Leaves before the frame texts, which would overwrite "open out", and also before the
            // Glidon window check at the end.
            if (m_pWorkPiece->IsOpenOut())
                return true;
            if (!SetFrameConditions()) {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"a frame of profile type {0} in system {1} with a centre glazing (profile side 1155) has no "
                    L"ventilation",
                    {m_pWorkPiece->GetProfileType(), lSystem});
                return false;
            }
        } else {
            SetVentConditions();
        }
        // Reached by vents, open-out ones included, and by frames that do not open out.
        if (CPbzTools::IsOvin_BS_GlidonWindow(m_pWorkPiece)) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"the profile {p} is of the family Ovin_BS_GlidonWindow, whose windows take no side ventilation", {},
                0.0, m_pWorkPiece);
            return false;
        }
        return true;
    });
}

bool CTarmexSideVentilationWorking::SetFrameConditions()
{
    // The texts go into slot 1 and must match the rule rows letter by letter. A frame that meets
    // none of the tests gets no text here and still returns true.
    const long lSystem = GetSystem(true);
    const long lProfileType = m_pWorkPiece->GetProfileType();
    auto HasSideId = [&](long lId) { return CPbzTools::HasProfileThisSide(lId, m_pWorkPiece->GetArticle()); };
    auto SetText = [&](const wchar_t* pszText) {
        SetExtraName(L"ProfileType", 1);
        SetExtraValue(pszText, 1);
    };
    if (IsOneOf(lSystem, {1, 3, 5, 25, 26, 27, 28, 200, 201, 245})) {
        // These profile types share one test: side id 1267 on the article selects the Vantrix
        // text, its absence the plain outward-opening one.
        if (IsOneOf(lProfileType, {54, 544, 546, 567, 1058, 1172}))
            SetText(HasSideId(1267) ? L"aussen Vantrix" : L"aussen oeffnend");
        else if (lProfileType == 506)
            SetText(L"T-Profil AK");
        else if (lProfileType == 514)
            SetText(L"L-Profil AK");
        else if (lProfileType == 554)
            SetText(L"Pfosten Pivora");
        else if (lProfileType == 565)
            SetText(L"L-Fervoprofil Statik aussen");
        else if (lProfileType == 574)
            SetText(L"T-Fervoprofil Statik aussen");
        else if (lProfileType == 575)
            SetText(L"T-Profil verdeckte Entwaesserung");
    } else if (IsOneOf(lSystem, {8, 36, 47})) {
        if (lProfileType == 61)
            SetText(L"T-Fervoprofil Statik aussen");
        else if (IsOneOf(lProfileType, {786, 996}))
            SetText(L"L-Fervoprofil Statik aussen");
    } else if (lSystem == 31 && lProfileType == 1 && HasSideId(1155)) {
        return false; // this frame has no ventilation
    }
    // Tested after the system branches and for every system, so a text set here replaces one set
    // above.
    if (IsOneOf(lProfileType, {549, 553, 555}))
        SetText(L"Pivora");
    else if (lProfileType == 554)
        SetText(L"Pfosten Pivora");
    return true;
}

void CTarmexSideVentilationWorking::SetVentConditions()
{
    // Works out the vent text first, then lets the system decide whether slot 1 takes it and what
    // goes into slot 2.
    const long lSystem = GetSystem(true);
    const long lUseCase = m_pWorkPiece->GetUseCase();
    const long lProfileType = m_pWorkPiece->GetProfileType();
    const CString& strArticle = m_pWorkPiece->GetArticle();
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
    SetExtraName(L"ProfileType", 1);
    SetUseCaseID(CTarmexWeltReading::SideVentilationUseCaseID(*m_pWorkPiece));

    // The candidates for the vent text run from weak to strong: the lookup by article, then the
    // special profile types, then the open-out text. Each later match overwrites the earlier one.
    CString strVent = CPbzTools::GetVentFrameType(strArticle, lSystem, lUseCase);
    if (lProfileType == 939) {
        strVent = L"Pivora";
    } else if (lProfileType == 440) {
        // Includes is asked first, so an article without this measure keeps the text of the
        // lookup.
        if (measures.Includes(L"lContourID") && IsOneOf(measures.GetLong(L"lContourID", 0), {6, 200}))
            strVent = L"Fluegel,Stahlkontur";
    } else if (lProfileType == 67 && measures.Includes(L"tInfo")) {
        const CString strInfo = measures.GetString(L"tInfo", CString());
        if (strInfo == L"Vantrix normal")
            strVent = L"Fluegel,nach aussen,Vantrix";
        else if (strInfo == L"Vantrix RWA")
            strVent = L"Fluegel,nach aussen,Vantrix RWA";
    }
    if (m_pWorkPiece->IsOpenOut() && measures.Includes(L"lFittingFlags"))
        strVent = (measures.GetLong(L"lFittingFlags", 0) & 0x40) ? L"open out, GearBoxHinge" : L"open out";
    // Where the key takes the vent's profile text and nothing gave it one, the lookup's missing row is told.
    auto VentKey = [&] {
        // Evaluated only in the branches that call it, so a system whose key takes no vent text
        // causes no report of a missing row.
        return strVent.IsEmpty() ? CTarmexHostLookups::VentFrameType(*m_pWorkPiece, strArticle, lSystem, lUseCase) : strVent;
    };

    // The low four bits of the position code tell the rebate side: 0x23 leaves 3 and gives the
    // left side, 0x21 leaves 1 and gives the right. Other values give no side, and the rebate
    // shape is then not tested.
    const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;
    const PBZ::EProfileSide eRebateSide = lLowBits == 1 ? PBZ::eSideRight : lLowBits == 3 ? PBZ::eSideLeft : PBZ::eSideNone;
    const double dOppositeWelt = m_pWorkPiece->GetFalz(CPbzTools::GetOppositeSide(eRebateSide)).GetWelt();

    if (IsDetailedVentSystem(lSystem)) {
        SetExtraValue(VentKey(), 1);
        // First of three tests that write slot 2; the half shell and the second welt below replace
        // this name if they apply.
        if (eRebateSide != PBZ::eSideNone && IsOneOf(m_pWorkPiece->GetFalz(eRebateSide).GetType(), {100, 8, 3})) {
            SetExtraName(L"FalzType", 2);
            SetExtraValue(L"design", 2);
        }
        // Asks the lookup again instead of using strVent, which a special profile type or the
        // open-out text may have replaced.
        if (CPbzTools::IsBS_System(lSystem, lUseCase, lProfileType) &&
            CPbzTools::GetVentFrameType(strArticle, lSystem, lUseCase) == L"Fluegel,aufschlag" &&
            !CPbzTools::IsOvin_System(lSystem))
            SetExtraName(L"PrASchale", 2);
        // Comes after the half shell, so in system 170 this welt takes slot 2 and the component
        // lookup at the end is skipped.
        if (lSystem == 170 && dOppositeWelt == 27.8) {
            SetExtraName(L"SecondWelt", 2);
            SetExtraValue(L"27.8", 2);
        }
        // Replaces the vent text already in slot 1 when bit 0x2 is set: flags 0x42 match, flags
        // 0x40 do not.
        if (lProfileType == 15 && measures.Includes(L"lFittingFlags") && (measures.GetLong(L"lFittingFlags", 0) & 0x2))
            SetExtraValue(L"Vantrix Fluegel,aufschlag", 1);
    } else if (IsOneOf(lSystem, {8, 9, 36, 47})) {
        SetExtraValue(VentKey(), 1);
    } else if (IsOneOf(lSystem, {148, 199})) {
        if (lProfileType == 15)
            SetExtraValue(VentKey(), 1);
    } else if (lSystem == 34) {
        // Takes the lookup's text directly, so the open-out replacement in strVent has no effect
        // in this system.
        if (lProfileType == 543)
            SetExtraValue(CTarmexHostLookups::VentFrameType(*m_pWorkPiece, strArticle, lSystem, lUseCase), 1);
    } else if (lSystem == 167) {
        if (dOppositeWelt == 28.0) {
            SetExtraName(L"SecondWelt", 2);
            SetExtraValue(L"28.0", 2);
        }
    }

    // The half shell is keyed by its component's order number.
    CString strComponent;
    // Reads the name back from slot 2, so the component is looked up only if the half shell still
    // holds the slot after the tests above.
    if (GetExtraName(2) == L"PrASchale" && CTarmexTools::GetHalfShellComponent(strArticle, strComponent))
        SetExtraValue(strComponent, 2);
}

void CTarmexSideVentilationWorking::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A list of its own, because the bar's values are added to it below and must not end up in
        // the loader's list. It is moved into the formula at the end and must not be read after
        // that.
        CEavAttrList measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle());
        // A chamber of 0 is reported but does not stop the evaluation; the formulas then calculate
        // with 0.
        if (m_pWorkPiece->GetChamber() == 0.0) {
            CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(
                CString(L"CTarmexSideVentilation::ReadSideVentilationData( ) - ") + L"\n" + m_pWorkPiece->GetProfileName() +
                L"( " + m_pWorkPiece->GetArticleNo() + L"): ChamberMe == 0.");
        }
        measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());
        const PBZ::EProfileSide eWeltFace = CTarmexWeltReading::SideVentilationWeltFace(static_cast<PBZ::EProfileSide>(m_lSide));
        // Without a welt face the formulas still find "Welt", with the value 0.
        const double dWelt = eWeltFace == PBZ::eSideNone ? 0.0 : m_pWorkPiece->GetFalz(eWeltFace).GetWelt();
        measures.AddDouble(L"Welt", dWelt);
        measures.AddDouble(L"OutReinforce", m_pWorkPiece->GetOutReinforce());
        CEavCalcFormula formula;
        formula.SetMeasureList(std::move(measures));
        SetFormula(std::move(formula));
    });
}

void CTarmexSideVentilationWorking::SetRefPointChangeParameter()
{
    // Use case 9 keeps its sides even on the left face; on the right face no bar is exchanged.
    if (m_pWorkPiece->GetUseCase() != 9 && m_lSide == PBZ::eSideLeft)
        SetChangeLeftRightSide();
}
