#pragma once

// CPbzFittingModels: the rows of table "FittingModels" (window-fittings catalogue) in memory, read once,
// with the model of a ModelID and of a sub-use-case text number. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingModelsData.h"
#include "eav/EavObject.h"

class CPbzFittingModels : public CEavObject, public CPbzCatalogueCache<CPbzFittingModels>,
                          public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzFittingModels(const CPbzFittingModels& other) = default;
    CPbzFittingModels& operator=(const CPbzFittingModels& other) = default;
    ~CPbzFittingModels() override = default;

    // A copy of every row, in table order.
    CTVector<CPbzFittingModelsData> GetData() const { return m_vctData; }
    // The first row whose ModelID is lModelID; a default record when none is.
    CPbzFittingModelsData GetData(long lModelID) const;
    // The ModelID of the first row whose SubUseCaseID (not ModelID) is lSubUseCaseID; 0 when none is.
    long GetModelID(long lSubUseCaseID) const;

protected:
    // Reads the whole table.
    CPbzFittingModels();

private:
    friend class CPbzCatalogueCache<CPbzFittingModels>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CPbzFittingModelsData> m_vctData;      // the rows in table order
    CCatalogueRowIndex<long> m_indexModelID;        // ModelID -> rows
    CCatalogueRowIndex<long> m_indexSubUseCaseID;   // SubUseCaseID -> rows
};
