// The backup member of work type 11, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType11Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<11, CPbzWorkType11AData, CPbzAdaptWorkType11ASet, CPbzWorkType11BData, CPbzAdaptWorkType11BSet, ETarmexSplitForm::eStandard>;
// clang-format on
