#pragma once

// CPbzFittingWorkingTypes: the rows of table "FittingWorkingTypes" (window-fittings catalogue) in memory,
// read once: the working types of a window fitting type per use case. Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingWorkingTypesData.h"
#include "eav/EavObject.h"

class CPbzFittingWorkingTypes : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzFittingWorkingTypes* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same rows and state; it is not the instance.
    CPbzFittingWorkingTypes(const CPbzFittingWorkingTypes& other) = default;
    CPbzFittingWorkingTypes& operator=(const CPbzFittingWorkingTypes& other) = default;
    ~CPbzFittingWorkingTypes() override;

    // Every row whose FittingTypeID is lFittingTypeID, in table order, equal rows included; empty when
    // none is.
    CTVector<CPbzFittingWorkingTypesData> GetData(long lFittingTypeID) const;

protected:
    // Reads the whole table.
    CPbzFittingWorkingTypes();

private:
    void ReadData();

    static CPbzFittingWorkingTypes* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CPbzFittingWorkingTypesData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexFittingTypeID;   // FittingTypeID -> rows
};
