/*
 * Forwards both lookups of technical master values unchanged to the application object and stores
 * nothing itself.
 */
#include "host/TopCachingFW.h"

#include "host/Brantor2000App.h"

long ITopCachingFW::GetTechStammValue(long lTechID, long lKind) const
{
    return EavGetComApp()->GetTechStammValue(lTechID, lKind);
}

bool ITopCachingFW::HasTechStammValue(long lTechID, long lKind) const
{
    return EavGetComApp()->HasTechStammValue(lTechID, lKind);
}
