#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType4AData.h"

// Recordset of table WorkType4A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType4ASet.
class CPbzWorkType4ASet : public CDbiTableSet<CPbzWorkType4AData>
{
public:
    CPbzWorkType4ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType4ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType4AData(strArticle, lWorkNumber));
    }
};
