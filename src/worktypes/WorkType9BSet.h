#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType9BData.h"

// Recordset of table WorkType9B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType9BSet.
class CPbzWorkType9BSet : public CDbiTableSet<CPbzWorkType9BData>
{
public:
    CPbzWorkType9BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType9BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const long& lInstallationType, const long& lMacro, const CString& strMass2,
                  const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                  const long& lWorkNumber)
    {
        return FindData(CPbzWorkType9BData(lInstallationType, lMacro, strMass2, strReferencPoint, lSystem,
                                           lTableNumber, lWorkNumber));
    }
};
