// The backup member of work type 1, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType1Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<1, CPbzWorkType1AData, CPbzAdaptWorkType1ASet, CPbzWorkType1BData, CPbzAdaptWorkType1BSet, ETarmexSplitForm::eStandard>;
// clang-format on
