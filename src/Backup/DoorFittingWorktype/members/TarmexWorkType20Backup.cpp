// The backup member of work type 20, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType20Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<20, CPbzWorkType20Data, CPbzAdaptWorkType20Set>;
// clang-format on
