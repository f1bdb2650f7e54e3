// The backup member of work type 50, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType50Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<50, CPbzWorkType50Data, CPbzAdaptWorkType50Set>;
// clang-format on
