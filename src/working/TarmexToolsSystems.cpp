// CTarmexTools: the systems and profile data a bar's rules are keyed by.

#include "working/TarmexTools.h"

#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

long CTarmexTools::GetDoorStepSystem(const CPbzWorkPiece* pPiece, long lSystem)
{
    const CPbzField* pField = pPiece ? pPiece->GetField() : nullptr;
    if (!pField)
        return lSystem;
    const long lDoorSystem = pField->GetDoorSystem(false);
    if (lDoorSystem <= 1000)
        return lSystem;
    const long lQVSystem = CPbzTools::GetQVDoorSystemForDorvik(lDoorSystem);
    return lQVSystem < 1000 ? lQVSystem : lSystem;
}

bool CTarmexTools::GetHalfShellComponent(const CString& strArticle, CString& strComponent)
{
    const CTVector<std::pair<CString, long>> vctComponents = CPamProfileOrderNumber::GetComponentsOfProfile(strArticle, 2);
    if (vctComponents.empty())
        return false;
    strComponent = vctComponents.front().first;
    return true;
}
