#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// One rule of work type 8 (table WorkType8). A value. Identified by Article, InstallationType, Macro,
// Mass1, Mass2, Mass3, ProfileFaceFitted, ReferencPoint, System and TableNumber (also the order of <).
class CPbzWorkType8Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType8Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType8Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType8Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                      const CString& strMass1, const CString& strMass2, const CString& strMass3,
                      const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                      const long& lTableNumber);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(InstallationType)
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
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
};
