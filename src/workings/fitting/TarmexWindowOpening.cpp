#include "workings/fitting/TarmexWindowOpening.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

const CPbzField* GetWindowField(const CPbzWorking& working)
{
    const CPbzFittingPart* pPart = working.GetFittingPart();
    return pPart ? pPart->GetField() : nullptr;
}

long GetWindowOpeningType(const CPbzWorking& working)
{
    const CPbzField* pField = GetWindowField(working);
    return pField ? pField->GetOpeningTypeAsLong() : 0;
}
