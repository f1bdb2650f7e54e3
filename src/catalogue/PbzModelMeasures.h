#pragma once

// CPbzModelMeasures: the rows of table "ModelMeasures" (window-fittings catalogue) in memory, read once,
// each completed to a CPbzModelMeasure with its "Measures" row and its "MeasuresDescription" record, by
// ModelID: every row stands in the list of its model, the lists in table order, the IDs ascending.
// Reading it creates the caches CPbzMeasures and CPbzMeasuresDescription when a row needs them. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzModelMeasure.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <map>

class CPbzModelMeasures : public CEavObject, public CPbzCatalogueCache<CPbzModelMeasures>,
                          public CPbzCatalogueDataState
{
public:
    // A copy holds the same measures and state; it is not the instance.
    CPbzModelMeasures(const CPbzModelMeasures& other) = default;
    CPbzModelMeasures& operator=(const CPbzModelMeasures& other) = default;
    ~CPbzModelMeasures() override = default;

    // A copy of the measures of model lModelID, in table order. A model without measures gets an empty
    // list, which the cache keeps under that ID until it is deleted.
    CTVector<CPbzModelMeasure> GetData(long lModelID);

protected:
    // Reads the whole table.
    CPbzModelMeasures();

private:
    friend class CPbzCatalogueCache<CPbzModelMeasures>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    std::map<long, CTVector<CPbzModelMeasure>> m_mapData; // ModelID -> its measures in table order
};
