#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType6BData.h"

// Recordset of table WorkType6B in the maker's rules ("PBZ"); users take CPbzAdaptWorkType6BSet.
class CPbzWorkType6BSet : public CDbiTableSet<CPbzWorkType6BData>
{
public:
    CPbzWorkType6BSet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType6BSet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row of that work number (CDbiTableSet::FindData).
    bool FindData(const long& lWorkNumber) { return FindData(CPbzWorkType6BData(lWorkNumber)); }
};
