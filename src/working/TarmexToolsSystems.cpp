// CTarmexTools: the systems and profile data a bar's rules are keyed by.

#include "working/TarmexTools.h"

#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"

// Derives values from a bar's field, article or profile, each function falling back to a plain
// answer when its special case does not apply.
long CTarmexTools::GetDoorStepSystem(const CPbzWorkPiece* pPiece, long lSystem)
{
    const CPbzField* pField = pPiece ? pPiece->GetField() : nullptr;
    if (!pField)
        return lSystem;
    const long lDoorSystem = pField->GetDoorSystem(false);
    if (lDoorSystem <= 1000)
        return lSystem;
    // Only door systems above 1000 are translated, and a result of 1000 or more is discarded in
    // favour of the caller's system.
    const long lQVSystem = CPbzTools::GetQVDoorSystemForDorvik(lDoorSystem);
    return lQVSystem < 1000 ? lQVSystem : lSystem;
}

// Takes the first component found; on false strComponent keeps its old value.
bool CTarmexTools::GetHalfShellComponent(const CString& strArticle, CString& strComponent)
{
    const CTVector<std::pair<CString, long>> vctComponents = CPamProfileOrderNumber::GetComponentsOfProfile(strArticle, 2);
    if (vctComponents.empty())
        return false;
    strComponent = vctComponents.front().first;
    return true;
}

double CTarmexTools::GetOutReinforceMeasure(const CPbzWorkPiece& piece)
{
    const long lSystem = piece.GetSystem();
    if ((CPbzTools::IsAK_System(lSystem) || CPbzTools::IsSL_System(lSystem)) &&
        IsOneOf(piece.GetProfileType(), {506, 514, 515})) {
        // These profiles carry their outer reinforcement in the depth of the left rebate's welt.
        const double dWeltDepth = piece.GetFalzLeft().GetWeltDepth();
        if (dWeltDepth == 14.0 || dWeltDepth == 15.0)
            return dWeltDepth - 5.0;
    }
    return piece.GetOutReinforce();
}
