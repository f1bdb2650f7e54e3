#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType10AData.h"

// Recordset of table WorkType10A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType10ASet.
class CPbzWorkType10ASet : public CDbiTableSet<CPbzWorkType10AData>
{
public:
    CPbzWorkType10ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType10ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType10AData(strArticle, lWorkNumber));
    }
};
