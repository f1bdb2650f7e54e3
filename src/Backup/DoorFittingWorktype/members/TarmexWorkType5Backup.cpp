// The backup member of work type 5, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType5Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<5, CPbzWorkType5AData, CPbzAdaptWorkType5ASet, CPbzWorkType5BData, CPbzAdaptWorkType5BSet, ETarmexSplitForm::eStandard>;
// clang-format on
