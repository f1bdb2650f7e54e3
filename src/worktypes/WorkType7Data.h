#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// One rule of work type 7 (table WorkType7). A value. Identified and ordered by its running number
// LfdNr alone.
class CPbzWorkType7Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType7Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType7Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType7Data(const long& lLfdNr);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(LfdNr)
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
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(Type)
};
