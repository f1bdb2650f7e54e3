// The backup member of work type 7, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType7Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<7, CPbzWorkType7Data, CPbzAdaptWorkType7Set>;
// clang-format on
