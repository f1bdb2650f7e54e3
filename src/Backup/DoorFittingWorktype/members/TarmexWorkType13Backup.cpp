// The backup member of work type 13, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType13Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<13, CPbzWorkType13Data, CPbzAdaptWorkType13Set>;
// clang-format on
