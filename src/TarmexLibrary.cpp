#include "TarmexLibrary.h"

#include "eav/SerialClasses.h"
#include "worktypes/WorkTypeSerialClasses.h"

// Every serialisable class of the library: one line per class (its serial class name and its factory) or
// per subsystem that keeps its own list. A backup file can only hold objects whose class is registered
// here. Registering again replaces the entry, so calling this twice is harmless.
void TarmexRegisterSerialClasses()
{
    [[maybe_unused]] CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();

    PbzRegisterWorkTypeSerialClasses();
}
