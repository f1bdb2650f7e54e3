// The backup member of work type 100, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType100Set.h"

// clang-format off
template class CTarmexSingleWorkTypeBackup<100, CPbzWorkType100Data, CPbzAdaptWorkType100Set>;
// clang-format on
