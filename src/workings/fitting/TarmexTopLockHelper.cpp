/*
 * Prepares a top lock's host working for the bar it is machined on: it checks the part, stores a
 * recess depth for working type 22, fills the search key, turns the sides of the fitting working
 * and mirrors macros where needed. The field's opening direction steers the depth, the turns and
 * the mirroring, and each of these steps asks for it afresh instead of keeping it in a member. The
 * fitting working may be absent, so the steps that change it test the pointer first.
 */
#include "workings/fitting/TarmexTopLockHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexTopLockHelper.cpp";

using Tools = CTarmexDoorHelperTools;

bool CTarmexTopLockHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!pPart)
            return true;
        // Tested before the working type, so a wrong install type refuses code 32107 for working
        // type 52 as well as for 22.
        if (pPart->GetFittingPartCode() == 32107 && pPart->GetInstallType() != 30353 && pPart->GetInstallType() != 32108)
            return Refuse(L"a top lock of fitting-part code 32107 needs the install type 30353 or 32108; {f} has {0}",
                          {pPart->GetInstallType()});
        if (m_pWorking->GetWorkingType() != 22)
            return true;
        const CPbzField* pField = pPart->GetField();
        const long lDoorSystem = pField ? pField->GetDoorSystem(false) : 0;
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const double dWorkDistance = CPbzTools::SelectSystemWorkDistance(lDoorSystem, pPart);
        double dDistance = dWorkDistance;
        // The 22.5 is tied to use case 31, so it never meets the 30400 branch below, which needs
        // use case 58. With direction 30400, use case 31 on system 200 therefore stores a
        // DepthDistance of 22.5.
        if (IsOneOf(m_pWorkPiece->GetSystem(), {200, 25, 26, 201}) && lUseCase == 31)
            dDistance = 22.5;
        const long lDirection = CPbzTools::GetOpeningDirection(pField, true);
        const bool bDepthKey = lUseCase == 58;
        double dDepthDistance = dDistance;
        if (lDirection == 30400 && bDepthKey) {
            dDepthDistance = Tools::GetOutwardDepthDistance(m_pWorkPiece, lDoorSystem, dWorkDistance);
        } else if (lDirection == 30398) {
            // Worked out for a vent too: asking for the bar's depth caches it on the bar.
            const double dFromOtherFace = Tools::GetDistanceFromOtherFace(m_pWorkPiece, lDoorSystem, bDepthKey, dDistance);
            dDepthDistance = CPbzTools::IsVent(lUseCase) ? dDistance : dFromOtherFace;
        }
        CEavAttrList measures;
        measures.AddDouble(L"DepthDistance", dDepthDistance);
        SetFormulaMeasure(measures);
        return true;
    });
}

void CTarmexTopLockHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        const CString strArticle = m_pWorkPiece->GetArticle();
        // Unless both conditions hold, the key's profile is left as it came in; the rebate profile
        // and Profil_PBZ below do not depend on this test.
        if (m_pWorkPiece->GetUseCase() == 58 &&
            CPbzTools::GetPbzUseCase(58, m_pWorkPiece->GetPositionCode(), m_pWorking->GetProfileSide(), pField,
                                     m_pWorkPiece->GetSideIndicator()) != 0)
            key.SetProfile(strArticle);
        if (const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, m_pWorking->GetLeafFlag()) : nullptr)
            key.SetRebateProfile(pRebate->GetArticle());
        // Profile type 248 wins over the outer-frame question, which is then not asked.
        if (m_pWorkPiece->GetProfileType() == 248)
            key.SetProfil_PBZ(31464);
        else
            key.SetProfil_PBZ(CPbzTools::IsDoorOuterFrameProfile(strArticle) ? 30406 : 30407);
    });
}

bool CTarmexTopLockHelper::SetRefPointChangeParameter()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lDirection = CPbzTools::GetOpeningDirection(m_pWorking->GetFittingField(), true);
    if (!m_pAluWorking)
        return true;
    // A working without a part is treated like a part of another code: at most one turn, and the
    // result is true.
    if (!pPart || pPart->GetFittingPartCode() != 32107) {
        if (lDirection == 30400)
            m_pAluWorking->SetChangeFrontBackSide();
        return true;
    }
    const bool bVent = CPbzTools::IsVent(m_pWorkPiece->GetUseCase());
    if (lDirection == 30400) {
        // A vent on system 203 is left out of this turn only; the start-end turn below still
        // applies to it.
        if (!(bVent && m_pWorkPiece->GetSystem() == 203))
            m_pAluWorking->SetChangeFrontBackSide();
        m_pAluWorking->SetChangeStartEndSide();
    }
    // Independent of the opening direction, so a vent with working type 22 is turned here for
    // directions other than 30400 too.
    if (m_pWorking->GetWorkingType() == 22 && bVent)
        m_pAluWorking->SetChangeFrontBackSide();
    return false;
}

void CTarmexTopLockHelper::SetMacros()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const long lDirection = CPbzTools::GetOpeningDirection(m_pWorking->GetFittingField(), true);
    // The bar's length is handed over because a mirrored measure counts from the opposite end.
    if (m_pAluWorking && Tools::IsMeasuredFromOtherEnd(pPart, m_pWorking->GetWorkingInfo(), lDirection))
        Tools::MirrorMeasure1(m_pAluWorking->GetMacros(), m_pWorkPiece->GetLength());
}
