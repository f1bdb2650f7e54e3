/*
 * Computes where a top door closer is machined on a bar and rewrites the masses of its macros to
 * fit that bar. Init derives the opening direction, visible width, side flags and formula
 * measures, and the search key then takes up the direction. SetExInfo turns the found rule row
 * into distances, which SetRefPointChangeParameter reads to settle the left/right flag.
 * ChangeMeasures combines the distances, the flag and the visible width into one formula per mass
 * and applies them to each macro. Those distances are in tenths of a millimetre, whereas profile
 * widths and welts are in millimetres and are multiplied by ten before they meet.
 */
#include "workings/fitting/TarmexTopDoorCloserHelper.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "fittings/PbzWorkArticleData.h"
#include "geo/GeoFunc.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexTopDoorCloserHelper.cpp";

using Tools = CTarmexDoorHelperTools;

static void Trace(const wchar_t* pszText, long lLine)
{
    CEavTracer::GetObjectW().Trace(pszText, s_pszSource, lLine);
}

// A joint's chamber: that of the bar joined there.
static double HalfChamber(const CPbzConnection* pConnection)
{
    // The joined bar is dereferenced without a test, so HasBar must have passed for this joint
    // first.
    return pConnection->GetConnectedProfile()->GetChamber() / 2.0;
}

static bool HasBar(const CPbzConnection* pConnection)
{
    return pConnection && pConnection->GetConnectedProfile();
}

