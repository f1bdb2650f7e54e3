#pragma once

// CPbzWindowsUseCasesData: one row of table "PbzUseCases" (logical database "WindowsFittings"): a use case
// of the window-fittings catalogue and the text number of its caption (not the door-fitting rules' table
// PbzUseCase). Identified and ordered by ID. Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table PbzUseCases, in SELECT order.
#define PBZ_WINDOWSUSECASES_COLUMNS(COLUMN)                     \
    COLUMN(Long, ID, .Key()) /* the use case */                 \
    COLUMN(Long, TextNumber, ) /* text number of its caption */

class CPbzWindowsUseCasesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWindowsUseCasesData)
public:
    // Every number 0.
    CPbzWindowsUseCasesData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzWindowsUseCasesData(const long& lID);

    DBI_FIELDS(PBZ_WINDOWSUSECASES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWindowsUseCasesData)
