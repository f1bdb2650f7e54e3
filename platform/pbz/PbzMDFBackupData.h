#pragma once

// CPbzMDFBackupData: one fabrication-data record of the host in a backup file: its number, its project
// type and the record itself as the host master data file holds it (a JSON object), so that a restore
// puts back exactly what was there, members the backup does not know of included. A value.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The members, in the order they are written.
#define PBZ_MDF_BACKUP_COLUMNS(COLUMN)                                      \
    COLUMN(Long, Number, .Key())  /* the fabrication-data number */         \
    COLUMN(Long, ProjectType, )  /* 0 windows and doors, 2 facades */       \
    COLUMN(Text, Record, )  /* the record's JSON object, as the file has it */

class CPbzMDFBackupData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzMDFBackupData)
public:
    // Number and project type 0, no record.
    CPbzMDFBackupData() { Init(); }
    CPbzMDFBackupData(long lNumber, long lProjectType, const CString& strRecord);
    CPbzMDFBackupData(const CPbzMDFBackupData& other) = default;
    CPbzMDFBackupData& operator=(const CPbzMDFBackupData& other) = default;
    ~CPbzMDFBackupData() override = default;

    DBI_FIELDS(PBZ_MDF_BACKUP_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMDFBackupData)
