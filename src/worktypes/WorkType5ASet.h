#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType5AData.h"

// Recordset of table WorkType5A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType5ASet.
class CPbzWorkType5ASet : public CDbiTableSet<CPbzWorkType5AData>
{
public:
    CPbzWorkType5ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType5ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType5AData(strArticle, lWorkNumber));
    }
};
