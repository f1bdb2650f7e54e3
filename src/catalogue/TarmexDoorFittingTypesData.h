#pragma once

// CTarmexDoorFittingTypesData: one row of table "FittingTypes" of the delivered rules (logical database
// "PBZ"): a door fitting type with its name, its ID, whether the installation types offered for its
// models come from the type, and the text number of its caption. The window fitting types of
// "WindowsFittings" are another table (CPbzFittingTypesData). Identified and ordered by FittingTypeID.
// Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table FittingTypes (PBZ), in SELECT order.
#define TARMEX_DOORFITTINGTYPES_COLUMNS(COLUMN)                                                       \
    COLUMN(Text, FittingType, ) /* the type's name as stored; never compared with a caption */        \
    COLUMN(Long, FittingTypeID, .Key()) /* the door fitting type */                                    \
    COLUMN(Bool, InstallTypeFromFittingType, ) /* a model's installation types are the type's own */ \
    COLUMN(Long, TextNumber, ) /* text number of its caption */

class CTarmexDoorFittingTypesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexDoorFittingTypesData)
public:
    // Text empty, numbers 0, flag false.
    CTarmexDoorFittingTypesData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CTarmexDoorFittingTypesData(const long& lFittingTypeID);

    DBI_FIELDS(TARMEX_DOORFITTINGTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexDoorFittingTypesData)
