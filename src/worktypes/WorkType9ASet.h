#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType9AData.h"

// Recordset of table WorkType9A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType9ASet.
class CPbzWorkType9ASet : public CDbiTableSet<CPbzWorkType9AData>
{
public:
    CPbzWorkType9ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType9ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType9AData(strArticle, lWorkNumber));
    }
};
