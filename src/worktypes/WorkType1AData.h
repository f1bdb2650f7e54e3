#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The article part of a rule of work type 1 (table WorkType1A): article, the first two measures,
// opening direction, system and types. Its B rows (WorkType1B) share its WorkNumber. A value.
// Identified by Article, Mass1, Mass2, OpeningDirection, System and WorkNumber (also the order of <).
class CPbzWorkType1AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType1AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType1AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType1AData(const CString& strArticle, const CString& strMass1, const CString& strMass2,
                       const long& lOpeningDirection, const long& lSystem, const long& lWorkNumber);

    DBI_TEXT_FIELD(Article)
    DBI_TEXT_FIELD(Mass1)
    DBI_TEXT_FIELD(Mass2)
    DBI_LONG_FIELD(OpeningDirection)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(Type)
    DBI_TEXT_FIELD(Type2)
    DBI_LONG_FIELD(WorkNumber)
};
