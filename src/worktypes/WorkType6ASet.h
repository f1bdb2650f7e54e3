#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType6AData.h"

// Recordset of table WorkType6A in the maker's rules ("PBZ"); users take CPbzAdaptWorkType6ASet.
class CPbzWorkType6ASet : public CDbiTableSet<CPbzWorkType6AData>
{
public:
    CPbzWorkType6ASet() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType6ASet() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData); the doubles are matched exactly.
    bool FindData(const CString& strArticle, const double& dMacro, const CString& strMass2, const long& lPBZUseCaseID,
                  const double& dPosition, const long& lProfileFaceFitted, const CString& strReferencPoint,
                  const double& dSystem, const double& dTableNumber, const long& lWorkNumber)
    {
        return FindData(CPbzWorkType6AData(strArticle, dMacro, strMass2, lPBZUseCaseID, dPosition, lProfileFaceFitted,
                                           strReferencPoint, dSystem, dTableNumber, lWorkNumber));
    }
};