// Collects the measures in a local list and hands them over only at the very end, so an early
// false return passes on no formula measures. Members such as the opening direction and the side
// flags are already set by then.
bool CTarmexTopDoorCloserHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        // The hinge, the opening direction and the rebate profile are all read from the field, so
        // nothing below can work without one.
        if (!pField) {
            Trace(L"CTarmexTopDoorCloserHelper::Init : no field", __LINE__);
            return Refuse(L"the door closer {f} lies in no field");
        }
        const long lType = m_pWorking->GetWorkingType();
        const long lCode = pPart->GetFittingPartCode();
        const long lInstallType = pPart->GetInstallType();
        const long lSystem = m_pWorkPiece->GetSystem();
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const bool bVent = CPbzTools::IsVent(lUseCase);
        const bool bLeaf = m_pWorking->GetLeafFlag();
        const CString strArticle = m_pWorkPiece->GetArticle();
        CTarmexRebateProfileData* pRebateData = CTarmexDBHandling::GetObjectRebateProfileData();
        CEavAttrList measures;
        const CPbzFittingPart* pHinge = pField->GetHinge(0, nullptr);

        const CEavAttrList& partInfo = pPart->GetInfo();
        // A part that does not name its leaf counts as mounted on the active leaf.
        const bool bActiveLeaf = !partInfo.Includes(L"InstallVent") || partInfo.GetString(L"InstallVent") == L"ActiveLeaf";
        // Kept as a member because the search key and the visible-width report need the same
        // direction later.
        m_lOpeningDirection = CPbzTools::GetOpeningDirection(pField, bActiveLeaf);

        // The hinge offset.
        double dHinge = 0.0;
        // The hinge offset is built by overwriting: each later block that applies replaces the
        // earlier value, so the order of the blocks decides. For example, -18 from this test
        // becomes 2.5 on system 235. Without a hinge only system 235 and the field type can move
        // it from 0.
        if (m_lOpeningDirection == 30400 && pHinge &&
            Tools::GetVentFrameDoorVentType(pField).Find(L"nach innen aufschlagend") >= 0)
            dHinge = pHinge->GetFittingType() == 19 ? -18.0 : -5.0;
        if (lSystem == 235) {
            dHinge = 2.5;
        } else if ((lSystem == 30 || lSystem == 46) && pHinge) {
            const long lHinge = pHinge->GetFittingPartCode();
            // The same hinge code can give different offsets by system: 31819 gives 3.0 on systems
            // 30 and 46 but 2.0 on 41, 44 and 45, where it falls under the default.
            dHinge = lHinge == 30302 ? 2.5 : lHinge == 31819 ? 3.0 : lHinge == 31822 ? 0.0 : 5.0;
        } else if (IsOneOf(lSystem, {41, 44, 45}) && pHinge) {
            const long lHinge = pHinge->GetFittingPartCode();
            dHinge = lHinge == 30302 ? 2.5 : lHinge == 31822 ? 0.0 : 2.0;
        }
        // These two articles override the system's value. Another article of code 31526 keeps it,
        // for instance 5.0 on system 30.
        if (pHinge && pHinge->GetFittingPartCode() == 31526) {
            if (pHinge->GetArticle() == L"842751")
                dHinge = 7.0;
            else if (pHinge->GetArticle() == L"842764")
                dHinge = -24.0;
        }
        // This is the one step that adds instead of replacing, so it has to come last. Article
        // 842751 in a field of type 15 gives 7 + 27 = 34, and system 235 without such a hinge
        // gives 2.5 + 27 = 29.5.
        if (pField->GetTypeCode() == 15 || pField->GetTypeCode() == 25)
            dHinge += 27.0;

        // The installation distance of a closer of working type 56.
        double dInstall = 0.0;
        // Other working types leave the distance at 0, and it is still written as "InstDist"
        // below.
        if (lType == 56) {
            // The table is asked only for bars that are neither vents nor of use case 58. Part
            // codes 31820 and 31821, and fields without such a rebate profile, skip the test as
            // well.
            const CPbzProfile* pRebate = pField->GetRebateProfile2(m_pWorkPiece, bLeaf);
            if (!bVent && lUseCase != 58 && pRebate && lCode != 31820 && lCode != 31821 &&
                !RebateProfileTakes(pRebate, m_lOpeningDirection, lUseCase))
                return false;
            const bool bSystemsA = IsOneOf(lSystem, {1, 3, 5, 8, 36, 47, 200, 201, 245});
            const bool bSystemsB = IsOneOf(lSystem, {30, 41, 45, 46});
            const bool bSystemsC = lSystem == 30 || lSystem == 46;
            // Fitting 31504 is tested first and wins when the field has both. With neither fitting
            // the distance stays 0.
            if (pField->HasFitting2(42, 31504)) {
                dInstall = lCode == 31329 ? (bSystemsA ? 125.0 : 128.0) : 183.0;
            } else if (pField->HasFitting2(42, 31505)) {
                // The system group matters only within a part code. With code 31329, system 36
                // gives 145, system 30 gives 79.5 and a system in neither list gives 148.
                if (lCode == 31329)
                    dInstall = bSystemsA ? 145.0 : bSystemsB ? 79.5 : 148.0;
                else if (lCode == 31820)
                    dInstall = bSystemsC ? 133.0 : 200.0;
                else if (lCode == 31821)
                    dInstall = bSystemsC ? 78.0 : 200.0;
                else
                    dInstall = bSystemsB ? 92.0 : 200.0;
            }
        }

        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        // A missing work side becomes 0, which reads no visible width below, since only 3 and 5
        // do.
        m_lWorkSide = info.GetLong(L"WorkSide", 0);
        // A missing "StartEndSide" is treated like the value 2.
        const bool bStartEnd = !info.Includes(L"StartEndSide") || info.GetLong(L"StartEndSide") == 2;
        measures.AddDouble(L"InstDist", dInstall);

        // Side flags.
        if (IsOneOf(lInstallType, {30365, 30368, 32450}) && lCode == 30369)
            m_bChangeLeftRightSide = !m_bChangeLeftRightSide;
        if (!bStartEnd) {
            m_bChangeStartEndSide = !m_bChangeStartEndSide;
            if (lType != 56 && lCode != 31445)
                m_bChangeLeftRightSide = !m_bChangeLeftRightSide;
        }
        // Opening direction 30400 swaps front and back, and swaps left and right with it except
        // for code 31445. It can therefore undo a left/right flip made just above.
        if (m_lOpeningDirection == 30400 && lType != 56) {
            m_bChangeFrontBackSide = !m_bChangeFrontBackSide;
            if (lCode != 31445)
                m_bChangeLeftRightSide = !m_bChangeLeftRightSide;
        }

        // Rebate-profile values.
        double dLengthOffset = 0.0;
        if (const CPbzProfile* pRebate = pField->GetRebateProfile(bLeaf)) {
            // Remembered so that ReportVisibleWidth can name the profile the width was read from.
            m_pRebateProfile = pRebate;
            const CString strRebate = pRebate->GetArticle();
            if (m_lWorkSide == 3)
                m_dVisibleWidth = pRebateData->GetFrontWidthVisible(strRebate, m_lOpeningDirection);
            else if (m_lWorkSide == 5)
                m_dVisibleWidth = pRebateData->GetBackWidthVisible(strRebate, m_lOpeningDirection);
            // Without a rebate profile the length offset stays 0 and the visible width is not set
            // here.
            dLengthOffset = pRebateData->GetLengthOffset(strRebate, m_lOpeningDirection);
        }

        // Basic distances.
        double dBasic = 0.0, dBasic2 = 0.0;
        // "BasicDistance" is measured for the end being worked and "BasicDistance2" for the
        // opposite one. On use cases 31 and 204 only the first takes off the leaf's distance from
        // the outer frame: a hinge offset of 5 and a distance of 12 give -7 and 5.
        if (lUseCase == 31 || lUseCase == 204) {
            dBasic = dHinge - CPbzTools::GetDoorVentDistanceOfOuterFrame(strArticle, pField, true, true);
            dBasic2 = dHinge;
        } else if (lUseCase == 58) {
            // A width below 0.1 mm counts as not found. The result of Refuse is dropped because
            // ReportVisibleWidth follows with the reason for the value and supplies the return.
            if (m_dVisibleWidth < 0.1 && lType != 56) {
                Refuse(L"on the double-door frame bar (use case 58) the door closer needs the rebate profile's visible width; "
                       L"it is {v} mm",
                       {}, m_dVisibleWidth);
                return ReportVisibleWidth();
            }
            // Both distances are equal here, as they come from the profile's outer welt and not
            // from the joints.
            dBasic = dBasic2 = pRebateData->GetWeltOuter(strArticle, m_lOpeningDirection) + dLengthOffset + dHinge;
        } else {
            const CPbzConnection* pFirst = m_pWorking->GetConnection();
            const CPbzConnection* pSecond = m_pWorking->GetConnection2();
            // Both joints are needed whichever end is worked, because each one supplies one of the
            // two distances.
            if (!HasBar(pFirst) || !HasBar(pSecond)) {
                Trace(L"CTarmexTopDoorCloserHelper::Init : a connection or its bar is missing", __LINE__);
                return RefuseMissingJoints(pFirst, pSecond);
            }
            // Each value runs from an end of the bar to the inner edge of the bar joined near it.
            // On a 2000 mm bar with chambers of 60, a first joint at 30 gives 30 + 30 = 60, and a
            // second joint at 1960 gives 2000 - (1960 - 30) = 70.
            const double dEnd1 = pFirst->GetPosition() + HalfChamber(pFirst);
            const double dEnd2 = m_pWorkPiece->GetLength() - (pSecond->GetPosition() - HalfChamber(pSecond));
            // The start/end choice swaps the two ends. With the values 60 and 70, a "StartEndSide"
            // of 2 puts 70 into the first distance and 60 into the second.
            dBasic = dLengthOffset + (bStartEnd ? dEnd2 : dEnd1) + dHinge;
            dBasic2 = dLengthOffset + (bStartEnd ? dEnd1 : dEnd2) + dHinge;
        }
        measures.AddDouble(L"BasicDistance", dBasic);
        measures.AddDouble(L"BasicDistance2", dBasic2);

        // Active leaf width and the guide rails.
        const double dWidth = info.GetDouble(L"VentSize", 0.0);
        if (info.Includes(L"VentSize"))
            measures.AddDouble(L"ActiveLeafWidth", dWidth);
        if (lCode == 30370 || lCode == 31462) {
            double dRail = 0.0;
            const CString& strPart = pPart->GetArticle();
            if (strPart == L"Veskor Gleitschiene") {
                if (lInstallType != 30365 && lInstallType != 30366)
                    return Refuse(L"the guide rail {f} needs the install type 30365 or 30366; it has {0}", {lInstallType});
                // The range is half open: 900 mm is accepted and 1250 mm is refused.
                if (dWidth < 900.0 || dWidth >= 1250.0)
                    return Refuse(L"the guide rail {f} fits an active leaf 900 to 1250 mm wide; the leaf (\"VentSize\") is {v} mm",
                                  {}, dWidth);
                const bool bNarrow = dWidth < 1007.0;
                // The leaf width picks the shorter or longer rail and the install type moves both
                // by 100. A 950 mm leaf gives 605 with type 30365 and 705 with 30366; from 1007 mm
                // on it is 705 and 805.
                dRail = lInstallType == 30365 ? (bNarrow ? 605.0 : 705.0) : (bNarrow ? 705.0 : 805.0);
            } else if (strPart == L"Lunaro Gleitschiene") {
                if (dWidth < 900.0 || dWidth >= 1250.0)
                    return Refuse(L"the guide rail {f} fits an active leaf 900 to 1250 mm wide; the leaf (\"VentSize\") is {v} mm",
                                  {}, dWidth);
                // A leaf of exactly 1000 mm already takes the longer value, 820.
                dRail = dWidth < 1000.0 ? 706.0 : 820.0;
            } else if (lInstallType == 30367) {
                // Reached only by rails of another article with install type 30367. They get "B"
                // from the clear width between the joints instead of "a" from the leaf width.
                double dB = 0.0;
                if (!GetGuideRailB(dLengthOffset, dB))
                    return false;
                measures.AddDouble(L"B", dB);
            }
            // "a" is left out of the list when no rail length was chosen, so it is never passed on
            // as 0.
            if (dRail > 0.1)
                measures.AddDouble(L"a", dRail);
        }
        if (bVent) {
            const PBZ::EProfileSide eSide = m_pWorkPiece->GetSideIndicator() == 1 ? PBZ::eSideRight : PBZ::eSideLeft;
            measures.AddDouble(L"SecondWelt", m_pWorkPiece->GetFalz(eSide).GetWelt());
        }
        SetFormulaMeasure(measures);
        return true;
    });
}

