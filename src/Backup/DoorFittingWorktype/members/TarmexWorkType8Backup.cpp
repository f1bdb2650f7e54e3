// The backup member of work type 8, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType8Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<8, CPbzWorkType8Data, CPbzAdaptWorkType8Set>;
// clang-format on
