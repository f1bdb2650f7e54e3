#pragma once

// CPbzModelMeasures: the rows of table "ModelMeasures" (window-fittings catalogue) in memory, read once,
// each completed to a CPbzModelMeasure with its "Measures" row and its "MeasuresDescription" record, by
// ModelID: every row stands in the list of its model, the lists in table order, the IDs ascending.
// Reading it creates the caches CPbzMeasures and CPbzMeasuresDescription when a row needs them. Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzModelMeasure.h"
#include "eav/EavObject.h"

#include <map>

class CPbzModelMeasures : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzModelMeasures* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same measures and state; it is not the instance.
    CPbzModelMeasures(const CPbzModelMeasures& other) = default;
    CPbzModelMeasures& operator=(const CPbzModelMeasures& other) = default;
    ~CPbzModelMeasures() override;

    // A copy of the measures of model lModelID, in table order. A model without measures gets an empty
    // list, which the cache keeps under that ID until it is deleted.
    CTVector<CPbzModelMeasure> GetData(long lModelID);

protected:
    // Reads the whole table.
    CPbzModelMeasures();

private:
    static CPbzModelMeasures* s_pObject; // the instance; null until the first GetObjectW

    std::map<long, CTVector<CPbzModelMeasure>> m_mapData; // ModelID -> its measures in table order
};
