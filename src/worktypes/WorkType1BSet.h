#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType1BData.h"

// Recordset of table WorkType1B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType1BSet.
class CPbzWorkType1BSet : public CDbiTableSet<CPbzWorkType1BData>
{
public:
    CPbzWorkType1BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType1BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const long& lI_Side, const long& lInstallationType, const long& lMacro, const long& lProfil_PBZ,
                  const CString& strReferencPoint, const long& lTableNumber, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType1BData(lI_Side, lInstallationType, lMacro, lProfil_PBZ, strReferencPoint,
                                           lTableNumber, lWorkNumber));
    }
};
