// The backup member of work type 21, compiled once for the whole program.
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupBody.h"
#include "worktypes/WorkType21Set.h"

// clang-format off
template class CTarmexSplitWorkTypeBackup<21, CPbzWorkType21AData, CPbzAdaptWorkType21ASet, CPbzWorkType21BData, CPbzAdaptWorkType21BSet, ETarmexSplitForm::eVariant>;
// clang-format on
