/*
 * Carries a door-fitting working from the rule lookup to its macros, measures and side changes.
 * SetWorkingConditions turns away a working without a fitting part, and the other steps
 * dereference that part, so it has to pass first. GetData takes the macros of the previous lookup
 * or calls LookUp, which tries a replacement article or a changed key when the own article yields
 * nothing. SetFormulaMeasure collects the measures of bar, system, lock and helper. The last
 * lookup's working, macros and refusal are members, because later workings can share them.
 */
#include "workings/fitting/TarmexDoorFittingWorking.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleData.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "job/WorkingTypeName.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "workings/fitting/TarmexWorkingHelper.h"
#include "working/TarmexOpeningTypeWords.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <tuple>

static const wchar_t* const s_pszSource = L".\\TarmexDoorFittingWorking.cpp";

namespace {

constexpr long s_lOpeningDirectionOutward = 30400; // opening direction of a leaf that opens outwards
constexpr long s_lUseCaseDoubleDoor = 58;          // the frame bar of a double door

// The bar uses cases whose door rules turn with the DIN hand of the leaf.
bool IsSideChangeUseCase(long lUseCase)
{
    // For a use case outside this list the DIN hand causes no swap at the end of
    // SetRefPointChangeParameter.
    return IsOneOf(lUseCase, {8, 9, 10, 11, 22, 23, 27, 30, 31, 58, 59, 159, 166, 168, 169, 172, 178, 193, 204, 205, 206,
                              378, 394});
}

CPbzSystemData& SystemData()
{
    return *CPbzDBHandling::GetObjectW()->GetSystemData();
}

// The context texts of the catch chains: the fitting (and the bar), or the working's type and sort.
CString FittingContext(const CPbzFittingPart* pPart)
{
    // SetWorkingConditions builds this context before it has tested the part, so a null part must
    // give an empty text here.
    return CEavException::FormatText(L"Fitting = %s", pPart ? QuotedText(pPart->GetArticle()) : CString());
}
CString FittingAndBarContext(const CPbzFittingPart* pPart, const CPbzWorkPiece* pPiece)
{
    return CEavException::FormatText(L"Fitting = %s, WorkPieceID = %s", pPart ? QuotedText(pPart->GetArticle()) : CString(),
                                     ToString(pPiece->GetID()));
}
CString WorkingContext(const CPbzWorking* pWorking)
{
    return CEavException::FormatText(L"WorkingType = %s, WorkingSort = %s;",
                                     ToString(static_cast<long>(pWorking->GetWorkingType())),
                                     ToString(static_cast<long>(pWorking->GetWorkingSort())));
}

// A door-fitting working whose article has rule rows, none of which passes a criterion: {0} the criterion,
// {1} the working's value, {2} the value of the first row that passed the criteria before it, {3} the work type.
const wchar_t* const s_pszRefusedByCriterion =
    L"door-fitting work type {3} takes none of the rule rows of {f}: criterion {0} \"{t}\" is met by none of them, "
    L"the working's value is {1}, the first row's {2}";

// The same for a criterion that compares texts or measures, with both values written in. Kept for the life of
// the process, one text per distinct pair: the summary names causes by a pointer that must outlive the job,
// and a job whose every door misses the same lock makes one text, not one per bar.
const wchar_t* RefusalText(long lCriterion, const CString& strKey, const CString& strRow)
{
    // A std::map keeps its nodes in place when others are added, and a stored text is not altered
    // afterwards, so pointers handed out earlier stay valid. Replacing it with a container that
    // moves its elements would put that at risk.
    static std::map<std::tuple<long, CString, CString>, CString> s_mapTexts;
    auto it = s_mapTexts.find(std::make_tuple(lCriterion, strKey, strRow));
    if (it == s_mapTexts.end()) {
        const CString strText = L"door-fitting work type {3} takes none of the rule rows of {f}: criterion {0} \"{t}\" is met "
                                L"by none of them, the working's value is \"" + strKey + L"\", the first row's \"" + strRow + L"\"";
        it = s_mapTexts.emplace(std::make_tuple(lCriterion, strKey, strRow), strText).first;
    }
    return it->second.GetString();
}

} // namespace

// Conditions and lookup ------------------------------------------------------------------------------------

