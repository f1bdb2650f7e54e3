-- Logical database "PBZ": the maker's delivered rules.
-- Plain SQL, one section per area. Column names and types as the tables are read: text -> TEXT,
-- whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes). The tables whose
-- records declare their columns (the macro-number catalogue, the rebate profiles, the clamping and flat
-- positions, the work types, the door fitting types and installation types) are created from those
-- declarations; this file holds the rest.

.read WorkTypes.sql

-- Fitting rule lookup: which door-fitting work types exist (caption by text number), the criteria and
-- informational entries of each with their priorities, the PBZ use cases, the work-type texts, the
-- fitting sorts per work type and the models of each door-fitting type.
CREATE TABLE DoorFittingsWorkTypes (TextNumber INTEGER NOT NULL DEFAULT 0, WorkTypeID INTEGER NOT NULL DEFAULT 0);
CREATE TABLE WorkTypeFilter (TextNumber INTEGER NOT NULL DEFAULT 0, WorkTypeID INTEGER NOT NULL DEFAULT 0);
CREATE TABLE FilterPriorities (TextNumber INTEGER NOT NULL DEFAULT 0, Priority INTEGER NOT NULL DEFAULT 0);
CREATE TABLE WorkTypeInfo (TextNumber INTEGER NOT NULL DEFAULT 0, WorkTypeID INTEGER NOT NULL DEFAULT 0);
CREATE TABLE InfoPriorities (TextNumber INTEGER NOT NULL DEFAULT 0, Priority INTEGER NOT NULL DEFAULT 0);
CREATE TABLE PbzUseCase (ID INTEGER NOT NULL DEFAULT 0, TextNumber INTEGER NOT NULL DEFAULT 0);
CREATE TABLE AllWorkTypeTexte (Description TEXT NOT NULL DEFAULT '', TextNumber INTEGER NOT NULL DEFAULT 0);
CREATE TABLE FittingSortsOfTypes (Description TEXT NOT NULL DEFAULT '', TextNumber INTEGER NOT NULL DEFAULT 0,
                                  WorkType INTEGER NOT NULL DEFAULT 0);
CREATE TABLE PbzModelOfFittingType (FittingTypeID INTEGER NOT NULL DEFAULT 0, Modell TEXT NOT NULL DEFAULT '',
                                    TextNumber INTEGER NOT NULL DEFAULT 0);
