#include "TarmexLibrary.h"

#include "eav/SerialClasses.h"
#include "rulesdb/PbzCleatsData.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"
#include "rulesdb/PbzWorkgroupsData.h"
#include "rulesdb/RebateProfileData.h"
#include "rulesdb/TarmexSettingsData.h"
#include "working/TarmexGeneralWorkingData.h"
#include "working/TarmexJointWorkingData.h"
#include "worktypes/WorkTypeSerialClasses.h"

// Every serialisable class of the library: one line per class (its serial class name and its factory) or
// per subsystem that keeps its own list. A backup file can only hold objects whose class is registered
// here. Registering again replaces the entry, so calling this twice is harmless.
void TarmexRegisterSerialClasses()
{
    [[maybe_unused]] CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();

    registry.RegisterClass(L"CPbzMakroNumbersCustomerData", &CPbzMakroNumbersCustomerData::CreateNewObject);
    registry.RegisterClass(L"CTarmexSettingsData", &CTarmexSettingsData::CreateNewObject);
    registry.RegisterClass(L"CRebateProfileData", &CRebateProfileData::CreateNewObject);
    registry.RegisterClass(L"CPbzCleatsData", &CPbzCleatsData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkgroupsData", &CPbzWorkgroupsData::CreateNewObject);
    registry.RegisterClass(L"CTarmexJointWorkingData", &CTarmexJointWorkingData::CreateNewObject);
    registry.RegisterClass(L"CTarmexGeneralWorkingData", &CTarmexGeneralWorkingData::CreateNewObject);

    PbzRegisterWorkTypeSerialClasses();
}