bool CTarmexDoorFittingWorking::SetWorkingConditions()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    return EavCatchChain(
        s_pszSource, __LINE__,
        [&] { return FittingContext(pPart); },
        [&] {
            if (!pPart) {
                // Without its fitting part there is no article to look up: nothing is machined.
                CEavTracer::GetObjectW().Trace(
                    CEavException::FormatText(L"Door-fitting working %s of part %s without fitting part: not machined",
                                              ToString(static_cast<long>(m_pWorking->GetWorkingType())),
                                              ToString(m_pWorkPiece->GetID())),
                    s_pszSource, __LINE__);
                CTarmexJobSummary::SCause cause;
                cause.eCause = CTarmexJobSummary::eCauseNoFittingPart;
                CTarmexJobSummary::GetObjectW().Cause(cause);
                return false;
            }
            // A part that lies in no field is still accepted; it just brings no opening data.
            if (const CPbzField* pField = pPart->GetField())
                TakeOpeningData(*pField);
            return true;
        });
}

void CTarmexDoorFittingWorking::GetData()
{
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] { return WorkingContext(m_pWorking); },
        [&] {
            CPbzWorking* pWorking = m_pWorking;
            CPbzFittingPart* pPart = pWorking->GetFittingPart();
            CPbzField* pField = pPart->GetField();
            CPbzWorking* pLast = m_pLastWorking;
            // A lookup is the default; only the comparison with an earlier working can spare it.
            bool bLookUp = true;
            if (!pLast) {
                SetLockData(pField);
            } else {
                const CPbzFittingPart* pLastPart = pLast->GetFittingPart();
                // A working of the second system skips this comparison and so gets a lookup of its
                // own. Otherwise the helper decides, as it knows which extra values its key
                // depends on, and without a helper the general comparison does.
                if (!pWorking->IsSecondSystem()) {
                    bLookUp = m_pWorkingHelper ? m_pWorkingHelper->IsDifferentWorking(pLast)
                                               : CTarmexWorkingHelper::IsOtherLookup(pLast, pWorking);
                }
                // The hits of the last working serve this one, and so does what its helper kept.
                if (!bLookUp)
                    pWorking->SetExInfoAttr(pLast->GetExInfoAttr());
                if (!pLastPart || pLastPart->GetField() != pField ||
                    pLastPart->GetLockPosition() != pPart->GetLockPosition() ||
                    (pLastPart->HasLockNumber() && pPart->HasLockNumber() &&
                     pLastPart->GetLockNumber() != pPart->GetLockNumber()))
                    SetLockData(pField);
            }
            if (bLookUp)
                LookUp();

            if (m_vctLastMacrosWithFormel.empty()) {
                // Told for a working that shares the last one's lookup too: each is a machining the job lacks.
                if (m_pszRefusalCondition) {
                    // The four values fill {0} to {3} in the order in which ExplainRefusal stored
                    // them.
                    CTarmexJobSummary::GetObjectW().Condition(
                        m_pszRefusalCondition, {m_alRefusal[0], m_alRefusal[1], m_alRefusal[2], m_alRefusal[3]}, 0.0, nullptr, pPart);
                } else {
                    CTarmexJobSummary::SCause cause;
                    cause.eCause = CTarmexJobSummary::eCauseNoDoorFittingRow;
                    cause.pFittingPart = pPart;
                    cause.al[0] = pWorking->GetWorkingType();
                    // The system reported has to be the one that was searched: for a second-system
                    // working that is the bar's base system.
                    cause.al[1] = pWorking->IsSecondSystem() ? m_pWorkPiece->GetBaseSystemID() : m_pWorkPiece->GetSystem();
                    // A work type lacking its criteria rows as well needs both: told at once, so that the
                    // writer does not mend the rows and meet the criteria only on the next run.
                    cause.bFlag = !CTarmexDBHandling::GetObjectDoorFittings()->HasCriteriaRows(cause.al[0]);
                    CTarmexJobSummary::GetObjectW().Cause(cause);
                }
                CEavTracer& tracer = CEavTracer::GetObjectW();
                // The text is costly to build for a trace that is switched off, hence the test.
                if (tracer.IsOn()) {
                    tracer.Trace(CEavException::FormatText(L"NOT WORKING: %s, %s, %s, %s ( %s)",
                                                           m_pWorkPiece->GetProfileName(), ToString(m_pWorkPiece->GetID()),
                                                           m_pWorkPiece->GetArticleNo(),
                                                           GetWorkingTypeName(pWorking->GetWorkingType()),
                                                           pPart->GetArticle()),
                                 s_pszSource, __LINE__);
                }
            }
            // An empty result is handed on as well; the refusal above reports and does not end the
            // method.
            SetMacrosWithFormel(m_vctLastMacrosWithFormel);
        });
}

