/*
 * Reads a working's opening through its fitting field; the null test for that field sits in the
 * second function.
 */
#include "workings/fitting/TarmexWindowOpening.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

const CPbzField* GetWindowField(const CPbzWorking& working)
{
    return working.GetFittingField();
}

long GetWindowOpeningType(const CPbzWorking& working)
{
    const CPbzField* pField = GetWindowField(working);
    return pField ? pField->GetOpeningTypeAsLong() : 0;
}
