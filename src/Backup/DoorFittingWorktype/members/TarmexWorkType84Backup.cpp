// The backup member of work type 84, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType84Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<84, CPbzWorkType84Data, CPbzAdaptWorkType84Set>;
// clang-format on