void CTarmexDoorFittingWorking::LookUp()
{
    CPbzWorking* pWorking = m_pWorking;
    CPbzFittingPart* pPart = pWorking->GetFittingPart();
    // This member moves on with a lookup and not with a reuse, so GetData compares a working with
    // the one whose rows m_vctLastMacrosWithFormel holds.
    m_pLastWorking = pWorking;
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();

    // Cleared so that a refusal from an earlier lookup is not told for this one; ExplainRefusal
    // also writes only while the pointer is null.
    m_pszRefusalCondition = nullptr;
    CPbzWorkArticleData record;
    record.SetSearchData(m_pWorkPiece, pWorking, m_pWorkingHelper);
    m_vctLastMacrosWithFormel = pFitting->GetWorking(record, m_pWorkingHelper);
    if (!m_vctLastMacrosWithFormel.empty())
        return;
    // Called before a replacement is tried, while the key still holds the working's own article.
    ExplainRefusal(*pFitting, record);

    // A lock with a cylinder extension ("...K") has the rules of the lock without it; a profile
    // cylinder without rules of its own is machined as the default cylinder.
    const CString strArticle = pPart->GetArticle();
    // An article "1234K" is retried as "1234" and does not ask for a default fitting. One without
    // the final K, or an empty one, asks for the default. An article that is just "K" leaves an
    // empty replacement and goes on to the helper's attempt below.
    const CString strReplacement =
        !strArticle.IsEmpty() && strArticle.Right(1) == L"K"
            ? strArticle.Left(strArticle.GetLength() - 1)
            : CTarmexTools::GetDefaultFittingForWorking(pPart->GetFittingType(), pPart->GetInstallType(),
                                                        pPart->GetFittingPartCode(), m_pWorkPiece->GetSystem());
    if (!strReplacement.IsEmpty()) {
        CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"ERSATZ: %s fuer %s", strReplacement, strArticle),
                                       s_pszSource, __LINE__);
        // The replacement is only lent to the fitting part for this lookup: whatever happens, the part
        // keeps its own article for the macros, the traces and the next workings.
        pPart->SetArticle(strReplacement);
        try {
            // The record still carries the key of the first attempt, so it is filled again now
            // that the part shows the replacement article.
            record.SetSearchData(m_pWorkPiece, pWorking, m_pWorkingHelper);
            m_vctLastMacrosWithFormel = pFitting->GetWorking(record, m_pWorkingHelper);
            if (m_vctLastMacrosWithFormel.empty())
                ExplainRefusal(*pFitting, record);
        } catch (...) {
            pPart->SetArticle(strArticle);
            // The article is put back first, then the same exception goes on to the catch chain of
            // GetData.
            throw;
        }
        pPart->SetArticle(strArticle);
        // A replacement ends the search whether or not it brought rows; the helper's changed key
        // is not tried after it.
        return;
    }
    // The last attempt, for a working without a replacement: the helper may change the key that
    // failed, and a false answer leaves the result empty.
    if (m_pWorkingHelper && m_pWorkingHelper->ModifySearchData(record)) {
        m_vctLastMacrosWithFormel = pFitting->GetWorking(record, m_pWorkingHelper);
        if (m_vctLastMacrosWithFormel.empty())
            ExplainRefusal(*pFitting, record);
    }
}

void CTarmexDoorFittingWorking::ExplainRefusal(const CPbzFitting& fitting, const CPbzWorkArticleData& key)
{
    // Only the first key that has rows is explained: the replacement article or the changed key is
    // tried after it, and what the user must mend is what stopped the working's own article.
    if (m_pszRefusalCondition || !CTarmexJobSummary::GetObjectW().GetStartedWorking())
        return;
    // Without rows for the article there is no criterion to name. The condition stays null, and
    // GetData reports the missing row instead.
    if (!CTarmexDBHandling::GetObjectW()->GetPbzWorkArticleDataCache()->HasArticleData(key.GetWorkTypeID(), key.GetArticle()))
        return;
    CPbzWorkArticleData row;
    // A positive result is the number of the criterion that no row met, 0 means the work type has
    // no criteria rows, and a negative one means that rows passed but the helper kept none.
    const long lCriterion = fitting.FindRefusingCriterion(key, row);
    // The first value is what {0} means in the chosen text: the criterion when there is one, else
    // the work type. Criterion 7 of work type 53 stores 7 and 53 in the first and last places; a
    // result of 0 stores 53 in both.
    m_alRefusal[0] = lCriterion > 0 ? lCriterion : key.GetWorkTypeID();
    m_alRefusal[1] = m_alRefusal[2] = 0;
    m_alRefusal[3] = key.GetWorkTypeID();
    if (lCriterion == 0) {
        m_pszRefusalCondition = L"door-fitting work type {0} has no criteria rows in the table WorkTypeFilter (rules database PBZ), "
                       L"so none of the rule rows of {f} is taken";
    } else if (lCriterion < 0) {
        m_pszRefusalCondition = L"the helper of fitting {f} kept none of the rule rows that pass the criteria of door-fitting work type {0}";
    } else if (CPbzFitting::GetCriterionLong(lCriterion, key, m_alRefusal[1]) &&
               CPbzFitting::GetCriterionLong(lCriterion, row, m_alRefusal[2])) {
        // Both values could be read as numbers, so one constant text serves and the numbers travel
        // in the array.
        m_pszRefusalCondition = s_pszRefusedByCriterion;
    } else {
        // At least one value is no number, so both are written into the text itself, which
        // therefore has no {1} and {2}.
        m_pszRefusalCondition = RefusalText(lCriterion, CPbzFitting::GetCriterionValue(lCriterion, key),
                                   CPbzFitting::GetCriterionValue(lCriterion, row));
    }
}

