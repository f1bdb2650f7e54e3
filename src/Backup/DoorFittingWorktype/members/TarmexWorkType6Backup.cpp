// The backup member of work type 6, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType6Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<6, CPbzWorkType6AData, CPbzAdaptWorkType6ASet, CPbzWorkType6BData, CPbzAdaptWorkType6BSet, ETarmexSplitForm::eVariant>;
// clang-format on
