#include "TarmexLibrary.h"

#include "eav/SerialClasses.h"

// Every serialisable class of the library, one line each: its serial class name and its factory. A backup
// file can only hold objects whose class stands here. Registering again replaces the entry, so calling
// this twice is harmless.
void TarmexRegisterSerialClasses()
{
    [[maybe_unused]] CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    // registry.RegisterClass(L"CTarmexSettingsData", &CTarmexSettingsData::CreateNewObject);
}
