#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType5BData.h"

// Recordset of table WorkType5B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType5BSet.
class CPbzWorkType5BSet : public CDbiTableSet<CPbzWorkType5BData>
{
public:
    CPbzWorkType5BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType5BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const long& lMacro, const CString& strMass1, const long& lPBZUseCaseID,
                  const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                  const long& lTableNumber, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType5BData(lMacro, strMass1, lPBZUseCaseID, lProfileFaceFitted, strReferencPoint,
                                           lSystem, lTableNumber, lWorkNumber));
    }
};
