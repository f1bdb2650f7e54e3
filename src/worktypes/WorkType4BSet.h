#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType4BData.h"

// Recordset of table WorkType4B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType4BSet.
class CPbzWorkType4BSet : public CDbiTableSet<CPbzWorkType4BData>
{
public:
    CPbzWorkType4BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType4BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const long& lMacro, const CString& strMass1, const long& lOpeningDirection, const long& lPanelVent,
                  const long& lPBZUseCaseID, const CString& strReferencPoint, const long& lSystem,
                  const long& lTableNumber, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType4BData(lMacro, strMass1, lOpeningDirection, lPanelVent, lPBZUseCaseID,
                                           strReferencPoint, lSystem, lTableNumber, lWorkNumber));
    }
};
