#pragma once

#include "dbi/RecordColumns.h"
#include "worktypes/WorkType8Data.h"

// Recordset of table WorkType8 in the maker's rules ("PBZ"); users take CPbzAdaptWorkType8Set.
class CPbzWorkType8Set : public CDbiTableSet<CPbzWorkType8Data>
{
public:
    CPbzWorkType8Set() : CDbiTableSet(L"PBZ") {}
    ~CPbzWorkType8Set() override = default;

    using CDbiTableSet::FindData;
    // Seeks the row with these key values (CDbiTableSet::FindData).
    bool FindData(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                  const CString& strMass1, const CString& strMass2, const CString& strMass3,
                  const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                  const long& lTableNumber)
    {
        return FindData(CPbzWorkType8Data(strArticle, lInstallationType, lMacro, strMass1, strMass2, strMass3,
                                          lProfileFaceFitted, strReferencPoint, lSystem, lTableNumber));
    }
};
