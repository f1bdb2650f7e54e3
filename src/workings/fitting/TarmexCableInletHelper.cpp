/*
 * Decides whether a bar can take a cable inlet and supplies the "PushDist" value for its formulas.
 * Init checks the rebate profile opposite the bar, if there is one, and then derives the push
 * distance from the bar's own rebate data. The other two methods adjust the rule search key and,
 * for one fitting part, the reference side of the macros.
 */
#include "workings/fitting/TarmexCableInletHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexCableInletHelper.cpp";

bool CTarmexCableInletHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lUseCase = m_pWorkPiece->GetUseCase();
        // These use cases are accepted at once, before the rebate checks and without any
        // "PushDist" being set.
        if (lUseCase == 31 || lUseCase == 58 || lUseCase == 166)
            return true;
        const CPbzField* pField = m_pWorking->GetFittingField();
        const bool bLeaf = m_pWorking->GetLeafFlag();
        // A bar without a field or rebate profile skips both checks but still gets its "PushDist"
        // below.
        if (const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, bLeaf) : nullptr) {
            const long lDirection = CPbzTools::GetOpeningDirection(pField, bLeaf);
            if (!RebateProfileTakes(pRebate, lDirection, 8))
                return false;
            const double dOffset = CTarmexDBHandling::GetObjectRebateProfileData()->GetLengthOffset(pRebate->GetArticle(), lDirection);
            // The limit itself is allowed: 20.0 mm passes, 20.1 mm is refused.
            if (dOffset > 20.0)
                return Refuse(L"the rebate profile's length offset {v} mm (opening direction {0}) is above the 20 mm a cable "
                              L"inlet allows",
                              {lDirection}, dOffset);
        }
        double dPush = 0.0;
        const PBZ::EProfileSide eSide = m_pWorking->GetProfileSide();
        // Profile types 47, 69 and 72, and a working without a side, keep 0. Otherwise the welt is
        // read on the side opposite the working's.
        if (!IsOneOf(m_pWorkPiece->GetProfileType(), {47, 69, 72}) && eSide != PBZ::eSideNone)
            dPush = m_pWorkPiece->GetFalz(CPbzTools::GetOppositeSide(eSide)).GetWelt();
        CEavAttrList measures;
        // Handed over even when it is 0, so a formula that uses the name finds a value.
        measures.AddDouble(L"PushDist", dPush);
        SetFormulaMeasure(measures);
        return true;
    });
}

void CTarmexCableInletHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const long lUseCase = m_pWorkPiece->GetUseCase();
    if (!CPbzTools::IsVent(lUseCase) && lUseCase != 58)
        key.SetPBZUseCaseID(2);
}

bool CTarmexCableInletHelper::SetRefPointChangeParameter()
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    if (m_pAluWorking && pPart && pPart->GetFittingPartCode() == 30770 &&
        CPbzTools::IsInwardOpening(pPart->GetField(), m_pWorking->GetLeafFlag()))
        m_pAluWorking->SetChangeFrontBackSide();
    // True whether or not the sides were switched, so the result does not tell the caller if a
    // change was made.
    return true;
}
