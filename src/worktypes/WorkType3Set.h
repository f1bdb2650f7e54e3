#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType3Data.h"

// Recordset of table WorkType3 in the maker's rules ("PBZ"); users take CPbzAdaptWorkType3Set.
class CPbzWorkType3Set : public CDbiTableSet<CPbzWorkType3Data>
{
public:
    CPbzWorkType3Set() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType3Set() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData): the columns of operator<.
    bool FindData(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor, const long& lMacro,
                  const CString& strMass2, const long& lOpeningDirection, const long& lProfileFaceFitted,
                  const long& lPanelVent, const long& lPBZUseCaseID, const CString& strReferencPoint,
                  const long& lSystem, const long& lTableNumber);
};
