// The backup member of work type 4, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType4Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<4, CPbzWorkType4AData, CPbzAdaptWorkType4ASet, CPbzWorkType4BData, CPbzAdaptWorkType4BSet, ETarmexSplitForm::eStandard>;
// clang-format on
