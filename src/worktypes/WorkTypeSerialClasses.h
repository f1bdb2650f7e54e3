#pragma once

// Registers the serialisable records of the work-type rule tables (the A, B and single-table records;
// the joined records go into no backup) with the serial-class registry, so that the door-fitting
// backups can re-create them by name. Called by TarmexRegisterSerialClasses; calling it again is
// harmless.
void PbzRegisterWorkTypeSerialClasses();

// Declares the work-type tables to the database tool, each in the maker's rules ("PBZ") and in the
// user's copy ("PBZUser2"). Called by TarmexDeclareTables; calling it again is harmless.
void PbzDeclareWorkTypeTables();
