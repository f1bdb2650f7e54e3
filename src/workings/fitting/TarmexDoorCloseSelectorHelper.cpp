/*
 * Supplies the measures for the formulas of a close sequence selector and its front-back swap.
 * Init stores the opening direction that SetRefPointChangeParameter reads, so it has to run first.
 * A vent bar needs just its overlap widths, while another bar is measured through its joint, the
 * rebate profile and the active leaf's vent. The measures are handed over at the end, so a refused
 * working leaves none of them behind.
 */
#include "workings/fitting/TarmexDoorCloseSelectorHelper.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexDoorCloseSelectorHelper.cpp";

bool CTarmexDoorCloseSelectorHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        m_lOpeningDirection = CPbzTools::GetOpeningDirection(pField, false);
        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        // Without "StartEndSide" the working counts as lying at the bar's end.
        const bool bStartEnd = !info.Includes(L"StartEndSide") || info.GetLong(L"StartEndSide") == 2;
        CEavAttrList measures;
        if (CPbzTools::IsVent(m_pWorkPiece->GetUseCase())) {
            const PBZ::EProfileSide eSide = m_pWorkPiece->GetSideIndicator() == 1 ? PBZ::eSideRight : PBZ::eSideLeft;
            measures.AddDouble(L"SecondWelt", m_pWorkPiece->GetFalz(eSide).GetWelt());
            // Position digit 2 forces the left side for "Welt", so the two measures can come from
            // different sides: with side indicator 1, "SecondWelt" is read on the right and "Welt"
            // on the left.
            const PBZ::EProfileSide eWelt = (m_pWorkPiece->GetPositionCode() & 0xF) == 2 ? PBZ::eSideLeft : eSide;
            measures.AddDouble(L"Welt", m_pWorkPiece->GetFalz(eWelt).GetWelt());
            SetFormulaMeasure(measures);
            return true;
        }
        const CPbzConnection* pConnection = bStartEnd ? m_pWorking->GetConnection2() : m_pWorking->GetConnection();
        const CPbzProfile* pJoined = pConnection ? pConnection->GetConnectedProfile() : nullptr;
        CPbzCreator* pCreator = m_pWorkPiece->GetCreator();
        CPbzWorkPiece* pJoinedPiece = pJoined && pCreator ? pCreator->GetWorkPiece(pJoined->GetID()) : nullptr;
        if (!pJoinedPiece || !pField) {
            CEavTracer::GetObjectW().Trace(L"CTarmexDoorCloseSelectorHelper::Init : no joint, joined bar or work piece", s_pszSource,
                                           __LINE__);
            if (!pField)
                return Refuse(L"the close sequence selector's fitting part {f} lies in no field");
            return Refuse(bStartEnd ? L"the close sequence selector needs a joined bar at the second joint of its working (at the "
                                      L"bar's end); there is none"
                                    : L"the close sequence selector needs a joined bar at the first joint of its working (at the "
                                      L"bar's start); there is none");
        }
        const double dHalf = pJoined->GetChamber() / 2.0;
        // Distance from the bar's end to the far edge of the joined bar's chamber. With length
        // 2000, joint at 1970 and chamber 60 it is 2000 - (1970 - 30) = 60; at the start a joint
        // at 30 gives 30 + 30 = 60.
        const double dEnd = bStartEnd ? m_pWorkPiece->GetLength() - (pConnection->GetPosition() - dHalf) : pConnection->GetPosition() + dHalf;
        const CPbzProfile* pRebate = pField->GetRebateProfile2(pJoinedPiece, m_pWorking->GetLeafFlag());
        const double dOffset =
            pRebate ? CTarmexDBHandling::GetObjectRebateProfileData()->GetLengthOffset(pRebate->GetArticle(), m_lOpeningDirection) : 0.0;
        measures.AddDouble(L"BasicDistance", dOffset + dEnd);
        const CPbzProfile* pActive = nullptr;
        for (const CPbzProfile* pVent : pField->GetVents()) {
            const long lCode = pVent->GetPositionCode();
            // Bits 12 to 15 must hold 1 and the lowest four 2: 0x1002 matches, 0x2002 does not.
            // The first match is taken.
            if (((lCode >> 12) & 0xF) == 1 && (lCode & 0xF) == 2) {
                pActive = pVent;
                break;
            }
        }
        if (!pActive)
            return Refuse(L"the close sequence selector needs the active leaf's vent (position code 1 at the leaf, 2 at the "
                          L"bar) in the field of {f}; there is none");
        if (pActive->GetLength() < 0.1)
            return Refuse(L"the active leaf's width (the length of its vent) is {v} mm", {}, pActive->GetLength());
        measures.AddDouble(L"ActiveLeafWidth", pActive->GetLength());
        measures.AddDouble(L"DistanceOfVent", CPbzTools::GetDoorVentDistanceOfOuterFrame(pActive->GetArticle(), pField, true, true));
        SetFormulaMeasure(measures);
        return true;
    });
}

bool CTarmexDoorCloseSelectorHelper::SetRefPointChangeParameter()
{
    if (m_lOpeningDirection == 30400 && m_pAluWorking)
        m_pAluWorking->SetChangeFrontBackSide();
    return true;
}
