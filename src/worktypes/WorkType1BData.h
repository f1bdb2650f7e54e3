#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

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

    DBI_TEXT_FIELD(Description)
    DBI_LONG_FIELD(I_Side)
    DBI_LONG_FIELD(InstallationType)
    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_LONG_FIELD(Profil_PBZ)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
