#pragma once

// Start-up of the library: what the host does once before it uses any class of the system.

// Registers every serialisable record and backup class of the library with the serial-class registry.
// Safe to call more than once (each class stays registered once).
void TarmexRegisterSerialClasses();

// Declares every table that a record declaration holds to the database layer, so that building the
// rules databases (the database tool, the tests' temporary databases) creates it from its declaration.
// Safe to call more than once.
void TarmexDeclareTables();
