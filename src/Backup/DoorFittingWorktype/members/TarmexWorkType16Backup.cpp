// The backup member of work type 16, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType16Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<16, CPbzWorkType16AData, CPbzAdaptWorkType16ASet, CPbzWorkType16BData, CPbzAdaptWorkType16BSet, ETarmexSplitForm::eStandard>;
// clang-format on