// Picks 34 or 88 by the clear width left between the two joined bars. The output is written only
// when the method returns true, and Init stops on false.
bool CTarmexTopDoorCloserHelper::GetGuideRailB(double dLengthOffset, double& dB) const
{
    const CPbzField* pField = m_pWorking->GetFittingPart()->GetField();
    const CPbzConnection* pFirst = m_pWorking->GetConnection();
    const CPbzConnection* pSecond = m_pWorking->GetConnection2();
    if (!HasBar(pFirst) || !HasBar(pSecond)) {
        Trace(L"CTarmexTopDoorCloserHelper::Init : a guide-rail connection or its bar is missing", __LINE__);
        return RefuseMissingJoints(pFirst, pSecond);
    }
    // The two vent distances differ only in the third argument. For a side number other than 1
    // both calls are the same, so the same distance is taken off twice.
    const bool bOuter = pField->GetSideNumber() != 1;
    const CString strVent = Tools::GetArticle(pField->GetVentFrame());
    const double dVent1 = CPbzTools::GetDoorVentDistanceOfOuterFrame(strVent, pField, true, true);
    const double dVent2 = CPbzTools::GetDoorVentDistanceOfOuterFrame(strVent, pField, bOuter, true);
    double dClear = 0.0;
    if (m_pWorkPiece->GetUseCase() == 58) {
        double dExtra = 0.0;
        if (pField->GetTypeCode() == 50) {
            // A straight joint (0 or pi) continues the leaf: measure to the far joint of that side.
            const auto IsStraight = [](double dAngle) {
                return std::fabs(dAngle - std::numbers::pi) < 0.001 || std::fabs(dAngle) < 0.001;
            };
            // When the leaf runs on over a straight joint, the joint at the far end of the linked
            // side takes this one's place. The positions then belong to different bars, so the
            // neighbour's length less 30 is added to bridge them. It has to be read before pFirst
            // is replaced.
            if (IsStraight(pFirst->GetAngle())) {
                dExtra = pFirst->GetConnectedProfile()->GetLength() - 30.0;
                const CPbzConnectionSide* pSide = pFirst->GetConnectionSide();
                pFirst = pSide ? pSide->GetFirstConnection() : nullptr;
            }
            // pFirst may have become null or a joint without a bar above, in which case this step
            // is skipped and the test below refuses.
            if (HasBar(pFirst) && IsStraight(pSecond->GetAngle())) {
                // Here this bar's own length is the bridge, because the second joint now lies on
                // the side linked to it.
                dExtra = m_pWorkPiece->GetLength() - 30.0;
                const CPbzConnectionSide* pSide = pSecond->GetConnectionSide();
                pSecond = pSide ? pSide->GetLastConnection() : nullptr;
            }
            if (!HasBar(pFirst) || !HasBar(pSecond)) {
                Trace(L"CTarmexTopDoorCloserHelper::Init : the side linked to a guide-rail connection is missing", __LINE__);
                return Refuse(L"the guide rail continues over a straight joint, but the far joint of that side joins no bar");
            }
        }
        // The width runs between the inner edges of the joined bars, less both vent distances.
        // Joints at 30 and 1460 with chambers of 60 and vent distances of 10 give 1460 - 30 - 30 -
        // 30 - 10 - 10 = 1350. The length offset plays no part on use case 58.
        dClear = pSecond->GetPosition() - HalfChamber(pSecond) - pFirst->GetPosition() - HalfChamber(pFirst) - dVent1 - dVent2 + dExtra;
    } else {
        dClear = pSecond->GetPosition() - HalfChamber(pSecond) - pFirst->GetPosition() - HalfChamber(pFirst) - dVent1 - dVent2 -
                 2.0 * dLengthOffset;
    }
    // The limit itself belongs to the smaller widths: 1350 gives 88, and only more than that gives
    // 34.
    dB = dClear > 1350.0 ? 34.0 : 88.0;
    return true;
}

void CTarmexTopDoorCloserHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Only working type 56 narrows the search here; for other types the key is left as it
        // came.
        if (m_pWorking->GetWorkingType() != 56)
            return;
        key.SetOpeningDirection(m_lOpeningDirection);
        // The key gets more specific step by step. A vent is searched by direction alone, use case
        // 58 adds the rebate profile when there is one, and other bars add their own article too.
        if (CPbzTools::IsVent(m_pWorkPiece->GetUseCase()))
            return;
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, m_pWorking->GetLeafFlag()) : nullptr)
            key.SetRebateProfile(pRebate->GetArticle());
        if (m_pWorkPiece->GetUseCase() != 58)
            key.SetProfile(m_pWorkPiece->GetArticle());
    });
}

bool CTarmexTopDoorCloserHelper::SetRefPointChangeParameter()
{
    // This is the distance SetExInfo stores, so the rule row must have been evaluated before. If
    // it is missing it reads as 0, which clears the left/right flag for install types other than
    // 30368 and 32450.
    const double dMainPart = GetExInfoAttr().GetDouble(L"MainPartDistance", 0.0);
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lInstallType = pPart ? pPart->GetInstallType() : 0;
    const long lUseCase = m_pWorkPiece->GetUseCase();
    const bool bRowTypes = lInstallType == 30368 || lInstallType == 32450;
    // Types 30368 and 32450 keep the left/right change only on use cases 31 and 204, other types
    // only with a main-part distance of at least 0.1. The member itself is cleared, so
    // SetNewMeasures, which reads the same flag, then computes without mirroring.
    if ((bRowTypes && lUseCase != 31 && lUseCase != 204) || (!bRowTypes && dMainPart < 0.1))
        m_bChangeLeftRightSide = false;
    if (m_pAluWorking) {
        if (m_bChangeFrontBackSide)
            m_pAluWorking->SetChangeFrontBackSide();
        if (m_bChangeStartEndSide)
            m_pAluWorking->SetChangeStartEndSide();
        if (m_bChangeLeftRightSide)
            m_pAluWorking->SetChangeLeftRightSide();
    }
    return false;
}

void CTarmexTopDoorCloserHelper::SetExInfo(CPbzWorkArticleData* pHit)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        // Without a hit the stored distances are left untouched. Codes 31415 and 31416 are skipped
        // here and in ChangeMeasures alike, so the two lists of codes must stay in step.
        if (!pHit || (pPart && (pPart->GetFittingPartCode() == 31415 || pPart->GetFittingPartCode() == 31416)))
            return;
        // The row's formulas are evaluated against this single name, so they cannot refer to the
        // measures Init collected.
        CEavAttrList dummy;
        dummy.AddDouble(L"Dummy", 100.0);
        // Ties the row's columns to the names used by the rest of the class. SetNewMeasures and
        // SetRefPointChangeParameter look the values up by these exact strings.
        const std::pair<const wchar_t*, CString> aRows[] = {{L"UseCaseDistance", pHit->GetDistance()},
                                                            {L"RowDistance", pHit->GetMass4()},
                                                            {L"MainPartDistance", pHit->GetMass2()},
                                                            {L"RowShift", pHit->GetMass6()}};
        CEavAttrList distances;
        for (const auto& [pszName, strFormula] : aRows) {
            double dValue = 0.0;
            // A formula that cannot be evaluated adds no entry, and the readers then fall back to
            // their default of 0.
            if (Tools::Evaluate(strFormula, dummy, dValue, s_pszSource, __LINE__))
                distances.AddDouble(pszName, dValue);
        }
        SetExInfoAttr(distances);
    });
}

