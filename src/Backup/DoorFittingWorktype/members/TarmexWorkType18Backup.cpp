// The backup member of work type 18, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType18Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<18, CPbzWorkType18AData, CPbzAdaptWorkType18ASet, CPbzWorkType18BData, CPbzAdaptWorkType18BSet, ETarmexSplitForm::eStandard>;
// clang-format on
