// The backup member of work type 306, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType306Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<306, CPbzWorkType306Data, CPbzAdaptWorkType306Set>;
// clang-format on
