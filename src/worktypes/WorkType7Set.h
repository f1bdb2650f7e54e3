#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType7Data.h"

// Recordset of table WorkType7 in the maker's rules ("PBZ"); users take CPbzAdaptWorkType7Set.
class CPbzWorkType7Set : public CDbiTableSet<CPbzWorkType7Data>
{
public:
    CPbzWorkType7Set() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType7Set() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row of that running number (CDbiTableSet::FindData).
    bool FindData(const long& lLfdNr) { return FindData(CPbzWorkType7Data(lLfdNr)); }
};