void CTarmexDoorFittingWorking::SetLockData(CPbzField* pField)
{
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] { return WorkingContext(m_pWorking); },
        [&] {
            // Emptied before the field is tested, so a part without a field does not keep the lock
            // measures of an earlier working.
            m_attrLockData.Clear();
            if (!pField)
                return;
            const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
            // The position goes before the number. Position 1050 with lock number 2 asks by
            // position, position 0 with number 2 asks by number, and a part with neither asks for
            // the lock at 0.0.
            if (pPart->GetLockPosition() > 0.1)
                m_attrLockData.Merge(pField->GetLockAttr(pPart->GetLockPosition()));
            else if (pPart->GetLockNumber() > 0 && pPart->HasLockNumber())
                m_attrLockData.Merge(pField->GetLockAttr(pPart->GetLockNumber()));
            else
                m_attrLockData.Merge(pField->GetLockAttr(0.0));
        });
}

// Measures ---------------------------------------------------------------------------------------------------

void CTarmexDoorFittingWorking::SetFormulaMeasure()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return FittingContext(pPart); },
        [&] {
            CPbzWorkPiece& bar = *m_pWorkPiece;
            const CPbzWorking& working = *m_pWorking;
            const CPbzField* pField = pPart->GetField();
            const long lUseCase = bar.GetUseCase();
            const long lSystem = bar.GetSystem();
            const double dChamber = bar.GetChamber();
            const long lDoorSystem = pField ? pField->GetDoorSystem(false) : 0;
            const long lDoorSystem2 = pField ? pField->GetDoorSystem(true) : 0;
            // The work distance is chosen by the door system asked for with false; the cylinder
            // distance further down uses the one asked for with true. The two must not be
            // exchanged.
            const double dSystemWorkDistance = CPbzTools::SelectSystemWorkDistance(lDoorSystem, pPart);
            const bool bVent = CPbzTools::IsVent(lUseCase);
            const CString strArticle = bar.GetArticle();
            const CString strVentFrameArticle = CTarmexDoorHelperTools::GetArticle(pField ? pField->GetVentFrame() : nullptr);
            CTarmexRebateProfileData& rebateProfiles = *CTarmexDBHandling::GetObjectRebateProfileData();

            CEavAttrList measures;
            measures.Merge(working.GetWorkingInfo());
            measures.AddDouble(L"Chamber", dChamber);
            measures.AddBool(L"bEmergencyProfile", bar.IsEmergencyProfile());

            if (IsOneOf(lSystem, {105, 223, 237}) && bVent) {
                const CEavAttrList& profileMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
                // The measure is left out, not set to 0, when the article does not list an insert
                // depth.
                if (profileMeasures.Includes(L"dInsertDepth"))
                    measures.AddDouble(L"InsertDepth", profileMeasures.GetDouble(L"dInsertDepth"));
            }

            // The work-distance and side-distance offsets of the leaf's door-vent type.
            double dWorkOffset = 0.0;
            double dSideOffset = 0.0;
            const CString strDoorVentType = CPbzTools::GetDoorVentType(strVentFrameArticle);
            // This type is found as part of the text, while the outward type below must match in
            // full. On system 85 an inward vent gets 1.5 and 5.5; on another system it gets 10 and
            // 10.
            if (strDoorVentType.Find(L"nach innen aufschlagend") >= 0) {
                if (bVent) {
                    dWorkOffset = lSystem == 85 ? 1.5 : 10.0;
                    dSideOffset = lSystem == 85 ? 5.5 : 10.0;
                } else {
                    if (CPbzTools::IsDoubleVentProfile(lUseCase))
                        dWorkOffset = 10.0;
                    // Comes after the double-vent test and overrules it: a double-vent bar of
                    // system 85 ends with -7, not 10.
                    if (lSystem == 85)
                        dWorkOffset = -7.0;
                }
            } else if (strDoorVentType == L"Tuerfluegel, nach aussen aufschlagend") {
                if (lSystem == 85) {
                    // The work offsets of the inward type with the roles exchanged: there the vent
                    // has 1.5 and the other bars -7, here the vent has -7 and the others 1.5.
                    dWorkOffset = bVent ? -7.0 : 1.5;
                    if (bVent)
                        dSideOffset = 5.5;
                }
            } else if (IsOneOf(lSystem, {200, 25, 26, 201}) && lUseCase == s_lUseCaseDoubleDoor &&
                       IsOneOf(bar.GetProfileType(), {79, 80}) && !bar.IsDoorVariant()) {
                // Reached only when the door-vent type is neither of the two above, for instance
                // when it is empty.
                dWorkOffset = 5.0;
            }

            const double dCylinderDistance = SystemData().GetSystemLockCylinderDistance(lDoorSystem2) + dSideOffset;
            // With a system distance of 20, a side offset of 5.5 and a lock offset of 2, the
            // cylinder distance is 25.5 and the lock side 27.5. Bars that are no vent use this
            // value unchanged.
            const double dLockSide = m_attrLockData.GetDouble(L"YLockCylinderOffset", 0.0) + dCylinderDistance;
            double dSideDistance = dLockSide;
            if (bVent) {
                const bool bVariant = pField && pField->IsVariant();
                if (lSystem == 105) {
                    // On system 105 the chamber alone decides and the lock plays no part. The
                    // comparison is exact, so a chamber of 62 gives 39 and one of 62.5 gives 0.
                    dSideDistance = dChamber == 62.0 ? 39.0 : dChamber == 54.0 ? 22.0 : dChamber == 74.0 ? 49.0 : 0.0;
                } else if (lSystem == 223) {
                    // A variant field drops the lock's own offset: with a cylinder distance of 20
                    // it gives 30 at chamber 74 and 20 at other chambers. System 237 does the same
                    // at chamber 76.
                    dSideDistance = bVariant ? dCylinderDistance + (dChamber == 74.0 ? 10.0 : 0.0) : dLockSide;
                } else if (lSystem == 237) {
                    dSideDistance = bVariant ? dCylinderDistance + (dChamber == 76.0 ? 10.0 : 0.0) : dLockSide;
                } else if (strDoorVentType.Find(L"Paneeltuerfluegel, nach aussen") >= 0) {
                    // Tested before the fixed distances below, so a panel leaf of this type on
                    // system 75 gets the lock side less 15 and not 13.75.
                    dSideDistance = dLockSide - 15.0;
                } else if (lSystem == 75) {
                    dSideDistance = 13.75;
                } else if (lSystem == 67 || lSystem == 66) {
                    dSideDistance = 15.75;
                }
            }
            measures.AddDouble(L"SideDistance", dSideDistance);
            // A lock without one of these values gives 0, so the formulas find the names even when
            // no lock data was read.
            for (const wchar_t* pszName : {L"BoltOffset", L"TurningHandleOffset", L"LockBoltDistance", L"LockHandleHeight"})
                measures.AddDouble(pszName, m_attrLockData.GetDouble(pszName, 0.0));
            // A negative lock offset is raised to 0.
            measures.AddDouble(L"CylinderDistance", std::max(0.0, m_attrLockData.GetDouble(L"XLockCylinderOffset", 0.0)));

            // The PBZ depth is the bar's: worked out once, then kept with the bar.
            const long lOpeningDirection = working.GetOpeningDirection() != 0
                                               ? working.GetOpeningDirection()
                                               : CPbzTools::GetOpeningDirection(pField, working.GetLeafFlag());
            // The direction passed on is the working's own; a value of 0 there counts as not set
            // and is replaced by the field's direction for this leaf.
            const double dPbzDepth = CTarmexDoorHelperTools::GetBarDepth(&bar, lDoorSystem, lOpeningDirection);
            measures.AddDouble(L"PBZDepth", dPbzDepth);

            // Both start with the same value, and the branch below may part them: dSystemWork is
            // what goes to the formulas, dWorkDistance a term on the way to it.
            double dWorkDistance = dWorkOffset + dSystemWorkDistance;
            double dSystemWork = dWorkDistance;
            const long lWorkingType = working.GetWorkingType();
            // The rebate has a say only for an outward-opening leaf on a double-vent bar or a bar
            // of use case 58, and not for working types 18 and 22.
            if (lOpeningDirection == s_lOpeningDirectionOutward && lWorkingType != 18 && lWorkingType != 22 &&
                (CPbzTools::IsDoubleVentProfile(lUseCase) || lUseCase == s_lUseCaseDoubleDoor)) {
                const double dRebateWorkDistance =
                    rebateProfiles.GetPBZWorkDistance(strArticle, s_lOpeningDirectionOutward);
                if (dRebateWorkDistance > 0.0) {
                    // A distance stored for the rebate profile replaces the computed one, except
                    // where both the door system and the vent frame's article are Dorvik HD; there
                    // the system's distance stays.
                    dSystemWork = CPbzTools::ContainSystem_Dorvik_HD_Profiles(lDoorSystem) &&
                                          CPbzTools::Is_Dorvik_HD_Article(strVentFrameArticle)
                                      ? dWorkDistance
                                      : dRebateWorkDistance;
                } else {
                    // No stored distance: it is derived from depths instead. The reset to 0
                    // matters for a bar whose rebates are of another type, as nothing is
                    // subtracted for it then.
                    dWorkDistance = 0.0;
                    const double dSystemDepth = SystemData().GetSystemDepth(lDoorSystem);
                    const auto IsWorkRebate = [](const CPbzFalz& falz) { return falz.GetType() == 4 || falz.GetType() == 9; };
                    // Held as a copy because it may be replaced by the right rebate, which is
                    // looked at only when the left one is not of type 4 or 9.
                    CPbzFalz rebate = bar.GetFalz(PBZ::eSideLeft);
                    bool bRebate = IsWorkRebate(rebate);
                    if (!bRebate) {
                        rebate = bar.GetFalz(PBZ::eSideRight);
                        bRebate = IsWorkRebate(rebate);
                    }
                    // A rebate depth of 9 gives 15 - 9 = 6. A depth of up to 0.1 counts as not
                    // given and leaves 0.
                    if (bRebate && rebate.GetWeltDepth() > 0.1)
                        dWorkDistance = 15.0 - rebate.GetWeltDepth();
                    // With a PBZ depth of 70, a system depth of 60, a rebate term of 6 and a
                    // system distance of 2 this gives 10 - 6 + 2 = 6. System 85 uses the door-vent
                    // offset in place of the rebate term and adds it: an offset of 1.5 gives 10 +
                    // 1.5 + 2 = 13.5.
                    dSystemWork = lSystem == 85 ? (dPbzDepth - dSystemDepth) + dWorkOffset + dSystemWorkDistance
                                                : (dPbzDepth - dSystemDepth) - dWorkDistance + dSystemWorkDistance;
                }
            }
            // Stands after the rebate branch because it overrules it: for these bars the result is
            // 17 plus the door-vent offset, without the system's own work distance.
            if ((lUseCase == 31 || lUseCase == 166) && IsOneOf(lDoorSystem, {25, 26, 200, 201}))
                dSystemWork = dWorkOffset + 17.0;
            measures.AddDouble(L"SystemWorkDistance", dSystemWork);

            measures.AddDouble(L"ProfileDepth", bar.GetDepth());
            double dOffsetAK = 0.0;
            const double dLeftRebateDepth = bar.GetFalzLeft().GetWeltDepth();
            // Only a left rebate depth of exactly 14 or 15 counts, giving 9 or 10; other bars pass
            // 0.
            if ((CPbzTools::IsAK_System(lSystem) || CPbzTools::IsSL_System(lSystem)) &&
                IsOneOf(bar.GetProfileType(), {506, 514, 515}) && (dLeftRebateDepth == 14.0 || dLeftRebateDepth == 15.0))
                dOffsetAK = dLeftRebateDepth - 5.0;
            measures.AddDouble(L"OffsetAK", dOffsetAK);
            measures.AddDouble(L"Reinforce", bar.GetOutReinforce());
            // A bar 75 deep with a PBZ depth of 70 gives 5. If either depth is missing the offset
            // is 0, as the difference would otherwise be a whole bar depth.
            measures.AddDouble(L"DepthPBZOffset",
                               dPbzDepth > 0.1 && bar.GetDepth() != 0.0 ? bar.GetDepth() - dPbzDepth : 0.0);
            measures.AddDouble(L"Length", bar.GetLength());

            // Only sliding openings get the rail measures, and a rail the article does not list
            // counts as 0.
            if (pField && CTarmexOpeningTypeWords::IsOfFamily(*pField, L"SlidingOpening")) {
                const CEavAttrList& profileMeasures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
                measures.AddDouble(L"RailHigh", profileMeasures.GetDouble(L"dRailHigh", 0.0));
                measures.AddDouble(L"InnerRailMiddle", profileMeasures.GetDouble(L"dInnerRailMiddle", 0.0));
                measures.AddDouble(L"OuterRailMiddle", profileMeasures.GetDouble(L"dOuterRailMiddle", 0.0));
            }

            measures.Merge(m_attrLockData);
            // Adds what the helper worked out for itself, such as the "BasicDistance" that the
            // close sequence selector's helper sets in its Init; the helper must have been
            // initialised by then.
            if (m_pWorkingHelper)
                measures.Merge(m_pWorkingHelper->GetFormulaMeasure());
            // The list is moved into the formula, so it must not be read after this line.
            SetFormula(CEavCalcFormula(std::move(measures)));
        });
}

