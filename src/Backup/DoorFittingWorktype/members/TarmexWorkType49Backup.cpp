// The backup member of work type 49, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType49Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<49, CPbzWorkType49Data, CPbzAdaptWorkType49Set>;
// clang-format on
