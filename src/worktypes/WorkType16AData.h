#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType16A, in SELECT order.
#define PBZ_WORKTYPE16A_COLUMNS(COLUMN)      \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Text, InstallationType, )         \
    COLUMN(Text, Profile, .Key())            \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 16 (table WorkType16A): article, installation type (a text in this
// table), profile and system; its B rows (WorkType16B) share its WorkNumber. A value. Identified by Article,
// Profile, System and WorkNumber (also the order of <).
class CPbzWorkType16AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType16AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType16AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType16AData(const CString& strArticle, const CString& strProfile, const long& lSystem,
                        const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE16A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType16AData)
