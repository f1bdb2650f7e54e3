/*
 * Looks up systems by id with a linear scan, so the first entry wins when two share an id.
 */
#include "pam/PamSystemVector.h"

#include "eav/EavException.h"

static const wchar_t* const s_pszSource = L".\\PamSystemVector.cpp";

CPamSystem CPamSystemVector::GetSystem(long lSystemID, bool bMustExist) const
{
    if (const CPamSystem* pSystem = FindSystem(lSystemID))
        return *pSystem;
    if (bMustExist)
        throw CEavException(CEavException::FormatText(L"Unknown system %ld", lSystemID), s_pszSource, __LINE__);
    return CPamSystem();
}

const CPamSystem* CPamSystemVector::FindSystem(long lSystemID) const
{
    // Iterating by reference matters: the returned pointer aims at the list's own element, not at
    // a loop copy.
    for (const CPamSystem& system : *this) {
        if (system.GetID() == lSystemID)
            return &system;
    }
    return nullptr;
}
