#pragma once

// CPbzModelWorkings: the rows of table "ModelWorkings" (window-fittings catalogue) in memory, read once:
// the model workings of a model and working type, optionally narrowed to a profile type, system and use
// case. Read only.
//
// The rows are indexed by (ModelID, WorkingTypeID) while they are read, so a window fitting working's
// lookup walks only the rows of its model and working type, in table order.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzModelWorkingsData.h"
#include "eav/EavObject.h"

class CPbzModelWorkings : public CEavObject, public CPbzCatalogueCache<CPbzModelWorkings>,
                          public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzModelWorkings(const CPbzModelWorkings& other) = default;
    CPbzModelWorkings& operator=(const CPbzModelWorkings& other) = default;
    ~CPbzModelWorkings() override = default;

    // Every row whose ModelID and WorkingTypeID are the given ones, in table order.
    CTVector<CPbzModelWorkingsData> GetData(const long& lModelID, const long& lWorkingTypeID) const;
    // Every row of the model and working type whose SystemID is lSystemID, whose ProfileType is
    // lProfileType or -1 and whose PbzUseCaseID is lUseCaseID or 0, in table order. The wildcards stand
    // in the rows only: asking for profile type -1 (use case 0) finds just the rows holding -1 (0).
    CTVector<CPbzModelWorkingsData> GetData(const long& lModelID, const long& lWorkingTypeID,
                                            const long& lProfileType, const long& lSystemID,
                                            const long& lUseCaseID) const;

protected:
    // Reads the whole table.
    CPbzModelWorkings();

private:
    friend class CPbzCatalogueCache<CPbzModelWorkings>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    using CModelWorkingTypeIndex = CCatalogueRowIndex<std::pair<long, long>, SCatalogueLongPairHash>;

    CTVector<CPbzModelWorkingsData> m_vctData; // the rows in table order
    CModelWorkingTypeIndex m_indexModelWorkingType; // (ModelID, WorkingTypeID) -> rows
};
