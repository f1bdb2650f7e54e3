/*
 * Searches the sides in order and stops at the first matching id.
 */
#include "pam/PamProfileSide.h"

bool CPamProfileSideVector::IncludesId(long lID) const
{
    for (const CPamProfileSide& side : *this) {
        if (side.GetID() == lID)
            return true;
    }
    return false;
}
