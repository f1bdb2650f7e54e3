#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType10BData.h"

// Recordset of table WorkType10B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType10BSet.
class CPbzWorkType10BSet : public CDbiTableSet<CPbzWorkType10BData>
{
public:
    CPbzWorkType10BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType10BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const long& lInstallationType, const long& lLockType, const long& lMacro,
                  const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                  const long& lWorkNumber)
    {
        return FindData(CPbzWorkType10BData(lInstallationType, lLockType, lMacro, strReferencPoint, lSystem,
                                            lTableNumber, lWorkNumber));
    }
};
