// The backup member of work type 53, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType53Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<53, CPbzWorkType53Data, CPbzAdaptWorkType53Set>;
// clang-format on
