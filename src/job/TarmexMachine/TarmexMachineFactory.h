#pragma once

// CTarmexMachineFactory: makes the machine model of the current settings' machine type. One instance,
// a function-local static made on first use and destroyed when the library unloads.
//
// Every machine type the settings know has its class and capabilities in one table (see the source);
// any other number gives a plain CTarmexMachine with 5 axes, repetition, and nothing else. Host thread
// only.

#include "eav/EavObject.h"

class CTarmexMachine;

class CTarmexMachineFactory : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexMachineFactory)
public:
    // The one factory.
    static CTarmexMachineFactory& GetObjectW();

    // A copy holds nothing; it makes the same machines.
    CTarmexMachineFactory(const CTarmexMachineFactory& other) : CEavObject(other) {}
    CTarmexMachineFactory& operator=(const CTarmexMachineFactory&) { return *this; }
    ~CTarmexMachineFactory() override = default;

    // A new machine model (the caller owns it and deletes it through the virtual destructor) for the
    // current machine type of the settings: its class, axes, repetition, work from profile, work from
    // below and invalid macros by the type, its type and name, and the maximum depth standing of the
    // type's settings row (0 when the settings hold no row for the type). Never null: a failed
    // allocation is traced and passes on as std::bad_alloc; errors of the settings pass on.
    CTarmexMachine* CreateTarmexMachine();

private:
    CTarmexMachineFactory() = default;
};