// Finds the main part that belongs to this closer and returns the distances of its rule row, or an
// empty list. Along the way it records in m_mainPartSearch how far it got, which
// RefuseWithoutMainPart later turns into a reason.
CEavAttrList CTarmexTopDoorCloserHelper::GetMainPartInfo()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const CPbzField* pField = m_pWorking->GetFittingField();
    if (!pField)
        return CEavAttrList();
    const CString strVent = pPart->GetInfo().GetString(L"InstallVent");
    // The two parts sit on opposite bars. A closer on use case 31 or 204 looks on the outer frame,
    // whose use case is read below; a closer on another bar looks on a bar of use case 31.
    long lTarget = 31;
    const long lUseCase = m_pWorkPiece->GetUseCase();
    // Cleared for each search so that a later refusal describes this one and not an earlier one.
    m_mainPartSearch = SMainPartSearch();
    if (lUseCase == 31 || lUseCase == 204) {
        // The outer frame of kind 2 is preferred and 5 is only the fallback.
        const CPbzProfile* pFrame = pField->GetOuterFrame(2) ? pField->GetOuterFrame(2) : pField->GetOuterFrame(5);
        if (!pFrame) {
            m_mainPartSearch.bNoOuterFrame = true;
            return CEavAttrList();
        }
        lTarget = pFrame->GetUseCase();
    }
    m_mainPartSearch.lTargetUseCase = lTarget;
    // Nothing when no candidate's lookup found rows; a lookup that found rows ends the search even when
    // none of its distances could be evaluated.
    const auto Search = [&](const CTVector<CPbzFittingPart*>& vctParts) -> std::optional<CEavAttrList> {
        for (const CPbzFittingPart* pCandidate : vctParts) {
            // A part with this closer's own article is not accepted as its main part, except when
            // the closer has code 31445.
            if (!pCandidate->IsMainPart() || (pCandidate->GetArticle() == pPart->GetArticle() && pPart->GetFittingPartCode() != 31445))
                continue;
            // The second search can meet the same parts again. Each is stored once so that the
            // count given in the refusal is right, and it is stored before its workings are looked
            // at so that a part without a suitable working still counts.
            std::vector<const CPbzFittingPart*>& vctMet = m_mainPartSearch.vctFlaggedMainParts;
            if (std::find(vctMet.begin(), vctMet.end(), pCandidate) == vctMet.end())
                vctMet.push_back(pCandidate);
            for (CPbzWorking* pWorking : pCandidate->GetWorkings()) {
                CPbzWorkPiece* pBar = pWorking->GetWorkPiece();
                if (!pBar || pBar->GetUseCase() != lTarget || !CPbzTools::IsHorizontal(pBar->GetPositionCode()))
                    continue;
                // Counted before the lookup runs, which lets the refusal tell a missing working
                // from a working without a rule row.
                ++m_mainPartSearch.lLookups;
                // Not Init'ed: its opening direction stays 0, as the main part's own key expects.
                CTarmexTopDoorCloserHelper main;
                main.SetWorking(pWorking);
                main.SetWorkPiece(pBar);
                if (std::optional<CEavAttrList> info = Tools::GetNestedLookupInfo(main, m_pWorkPiece, pWorking))
                    return info;
                // Only the first suitable working of a candidate is looked up. If it finds
                // nothing, the search moves on to the next candidate.
                break;
            }
        }
        return std::nullopt;
    };
    // Parts with the same "InstallVent" come first. The search without that filter runs only if
    // none of them found rows.
    std::optional<CEavAttrList> info = Search(pField->GetFittings(pPart->GetFittingType(), L"InstallVent", strVent));
    if (!info)
        info = Search(pField->GetFittings(pPart->GetFittingType(), CString(), CString()));
    return info.value_or(CEavAttrList());
}

// Expects that at least one of the two joints lacks its bar. The case where both lack it is
// handled first, so afterwards exactly one is at fault and can be named.
bool CTarmexTopDoorCloserHelper::RefuseMissingJoints(const CPbzConnection* pFirst, const CPbzConnection* pSecond) const
{
    // Each joint is named by the key that gives it, with what it lacks: the joint or the bar joined there.
    if (!HasBar(pFirst) && !HasBar(pSecond))
        return Refuse(L"the door closer needs a joined bar at both joints of its working; neither its first joint "
                      L"(\"connection\") nor its second (\"connection2\") has one");
    const bool bFirst = !HasBar(pFirst);
    const CPbzConnection* pMissing = bFirst ? pFirst : pSecond;
    // A joint that is absent altogether has no ID to report, so it must be dealt with before the
    // ID is read below.
    if (!pMissing)
        return Refuse(bFirst ? L"the door closer needs a joined bar at both joints of its working; it names no first joint "
                               L"(\"connection\")"
                             : L"the door closer needs a joined bar at both joints of its working; it names no second joint "
                               L"(\"connection2\")");
    return Refuse(bFirst ? L"the door closer needs a joined bar at both joints of its working; its first joint {0} "
                           L"(\"connection\") names no joined profile (\"connectedPiece\")"
                         : L"the door closer needs a joined bar at both joints of its working; its second joint {0} "
                           L"(\"connection2\") names no joined profile (\"connectedPiece\")",
                  {pMissing->GetID()});
}

