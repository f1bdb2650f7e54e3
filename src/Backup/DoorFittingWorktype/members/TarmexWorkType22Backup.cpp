// The backup member of work type 22, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType22Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<22, CPbzWorkType22Data, CPbzAdaptWorkType22Set>;
// clang-format on
