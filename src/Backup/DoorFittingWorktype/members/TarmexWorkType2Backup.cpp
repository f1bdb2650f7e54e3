// The backup member of work type 2, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType2Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<2, CPbzWorkType2Data, CPbzAdaptWorkType2Set>;
// clang-format on