// Explains the outcome of the last GetMainPartInfo call. The tests follow the order of that
// search, from no outer frame over no flagged part and no suitable working to no rule row, so the
// first one that applies names the step where it ended.
bool CTarmexTopDoorCloserHelper::RefuseWithoutMainPart() const
{
    const long lFittingType = static_cast<long>(m_pWorking->GetFittingPart()->GetFittingType());
    const SMainPartSearch& search = m_mainPartSearch;
    if (search.bNoOuterFrame)
        return Refuse(L"the door closer {f} on a door leaf finds its main part on the field's outer frame of sub use case 2 (or "
                      L"5), but the field names neither in its \"outerFrames\"; the question to go on without the main part "
                      L"was declined");
    if (search.vctFlaggedMainParts.empty())
        return Refuse(L"no main part of the door closer {f}: the main part is another fitting part of fitting type {0} in the "
                      L"door closer's field, flagged \"mainPart\" (of another article unless the code is 31445), and the "
                      L"field has none; the question to go on without it was declined",
                      {lFittingType});
    if (search.lLookups == 0)
        return Refuse(L"no main part of the door closer {f}: the field's {1} fitting part(s) of fitting type {0} flagged "
                      L"\"mainPart\" have no working on a horizontal bar (position code 2 or 4) of use case {2}; the question "
                      L"to go on without it was declined",
                      {lFittingType, static_cast<long>(search.vctFlaggedMainParts.size()), search.lTargetUseCase});
    return Refuse(L"no main part of the door closer {f}: the working of its main part (fitting type {0}, flagged \"mainPart\") "
                  L"on the horizontal bar of use case {2} found no rule row; the question to go on without it was declined",
                  {lFittingType, static_cast<long>(search.vctFlaggedMainParts.size()), search.lTargetUseCase});
}

// Called after a refusal that hinges on the visible width, to say where the width came from. It
// follows the order in which Init reads it: the work side, the rebate profile, then the table row.
bool CTarmexTopDoorCloserHelper::ReportVisibleWidth() const
{
    if (m_lWorkSide != 3 && m_lWorkSide != 5)
        return Refuse(L"the rebate profile's visible width is read only with the working's \"WorkSide\" 3 (FrontWidthVisible) "
                      L"or 5 (BackWidthVisible) and is 0 otherwise; the working's WorkSide is {0}",
                      {m_lWorkSide});
    if (!m_pRebateProfile)
        return Refuse(L"the visible width is 0: the door closer's field has no rebate profile to read it from");
    const CRebateProfileData row =
        CTarmexDBHandling::GetObjectRebateProfileData()->GetData(m_pRebateProfile->GetArticle(), m_lOpeningDirection);
    // A row whose article differs from the one asked for counts as not found, and so does an empty
    // article, which would otherwise match an empty row.
    if (row.GetArticle() != m_pRebateProfile->GetArticle() || m_pRebateProfile->GetArticle().IsEmpty()) {
        CTarmexJobSummary::GetObjectW().Condition(
            L"the visible width is 0: the rebate profile {p} has no RebateProfileData row for opening direction {0}",
            {m_lOpeningDirection}, 0.0, m_pRebateProfile);
        return false;
    }
    CTarmexJobSummary::GetObjectW().Condition(
        m_lWorkSide == 3 ? L"the visible width {v} mm is the FrontWidthVisible (for \"WorkSide\" 3) of the RebateProfileData "
                           L"row of the rebate profile {p} for opening direction {0}"
                         : L"the visible width {v} mm is the BackWidthVisible (for \"WorkSide\" 5) of the RebateProfileData "
                           L"row of the rebate profile {p} for opening direction {0}",
        {m_lOpeningDirection}, m_dVisibleWidth, m_pRebateProfile);
    return false;
}

// A yes means going on with an empty list, so the main part's distances then enter the calculation
// as 0. A no makes the caller refuse.
bool CTarmexTopDoorCloserHelper::AskWithoutMainPart() const
{
    const CString& strArticle = m_pWorking->GetFittingPart()->GetArticle();
    const CString strQuestion = DbiGetTextWithStrings(31945, {strArticle, strArticle});
    CEavTracer::GetObjectW().Trace(strQuestion, s_pszSource, __LINE__);
    return DbiYesNoQuestionBox(strQuestion, false);
}

// Reduces the masses to a single row when the two rows cannot both stay on the bar. With Measure1
// 200, Measure5 500 and Measure6 50, entry 1 becomes 250 and entry 3 becomes 450 if the first
// argument is true, while 4 and 6 become 0 in either case.
void CTarmexTopDoorCloserHelper::SetShiftFormulas(bool bWithFirstAndThird, double dRowShift)
{
    if (bWithFirstAndThird) {
        m_mapMeasureFormulas[1] = L"Measure1 + Measure6";
        m_mapMeasureFormulas[3] = L"Measure5 - Measure6";
    }
    m_mapMeasureFormulas[4] = L"0";
    // Entry 5 is cleared only when the row has a shift; with a shift of practically 0 it keeps its
    // mass.
    if (!(std::fabs(dRowShift) < GeoFunc::gEpsilon))
        m_mapMeasureFormulas[5] = L"0";
    m_mapMeasureFormulas[6] = L"0";
}

// Writes a number as formula text, since the measure map holds formulas and not values.
static CString FormatNumber(const wchar_t* pszFormat, double dValue)
{
    CString str;
    str.Format(pszFormat, dValue);
    return str;
}

