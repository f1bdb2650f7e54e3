#pragma once

// CTarmexInstTypesData: one row of table "InstTypesOfFittingTypes" of the delivered rules ("PBZ"): an
// installation type (a text number) that a door fitting type may have, with a description as stored.
// Identified and ordered by FittingTypeID, then InstallTypeTextNumber; IsAllEqual also compares the
// description. Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table InstTypesOfFittingTypes, in SELECT order.
#define TARMEX_INSTTYPES_COLUMNS(COLUMN)                                                    \
    COLUMN(Long, FittingTypeID, .Key()) /* the door fitting type */                         \
    COLUMN(Text, InstallTypeDescription, ) /* a description of the installation type */     \
    COLUMN(Long, InstallTypeTextNumber, .Key()) /* the installation type as a text number */

class CTarmexInstTypesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexInstTypesData)
public:
    // Text empty, numbers 0.
    CTarmexInstTypesData() { Init(); }
    // The identifying columns; the description empty.
    CTarmexInstTypesData(const long& lFittingTypeID, const long& lInstallTypeTextNumber);

    DBI_FIELDS(TARMEX_INSTTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexInstTypesData)
