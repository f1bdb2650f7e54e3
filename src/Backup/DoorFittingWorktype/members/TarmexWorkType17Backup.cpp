// The backup member of work type 17, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType17Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<17, CPbzWorkType17Data, CPbzAdaptWorkType17Set>;
// clang-format on
