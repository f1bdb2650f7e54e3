// The backup member of work type 10, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType10Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<10, CPbzWorkType10AData, CPbzAdaptWorkType10ASet, CPbzWorkType10BData, CPbzAdaptWorkType10BSet, ETarmexSplitForm::eStandard>;
// clang-format on
