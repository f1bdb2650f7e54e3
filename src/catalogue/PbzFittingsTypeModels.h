#pragma once

// CPbzFittingsTypeModels: the rows of table "FittingTypeModels" (window-fittings catalogue) in memory, read
// once: the models of a window fitting type (by its ID or by its caption) and the fitting type of a
// model. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingsTypeModelsData.h"
#include "eav/EavObject.h"

class CPbzFittingsTypeModels : public CEavObject, public CPbzCatalogueCache<CPbzFittingsTypeModels>,
                               public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzFittingsTypeModels(const CPbzFittingsTypeModels& other) = default;
    CPbzFittingsTypeModels& operator=(const CPbzFittingsTypeModels& other) = default;
    ~CPbzFittingsTypeModels() override = default;

    // A copy of every row, in table order.
    CTVector<CPbzFittingsTypeModelsData> GetData() const { return m_vctData; }
    // Every row whose FittingTypeID is lFittingTypeID, in table order; empty when none is.
    CTVector<CPbzFittingsTypeModelsData> GetData(long lFittingTypeID) const;
    // The rows of the window fitting type whose caption is strCaption (CTarmexWindowsFittingTypes, which
    // it loads when needed); a caption no type has gives the rows of type 0, normally none.
    CTVector<CPbzFittingsTypeModelsData> GetData(CString strCaption) const;
    // The FittingTypeID of the first row whose FittingModelID is lModelID; 0 when none is.
    long GetFittingTypeID(long lModelID) const;

protected:
    // Reads the whole table.
    CPbzFittingsTypeModels();

private:
    friend class CPbzCatalogueCache<CPbzFittingsTypeModels>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CPbzFittingsTypeModelsData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexModelID;        // FittingModelID -> rows
    CCatalogueRowIndex<long> m_indexFittingTypeID;  // FittingTypeID -> rows
};
