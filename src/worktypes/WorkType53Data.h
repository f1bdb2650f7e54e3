#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType53, in SELECT order.
#define PBZ_WORKTYPE53_COLUMNS(COLUMN)       \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Long, Macro, .Key())              \
    PBZ_MASS_COLUMNS(COLUMN)                 \
    COLUMN(Long, PBZUseCaseID, .Key())       \
    COLUMN(Long, OpeningDirection, .Key())   \
    COLUMN(Long, Profil_PBZ, .Key())         \
    COLUMN(Long, ProfileFaceFitted, .Key())  \
    COLUMN(Text, Profile, .Key())            \
    COLUMN(Text, ReferencPoint, .Key())      \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, TableNumber, .Key())        \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 53 (table WorkType53). A value. Identified by Article, Macro, PBZUseCaseID,
// OpeningDirection, Profil_PBZ, ProfileFaceFitted, Profile, ReferencPoint, System and TableNumber; operator<
// takes the four profile and direction columns last. A default-constructed record holds 30404 ("any") in
// OpeningDirection, Profil_PBZ and ProfileFaceFitted, while Init, the schema and a backup without an entry
// give 0.
class CPbzWorkType53Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType53Data)
public:
    // Texts empty; OpeningDirection, Profil_PBZ and ProfileFaceFitted 30404, every other number 0.
    CPbzWorkType53Data();
    // The identifying columns, in the order of operator<; the measures stay empty and Type 0.
    CPbzWorkType53Data(const CString& strArticle, const long& lMacro, const long& lPBZUseCaseID,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                       const long& lOpeningDirection, const long& lProfil_PBZ, const long& lProfileFaceFitted,
                       const CString& strProfile);

    DBI_FIELDS(PBZ_WORKTYPE53_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType53Data)
