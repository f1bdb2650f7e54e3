// The backup member of work type 12, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType12Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<12, CPbzWorkType12Data, CPbzAdaptWorkType12Set>;
// clang-format on
