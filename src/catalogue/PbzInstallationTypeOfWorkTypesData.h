#pragma once

// CPbzInstallationTypeOfWorkTypesData: one row of table "InstallationTypeOfWorkTypes" of the delivered
// rules ("PBZ"): an installation type (a text number) that belongs to a door-fitting work type.
// Identified by both columns, ordered by installation type, then work type. Not serialisable: no backup
// holds it. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns of table InstallationTypeOfWorkTypes, in SELECT order.
#define PBZ_INSTALLATIONTYPEOFWORKTYPES_COLUMNS(COLUMN)                                        \
    COLUMN(Long, InstallationTypeTextNumber, .Key()) /* the installation type as a text number */ \
    COLUMN(Long, WorkType, .Key()) /* the door-fitting work type */

class CPbzInstallationTypeOfWorkTypesData : public CEavObject
{
    DBI_RECORD(CPbzInstallationTypeOfWorkTypesData)
public:
    // Both 0.
    CPbzInstallationTypeOfWorkTypesData() { Init(); }
    // Both columns.
    CPbzInstallationTypeOfWorkTypesData(const long& lInstallationTypeTextNumber, const long& lWorkType);

    DBI_FIELDS(PBZ_INSTALLATIONTYPEOFWORKTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzInstallationTypeOfWorkTypesData)
