// The backup member of work type 25, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType25Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<25, CPbzWorkType25Data, CPbzAdaptWorkType25Set>;
// clang-format on
