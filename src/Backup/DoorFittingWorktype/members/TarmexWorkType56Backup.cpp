// The backup member of work type 56, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType56Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<56, CPbzWorkType56Data, CPbzAdaptWorkType56Set>;
// clang-format on
