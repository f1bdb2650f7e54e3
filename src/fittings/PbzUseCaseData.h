#pragma once

// CPbzUseCaseData: one row of table "PbzUseCase": a PBZ use case and the text number of its
// caption. Rows compare by ID.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_USE_CASE_COLUMNS(COLUMN) \
    COLUMN(Long, ID, .Key())               \
    COLUMN(Long, TextNumber, )

class CPbzUseCaseData : public CEavObject
{
    DBI_RECORD(CPbzUseCaseData)
public:
    CPbzUseCaseData() { Init(); }
    CPbzUseCaseData(const long& lID);
    CPbzUseCaseData(const CPbzUseCaseData& other) = default;
    CPbzUseCaseData& operator=(const CPbzUseCaseData& other) = default;
    ~CPbzUseCaseData() override = default;

    DBI_FIELDS(PBZ_USE_CASE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzUseCaseData)

// The recordset of the table (logical database "PBZ", fixed: it does not follow the database switch).
using CPbzUseCaseSet = CDbiTableSet<CPbzUseCaseData>;