// Fills m_mapMeasureFormulas and leaves the macros alone. A row distance of at least 0.1 is
// handled completely in the first half, which always returns; the second half deals with closers
// that have a main-part distance only. False means the closer was refused.
bool CTarmexTopDoorCloserHelper::SetNewMeasures()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const CPbzField* pField = pPart->GetField();
    const long lUseCase = m_pWorkPiece->GetUseCase();
    const long lInstallType = pPart->GetInstallType();
    const long lCode = pPart->GetFittingPartCode();
    const bool bRowTypes = lInstallType == 30368 || lInstallType == 32450;
    const CEavAttrList own = GetExInfoAttr();
    double dUseCase = own.GetDouble(L"UseCaseDistance", 0.0);
    double dRow = own.GetDouble(L"RowDistance", 0.0);
    double dMain = own.GetDouble(L"MainPartDistance", 0.0);
    const double dShift = own.GetDouble(L"RowShift", 0.0);
    // Converts millimetres to the tenths used by the rule row's distances, so 35.5 becomes 355.
    const double dVisible = m_dVisibleWidth * 10.0;
    if (lUseCase == 204)
        return Refuse(L"the door closer's measures are not worked out on a bar of use case 204");

    const PBZ::EProfileSide eSide = lUseCase == 31 ? PBZ::eSideLeft : PBZ::eSideRight;
    const CPbzFalz falz = m_pWorkPiece->GetFalz(eSide);
    long lWeltSide = falz.GetDirection();
    // Only use cases 8 and 10 may borrow the direction from the rebate profile. The welt width
    // below is still taken from the bar itself.
    if (lWeltSide == PBZ::eUndefSide && (lUseCase == 8 || lUseCase == 10)) {
        if (const CPbzProfile* pRebate = pField->GetRebateProfile(m_pWorking->GetLeafFlag()))
            lWeltSide = pRebate->GetFalz(eSide).GetDirection();
    }
    if (lWeltSide == PBZ::eUndefSide) {
        Trace(L"CTarmexTopDoorCloserHelper::SetNewMeasure : eWeltSide == PBZ::eUndefSide", __LINE__);
        return Refuse(L"the door closer needs the rebate direction of the bar's side {0} (or its rebate profile's); it is "
                      L"not given",
                      {static_cast<long>(eSide)});
    }
    // The welt counts only when the working lies on another side than the one the rebate points
    // to. It stays in millimetres, which is why it is multiplied by ten wherever it is added.
    const double dWelt = m_lWorkSide != lWeltSide ? falz.GetWelt() : 0.0;

    if (dRow >= 0.1) {
        if (bRowTypes && lUseCase == 31) {
            const CEavAttrList main = GetMainPartInfo();
            if (main.IsEmpty() && !AskWithoutMainPart())
                return RefuseWithoutMainPart();
            const double dSteps = m_pWorkPiece->IsEmergencyProfile() ? 11.0 : 5.0;
            // Replaces the row's own main-part distance. With a use-case distance of 600 and a
            // main part at 200, a normal profile gives 600 - 200 - 50 = 350 and an emergency
            // profile 600 - 200 - 110 = 290.
            dMain = dUseCase - main.GetDouble(L"MainPartDistance", 0.0) - 10.0 * dSteps;
        }
        if (lUseCase == 31) {
            dMain += 10.0 * dWelt;
        } else if (lUseCase == 58) {
            if (dMain > dVisible) {
                Refuse(L"on the double-door frame bar (use case 58) the door closer's main-part distance {0} (tenths of mm) "
                       L"lies beyond the rebate profile's visible width {1}",
                       {static_cast<long>(dMain), static_cast<long>(dVisible)});
                return ReportVisibleWidth();
            }
            // The first row fits within the visible width but the second does not. With a width of
            // 600, a main distance of 400 and a row distance of 250, 650 is too far, so the second
            // row is dropped and the main distance stays 400.
            if (dMain + dRow > dVisible) {
                SetShiftFormulas(!m_bChangeLeftRightSide, dShift);
                dRow = 0.0;
            }
        } else {
            if (dMain + dRow < dVisible) {
                Refuse(L"the door closer's main-part distance {0} and row distance {1} (tenths of mm) end before the rebate "
                       L"profile's visible width {2}",
                       {static_cast<long>(dMain), static_cast<long>(dRow), static_cast<long>(dVisible)});
                return ReportVisibleWidth();
            }
            // Measures now start at the visible edge. With a visible width of 300 and no welt, a
            // main distance of 400 becomes 100 and both rows stay.
            if (dVisible <= dMain) {
                dMain = dMain - dVisible + 10.0 * dWelt;
            } else {
                // The first row lies before the visible edge, so only the second is kept and its
                // position becomes the main distance. With a visible width of 300, a main distance
                // of 200 and a row distance of 200, that is 200 + 200 - 300 = 100.
                dMain = dMain + dRow - dVisible + 10.0 * dWelt;
                SetShiftFormulas(m_bChangeLeftRightSide, dShift);
                dRow = 0.0;
            }
        }
        const double dWidth = m_pWorkPiece->GetWidth() * 10.0;
        // With a distance of 0 or less, entry 2 is computed from the macro's own Measure2 or,
        // without the left/right change, not touched at all. A width of 1000, a row of 200 and a
        // distance of -20 give "820 - Measure2".
        if (dMain <= 0.0) {
            if (m_bChangeLeftRightSide) {
                dMain = dWidth - dRow - dMain;
                m_mapMeasureFormulas[2] = FormatNumber(L"%f - Measure2", dMain);
            }
            return true;
        }
        if (!m_bChangeLeftRightSide) {
            m_mapMeasureFormulas[2] = FormatNumber(L"%f", dMain);
            if (dMain + dRow <= dWidth)
                return true;
            // Only the first row still fits on the bar, so the second is dropped. Code 31445 keeps
            // its entries 1 and 3 even then.
            if (dMain < dWidth) {
                SetShiftFormulas(lCode != 31445, dShift);
                return true;
            }
            return Refuse(L"the door closer's main-part distance {0} (tenths of mm) lies beyond the bar's width {1}",
                          {static_cast<long>(dMain), static_cast<long>(dWidth)});
        }
        // With the left/right change the position is counted from the other edge of the bar. A
        // width of 1000, a main distance of 300 and a row of 200 give 1000 - 200 - 300 = 500.
        if (dMain + dRow <= dWidth) {
            m_mapMeasureFormulas[2] = FormatNumber(L"%f", dWidth - dRow - dMain);
        } else if (dMain < dWidth) {
            // When only the first row fits, the row distance is left out of the mirroring: a width
            // of 1000 and a main distance of 900 give 100.
            m_mapMeasureFormulas[2] = FormatNumber(L"%f", dWidth - dMain);
            if (lCode != 31445)
                SetShiftFormulas(false, dShift);
        } else {
            return Refuse(L"the door closer's main-part distance {0} (tenths of mm) lies beyond the bar's width {1}",
                          {static_cast<long>(dMain), static_cast<long>(dWidth)});
        }
        return true;
    }

    double dMainOfMain = 0.0;   // the main part's own MainPartDistance, tenths of mm
    double dVentDistance = 0.0; // the door vent's distance from the outer frame, mm
    // Types 30368 and 32450 keep the distance from their own rule row. The others derive it from
    // the main part, so here a missing main part has to be accepted by the user or the closer is
    // refused.
    if (!bRowTypes) {
        const CEavAttrList main = GetMainPartInfo();
        if (main.IsEmpty() && !AskWithoutMainPart())
            return RefuseWithoutMainPart();
        dUseCase = main.GetDouble(L"UseCaseDistance", 0.0);
        dMainOfMain = main.GetDouble(L"MainPartDistance", 0.0);
        dVentDistance = CPbzTools::GetDoorVentDistanceOfOuterFrame(Tools::GetArticle(pField->GetVentFrame()), pField, false,
                                                                   m_lWorkSide == 3);
        // The vent distance is in millimetres and is scaled first. A use-case distance of 700, a
        // main part at 200 and a vent distance of 12 mm give 700 - 200 - 120 = 380.
        dMain = dUseCase - dMainOfMain - 10.0 * dVentDistance;
    }
    if (lUseCase == 31) {
        dMain += 10.0 * dWelt;
    } else if (lUseCase == 58) {
        if (dMain > dVisible) {
            Refuse(L"on the double-door frame bar (use case 58) the door closer's main-part distance {0} (tenths of mm) lies "
                   L"beyond the rebate profile's visible width {1}",
                   {static_cast<long>(dMain), static_cast<long>(dVisible)});
            return ReportVisibleWidth();
        }
        // The welt is added after the comparison, so the limit applies to the bare distance.
        dMain += 10.0 * dWelt;
    } else {
        // A distance equal to the visible width is accepted and leaves just the welt. The refusal
        // text depends on where the distance came from, so that it lists the values that went into
        // it.
        if (dMain < dVisible) {
            if (bRowTypes)
                Refuse(L"the door closer's main-part distance {0} (tenths of mm, its own rule row's Mass2) is below the rebate "
                       L"profile's visible width {1}; it must be at least that",
                       {static_cast<long>(dMain), static_cast<long>(dVisible)});
            else
                Refuse(L"the door closer's main-part distance {0} (tenths of mm: the main part's UseCaseDistance {1} less its "
                       L"Mass2 {2} and ten times the door vent's distance from the outer frame, {v} mm) is below the rebate "
                       L"profile's visible width {3}; it must be at least that",
                       {static_cast<long>(dMain), static_cast<long>(dUseCase), static_cast<long>(dMainOfMain),
                        static_cast<long>(dVisible)},
                       dVentDistance);
            return ReportVisibleWidth();
        }
        // Moves the origin to the visible edge: 380 with a visible width of 300 and no welt gives
        // 80.
        dMain = dMain - dVisible + 10.0 * dWelt;
    }
    // In this half entry 2 is the only formula written; the other masses keep what the macro
    // brought.
    m_mapMeasureFormulas[2] = FormatNumber(L"%f", dMain);
    return true;
}

