#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType2Data.h"

// Recordset of table WorkType2 in the maker's rules ("PBZ"); users take CPbzAdaptWorkType2Set.
class CPbzWorkType2Set : public CDbiTableSet<CPbzWorkType2Data>
{
public:
    CPbzWorkType2Set() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType2Set() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData). Macro, ReferencPoint and TableNumber
    // are no part of the key: the row found may have any.
    bool FindData(const CString& strArticle, const long& lBottomRailDoor, const long& lOpeningDirection,
                  const long& lDoubleVentDoor, const long& lPanelVent, const long& lPBZUseCaseID,
                  const long& lProfileFaceFitted, const long& lSystem);
};
