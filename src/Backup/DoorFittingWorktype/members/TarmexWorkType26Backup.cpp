// The backup member of work type 26, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType26Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<26, CPbzWorkType26Data, CPbzAdaptWorkType26Set>;
// clang-format on
