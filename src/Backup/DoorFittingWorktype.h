#pragma once

// The member backups of the door-fitting data (CTarmexDoorFittingBackup): one per work type, each the
// backup of that work type's rule table (or its A and B tables) in the user's rules "PBZUser2". A
// member is a CEavBackupClass that is also a CEavSerializable, registered in the serial-class registry
// under its serial class name and written under its backup name ("TARMEXWORKTYPE<N>").
//
// The work-type backups join the list one line each, in ascending order of work type; the container
// makes every member of the list when it is made.

#include "eav/EavBackupClass.h"

#include <memory>
#include <vector>

struct STarmexDoorFittingWorkType
{
    long lWorkType;                                 // the work type N
    std::unique_ptr<CEavBackupClass> (*pfnCreate)(); // makes the member
};

// Every member of the door-fitting data.
const std::vector<STarmexDoorFittingWorkType>& TarmexDoorFittingWorkTypes();
