#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The working part of a rule of work type 5 (table WorkType5B): the selectors and the result of the
// rule, joined to its A row by WorkNumber. A value. Identified by Macro, Mass1, PBZUseCaseID,
// ProfileFaceFitted, ReferencPoint, System, TableNumber and WorkNumber (also the order of <).
class CPbzWorkType5BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType5BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType5BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType5BData(const long& lMacro, const CString& strMass1, const long& lPBZUseCaseID,
                       const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber, const long& lWorkNumber);

    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD(Mass1)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(Mass2)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