void CTarmexDoorFittingWorking::SetMacros()
{
    // The base goes first because a helper may rework the finished macros: the centre gasket's
    // helper uses them as templates for its own list.
    CTarmexWorking::SetMacros();
    if (m_pWorkingHelper)
        m_pWorkingHelper->SetMacros();
}

// Side changes -----------------------------------------------------------------------------------------------

void CTarmexDoorFittingWorking::SetRefPointChangeParameter()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    EavCatchChain(
        s_pszSource, __LINE__, [&] { return FittingContext(pPart); },
        [&] {
            // Sliding and fold-sliding openings have rules of their own and leave here, before the
            // DIN hand is looked at.
            if (CPbzTools::IsSlidingOpening(m_lOpeningKind)) {
                SetRefPointChangeParameterForSlidingOpening();
                return;
            }
            if (CPbzTools::IsFoldSlidingOpening(m_lOpeningKind)) {
                SetRefPointChangeParameterForFoldSlidingOpening();
                return;
            }
            // A helper that answers false has settled the sides itself, as the clip corner and the
            // pivot-window connector do. With true its swaps stand and the DIN rule below may add
            // another.
            if (m_pWorkingHelper && !m_pWorkingHelper->SetRefPointChangeParameter())
                return;

            const CPbzField* pField = pPart->GetField();
            const long lUseCase = m_pWorkPiece->GetUseCase();
            const long lPositionCode = m_pWorkPiece->GetPositionCode();
            const bool bPassive = m_pWorkingHelper && m_pWorkingHelper->IsFittingWorkingForPassiveLeaf();
            const bool bAst = pField && CPbzTools::IsAST_Door(pField->GetOpeningTypeAsLong());
            // Chooses the leaf whose hand and opening direction are asked for below, true being
            // the active leaf.
            bool bLeaf = true;
            if (CPbzTools::IsVent(lUseCase) || CPbzTools::IsDoubleVentProfile(lUseCase)) {
                // A vent with 2 in bits 12 to 15. A helper for passive-leaf fittings, such as the
                // contact plate's, asks for the active leaf here, and other fittings for the
                // passive one; PBZ use case 29 turns this round.
                if ((lPositionCode & 0xF000) == 0x2000) {
                    if (m_pWorking->GetPbzUseCase() == 29)
                        bLeaf = !bPassive;
                    else
                        bLeaf = bPassive;
                } else if (bAst && bPassive) {
                    bLeaf = false;
                }
            } else if (!m_pWorking->GetLeafFlag()) {
                // On a bar that is no vent, with the leaf flag unset, a working without a helper
                // takes the passive leaf. With the contact plate's helper it takes the active
                // leaf, but the passive one on an AST door.
                if (!m_pWorkingHelper)
                    bLeaf = false;
                else if (bAst)
                    bLeaf = !bPassive;
                else
                    bLeaf = bPassive;
            } else if (bAst && bPassive) {
                bLeaf = false;
            }

            // An AST door swaps for a DIN right leaf however it opens. Other doors swap for inward
            // with DIN right or outward with DIN left; outward with DIN right stays as it is.
            const bool bRule = bAst ? CPbzTools::IsDIN_Rechts(pField, bLeaf)
                                    : (CPbzTools::IsInwardOpening(pField, bLeaf) && CPbzTools::IsDIN_Rechts(pField, bLeaf)) ||
                                          (CPbzTools::IsOutwardOpening(pField, bLeaf) && CPbzTools::IsDIN_Links(pField, bLeaf));
            if (!bRule || !IsSideChangeUseCase(lUseCase))
                return;
            // The same mirroring acts along the bar when it lies and across it when it stands; a
            // bar that is neither gets no swap.
            if (CPbzTools::IsHorizontal(lPositionCode))
                SetChangeStartEndSide();
            else if (CPbzTools::IsVertical(lPositionCode))
                SetChangeLeftRightSide();
        });
}

