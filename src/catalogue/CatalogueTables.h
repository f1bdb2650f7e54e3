#pragma once

// The thirteen tables of the window-fittings catalogue (logical database "WindowsFittings") and the
// three door-fitting-type tables of the delivered rules ("PBZ": FittingTypes, InstTypesOfFittingTypes,
// InstallationTypeOfWorkTypes) as a whole: what the library's start-up does with their records, and the
// release of the catalogue's caches.

// Registers the thirteen catalogue records and the door fitting type and installation type records of
// "PBZ" with the serial-class registry, each under its class name. Called by
// TarmexRegisterSerialClasses; calling it again is harmless.
void PbzRegisterCatalogueSerialClasses();

// Declares the sixteen tables to the database tool (their CREATE TABLE from the records' column lists).
// Called by TarmexDeclareTables; calling it again is harmless.
void PbzDeclareCatalogueTables();

// Deletes every catalogue cache that exists, in the order the window-fittings model releases them:
// Measures, MeasuresDescription, ModelMeasures, Workings, ModelWorkings, FittingWorkingTypes, Fittings,
// FittingTypes, FittingModels, FittingTypeModels, Variablen, PbzUseCases, WorkingsTypes. The next use of
// any of them reads its table afresh. When a release fails the exception passes on and the later caches
// stay.
void PbzDeleteCatalogueCaches();
