// The backup member of work type 75, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType75Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<75, CPbzWorkType75Data, CPbzAdaptWorkType75Set>;
// clang-format on
