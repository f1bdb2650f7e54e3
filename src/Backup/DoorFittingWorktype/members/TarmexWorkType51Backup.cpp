// The backup member of work type 51, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType51Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<51, CPbzWorkType51Data, CPbzAdaptWorkType51Set>;
// clang-format on
