#include "working/TarmexTools.h"

#include "pbz/PbzField.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzTools.h"

long CTarmexTools::GetDoorStepSystem(const CPbzProfile* pPiece, long lSystem)
{
    const CPbzField* pField = pPiece ? pPiece->GetField() : nullptr;
    if (!pField || pField->GetDoorSystem(false) <= 1000)
        return lSystem;
    const long lQVSystem = CPbzTools::GetQVDoorSystemForDorvik(pField->GetDoorSystem(false));
    return lQVSystem < 1000 ? lQVSystem : lSystem;
}
