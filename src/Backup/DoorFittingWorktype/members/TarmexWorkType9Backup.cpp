// The backup member of work type 9, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType9Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<9, CPbzWorkType9AData, CPbzAdaptWorkType9ASet, CPbzWorkType9BData, CPbzAdaptWorkType9BSet, ETarmexSplitForm::eStandard>;
// clang-format on
