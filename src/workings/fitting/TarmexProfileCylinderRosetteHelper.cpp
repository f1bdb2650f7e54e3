/*
 * Follows two links, from the rosette to its cylinder and from the cylinder to its lock, and
 * machines the rosette only if both exist. Init may put a question to the user between the two
 * steps, and then leaves the measuring to the cylinder helper so that both fittings follow the
 * same rules. The test for reusing a lookup is shared with the cylinder too.
 */
#include "workings/fitting/TarmexProfileCylinderRosetteHelper.h"

#include "eav/CatchChain.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexProfileCylinderHelper.h"

static const wchar_t* const s_pszSource = L".\\TarmexProfileCylinderRosetteHelper.cpp";

bool CTarmexProfileCylinderRosetteHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzFittingPart* pCylinder = pPart ? pPart->GetConnFittingPart(5) : nullptr;
        if (!pCylinder)
            return Refuse(L"the rosette {f} needs a connected profile cylinder (connected fitting part of type 5); it has none");
        // An outside rosette on a cylinder installed inside or both ways may be a planning fault.
        if (pPart->GetInstallType() == 30374 && (pCylinder->GetInstallType() == 30376 || pCylinder->GetInstallType() == 30373)) {
            // The cylinder's install type doubles as the number of the text that names it in the
            // question. The lock is looked up only afterwards, so a user who agrees can still meet
            // the refusal for a missing lock.
            const CString strQuestion = DbiGetTextWithStrings(
                31937, {pPart->GetArticle(), pCylinder->GetArticle(), DbiGetText(pCylinder->GetInstallType())});
            if (!DbiYesNoQuestionBox(strQuestion, false))
                return Refuse(L"the outside rosette {f} on a cylinder installed inside or both ways was declined at the question");
        }
        CPbzFittingPart* pLock = pCylinder->GetConnFittingPart(4);
        if (!pLock)
            return Refuse(L"the rosette {f} needs the lock connected to its profile cylinder (connected fitting part of type 4); "
                          L"the cylinder has none");
        // The rosette's own working is passed, so with a negative cylinder offset it is the
        // rosette's install distance that grows, not that of the cylinder's working.
        SetFormulaMeasure(CTarmexProfileCylinderHelper::GetLockMeasures(m_pWorking, m_pWorkPiece, pLock));
        return true;
    });
}

void CTarmexProfileCylinderRosetteHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const long lSystem = m_pWorkPiece->GetSystem();
    // This list of systems is separate from the cylinder's, which lacks 237; a change to one does
    // not reach the other.
    if ((lSystem == 105 || lSystem == 223 || lSystem == 237) && key.GetInstallationType() == 0)
        key.SetInstallationType(30373);
}

bool CTarmexProfileCylinderRosetteHelper::IsDifferentWorking(CPbzWorking* pLastWorking)
{
    return CTarmexWorkingHelper::IsDifferentWorking(pLastWorking) ||
           CTarmexProfileCylinderHelper::IsOtherPart(m_pWorking, pLastWorking);
}
