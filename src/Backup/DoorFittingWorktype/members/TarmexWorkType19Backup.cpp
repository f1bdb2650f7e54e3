// The backup member of work type 19, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType19Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<19, CPbzWorkType19Data, CPbzAdaptWorkType19Set>;
// clang-format on
