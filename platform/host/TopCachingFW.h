#pragma once

// The host's technical-master cache (automation interface ITopCachingFW): technical master values of a
// profile by its technical id and a value kind, from the host master data.

#include "host/ComObject.h"

class ITopCachingFW : public IComObject
{
public:
    CString GetComClassName() const override { return L"TopCachingFW"; }
    // The value of the kind for the technical id; 0 when the master data has none.
    long GetTechStammValue(long lTechID, long lKind) const;
    // Whether the master data hold a value of the kind for the technical id.
    bool HasTechStammValue(long lTechID, long lKind) const;
};
