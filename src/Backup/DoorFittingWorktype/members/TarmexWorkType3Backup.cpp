// The backup member of work type 3, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType3Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<3, CPbzWorkType3Data, CPbzAdaptWorkType3Set>;
// clang-format on
