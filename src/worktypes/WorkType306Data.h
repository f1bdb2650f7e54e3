#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkType84Data.h"

// One rule of work type 306 (table WorkType306). A value. Identified by Article, Macro, Mass1,
// OpeningDirection, Profile, PBZUseCaseID, InstallType, ReferencPoint, System and TableNumber (also the order
// of <), as a rule of work type 84. Its table has the columns of WorkType84, declared once
// (PBZ_WORKTYPE84_COLUMNS): the two work types differ only in the rules they hold.
class CPbzWorkType306Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType306Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType306Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType306Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                        const long& lOpeningDirection, const CString& strProfile, const long& lPBZUseCaseID,
                        const long& lInstallType, const CString& strReferencPoint, const long& lSystem,
                        const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE84_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType306Data)
