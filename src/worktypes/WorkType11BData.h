#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType11B, in SELECT order.
#define PBZ_WORKTYPE11B_COLUMNS(COLUMN)                                                 \
    COLUMN(Text, Description, .Key())                                                   \
    COLUMN(Long, InstallationType, .Key())                                              \
    COLUMN(Long, Macro, .Key())                                                         \
    /* the ten measures the A row does not hold, in the order every table keeps them */ \
    COLUMN(Text, Mass1, .Key())                                                         \
    COLUMN(Text, Mass10, )                                                              \
    COLUMN(Text, Mass11, )                                                              \
    COLUMN(Text, Mass12, )                                                              \
    COLUMN(Text, Mass2, .Key())                                                         \
    COLUMN(Text, Mass5, )                                                               \
    COLUMN(Text, Mass6, )                                                               \
    COLUMN(Text, Mass7, )                                                               \
    COLUMN(Text, Mass8, )                                                               \
    COLUMN(Text, Mass9, )                                                               \
    COLUMN(Long, PBZUseCaseID, .Key())                                                  \
    COLUMN(Text, ReferencPoint, .Key())                                                 \
    COLUMN(Long, System, .Key().Bracketed())                                            \
    COLUMN(Long, TableNumber, .Key())                                                   \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 11 (table WorkType11B): a description, the selectors, the macro
// with table number and reference point, and the ten measures its A row does not hold; joined to its A rows
// by WorkNumber. A value. Identified by Description, InstallationType, Macro, Mass1, Mass2, PBZUseCaseID,
// ReferencPoint, System, TableNumber and WorkNumber (also the order of <).
class CPbzWorkType11BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType11BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType11BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType11BData(const CString& strDescription, const long& lInstallationType, const long& lMacro,
                        const CString& strMass1, const CString& strMass2, const long& lPBZUseCaseID,
                        const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                        const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE11B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType11BData)