bool CTarmexTopDoorCloserHelper::ChangeMeasures(CTVector<CTarmexMacro>& vctMacros)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        // Returning true here means that the macros are accepted with their masses unchanged.
        if (!pPart || m_pWorking->GetWorkingType() == 56 || pPart->GetFittingPartCode() == 31415 ||
            pPart->GetFittingPartCode() == 31416)
            return true;
        // Has to run before the loop, as it fills the formula map that is then applied to every
        // macro. On a refusal no macro has been altered yet.
        if (!SetNewMeasures())
            return false;
        for (CTarmexMacro& macro : vctMacros) {
            // A copy: the new masses take effect only through SetMasses at the end of the loop
            // body.
            std::map<long, long> mapMasses = macro.GetMasses();
            const long lCount = static_cast<long>(mapMasses.size());
            // Every formula sees "Measure1" to "Measure6" (a missing one 0) as they were before.
            CEavAttrList measures;
            for (long l = 1; l <= std::max(lCount, 6L); ++l) {
                const auto it = mapMasses.find(l);
                measures.AddDouble(CEavException::FormatText(L"Measure%ld", l), it == mapMasses.end() ? 0.0 : static_cast<double>(it->second));
            }
            // Only masses the macro already has are rewritten. A macro with three masses ignores
            // the formulas for entries 4 to 6, and no entries are added to it.
            for (long l = 1; l <= lCount; ++l) {
                const auto itFormula = m_mapMeasureFormulas.find(l);
                // No formula, or an empty one, means the mass keeps its value.
                if (itFormula == m_mapMeasureFormulas.end() || itFormula->second.IsEmpty())
                    continue;
                double dValue = 0.0;
                // The result is cut towards zero and not rounded, so 349.7 becomes 349 and -3.7
                // becomes -3. If the formula cannot be evaluated, the old mass stays.
                if (Tools::Evaluate(itFormula->second, measures, dValue, s_pszSource, __LINE__))
                    mapMasses[l] = static_cast<long>(std::trunc(dValue));
            }
            macro.SetMasses(mapMasses);
        }
        return true;
    });
}
