#include "TarmexLibrary.h"

#include "Backup/Customization/TarmexCustomizationData.h"
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupRegistry.h"
#include "Backup/TarmexBackup.h"
#include "Backup/TarmexCustomizationBackup.h"
#include "Backup/TarmexDoorFittingBackup.h"
#include "Backup/TarmexFacadeFileBackup.h"
#include "Backup/TarmexFilterBackup.h"
#include "Backup/TarmexMDFBackup.h"
#include "Backup/TarmexMacroNumbersBackup.h"
#include "Backup/TarmexSettingsBackup.h"
#include "Backup/TarmexWorkgroupBackup.h"
#include "catalogue/CatalogueTables.h"
#include "eav/SerialClasses.h"
#include "job/TarmexFixingPosition/TarmexFlatPosData.h"
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionData.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPositionData.h"
#include "jobfilter/PbzFilterData.h"
#include "pbz/PbzMDFBackupData.h"
#include "rulesdb/PbzCleatsData.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"
#include "rulesdb/PbzWorkgroupsData.h"
#include "rulesdb/RebateProfileData.h"
#include "rulesdb/TarmexSettingsData.h"
#include "working/TarmexGeneralWorkingData.h"
#include "working/TarmexJointWorkingData.h"
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupTypeData.h"
#include "workings/facade/PbzFacadeFileCustomerData.h"
#include "workings/facade/PbzFacadeFileVelmoraData.h"
#include "workings/facade/PbzTCleatFacadeFileData.h"
#include "workings/facade/TarmexFacadeWorkingData.h"
#include "worktypes/WorkTypeSerialClasses.h"

// Every serialisable class of the library: one line per class (registered under the name the class
// gives itself, with its factory) or per subsystem that keeps its own list. A backup file can only hold
// objects whose class is registered here. Registering again replaces the entry, so calling this twice is harmless.
void TarmexRegisterSerialClasses()
{
    [[maybe_unused]] CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();

    registry.Register<CPbzMakroNumbersCustomerData>();
    registry.Register<CTarmexSettingsData>();
    registry.Register<CRebateProfileData>();
    registry.Register<CPbzCleatsData>();
    registry.Register<CPbzWorkgroupsData>();
    registry.Register<CTarmexProfileTypeFixingPositionData>();
    registry.Register<CTarmexProfilesFixingPositionData>();
    registry.Register<CTarmexFlatPosData>();
    registry.Register<CTarmexJointWorkingData>();
    registry.Register<CTarmexGeneralWorkingData>();
    registry.Register<CTarmexFacadeWorkingData>();
    registry.Register<CPbzFacadeFileCustomerData>();
    registry.Register<CTarmexBackup>();
    registry.Register<CTarmexCustomizationBackup>();
    registry.Register<CTarmexDoorFittingBackup>();
    registry.Register<CTarmexFacadeFileBackup>();
    registry.Register<CTarmexFilterBackup>();
    registry.Register<CTarmexMacroNumbersBackup>();
    registry.Register<CTarmexMDFBackup>();
    registry.Register<CTarmexSettingsBackup>();
    registry.Register<CTarmexWorkgroupBackup>();
    registry.Register<CPbzMDFBackupData>();
    TarmexRegisterWorkTypeBackups(registry);
    registry.Register<CTarmexCustomizationData>();
    registry.Register<CPbzFilterData>();

    PbzRegisterWorkTypeSerialClasses();
    PbzRegisterCatalogueSerialClasses();
}

// Every table a record declares: one line per table (in the record's logical database, or in the one
// named) or per subsystem that keeps its own list.
void TarmexDeclareTables()
{
    DbiDeclareTable<CPbzMakroNumbersCustomerData>();
    DbiDeclareTable<CTarmexSettingsData>();
    DbiDeclareTable<CRebateProfileData>();
    DbiDeclareTable<CPbzCleatsData>();
    DbiDeclareTable<CPbzWorkgroupsData>();
    DbiDeclareTable<CPbzMakroNumbersVelmoraData>();
    DbiDeclareTable<CTarmexProfileTypeFixingPositionData>();
    DbiDeclareTable<CTarmexFlatPosData>();
    DbiDeclareTable<CTarmexJointWorkingData>();
    DbiDeclareTable<CTarmexGeneralWorkingData>();
    DbiDeclareTable<CTarmexFacadeWorkingData>();
    DbiDeclareTable<CTarmexFacadeLookupTypeData>();
    DbiDeclareTable<CPbzFacadeFileCustomerData>();
    DbiDeclareTable<CPbzFacadeFileVelmoraData>();
    DbiDeclareTable<CPbzTCleatFacadeFileData>();
    DbiDeclareTable<CTarmexCustomizationData>();
    DbiDeclareTable<CPbzFilterData>();

    PbzDeclareWorkTypeTables();
    PbzDeclareCatalogueTables();
}
