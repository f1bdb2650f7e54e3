/*
 * Looks up vents in the application object, replacing only unknown types.
 */
#include "host/ElmOpeningTypeManager.h"

#include "host/Brantor2000App.h"

long IElmOpeningTypeManager::GetNumberOfVents(long lOpeningType) const
{
    return EavGetComApp()->GetNumberOfVents(lOpeningType).value_or(1);
}
