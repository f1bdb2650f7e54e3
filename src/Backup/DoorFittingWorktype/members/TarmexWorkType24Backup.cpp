// The backup member of work type 24, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType24Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<24, CPbzWorkType24Data, CPbzAdaptWorkType24Set>;
// clang-format on
