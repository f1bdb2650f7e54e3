/*
 * Gives the rule formulas fixed hinge distances that depend on the system, the hinge part and the
 * bar, and fills the search key with what the field and the bar say about the hinge. The two hooks
 * share no state, only the door profile test, which accepts outward and inward profiles alike.
 */
#include "workings/fitting/TarmexHingeHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexHingeHelper.cpp";

namespace {

constexpr long s_lYes = 30406;
constexpr long s_lNo = 30407;

bool IsDoorProfile(const CString& strArticle)
{
    return CPbzTools::IsDoorOutwardProfile(strArticle) || CPbzTools::IsDoorInwardProfile(strArticle);
}

} // namespace

bool CTarmexHingeHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const long lSystem = m_pWorkPiece->GetSystem();
        double dDistBl = 17.0;
        double dDistTr = 44.0;
        double dOffset = 0.0;
        // All the conditions must hold, otherwise 17 and 44 stay, as they do without a fitting
        // part. The special case moves both distances by half a millimetre in opposite directions,
        // so their sum stays 61.
        if ((lSystem == 41 || lSystem == 44 || lSystem == 45) && pPart && pPart->GetFittingType() == 1 &&
            pPart->GetFittingPartCode() == 30302 && IsDoorProfile(m_pWorkPiece->GetArticle())) {
            dDistBl = 16.5;
            dDistTr = 44.5;
        }
        if ((lSystem == 100 || lSystem == 123) && m_pWorkPiece->HasOffset())
            dOffset = 25.0;
        CEavAttrList measures;
        measures.AddDouble(L"DistBl", dDistBl);
        measures.AddDouble(L"DistTr", dDistTr);
        measures.AddDouble(L"Offset", dOffset);
        SetFormulaMeasure(measures);
        return true;
    });
}

void CTarmexHingeHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Without a field, or with another opening code, the opening direction already in the key
        // is kept.
        if (const CPbzField* pField = m_pWorking->GetFittingField()) {
            if (pField->GetOpeningCode() == 15)
                key.SetOpeningDirection(31466);
            else if (pField->GetOpeningCode() == 25)
                key.SetOpeningDirection(31465);
        }
        // The key takes yes and no as the codes 30406 and 30407, so no is written out too instead
        // of being left unset.
        key.SetProfil_PBZ(IsDoorProfile(m_pWorkPiece->GetArticle()) ? s_lYes : s_lNo);
        // A hinge that names no install type is looked up under the install type 31130.
        if (key.GetInstallationType() == 0)
            key.SetInstallationType(31130);
        key.SetHDProfile(m_pWorkPiece->IsHighDoor() ? s_lYes : s_lNo);
    });
}
