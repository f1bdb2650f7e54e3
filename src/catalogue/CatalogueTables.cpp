/*
 * Ties the catalogue's record classes to the two start-up steps and releases the caches that hold
 * their rows. Two type lists name the records, and a fold over a list applies a step to each of
 * its records, so a record added to a list takes part in both registration and declaration. The
 * release works on the cache classes instead and does not use the lists, so a new cache needs its
 * own line there.
 */
#include "catalogue/CatalogueTables.h"

#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzInstallationTypeOfWorkTypesData.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzVariablen.h"
#include "catalogue/PbzWindowsUseCases.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexDoorFittingTypesData.h"
#include "catalogue/TarmexInstTypesData.h"
#include "catalogue/TarmexWindowsFittingTypes.h"
#include "dbi/RecordColumns.h"
#include "eav/SerialClasses.h"

namespace {

// The catalogue's records, in the order of their tables' description, and what start-up does with them.
template <class... TRecords>
struct SCatalogueRecords
{
    // The comma fold makes one call per record, strictly left to right, so the list's order is the
    // order of the calls.
    static void Register(CEavSerialClasses& registry) { (registry.Register<TRecords>(), ...); }
    static void Declare() { (DbiDeclareTable<TRecords>(), ...); }
};

using CCatalogueRecords = SCatalogueRecords<CPbzFittingModelsData,
                                            CPbzFittingsData,
                                            CPbzFittingsTypeModelsData,
                                            CPbzFittingTypesData,
                                            CPbzFittingWorkingTypesData,
                                            CPbzMeasuresDescriptionData,
                                            CPbzMeasuresData,
                                            CPbzModelMeasuresData,
                                            CPbzModelWorkingsData,
                                            CPbzVariablenData,
                                            CPbzWindowsUseCasesData,
                                            CPbzWorkingsData,
                                            CPbzWorkingsTypesData>;

// The door fitting types and the installation types of the delivered rules ("PBZ"). The work types'
// installation types go into no backup, so their record is declared but not registered.
using CDoorTypeRecords = SCatalogueRecords<CTarmexDoorFittingTypesData, CTarmexInstTypesData>;

} // namespace

void PbzRegisterCatalogueSerialClasses()
{
    CCatalogueRecords::Register(CEavSerialClasses::GetObjectW());
    CDoorTypeRecords::Register(CEavSerialClasses::GetObjectW());
}

// A table whose record must stay out of the registry is declared by its own call here, because a
// list would also register it.
void PbzDeclareCatalogueTables()
{
    CCatalogueRecords::Declare();
    CDoorTypeRecords::Declare();
    DbiDeclareTable<CPbzInstallationTypeOfWorkTypesData>();
}

// A cache that was never read is skipped by its own DeleteObject, so this may run at any time.
// Pointers obtained earlier from GetObjectW dangle afterwards and must be fetched again.
void PbzDeleteCatalogueCaches()
{
    CPbzMeasures::DeleteObject();
    CPbzMeasuresDescription::DeleteObject();
    CPbzModelMeasures::DeleteObject();
    // If this fourth call throws, the three caches before it are already gone and the nine after
    // it remain.
    CPbzWorkings::DeleteObject();
    CPbzModelWorkings::DeleteObject();
    CPbzFittingWorkingTypes::DeleteObject();
    CPbzFittings::DeleteObject();
    CTarmexWindowsFittingTypes::DeleteObject();
    CPbzFittingModels::DeleteObject();
    CPbzFittingsTypeModels::DeleteObject();
    CPbzVariablen::DeleteObject();
    CPbzWindowsUseCases::DeleteObject();
    CPbzWorkingsTypes::DeleteObject();
}
