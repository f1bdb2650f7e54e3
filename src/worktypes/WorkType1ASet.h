#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType1AData.h"

// Recordset of table WorkType1A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType1ASet.
class CPbzWorkType1ASet : public CDbiTableSet<CPbzWorkType1AData>
{
public:
    CPbzWorkType1ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType1ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const CString& strMass1, const CString& strMass2,
                  const long& lOpeningDirection, const long& lSystem, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType1AData(strArticle, strMass1, strMass2, lOpeningDirection, lSystem, lWorkNumber));
    }
};
