#pragma once

// The host's profile-surface object (made by the class factory as "PelkProfileSurface"): the coating
// name of a surface number, from the host master data's surfaces.

#include "host/ComObject.h"

class IPelkProfileSurface : public IComObject
{
public:
    CString GetComClassName() const override { return L"PelkProfileSurface"; }
    // The coating name of the surface; empty for a surface the master data does not know.
    CString GetNameOfCoating(long lSurface) const;
};