void CTarmexDoorFittingWorking::SetRefPointChangeParameterForSlidingOpening()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] { return FittingAndBarContext(pPart, m_pWorkPiece); },
        [&] {
            // On sliding openings only working types 84 and 306 ask their helper. A false answer
            // ends the method, while the centre gasket's helper answers true and so lets the
            // left-right test below follow its front-back swap.
            const long lWorkingType = m_pWorking->GetWorkingType();
            if ((lWorkingType == 84 || lWorkingType == 306) && m_pWorkingHelper &&
                !m_pWorkingHelper->SetRefPointChangeParameter())
                return;
            if (IsOneOf(m_pWorkPiece->GetUseCase(), {198, 200, 202, 296}) && (m_pWorkPiece->GetPositionCode() & 0xF) == 3)
                SetChangeLeftRightSide();
        });
}

void CTarmexDoorFittingWorking::SetRefPointChangeParameterForFoldSlidingOpening()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] { return FittingAndBarContext(pPart, m_pWorkPiece); },
        [&] {
            const long lPositionCode = m_pWorkPiece->GetPositionCode();
            // The position code is read in three parts: 0x113 has side 3, the mark 0x10 and the
            // kind 0x100.
            const long lSide = lPositionCode & 0xF;
            const bool bMarked = (lPositionCode & 0x10) != 0;
            const bool bKind100 = (lPositionCode & 0xF00) == 0x100;
            const long lProfileType = m_pWorkPiece->GetProfileType();
            // Asked of the bar's own field and always for the active leaf, whatever leaf the
            // working belongs to.
            const bool bInward = CPbzTools::IsInwardOpening(m_pWorkPiece->GetField(), true);
            switch (static_cast<long>(m_pWorkPiece->GetUseCase())) {
            case 178:
                // The front-back swaps of this case are separate steps and can add up. An unmarked
                // bar of type 292, subtype 7 and kind 0x100 on an inward-opening field with
                // working type 18 gets three of them, so removing one changes the outcome.
                if (lProfileType == 292) {
                    const long lSubType = m_pWorkPiece->GetSubType();
                    if (IsOneOf(lSubType, {7, 71, 72, 73, 74}) && bKind100)
                        SetChangeFrontBackSide();
                    else if (IsOneOf(lSubType, {4, 8, 81}))
                        SetChangeFrontBackSide();
                }
                // The mark goes before the kind: code 0x113 carries both and is handled here, not
                // in the branch below.
                if (bMarked) {
                    if (lSide == 3)
                        SetChangeLeftRightSide();
                    if (lProfileType == 292 && bInward)
                        SetChangeFrontBackSide();
                } else if (bKind100) {
                    // An unmarked bar of profile type 286 swaps left and right on side 3, as a
                    // marked one does; other profile types swap on side 1.
                    if (lProfileType == 286) {
                        if (lSide == 3)
                            SetChangeLeftRightSide();
                        if (bInward)
                            SetChangeFrontBackSide();
                    } else {
                        if (lSide == 1)
                            SetChangeLeftRightSide();
                        if (lProfileType == 292) {
                            if (m_pWorking->GetWorkingType() == 18)
                                SetChangeFrontBackSide();
                            if (bInward)
                                SetChangeFrontBackSide();
                        }
                    }
                }
                break;
            case 200:
                // A marked bar swaps on side 3, an unmarked one of kind 0x100 on side 1. An
                // unmarked bar of another kind gets no swap.
                if (bMarked ? lSide == 3 : bKind100 && lSide == 1)
                    SetChangeLeftRightSide();
                break;
            case 198:
            case 296:
                // Mark and kind do not count for these two use cases.
                if (lSide == 3)
                    SetChangeLeftRightSide();
                break;
            case 201:
                // The helper alone sets the sides here. Its answer is not needed, since no further
                // rule follows.
                if (m_pWorkingHelper)
                    m_pWorkingHelper->SetRefPointChangeParameter();
                break;
            default:
                break;
            }
        });
}
