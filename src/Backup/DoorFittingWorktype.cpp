#include "Backup/DoorFittingWorktype.h"

const std::vector<STarmexDoorFittingWorkType>& TarmexDoorFittingWorkTypes()
{
    // One line per work-type backup: {N, &CTarmexWorkType<N>Backup::Create}.
    static const std::vector<STarmexDoorFittingWorkType> s_vctWorkTypes = {};
    return s_vctWorkTypes;
}
