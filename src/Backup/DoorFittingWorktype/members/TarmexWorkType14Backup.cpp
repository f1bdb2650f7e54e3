// The backup member of work type 14, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType14Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<14, CPbzWorkType14Data, CPbzAdaptWorkType14Set>;
// clang-format on
