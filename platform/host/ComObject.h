#pragma once

// The base of the host's automation objects that its class factory makes by name. The creator of an
// object holds it in a shared pointer and casts it to the interface it asked for.

#include "afx/String.h"

class IComObject
{
public:
    virtual ~IComObject() = default;
    // The name the class factory makes the object by.
    virtual CString GetComClassName() const = 0;
};
