// The backup member of work type 52, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType52Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<52, CPbzWorkType52Data, CPbzAdaptWorkType52Set>;
// clang-format on
