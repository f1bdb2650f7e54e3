#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType1B, in SELECT order.
#define PBZ_WORKTYPE1B_COLUMNS(COLUMN)                      \
    COLUMN(Text, Description, )                             \
    COLUMN(Long, I_Side, .Key())                            \
    COLUMN(Long, InstallationType, .Key())                  \
    COLUMN(Long, Macro, .Key())                             \
    COLUMN(Text, Mass10, )                                  \
    COLUMN(Text, Mass11, )                                  \
    COLUMN(Text, Mass12, )                                  \
    COLUMN(Text, Mass3, )                                   \
    COLUMN(Text, Mass4, )                                   \
    COLUMN(Text, Mass5, )                                   \
    COLUMN(Text, Mass6, )                                   \
    COLUMN(Text, Mass7, )                                   \
    COLUMN(Text, Mass8, )                                   \
    COLUMN(Text, Mass9, )                                   \
    COLUMN(Long, Profil_PBZ, .Key())                        \
    COLUMN(Text, ReferencPoint, .Key())                     \
    COLUMN(Long, TableNumber, .Key())                       \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 1 (table WorkType1B): macro, table number, reference point,
// measures 3 to 12 and the selectors of the working, joined to its A row by WorkNumber. A value.
// Identified by I_Side, InstallationType, Macro, Profil_PBZ, ReferencPoint, TableNumber and WorkNumber
// (also the order of <).
class CPbzWorkType1BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType1BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType1BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType1BData(const long& lI_Side, const long& lInstallationType, const long& lMacro, const long& lProfil_PBZ,
                       const CString& strReferencPoint, const long& lTableNumber, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE1B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType1BData)
