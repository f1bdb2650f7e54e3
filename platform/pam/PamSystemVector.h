#pragma once

// The system list of the host's profile master, in master-data order.

#include "pam/PamSystem.h"

class CPamSystemVector : public CTVector<CPamSystem>
{
public:
    using CTVector<CPamSystem>::CTVector;

    // The record of the system with this id. An unknown id gives the empty record (id 0, kind -1), or,
    // with bMustExist, throws CEavException naming the id.
    CPamSystem GetSystem(long lSystemID, bool bMustExist) const;
    // Null when no system has the id.
    const CPamSystem* FindSystem(long lSystemID) const;
};
