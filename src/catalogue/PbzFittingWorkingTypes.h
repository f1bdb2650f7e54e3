#pragma once

// CPbzFittingWorkingTypes: the rows of table "FittingWorkingTypes" (window-fittings catalogue) in memory,
// read once: the working types of a window fitting type per use case. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingWorkingTypesData.h"
#include "eav/EavObject.h"

class CPbzFittingWorkingTypes : public CEavObject, public CPbzCatalogueCache<CPbzFittingWorkingTypes>,
                                public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzFittingWorkingTypes(const CPbzFittingWorkingTypes& other) = default;
    CPbzFittingWorkingTypes& operator=(const CPbzFittingWorkingTypes& other) = default;
    ~CPbzFittingWorkingTypes() override = default;

    // Every row whose FittingTypeID is lFittingTypeID, in table order, equal rows included; empty when
    // none is.
    CTVector<CPbzFittingWorkingTypesData> GetData(long lFittingTypeID) const;

protected:
    // Reads the whole table.
    CPbzFittingWorkingTypes();

private:
    friend class CPbzCatalogueCache<CPbzFittingWorkingTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CPbzFittingWorkingTypesData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexFittingTypeID;   // FittingTypeID -> rows
};
