// The backup member of work type 23, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType23Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<23, CPbzWorkType23Data, CPbzAdaptWorkType23Set>;
// clang-format on
