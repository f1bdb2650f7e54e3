// The backup member of work type 15, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType15Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<15, CPbzWorkType15Data, CPbzAdaptWorkType15Set>;
// clang-format on
