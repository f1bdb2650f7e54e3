#pragma once

// The host's opening-type manager (automation interface IElmOpeningTypeManager): what the host knows
// of an opening type (turn-tilt, fixed glazing, door, ...) by its number, from the host master data.

#include "host/ComObject.h"

class IElmOpeningTypeManager : public IComObject
{
public:
    CString GetComClassName() const override { return L"ElmOpeningTypeManager"; }
    // The number of vents of the opening type as the master data gives it (0 for a fixed glazing).
    // An opening type the master data does not know has one vent, so that a caller dividing by the
    // count never divides by zero for a number it was not told about.
    long GetNumberOfVents(long lOpeningType) const;
};
